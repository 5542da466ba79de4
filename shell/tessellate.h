#pragma once
// From a painter's shape list to the toolkit's draw list: premultiplied colours become straight alpha here,
// concave fills go through the GLU tessellator (CPU only), curves and ellipses are flattened, text may be rotated.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/painter.h"

struct ImDrawList;
struct ImFont;

namespace zeppik {

// Premultiplied to the toolkit's straight-alpha packed colour (ImU32). A zero alpha gives fully transparent.
uint32_t to_straight_u32(Color32 c);

// A closed outline turns once and never turns back: it can be filled as a fan.
bool is_convex(const std::vector<Vec2>& outline);
// Triangles covering a closed outline (non-zero winding; holes and self-overlaps allowed), three points each.
// Empty for fewer than three points or a degenerate outline.
std::vector<Vec2> triangulate_polygon(const std::vector<Vec2>& outline);

// Points along a curve, first and last control points included, within `tolerance` points of it.
std::vector<Vec2> flatten_quadratic(const std::array<Vec2, 3>& p, float tolerance);
std::vector<Vec2> flatten_cubic(const std::array<Vec2, 4>& p, float tolerance);
// The outline of an ellipse with radii (rx, ry) turned by `angle`.
std::vector<Vec2> ellipse_outline(Vec2 center, Vec2 radius, float angle, float tolerance);

using FontPicker = std::function<ImFont*(float size, bool bold)>;

// Tessellates every shape of `painter` into `dl` (which must belong to a live frame of an ImGui context).
// Text without a font from `fonts` uses the context's current font.
void tessellate_into(const Painter& painter, ImDrawList* dl, const FontPicker& fonts, float pixels_per_point);

// What a painter's shapes gave when they were last tessellated: the shapes and, for each, where its vertices and
// indices lie in the draw list they went into.
struct TessellationRecord {
  struct Span {
    int vtx = 0, vtx_count = 0, idx = 0, idx_count = 0;
    unsigned base = 0;    // the draw command's vertex number of the span's first vertex
    bool kept = false;    // the span holds the shape's whole output, in one draw command
  };
  std::vector<Shape> shapes;
  std::vector<Span> spans;
  std::array<float, 8> made_with{};  // the toolkit's settings the vertices were also made from
};

// tessellate_into, for a picture drawn again: a shape just the same as the one in its place last time (`last`,
// whose vertices lie in `last_list`, untouched since) is copied from there rather than made anew, when nothing
// else it is made from changed. What this tessellation gives is recorded in `next` (its shapes excepted).
void tessellate_again(const Painter& painter, ImDrawList* dl, const FontPicker& fonts, float pixels_per_point,
                      const TessellationRecord* last, const ImDrawList* last_list, TessellationRecord& next);

}  // namespace zeppik
