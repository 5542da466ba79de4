/*
 * Turns a Painter's recorded shapes into typed pointers or text lines that tests can compare. Both
 * list helpers walk indices from `from` up to but not including `to`, stopping early at the list's
 * end.
 */
#pragma once
// Helpers for reading a recorded shape list in the figure tests.
#include <sstream>
#include <string>
#include <vector>

#include "shell/painter.h"

namespace zeppik::figure::testing {

// The pointers refer to shapes held by p, so keep p alive and unchanged while using them.
template <typename S>
std::vector<const S*> all_of(const Painter& p, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::vector<const S*> out;
  for (std::size_t i = from; i < p.size() && i < to; ++i)
    if (p[i].is<S>()) out.push_back(&p[i].as<S>());
  return out;
}

inline bool same_colour(Color32 a, Color32 b) { return a == b; }

// A readable one-line form of a shape (kind, points, colours), for comparing whole lists.
inline std::string describe(const Shape& s) {
  std::ostringstream o;
  // Four significant digits hide tiny float differences: 123.456 prints as 123.5.
  o.precision(4);
  // The int casts make the channels print as numbers, not characters.
  auto col = [&](Color32 c) { o << "#" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a); };
  auto pt = [&](Vec2 v) { o << "(" << v.x << "," << v.y << ")"; };
  if (s.is<NoopShape>()) o << "noop";
  if (s.is<CircleShape>()) {
    const auto& c = s.as<CircleShape>();
    o << "circle ";
    pt(c.center);
    o << " r" << c.radius << " ";
    col(c.fill);
  }
  if (s.is<EllipseShape>()) {
    const auto& e = s.as<EllipseShape>();
    o << "ellipse ";
    pt(e.center);
    pt(e.radius);
    col(e.fill);
  }
  if (s.is<LineSegmentShape>()) {
    const auto& l = s.as<LineSegmentShape>();
    o << "segment ";
    pt(l.points[0]);
    pt(l.points[1]);
    o << " w" << l.stroke.width;
    col(l.stroke.color);
  }
  if (s.is<PathShape>()) {
    const auto& p = s.as<PathShape>();
    o << (p.closed ? "polygon " : "path ");
    for (Vec2 v : p.points) pt(v);
    col(p.fill);
    col(p.stroke.color);
  }
  // Only the vertex count is written, so different meshes of equal size read the same.
  if (s.is<MeshShape>()) o << "mesh " << s.as<MeshShape>().mesh->vertices.size();
  // A kind not handled above gives an empty string, which still keeps its place in describe_all.
  return o.str();
}

inline std::vector<std::string> describe_all(const Painter& p, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < p.size() && i < to; ++i) out.push_back(describe(p[i]));
  return out;
}

}  // namespace zeppik::figure::testing
