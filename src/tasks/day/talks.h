#pragma once
// What the day's helpers say: the morning briefing, the end-of-day wrap-up, the check-ins and their answers, the
// calendar replies and the stopwatch.
#include <cstdint>
#include <string>

#include "src/tasks/day/day_env.h"

namespace zeppik::day {

// The meetings line of the briefing (only while the calendar is watched).
std::optional<std::string> meetings_line(const Day& d);
void morning_briefing(Day& d);
void end_of_day_wrap_up(Day& d);

// The daily mood and gratitude questions and the afternoon list nudge; at most one per frame.
void check_in_step(Day& d);

std::string add_mood_entry(Day& d, std::uint8_t mood);
std::string summarize_recent_moods(const std::vector<MoodEntry>& moods);
void add_journal_entry(Day& d, std::string text);
std::string gratitude_list_reply(const std::vector<JournalEntry>& journal);

std::string coming_up_reply(const Day& d);
// What the calendar holds on the day `days_ahead` days from today (0 today, 1 tomorrow): its all-day events and its
// timed ones; "still reading" until the first reading is in.
std::string day_agenda_reply(const Day& d, int days_ahead);
// The answer to a question about the calendar: `days_ahead` as for day_agenda_reply, or -1 for what is coming up.
// Asked before the first reading is in, the question is kept and answered by answer_awaited_calendar_question.
std::string calendar_question_reply(Day& d, int days_ahead);
// Once the reading is in: says the answer to the question kept while it was read, if there is one.
void answer_awaited_calendar_question(Day& d);
// Opens the link of the earliest meeting that has not ended, and says how it went.
std::string open_meeting_link(Day& d);
// action: 0 start, 1 stop, any other value checks.
std::string stopwatch_reply(Day& d, std::uint32_t action);

// What the character says when the calendar cannot be read on this system.
inline constexpr const char* kNoCalendarLine =
    "I can't find a calendar I can read on this computer, so I can't give you heads-ups before meetings.";

}  // namespace zeppik::day
