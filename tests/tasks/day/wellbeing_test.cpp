// Computer time, smart breaks, water, screen time and the day statistics, with a fixed clock and a fake idle time.
#include <gtest/gtest.h>

#include "tasks/day/day_fixture.h"
#include "src/tasks/day/wellbeing.h"

namespace zeppik::day::testing {
namespace {

// Runs `seconds` of one-second frames with the given idle time.
void use(DayRig& r, float seconds, double idle) {
  // The order inside a pass matters: the stretch grows first, the break check then sees the new
  // value, and the run clock moves last. A call with 61 * 60 makes 3660 passes, and whole seconds
  // of this size are exact in a float, so the loop does not drift.
  for (float t = 0; t < seconds; t += 1) {
    advance_computer_time(r.d(), 1.0f, idle);
    smart_break_step(r.d());
    r.e.run_clock += 1;
  }
}

TEST(ComputerTime, IdleTimeDecidesWhatCounts) {
  struct Row {
    const char* name;
    float work_before;
    double idle;
    float work_secs_added;
    std::uint32_t breaks;
    bool clock_reset;
  };
  // The rows sit on both sides of each limit. Idle time of 59.9 s counts and 60 s does not, so the
  // limit itself is already outside. Idle time of 120 s leaves the stretch standing while 240 s
  // ends it, and of the two stretches that end, only the one of 660 s is counted as a break.
  const Row rows[] = {
      {"active under a minute", 0, 59.9, 1, 0, false},
      {"exactly 60 s idle is not computer time", 100, 60, 0, 0, false},
      {"two minutes away pauses", 480, 120, 0, 0, false},
      {"four minutes after 8 minutes resets without a break", 480, 240, 0, 0, true},
      {"four minutes after 11 minutes counts a break", 660, 240, 0, 1, true},
  };
  for (const Row& row : rows) {
    DayRig r;
    r.set_time(at(2026, 1, 7, 10, 0));
    r.s.continuous_use_secs = row.work_before;
    r.s.eye_break_mark = row.work_before;
    // With an idle time of 0 this frame counts as use itself, so the two lines after it put the
    // work total and the stretch back. Without them the row starting at 480 would be measured from
    // 481.
    advance_computer_time(r.d(), 1.0f, 0.0);  // the first frame of the day sets the day counters
    r.e.block.work_secs = 0;
    r.s.continuous_use_secs = row.work_before;
    advance_computer_time(r.d(), 1.0f, row.idle);
    EXPECT_EQ(r.e.block.work_secs, row.work_secs_added) << row.name;
    EXPECT_EQ(r.e.block.breaks_today, row.breaks) << row.name;
    // The first row starts at 0 and still expects no reset, because its one active second leaves
    // the stretch at 1.
    EXPECT_EQ(r.s.continuous_use_secs == 0, row.clock_reset) << row.name;
  }
}

TEST(ComputerTime, NewDayStartsTheCountersMidStretch) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 23, 59, 59));
  r.e.block.work_date = "2026-01-07";
  r.e.block.work_secs = 5000;
  r.e.block.breaks_today = 3;
  r.s.continuous_use_secs = 900;
  r.set_time(at(2026, 1, 8, 0, 0, 0));
  // The stored date no longer matches the clock, so the day counters restart before the frame is
  // added: 5000 is dropped and the total becomes 0 + 0.5. The halves are exact in binary, which is
  // why plain equality works here.
  advance_computer_time(r.d(), 0.5f, 1.0);
  EXPECT_EQ(r.e.block.work_date, "2026-01-08");
  EXPECT_EQ(r.e.block.work_secs, 0.5);
  EXPECT_EQ(r.e.block.breaks_today, 0u);
  EXPECT_EQ(r.s.continuous_use_secs, 900.5f);  // the stretch goes on over midnight
}

TEST(SmartBreaks, FireAfter1200And2700And3600Seconds) {
  struct Row {
    float c;
    bool eye, posture, nudge;
    std::vector<std::string> want;
  };
  // Each limit must be passed, not just reached: 1200 and 3600 stay silent, half a second more
  // speaks. The later rows switch the earlier kinds off, since a stretch of 2700.5 s is past the
  // eye limit too and the row should show one kind alone.
  const Row rows[] = {
      {1200, true, true, true, {}},
      {1200.5f, true, true, true, {"Eye break! Look at something far away for 20 seconds."}},
      {2700.5f, false, true, true, {"Posture check! Sit up tall, shoulders back."}},
      {3600, false, false, true, {}},
      {3600.5f, false, false, true, {"You've been at it for an hour. Time for a little break?"}},
      {3600.5f, false, false, false, {}},
  };
  for (const Row& row : rows) {
    // A new rig for each row keeps a break already announced in one row from silencing the next.
    DayRig r;
    r.e.block.eye_breaks = row.eye;
    r.e.block.posture = row.posture;
    r.e.block.break_nudge = row.nudge;
    r.s.continuous_use_secs = row.c;
    smart_break_step(r.d());
    EXPECT_EQ(r.said(), row.want) << row.c;
  }
}

TEST(SmartBreaks, DefaultsGiveOneNudgeInThreeHours) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 9, 0));
  // 61 minutes are 3660 s, enough to pass the 3600 s limit once. The eye and posture limits are
  // passed on the way, and the single line shows that they stay quiet with the default settings.
  use(r, 61 * 60, 1.0);
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0], "You've been at it for an hour. Time for a little break?");
  EXPECT_EQ(r.e.state.reminders.follow_up_activities, (std::vector<chat::FollowUp>{{4, 0}}));
  // The stretch now reaches 3660 + 7200 = 10860 s without a pause, and the hour nudge is still not
  // repeated.
  use(r, 2 * 3600, 1.0);
  EXPECT_EQ(r.said().size(), 1u);
}

