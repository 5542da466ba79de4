/*
 * Carries out planned window jobs on the calling thread: run_hand_job picks the routine for the
 * job's kind, and place_window_job handles a push at a point. The routines find their window
 * first, wait for the shared start time, and then act, so a slow lookup doesn't come between the
 * start and the first step. A minimise, a raise or a move that the Platform accepts isn't yet a
 * success: the window list is polled until it shows the result or the time runs out. Jobs with
 * several windows hand them to move_windows_together, which gives each a thread and joins them all
 * before judging the answers.
 */
#include "src/tools/window_jobs.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/mathx.h"
#include "platform/runners.h"
#include "platform/window_moves.h"
#include "src/life/life.h"

namespace zeppik::tools {

namespace {

using namespace std::chrono_literals;

// How long the list may take to show a result. The polling blocks, so a job can last this much
// longer than its visible movement.
constexpr auto kReadBack = 1500ms;

// Keeps the identity of `who` but puts it at another frame, so a lookup can compare the place
// where the window should be now.
WindowInfo probe(const WindowInfo& who, Frame f) {
  WindowInfo w = who;
  w.x = std::round(f.x);
  w.y = std::round(f.y);
  w.width = f.width;
  w.height = f.height;
  return w;
}

// Rounds each field on its own, so the right edge may differ from the rounded sum: x 10.4 and
// width 20.4 give an edge at 30, though 30.8 rounds to 31.
Frame rounded(Frame f) { return {std::round(f.x), std::round(f.y), std::round(f.width), std::round(f.height)}; }

// The window is gone from the list (minimised), or stands first in it (raised).
bool read_back_list(Platform& p, const std::function<bool(const WindowList&)>& ok) {
  // The time is checked after each look, so there is at least one look. A failed listing counts as
  // "not yet" and is tried again.
  const auto until = Clock::now() + kReadBack;
  for (;;) {
    auto list = p.list_windows();
    if (list && ok(*list)) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(50ms);
  }
}

JobAnswer act(Platform& p, const WindowJob& j, WindowAction action, Clock::time_point start) {
  auto h = p.find_window(probe(planned_window(j), j.frame));
  if (!h) return h.error();
  wait_until(start);
  if (auto r = p.act_on_window(*h, action); !r) return r.error();
  const bool done = read_back_list(p, [&](const WindowList& l) {
    // An empty list has no front, so it is ruled out before front() is read. For minimising it is
    // the reverse: an empty list means the window has gone.
    if (action == WindowAction::raise) return !l.empty() && is_window_at(l.front(), planned_window(j), j.frame.x, j.frame.y);
    return std::none_of(l.begin(), l.end(), [&](const WindowInfo& w) { return is_same_window(w, planned_window(j)); });
  });
  if (!done) return std::string(action == WindowAction::raise ? "the window didn't come up" : "the window didn't go");
  return std::nullopt;
}

// Grows the window in four strokes that start half a second apart and take a quarter second each.
// From 400 to 800 wide, the strokes end at 500, 600, 700 and 800. The first error ends the job and
// leaves the window at the size it had reached.
JobAnswer pump_bigger(Platform& p, const WindowJob& j, Clock::time_point start) {
  Frame at = j.frame;
  for (int k = 1; k <= 4; ++k) {
    const float u = static_cast<float>(k) / 4;
    const Frame next{j.frame.x + (j.target.x - j.frame.x) * u, j.frame.y + (j.target.y - j.frame.y) * u,
                     j.frame.width + (j.target.width - j.frame.width) * u,
                     j.frame.height + (j.target.height - j.frame.height) * u};
    if (auto e = move_window_to(p, planned_window(j), at, next, 0.25, start + std::chrono::milliseconds(500 * (k - 1)))) return e;
    // The next stroke must look for the window where this one left it, which matters when it can
    // only be told by its place.
    at = rounded(next);
  }
  return std::nullopt;
}

}  // namespace

void wait_until(Clock::time_point at) {
  const auto now = Clock::now();
  if (at > now) std::this_thread::sleep_for(at - now);
}

bool is_window_at(const WindowInfo& w, const WindowInfo& who, float x, float y) {
  return is_same_window(w, probe(who, {x, y, who.width, who.height})) && std::fabs(w.x - std::round(x)) < 2 &&
         std::fabs(w.y - std::round(y)) < 2;
}

bool read_back_frame(Platform& p, const WindowInfo& who, Frame f, bool size, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    if (auto list = p.list_windows())
      for (const auto& w : *list)
        if (is_window_at(w, who, f.x, f.y) &&
            (!size || (std::fabs(w.width - std::round(f.width)) < 2 && std::fabs(w.height - std::round(f.height)) < 2)))
          return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(30ms);
  }
}

