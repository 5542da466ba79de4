#pragma once
// Computer time, smart breaks, the day statistics and the two daily counters (water and stretches).
#include <optional>
#include <string>
#include <vector>

#include "src/tasks/day/day_env.h"

namespace zeppik::day {

inline constexpr std::uint32_t kWaterGoal = 8;

// Counts the frame as computer time when the last input was under a minute ago; a pause of over three minutes
// ends the stretch of continuous use (and counts a break when the stretch ran over ten minutes).
void advance_computer_time(Day& d, float dt, std::optional<double> idle);
// Eye breaks, posture checks and the hour nudge from the continuous-use clock.
void smart_break_step(Day& d);
// Focus time of today: counted while a focus session, quiet spell or work timer runs.
void count_focus_seconds(Day& d, float dt, bool focus_runs);

DayStats build_today_stats(const Day& d);
// Today's record, rebuilt every 30 seconds; the list keeps 14 days.
void refresh_day_stats(Day& d, float dt);
const DayStats* day_stats_for(const PersistentBlock& block, const std::string& date);

std::string log_water_glass(Day& d);
std::string water_count_reply(const PersistentBlock& block, const WallClock& clock);
std::string screen_time_reply(const PersistentBlock& block);
// The day's figures of the settings page: time at the computer, water, and stretches with their streak.
std::vector<std::string> today_figure_lines(const PersistentBlock& block, const WallClock& clock);
// "1h 05m": whole minutes of the seconds, hours and two-digit minutes.
std::string hours_and_minutes(double seconds);

}  // namespace zeppik::day
