/*
 * Turns a painter's shapes into the vertices and indices of an ImGui draw list. Curves and
 * ellipses become points first; a convex outline is then filled by ImGui, another is cut into
 * triangles by ear clipping or, failing that, by GLU. `tessellate_into` builds the shapes afresh,
 * while `tessellate_again` also records one span per shape and copies the vertices of shapes that
 * stayed the same. `changed_area` compares two such records, `area_reached` turns the result into
 * a pixel box and `shapes_reaching` picks the index ranges that touch it. A record describes one
 * particular list, so the two have to be kept and passed together.
 */
#include "shell/tessellate.h"

#include <GL/glu.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shell/shell.h"

namespace zeppik {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// What the GLU callbacks share during one polygon. GLU holds on to the addresses handed back by
// `tess_combine`, so the extra vertices sit in a deque: its `push_back` leaves earlier elements
// where they are, which a growing vector would not.
struct TessState {
  std::vector<Vec2>* out;
  std::deque<std::array<double, 3>> extra;  // vertices made where edges cross
  bool failed = false;
};

void GLAPIENTRY tess_begin(GLenum, void*) {}
void GLAPIENTRY tess_edge_flag(GLboolean, void*) {}  // present so that only GL_TRIANGLES are produced
void GLAPIENTRY tess_vertex(void* vertex, void* data) {
  auto* st = static_cast<TessState*>(data);
  const double* v = static_cast<const double*>(vertex);
  st->out->push_back(Vec2{static_cast<float>(v[0]), static_cast<float>(v[1])});
}
void GLAPIENTRY tess_end(void*) {}
// GLU calls this where edges cross or points coincide. The new vertex has to be laid out like the
// outline's own (three doubles), because `tess_vertex` reads both through the same kind of
// pointer.
void GLAPIENTRY tess_combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto* st = static_cast<TessState*>(data);
  st->extra.push_back({coords[0], coords[1], coords[2]});
  *out = st->extra.back().data();
}
void GLAPIENTRY tess_error(GLenum, void* data) { static_cast<TessState*>(data)->failed = true; }

using TessCallback = void(GLAPIENTRY*)();

// Adds the points of the curve after `a`, ending in `d`; the start is left to the caller, so the
// two halves of a split do not repeat their shared point. The depth limit of 12 bounds one curve
// to 4096 segments whatever the tolerance.
void flatten_cubic_rec(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float tol, int depth, std::vector<Vec2>& out) {
  // Flat enough when the inner control points lie close to the chord.
  const float len = dist(a, d);
  float dev;
  // Start and end nearly coincide, as in a loop: there is no chord to measure from and the
  // division below would blow up, so the distances from the start are taken instead.
  if (len < 1e-6f) {
    dev = std::max(dist(a, b), dist(a, c));
  } else {
    // Each cross product over the chord's length is a control point's distance from the chord, and
    // the two are added. For (0,0), (0,3), (4,3), (4,0) that is (12 + 12) / 4 = 6.
    dev = (std::fabs(cross(a, d, b)) + std::fabs(cross(a, d, c))) / len;
  }
  if (depth >= 12 || dev <= tol) {
    out.push_back(d);
    return;
  }
  // Splits the curve at its middle by repeated halving; both halves together are exactly the old
  // curve. The example above splits at m = (2, 2.25).
  const Vec2 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, cd = (c + d) * 0.5f;
  const Vec2 abc = (ab + bc) * 0.5f, bcd = (bc + cd) * 0.5f, m = (abc + bcd) * 0.5f;
  flatten_cubic_rec(a, ab, abc, m, tol, depth + 1, out);
  flatten_cubic_rec(m, bcd, cd, d, tol, depth + 1, out);
}

ImVec2 iv(Vec2 v) { return ImVec2(v.x, v.y); }

struct Tessellator {
  ImDrawList* dl;
  const FontPicker& fonts;
  float ppp;
  // The distance a flattened curve may stray, a quarter divided by `ppp`: 0.125 at a `ppp` of 2. A
  // `ppp` that is zero, negative or not a number counts as 1, so this cannot divide by zero.
  float tol() const { return 0.25f / (ppp > 0 ? ppp : 1.0f); }

  void polyline(const std::vector<Vec2>& pts, bool closed, Stroke st) {
    if (st.is_none() || pts.size() < 2) return;
    std::vector<ImVec2> v;
    v.reserve(pts.size());
    for (auto p : pts) v.push_back(iv(p));
    dl->AddPolyline(v.data(), static_cast<int>(v.size()), to_straight_u32(st.color),
                    closed ? ImDrawFlags_Closed : ImDrawFlags_None, st.width);
  }

  // The convexity test picks the way: ImGui's convex fill is quick but would spill outside a
  // concave outline, so those go through `triangulate_polygon`. An outline that cannot be
  // triangulated is left unfilled.
  void fill(const std::vector<Vec2>& pts, Color32 fill) {
    if (fill.a == 0 || pts.size() < 3) return;
    const ImU32 col = to_straight_u32(fill);
    if (is_convex(pts)) {
      std::vector<ImVec2> v;
      v.reserve(pts.size());
      for (auto p : pts) v.push_back(iv(p));
      dl->AddConvexPolyFilled(v.data(), static_cast<int>(v.size()), col);
      return;
    }
    const auto tris = triangulate_polygon(pts);
    if (tris.empty()) return;
    triangles(tris, col);
    // A thin outline of the same colour gives the concave fill the soft edge the convex fill has.
    if (fill.a == 255 && (dl->Flags & ImDrawListFlags_AntiAliasedLines)) {
      // Opaque colours alone get this line: it overlaps the fill, and a see-through colour would
      // be blended twice there and show as a darker or denser rim.
      polyline(pts, true, Stroke{1.0f / (ppp > 0 ? ppp : 1.0f), fill});
    }
  }

