/*
 * Turns to-do records into one-line text and back. format_todo_value writes seven fields joined by
 * '|', with the title last, and may append a web call after 0x1F; that call is itself eight
 * escaped pieces joined by 0x1E. parse_todo_value undoes this in the same order, so the writers,
 * the readers and the two word tables have to change together. A missing separator rejects the
 * whole value, while an unreadable date, time or web call only leaves that part unset.
 */
#include "src/memory/todo.h"

#include <array>
#include <cstdio>

#include "src/base/dates.h"
#include "src/memory/values.h"

namespace zeppik {

using namespace statefile;

namespace {
constexpr char kRecordSep = '\x1E';
constexpr char kUnitSep = '\x1F';

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}
// Has no overflow or digit check: callers run all_digits first and pass at most four digits, so
// 9999 is the largest result.
unsigned digits_value(std::string_view s) {
  unsigned v = 0;
  for (char c : s) v = v * 10 + static_cast<unsigned>(c - '0');
  return v;
}
}  // namespace

bool is_valid_date(std::int32_t year, unsigned month, unsigned day) { return base::is_valid_date(year, month, day); }

std::optional<CalendarDate> parse_date_text(std::string_view s) {
  // The length is tested first, which keeps the two index reads within the text.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto y = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
  if (!all_digits(y) || !all_digits(m) || !all_digits(d)) return std::nullopt;
  // Two digits give at most 99, so the narrowing to eight bits loses nothing.
  CalendarDate out{static_cast<std::int32_t>(digits_value(y)), static_cast<std::uint8_t>(digits_value(m)),
           static_cast<std::uint8_t>(digits_value(d))};
  if (!is_valid_date(out.year, out.month, out.day)) return std::nullopt;
  return out;
}

std::string date_text(const CalendarDate& d) {
  const int year = d.year;
  const unsigned month = d.month, day = d.day;
  // Values too wide for the fixed ten-character layout go through snprintf, which widens the field
  // instead of cutting digits. parse_date_text does not accept such longer text.
  if (year < 0 || year > 9999 || month > 99 || day > 99) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year, month, day);
    return buf;
  }
  // Asked several times a frame (today's date against the ones kept): the digits are written out directly.
  std::string text = "0000-00-00";
  // Fills n places from the right, taking the lowest digit each time, so 7 in two places becomes
  // "07".
  auto digits = [&text](std::size_t at, unsigned v, int n) {
    for (int i = n - 1; i >= 0; --i, v /= 10) text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
  };
  digits(0, static_cast<unsigned>(year), 4);
  digits(5, month, 2);
  digits(8, day, 2);
  return text;
}

std::optional<TimeOfDay> parse_time_text(std::string_view s) {
  if (s.size() != 5 || s[2] != ':') return std::nullopt;
  auto h = s.substr(0, 2), m = s.substr(3, 2);
  if (!all_digits(h) || !all_digits(m)) return std::nullopt;
  unsigned hh = digits_value(h), mm = digits_value(m);
  if (hh > 23 || mm > 59) return std::nullopt;
  // "09:30" becomes 9 * 3600 + 30 * 60 = 34200 seconds.
  return TimeOfDay{hh * 3600 + mm * 60, 0};
}

std::string time_text(const TimeOfDay& t) {
  // The remainder keeps the hour below 24. Seconds are cut, not rounded: 34259 prints as "09:30"
  // and would read back as 34200.
  unsigned s = t.seconds % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u:%02u", s / 3600, (s / 60) % 60);
  return buf;
}

namespace {
// Positions in both tables are the enum values. The writers index by enum and the parsers cast the
// found index back, so a reordered table would change the meaning of saved lines.
constexpr std::array<std::string_view, 5> kMethodWords = {"GET", "POST", "PUT", "PATCH", "DELETE"};
constexpr std::array<std::string_view, 5> kRepeatWords = {"never", "daily", "weekdays", "weekly", "monthly"};
}  // namespace

std::string_view api_method_word(ApiMethod m) {
  auto i = static_cast<std::size_t>(m);
  // A value outside the enum is written as the first word, which keeps the lookup within the
  // table.
  return i < kMethodWords.size() ? kMethodWords[i] : kMethodWords[0];
}

std::string_view todo_repeat_word(TodoRepeat r) {
  auto i = static_cast<std::size_t>(r);
  return i < kRepeatWords.size() ? kRepeatWords[i] : kRepeatWords[0];
}

ApiCall clone_api_call(const ApiCall& call) { return call; }

bool api_calls_equal(const ApiCall& a, const ApiCall& b) { return a == b; }

// Removing both separators here is what lets the readers split on them before unescaping. The
// backslash must be doubled as well, or a typed backslash followed by 'n' would come back as a
// line feed.
std::string escape_field_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case kRecordSep:
      case kUnitSep: break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape_field_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lone backslash at the end is dropped
    // Stepping past the escaped character stops it from starting another escape: two backslashes
    // and an 'n' read as one backslash and an 'n', not as a line feed.
    char n = text[++i];
    out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

