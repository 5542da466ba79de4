// The window acts' private helpers, shared by the starts and the per-frame steps.
#pragma once

#include "src/tools/window_acts.h"
#include "platform/window_scan.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "platform/runners.h"
#include "src/base/text.h"

namespace zeppik::tools::window_acts_detail {

namespace st = life::st;
constexpr float kListLimit = 8;   // seconds a window list may take
constexpr float kMoveLimit = 6;   // seconds a move may take past its start
constexpr float kWalkLimit = 25;  // seconds the walk to a window may take

// The steps go the other way by taking 75 off a wanted centre line to get m.x.
inline float centre_x(const life::CharacterMotion& m) { return m.x + 75; }
inline float window_centre(const WindowInfo& w) { return w.x + w.width / 2; }
inline bool standing_idle(const life::CharacterMotion& m) { return m.state == st::idle; }

// Whether the desktop's latest window list holds the window: by its X id when it has one, else by its process.
inline bool window_listed(const life::LifeInputs& in, const WindowInfo& w) {
  // For a window without an id, another window of the same process is enough to count as listed.
  for (const auto& o : in.windows)
    if (w.window_id != 0 ? o.window_id == w.window_id : o.owner_pid == w.owner_pid) return true;
  return false;
}
inline void say(ActsHost& h, std::string line) { h.c.ev.say(std::move(line), false); }
inline void say_casually(ActsHost& h, std::string line) { h.c.ev.say(std::move(line), true); }

// Takes a job's answer once it is in; a job past its limit answers the time-out.
template <typename T>
inline std::optional<T> poll(ChannelPtr<T>& ch, float since, float now, float limit, T timed_out) {
  // The answer is looked for before the limit, so one that arrives on the frame the time runs out
  // still counts. Either way the channel is reset, which lets callers read a null channel as a
  // finished job. A `since` in the future gives a negative age and so cannot time out early.
  if (!ch) return std::nullopt;
  if (auto v = ch->try_recv()) {
    ch.reset();
    return v;
  }
  if (now - since > limit) {
    ch.reset();
    return timed_out;
  }
  return std::nullopt;
}

inline WindowListResult list_timed_out() { return WindowListResult(Error{"timed out"}); }

// The floor top of the display holding x (plus 135), or 135.
inline float floor_top(const std::vector<ScreenRect>& displays, float x) {
  for (const auto& d : displays)
    if (x >= d.left && x < d.right) return d.top + 135;
  return 135;
}

// The answer carries the rounded target position, computed here from w and the offsets, so later
// steps reckon from where the window was sent.
inline MoveJob start_move_job(const std::shared_ptr<Platform>& p, const WindowInfo& w, float dx, float dy,
                              double seconds, Clock::time_point start) {
  if (!p) {
    auto ch = make_channel<Result<WindowInfo>>(1);
    ch->send(Result<WindowInfo>(Error{"no desktop"}));
    return ch;
  }
  return spawn_job<Result<WindowInfo>>(
      [p, w, dx, dy, seconds, start]() -> Result<WindowInfo> {
        Frame to = frame_of(w);
        to.x += dx;
        to.y += dy;
        // An engaged optional is the error text; an empty one means the move succeeded.
        if (auto e = move_window_to(*p, w, frame_of(w), to, seconds, start, false)) return Error{*e};
        WindowInfo moved = w;
        moved.x = std::round(to.x);
        moved.y = std::round(to.y);
        return moved;
      },
      Result<WindowInfo>(Error{"stopped"}));
}

// A time already past becomes now. With `at` 12.5 and now 12, the result lies 500 ms ahead.
inline Clock::time_point at_run_clock(float at, float now) {
  const float ahead = std::max(0.0f, at - now);
  return Clock::now() + std::chrono::milliseconds(sat_cast<int64_t>(double(ahead) * 1000.0));
}

inline void drop_route_records(ActsHost& h) {
  auto& m = h.c.m();
  // Taken before the resets, since only a climb or a tour owns the ledge cleared below. A held
  // character loses the ledge but does not fall.
  const bool stood = h.s.climb.has_value() || h.s.hop.has_value();
  h.s.climb_job.reset();
  h.s.climb.reset();
  h.s.hop_job.reset();
  h.s.hop.reset();
  if (stood && m.ledge) {
    m.ledge.reset();
    if (m.state != st::held) life::start_falling(m, 0);
  }
}

inline void drop_lift(ActsHost& h) {
  auto& m = h.c.m();
  if (h.s.lifted) m.run = false;
  h.s.lifted.reset();
  h.s.lift_job.reset();
  if (m.state == st::holding_up) {
    m.state = st::idle;
    m.timer = 0;
  }
}

// Needs h.s.lifted to be set. With F 1000 and a window bottom at 800, L is 200, the bottom goes to
// 720 and the delay is about 0.67 s. A bottom at 1100 goes to F itself, the higher of 1020 and
// 1000.
inline void start_lift_move(ActsHost& h, bool all_the_way) {
  LiftedWindow& l = *h.s.lifted;
  auto& m = h.c.m();
  const float F = life::ground_y(h.c) + 15;
  const WindowInfo& w = l.window;
  const float L = std::max(0.0f, F - (w.y + w.height));
  float target;
  if (all_the_way) {
    target = 0;
    for (const auto& d : life::screens_of(h.c.in))
      if (window_centre(w) >= d.left && window_centre(w) < d.right) {
        target = d.usable_top;
        break;
      }
  } else {
    target = std::min(w.y + w.height - 80, F) - w.height;
  }
  const float delay = L < 20 ? 0.35f : std::sqrt(2 * L / 1800) + 0.2f;
  l.move = start_move_job(h.platform, w, 0, target - w.y, 0.25, at_run_clock(h.c.clock() + delay, h.c.clock()));
  // Set to the planned start, so the leap's delay does not use up the move's time limit.
  l.move_since = h.c.clock() + delay;
  l.stage = all_the_way ? 3 : 1;
  life::start_lift_leap(m, all_the_way ? 1 : 0, L);
}

// An offset downward from m.y, so a larger angle raises the hand: 0.5 gives 107.73 and 2.9 gives
// 33.16, the two limits push_step tests windows against.
inline float arm_hand_height(float a) { return 74.48892f + 22 * std::cos(a) + 20 * std::cos(a + 0.3f); }
inline float arm_reach(float a) { return 22.99824f + 22 * std::sin(a) + 20 * std::sin(a + 0.3f); }

// The line is read after the push record is gone, so it must not refer to a string inside that
// record.
inline void end_push(ActsHost& h, const std::string& line) {
  auto& m = h.c.m();
  if (m.state == st::pushing) {
    m.state = st::idle;
    m.timer = 0;
  }
  h.s.push.reset();
  if (!line.empty()) say(h, line);
}

}  // namespace zeppik::tools::window_acts_detail
