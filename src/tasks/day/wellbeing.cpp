/*
 * Keeps running totals for the day (computer time, breaks, focus time, water) and turns them into
 * nudges, replies and a dated record. The totals live in the persistent block beside the date they
 * belong to; a writer that finds another date there starts its total over. advance_computer_time
 * drives the continuous-use clock, and smart_break_step compares that clock with marks left at the
 * last nudge. refresh_day_stats condenses the totals into one record per date at the end of the
 * days list, where day_stats_for finds it.
 */
#include "src/tasks/day/wellbeing.h"

#include <cstdint>

#include "platform/mathx.h"
#include "src/chat/reminders.h"
#include "src/memory/helpers.h"

namespace zeppik::day {

namespace {

std::uint32_t whole_minutes(double seconds) {
  return sat_cast<std::uint32_t>(seconds / 60.0);
}

std::string plural(std::uint64_t n, std::string_view word) {
  return std::string(word) + (n == 1 ? "" : "s");
}

}  // namespace

void advance_computer_time(Day& d, float dt, std::optional<double> idle) {
  PersistentBlock& b = d.cx.block;
  const std::string today = today_date_key(d.cx.clock);
  // A new date clears the day's totals but not the stretch of continuous use, so a session running
  // past midnight still leads to its nudges.
  if (b.work_date != today) {
    b.work_date = today;
    b.work_secs = 0;
    b.breaks_today = 0;
  }
  if (!idle) return;  // no reading this frame: the clocks wait
  // Idle times from 60 to 180 seconds fall between the two branches: they add nothing, but the
  // stretch goes on from where it was.
  if (*idle < 60) {
    b.work_secs += static_cast<double>(dt);
    d.s.continuous_use_secs += dt;
  } else if (*idle > 180 && d.s.continuous_use_secs > 0) {
    if (d.s.continuous_use_secs > 600) ++b.breaks_today;
    d.s.break_nudge_given = false;
    d.s.continuous_use_secs = 0;
    // The marks are positions on the continuous-use clock and must return to zero with it. A mark
    // left at 2,400 would hold back the next eye break until 3,600 seconds instead of 1,200.
    d.s.eye_break_mark = 0;
    d.s.posture_mark = 0;
  }
}

void smart_break_step(Day& d) {
  const PersistentBlock& b = d.cx.block;
  DayState& s = d.s;
  const float c = s.continuous_use_secs;
  // The mark stays put while the setting is off, so turning it on after 1,500 seconds with the
  // mark at 0 fires at once.
  if (b.eye_breaks && c - s.eye_break_mark > 1200) {
    s.eye_break_mark = c;
    s.eye_break_until = d.cx.now + 20;
    chat::fire_due_reminders(d.cx, "Eye break! Look at something far away for 20 seconds.", {chat::FollowUp{6, 0}});
  }
  // Closes the break 20 seconds after it began, even if the setting was turned off meanwhile.
  if (s.eye_break_until && d.cx.now > *s.eye_break_until) {
    s.eye_break_until.reset();
    d.cx.host.say_casually("Done! Eyes refreshed.");
  }
  if (b.posture && c - s.posture_mark > 2700) {
    s.posture_mark = c;
    chat::fire_due_reminders(d.cx, "Posture check! Sit up tall, shoulders back.", {chat::FollowUp{4, 0}});
  }
  // Given once a stretch: the flag is cleared only when a long pause ends the stretch.
  if (c > 3600 && b.break_nudge && !s.break_nudge_given) {
    s.break_nudge_given = true;
    chat::fire_due_reminders(d.cx, "You've been at it for an hour. Time for a little break?", {chat::FollowUp{4, 0}});
  }
}

void count_focus_seconds(Day& d, float dt, bool focus_runs) {
  if (!focus_runs) return;
  PersistentBlock& b = d.cx.block;
  const std::string today = today_date_key(d.cx.clock);
  if (b.focus_date == today) {
    b.focus_secs += static_cast<double>(dt);
  } else {
    b.focus_date = today;
    // The first frame of a new date is counted as well, so the total starts at dt and not at zero.
    b.focus_secs = static_cast<double>(dt);
  }
}

DayStats build_today_stats(const Day& d) {
  const PersistentBlock& b = d.cx.block;
  DayStats t;
  t.date = today_date_key(d.cx.clock);
  for (const Todo& todo : b.todos)
    if (todo.done_on == t.date) ++t.todos_done;
  // Totals under another date are left out, so a record built before today's first count does not
  // take over yesterday's figures.
  if (b.work_date == t.date) {
    t.minutes = whole_minutes(b.work_secs);
    t.breaks = b.breaks_today;
  }
  t.water = b.water_date == t.date ? b.water_today : 0;
  t.stretches = b.stretch_date == t.date ? b.stretches_today : 0;
  t.steps = steps_today(b, d.cx.clock);
  t.focus_minutes = b.focus_date == t.date ? whole_minutes(b.focus_secs) : 0;
  return t;
}

void refresh_day_stats(Day& d, float dt) {
  d.s.day_stats_countdown -= dt;
  if (d.s.day_stats_countdown > 0) return;
  d.s.day_stats_countdown = 30;
  DayStats t = build_today_stats(d);
  std::vector<DayStats>& days = d.cx.block.days;
  if (!days.empty() && days.back().date == t.date) {
    // Done to-dos can be cleared from the list during the day. With five done and then cleared,
    // the rebuild counts 0 and the record keeps 5.
    if (days.back().todos_done > t.todos_done) t.todos_done = days.back().todos_done;
    days.back() = std::move(t);
  } else {
    days.push_back(std::move(t));
  }
  // New records go on the end, so the oldest ones are dropped from the front.
  if (days.size() > 14) days.erase(days.begin(), days.end() - 14);
}

// The pointer leads into block.days and must not be kept across refresh_day_stats, which can move
// or overwrite the records. Null when the date has no record.
const DayStats* day_stats_for(const PersistentBlock& block, const std::string& date) {
  for (const DayStats& s : block.days)
    if (s.date == date) return &s;
  return nullptr;
}

std::string log_water_glass(Day& d) {
  PersistentBlock& b = d.cx.block;
  const std::string today = today_date_key(d.cx.clock);
  std::uint32_t n = 1;
  if (b.water_date != today) {
    b.water_date = today;
    b.water_today = 1;
  } else {
    n = b.water_today == UINT32_MAX ? UINT32_MAX : b.water_today + 1;
    b.water_today = n;
    // Equality, not "at least", lets the streak grow once a day: the 8th glass adds to it, the 9th
    // falls through to the plain reply. The count stops at its maximum, so it cannot wrap and pass
    // 8 again.
    if (n == kWaterGoal) {
      ++b.water_streak;
      d.cx.host.play_quirk(10);
      return "That's " + std::to_string(kWaterGoal) + " glasses! Goal reached. " + std::to_string(b.water_streak) + " " +
             plural(b.water_streak, "day") + " in a row!";
    }
  }
  // The subtraction is unsigned and would wrap above the goal; 3 glasses leave 5, and 9 leave 0.
  const std::uint32_t left = n >= kWaterGoal ? 0 : kWaterGoal - n;
  return "Glass number " + std::to_string(n) + "! " + std::to_string(left) + " to go today.";
}

std::string water_count_reply(const PersistentBlock& b, const WallClock& clock) {
  const std::uint32_t count = b.water_date == today_date_key(clock) ? b.water_today : 0;
  return std::to_string(count) + " of " + std::to_string(kWaterGoal) + " glasses of water today. Streak: " +
         std::to_string(b.water_streak) + " " + plural(b.water_streak, "day") + ".";
}

std::string hours_and_minutes(double seconds) {
  const std::uint32_t m = whole_minutes(seconds);
  const std::uint32_t mm = m % 60;
  return std::to_string(m / 60) + "h " + (mm < 10 ? "0" : "") + std::to_string(mm) + "m";
}

std::string screen_time_reply(const PersistentBlock& b) {
  return "You've been at the computer for " + hours_and_minutes(b.work_secs) + " today, with " +
         std::to_string(b.breaks_today) + " " + plural(b.breaks_today, "break") + ".";
}

std::vector<std::string> today_figure_lines(const PersistentBlock& b, const WallClock& clock) {
  return {screen_time_reply(b), water_count_reply(b, clock),
          "Stretches today: " + std::to_string(b.stretches_today) + " (streak: " + std::to_string(b.stretch_streak) +
              " " + plural(b.stretch_streak, "day") + ")"};
}

}  // namespace zeppik::day
