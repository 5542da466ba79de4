/*
 * Samples curves into point lists, selects windows, displays and course boundaries, and works out
 * and paints the tightrope walker's props. The functions keep no state between calls, so the same
 * arguments give the same result. Curve functions take an inclusive index range, which lets a
 * caller ask for just a stretch of the curve; a first index above the last gives an empty list.
 */
#include "src/acts/kit/show_geometry.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace zeppik::acts {

namespace {
constexpr float kPi = 3.14159265f;
}

// The sag 40t(1 - t) is 0 at both ends, so the rope meets a and b exactly, and 40 x 0.25 = 10 at i
// = 10.
std::vector<Vec2> rope_points(Vec2 a, Vec2 b, int first, int last) {
  std::vector<Vec2> out;
  for (int i = first; i <= last; ++i) {
    const float t = static_cast<float>(i) / 20;
    out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) + 40 * t * (1 - t)});
  }
  return out;
}

std::vector<Vec2> net_points(float cx, float rim_y, float sag, int first, int last) {
  std::vector<Vec2> out;
  for (int i = first; i <= last; ++i) {
    const float t = static_cast<float>(i) / 16;
    // The factor 4 makes the dip equal to sag at i = 8, where t(1 - t) is 0.25.
    out.push_back({cx - 95 + 190 * t, rim_y + 4 * sag * t * (1 - t)});
  }
  return out;
}

// On each axis at most one overhang is positive, and the 0 covers a point between the sides. For a
// box from (0, 0) to (100, 50), the point (130, 90) gives 30 and 40, so 50.
float distance_to_box(Vec2 p, float x0, float y0, float x1, float y1) {
  const float dx = std::max({x0 - p.x, p.x - x1, 0.0f});
  const float dy = std::max({y0 - p.y, p.y - y1, 0.0f});
  return std::sqrt(dx * dx + dy * dy);
}

bool debris_near_point(const std::vector<DebrisBox>& boxes, uint64_t id, Vec2 p) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const DebrisBox& b) {
    return b.id == id && distance_to_box(p, b.x0, b.y0, b.x1, b.y1) < 28;
  });
}