  void triangles(const std::vector<Vec2>& tris, ImU32 col) {
    const ImVec2 uv = dl->_Data->TexUvWhitePixel;
    // The batch size is a multiple of 3, so no triangle is split between batches: 69999 points go
    // out as 30000, 30000 and 9999.
    const std::size_t max_batch = 3 * 10000;  // stays far below the 16-bit index limit
    for (std::size_t start = 0; start < tris.size(); start += max_batch) {
      const int n = static_cast<int>(std::min(max_batch, tris.size() - start));
      dl->PrimReserve(n, n);
      // Read after `PrimReserve`, which may begin a new vertex offset and set the index counter
      // back to zero; a base taken earlier would then point at the wrong vertices.
      const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
      for (int i = 0; i < n; ++i) {
        dl->_VtxWritePtr[i].pos = iv(tris[start + i]);
        dl->_VtxWritePtr[i].uv = uv;
        dl->_VtxWritePtr[i].col = col;
        dl->_IdxWritePtr[i] = static_cast<ImDrawIdx>(base + i);
      }
      dl->_VtxWritePtr += n;
      dl->_IdxWritePtr += n;
      dl->_VtxCurrentIdx += static_cast<unsigned int>(n);
    }
  }

  void mesh(const Mesh& m) {
    if (m.texture) {
      dl->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m.texture)));
      mesh_vertices(m, true);
      dl->PopTextureID();
    } else {
      mesh_vertices(m, false);
    }
  }

  void mesh_vertices(const Mesh& m, bool textured) {
    const ImVec2 white = dl->_Data->TexUvWhitePixel;
    auto uv_of = [&](const Vertex& v) { return textured ? iv(v.uv) : white; };
    const std::size_t nv = m.vertices.size();
    // Leftover indices that make no full triangle are dropped: of 7 indices 6 are used. The check
    // below runs before anything is reserved, so leaving early does not leave unfilled room in the
    // list.
    std::size_t ni = m.indices.size() - m.indices.size() % 3;
    for (std::size_t i = 0; i < ni; ++i)
      if (m.indices[i] >= nv) return;  // a broken mesh paints nothing
    // Up to 59999 vertices are stored once and shared between triangles. A larger mesh might not
    // be addressable by 16-bit indices, so below each triangle brings its own three vertices,
    // which costs more room but lets `PrimReserve` begin a new vertex offset between triangles.
    if (nv < 60000) {
      dl->PrimReserve(static_cast<int>(ni), static_cast<int>(nv));
      const auto base = dl->_VtxCurrentIdx;
      for (std::size_t i = 0; i < nv; ++i) {
        dl->_VtxWritePtr[i].pos = iv(m.vertices[i].pos);
        dl->_VtxWritePtr[i].uv = uv_of(m.vertices[i]);
        dl->_VtxWritePtr[i].col = to_straight_u32(m.vertices[i].color);
      }
      for (std::size_t i = 0; i < ni; ++i) dl->_IdxWritePtr[i] = static_cast<ImDrawIdx>(base + m.indices[i]);
      dl->_VtxWritePtr += nv;
      dl->_IdxWritePtr += ni;
      dl->_VtxCurrentIdx += static_cast<unsigned int>(nv);
      return;
    }
    for (std::size_t i = 0; i < ni; i += 3) {
      dl->PrimReserve(3, 3);
      const auto base = dl->_VtxCurrentIdx;
      for (int k = 0; k < 3; ++k) {
        const auto& v = m.vertices[m.indices[i + k]];
        dl->_VtxWritePtr[k].pos = iv(v.pos);
        dl->_VtxWritePtr[k].uv = uv_of(v);
        dl->_VtxWritePtr[k].col = to_straight_u32(v.color);
        dl->_IdxWritePtr[k] = static_cast<ImDrawIdx>(base + k);
      }
      dl->_VtxWritePtr += 3;
      dl->_IdxWritePtr += 3;
      dl->_VtxCurrentIdx += 3;
    }
  }

  void text(const TextShape& t) {
    // The size test is written as a negation so that a size that is not a number is turned away as
    // well.
    if (t.text.empty() || t.color.a == 0 || !(t.size > 0)) return;
    ImFont* font = fonts ? fonts(t.size, t.bold) : nullptr;
    // Reached when no picker was given or it found no font. The context is checked first because
    // `GetFont` needs one.
    if (!font && ImGui::GetCurrentContext()) font = ImGui::GetFont();
    if (!font) return;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    const ImVec2 sz = font->CalcTextSizeA(t.size, FLT_MAX, 0.0f, b, e);
    // Moves the text's top left corner so that `t.pos` is the point named by the alignment: a text
    // of 40 by 10 set `CenterCenter` starts at (-20, -5) from it.
    Vec2 off{0, 0};
    switch (t.align) {
      case TextAlign::LeftTop: break;
      case TextAlign::CenterTop: off = {-sz.x * 0.5f, 0}; break;
      case TextAlign::CenterCenter: off = {-sz.x * 0.5f, -sz.y * 0.5f}; break;
      case TextAlign::LeftCenter: off = {0, -sz.y * 0.5f}; break;
      case TextAlign::RightTop: off = {-sz.x, 0}; break;
      case TextAlign::RightCenter: off = {-sz.x, -sz.y * 0.5f}; break;
    }
    // Remembers where the text's vertices begin, so that the turn below leaves alone what was
    // drawn before.
    const int first = dl->VtxBuffer.Size;
    dl->AddText(font, t.size, iv(t.pos + off), to_straight_u32(t.color), b, e);
    if (t.angle != 0 && std::isfinite(t.angle)) {
      // Turns the finished glyph corners around `t.pos`, the alignment point, not around the
      // text's corner. At a quarter turn a corner 10 to the right of it lands 10 below, as y grows
      // downwards on the screen.
      const float c = std::cos(t.angle), s = std::sin(t.angle);
      for (int i = first; i < dl->VtxBuffer.Size; ++i) {
        ImVec2& p = dl->VtxBuffer[i].pos;
        const float dx = p.x - t.pos.x, dy = p.y - t.pos.y;
        p = ImVec2(t.pos.x + dx * c - dy * s, t.pos.y + dx * s + dy * c);
      }
    }
  }

  // Draws one shape by its kind, lists member by member in their order, so later members lie on
  // top. Fills go in before strokes for the same reason. A kind without a branch here draws
  // nothing, and open paths and curves are stroked but not filled.
  void shape(const Shape& s) {
    std::visit(
        [&](const auto& sh) {
          using S = std::decay_t<decltype(sh)>;
          if constexpr (std::is_same_v<S, ListShape>) {
            for (const auto& m : sh.shapes) shape(m);
          } else if constexpr (std::is_same_v<S, CircleShape>) {
            if (!(sh.radius > 0) || !finite(sh.center)) return;
            if (sh.fill.a) dl->AddCircleFilled(iv(sh.center), sh.radius, to_straight_u32(sh.fill), 0);
            if (!sh.stroke.is_none())
              dl->AddCircle(iv(sh.center), sh.radius, to_straight_u32(sh.stroke.color), 0, sh.stroke.width);
          } else if constexpr (std::is_same_v<S, EllipseShape>) {
            if (!(sh.radius.x > 0) || !(sh.radius.y > 0) || !finite(sh.center)) return;
            const auto pts = ellipse_outline(sh.center, sh.radius, sh.angle, tol());
            fill(pts, sh.fill);
            polyline(pts, true, sh.stroke);
          } else if constexpr (std::is_same_v<S, LineSegmentShape>) {
            if (sh.stroke.is_none()) return;
            dl->AddLine(iv(sh.points[0]), iv(sh.points[1]), to_straight_u32(sh.stroke.color), sh.stroke.width);
          } else if constexpr (std::is_same_v<S, PathShape>) {
            if (sh.closed) fill(sh.points, sh.fill);
            polyline(sh.points, sh.closed, sh.stroke);
          } else if constexpr (std::is_same_v<S, RectShape>) {
            if (sh.fill.a) dl->AddRectFilled(iv(sh.min), iv(sh.max), to_straight_u32(sh.fill), sh.rounding);
            if (!sh.stroke.is_none())
              dl->AddRect(iv(sh.min), iv(sh.max), to_straight_u32(sh.stroke.color), sh.rounding, 0,
                          sh.stroke.width);
          } else if constexpr (std::is_same_v<S, TextShape>) {
            text(sh);
          } else if constexpr (std::is_same_v<S, MeshShape>) {
            if (sh.mesh) mesh(*sh.mesh);
          } else if constexpr (std::is_same_v<S, QuadraticBezierShape>) {
            const auto pts = flatten_quadratic(sh.points, tol());
            if (sh.closed) fill(pts, sh.fill);
            polyline(pts, sh.closed, sh.stroke);
          } else if constexpr (std::is_same_v<S, CubicBezierShape>) {
            const auto pts = flatten_cubic(sh.points, tol());
            if (sh.closed) fill(pts, sh.fill);
            polyline(pts, sh.closed, sh.stroke);
          } else if constexpr (std::is_same_v<S, CallbackShape>) {
            if (sh.paint) sh.paint(dl);
          }
        },
        s.v);
  }
};

}  // namespace

