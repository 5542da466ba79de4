#include "shell/paint_decision.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>

namespace zeppik {

bool same_surface(const SurfaceNow& s, const PaintRecord& r) {
  // A NaN compares unequal to everything, itself included.
  return s.window_id == r.window_id && s.width == r.width && s.height == r.height &&
         s.pixels_per_point == r.pixels_per_point;
}

float elapsed_seconds(Instant since, Instant now) {
  auto d = now - since;
  if (d.count() < 0) return 0.0f;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - whole);
  return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

bool too_soon_to_paint(const SurfaceNow& s, const PaintRecord& r, float interval, Instant now) {
  if (!same_surface(s, r)) return false;
  const float elapsed = elapsed_seconds(r.painted_at, now);
  const float threshold = interval * 0.75f;
  return threshold > elapsed;  // false for NaN
}

bool same_as_last_paint(const SurfaceNow& s, const std::vector<uint8_t>& content, const PaintRecord& r,
                        Instant now) {
  if (!same_surface(s, r)) return false;
  if (now - r.painted_at >= std::chrono::seconds(1)) return false;
  return content == r.content;
}

double cursor_blink_change_in(float anim) {
  if (!std::isfinite(anim)) return 0;
  if (anim <= 0.8f) return 0.8 - static_cast<double>(anim);
  const double m = std::fmod(static_cast<double>(anim), 1.2);
  return m <= 0.8 ? 0.8 - m : 1.2 - m;
}

bool should_paint(bool textures_pending, const SurfaceNow& s, const std::vector<uint8_t>& content,
                  const std::optional<PaintRecord>& last, std::optional<float> paint_every, Instant now) {
  if (textures_pending) return true;
  if (!last) return true;
  const bool identical = same_as_last_paint(s, content, *last, now);
  const bool throttled = paint_every && too_soon_to_paint(s, *last, *paint_every, now);
  return !(identical || throttled);
}

bool should_paint_root(bool forced, bool textures_pending, const SurfaceNow& s, const std::vector<uint8_t>& content,
                       const std::optional<PaintRecord>& last, Instant now) {
  return forced || should_paint(textures_pending, s, content, last, std::nullopt, now);
}

namespace {

// Written through a cursor into a buffer kept from call to call (most values are a few bytes: the room is checked,
// not grown, for each), and handed out as a copy of what was written.
struct ShapeBytes {
  std::vector<uint8_t>& buffer;
  uint8_t* at = buffer.data();
  std::size_t room = buffer.size(), used = 0;
  [[gnu::noinline]] void grow(std::size_t n) {
    buffer.resize(std::max(buffer.size() * 2, used + n + 1024));
    at = buffer.data();
    room = buffer.size();
  }
  [[gnu::always_inline]] void bytes(const void* b, std::size_t n) {
    if (room - used < n) [[unlikely]]
      grow(n);
    std::memcpy(at + used, b, n);
    used += n;
  }
  std::vector<uint8_t> written() const { return std::vector<uint8_t>(at, at + used); }
  template <typename T>
  void put(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&v, sizeof v);
  }
  void put(Vec2 v) { put(v.x), put(v.y); }
  void put(Color32 c) { put(argb(c)); }
  void put(const Stroke& s) { put(s.width), put(s.color); }
  static uint32_t argb(Color32 c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
  }
  void points(const std::vector<Vec2>& pts) {
    static_assert(sizeof(Vec2) == 2 * sizeof(float));  // x then y, as put(Vec2) writes them
    put(static_cast<uint64_t>(pts.size()));
    if (!pts.empty()) bytes(pts.data(), pts.size() * sizeof(Vec2));
  }

  void shape(const Shape& s) {
    put(static_cast<uint8_t>(s.v.index()));
    std::visit(
        [&](const auto& sh) {
          using S = std::decay_t<decltype(sh)>;
          if constexpr (std::is_same_v<S, ListShape>) {
            put(static_cast<uint64_t>(sh.shapes.size()));
            for (const auto& m : sh.shapes) shape(m);
          } else if constexpr (std::is_same_v<S, CircleShape>) {
            put(sh.center), put(sh.radius), put(sh.fill), put(sh.stroke);
          } else if constexpr (std::is_same_v<S, EllipseShape>) {
            put(sh.center), put(sh.radius), put(sh.angle), put(sh.fill), put(sh.stroke);
          } else if constexpr (std::is_same_v<S, LineSegmentShape>) {
            put(sh.points[0]), put(sh.points[1]), put(sh.stroke);
          } else if constexpr (std::is_same_v<S, PathShape>) {
            points(sh.points);
            put(static_cast<uint8_t>(sh.closed)), put(sh.fill), put(sh.stroke);
          } else if constexpr (std::is_same_v<S, RectShape>) {
            put(sh.min), put(sh.max), put(sh.rounding), put(sh.fill), put(sh.stroke);
          } else if constexpr (std::is_same_v<S, TextShape>) {
            put(sh.pos), put(sh.size), put(sh.color), put(sh.angle), put(static_cast<uint8_t>(sh.bold));
            put(static_cast<uint8_t>(sh.align));
            put(static_cast<uint64_t>(sh.text.size()));
            bytes(sh.text.data(), sh.text.size());
          } else if constexpr (std::is_same_v<S, MeshShape>) {
            if (!sh.mesh) return put(uint8_t{0});
            put(uint8_t{1}), put(sh.mesh->texture);
            put(static_cast<uint64_t>(sh.mesh->vertices.size()));
            for (const Vertex& v : sh.mesh->vertices) put(v.pos), put(v.uv), put(v.color);
            put(static_cast<uint64_t>(sh.mesh->indices.size()));
            for (uint32_t i : sh.mesh->indices) put(i);
          } else if constexpr (std::is_same_v<S, QuadraticBezierShape> || std::is_same_v<S, CubicBezierShape>) {
            for (Vec2 p : sh.points) put(p);
            put(static_cast<uint8_t>(sh.closed)), put(sh.fill), put(sh.stroke);
          } else if constexpr (std::is_same_v<S, CallbackShape>) {
            static std::atomic<uint64_t> unique{0};
            put(unique.fetch_add(1));
          }
        },
        s.v);
  }
};

}  // namespace

std::vector<uint8_t> shape_content(const std::vector<const Painter*>& painters, const std::array<float, 4>& clear) {
  static thread_local std::vector<uint8_t> buffer;
  ShapeBytes b{buffer};
  for (float c : clear) b.put(c);
  for (const Painter* p : painters) {
    if (!p) continue;
    b.put(p->clip().min), b.put(p->clip().max);
    b.put(static_cast<uint64_t>(p->size()));
    for (const auto& s : p->shapes()) b.shape(s);
  }
  return b.written();
}

}  // namespace zeppik
