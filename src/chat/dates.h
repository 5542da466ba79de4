#pragma once
// Calendar arithmetic of the to-do list and the days of the chat's time grammar (with time_words.h): the due-date
// parser (days, dates, parts of the day at their fixed hours, clock times, repeats, and what cannot be), ticking off
// and repeats, the phrases that say when a to-do or a reminder is due, and the two orderings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/memory/helpers.h"
#include "src/memory/todo.h"

namespace zeppik::chat {

// The local date and time of day a parse or a phrase is made against.
struct LocalNow {
  CalendarDate date;
  TimeOfDay time;
};
LocalNow local_now(const WallClock& clock);
LocalNow local_at(const WallClock& clock, std::int64_t unix_seconds);

std::int64_t days_from_date(const CalendarDate& d);
CalendarDate date_from_days(std::int64_t days);
CalendarDate add_days(const CalendarDate& d, std::int64_t n);
int weekday_of(const CalendarDate& d);  // 0 Sunday ... 6 Saturday
bool date_before(const CalendarDate& a, const CalendarDate& b);

struct DueParse {
  Todo todo;
  bool has_day = false;
  // What cannot be about the date or time, as the chat says it ("February has no 30th."); empty when all can be.
  std::string fault;
  // Byte ranges of the words read as the date, time and repeat (the title is the rest).
  std::vector<std::pair<std::size_t, std::size_t>> used;
};
DueParse parse_due_date(std::string_view text, const LocalNow& now);

std::optional<unsigned> month_name_word(std::string_view token);
std::optional<int> weekday_name_word(std::string_view token);  // 0 Sunday ... 6 Saturday
std::optional<unsigned> day_of_month_word(std::string_view token);
// "1st", "22nd", "3rd", "14th": an ordinal number of any size (checked against the month by the caller).
std::optional<unsigned> ordinal_word(std::string_view token);
// "February has no 30th.", "No month has a 32nd."
std::string no_such_day_line(unsigned month, unsigned day);
std::optional<unsigned> count_word(std::string_view token);
std::optional<std::uint32_t> clock_time_from_parts(std::uint32_t hour, std::uint32_t minute, std::string_view suffix);
std::optional<std::uint32_t> parse_clock_word(std::string_view token);

void complete_todo(Todo& todo, const CalendarDate& today);
bool roll_forward_todo(Todo& todo, const CalendarDate& today);
std::optional<std::string> repeat_phrase(TodoRepeat repeat, const std::optional<CalendarDate>& date);
std::string clock_text(const TimeOfDay& t);
std::optional<std::string> describe_todo_due(const Todo& todo, const LocalNow& now);
std::string todo_label(const Todo& todo, const LocalNow& now);
std::optional<std::string> todo_today_line(const Todo& todo, const CalendarDate& today);
// Less-than of the to-do ordering (dateless first, then by date; all-day before timed, then by time).
bool todo_order(const Todo& a, const Todo& b);

}  // namespace zeppik::chat
