/*
 * Computes the path of an eased window move and walks it through the Platform, and decides which
 * listed windows and records are the same. ease_window_move finds the window once, then sends it
 * to each point of ease_out_path in turn. find_window_record turns records into list entries and
 * leaves the comparison to is_same_window.
 */
#include "platform/window_moves.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik {

int ease_out_steps(float dx, float dy) {
  const float d = std::hypot(dx, dy) / 30.0f;
  // A NaN would pass through clamp, and turning it into an int is undefined. A move by (300, 400)
  // is 500 long: 500 / 30 is 16.67, so 16 steps.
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
    // For dx = 100 in 6 steps, step 1 lands at 31, step 3 at 75 and step 6 at exactly 100.
    const float k = 1.0f - t * t;
    out.push_back({x0 + std::round(dx * k), y0 + std::round(dy * k)});
  }
  return out;
}

bool is_same_window(const WindowInfo& now, const WindowInfo& wanted) {
  if (wanted.window_id != 0)
    return now.window_id == wanted.window_id && now.owner_pid == wanted.owner_pid && now.wm_class == wanted.wm_class;
  if (wanted.owner_pid == 0 || now.owner_pid != wanted.owner_pid) return false;
  return std::fabs(now.x - std::round(wanted.x)) < 2 && std::fabs(now.y - std::round(wanted.y)) < 2;
}

bool same_program(const WindowInfo& a, const WindowInfo& b) {
  if (a.owner_pid != 0 && b.owner_pid != 0) return a.owner_pid == b.owner_pid;
  // With only one process known, the two are taken as different without asking the leaders.
  if (a.owner_pid != 0 || b.owner_pid != 0) return false;
  if (a.leader != 0 && b.leader != 0) return a.leader == b.leader;
  return a.window_id != 0 && a.window_id == b.window_id;
}

std::optional<std::size_t> find_window_record(const std::vector<XWindowRecord>& records, const WindowInfo& info,
                                              int32_t own_pid, PointF origin) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    if (!r.viewable || r.override_redirect) continue;
    if (r.type != XWindowType::normal && r.type != XWindowType::dialog) continue;
    if (r.pid != 0 && r.pid == own_pid) continue;
    if (is_same_window(window_info_of(r, origin), info)) return i;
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
    // A failed step ends the move and leaves the window where the earlier steps brought it.
    if (!r) return r;
    if (!last && pause) pause(std::chrono::milliseconds(12));
  }
  return {};
}

}  // namespace zeppik
