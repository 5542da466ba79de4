#pragma once
// Hats: fixed compositions of filled polygons around the head centre, turned with the head.
#include <vector>

#include "shell/painter.h"
#include "src/figure/figure.h"
#include "src/memory/look.h"

namespace zeppik::figure {

// Where the hat's polygons go: each is passed through the figure's tilt and added as a closed fill.
struct PolygonSink {
  Painter& painter;
  TiltRotation rot;
  void operator()(std::vector<Vec2> points, Color32 colour) const;
};

// Paints the hat of the given kind, its outlines turned by `angle` about the head centre (hx, hy).
void draw_headwear(HatKind kind, const PolygonSink& sink, float hx, float hy, float facing, float angle, float time);

// Curve routines the hats are built from (unrotated, figure-box coordinates).
std::vector<Vec2> ellipse_points(Vec2 c, Vec2 offset, float rx, float ry, int from = 0, int to = 16);
std::vector<Vec2> cap_dome_points(Vec2 c);
std::vector<Vec2> crown_arc_points(Vec2 c, float shift);
std::vector<Vec2> headband_arc_points(Vec2 c);
std::vector<Vec2> curled_brim_points(Vec2 c, float drop);
std::vector<Vec2> star_points(Vec2 c, float dx, float dy);
// Two-tone brim, turned by the hat angle about the head centre.
void draw_hat_brim(const PolygonSink& sink, Vec2 head, float facing, float angle, Color32 colour, float half_width);

}  // namespace zeppik::figure
