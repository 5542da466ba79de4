#pragma once
// The figure painter: turns one pose and one look into shapes, layer by layer.
// Every point is placed in a 150-wide box whose top-left the caller passes; the standing feet rest
// at box y + 165. Nothing is cached: the figure is a pure function of its inputs.
#include <cmath>
#include <cstdint>
#include <vector>

#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::figure {

// Rotation of the whole figure about its tilt pivot. With tilt 0 points pass through unchanged.
struct TiltRotation {
  Vec2 pivot{};
  float cos_t = 1, sin_t = 0;
  static TiltRotation make(Vec2 pivot, float tilt);
  Vec2 operator()(Vec2 p) const {
    if (sin_t == 0 && cos_t == 1) return p;
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {dx * cos_t - dy * sin_t + pivot.x, dy * cos_t + dx * sin_t + pivot.y};
  }
};

// The clock of the slow motions a standing figure makes (breathing, the sway of clothes and hair), held for a
// step at a time: the picture of a figure at rest then changes only from step to step and stays the same, and is
// not painted again, in between. A step of a tenth of a second moves nothing by more than a fraction of a point.
inline constexpr float kRestStep = 0.1f;
inline float rest_step_time(float t) {
  if (!std::isfinite(t)) return t;
  return std::floor(t / kRestStep) * kRestStep;
}

struct FigureParams {
  const Look& look;
  int32_t prop = -1;                                  // held-prop index, -1 for none
  Color32 prop_colour = Color32::rgb(230, 60, 70);    // the balloon's colour
  Vec2 gaze{};
  float facing = 1;                                   // -1 .. 1
  float time = 0;                                     // seconds
  float tilt = 0;                                     // radians about (box centre x, box y + 100)
  float flutter = 0.7f;                               // 0 .. 1
  uint8_t ground_shadow = 0;
  uint8_t expression = 0;                             // 0 .. 12
  // A figure at rest however its legs lie (sitting, asleep, seated): its sway and its blinks move from rest step to
  // rest step round the rest cycle, as a standing figure's do.
  bool at_rest = false;
  // A walking figure's place within its stride, 0 .. 1 (negative: none). Given, the sway of clothes and hair comes
  // round with the stride instead of running on the clock (see kStrideSeconds), and the clock's blinks stop (the
  // pose's eyes_closed blinks the eyes).
  float stride = -1;
};

// The length of a stride at the walking pace (its phase runs 5.6 radians a second). A sway of a figure drawn at a
// place in its stride takes the whole number of waves a stride nearest to its own at this pace; one slower than
// half a wave a stride holds still.
inline constexpr float kStrideSeconds = 2 * 3.14159265358979f / 5.6f;

struct FigurePoints {
  Vec2 head;  // the head centre
  Vec2 hand;  // the wrist of arm 1
};

// Paints the figure (height-scaled about the foot point) and returns its head centre and near wrist,
// both after the tilt and the scaling.
FigurePoints draw_figure(Painter& painter, const Pose& pose, const FigureParams& params, float x, float y,
                         float width);
// The same without the height scaling.
FigurePoints paint_figure_shapes(Painter& painter, const Pose& pose, const FigureParams& params, float x, float y,
                                 float width);

// Colour rules shared by the layers.
Color32 to_color(Colour c);
Color32 darken(Color32 c, float f);
Color32 limb_shade(Color32 c);
bool is_light(Color32 c);
// A colour at alpha a, premultiplied with rounding.
Color32 with_alpha(Color32 c, uint8_t a);
inline constexpr Color32 kLightRim = Color32::rgba_premultiplied(28, 31, 42, 120);

// Limb strokes: the painter, the tilt and the plain facing.
struct StrokeContext {
  Painter& painter;
  TiltRotation rot;
  float facing = 1;
};
void paint_quad(const StrokeContext& cx, Color32 colour, Vec2 p0, Vec2 n, Vec2 p1, float hw0, float hw1);
void paint_rotated_path(const StrokeContext& cx, std::vector<Vec2> points, Color32 colour);
void draw_limb_segment(const StrokeContext& cx, Color32 colour, bool with_rim, bool with_fill, Vec2 p0, Vec2 p1,
                       float w0, float w1);

// Head range transforms: the point (or pivot) is passed through the tilt first; shapes in [first, end).
void rotate_shape_range(Painter& painter, std::size_t first, std::size_t end, const TiltRotation& rot, Vec2 point,
                        float angle);
void scale_shape_range(Painter& painter, std::size_t first, std::size_t end, Vec2 pivot, float factor);
// The same on a recorded range with the pivot as given: a turn given as its cosine and sine, and a scaling.
void rotate_layer_shapes(Painter& painter, std::size_t first, std::size_t end, Vec2 pivot, float cos_a, float sin_a);
void scale_layer_shapes(Painter& painter, std::size_t first, std::size_t end, Vec2 pivot, float factor);

}  // namespace zeppik::figure
