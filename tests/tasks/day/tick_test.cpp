// The helper tick's order and its two day rules, and the start of the day.
#include <gtest/gtest.h>

#include "tasks/day/day_fixture.h"
#include "src/tasks/day/tick.h"

namespace zeppik::day::testing {
namespace {

// Pins when the day's own moments may happen and in which order the helper tick works. The tick is
// watched through the fake environment, which logs calls in the order they arrive, with the
// caller's callback logging itself among them. The due rules are asked directly, one condition
// moved at a time, with the last date stored in the block keeping the briefing and the greeting to
// once a day. The start of the day and the night moments are checked without a tick.
TEST(HelperTick, StepsRunInTheirOrder) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 10, 0));
  r.e.run_clock = 100;
  r.e.block.calendar = true;
  r.s.calendar_read = true;
  run_helper_tick(r.d(), 0.016f, [&] { r.env.calls.push_back("web calls and to-dos"); });
  EXPECT_EQ(r.env.calls, (std::vector<std::string>{"idle", "web calls and to-dos", "focus", "idle", "stage", "calendar",
                                                   "downloads", "health"}));
  // The briefing was due and given in that frame; the check-in waits for its question slot next frame.
  ASSERT_FALSE(r.said().empty());
  EXPECT_EQ(r.said()[0].rfind("Good morning! Here's your Wednesday, January 7.", 0), 0u);
}

// Starting from a morning when the briefing would be due, a row changes what can hold it back. The
// run must be 12 seconds old, an unread calendar holds it up to and including 45 seconds, and the
// hours run from 5:00 up to but not including 17:00. A user idle for 61 seconds or a busy stage
// also stops it.
TEST(HelperTick, BriefingWaitsForTheRunAndTheCalendar) {
  struct Row {
    const char* name;
    float run_clock;
    bool calendar, calendar_read;
    double idle;
    int hour, minute;
    bool clear, due;
  };
  const Row rows[] = {
      {"05:00 before 12 s", 11.9f, false, false, 0, 5, 0, true, false},
      {"05:00 at 12 s", 12, false, false, 0, 5, 0, true, true},
      {"calendar unread at 45 s", 45, true, false, 0, 9, 0, true, false},
      {"calendar unread after 45 s", 45.5f, true, false, 0, 9, 0, true, true},
      {"calendar read", 13, true, true, 0, 9, 0, true, true},
      {"user away", 100, false, false, 61, 9, 0, true, false},
      {"stage busy", 100, false, false, 0, 9, 0, false, false},
      {"16:59", 100, false, false, 0, 16, 59, true, true},
      {"17:00", 100, false, false, 0, 17, 0, true, false},
      {"04:59", 100, false, false, 0, 4, 59, true, false},
  };
  for (const Row& row : rows) {
    DayRig r;
    r.set_time(at(2026, 1, 7, row.hour, row.minute));
    r.e.run_clock = row.run_clock;
    r.e.block.calendar = row.calendar;
    r.s.calendar_read = row.calendar_read;
    r.env.clear = row.clear;
    // Idle time is passed in by the caller, while the stage is asked of the environment.
    EXPECT_EQ(briefing_due(r.d(), row.idle), row.due) << row.name;
  }
  DayRig r;
  r.set_time(at(2026, 1, 7, 9, 0));
  // Every other condition is met here, so only today's stored date refuses the briefing.
  r.e.block.last_briefing = "2026-01-07";
  EXPECT_FALSE(briefing_due(r.d(), 0.0));
}

// Two hours must be exceeded, not just reached: 7200 seconds refuse and 7201 allow. The work
// figure then stays put, so the later refusals come from the hour, one second before 18:00, and
// from the busy stage.
TEST(HelperTick, WrapUpNeedsTwoHoursAtTheComputer) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 23, 30));
  r.e.block.work_date = "2026-01-07";
  r.e.block.work_secs = 7200;
  EXPECT_FALSE(wrap_up_due(r.d()));
  r.e.block.work_secs = 7201;
  EXPECT_TRUE(wrap_up_due(r.d()));
  r.set_time(at(2026, 1, 7, 17, 59, 59));
  EXPECT_FALSE(wrap_up_due(r.d()));
  r.set_time(at(2026, 1, 7, 18, 0));
  r.env.clear = false;
  EXPECT_FALSE(wrap_up_due(r.d()));
}

// Morning starts at 5:00 and ends before 12:00, and only then is a stretch offered; 4:59 still
// counts as evening. Without a name, the greeting asks for one.
TEST(StartOfDay, GreetingByTheTimeOnceADate) {
  struct Row {
    int hour, minute;
    std::optional<std::string> name;
    std::string want;
    bool stretch;
  };
  const Row rows[] = {
      {11, 59, "Sam", "Good morning, Sam!", true},
      {12, 0, "Sam", "Good afternoon, Sam!", false},
      {4, 59, "Sam", "Good evening, Sam!", false},
      {18, 0, std::nullopt, "Good evening! What's your name? Tell me with \"my name is ...\"", false},
      {5, 0, std::nullopt, "Good morning! What's your name? Tell me with \"my name is ...\"", true},
  };
  for (const Row& row : rows) {
    DayRig r;
    r.set_time(at(2026, 1, 7, row.hour, row.minute));
    r.e.block.name = row.name;
    // The calm start would add a second line and break the comparison with a single greeting.
    r.e.block.calm_start = false;
    std::optional<DayGreeting> g = start_of_day(r.s, r.e.block, r.e.clock);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->lines, std::vector<std::string>{row.want});
    EXPECT_EQ(g->stretch, row.stretch) << row.hour;
    EXPECT_TRUE(r.s.day_started);
    EXPECT_EQ(r.e.block.last_greeted, "2026-01-07");
    // A second start on the same date greets no more.
    DayState again;
    // The state is new, as after a restart, so the refusal can only come from the date kept in the
    // block.
    EXPECT_FALSE(start_of_day(again, r.e.block, r.e.clock));
  }
}

TEST(StartOfDay, CalmStartAddsItsLine) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 9, 0));
  r.e.block.name = "Sam";
  r.e.block.calm_start = true;
  std::optional<DayGreeting> g = start_of_day(r.s, r.e.block, r.e.clock);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->lines.size(), 2u);
  EXPECT_EQ(g->lines[1].rfind("I'll keep things calm and quiet till you say hi.", 0), 0u);
}

// The night runs from 23:00 up to 5:00, and the second argument picks the moment. At 2:00 a value
// below 0.5 gives the nap and 0.5 gives the yawn, but at 23:30 even 0.1 gives the yawn.
TEST(StartOfDay, NightMoments) {
  EXPECT_FALSE(night_moment(22 * 3600 + 59 * 60, 0.1f));
  EXPECT_FALSE(night_moment(5 * 3600, 0.1f));
  auto late = night_moment(23 * 3600 + 30 * 60, 0.1f);
  ASSERT_TRUE(late);
  EXPECT_STREQ(late->line, "*yawn* It's getting late...");
  EXPECT_EQ(late->activity, 4);
  auto nap = night_moment(2 * 3600, 0.49f);
  ASSERT_TRUE(nap);
  EXPECT_STREQ(nap->line, "So sleepy... just a little nap.");
  EXPECT_EQ(nap->activity, 1);
  EXPECT_EQ(night_moment(2 * 3600, 0.5f)->activity, 4);
}

}  // namespace
}  // namespace zeppik::day::testing
