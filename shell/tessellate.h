#pragma once
// From a painter's shape list to the toolkit's draw list: premultiplied colours become straight alpha here,
// concave fills go through the GLU tessellator (CPU only), curves and ellipses are flattened, text may be rotated.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "shell/cpu_raster.h"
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
    bool whole = false;   // the span holds the shape's whole output, in one draw command
    bool kept = false;    // and the shape can be told the same from what it is made of
    // The least and greatest x and y of its vertices (top > bottom: it has none; a vertex that is not a number
    // makes them -inf and +inf), and one number from its vertices and its indices counted from its first vertex.
    float left = 0, top = 0, right = 0, bottom = 0;
    uint64_t sum = 0;
  };
  std::vector<Shape> shapes;
  std::vector<Span> spans;
  std::array<float, 8> made_with{};  // the toolkit's settings the vertices were also made from
  ClipRect clip;                     // the painter's clip the shapes were drawn within
};

// tessellate_into, for a picture drawn again: a shape just the same as the one in its place last time (`last`,
// whose vertices lie in `last_list`, untouched since) is copied from there rather than made anew, when nothing
// else it is made from changed. What this tessellation gives is recorded in `next` (its shapes excepted).
void tessellate_again(const Painter& painter, ImDrawList* dl, const FontPicker& fonts, float pixels_per_point,
                      const TessellationRecord* last, const ImDrawList* last_list, TessellationRecord& next);

// Where (in the lists' coordinates) something else can show after a tessellation again: the box from the least to
// the greatest x and y of every vertex of each shape whose output is not the same as last time, where it was and
// where it is now. `any` is false when every shape gave just what it gave last time. Nothing is told (std::nullopt)
// when that cannot be known from the records alone: other settings or another clip, a shape's output split between
// draw commands, or draw commands with other scissors, textures or vertex offsets.
struct ChangedArea {
  bool any = false;
  float left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<ChangedArea> changed_area(const TessellationRecord& last, const ImDrawList& last_list,
                                        const TessellationRecord& next, const ImDrawList& list);

// The rows of a `height`-row target that triangles with corners from y `top` to `bottom` can draw into, with the
// lists' y mapped onto the target as (y - origin_y) * scale_y: a pixel is drawn when its centre lies inside, so a row
// either way is enough. False when they reach none (or are not numbers).
// The same holds for the columns that corners from x `left` to `right` can draw into.
bool rows_reached(float top, float bottom, float origin_y, float scale_y, uint32_t height, uint32_t& row_begin,
                  uint32_t& row_end);
// The pixels of a `width` x `height` target, mapped so from the lists' coordinates on both axes, that an area's
// triangles can draw into. False when they reach none.
bool area_reached(const ChangedArea& area, ImVec2 origin, ImVec2 scale, uint32_t width, uint32_t height,
                  PixelBox& box);
// The ranges of `list`'s indices of the recorded shapes that reach `box` of such a target.
ListRanges shapes_reaching(const TessellationRecord& record, const ImDrawList* list, ImVec2 origin, ImVec2 scale,
                           uint32_t width, uint32_t height, const PixelBox& box);

}  // namespace zeppik