// Undoes the multiplication of the colour by its alpha, rounding to the nearest value: 64 at alpha
// 128 gives (64 * 255 + 64) / 128 = 128. A channel larger than its alpha, such as 200 at alpha
// 100, would give 510 and is capped at 255. Alpha 0 returns early because it would be the divisor.
uint32_t to_straight_u32(Color32 c) {
  if (c.a == 0) return 0;
  auto un = [a = c.a](uint8_t v) -> uint32_t {
    const uint32_t s = (static_cast<uint32_t>(v) * 255u + a / 2u) / a;
    return s > 255u ? 255u : s;
  };
  return IM_COL32(un(c.r), un(c.g), un(c.b), c.a);
}

namespace {
// Which quarter of the turn a direction points into (each axis belongs to one quarter).
int quarter_of(Vec2 d) { return d.x > 0 && d.y >= 0 ? 0 : d.x <= 0 && d.y > 0 ? 1 : d.x < 0 && d.y <= 0 ? 2 : 3; }
}  // namespace

// Accepts both windings. First each corner has to turn the same way, with nearly straight corners
// left out of the vote; then the sides' directions must make a single full turn. An outline
// without any real turn, such as points on one line, is not convex.
bool is_convex(const std::vector<Vec2>& pts) {
  const std::size_t n = pts.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
    // Each point takes the place of `a` once during the loop, so checking `a` covers the whole
    // outline.
    if (!finite(a)) return false;
    const float cr = cross(a, b, c);
    if (std::fabs(cr) > 1e-9f) {
      const int s = cr > 0 ? 1 : -1;
      if (sign == 0) sign = s;
      else if (s != sign) return false;
    }
  }
  if (sign == 0) return false;
  // A star drawn in one stroke turns the same way at every corner but twice around: the sides' directions pass
  // through the four quarters of the turn once for a convex outline. A side that turns right back counts two.
  int quarters = 0, first = -1, last = -1;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 d = pts[(i + 1) % n] - pts[i];
    if (d.x == 0 && d.y == 0) continue;
    const int q = quarter_of(d);
    // Multiplying by `sign` makes both windings count upwards, and adding 4 keeps the remainder
    // positive. A square's sides lie in quarters 0, 1, 2, 3 and add up to 3, and the closing step
    // from 3 back to 0 below makes it 4; a five-pointed star drawn in one stroke gives 8.
    if (last >= 0) quarters += ((q - last) * sign + 4) % 4;
    else first = q;
    last = q;
  }
  if (first < 0) return false;
  quarters += ((first - last) * sign + 4) % 4;
  return quarters == 4;
}

namespace {

// Twice the signed area of the triangle abc: its sign tells on which side of the line ab the point
// c lies, and zero means on the line. The coordinates are widened before they are subtracted,
// since the callers rely on the sign and on exact zeros.
double orient(Vec2 a, Vec2 b, Vec2 c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Whether the segments ab and cd have a point in common (touching counts).
bool segments_meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  // A plain crossing has the ends of each segment strictly on opposite sides of the other. What
  // remains are touches: an end lying on the other's line meets it if it also lies within that
  // segment's box.
  const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  auto within = [](Vec2 p, Vec2 q, Vec2 r) {  // r on the line pq: whether it lies between them
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
  };
  return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) || (o3 == 0 && within(c, d, a)) ||
         (o4 == 0 && within(c, d, b));
}

