/*
 * Draws an arrow as seven line segments measured back from the tip along the flight direction,
 * with the head and fletching spread to both sides along the normal.
 */
#include "src/acts/kit/shot_trail.h"

#include <algorithm>
#include <cmath>

namespace zeppik::acts {

// Clamping comes before the cast because converting an out-of-range float to a byte is undefined.
uint8_t to_color_byte(float alpha, float v) {
  return static_cast<uint8_t>(std::clamp(v * 255 * alpha, 0.0f, 255.0f));
}

void paint_shot_trail(Painter& p, Vec2 origin, Vec2 tip, Vec2 d, float alpha) {
  const uint8_t a = to_color_byte(alpha, 1);
  if (a == 0) return;
  // Channels are scaled by the alpha byte for premultiplied colour: alpha 0.5 gives 127, and 220
  // becomes 110.
  auto colour = [a](uint8_t r, uint8_t g, uint8_t b) {
    auto m = [a](uint8_t c) { return static_cast<uint8_t>(std::lround(c * a / 255.0)); };
    return Color32::rgba_premultiplied(m(r), m(g), m(b), a);
  };
  const Vec2 n{-d.y, d.x};
  auto seg = [&](Vec2 from, Vec2 to, float w, Color32 c) { p.line_segment(from - origin, to - origin, {w, c}); };
  const Color32 shaft = colour(120, 80, 45), head = colour(150, 155, 165), fletch = colour(220, 60, 60);
  seg(tip - d * 30, tip, 1.6f, shaft);
  seg(tip, tip - d * 6 + n * 3, 1.6f, head);
  seg(tip, tip - d * 6 - n * 3, 1.6f, head);
  seg(tip - d * 24, tip - d * 28 + n * 3.5f, 1.4f, fletch);
  seg(tip - d * 24, tip - d * 28 - n * 3.5f, 1.4f, fletch);
  seg(tip - d * 28, tip - d * 32 + n * 3.5f, 1.4f, fletch);
  seg(tip - d * 28, tip - d * 32 - n * 3.5f, 1.4f, fletch);
}

}  // namespace zeppik::acts