JobAnswer move_window_to(Platform& p, const WindowInfo& who, Frame from, Frame to, double seconds,
                         Clock::time_point start, bool resize) {
  auto h = p.find_window(probe(who, from));
  if (!h) return h.error();
  // Both ends are whole numbers before the steps are worked out, so the last step lands exactly on
  // the frame that is read back.
  to = rounded(to);
  from = rounded(from);
  // Tested after the rounding: a width of 0.4 has become 0 and is refused, while 0.5 has become 1
  // and passes.
  if (resize && (to.width < 1 || to.height < 1)) return std::string("not a window size");
  wait_until(start);
  // Taken after the wait, so a job that begins late still gets its full duration.
  const auto began = Clock::now();
  for (;;) {
    const double k = seconds > 0 ? std::min(1.0, std::chrono::duration<double>(Clock::now() - began).count() / seconds) : 1.0;
    // Fast at first, then slowing: halfway through the time, e is 1 - 0.125 = 0.875, so a move
    // from 100 to 300 is already at 275. Progress follows the clock, so slow Platform calls mean
    // fewer steps, not a longer glide.
    const double e = 1 - std::pow(1 - k, 3);
    const auto lerp = [e](float a, float b) { return static_cast<float>(std::round(a + (b - a) * e)); };
    std::optional<PointF> size;
    if (resize) size = PointF{lerp(from.width, to.width), lerp(from.height, to.height)};
    if (auto r = p.move_window(*h, {lerp(from.x, to.x), lerp(from.y, to.y)}, size, false); !r) return r.error();
    if (k >= 1) break;
    std::this_thread::sleep_for(20ms);
  }
  // Some windows refuse a size and shift: the place is set once more, then read back.
  std::optional<PointF> size;
  if (resize) size = PointF{to.width, to.height};
  if (auto r = p.move_window(*h, {to.x, to.y}, size, true); !r) return r.error();
  // Only the place is checked. A window that keeps its own size still counts as moved.
  if (!read_back_frame(p, who, to, false, kReadBack)) return std::string("the window didn't move");
  return std::nullopt;
}

JobAnswer move_windows_together(Platform& p, const std::vector<WindowMove>& moves, double seconds,
                                Clock::time_point start) {
  if (moves.empty()) return std::nullopt;
  // Every slot starts as an error and each thread writes only its own. The vector never changes
  // size meanwhile, so no lock is needed.
  std::vector<JobAnswer> answers(moves.size(), std::string("stopped"));
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      try {
        // `i` is copied because the loop changes it while the threads run. The references stay
        // valid because the threads are joined before this function goes on.
        threads.emplace_back([&, i] {
          const WindowMove& m = moves[i];
          answers[i] = move_window_to(p, m.window, frame_of(m.window), m.target, seconds, start);
        });
      } catch (const std::system_error&) {
        answers[i] = std::string("stopped");
      }
    }
  }  // every thread joins here
  bool any = false;
  for (const auto& a : answers) {
    if (a && is_assistive_access_error(*a)) return a;
    any = any || !a;
  }
  if (!any) return std::string("none moved");
  return std::nullopt;
}

