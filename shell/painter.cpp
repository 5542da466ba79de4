/*
 * Shapes enter the list through add, which works the current opacity into their colours there and
 * then, so a later set_opacity leaves them as they are. The range methods pass stored shapes to
 * the free functions, which differ in the point map and the factors they give map_shape. Both the
 * fade and the map pick their work by the shape's type and go down into nested lists.
 */
#include "shell/painter.h"

namespace zeppik {
namespace {

// At opacity 0.5 the colour (200, 100, 0, 255) becomes (100, 50, 0, 128), alpha included because
// the channels are premultiplied.
Color32 fade(Color32 c, float o) { return o >= 1.0f ? c : c.gamma_multiply(o); }

void fade_shape(Shape& s, float o) {
  std::visit(
      [o](auto& sh) {
        using S = std::decay_t<decltype(sh)>;
        if constexpr (std::is_same_v<S, ListShape>) {
          for (auto& m : sh.shapes) fade_shape(m, o);
        } else if constexpr (std::is_same_v<S, LineSegmentShape>) {
          sh.stroke.color = fade(sh.stroke.color, o);
        } else if constexpr (std::is_same_v<S, TextShape>) {
          sh.color = fade(sh.color, o);
        } else if constexpr (std::is_same_v<S, MeshShape>) {
          if (sh.mesh) {
            // The mesh is held by a shared pointer, so the fade goes into a copy: another shape
            // holding the same mesh keeps its colours.
            auto copy = std::make_shared<Mesh>(*sh.mesh);
            for (auto& v : copy->vertices) v.color = fade(v.color, o);
            sh.mesh = copy;
          }
        } else if constexpr (std::is_same_v<S, NoopShape> || std::is_same_v<S, CallbackShape>) {
        } else {
          // What is left must have both a fill and a stroke; a new shape type without them fails
          // to compile here.
          sh.fill = fade(sh.fill, o);
          sh.stroke.color = fade(sh.stroke.color, o);
        }
      },
      s.v);
}

// Applies a point map to every point of a shape; `angle_add` is added to ellipse and text angles,
// `size_mul` multiplies radii, sizes and stroke widths.
template <typename F>
void map_shape(Shape& s, const F& f, float angle_add, float size_mul, bool keep_rects) {
  // There is no final else: noop and callback shapes pass through unchanged, and a new shape type
  // without a branch would compile but stay where it is.
  std::visit(
      [&](auto& sh) {
        using S = std::decay_t<decltype(sh)>;
        if constexpr (std::is_same_v<S, ListShape>) {
          for (auto& m : sh.shapes) map_shape(m, f, angle_add, size_mul, keep_rects);
        } else if constexpr (std::is_same_v<S, CircleShape>) {
          sh.center = f(sh.center);
          sh.radius *= size_mul;
          sh.stroke.width *= size_mul;
        } else if constexpr (std::is_same_v<S, EllipseShape>) {
          sh.center = f(sh.center);
          sh.radius = sh.radius * size_mul;
          sh.angle += angle_add;
          sh.stroke.width *= size_mul;
        } else if constexpr (std::is_same_v<S, LineSegmentShape>) {
          for (auto& p : sh.points) p = f(p);
          sh.stroke.width *= size_mul;
        } else if constexpr (std::is_same_v<S, PathShape>) {
          for (auto& p : sh.points) p = f(p);
          sh.stroke.width *= size_mul;
        } else if constexpr (std::is_same_v<S, QuadraticBezierShape> || std::is_same_v<S, CubicBezierShape>) {
          for (auto& p : sh.points) p = f(p);
          sh.stroke.width *= size_mul;
        } else if constexpr (std::is_same_v<S, TextShape>) {
          sh.pos = f(sh.pos);
          sh.angle += angle_add;
          sh.size *= size_mul;
        } else if constexpr (std::is_same_v<S, MeshShape>) {
          if (sh.mesh) {
            auto copy = std::make_shared<Mesh>(*sh.mesh);
            for (auto& v : copy->vertices) v.pos = f(v.pos);
            sh.mesh = copy;
          }
        } else if constexpr (std::is_same_v<S, RectShape>) {
          // Mapping two corners is enough for a shift or a scale, which keep the sides parallel to
          // the axes. A rotation would not, hence the flag.
          if (!keep_rects) {
            sh.min = f(sh.min);
            sh.max = f(sh.max);
            sh.rounding *= size_mul;
            sh.stroke.width *= size_mul;
          }
        }
      },
      s.v);
}

}  // namespace

std::size_t Painter::add(Shape s) {
  // A negative opacity counts as 0, and from 1 upwards the walk over the shape is skipped.
  if (opacity_ < 1.0f) fade_shape(s, opacity_ < 0 ? 0.0f : opacity_);
  shapes_.push_back(std::move(s));
  return shapes_.size() - 1;
}

void rotate_shape(Shape& s, Vec2 pivot, float angle) {
  const float c = std::cos(angle), sn = std::sin(angle);
  auto f = [&](Vec2 q) {
    const float dx = q.x - pivot.x, dy = q.y - pivot.y;
    // A quarter turn about (10, 10) takes (12, 10) to (10, 12): dx is 2 and dy is 0, so the offset
    // moves over to y.
    return Vec2{pivot.x + dx * c - dy * sn, pivot.y + dx * sn + dy * c};
  };
  // Rectangles stay axis-aligned and in place.
  map_shape(s, f, angle, 1.0f, true);
}

void scale_shape(Shape& s, Vec2 pivot, float factor) {
  // With the pivot at x = 10 and factor 2, x = 13 goes to 16, and a radius of 3 becomes 6.
  auto f = [&](Vec2 q) { return Vec2{pivot.x + (q.x - pivot.x) * factor, pivot.y + (q.y - pivot.y) * factor}; };
  map_shape(s, f, 0.0f, factor, false);
}

void translate_shape(Shape& s, Vec2 d) {
  auto f = [&](Vec2 q) { return q + d; };
  map_shape(s, f, 0.0f, 1.0f, false);
}

void Painter::rotate_range(std::size_t first, std::size_t last, Vec2 pivot, float angle) {
  // A `last` beyond the list stops at its end, and an empty or reversed range does nothing. The
  // stored shapes themselves change, so repeated calls add up.
  for (std::size_t i = first; i < last && i < shapes_.size(); ++i) rotate_shape(shapes_[i], pivot, angle);
}
void Painter::scale_range(std::size_t first, std::size_t last, Vec2 pivot, float factor) {
  for (std::size_t i = first; i < last && i < shapes_.size(); ++i) scale_shape(shapes_[i], pivot, factor);
}
void Painter::translate_range(std::size_t first, std::size_t last, Vec2 delta) {
  for (std::size_t i = first; i < last && i < shapes_.size(); ++i) translate_shape(shapes_[i], delta);
}

}  // namespace zeppik
