/*
 * Composes filled hearts and stars from convex pieces, and supplies small helpers that map or
 * rotate points and shapes.
 */
#include "shell/shapes.h"

#include <cmath>
#include <numbers>

namespace zeppik {

void paint_heart(Painter& p, Color32 color, float x, float y, float s) {
  p.circle_filled({x - 0.48f * s, y - 0.2f * s}, 0.55f * s, color);
  p.circle_filled({x + 0.48f * s, y - 0.2f * s}, 0.55f * s, color);
  p.convex_polygon({{x - 0.98f * s, y}, {x + 0.98f * s, y}, {x, y + s}}, color, Stroke{});
}

void paint_star(Painter& p, Color32 color, float cx, float cy, float r, float rotation) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Screen y grows downwards, so a quarter turn back points the first tip up.
  const float a = rotation - pi / 2.0f;
  const float inner = 0.45f * r;
  auto at = [&](float ang, float rad) { return Vec2{cx + std::cos(ang) * rad, cy + std::sin(ang) * rad}; };
  std::vector<Vec2> pent;
  pent.reserve(5);
  // The core pentagon's corners lie at 36, 108, 180, 252 and 324 degrees from the first tip,
  // midway between tips.
  for (int i = 0; i < 5; ++i) pent.push_back(at(a + (2.0f * i + 1.0f) * pi / 5.0f, inner));
  p.convex_polygon(std::move(pent), color, Stroke{});
  // Spike k has its tip at 72k degrees and its base on the corners 36 degrees either side, so it
  // shares a whole edge with the pentagon.
  for (int k = 0; k < 5; ++k) {
    p.convex_polygon({at(a + (2.0f * k - 1.0f) * pi / 5.0f, inner), at(a + 2.0f * k * pi / 5.0f, r),
                      at(a + (2.0f * k + 1.0f) * pi / 5.0f, inner)},
                     color, Stroke{});
  }
}

void paint_with_transform(Painter& p, const PointMap& map, Color32 fill, Stroke stroke, float cx, float cy,
                          float radius) {
  p.circle(map(Vec2{cx, cy}), radius, fill, stroke);
}

PointMap shift_by_origin(const float& origin_x, const float& origin_y) {
  // The map holds addresses, not values: both floats must outlive every copy of it.
  const float* ox = &origin_x;
  const float* oy = &origin_y;
  return [ox, oy](Vec2 q) { return Vec2{q.x - *ox, q.y - *oy}; };
}

void transform_shape_tree(Shape& shape, float pivot_x, float pivot_y, float angle) {
  rotate_shape(shape, Vec2{pivot_x, pivot_y}, angle);
}

}  // namespace zeppik
