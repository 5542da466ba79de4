#pragma once
// The to-do record and its optional web call, with the escaping that keeps the web call's texts on one line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik {

// A calendar day.
struct CalendarDate {
  std::int32_t year = 1970;
  std::uint8_t month = 1;  // 1 to 12
  std::uint8_t day = 1;    // 1 to the month's length
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// A time of day: seconds since midnight (0 to 86399) and nanoseconds.
struct TimeOfDay {
  std::uint32_t seconds = 0;
  std::uint32_t nanos = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

bool is_valid_date(std::int32_t year, unsigned month, unsigned day);
// "YYYY-MM-DD" exactly (four, two and two digits), a real calendar day.
std::optional<CalendarDate> parse_date_text(std::string_view s);
std::string date_text(const CalendarDate& d);
// "HH:MM" on the 24-hour clock, exactly two digits each.
std::optional<TimeOfDay> parse_time_text(std::string_view s);
std::string time_text(const TimeOfDay& t);

enum class ApiMethod : std::uint8_t { Get = 0, Post = 1, Put = 2, Patch = 3, Delete = 4 };
std::string_view api_method_word(ApiMethod m);

// A web call made when a to-do falls due.
struct ApiCall {
  ApiMethod method = ApiMethod::Get;
  std::string url;
  std::string url_vault_item;
  std::string headers;
  std::string body;
  std::string secret_header;
  std::string secret_prefix;
  std::string secret_vault_item;
  friend bool operator==(const ApiCall&, const ApiCall&) = default;
};

ApiCall clone_api_call(const ApiCall& call);
bool api_calls_equal(const ApiCall& a, const ApiCall& b);

// `\` -> `\\`, line feed -> `\n`, carriage return -> `\r`; bytes 0x1E and 0x1F removed.
std::string escape_field_text(std::string_view text);
// `\n` -> line feed, `\r` -> carriage return, `\` + any other character -> that character; a final `\` is dropped.
std::string unescape_field_text(std::string_view text);

// The eight pieces (method word and seven texts), escaped and joined by 0x1E.
std::string format_api_call_field(const ApiCall& call);
std::optional<ApiCall> parse_api_call_field(std::string_view text);

enum class TodoRepeat : std::uint8_t { Never = 0, Daily = 1, Weekdays = 2, Weekly = 3, Monthly = 4 };
std::string_view todo_repeat_word(TodoRepeat r);

struct Todo {
  std::string title;
  std::string done_on;  // "%Y-%m-%d" of the last tick-off, empty when never
  std::optional<ApiCall> api_call;
  std::optional<TimeOfDay> time;
  std::optional<CalendarDate> date;
  std::uint32_t monthly_day = 0;  // 1 to 31 for a monthly to-do, 0 when none was recorded
  bool done = false;
  bool announced = false;
  TodoRepeat repeat = TodoRepeat::Never;
  friend bool operator==(const Todo&, const Todo&) = default;
};

// The value of a `todo` line and its reading (nullopt when the line is dropped).
std::string format_todo_value(const Todo& t);
std::optional<Todo> parse_todo_value(std::string_view value);
// The old `task = DONE|TITLE` line.
std::optional<Todo> parse_task_value(std::string_view value);

}  // namespace zeppik
