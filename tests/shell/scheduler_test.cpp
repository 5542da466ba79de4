/*
 * Drives the repaint scheduler with made-up instants and recording callbacks, so no real window or
 * waiting is needed. Requests enter through apply and become repaint times; a check takes the due
 * ones and either asks the native window to redraw, setting a 250 ms deadline, or runs a hidden
 * window's pass directly. A redraw event clears the deadline, while a missed deadline leads to a
 * logic-only pass. The last tests cover the step before, in which a repaint request is turned into
 * an event result or refused.
 */
#include "shell/scheduler.h"

#include <gtest/gtest.h>

#include <set>

namespace zeppik {
namespace {

using namespace std::chrono_literals;

struct FakeWindows {
  std::set<WindowId> existing;
  std::set<WindowId> hidden;
  std::vector<WindowId> redraws;
  // The callbacks capture this, so the probe must not outlive the object; later changes to the two
  // sets are seen by a probe already handed out.
  WindowProbe probe() {
    return {[this](WindowId w) { return existing.count(w) > 0; },
            [this](WindowId w) { return hidden.count(w) > 0; }, [this](WindowId w) { redraws.push_back(w); }};
  }
};

struct SchedulerTest : ::testing::Test {
  // Kept away from Instant{}, which check reads as "no time given".
  Instant t0 = Instant{} + 1000s;
  RepaintScheduler s;
  FakeWindows wins;
  std::vector<WindowId> direct, logic;
  // after_direct is what the clock callback answers, that is, the time once a direct pass has run;
  // left out, the clock stands still at now. direct and logic add up over calls until a test
  // clears them.
  void check(Instant now, Instant after_direct = {}) {
    s.check_redraw_requests(
        now, wins.probe(), [&](WindowId w) { direct.push_back(w); }, [&](WindowId w) { logic.push_back(w); },
        [&] { return after_direct == Instant{} ? now : after_direct; });
  }
};

TEST_F(SchedulerTest, RepaintAtKeepsTheEarlierTime) {
  s.apply(EventResult::repaint_at(1, t0 + 50ms), t0);
  s.apply(EventResult::repaint_at(1, t0 + 80ms), t0);
  EXPECT_EQ(s.next_repaint_times().at(1), t0 + 50ms);
  s.apply(EventResult::repaint_at(1, t0 + 20ms), t0);
  EXPECT_EQ(s.next_repaint_times().at(1), t0 + 20ms);
  // repaint_next is due at the time given to apply, here 5 ms, which beats the 20 ms already held.
  s.apply(EventResult::repaint_next(1), t0 + 5ms);
  EXPECT_EQ(s.next_repaint_times().at(1), t0 + 5ms);
  s.apply(EventResult::save(), t0);
  EXPECT_EQ(s.next_repaint_times().size(), 1u);
}

TEST_F(SchedulerTest, EmptyMapsWaitForEvents) {
  EXPECT_FALSE(s.wake_time().has_value());
  s.apply(EventResult::repaint_at(3, t0 + 1s), t0);
  EXPECT_EQ(s.wake_time(), t0 + 1s);
}

TEST_F(SchedulerTest, DueWindowWithoutNativeWindowIsDroppedWithoutAPass) {
  // Window 7 is not among the existing ones. Its entry must still go, or wake_time would stay at a
  // moment already past.
  s.apply(EventResult::repaint_now(7), t0);
  check(t0);
  EXPECT_TRUE(s.next_repaint_times().empty());
  EXPECT_TRUE(wins.redraws.empty());
  EXPECT_TRUE(direct.empty());
  EXPECT_TRUE(logic.empty());
}

TEST_F(SchedulerTest, NotYetDueEntriesStay) {
  wins.existing = {1};
  s.apply(EventResult::repaint_at(1, t0 + 10ms), t0);
  check(t0);
  EXPECT_TRUE(wins.redraws.empty());
  EXPECT_EQ(s.wake_time(), t0 + 10ms);
}

TEST_F(SchedulerTest, VisibleWindowWithoutRedrawEventRunsLogicOnlyAfter250ms) {
  wins.existing = {1};
  s.apply(EventResult::repaint_now(1), t0);
  check(t0);
  ASSERT_EQ(wins.redraws, std::vector<WindowId>{1});
  // The deadline counts from the check that asked for the redraw, not from the request.
  EXPECT_EQ(s.redraw_deadlines().at(1), t0 + 250ms);
  // A second due time before the deadline does not move it.
  s.apply(EventResult::repaint_now(1), t0 + 100ms);
  check(t0 + 100ms);
  EXPECT_EQ(s.redraw_deadlines().at(1), t0 + 250ms);
  EXPECT_TRUE(logic.empty());
  // The limit is inclusive: nothing at 249 ms, the pass at 250 ms. The deadline is removed with
  // it, so the pass does not repeat.
  check(t0 + 249ms);
  EXPECT_TRUE(logic.empty());
  check(t0 + 250ms);
  EXPECT_EQ(logic, std::vector<WindowId>{1});
  EXPECT_TRUE(s.redraw_deadlines().empty());
}

TEST_F(SchedulerTest, RedrawEventCancelsTheLogicOnlyPass) {
  wins.existing = {1};
  s.apply(EventResult::repaint_now(1), t0);
  check(t0);
  // Without this the check at 300 ms would be past the 250 ms deadline and run the logic. The
  // check at t0 used up the repaint time, so no wake time is left either.
  s.redraw_event(1);
  check(t0 + 300ms);
  EXPECT_TRUE(logic.empty());
  EXPECT_FALSE(s.wake_time().has_value());
}

TEST_F(SchedulerTest, HiddenWindowRunsDirectlyAndIsDueAgainWithinASecond) {
  wins.existing = {2};
  wins.hidden = {2};
  s.apply(EventResult::repaint_now(2), t0);
  check(t0, t0 + 5ms);
  EXPECT_EQ(direct, std::vector<WindowId>{2});
  EXPECT_TRUE(wins.redraws.empty());
  // The second counts from the end of the pass, 5 ms + 1000 ms, not from the start of the check.
  EXPECT_EQ(s.next_repaint_times().at(2), t0 + 1005ms);
  EXPECT_TRUE(s.redraw_deadlines().empty());
  // The app's own pace while hidden comes sooner and is kept; the wait before the next run follows it.
  s.apply(on_request_repaint(t0 + 10ms + 250ms, 1, 1, WindowId{2}, true, t0 + 10ms), t0 + 10ms);
  // Asked at 10 ms for 260 ms, the request lies beyond the 100 ms minimum for hidden windows (110
  // ms) and before the 1005 ms already held, so it is taken as it is.
  EXPECT_EQ(s.next_repaint_times().at(2), t0 + 260ms);
  EXPECT_EQ(s.wake_time(), t0 + 260ms);
  // A direct run never brings its next run forward: between the asked runs the loop sleeps.
  direct.clear();
  check(t0 + 100ms);
  EXPECT_TRUE(direct.empty());
  check(t0 + 260ms, t0 + 262ms);
  EXPECT_EQ(direct, std::vector<WindowId>{2});
  EXPECT_EQ(s.next_repaint_times().at(2), t0 + 1262ms);
}

// A pass run from a check may check again (the shell handles each pass's answer so): the inner check has lists of
// its own, and the outer one still runs every window it found due. Round after round, with the lists kept, the
// answers stay the same.
TEST_F(SchedulerTest, ACheckWithinACheckLeavesTheOuterChecksWindowsAlone) {
  wins.existing = {2, 3, 5, 6};
  wins.hidden = {2, 3};
  // Rounds lie 10 s apart, so the times left for 2 and 3, about 1.3 s into a round, are long due
  // when the next one starts.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Instant now = t0 + round * 10s;
    wins.redraws.clear();
    s.apply(EventResult::repaint_now(6), now);
    check(now);  // 6 is asked to redraw, and never does (2 and 3 run, from the round before)
    direct.clear();
    logic.clear();
    ASSERT_EQ(wins.redraws, std::vector<WindowId>{6});
    // 50 ms past the deadline of 6, so the inner check finds it overdue.
    const Instant later = now + 300ms;
    s.apply(EventResult::repaint_now(2), later);
    s.apply(EventResult::repaint_now(3), later);
    std::vector<WindowId> inner_logic;
    s.check_redraw_requests(
        later, wins.probe(),
        [&](WindowId w) {
          direct.push_back(w);
          // Only 2 checks again. It comes before 3, so 3 is still waiting in the outer check while
          // the inner one runs.
          if (w != 2) return;
          s.apply(EventResult::repaint_now(5), later);
          // Direct runs of the inner check go to the same list, so a window run by both checks
          // would show up twice in direct.
          s.check_redraw_requests(
              later, wins.probe(), [&](WindowId v) { direct.push_back(v); },
              [&](WindowId v) { inner_logic.push_back(v); }, [&] { return later; });
        },
        [&](WindowId w) { logic.push_back(w); }, [&] { return later + 1ms; });
    EXPECT_EQ(direct, (std::vector<WindowId>{2, 3}));
    EXPECT_EQ(inner_logic, std::vector<WindowId>{6}) << "the inner check runs what is overdue";
    EXPECT_TRUE(logic.empty()) << "and the outer one does not run it again";
    EXPECT_EQ(wins.redraws, (std::vector<WindowId>{6, 5}));
    // Both are timed by the outer check's clock, 301 ms into the round, which gives 1301 ms.
    EXPECT_EQ(s.next_repaint_times().at(2), later + 1ms + 1000ms);
    EXPECT_EQ(s.next_repaint_times().at(3), later + 1ms + 1000ms);
    EXPECT_EQ(s.redraw_deadlines().at(5), later + 250ms);
    s.redraw_event(5);
  }
}

// A request counts when its number equals the current one or is one behind: 10 passes at 10 and
// 11, but is stale at 12. A number ahead of the current one, 11 at 10, is refused too.
TEST(RequestRepaint, PassCountDecidesWhetherTheRequestIsCurrent) {
  const Instant now = Instant{} + std::chrono::seconds(50);
  const Instant when = now + std::chrono::milliseconds(16);
  struct Case {
    uint64_t request_nr, current_nr;
    bool scheduled;
  } cases[] = {{10, 10, true}, {10, 11, true}, {10, 12, false}, {10, 20, false}, {11, 10, false}};
  for (const auto& c : cases) {
    const auto r = on_request_repaint(when, c.request_nr, c.current_nr, WindowId{4}, false, now);
    if (c.scheduled) {
      EXPECT_EQ(r, EventResult::repaint_at(4, when)) << c.request_nr << " " << c.current_nr;
    } else {
      EXPECT_EQ(r.kind, EventResult::Kind::Wait) << c.request_nr << " " << c.current_nr;
    }
  }
}

// For a hidden window the time is the later of the one asked for and now + 100 ms: now becomes 100
// ms, while 1 s stays 1 s. A visible window gets its time unchanged, and a request without a
// window has nothing to schedule and gives Wait.
TEST(RequestRepaint, HiddenWindowsAreNeverScheduledSoonerThan100ms) {
  const Instant now = Instant{} + std::chrono::seconds(50);
  EXPECT_EQ(on_request_repaint(now, 1, 1, WindowId{4}, true, now),
            EventResult::repaint_at(4, now + std::chrono::milliseconds(100)));
  EXPECT_EQ(on_request_repaint(now + std::chrono::seconds(1), 1, 1, WindowId{4}, true, now),
            EventResult::repaint_at(4, now + std::chrono::seconds(1)));
  EXPECT_EQ(on_request_repaint(now, 1, 1, WindowId{4}, false, now), EventResult::repaint_at(4, now));
  EXPECT_EQ(on_request_repaint(now, 1, 1, std::nullopt, false, now).kind, EventResult::Kind::Wait);
}

}  // namespace
}  // namespace zeppik