std::string format_api_call_field(const ApiCall& c) {
  std::string out = escape_field_text(api_method_word(c.method));
  // The order here is the order in which parse_api_call_field assigns its pieces. The list holds
  // pointers, so the strings are not copied.
  for (const std::string* t : {&c.url, &c.url_vault_item, &c.headers, &c.body, &c.secret_header, &c.secret_prefix,
                               &c.secret_vault_item}) {
    out += kRecordSep;
    out += escape_field_text(*t);
  }
  return out;
}

std::optional<ApiCall> parse_api_call_field(std::string_view text) {
  std::array<std::string, 8> pieces;
  std::size_t n = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(kRecordSep, start);
    if (n == pieces.size()) return std::nullopt;  // more than eight pieces
    // Splitting comes before unescaping. When the text ends in a separator, start equals the
    // length and the slice is an empty piece, so empty trailing fields still count towards the
    // eight.
    pieces[n++] = unescape_field_text(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (n != pieces.size()) return std::nullopt;
  ApiCall call;
  bool known = false;
  // Matching is exact and case-sensitive. An unknown word rejects the call instead of falling back
  // to GET as api_method_word does.
  for (std::size_t i = 0; i < kMethodWords.size(); ++i)
    if (pieces[0] == kMethodWords[i]) {
      call.method = static_cast<ApiMethod>(i);
      known = true;
    }
  if (!known) return std::nullopt;
  call.url = std::move(pieces[1]);
  call.url_vault_item = std::move(pieces[2]);
  call.headers = std::move(pieces[3]);
  call.body = std::move(pieces[4]);
  call.secret_header = std::move(pieces[5]);
  call.secret_prefix = std::move(pieces[6]);
  call.secret_vault_item = std::move(pieces[7]);
  return call;
}

namespace {
// Line feed, carriage return and 0x1F become blanks, so the first 0x1F always ends the title.
std::string clean_title(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == kUnitSep) c = ' ';
  return out;
}
std::string one_line_text(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}
}  // namespace

std::string format_todo_value(const Todo& t) {
  std::string out;
  out += t.done ? '1' : '0';
  out += '|';
  if (t.date) out += date_text(*t.date);
  out += '|';
  if (t.time) out += time_text(*t.time);
  out += '|';
  out += todo_repeat_word(t.repeat);
  // A monthly day beyond the date's own day is written out, since the date alone would lose it:
  // day 31 with a date of 2024-02-29 gives "monthly@31". Otherwise the suffix is left out and the
  // reader takes the day from the date.
  if (t.repeat == TodoRepeat::Monthly && t.date && t.monthly_day > t.date->day) {
    out += '@';
    out += std::to_string(t.monthly_day);
  }
  out += '|';
  out += one_line_text(t.done_on);
  out += '|';
  out += t.announced ? '1' : '0';
  out += '|';
  out += clean_title(t.title);
  if (t.api_call) {
    out += kUnitSep;
    out += format_api_call_field(*t.api_call);
  }
  return out;
}

std::optional<Todo> parse_todo_value(std::string_view v) {
  std::array<std::string_view, 7> f;
  std::size_t start = 0;
  // Only the first six bars separate fields. Any later bar stays in the last slice, so titles may
  // contain '|'.
  for (std::size_t i = 0; i < 6; ++i) {
    std::size_t bar = v.find('|', start);
    if (bar == std::string_view::npos) return std::nullopt;
    f[i] = v.substr(start, bar - start);
    start = bar + 1;
  }
  f[6] = v.substr(start);
  Todo t;
  t.done = f[0] == "1";
  // An empty field is how a missing date or time is written, and it fails to parse into exactly
  // that.
  t.date = parse_date_text(f[1]);
  t.time = parse_time_text(f[2]);
  std::string_view word = f[3], day;
  if (std::size_t at = word.find('@'); at != std::string_view::npos) {
    day = word.substr(at + 1);
    word = word.substr(0, at);
  }
  // An unrecognised word leaves the to-do non-repeating.
  t.repeat = TodoRepeat::Never;
  for (std::size_t i = 0; i < kRepeatWords.size(); ++i)
    if (word == kRepeatWords[i]) t.repeat = static_cast<TodoRepeat>(i);
  t.monthly_day = parse_u32(day).value_or(0);
  // Restores the day that the writer omits; a monthly to-do with no date stays at 0.
  if (t.repeat == TodoRepeat::Monthly && t.monthly_day == 0) t.monthly_day = t.date ? t.date->day : 0;
  t.done_on = std::string(f[4]);
  t.announced = f[5] == "1";
  std::string_view rest = f[6];
  std::size_t us = rest.find(kUnitSep);
  // Without a 0x1F, us is npos and the slice is the whole remainder.
  t.title = std::string(rest.substr(0, us));
  if (us != std::string_view::npos) t.api_call = parse_api_call_field(rest.substr(us + 1));
  return t;
}

// Splits at the first bar only, so the title keeps later ones; every other field stays at its
// default.
std::optional<Todo> parse_task_value(std::string_view v) {
  std::size_t bar = v.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  Todo t;
  t.done = v.substr(0, bar) == "1";
  t.title = std::string(v.substr(bar + 1));
  return t;
}

}  // namespace zeppik
