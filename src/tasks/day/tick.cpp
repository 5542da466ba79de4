/*
 * Decides on each tick which of the day's helpers act, and greets the user on a new date. The tick
 * moves the counters on before it tests the briefing and the wrap-up. Those two tests change
 * nothing themselves; they compare date keys held in the block. The greeting and the late-night
 * moment are separate from the tick and work from their arguments alone.
 */
#include "src/tasks/day/tick.h"

#include "src/chat/dates.h"
#include "src/memory/helpers.h"
#include "src/tasks/day/calendar.h"
#include "src/tasks/day/talks.h"
#include "src/tasks/day/watchers.h"
#include "src/tasks/day/wellbeing.h"

namespace zeppik::day {

bool briefing_due(Day& d, std::optional<double> idle) {
  const PersistentBlock& b = d.cx.block;
  if (!b.briefing) return false;
  const chat::LocalNow now = chat::local_now(d.cx.clock);
  if (b.last_briefing == date_text(now.date)) return false;
  if (now.time.seconds < 5 * 3600 || now.time.seconds >= 17 * 3600) return false;
  if (d.cx.now < 12) return false;
  if (b.calendar && !d.s.calendar_read && !(d.cx.now > 45)) return false;
  // An unknown idle time counts as away, so the briefing waits.
  if (!idle || *idle > 60) return false;
  return d.env.stage_is_clear();
}

bool wrap_up_due(Day& d) {
  const PersistentBlock& b = d.cx.block;
  if (!b.wrap_up) return false;
  const chat::LocalNow now = chat::local_now(d.cx.clock);
  const std::string today = date_text(now.date);
  if (now.time.seconds < 18 * 3600 || b.last_summary == today) return false;
  // work_secs belongs to work_date, so yesterday's total cannot set off today's wrap-up. Exactly
  // 7200 seconds is not yet enough.
  if (b.work_date != today || !(b.work_secs > 7200)) return false;
  return d.env.stage_is_clear();
}

void run_helper_tick(Day& d, float dt, const std::function<void()>& web_calls_and_todos) {
  advance_computer_time(d, dt, d.env.idle_seconds());
  smart_break_step(d);
  if (web_calls_and_todos) web_calls_and_todos();
  count_focus_seconds(d, dt, d.env.focus_time_runs());
  refresh_day_stats(d, dt);
  // The idle time is read afresh for the briefing.
  if (briefing_due(d, d.env.idle_seconds())) morning_briefing(d);
  if (wrap_up_due(d)) end_of_day_wrap_up(d);
  if (d.cx.block.calendar) calendar_step(d, dt);
  if (d.cx.block.download_alerts) downloads_step(d, dt);
  health_step(d, dt);
  // Runs after downloads_step, so a question about a finished download set in this tick holds the
  // check-ins back.
  check_in_step(d);
}

std::optional<DayGreeting> start_of_day(DayState& s, PersistentBlock& block, const WallClock& clock) {
  s.day_started = true;
  const chat::LocalNow now = chat::local_now(clock);
  const std::string today = date_text(now.date);
  if (block.last_greeted == today) return std::nullopt;
  block.last_greeted = today;
  const std::uint32_t t = now.time.seconds;
  const char* greeting = t >= 5 * 3600 && t < 12 * 3600    ? "Good morning"
                         : t >= 12 * 3600 && t < 18 * 3600 ? "Good afternoon"
                                                           : "Good evening";
  DayGreeting g;
  if (block.name && !block.name->empty())
    g.lines.push_back(std::string(greeting) + ", " + *block.name + "!");
  else
    g.lines.push_back(std::string(greeting) + "! What's your name? Tell me with \"my name is ...\"");
  if (block.calm_start)
    g.lines.push_back(
        "I'll keep things calm and quiet till you say hi. Sound is off: the speaker button at the top of the chat "
        "turns it on.");
  const std::uint32_t hour = t / 3600;
  // The same span as "Good morning": 11:59:59 is 43199 seconds, which gives hour 11.
  g.stretch = hour >= 5 && hour <= 11;
  return g;
}

std::optional<NightMoment> night_moment(std::uint32_t t, float u) {
  if (t >= 5 * 3600 && t < 23 * 3600) return std::nullopt;
  // At 02:00, u = 0.3 gives the nap and 0.7 the yawn; at 23:30 u plays no part.
  if (t < 5 * 3600 && u < 0.5f) return NightMoment{"So sleepy... just a little nap.", 1};
  return NightMoment{"*yawn* It's getting late...", 4};
}

}  // namespace zeppik::day
