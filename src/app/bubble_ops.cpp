/*
 * Finds places for bubbles that other windows would hide, and reads from the shell where those
 * windows are. Both searches work alike: they list candidate places around the obstacles, slide
 * each onto the display, drop the covered ones and keep the nearest. When none is left they still
 * return a place, so callers must accept one that may be covered. Window frames come back as
 * nothing whenever the shell has no complete answer, and then simply do not count as obstacles.
 */
#include "src/app/bubble_ops.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "shell/shell.h"
#include "src/app/app_state.h"
#include "src/app/app_window_state.h"
#include "src/app/signboard_ops.h"
#include "src/app/levels_state.h"
#include "src/app/window_levels.h"
#include "src/base/frame_key.h"
#include "src/ui/app_window.h"

namespace zeppik {

// Tries four places per window, each moved along one axis from pos. A bubble 200 wide at x 100
// under a window spanning 250 to 700 can go left to 250 - 6 - 200 = 44, a move of 56, or right to
// 706, a move of 606; left wins if the display reaches that far.
Vec2 clear_of_windows(Vec2 pos, Vec2 size, const std::vector<Rect>& above, const ScreenRect& d,
                      const std::optional<Rect>& keep_off) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap.
  const auto covers = [&](Vec2 p, const Rect& a) {
    return p.x < a.right && p.x + size.x > a.left && p.y < a.bottom && p.y + size.y > a.top;
  };
  const auto hidden = [&](Vec2 p) {
    for (const Rect& a : above)
      if (covers(p, a)) return true;
    return false;
  };
  // An unhidden place is returned as it came, neither slid onto the display nor tested against
  // keep_off.
  if (!hidden(pos)) return pos;
  constexpr float kGap = 6;
  std::optional<Vec2> best;
  float best_distance = 0;
  for (const Rect& a : above) {
    const Vec2 tries[] = {{a.left - kGap - size.x, pos.y}, {a.right + kGap, pos.y}, {pos.x, a.top - kGap - size.y},
                          {pos.x, a.bottom + kGap}};
    for (Vec2 t : tries) {
      // Kept on the display: a side is tried with the bubble slid along it into the display where it can be.
      t.x = clamp_safe(t.x, d.left, std::max(d.left, d.right - size.x));
      t.y = clamp_safe(t.y, d.usable_top, std::max(d.usable_top, d.usable_bottom - size.y));
      // Tested after the clamp, which can push a place back under a window or onto the figure.
      // Testing against all windows also drops a place that leaves one only to land under another.
      if (hidden(t) || (keep_off && covers(t, *keep_off))) continue;
      const float distance = std::fabs(t.x - pos.x) + std::fabs(t.y - pos.y);
      if (!best || distance < best_distance) {
        best = t;
        best_distance = distance;
      }
    }
  }
  return best.value_or(pos);
}

