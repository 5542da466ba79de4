#pragma once
// The one per-frame entry of the day's helpers and the start of the day.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/tasks/day/day_env.h"

namespace zeppik::day {

// In order: computer time, smart breaks, the web calls and due to-dos (handed in by the program), focus seconds,
// day statistics, briefing, wrap-up, calendar, downloads, health and check-ins.
void run_helper_tick(Day& d, float dt, const std::function<void()>& web_calls_and_todos);

// The briefing is due: on, not given today, 05:00 to 16:59:59, after 12 s of the run (45 s while the calendar is
// watched and unread), the user active in the last minute and the stage clear.
bool briefing_due(Day& d, std::optional<double> idle);
// The wrap-up is due: on, from 18:00, not given today, over two hours at the computer today, the stage clear.
bool wrap_up_due(Day& d);

// The greeting of a new day: the lines to say (none when already greeted today) and whether to stretch after.
struct DayGreeting {
  std::vector<std::string> lines;
  bool stretch = false;
};
// Runs once per run (it sets `day_started`) and once per local date (it sets `last_greeted`).
std::optional<DayGreeting> start_of_day(DayState& s, PersistentBlock& block, const WallClock& clock);

// The late-night moment: after 23:00 a yawn and a stretch, before 05:00 a yawn or (u < 0.5) a nap.
struct NightMoment {
  const char* line;
  std::uint8_t activity;  // 1 sleep, 4 stretch
};
std::optional<NightMoment> night_moment(std::uint32_t time_of_day, float u);

}  // namespace zeppik::day