// The triangles of a simple outline (one that nowhere meets itself) cut off corner by corner: its n - 2 triangles
// cover exactly its inside, each point once, as the general tessellator's do, in a fraction of the time. Nothing
// for an outline that meets itself, turns back on itself or is too long to test cheaply (the general
// tessellator takes those).
std::optional<std::vector<Vec2>> clip_ears(const std::vector<Vec2>& pts) {
  // The test of each side against the others grows with the square of the count, hence the upper
  // limit.
  const std::size_t n = pts.size();
  if (n < 3 || n > 96) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    // Two equal points in a row are refused here too, as a side of no length makes both products
    // zero. A point in the middle of a straight side, like (1,0) between (0,0) and (2,0), gives a
    // positive product and stays.
    const Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
    // A side that folds back over the one before.
    if (orient(a, b, c) == 0 && (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.x) - b.x) +
                                        (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.y) - b.y) <=
                                    0)
      return std::nullopt;
    // Neighbouring sides share a corner and would count as meeting, so the search starts two sides
    // on; the first and the last side are neighbours as well.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours
      if (segments_meet(a, b, pts[j], pts[(j + 1) % n])) return std::nullopt;
    }
  }
  double twice_area = 0;
  // The sum over the sides is twice the outline's signed area. Its sign gives the winding, and
  // multiplying later tests by it lets one set of comparisons serve both directions.
  for (std::size_t i = 0; i < n; ++i) twice_area += orient(Vec2{0, 0}, pts[i], pts[(i + 1) % n]);
  if (twice_area == 0) return std::nullopt;
  const double sign = twice_area > 0 ? 1 : -1;
  // The corners not yet cut off form a ring linked by index, so that cutting one off means
  // changing two links while `pts` stays as it is.
  std::vector<std::size_t> prev(n), next(n);
  for (std::size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  std::vector<Vec2> out;
  out.reserve(3 * (n - 2));
  std::size_t left = n, i = 0, tried = 0;
  while (left > 3) {
    const std::size_t a = prev[i], c = next[i];
    const double o = orient(pts[a], pts[i], pts[c]) * sign;
    bool ear = o >= 0;  // a straight corner is cut off as a triangle of no area
    // A corner that turns outwards can be cut off if none of the other remaining corners lies in
    // its triangle or on its border. The walk runs from the corner after `c` round to `a`, passing
    // over those already cut.
    if (o > 0) {
      for (std::size_t k = next[c]; k != a && ear; k = next[k]) {
        const Vec2 p = pts[k];
        ear = !(orient(pts[a], pts[i], p) * sign >= 0 && orient(pts[i], pts[c], p) * sign >= 0 &&
                orient(pts[c], pts[a], p) * sign >= 0);
      }
    }
    if (ear) {
      out.push_back(pts[a]);
      out.push_back(pts[i]);
      out.push_back(pts[c]);
      next[a] = c;
      prev[c] = a;
      --left;
      // Steps back to the corner before, whose angle the cut has just changed. For the square 0,
      // 1, 2, 3 the corner 0 goes first as the triangle 3, 0, 1, and the last three corners give
      // 2, 3, 1.
      i = a;
      tried = 0;
    } else {
      i = c;
      // `tried` counts refusals since the last cut, so passing `left` means the whole ring was
      // walked without success, and the loop is sure to end.
      if (++tried > left) return std::nullopt;  // no corner can be cut off: left to the general tessellator
    }
  }
  out.push_back(pts[prev[i]]);
  out.push_back(pts[i]);
  out.push_back(pts[next[i]]);
  return out;
}

std::vector<Vec2> triangulate_uncached(const std::vector<Vec2>& outline);

// The triangles of the outlines filled lately, by their exact points: a picture drawn again with the same shapes
// (a window whose frame changes only in a corner) triangulates none of them again. Bounded: emptied when full.
class TriangulationCache {
 public:
  // The reference returned stays good until a later call empties the cache: adding entries to this
  // kind of map does not move the ones already there. Entries with equal hashes are told apart by
  // their points, and an outline that gave no triangles is remembered as well.
  const std::vector<Vec2>& get(const std::vector<Vec2>& outline) {
    const uint64_t h = hash(outline);
    auto [first, last] = entries_.equal_range(h);
    for (auto it = first; it != last; ++it)
      if (same_points(it->second.outline, outline)) return it->second.triangles;
    // The triangles are not counted in this test because they are not made yet; they are added to
    // the total afterwards and weigh on the next miss.
    if (entries_.size() >= kMaxEntries || points_ + outline.size() > kMaxPoints) {
      entries_.clear();
      points_ = 0;
    }
    Entry e{outline, triangulate_uncached(outline)};
    points_ += e.outline.size() + e.triangles.size();
    return entries_.emplace(h, std::move(e))->second.triangles;
  }

 private:
  static constexpr std::size_t kMaxEntries = 512, kMaxPoints = 200000;
  struct Entry {
    std::vector<Vec2> outline, triangles;
  };
  // Compares bits, not values, to agree with `hash`: 0.0 and -0.0 count as different, which costs
  // no more than a second triangulation.
  static bool same_points(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
  }
  static uint64_t hash(const std::vector<Vec2>& pts) {
    uint64_t h = 0xCBF29CE484222325ull ^ pts.size();
    for (const Vec2& p : pts) {
      uint32_t x = 0, y = 0;
      std::memcpy(&x, &p.x, 4);
      std::memcpy(&y, &p.y, 4);
      h = (h ^ ((static_cast<uint64_t>(x) << 32) | y)) * 0x100000001B3ull;
      // Multiplication carries changes towards the high bits alone; this brings them back down
      // before the next point is mixed in.
      h ^= h >> 29;
    }
    return h;
  }
  std::unordered_multimap<uint64_t, Entry> entries_;
  std::size_t points_ = 0;
};

}  // namespace

