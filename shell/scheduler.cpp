/*
 * Decides when each window runs its next frame, from two maps: the instant a repaint is due, and
 * the instant by which a requested redraw must have arrived. Handler answers enter the first map
 * through apply(); check_redraw_requests() takes due entries out and turns them into a redraw
 * request with a deadline, or a direct run. wake_time() returns the earliest instant left in
 * either map, so asking before the check can give one already past.
 */
#include "shell/scheduler.h"

#include <algorithm>

namespace zeppik {

void RepaintScheduler::set_earlier(WindowId w, Instant t) {
  auto it = next_repaint_times_.find(w);
  if (it == next_repaint_times_.end()) {
    next_repaint_times_.emplace(w, t);
  } else if (t < it->second) {
    it->second = t;
  }
}

void RepaintScheduler::apply(const EventResult& r, Instant now) {
  switch (r.kind) {
    case EventResult::Kind::RepaintNow:
    case EventResult::Kind::RepaintNext:
      next_repaint_times_[r.window] = now;
      break;
    case EventResult::Kind::RepaintAt:
      set_earlier(r.window, r.when);
      break;
    default:
      break;
  }
}

void RepaintScheduler::check_redraw_requests(Instant now, const WindowProbe& probe,
                                             const std::function<void(WindowId)>& run_direct,
                                             const std::function<void(WindowId)>& run_logic_only,
                                             const std::function<Instant()>& now_fn) {
  if (lists_.size() <= checks_running_) lists_.emplace_back();
  Lists& l = lists_[checks_running_];
  ++checks_running_;
  // Lowers the depth on every way out, an exception from a callback included.
  struct Leave {
    std::size_t& running;
    ~Leave() { --running; }
  } leave{checks_running_};
  std::vector<WindowId>& due = l.due;
  std::vector<WindowId>& direct = l.direct;
  std::vector<WindowId>& overdue = l.overdue;
  due.clear();
  direct.clear();
  overdue.clear();
  // Due entries leave the map before any callback runs, so a repaint asked for during a run is a
  // new entry and is not lost.
  for (auto it = next_repaint_times_.begin(); it != next_repaint_times_.end();) {
    if (it->second <= now) {
      due.push_back(it->first);
      it = next_repaint_times_.erase(it);
    } else {
      ++it;
    }
  }
  for (WindowId w : due) {
    if (!probe.exists(w)) continue;
    if (probe.invisible_or_minimized(w)) {
      direct.push_back(w);
    } else {
      probe.request_redraw(w);
      // Asked at 0 ms and again at 100 ms, the deadline stays at 250 ms, so repeated requests
      // cannot put it off.
      redraw_deadlines_.emplace(w, now + kRedrawDeadline);  // an older deadline is kept
    }
  }
  for (WindowId w : direct) run_direct(w);
  if (!direct.empty()) {
    // The clock is read again because the runs take time. A window that asked for 200 ms keeps it;
    // one that asked for 3 s is brought forward to 1 s.
    const Instant t = now_fn() + kHiddenRunAgainAfter;
    for (WindowId w : direct) set_earlier(w, t);
  }
  for (const auto& [w, deadline] : redraw_deadlines_)
    if (deadline <= now) overdue.push_back(w);
  for (WindowId w : overdue) {
    // Nothing to erase means an earlier callback already settled this window's deadline.
    if (redraw_deadlines_.erase(w) > 0) run_logic_only(w);
  }
}

std::optional<Instant> RepaintScheduler::wake_time() const {
  std::optional<Instant> t;
  for (const auto* m : {&next_repaint_times_, &redraw_deadlines_})
    for (const auto& [w, i] : *m)
      if (!t || i < *t) t = i;
  return t;
}

EventResult on_request_repaint(Instant when, uint64_t request_pass_nr, uint64_t current_pass_nr,
                               std::optional<WindowId> window, bool invisible_or_minimized, Instant now) {
  const bool current = current_pass_nr == request_pass_nr || current_pass_nr == request_pass_nr + 1;
  if (!current || !window) return EventResult::wait();
  // A request for 16 ms from now becomes 100 ms; one for 400 ms stays.
  if (invisible_or_minimized) when = std::max(when, now + kHiddenRepaintFloor);
  return EventResult::repaint_at(*window, when);
}

}  // namespace zeppik