std::vector<std::size_t> windows_near_point(const WindowList& windows, const std::vector<std::size_t>& indices,
                                            Vec2 p) {
  std::vector<std::size_t> out;
  for (std::size_t i : indices) {
    // The indices may be older than the window list, so one past its end is skipped.
    if (i >= windows.size()) continue;
    const WindowInfo& w = windows[i];
    if (distance_to_box(p, w.x, w.y, w.x + w.width, w.y + w.height) < 28) out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> twister_windows(const WindowList& windows, std::size_t first, std::size_t end, float left,
                                         float right, float top, float bottom) {
  std::vector<std::size_t> out;
  end = std::min(end, windows.size());
  for (std::size_t i = first; i < end; ++i) {
    const WindowInfo& w = windows[i];
    const float cx = w.x + w.width / 2;
    // The centre test is half open, so a window centred on the edge two displays share counts for
    // one of them. On a 1440 by 900 area the width must lie between 60 and 1400 and the height
    // between 40 and 840, limits excluded. The vertical position isn't tested.
    if (left <= cx && cx < right && w.width < (right - left) - 40 && w.width > 60 && w.height > 40 &&
        w.height < (bottom - top) - 60)
      out.push_back(i);
  }
  return out;
}

std::array<SongPart, 8> concert_song_plan() {
  // The music thread's plan, written as bytes: each byte names a part and its value.
  static constexpr uint8_t kBytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Byte 1 has no case of its own and takes the default, part 0 with 8.0. A zero byte doesn't get
  // here, as the loop skips it.
  auto decode = [](uint8_t b) -> SongPart {
    switch (b) {
      case 2: return {1, 1.8f};
      case 3: return {2, 7.0f};
      case 4: return {3, 6.0f};
      case 5: return {4, 0.9f};
      case 6: return {5, 5.0f};
      case 7: return {6, 0.8f};
      case 8: return {7, 3.5f};
      default: return {0, 8.0f};
    }
  };
  std::array<SongPart, 8> plan{};
  std::size_t n = 0;
  for (uint8_t b : kBytes) {
    if (b == 0 || n == plan.size()) continue;
    plan[n++] = decode(b);
  }
  return plan;
}

std::vector<std::size_t> skydive_displays(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& row,
                                          std::size_t current) {
  std::vector<std::size_t> out;
  for (std::size_t i : row) {
    if (i == current || i >= displays.size()) continue;
    const ScreenRect& d = displays[i];
    if (d.right - d.left >= 600 && d.usable_bottom - d.usable_top >= 500) out.push_back(i);
  }
  return out;
}

// Indices without a display are skipped, so the result can be shorter than the row and its
// positions need not match.
std::vector<CourseFloor> bmx_course_floors(const std::vector<ScreenRect>& displays,
                                           const std::vector<std::size_t>& row) {
  std::vector<CourseFloor> out;
  for (std::size_t i : row) {
    if (i >= displays.size()) continue;
    const ScreenRect& d = displays[i];
    out.push_back({d.left, d.right, d.usable_bottom - 5});
  }
  return out;
}

std::vector<Vec2> quarter_pipe_points(float ramp_x, float base_y, float d, float k, int n, int first, int last,
                                      Vec2 origin) {
  std::vector<Vec2> out;
  const float steps = n > 0 ? static_cast<float>(n) : 1.0f;
  for (int i = first; i <= last; ++i) {
    // The run f goes from 0 to 110 and the rise follows the circle: with n = 10 and i = 6, f is
    // 66, the root is 88 and the rise 22. Capping f and the value under the root keeps indices
    // past n at the lip.
    const float f = std::min(static_cast<float>(i) * 110 / steps, 110.0f);
    const float rise = 110 - std::sqrt(std::max(12100 - f * f, 0.0f));
    out.push_back(Vec2{ramp_x - 110 * d + f * d, base_y - rise * k} - origin);
  }
  return out;
}

std::optional<StepBoundary> bmx_next_step(const std::vector<StepBoundary>& boundaries, float x, float dir) {
  std::optional<StepBoundary> best;
  float best_distance = 0;
  for (const StepBoundary& b : boundaries) {
    // Multiplying by the direction makes distances ahead positive: from x = 100 going left, a
    // boundary at 40 is 60 ahead and one at 130 is -30. A boundary exactly at x is skipped, and of
    // two equally near the first is kept.
    const float ahead = (b.x - x) * dir;
    if (!(ahead > 0)) continue;
    if (!best || std::strong_order(ahead, best_distance) == std::strong_ordering::less) {
      best = b;
      best_distance = ahead;
    }
  }
  return best;
}

std::vector<Vec2> diving_board_points(float root_x, float tip_x, float top_y, float bend, int first, int last,
                                      Vec2 origin) {
  std::vector<Vec2> out;
  for (int i = first; i <= last; ++i) {
    const float t = static_cast<float>(i) / 12;
    // Squaring t keeps the board level at the root and bends it more towards the tip: i = 6 has a
    // quarter of the bend, i = 12 all of it.
    out.push_back(Vec2{root_x + (tip_x - root_x) * t, top_y + 3 + bend * t * t} - origin);
  }
  return out;
}

std::vector<Vec2> water_surface_points(float pool_left, float pool_right, float water_y, float time, int first,
                                       int last, Vec2 origin) {
  std::vector<Vec2> out;
  for (int i = first; i <= last; ++i) {
    const float x = pool_left + 6 + static_cast<float>(i) * (pool_right - pool_left - 12) / 40;
    // The wave is taken from the global x before the origin is subtracted, so it stays in place
    // when the window moves.
    out.push_back(Vec2{x, water_y + 1.5f * std::sin(0.08f * x + 3 * time)} - origin);
  }
  return out;
}

float tightrope_sway(float now, float stumble_time) {
  float w = 0;
  // A stumble lasts 2 seconds, q running from 0 to 1. Its side comes from the stumble time itself,
  // so it can't change midway and needs no stored flag. Halfway the extra lean is 0.62 x 0.8 =
  // 0.496 radians.
  const float q = (now - stumble_time) * 0.5f;
  if (q > 0 && q < 1) {
    const float sign = std::sin(7 * stumble_time) >= 0 ? 1.0f : -1.0f;
    w = sign * 0.62f * std::sin(kPi * q) * (1 - 0.4f * q);
  }
  return 0.09f * std::sin(2.1f * now) + 0.05f * std::sin(5.3f * now) + w;
}

void paint_tightrope_props(Painter& painter, const TightropeProps& pr) {
  const uint8_t v = pr.phase;
  if (!(v == 0 || v == 1 || v == 4 || v == 5 || v == 6)) return;
  const float s = tightrope_sway(pr.now, pr.stumble_time);
  // Phase 5 leans by the full sway, phase 4 stays upright and the others take 0.6 of it.
  const float u = v == 5 ? s : (v == 4 ? 0.0f : 0.6f * s);
  const Vec2 h = pr.box + Vec2{75, 100};
  const float su = std::sin(u), cu = std::cos(u);
  if (v == 0) {
    const float a = 12 * pr.facing;
    // Turns a point 70 above the pivot h and 12 towards the facing side by the lean, so the
    // juggling centre moves with the body.
    const Vec2 j{h.x + 70 * su + a * cu, h.y + a * su - 70 * cu};
    static constexpr Color32 kBalls[3] = {Color32::rgb(230, 60, 60), Color32::rgb(250, 200, 40),
                                          Color32::rgb(60, 130, 230)};
    for (int k = 0; k < 3; ++k) {
      // The balls are a third of a turn apart; the absolute sine keeps them at or above the centre
      // j.
      const float phi = 4.5f * pr.juggle_clock + static_cast<float>(k) * 2 * kPi / 3;
      painter.circle_filled({j.x + 16 * std::cos(phi), j.y - 32 * std::abs(std::sin(phi))}, 5, kBalls[k]);
    }
    return;
  }
  // The first number is the height above the pivot and the second the sideways offset, both turned
  // by the lean on the next line.
  const Vec2 b = v == 1 ? Vec2{45, 0} : Vec2{17, 33 * pr.facing};
  const Vec2 p = h + Vec2{b.x * su + b.y * cu, b.y * su - b.x * cu};
  // The pole tilts by just 0.35 of the lean, so it stays nearer level than the walker; 70 points
  // each way make it 140 long.
  const Vec2 d = Vec2{std::cos(0.35f * u), std::sin(0.35f * u)} * 70;
  painter.line_segment(p - d, p + d, {3, Color32::rgb(120, 85, 50)});
  painter.circle_filled(p - d, 4, Color32::rgb(200, 40, 50));
  painter.circle_filled(p + d, 4, Color32::rgb(200, 40, 50));
}

}  // namespace zeppik::acts