// Gives three points per triangle, or nothing for fewer than three points or a coordinate that is
// not finite.
std::vector<Vec2> triangulate_polygon(const std::vector<Vec2>& outline) {
  if (outline.size() < 3) return {};
  for (auto p : outline)
    if (!finite(p)) return {};
  // Short outlines are cut into ears faster than they are looked up.
  if (outline.size() <= 8) return triangulate_uncached(outline);
  // One cache per thread, so no lock is needed. The result is copied out on return, which keeps
  // callers clear of the cache being emptied later.
  thread_local TriangulationCache cache;
  return cache.get(outline);
}

namespace {

std::vector<Vec2> triangulate_uncached(const std::vector<Vec2>& outline) {
  std::vector<Vec2> out;
  if (auto ears = clip_ears(outline)) return std::move(*ears);
  GLUtesselator* tess = gluNewTess();
  if (!tess) return out;
  TessState st{&out, {}, false};
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&tess_begin));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(&tess_edge_flag));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&tess_vertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&tess_end));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&tess_combine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&tess_error));
  // With this rule a region the outline winds around twice, like the middle of a star drawn in one
  // stroke, is filled and not left as a hole.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  // The points are flat, so the plane's normal is given instead of being worked out by GLU from
  // the points.
  gluTessNormal(tess, 0, 0, 1);
  // Sized in full beforehand: GLU keeps the addresses until `gluTessEndPolygon`, and a vector that
  // grew in between would leave them dangling.
  std::vector<std::array<double, 3>> coords(outline.size());
  for (std::size_t i = 0; i < outline.size(); ++i) coords[i] = {outline[i].x, outline[i].y, 0.0};
  gluTessBeginPolygon(tess, &st);
  gluTessBeginContour(tess);
  for (auto& c : coords) gluTessVertex(tess, c.data(), c.data());
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  // An error can come after some triangles were already put out, so a partial result is thrown
  // away as a whole.
  if (st.failed || out.size() % 3 != 0) out.clear();
  return out;
}

}  // namespace

// Raises the curve to a cubic by moving two thirds of the way from each end to the control point:
// (0,0), (3,3), (6,0) get the inner points (2,2) and (4,2). The flattening itself is then shared
// with `flatten_cubic`.
std::vector<Vec2> flatten_quadratic(const std::array<Vec2, 3>& p, float tol) {
  // The cubic with the same curve.
  const Vec2 c1 = p[0] + (p[1] - p[0]) * (2.0f / 3.0f);
  const Vec2 c2 = p[2] + (p[1] - p[2]) * (2.0f / 3.0f);
  return flatten_cubic({p[0], c1, c2, p[2]}, tol);
}

std::vector<Vec2> flatten_cubic(const std::array<Vec2, 4>& p, float tol) {
  std::vector<Vec2> out{p[0]};
  // With a coordinate that is not finite the result is just the first point, which `fill` and
  // `polyline` both pass over as too short.
  for (auto q : p)
    if (!finite(q)) return out;
  // The lower bound on the tolerance keeps zero or a negative value from splitting each curve down
  // to the depth limit.
  flatten_cubic_rec(p[0], p[1], p[2], p[3], std::max(tol, 1e-3f), 0, out);
  return out;
}

std::vector<Vec2> ellipse_outline(Vec2 c, Vec2 r, float angle, float tol) {
  const float rmax = std::max(r.x, r.y);
  tol = std::max(tol, 1e-3f);
  int n = 12;
  // A side spanning the angle 2π/n strays from a circle of radius r by r(1 - cos(π/n)); solving
  // that for the tolerance gives n. A radius of 50 and a tolerance of 0.25 give π / acos(0.995),
  // about 31.4, so 32 sides.
  if (rmax > tol) n = static_cast<int>(std::ceil(kPi / std::acos(std::max(-1.0f, 1.0f - tol / rmax))));
  n = std::clamp(n, 12, 512);
  const float ca = std::cos(angle), sa = std::sin(angle);
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(n));
  // The first point is not repeated at the end, so the outline has to be drawn as closed.
  for (int i = 0; i < n; ++i) {
    const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float x = std::cos(t) * r.x, y = std::sin(t) * r.y;
    pts.push_back({c.x + x * ca - y * sa, c.y + x * sa + y * ca});
  }
  return pts;
}

void tessellate_into(const Painter& painter, ImDrawList* dl, const FontPicker& fonts, float ppp) {
  if (!dl || painter.size() == 0) return;
  const ClipRect& clip = painter.clip();
  // The last argument cuts the painter's clip down to the one already in force, so a painter
  // cannot draw outside its surroundings. The push needs its matching pop after the shapes.
  dl->PushClipRect(iv(clip.min), iv(clip.max), true);
  Tessellator t{dl, fonts, ppp};
  for (const auto& s : painter.shapes()) t.shape(s);
  dl->PopClipRect();
}

namespace {

// Floats are compared by their bits here, so a value that is not a number equals itself and an
// unchanged shape holding one still counts as unchanged.
bool same_bits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }
bool same(float a, float b) { return same_bits(&a, &b, sizeof a); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }
bool same(const Stroke& a, const Stroke& b) { return same(a.width, b.width) && a.color == b.color; }
template <std::size_t N>
bool same(const std::array<Vec2, N>& a, const std::array<Vec2, N>& b) {
  return same_bits(a.data(), b.data(), sizeof(Vec2) * N);
}
bool same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  return a.size() == b.size() && (a.empty() || same_bits(a.data(), b.data(), sizeof(Vec2) * a.size()));
}