JobAnswer apply_setup_job(Platform& p, const ApplyPayload& apply, Clock::time_point start) {
  std::vector<std::string> not_opened;
  auto note = [&](const std::string& name) {
    if (std::find(not_opened.begin(), not_opened.end(), name) == not_opened.end()) not_opened.push_back(name);
  };
  // The applications to open are decided on a fresh list: the interface's list may be a moment old.
  auto fresh = p.list_windows();
  // With no fresh list, every application is asked to open.
  for (const auto& a : apply.open) {
    if (fresh && std::any_of(fresh->begin(), fresh->end(), [&](const WindowInfo& w) { return w.owner_name == a.name; }))
      continue;
    if (!p.open_app(a.name, a.program)) note(a.name);
  }
  // Wait for a window of every application that should have one.
  WindowList list;
  const auto until = Clock::now() + 8s;
  for (;;) {
    auto r = p.list_windows();
    list = r ? *r : WindowList{};
    bool waiting = false;
    for (const auto& g : apply.groups) {
      // An application that failed to open won't bring a window, so waiting for it would only use
      // up the eight seconds.
      if (std::find(not_opened.begin(), not_opened.end(), g.app) != not_opened.end()) continue;
      if (std::none_of(list.begin(), list.end(), [&](const WindowInfo& w) { return w.owner_name == g.app; }))
        waiting = true;
    }
    if (!waiting || Clock::now() > until) break;
    std::this_thread::sleep_for(300ms);
  }
  std::vector<WindowMove> pairs;
  for (const auto& g : apply.groups) {
    std::size_t used = 0;
    // An application's large windows take its saved frames in list order. With three windows and
    // two frames, the third window stays where it is.
    for (const auto& w : list) {
      if (used >= g.frames.size()) break;
      if (w.owner_name != g.app || !large_window(w)) continue;
      pairs.push_back(WindowMove{w, g.frames[used++]});
    }
    if (used == 0) note(g.app);
  }
  if (!pairs.empty()) {
    if (auto e = move_windows_together(p, pairs, 0.6, start)) return e;
    const std::size_t raised = std::min<std::size_t>(pairs.size(), 6);
    // Raised from last to first, so the first pair ends up in front. A failed raise changes only
    // the stacking and doesn't fail the job.
    for (std::size_t i = raised; i-- > 0;) {
      if (auto h = p.find_window(probe(pairs[i].window, rounded(pairs[i].target)))) (void)p.act_on_window(*h, WindowAction::raise);
    }
  }
  if (!not_opened.empty()) {
    std::string names;
    for (std::size_t i = 0; i < not_opened.size(); ++i) names += (i ? ", " : "") + not_opened[i];
    return "couldn't open: " + names;
  }
  return std::nullopt;
}

JobAnswer run_hand_job(Platform& p, const HandJob& hj) {
  const WindowJob& j = hj.job;
  switch (j.kind) {
    case JobKind::reel: return act(p, j, WindowAction::minimise, hj.start);
    case JobKind::shove: return move_window_to(p, planned_window(j), j.frame, j.target, 0.45, hj.start);
    case JobKind::pump:
      if (j.flag == 1) return pump_bigger(p, j, hj.start);
      return move_window_to(p, planned_window(j), j.frame, j.target, 0.8, hj.start);
    case JobKind::lasso: return act(p, j, WindowAction::raise, hj.start);
    case JobKind::lever: return move_windows_together(p, hj.moves, 0.6, hj.start);
    // No window is touched, so it succeeds at once without waiting for the start time.
    case JobKind::camera: return std::nullopt;
    case JobKind::wave:
      if (!hj.apply) return std::string("no setup");
      return apply_setup_job(p, *hj.apply, hj.start);
  }
  return std::string("unknown job");
}

PushResult place_window_job(Platform& p, const std::vector<ScreenRect>& displays, Clock::time_point start, float x,
                            float y, float dx) {
  auto list = p.list_windows();
  if (!list) {
    // Refusals wait too, so an answer never comes before the moment of the push.
    wait_until(start);
    return {PushResult::failure, list.error()};
  }
  // Points into `list`, which must stay alive and unchanged until the end.
  const WindowInfo* hit = nullptr;
  for (const auto& w : *list)
    if (x >= w.x - 12 && x <= w.x + w.width + 12 && y >= w.y - 12 && y <= w.y + w.height + 12) {
      hit = &w;
      break;
    }
  if (!hit) {
    wait_until(start);
    return {PushResult::nothing_there, {}};
  }
  if (life::nearly_full_screen(*hit, displays)) {
    wait_until(start);
    return {PushResult::too_big, hit->owner_name};
  }
  // The displays' whole horizontal reach. On 0 to 1440, an 800 wide window at 1200 pushed by 300
  // would reach 1500 and is held at 1290; to the left it stops at -650.
  float lo = INFINITY, hi = -INFINITY;
  for (const auto& d : displays) lo = std::min(lo, d.left), hi = std::max(hi, d.right);
  if (displays.empty()) lo = 0, hi = 1440;
  // At least 150 points stay on the displays; a span too small for that keeps the window's left edge on them.
  const float nx = clamp_safe(hit->x + dx, lo - hit->width + 150, hi - 150);
  const Frame from = frame_of(*hit);
  Frame to = from;
  to.x = nx;
  if (auto e = move_window_to(p, *hit, from, to, 0.3, start, false))
    return {is_assistive_access_error(*e) ? PushResult::no_permission : PushResult::failure,
            is_assistive_access_error(*e) ? hit->owner_name : *e};
  return {PushResult::moved, hit->owner_name};
}

}  // namespace zeppik::tools