Vec2 place_speech_bubble(Vec2 head, Vec2 size, const std::vector<Rect>& above, const ScreenRect& d,
                         const Rect& figure) {
  // With an empty usable range the display's full bottom is used; otherwise the clamp would pin
  // every bubble to usable_top.
  const float bottom = d.usable_bottom > d.usable_top ? d.usable_bottom : d.bottom;
  const auto on_display = [&](Vec2 p) {
    // The inner max keeps the range valid when the bubble is larger than the display: it then
    // starts at the left or top edge.
    return Vec2{clamp_safe(p.x, d.left, std::max(d.left, d.right - size.x)),
                clamp_safe(p.y, d.usable_top, std::max(d.usable_top, bottom - size.y))};
  };
  const auto covers = [&](Vec2 p, const Rect& a) {
    return p.x < a.right && p.x + size.x > a.left && p.y < a.bottom && p.y + size.y > a.top;
  };
  const auto clear = [&](Vec2 p) {
    if (covers(p, figure)) return false;
    for (const Rect& a : above)
      if (covers(p, a)) return false;
    return true;
  };
  // How far the bubble's nearest edge is from the middle of the head (about 20 points below its top).
  const Vec2 face{head.x, head.y + 20};
  // An axis adds 0 when the face lies within the bubble's span on it. A bubble ending at head.y
  // scores 20, straight above; one beside the head scores the gap from head.x to the figure's
  // edge.
  const auto distance = [&](Vec2 p) {
    const float dx = std::max({p.x - face.x, 0.0f, face.x - (p.x + size.x)});
    const float dy = std::max({p.y - face.y, 0.0f, face.y - (p.y + size.y)});
    return std::hypot(dx, dy);
  };
  constexpr float kGap = 6;
  // Near the top of the display the clamp slides this place down over the figure, so it fails the
  // clear test and a side place is taken.
  const Vec2 over = on_display({head.x - size.x / 2, head.y - size.y});
  const float side_y = face.y - size.y / 2;
  std::vector<Vec2> tries = {over, on_display({figure.right, side_y}), on_display({figure.left - size.x, side_y})};
  for (const Rect& a : above) {
    tries.push_back(on_display({a.left - kGap - size.x, over.y}));
    tries.push_back(on_display({a.right + kGap, over.y}));
    tries.push_back(on_display({over.x, a.bottom + kGap}));
    tries.push_back(on_display({over.x, a.top - kGap - size.y}));
    tries.push_back(on_display({figure.right, a.bottom + kGap}));
    tries.push_back(on_display({figure.left - size.x, a.bottom + kGap}));
  }
  std::optional<Vec2> best;
  float best_distance = 0;
  for (const Vec2& t : tries) {
    if (!clear(t)) continue;
    const float dist = distance(t);
    // The place above the head wins a tie; a later place must be nearer by a point.
    if (!best || dist < best_distance - 1) {
      best = t;
      best_distance = dist;
    }
  }
  return best.value_or(over);
}

// Without an app window the place comes back unchanged.
Vec2 clear_of_app_window(Vec2 pos, Vec2 size, const std::optional<Rect>& app_window, const ScreenRect& d,
                         const std::optional<Rect>& keep_off) {
  if (!app_window) return pos;
  return clear_of_windows(pos, size, {*app_window}, d, keep_off);
}

std::optional<Rect> app_window_frame(const AppState& app, Context* ctx) {
  if (!ctx || !app.app_window->open) return std::nullopt;
  const auto info = ctx->viewport_info(ui::app_window_id());
  // Unknown visibility counts as not showing, while an unknown minimized state counts as not
  // minimized.
  if (!info || !info->visible.value_or(false) || info->minimized.value_or(false) || !info->outer_position ||
      !info->inner_size)
    return std::nullopt;
  // The outer position is the frame's corner; the frame adds its title bar and borders to the inside.
  constexpr float kFrameRight = 8, kFrameBottom = 32;
  const Vec2 p = *info->outer_position, s = *info->inner_size;
  return Rect{p.x, p.y, p.x + s.x + kFrameRight, p.y + s.y + kFrameBottom};
}

std::vector<Rect> windows_above_bubbles(const AppState& app, Context* ctx) {
  std::vector<Rect> above;
  // While a show or a game lowers the app window beneath the character and its bubbles, it hides none of them.
  if (app_window_level(app) > kLevelStatus)
    if (auto frame = app_window_frame(app, ctx)) above.push_back(*frame);
  if (auto sign = signboard_frame(app)) above.push_back(*sign);
  return above;
}

// A screen index past the list falls back to the first display, and an empty list to a fixed one,
// so callers always get a rectangle.
ScreenRect bubble_display(const AppState& app) {
  const auto& ds = app.life_pass.displays;
  if (app.life.m.screen_index < ds.size()) return ds[app.life.m.screen_index];
  return ds.empty() ? ScreenRect{0, 1440, 0, 0, 900, 900} : ds.front();
}

std::optional<Rect> speech_bubble_frame(const AppState& app, Context* ctx) {
  if (!ctx || app.say.bubble_key.empty()) return std::nullopt;
  const auto info = ctx->viewport_info(viewport_id("bubble"));
  if (!info || !info->visible.value_or(false) || !info->outer_position || !info->inner_size) return std::nullopt;
  // Unlike the app window's frame, nothing is added for a title bar or borders.
  const Vec2 p = *info->outer_position, s = *info->inner_size;
  return Rect{p.x, p.y, p.x + s.x, p.y + s.y};
}

}  // namespace zeppik