// Whether two shapes give the same vertices, told bit for bit from what they are made of. Text (its font may be
// made again), meshes (their own textures) and callbacks are never taken as the same.
bool same_output(const Shape& a, const Shape& b) {
  // Has to come before the visit: `std::get` below throws when the two shapes are of different
  // kinds.
  if (a.v.index() != b.v.index()) return false;
  return std::visit(
      [&](const auto& x) -> bool {
        using S = std::decay_t<decltype(x)>;
        const S& y = std::get<S>(b.v);
        if constexpr (std::is_same_v<S, NoopShape>) {
          return true;
        } else if constexpr (std::is_same_v<S, ListShape>) {
          if (x.shapes.size() != y.shapes.size()) return false;
          for (std::size_t i = 0; i < x.shapes.size(); ++i)
            if (!same_output(x.shapes[i], y.shapes[i])) return false;
          return true;
        } else if constexpr (std::is_same_v<S, CircleShape>) {
          return same(x.center, y.center) && same(x.radius, y.radius) && x.fill == y.fill && same(x.stroke, y.stroke);
        } else if constexpr (std::is_same_v<S, EllipseShape>) {
          return same(x.center, y.center) && same(x.radius, y.radius) && same(x.angle, y.angle) && x.fill == y.fill &&
                 same(x.stroke, y.stroke);
        } else if constexpr (std::is_same_v<S, LineSegmentShape>) {
          return same(x.points, y.points) && same(x.stroke, y.stroke);
        } else if constexpr (std::is_same_v<S, PathShape> || std::is_same_v<S, QuadraticBezierShape> ||
                             std::is_same_v<S, CubicBezierShape>) {
          return same(x.points, y.points) && x.closed == y.closed && x.fill == y.fill && same(x.stroke, y.stroke);
        } else if constexpr (std::is_same_v<S, RectShape>) {
          return same(x.min, y.min) && same(x.max, y.max) && same(x.rounding, y.rounding) && x.fill == y.fill &&
                 same(x.stroke, y.stroke);
        } else {
          return false;  // text, meshes and callbacks
        }
      },
      a.v);
}

// Whether a shape's output can be told the same from the shape alone (see same_output).
bool reusable(const Shape& s) {
  // A list is as reusable as its least reusable member, so one text deep inside keeps the whole
  // list from being copied; an empty list is reusable.
  if (const auto* l = std::get_if<ListShape>(&s.v)) {
    for (const Shape& m : l->shapes)
      if (!reusable(m)) return false;
    return true;
  }
  return !s.is<TextShape>() && !s.is<MeshShape>() && !s.is<CallbackShape>();
}

// The settings of the list and of the toolkit that vertices are made from besides the shapes themselves.
std::array<float, 8> made_with(const ImDrawList* dl, float ppp) {
  // `tessellate_again` copies old vertices, and `changed_area` compares two records, on condition
  // that these numbers agree bit for bit. A new setting that affects vertices belongs here too, or
  // stale vertices would be copied after it changes.
  const ImDrawListSharedData* d = dl->_Data;
  return {ppp,
          dl->_FringeScale,
          static_cast<float>(dl->Flags),
          d ? d->CircleSegmentMaxError : 0,
          d ? d->TexUvWhitePixel.x : 0,
          d ? d->TexUvWhitePixel.y : 0,
          d && d->TexUvLines ? d->TexUvLines[1].x : 0,
          d && d->TexUvLines ? d->TexUvLines[1].y : 0};
}

// One number from 64-bit words, four at a time in four lanes (none waits on another), `minus` taken from each word
// first.
uint64_t words_sum(const unsigned char* p, std::size_t words, uint64_t minus, uint64_t seed) {
  constexpr uint64_t k[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                             0xD6E8FEB86659FD93ull};
  uint64_t lane[4] = {seed, seed ^ k[0], seed ^ k[1], seed ^ k[2]};
  std::size_t i = 0;
  // Words are read with `memcpy`, so the data need not be aligned to 8 bytes. The up to three
  // words left over go to the first lanes, and the lanes are then joined in a fixed order.
  for (; i + 4 <= words; i += 4)
    for (int j = 0; j < 4; ++j) {
      uint64_t w = 0;
      std::memcpy(&w, p + (i + static_cast<std::size_t>(j)) * 8, 8);
      lane[j] = (lane[j] ^ (w - minus)) * k[j];
    }
  for (int j = 0; i < words; ++i, ++j) {
    uint64_t w = 0;
    std::memcpy(&w, p + i * 8, 8);
    lane[j] = (lane[j] ^ (w - minus)) * k[j];
  }
  uint64_t h = lane[0];
  for (int j = 1; j < 4; ++j) h = (h ^ (lane[j] >> 29) ^ lane[j]) * k[j];
  return h ^ (h >> 32);
}

// A span's reach and its number, from what it put into the list: its vertices' bytes, and its indices counted from
// its first vertex (each index is at least that, so the count is taken lane by lane from whole words).
void measure_span(const ImDrawList& dl, TessellationRecord::Span& span) {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  bool not_number = false;
  const ImDrawVert* v = dl.VtxBuffer.Data + span.vtx;
#if defined(__SSE2__)
  // x and y side by side: min(p, lo) is std::min(lo, p), and max(p, hi) std::max(hi, p), lane by lane.
  __m128 lo = _mm_set1_ps(INFINITY), hi = _mm_set1_ps(-INFINITY), odd = _mm_setzero_ps();
  for (int k = 0; k < span.vtx_count; ++k) {
    // Loads x and y and leaves the upper two lanes at zero; those lanes mean nothing, which is why
    // the results are read from the first two alone and the mask is cut to its lowest two bits.
    const __m128 p = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v[k].pos)));
    lo = _mm_min_ps(p, lo);
    hi = _mm_max_ps(p, hi);
    odd = _mm_or_ps(odd, _mm_cmpunord_ps(p, p));
  }
  alignas(16) float least[4], most[4];
  _mm_store_ps(least, lo);
  _mm_store_ps(most, hi);
  left = least[0], top = least[1], right = most[0], bottom = most[1];
  not_number = (_mm_movemask_ps(odd) & 3) != 0;
#else
  for (int k = 0; k < span.vtx_count; ++k) {
    const float x = v[k].pos.x, y = v[k].pos.y;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    not_number |= std::isnan(x) || std::isnan(y);
  }
