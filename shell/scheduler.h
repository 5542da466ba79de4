#pragma once
// When each native window runs its next frame: the repaint times, the 250 ms redraw deadlines and the wait before
// the next wake-up. Plain code over instants handed in, so it is tested without a display.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "shell/shell.h"

namespace zeppik {

using WindowId = uint64_t;
using Seconds = std::chrono::duration<double>;

// The answer of every handler of the window app.
struct EventResult {
  enum class Kind : uint8_t { Wait, RepaintNow, RepaintNext, RepaintAt, Save, CloseRequested, Exit };
  Kind kind = Kind::Wait;
  WindowId window = 0;
  Instant when{};
  static EventResult wait() { return {}; }
  static EventResult repaint_now(WindowId w) { return {Kind::RepaintNow, w, {}}; }
  static EventResult repaint_next(WindowId w) { return {Kind::RepaintNext, w, {}}; }
  static EventResult repaint_at(WindowId w, Instant t) { return {Kind::RepaintAt, w, t}; }
  static EventResult save() { return {Kind::Save, 0, {}}; }
  static EventResult close_requested() { return {Kind::CloseRequested, 0, {}}; }
  static EventResult exit() { return {Kind::Exit, 0, {}}; }
  bool operator==(const EventResult&) const = default;
};

// What the scheduler asks of the windows.
struct WindowProbe {
  std::function<bool(WindowId)> exists;
  std::function<bool(WindowId)> invisible_or_minimized;
  std::function<void(WindowId)> request_redraw;
};

inline constexpr std::chrono::milliseconds kRedrawDeadline{250};
inline constexpr std::chrono::milliseconds kHiddenRepaintFloor{100};
// A hidden or minimised window is run again at the latest this long after a direct run; sooner only when the app
// asks for it (its own pace while hidden), so a hidden character wakes the program no more often than it needs.
inline constexpr std::chrono::milliseconds kHiddenRunAgainAfter{1000};

class RepaintScheduler {
 public:
  // Applies the scheduling part of a handler's answer (Wait, RepaintNow, RepaintNext, RepaintAt); other kinds are
  // the caller's and change nothing here.
  void apply(const EventResult& r, Instant now);

  // A window's redraw event arrived: its deadline is gone.
  void redraw_event(WindowId w) { redraw_deadlines_.erase(w); }

  // At every wake-up and after every handled result. Due windows are removed; visible ones get a redraw request
  // (and a deadline 250 ms on, unless one is older); invisible or minimised ones are run at once through
  // `run_direct` and then due again within 1 s, or sooner when asked (`now_fn` gives the instant after those runs); windows whose
  // deadline passed get `run_logic_only`. Both callbacks may re-enter this scheduler.
  void check_redraw_requests(Instant now, const WindowProbe& probe, const std::function<void(WindowId)>& run_direct,
                             const std::function<void(WindowId)>& run_logic_only,
                             const std::function<Instant()>& now_fn);

  // The instant to wake up at; nothing means wait for events without a limit.
  std::optional<Instant> wake_time() const;

  const std::map<WindowId, Instant>& next_repaint_times() const { return next_repaint_times_; }
  const std::map<WindowId, Instant>& redraw_deadlines() const { return redraw_deadlines_; }

 private:
  void set_earlier(WindowId w, Instant t);
  std::map<WindowId, Instant> next_repaint_times_;
  std::map<WindowId, Instant> redraw_deadlines_;
  // The lists one check makes, kept from check to check. A check run from within a callback of another uses the
  // next set (a deque: the outer check's lists stay where they are).
  struct Lists {
    std::vector<WindowId> due, direct, overdue;
  };
  std::deque<Lists> lists_;
  std::size_t checks_running_ = 0;
};

// A repaint request posted from any thread, checked against the viewport's pass count when it is handled:
// `current_pass_nr` equal to `request_pass_nr` or one more means the request is still wanted.
// `window` is the native window of the viewport (none: Wait); a hidden or minimised window is never scheduled
// sooner than 100 ms from `now`.
EventResult on_request_repaint(Instant when, uint64_t request_pass_nr, uint64_t current_pass_nr,
                               std::optional<WindowId> window, bool invisible_or_minimized, Instant now);

}  // namespace zeppik
