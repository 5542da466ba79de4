#include "shell/paint_decision.h"

#include <chrono>
#include <cmath>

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

}  // namespace zeppik