#endif
  // One coordinate that is not a number makes the reach endless, so that the span counts as
  // touching everything rather than being missed. A span without vertices keeps top above bottom,
  // which `changed_area` takes as empty.
  span.left = not_number ? -INFINITY : left;
  span.right = not_number ? INFINITY : right;
  span.top = not_number ? -INFINITY : top;
  span.bottom = not_number ? INFINITY : bottom;
  const std::size_t vertex_bytes = sizeof(ImDrawVert) * static_cast<std::size_t>(span.vtx_count);
  uint64_t h = words_sum(reinterpret_cast<const unsigned char*>(v), vertex_bytes / 8, 0,
                         0x84222325CBF29CE4ull ^ static_cast<uint64_t>(span.vtx_count));
  // With ImGui's usual vertex of 20 bytes, three vertices are 60 bytes: seven words and four bytes
  // over, which are mixed in here padded with zeros.
  if (vertex_bytes % 8) {
    uint64_t w = 0;
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(v) + vertex_bytes / 8 * 8, vertex_bytes % 8);
    h = (h ^ w) * 0x100000001B3ull;
  }
  constexpr std::size_t per_word = 8 / sizeof(ImDrawIdx);
  // Repeats the base in each index-sized part of a word. Indices 100, 101, 102 with base 100 and
  // 500, 501, 502 with base 500 both count as 0, 1, 2, so a shape keeps its number when it lands
  // elsewhere in the list.
  uint64_t minus = 0;
  for (std::size_t k = 0; k < per_word; ++k) minus |= static_cast<uint64_t>(span.base) << (k * 8 * sizeof(ImDrawIdx));
  const ImDrawIdx* idx = dl.IdxBuffer.Data + span.idx;
  const std::size_t n = static_cast<std::size_t>(span.idx_count), whole = n / per_word;
  h = words_sum(reinterpret_cast<const unsigned char*>(idx), whole, minus, h ^ n);
  for (std::size_t k = whole * per_word; k < n; ++k) h = (h ^ static_cast<uint64_t>(idx[k] - span.base)) * 0x100000001B3ull;
  span.sum = h;
}

// Whether the draw commands of two lists that draw anything have the same scissors, textures and vertex offsets,
// in the same order, and no callbacks.
bool same_commands(const ImDrawList& a, const ImDrawList& b) {
  int i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.CmdBuffer.Size && a.CmdBuffer[i].ElemCount == 0) ++i;
    while (j < b.CmdBuffer.Size && b.CmdBuffer[j].ElemCount == 0) ++j;
    // When one list has run out, the two agree only if the other has no drawing command left
    // either.
    if (i == a.CmdBuffer.Size || j == b.CmdBuffer.Size) return i == a.CmdBuffer.Size && j == b.CmdBuffer.Size;
    const ImDrawCmd& x = a.CmdBuffer[i];
    const ImDrawCmd& y = b.CmdBuffer[j];
    if (x.UserCallback || y.UserCallback || x.TextureId != y.TextureId || x.VtxOffset != y.VtxOffset ||
        !same_bits(&x.ClipRect, &y.ClipRect, sizeof x.ClipRect))
      return false;
  }
}

}  // namespace

std::optional<ChangedArea> changed_area(const TessellationRecord& last, const ImDrawList& last_list,
                                        const TessellationRecord& next, const ImDrawList& list) {
  // No value means that the change cannot be narrowed down and the whole picture has to be taken
  // as changed; a value with `any` unset means that nothing changed.
  if (!same_bits(last.made_with.data(), next.made_with.data(), sizeof next.made_with) ||
      !same(last.clip.min, next.clip.min) || !same(last.clip.max, next.clip.max) || !same_commands(last_list, list))
    return std::nullopt;
  ChangedArea out;
  auto reach = [&out](const TessellationRecord::Span& s) {
    if (s.top > s.bottom) return;  // no vertices
    out.left = out.any ? std::min(out.left, s.left) : s.left;
    out.top = out.any ? std::min(out.top, s.top) : s.top;
    out.right = out.any ? std::max(out.right, s.right) : s.right;
    out.bottom = out.any ? std::max(out.bottom, s.bottom) : s.bottom;
    out.any = true;
  };
  // Spans are matched by position. Where one record is longer, its extra shapes have no partner
  // and count as changed.
  const std::size_t n = std::max(last.spans.size(), next.spans.size());
  for (std::size_t i = 0; i < n; ++i) {
    const TessellationRecord::Span* was = i < last.spans.size() ? &last.spans[i] : nullptr;
    const TessellationRecord::Span* is = i < next.spans.size() ? &next.spans[i] : nullptr;
    if ((was && !was->whole && was->idx_count > 0) || (is && !is->whole && is->idx_count > 0)) return std::nullopt;
    if (was && is && was->sum == is->sum && was->vtx_count == is->vtx_count && was->idx_count == is->idx_count &&
        same(was->left, is->left) && same(was->top, is->top) && same(was->right, is->right) &&
        same(was->bottom, is->bottom))
      continue;
    // Both places matter: the old one has to be cleared and the new one drawn. A shape that moves
    // from x 10..20 to 30..40 makes the area reach from 10 to 40.
    if (was) reach(*was);
    if (is) reach(*is);
  }
  return out;
}

bool rows_reached(float top, float bottom, float origin_y, float scale_y, uint32_t height, uint32_t& row_begin,
                  uint32_t& row_end) {
  // Allows one pixel more on each side, for edges that fall between pixels. Rows 10 to 20 at scale
  // 2 with origin 0 give 19 and 41, so the range is 19 up to but not including 42.
  const float lo = std::floor((top - origin_y) * scale_y - 1), hi = std::floor((bottom - origin_y) * scale_y + 1);
  if (!(hi >= 0) || !(lo < static_cast<float>(height))) return false;  // outside, or not a number
  // Clamped before the conversion, since a negative or endless float has no defined unsigned
  // value. The endless reach set by `measure_span` thus becomes the full height.
  row_begin = static_cast<uint32_t>(std::max(0.0f, lo));
  row_end = static_cast<uint32_t>(std::min(static_cast<float>(height), hi + 1));
  return row_begin < row_end;
}

