/*
 * Draws the icon from geometry: figure gives a point's signed distance to the outline,
 * draw_tray_icon turns it into alpha for each pixel, and tray_icon_for_panel colours that mask.
 * The last step reads only alpha bytes and expects the full 44 by 44 RGBA buffer that the drawing
 * step returns.
 */
#include "src/desktop/tray_icon.h"

#include <algorithm>
#include <cmath>

namespace zeppik::desktop {

namespace {

struct P {
  float x, y;
};

// Distance from p to the nearest point of the segment a to b, less the radius, so it is negative
// inside. Clamping t gives round ends, and a segment of no length becomes a circle instead of a
// division by zero.
float capsule(P p, P a, P b, float r) {
  const float bx = b.x - a.x, by = b.y - a.y;
  const float px = p.x - a.x, py = p.y - a.y;
  const float len2 = bx * bx + by * by;
  float t = len2 > 0 ? (px * bx + py * by) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(px - bx * t, py - by * t) - r;
}

float figure(P p) {
  float d = std::hypot(p.x - 11.5f, p.y - 5.0f) - 3.2f;
  d = std::min(d, capsule(p, {11, 8.5f}, {11.5f, 14}, 1.1f));
  d = std::min(d, capsule(p, {11.2f, 9.5f}, {14.5f, 12.5f}, 1.1f));
  d = std::min(d, capsule(p, {11, 9.5f}, {7.5f, 13}, 1.1f));
  d = std::min(d, capsule(p, {11.5f, 14}, {14.5f, 19.5f}, 1.1f));
  d = std::min(d, capsule(p, {11.5f, 14}, {8.5f, 19.5f}, 1.1f));
  d = std::min(d, capsule(p, {14.5f, 19.5f}, {16.5f, 19.5f}, 1.1f));
  return d;
}

}  // namespace

std::vector<uint8_t> draw_tray_icon(bool badge) {
  std::vector<uint8_t> px(kTrayIconSize * kTrayIconSize * 4, 0);
  for (int i = 0; i < kTrayIconSize; ++i) {
    for (int j = 0; j < kTrayIconSize; ++j) {
      // Samples the pixel's centre, in points: the first one lies at 0.25.
      const P p{(static_cast<float>(j) + 0.5f) * 0.5f, (static_cast<float>(i) + 0.5f) * 0.5f};
      float d = figure(p);
      if (badge) {
        const float to_badge = std::hypot(p.x - 19.4f, p.y - 2.6f);
        // Cuts a hole of radius 3.4 into the figure, then adds a dot of radius 2.2, leaving a
        // clear ring of 1.2 points. In the other order the hole would swallow the dot.
        d = std::max(d, 3.4f - to_badge);
        d = std::min(d, to_badge - 2.2f);
      }
      // The outline itself gets alpha 0.5. A quarter point inside gives 1 and a quarter point
      // outside gives 0, which is one pixel in all.
      const float a = std::clamp(0.5f - 2.0f * d, 0.0f, 1.0f);
      px[(i * kTrayIconSize + j) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  }
  return px;
}

std::vector<uint8_t> tray_icon_for_panel(const std::vector<uint8_t>& mask) {
  const int n = kTrayIconSize;
  std::vector<uint8_t> out(mask.size(), 0);
  auto alpha = [&](int x, int y) -> int {
    // Beyond the edge counts as transparent, so the rim search needs no special case at the
    // border.
    if (x < 0 || y < 0 || x >= n || y >= n) return 0;
    return mask[(y * n + x) * 4 + 3];
  };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int a = alpha(x, y);
      int rim = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) rim = std::max(rim, alpha(x + dx, y + dy));
      // The light figure over its dark rim.
      const float fa = static_cast<float>(a) / 255.0f;
      const float ra = static_cast<float>(rim) / 255.0f;
      const float out_a = fa + ra * (1.0f - fa);
      uint8_t* o = &out[(y * n + x) * 4];
      if (out_a <= 0.0f) continue;
      const float light = 242.0f, dark = 40.0f;
      // Dividing by the joint alpha makes the colour straight. With figure alpha 0.5 over a full
      // rim, it is 242 * 0.5 + 40 * 0.5 = 141.
      const float c = (light * fa + dark * ra * (1.0f - fa)) / out_a;
      o[0] = o[1] = o[2] = static_cast<uint8_t>(std::lround(c));
      o[3] = static_cast<uint8_t>(std::lround(out_a * 255.0f));
    }
  }
  return out;
}

}  // namespace zeppik::desktop
