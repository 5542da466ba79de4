#pragma once
// Painter helpers shared by the figure, its props, the games and the shows.
#include <functional>

#include "shell/painter.h"

namespace zeppik {

using PointMap = std::function<Vec2(Vec2)>;

// A heart of size s centred at (x, y): two lobes of radius 0.55 s and a triangle whose tip points down.
void paint_heart(Painter& p, Color32 color, float x, float y, float s);
// A five-pointed star of outer radius r; rotation 0 puts a tip straight up. Built from convex pieces.
void paint_star(Painter& p, Color32 color, float cx, float cy, float r, float rotation);
// A circle at the mapped centre (the radius is not mapped).
void paint_with_transform(Painter& p, const PointMap& map, Color32 fill, Stroke stroke, float cx, float cy,
                          float radius);
// Screen points to an overlay window's local points; reads the origin's current values at every call.
PointMap shift_by_origin(const float& origin_x, const float& origin_y);
// Rotates a shape and all it contains about a pivot; rectangles, callbacks and no-ops stay; nothing is scaled.
void transform_shape_tree(Shape& shape, float pivot_x, float pivot_y, float angle);

}  // namespace zeppik