bool area_reached(const ChangedArea& area, ImVec2 origin, ImVec2 scale, uint32_t width, uint32_t height,
                  PixelBox& box) {
  // Columns use the same sum as rows, with width in place of height. The box may be half written
  // when this returns false, so read it after true alone.
  return area.any && rows_reached(area.left, area.right, origin.x, scale.x, width, box.x0, box.x1) &&
         rows_reached(area.top, area.bottom, origin.y, scale.y, height, box.y0, box.y1);
}

ListRanges shapes_reaching(const TessellationRecord& record, const ImDrawList* list, ImVec2 origin, ImVec2 scale,
                           uint32_t width, uint32_t height, const PixelBox& box) {
  ListRanges out{list, {}};
  for (const TessellationRecord::Span& sp : record.spans) {
    PixelBox r;
    // The order of these tests matters: `r.y0` and `r.y1` are filled by the call just before they
    // are read, and likewise for x. The ranges exclude their end, so boxes that merely touch do
    // not overlap.
    if (sp.idx_count == 0 || !rows_reached(sp.top, sp.bottom, origin.y, scale.y, height, r.y0, r.y1) ||
        r.y1 <= box.y0 || r.y0 >= box.y1 || !rows_reached(sp.left, sp.right, origin.x, scale.x, width, r.x0, r.x1) ||
        r.x1 <= box.x0 || r.x0 >= box.x1)
      continue;
    const auto from = static_cast<unsigned>(sp.idx), to = static_cast<unsigned>(sp.idx + sp.idx_count);
    // Neighbouring spans are joined to save draw calls: 0..6, 6..12 and 18..24 become 0..12 and
    // 18..24. The painting order is kept.
    if (!out.ranges.empty() && out.ranges.back().second == from)
      out.ranges.back().second = to;
    else
      out.ranges.emplace_back(from, to);
  }
  return out;
}

void tessellate_again(const Painter& painter, ImDrawList* dl, const FontPicker& fonts, float ppp,
                      const TessellationRecord* last, const ImDrawList* last_list, TessellationRecord& next) {
  // `next` must be a different record from `last`, whose spans would otherwise be gone before they
  // are read. Its `shapes` are not set here; they need to hold this painter's shapes before the
  // record can serve as `last`.
  next.spans.clear();
  next.made_with = dl ? made_with(dl, ppp) : std::array<float, 8>{};
  next.clip = painter.clip();
  if (!dl || painter.size() == 0) return;
  // Without shapes and spans in equal number the old record cannot be matched, and each shape is
  // then built anew.
  const bool reuse = last && last_list && last->shapes.size() == last->spans.size() &&
                     same_bits(last->made_with.data(), next.made_with.data(), sizeof next.made_with);
  const ClipRect& clip = painter.clip();
  dl->PushClipRect(iv(clip.min), iv(clip.max), true);
  Tessellator t{dl, fonts, ppp};
  const auto& shapes = painter.shapes();
  next.spans.reserve(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    TessellationRecord::Span span{dl->VtxBuffer.Size, 0, dl->IdxBuffer.Size, 0, dl->_VtxCurrentIdx, false};
    const int commands = dl->CmdBuffer.Size;
    // Shapes are matched by their place in the list, so one inserted at the front shifts the rest,
    // and those are rebuilt unless they happen to equal their new counterpart.
    const TessellationRecord::Span* was = reuse && i < last->spans.size() ? &last->spans[i] : nullptr;
    const bool copied = was && was->kept && was->vtx + was->vtx_count <= last_list->VtxBuffer.Size &&
                        was->idx + was->idx_count <= last_list->IdxBuffer.Size && same_output(last->shapes[i], shapes[i]);
    if (copied) {
      // The vertices as they were; the indices moved by where the vertices now begin.
      dl->PrimReserve(was->idx_count, was->vtx_count);
      std::memcpy(dl->_VtxWritePtr, last_list->VtxBuffer.Data + was->vtx, sizeof(ImDrawVert) * was->vtx_count);
      // Taken after the reservation, which may have set the counter back to zero. With an old base
      // of 100 and a new one of 40, the index 103 becomes 43.
      const unsigned at = dl->_VtxCurrentIdx;
      const ImDrawIdx* from = last_list->IdxBuffer.Data + was->idx;
      for (int k = 0; k < was->idx_count; ++k) dl->_IdxWritePtr[k] = static_cast<ImDrawIdx>(from[k] - was->base + at);
      dl->_VtxWritePtr += was->vtx_count;
      dl->_IdxWritePtr += was->idx_count;
      dl->_VtxCurrentIdx += static_cast<unsigned>(was->vtx_count);
      span.vtx = dl->VtxBuffer.Size - was->vtx_count;
      span.base = at;
      // The copied vertices have the same bytes and the same indices counted from the base, so
      // reach and number carry over and `measure_span` can be skipped.
      span.left = was->left;
      span.top = was->top;
      span.right = was->right;
      span.bottom = was->bottom;
      span.sum = was->sum;
    } else {
      t.shape(shapes[i]);
    }
    span.vtx_count = dl->VtxBuffer.Size - span.vtx;
    span.idx_count = dl->IdxBuffer.Size - span.idx;
    if (!copied) measure_span(*dl, span);
    // Whole only within one draw command (no new command, no new vertex offset) and for a shape that can be told
    // the same.
    span.whole = dl->CmdBuffer.Size == commands && dl->_VtxCurrentIdx >= span.base &&
                 dl->_VtxCurrentIdx - span.base == static_cast<unsigned>(span.vtx_count);
    // `whole` lets `changed_area` trust the span, while `kept` also lets the next call copy it: a
    // text drawn within one command can be whole but is not kept.
    span.kept = span.whole && reusable(shapes[i]);
    next.spans.push_back(span);
  }
  dl->PopClipRect();
}

void paint_into(const Painter& painter, ImDrawList* dl, const Context* ctx, float ppp) {
  // Without a context the picker stays empty, and texts fall back to ImGui's current font. The
  // lambda holds the bare pointer, which is enough because the picker does not outlive this call.
  FontPicker pick;
  if (ctx) pick = [ctx](float size, bool bold) { return ctx->font(size, bold); };
  tessellate_into(painter, dl, pick, ppp);
}

}  // namespace zeppik
