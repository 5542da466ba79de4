#pragma once
// The shows' shared painting kit: particles, a parachute, a silhouetted crowd, a title banner, outlines in a
// stage window's coordinates and two point generators for round parts. Every function takes global display
// points and moves them into the window by its origin; none keeps state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/painter.h"
#include "shell/particles.h"

namespace zeppik::acts {

// The width of a text at a font size, in points.
using TextMeasure = std::function<float(std::string_view text, float size)>;

// The painter of one stage window and that window's top-left in global points.
struct StagePainter {
  Painter& painter;
  Vec2 origin;
  // Set by the window that paints (the toolkit's font); without it a text is 0.5 × size per character wide.
  TextMeasure measure;
  // A window stacked above the stage (the speech bubble), global points: what the stage writes keeps off it.
  std::optional<ClipRect> above;

  Vec2 local(Vec2 global) const { return global - origin; }
  float text_width(std::string_view text, float size) const;
};

// An unpremultiplied colour with an alpha, premultiplied with exact rounding (alpha 255 keeps the colour).
Color32 premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// A point on the hue circle (h in turns, wrapped) at full value whose lowest channel is `low` (0 to 1), opaque.
Color32 hue_colour(float h, float low);

void paint_particles(const std::vector<Particle>& particles, const StagePainter& sp, float now);
// Two panel colours, the harness point, the scale and the tilt (0: canopy straight up).
void paint_parachute(const StagePainter& sp, Color32 first, Color32 second, Vec2 harness, float scale, float tilt);
// People from `left` to `right` standing on `floor`, bobbing at `frequency` hertz with excitement 0 to 1.
void paint_crowd(const StagePainter& sp, float left, float right, float floor, float time, float excitement,
                 float frequency);
// A dark rounded box with a title and an optional subtitle, centred on `centre`, or the nearest place beside,
// above or below the painter's `above` window when that would hide it.
void paint_title_banner(const StagePainter& sp, std::string_view title, std::string_view subtitle, Vec2 centre);
// Where a box of half sizes `half` wanted at `centre` goes to keep off `above`: where it was when they do not
// overlap, else the nearest of beside, above or below it (6 points apart) whose top-left is not left of or above
// `least` (the stage window's corner).
Vec2 clear_of_above(Vec2 centre, Vec2 half, const std::optional<ClipRect>& above, Vec2 least);
void stroke_polyline(const StagePainter& sp, const std::vector<Vec2>& points, Color32 colour, float width);
void fill_polygon(const StagePainter& sp, const std::vector<Vec2>& points, Color32 colour);

// Paints what `paint` adds clipped to `clip` (window points, within the window's own clip).
void paint_clipped(Painter& painter, ClipRect clip, const std::function<void()>& paint);

// Points k / 20 of a turn round `centre` for k in [first, end), each handed to `transform` and then turned by
// `turn` about `pivot`.
std::vector<Vec2> ring_points(Vec2 centre, float radius, float stretch, int first, int end,
                              const std::function<Vec2(Vec2)>& transform, Vec2 pivot, float turn);
// An arc of radius r whose centre lies 18 points ahead of the anchor, k from first to last inclusive.
std::vector<Vec2> facing_arc_points(Vec2 anchor, float dir, float r, int first, int last);

}  // namespace zeppik::acts
