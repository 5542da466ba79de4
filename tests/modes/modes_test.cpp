/*
 * Runs the mode rules as tables: hour labels, work hours, the schedule's switches, meeting
 * windows, nudges and mode texts. The functions get everything they need as arguments, the
 * weekday, hour and earlier schedule state included, so no clock or running app is involved. Rows
 * in the larger tables carry a name that is printed when they fail.
 */
#include <gtest/gtest.h>

#include "src/modes/modes.h"

namespace zeppik::modes {
namespace {

TEST(HourLabels, TwelveHourClock) {
  const struct {
    uint32_t hour;
    const char* label;
  } cases[] = {{0, "12 am"}, {1, "1 am"}, {11, "11 am"}, {12, "12 pm"}, {13, "1 pm"}, {23, "11 pm"}};
  for (const auto& c : cases) EXPECT_EQ(format_hour_am_pm(c.hour), c.label) << c.hour;
  // The index is the hour, 0 to 23. Midnight and noon both read 12, since hour 0 and hour 12 have
  // no 0 on a twelve-hour clock.
  const auto all = hour_choices();
  EXPECT_EQ(all[0], "12 am");
  EXPECT_EQ(all[12], "12 pm");
  EXPECT_EQ(all[23], "11 pm");
}

// Weekdays count from Monday (0) to Sunday (6).
TEST(WorkHours, EdgesOfTheDayAndTheWeek) {
  // The end hour is outside: 16:59 counts for 9 to 17, 17:00 does not. Hours with start after end
  // run past midnight and belong to the day they began, so Saturday 05:00 still counts as Friday's
  // night, while Monday 05:00 would be Sunday's and does not. Equal start and end give no work
  // hours.
  const struct {
    const char* name;
    int weekday, hour;
    uint32_t start, end;
    bool inside;
  } cases[] = {
      {"Friday 16:59", 4, 16, 9, 17, true},
      {"Friday 17:00", 4, 17, 9, 17, false},
      {"Friday 9:00", 4, 9, 9, 17, true},
      {"Saturday 10:00", 5, 10, 9, 17, false},
      {"Monday 23:00 overnight", 0, 23, 22, 6, true},
      {"Tuesday 05:00 overnight", 1, 5, 22, 6, true},
      {"Monday 05:00 overnight", 0, 5, 22, 6, false},
      {"Saturday 05:00 overnight", 5, 5, 22, 6, true},
      {"Saturday 23:00 overnight", 5, 23, 22, 6, false},
      {"Sunday 05:00 overnight", 6, 5, 22, 6, false},
      {"Wednesday 12:00 overnight", 2, 12, 22, 6, false},
      {"equal hours", 2, 9, 9, 9, false},
  };
  for (const auto& c : cases) EXPECT_EQ(inside_work_hours(c.weekday, c.hour, c.start, c.end), c.inside) << c.name;
}

TEST(WorkSchedule, SwitchesOnChangesAndLeavesHandPickedModes) {
  using S = ScheduleSwitch;
  // State 2 is the first check, 0 means the last check was outside the hours and 1 inside. Play
  // gives way when the hours begin (0 to inside) but not on a first check or while they go on.
  // Work ends by itself only if by_schedule is set, so a mode picked by hand stays.
  const struct {
    const char* name;
    uint8_t state;
    bool inside;
    AppMode mode;
    bool by_schedule;
    S expect;
  } cases[] = {
      {"first check inside in Companion", 2, true, AppMode::Companion, false, S::to_work},
      {"first check inside in Play", 2, true, AppMode::Play, false, S::none},
      {"first check outside in scheduled Work", 2, false, AppMode::Work, true, S::to_companion},
      {"first check outside in hand-picked Work", 2, false, AppMode::Work, false, S::none},
      {"hours begin in Play", 0, true, AppMode::Play, false, S::to_work},
      {"still inside after Play by hand", 1, true, AppMode::Play, false, S::none},
      {"hours end in scheduled Work", 1, false, AppMode::Work, true, S::to_companion},
      {"hours end in hand-picked Work", 1, false, AppMode::Work, false, S::none},
      {"still outside", 0, false, AppMode::Work, true, S::none},
  };
  for (const auto& c : cases) EXPECT_EQ(schedule_switch(c.state, c.inside, c.mode, c.by_schedule), c.expect) << c.name;
}

TEST(Meetings, AWindowWiderThan300PointsCounts) {
  // The width must exceed 300: 300 fails and 301 passes. One matching window among others is
  // enough.
  EXPECT_FALSE(meeting_window_open({WindowInfo{"zoom", 1, 0, 0, 300, 400}}));
  EXPECT_TRUE(meeting_window_open({WindowInfo{"zoom", 1, 0, 0, 301, 400}}));
  EXPECT_TRUE(meeting_window_open({WindowInfo{"Firefox", 2, 0, 0, 900, 400}, WindowInfo{"Microsoft Teams", 1, 0, 0, 800, 600}}));
  EXPECT_FALSE(meeting_window_open({WindowInfo{"Firefox", 2, 0, 0, 900, 400}}));
  EXPECT_FALSE(is_meeting_app("zoo"));  // exact names only
}

TEST(Nudges, ListsAndLines) {
  for (const char* app : {"Spotify", "spotify", "Discord", "discord", "Telegram", "Slack", "Steam"})
    EXPECT_TRUE(is_distracting_app(app)) << app;
  EXPECT_FALSE(is_distracting_app("Terminal"));
  EXPECT_EQ(nudge_line("Spotify"), "Psst... Spotify? Back to work?");
  EXPECT_EQ(welcome_back_line(std::string("Sam")), "Welcome back, Sam!");
  EXPECT_EQ(welcome_back_line(std::nullopt), "Welcome back!");
}

TEST(ModeTexts, NamesDescriptionsAndNotices) {
  EXPECT_EQ(describe_line(AppMode::Work), "Work mode: Stay focused and organized.");
  EXPECT_EQ(already_line(AppMode::Play), "We're already in Play mode.");
  EXPECT_EQ(notice_text(AppMode::Companion), "Companion mode");
  // A value outside the enum falls back to Companion's texts.
  EXPECT_EQ(mode_text(static_cast<AppMode>(7)).name, "Companion");
}

}  // namespace
}  // namespace zeppik::modes
