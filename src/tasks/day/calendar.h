#pragma once
// The calendar watch: reading the events every three minutes on a worker, heads-ups before meetings, the offer to
// open a meeting's link, and the flag of a meeting under way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/tasks/day/day_env.h"

namespace zeppik::day {

// One line of the calendar reading: title, start, end and about text joined by tabs.
std::optional<chat::RawCalendarEvent> parse_event_line(std::string_view line);
// The reading's output: "ok" and event lines, "permission…", or anything else ("unread").
CalendarAnswer parse_calendar_output(std::string_view output);
// Seconds from now to the local midnight a week after tomorrow's (so that a named day of the coming week can be
// answered), but at least four hours.
std::int64_t calendar_horizon(const WallClock& clock);
// The events of an answer on the run clock, sorted by start, with their meeting links.
std::vector<CalendarEvent> calendar_events_from_answer(const std::vector<chat::RawCalendarEvent>& raw,
                                                       double now_unix, float run_clock);

// The all-day events of an answer, on the local days they cover.
std::vector<AllDayEvent> all_day_events_from_answer(const std::vector<chat::RawCalendarEvent>& raw,
                                                    const WallClock& clock);

bool event_starts_soon(const chat::TickEvent& e, float now, const std::deque<EventKey>& announced);
bool event_in_progress(const chat::TickEvent& e, float now, const std::deque<EventKey>& announced);
// "Standup in 5 min!", "Standup now!".
std::string heads_up_line(const chat::TickEvent& e, float now);

// The tick's calendar step, while the calendar is watched.
void calendar_step(Day& d, float dt);
// The calendar switch (chat and settings): on reads again at once; off drops the events and ends the meeting flag.
void set_calendar_watch(Day& d, bool on);
// The wall clock jumped (sleep): the events are read again.
void forget_calendar_reading(DayState& s);

}  // namespace zeppik::day
