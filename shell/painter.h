#pragma once
// The painter: drawing code adds shapes here and never touches the toolkit's draw list.
// Each add returns the shape's index so a range of shapes can be rotated, scaled or moved afterwards.
// The shell tessellates the list into the window's draw list; tests compare the list itself.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zeppik {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

// 32-bit premultiplied RGBA, exactly as the drawing rules give it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  static constexpr Color32 rgba_premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a}; }
  static constexpr Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }
  // Straight alpha in, premultiplied out.
  static Color32 from_rgba_unmultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto m = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    return {m(r), m(g), m(b), a};
  }
  // Scales all four channels (premultiplied opacity).
  Color32 gamma_multiply(float f) const {
    if (!(f > 0)) return {};
    if (f >= 1) return *this;
    auto m = [f](uint8_t c) { return static_cast<uint8_t>(std::lround(c * f)); };
    return {m(r), m(g), m(b), m(a)};
  }
  static constexpr Color32 transparent() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color32&) const = default;
};

struct Stroke {
  float width = 0;
  Color32 color{};
  constexpr bool is_none() const { return width <= 0 || color.a == 0; }
  constexpr bool operator==(const Stroke&) const = default;
};

struct Vertex {
  Vec2 pos;
  Vec2 uv;
  Color32 color;
};

struct Mesh {
  std::vector<uint32_t> indices;
  std::vector<Vertex> vertices;
  uint64_t texture = 0;  // a texture from Context::load_texture (vertex uv apply); 0: plain colours
};

struct Shape;

struct NoopShape {};
struct CircleShape {
  Vec2 center;
  float radius = 0;
  Color32 fill;
  Stroke stroke;
};
struct EllipseShape {
  Vec2 center;
  Vec2 radius;
  float angle = 0;
  Color32 fill;
  Stroke stroke;
};
struct LineSegmentShape {
  std::array<Vec2, 2> points;
  Stroke stroke;
};
struct PathShape {
  std::vector<Vec2> points;
  bool closed = false;
  Color32 fill;  // filled only when closed; concave outlines are allowed
  Stroke stroke;
};
struct RectShape {
  Vec2 min, max;
  float rounding = 0;
  Color32 fill;
  Stroke stroke;
};
enum class TextAlign : uint8_t { LeftTop, CenterTop, CenterCenter, LeftCenter, RightTop, RightCenter };
struct TextShape {
  Vec2 pos;
  std::string text;
  float size = 14;
  Color32 color;
  float angle = 0;
  bool bold = false;
  TextAlign align = TextAlign::LeftTop;
};
struct MeshShape {
  std::shared_ptr<Mesh> mesh;
};
struct QuadraticBezierShape {
  std::array<Vec2, 3> points;
  bool closed = false;
  Color32 fill;
  Stroke stroke;
};
struct CubicBezierShape {
  std::array<Vec2, 4> points;
  bool closed = false;
  Color32 fill;
  Stroke stroke;
};
// Paints straight into the toolkit's draw list (an ImDrawList*, passed untyped so this header needs no toolkit).
struct CallbackShape {
  std::function<void(void* draw_list)> paint;
};
struct ListShape {
  std::vector<Shape> shapes;
};

struct Shape {
  std::variant<NoopShape, ListShape, CircleShape, EllipseShape, LineSegmentShape, PathShape, RectShape, TextShape,
               MeshShape, QuadraticBezierShape, CubicBezierShape, CallbackShape>
      v;
  template <typename S>
  Shape(S s) : v(std::move(s)) {}
  Shape() : v(NoopShape{}) {}
  template <typename S>
  bool is() const { return std::holds_alternative<S>(v); }
  template <typename S>
  S& as() { return std::get<S>(v); }
  template <typename S>
  const S& as() const { return std::get<S>(v); }
};

struct ClipRect {
  Vec2 min{-1e9f, -1e9f}, max{1e9f, 1e9f};
};

// The shape list of one window for one frame, plus the clip and opacity that apply to what is added.
class Painter {
 public:
  std::size_t add(Shape s);
  std::size_t circle_filled(Vec2 c, float r, Color32 fill) { return add(CircleShape{c, r, fill, {}}); }
  std::size_t circle_stroke(Vec2 c, float r, Stroke st) { return add(CircleShape{c, r, {}, st}); }
  std::size_t circle(Vec2 c, float r, Color32 fill, Stroke st) { return add(CircleShape{c, r, fill, st}); }
  std::size_t ellipse(Vec2 c, Vec2 radius, float angle, Color32 fill, Stroke st) {
    return add(EllipseShape{c, radius, angle, fill, st});
  }
  std::size_t line_segment(Vec2 a, Vec2 b, Stroke st) { return add(LineSegmentShape{{a, b}, st}); }
  std::size_t line(std::vector<Vec2> pts, Stroke st) { return add(PathShape{std::move(pts), false, {}, st}); }
  std::size_t convex_polygon(std::vector<Vec2> pts, Color32 fill, Stroke st) {
    return add(PathShape{std::move(pts), true, fill, st});
  }
  std::size_t rect_filled(Vec2 min, Vec2 max, float rounding, Color32 fill) {
    return add(RectShape{min, max, rounding, fill, {}});
  }
  std::size_t rect_stroke(Vec2 min, Vec2 max, float rounding, Stroke st) {
    return add(RectShape{min, max, rounding, {}, st});
  }
  std::size_t text(Vec2 pos, TextAlign align, std::string s, float size, Color32 color, bool bold = false) {
    return add(TextShape{pos, std::move(s), size, color, 0, bold, align});
  }

  std::size_t size() const { return shapes_.size(); }
  // The index the next add gets: the start of a range.
  std::size_t next_index() const { return shapes_.size(); }
  const std::vector<Shape>& shapes() const { return shapes_; }
  std::vector<Shape>& shapes() { return shapes_; }
  const Shape& operator[](std::size_t i) const { return shapes_[i]; }
  void clear() { shapes_.clear(); }

  // Range transforms over [first, last): rotation about a pivot, scaling about a pivot, a shift.
  void rotate_range(std::size_t first, std::size_t last, Vec2 pivot, float angle);
  void scale_range(std::size_t first, std::size_t last, Vec2 pivot, float factor);
  void translate_range(std::size_t first, std::size_t last, Vec2 delta);

  // Opacity multiplies every colour added while it is set; the clip travels with the list to the shell.
  void set_opacity(float o) { opacity_ = o; }
  float opacity() const { return opacity_; }
  void set_clip(ClipRect c) { clip_ = c; }
  const ClipRect& clip() const { return clip_; }

 private:
  std::vector<Shape> shapes_;
  float opacity_ = 1.0f;
  ClipRect clip_;
};

// Rotates a shape and all it contains about a pivot (sizes unchanged). Shared meshes are copied first.
void rotate_shape(Shape& s, Vec2 pivot, float angle);
// Scales positions and sizes about a pivot.
void scale_shape(Shape& s, Vec2 pivot, float factor);
void translate_shape(Shape& s, Vec2 delta);

}  // namespace zeppik
