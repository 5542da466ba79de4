#pragma once
// The app window's line icons, drawn as shapes on a 20 by 20 design grid scaled into any rectangle.
#include <cstdint>
#include <vector>

#include "shell/painter.h"

namespace zeppik::ui {

enum class IconKind : std::uint8_t {
  house = 0, speech, sparkles, checkbox, shirt, gear, help, person, speaker, speaker_muted, controller, cup,
  arrow_up, heart, briefcase, star, stop, pencil, cross, lock_shut, lock_open, alarm_bell, mic, bolt
};
inline constexpr int kIconKinds = 24;

struct Rect {
  Vec2 min, max;
  Vec2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool operator==(const Rect&) const = default;
};
inline Rect rect_centred(Vec2 c, Vec2 size) { return {c - size * 0.5f, c + size * 0.5f}; }
inline Rect grow(Rect r, float d) { return {{r.min.x - d, r.min.y - d}, {r.max.x + d, r.max.y + d}}; }

// The grid unit and stroke width of an icon drawn into `r`.
float icon_unit(Rect r);
float icon_stroke_width(float unit);

void paint_icon(Painter& painter, Rect r, IconKind kind, Color32 colour);

// The status mark's turning arc: 21 points on a circle of radius 7 around the rectangle's centre, from `start`
// in steps of 0.22 radians, stroked as an open line of the given width.
void paint_spinner_arc(Painter& painter, Rect r, float start, Color32 colour, float width);

}  // namespace zeppik::ui