TEST(SmartBreaks, EyeBreakEndsWithACasualLine) {
  DayRig r;
  r.e.block.eye_breaks = true;
  r.s.continuous_use_secs = 1201;
  smart_break_step(r.d());
  ASSERT_TRUE(r.s.eye_break_until);
  // Only the run clock moves here; the use time stays at 1201. The end of the break therefore
  // depends on the clock alone, and 20 s is still inside it while 20.5 s is past it.
  r.e.run_clock += 20;
  smart_break_step(r.d());
  EXPECT_TRUE(r.e.host.casual.empty());  // not past the end yet
  r.e.run_clock += 0.5f;
  smart_break_step(r.d());
  EXPECT_EQ(r.e.host.casual, std::vector<std::string>{"Done! Eyes refreshed."});
  EXPECT_FALSE(r.s.eye_break_until);
  // The next eye break needs another 1,200 s of use.
  r.s.continuous_use_secs = 2400;
  // 2400 is only 1199 s after the 1201 at which the break began, so nothing new is due. The
  // closing line went to the casual list, so it does not add to said() either.
  smart_break_step(r.d());
  EXPECT_EQ(r.said().size(), 1u);
}

TEST(Water, GlassesAndTheGoal) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 9, 0));
  // The five glasses belong to the day before, so the first glass today must read as number 1 and
  // not 6.
  r.e.block.water_date = "2026-01-06";
  r.e.block.water_today = 5;
  EXPECT_EQ(log_water_glass(r.d()), "Glass number 1! 7 to go today.");
  // Six glasses are logged here, numbers 2 to 7, so the next call is the one that reaches the goal
  // of 8.
  for (int i = 2; i < 8; ++i) log_water_glass(r.d());
  EXPECT_EQ(log_water_glass(r.d()), "That's 8 glasses! Goal reached. 1 day in a row!");
  EXPECT_EQ(r.e.host.quirks, std::vector<std::uint8_t>{10});
  // Past the goal the remainder stops at 0 and does not go to -1.
  EXPECT_EQ(log_water_glass(r.d()), "Glass number 9! 0 to go today.");
  EXPECT_EQ(water_count_reply(r.e.block, r.e.clock), "9 of 8 glasses of water today. Streak: 1 day.");
  r.set_time(at(2026, 1, 8, 9, 0));
  // No glass was logged on the new day, yet the count reads 0: the reply compares the stored date
  // with the clock. The streak still stands, although today's goal is open.
  EXPECT_EQ(water_count_reply(r.e.block, r.e.clock), "0 of 8 glasses of water today. Streak: 1 day.");
}

TEST(ScreenTime, HoursMinutesAndBreaks) {
  PersistentBlock b = default_persistent_block();
  // 3700 s is one hour and 100 s; the last 40 s are cut off, which gives 1h 01m. In the same way
  // the 59 s below read as 0h 00m.
  b.work_secs = 3700;
  b.breaks_today = 1;
  EXPECT_EQ(screen_time_reply(b), "You've been at the computer for 1h 01m today, with 1 break.");
  b.work_secs = 59;
  b.breaks_today = 0;
  EXPECT_EQ(screen_time_reply(b), "You've been at the computer for 0h 00m today, with 0 breaks.");
}

TEST(DayStats, OneRecordPerDayFourteenDaysKept) {
  DayRig r;
  for (int day = 1; day <= 15; ++day) {
    r.set_time(at(2026, 1, day, 12, 0));
    refresh_day_stats(r.d(), 0.016f);
    refresh_day_stats(r.d(), 31.0f);  // a second refresh of the same day replaces the record
  }
  // Fifteen days with two refreshes each leave 14 records: the second refresh adds none, and the
  // 15th day pushes out 1 January at the front.
  ASSERT_EQ(r.e.block.days.size(), 14u);
  EXPECT_EQ(r.e.block.days.front().date, "2026-01-02");
  EXPECT_EQ(r.e.block.days.back().date, "2026-01-15");
}

TEST(DayStats, ClearedToDosKeepTheDaysHighestCount) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 12, 0));
  for (const char* t : {"a", "b", "c"}) {
    Todo todo;
    todo.title = t;
    todo.done = true;
    todo.done_on = "2026-01-07";
    r.e.block.todos.push_back(todo);
  }
  refresh_day_stats(r.d(), 1.0f);
  r.e.block.todos.clear();
  refresh_day_stats(r.d(), 30.0f);
  EXPECT_EQ(r.e.block.days.back().todos_done, 3u);
  // The count taken now sees only the emptied list, so the 3 survives in the stored record alone.
  // Replacing that record with fresh numbers would lose it.
  EXPECT_EQ(build_today_stats(r.d()).todos_done, 0u);
}

TEST(FocusSeconds, CountWhileFocusRunsAndStartOverOnANewDay) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 12, 0));
  r.e.block.focus_date = "2026-01-06";
  r.e.block.focus_secs = 999;
  count_focus_seconds(r.d(), 2.0f, false);
  EXPECT_EQ(r.e.block.focus_date, "2026-01-06");  // a day without focus time leaves the old one
  // The first call with focus running takes over the new date and drops the old 999 s before it
  // adds its own, so the two calls give 2 + 3 = 5.
  count_focus_seconds(r.d(), 2.0f, true);
  count_focus_seconds(r.d(), 3.0f, true);
  EXPECT_EQ(r.e.block.focus_date, "2026-01-07");
  EXPECT_EQ(r.e.block.focus_secs, 5.0);
}

}  // namespace
}  // namespace zeppik::day::testing
