#include "platform/window_moves.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik {

int ease_out_steps(float dx, float dy) {
  const float d = std::hypot(dx, dy) / 30.0f;
  const float n = std::isnan(d) ? 6.0f : std::clamp(d, 6.0f, 24.0f);
  return static_cast<int>(n);
}

std::vector<PointF> ease_out_path(PointF from, float dx, float dy) {
  if (!std::isfinite(dx)) dx = 0;
  if (!std::isfinite(dy)) dy = 0;
  const int n = ease_out_steps(dx, dy);
  const float x0 = std::round(from.x), y0 = std::round(from.y);
  std::vector<PointF> out;
  for (int i = 1; i <= n; ++i) {
    const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n);
    const float k = 1.0f - t * t;
    out.push_back({x0 + std::round(dx * k), y0 + std::round(dy * k)});
  }
  return out;
}

std::optional<std::size_t> find_window_record(const std::vector<XWindowRecord>& records, const WindowInfo& info,
                                              int32_t own_pid, PointF origin) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    if (!r.viewable || r.override_redirect) continue;
    if (r.type != XWindowType::normal && r.type != XWindowType::dialog) continue;
    if (r.pid != 0 && r.pid == own_pid) continue;
    if (info.owner_pid != 0 && r.pid != info.owner_pid) continue;
    const double fx = double(r.client.x) - std::max(0, r.extent_left) - origin.x;
    const double fy = double(r.client.y) - std::max(0, r.extent_top) - origin.y;
    if (std::fabs(fx - std::round(info.x)) < 2 && std::fabs(fy - std::round(info.y)) < 2) return i;
  }
  return std::nullopt;
}

Result<void> ease_window_move(Platform& platform, const WindowInfo& info, float dx, float dy,
                              const std::function<void(std::chrono::milliseconds)>& pause) {
  auto w = platform.find_window(info);
  if (!w) return Error{w.error(), w.not_available()};
  const auto path = ease_out_path({info.x, info.y}, dx, dy);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const bool last = i + 1 == path.size();
    auto r = platform.move_window(*w, path[i], std::nullopt, last);
    if (!r) return r;
    if (!last && pause) pause(std::chrono::milliseconds(12));
  }
  return {};
}

}  // namespace zeppik
