/*
 * Checks how a to-do typed as plain text becomes a title, a date, a time and a repeat rule, and
 * how such a to-do then moves on, is worded and is sorted. Small builders make dates, clock
 * readings and ready to-dos, and the current date or time is passed in, so no result depends on
 * the day the tests run. The parser table feeds text to parse_due_date; the completion and phrase
 * tests start from a built to-do and call the functions on it directly.
 */
#include <gtest/gtest.h>

#include "src/chat/dates.h"

namespace zeppik::chat {
namespace {

// The month and day are cast because braces refuse to narrow an int to a byte.
constexpr CalendarDate D(int y, int m, int d) {
  return CalendarDate{y, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(d)};
}
// Seconds since midnight: at(kWed, 9, 0, 1) gives 9 * 3600 + 1 = 32401, one second past nine.
LocalNow at(CalendarDate d, int h, int m = 0, int s = 0) {
  return LocalNow{d, TimeOfDay{static_cast<std::uint32_t>(h * 3600 + m * 60 + s), 0}};
}
// H(9, 30) is 34200. Being constexpr, it can also stand inside TimeOfDay{...}, where a plain int
// variable would be a narrowing conversion.
constexpr int H(int h, int m = 0) { return h * 3600 + m * 60; }

struct DueRow {
  const char* text;
  LocalNow now;
  const char* title;
  std::optional<CalendarDate> date;
  // Seconds since midnight, as H gives them; empty when the text names no time.
  std::optional<int> time;
  TodoRepeat repeat;
  // True when the words name a day or a repeat. "call mom at 5" gets a date from its time alone,
  // so its row has a date but false here.
  bool has_day;
};

// Wednesday 7 January 2026 unless a row says otherwise.
const CalendarDate kWed = D(2026, 1, 7);
const CalendarDate kFri = D(2026, 1, 9);
const CalendarDate kSat = D(2026, 1, 10);
const CalendarDate kMon = D(2026, 1, 12);

TEST(DueDateParser, Table) {
  // Without a day word, a time already past moves to tomorrow: "call mom at 5" gives the 8th at
  // 18:00 on the 7th, but the 7th at 16:00. "today at 5" stays on the 7th even at 18:00. A repeat
  // goes to its next turn: "every monday at 7" gives the 19th at 8:00 on Monday the 12th, and the
  // 12th at 6:00. "next friday" is the first Friday after today, so the 9th from Wednesday and the
  // 16th from Friday.
  const std::vector<DueRow> rows = {
      {"buy milk tomorrow", at(kWed, 9), "buy milk", D(2026, 1, 8), {}, TodoRepeat::Never, true},
      {"buy milk tmrw", at(kWed, 9), "buy milk", D(2026, 1, 8), {}, TodoRepeat::Never, true},
      {"call mom friday at 5", at(kFri, 9), "call mom", kFri, H(17), TodoRepeat::Never, true},
      {"call mom next friday at 5", at(kFri, 9), "call mom", D(2026, 1, 16), H(17), TodoRepeat::Never, true},
      {"call mom next friday", at(kWed, 9), "call mom", kFri, {}, TodoRepeat::Never, true},
      {"call mom at 5", at(kWed, 18), "call mom", D(2026, 1, 8), H(17), TodoRepeat::Never, false},
      {"call mom at 5", at(kWed, 16), "call mom", kWed, H(17), TodoRepeat::Never, false},
      {"call mom at 9", at(kWed, 8), "call mom", kWed, H(9), TodoRepeat::Never, false},
      {"call mom tonight at 9", at(kWed, 8), "call mom", kWed, H(21), TodoRepeat::Never, true},
      {"call mom today at 5", at(kWed, 18), "call mom", kWed, H(17), TodoRepeat::Never, true},
      {"standup every weekday 9:30am", at(kSat, 9), "standup", kMon, H(9, 30), TodoRepeat::Weekdays, true},
      {"gym every monday", at(kMon, 10), "gym", kMon, {}, TodoRepeat::Weekly, true},
      {"gym every monday at 7", at(kMon, 8), "gym", D(2026, 1, 19), H(7), TodoRepeat::Weekly, true},
      {"gym every monday at 7", at(kMon, 6), "gym", kMon, H(7), TodoRepeat::Weekly, true},
      {"gym every monday at 7am", at(kMon, 8), "gym", D(2026, 1, 19), H(7), TodoRepeat::Weekly, true},
      {"yoga mondays", at(kWed, 9), "yoga", kMon, {}, TodoRepeat::Weekly, true},
      {"pay rent monthly", at(D(2026, 1, 31), 9), "pay rent", D(2026, 1, 31), {}, TodoRepeat::Monthly, true},
      {"water plants every morning", at(kWed, 10), "water plants", D(2026, 1, 8), H(9), TodoRepeat::Daily, true},
      {"dentist march 5th at 2pm", at(D(2026, 3, 6), 9), "dentist", D(2027, 3, 5), H(14), TodoRepeat::Never, true},
      {"dentist 5th march", at(kWed, 9), "dentist", D(2026, 3, 5), {}, TodoRepeat::Never, true},
      {"meet sept 3", at(kWed, 9), "meet", D(2026, 9, 3), {}, TodoRepeat::Never, true},
      {"feb 30", at(kWed, 9), "", std::nullopt, {}, TodoRepeat::Never, false},
      {"add 1/2 cup sugar", at(kWed, 9), "add 1/2 cup sugar", std::nullopt, {}, TodoRepeat::Never, false},
      {"pay bill due 3/4", at(kWed, 9), "pay bill", D(2026, 3, 4), {}, TodoRepeat::Never, true},
      // A part of the day is its fixed hour (morning 9:00) and leaves the title.
      {"call mom tomorrow morning", at(kWed, 9), "call mom", D(2026, 1, 8), H(9), TodoRepeat::Never, true},
      {"to water plants today", at(kWed, 9), "water plants", kWed, {}, TodoRepeat::Never, true},
      {"to water plants today!", at(kWed, 9), "water plants today", std::nullopt, {}, TodoRepeat::Never, false},
      {"Tomorrow, call Bob", at(kWed, 9), "Tomorrow, call Bob", std::nullopt, {}, TodoRepeat::Never, false},
      {"renew passport in 3 weeks", at(kWed, 9), "renew passport", D(2026, 1, 28), {}, TodoRepeat::Never, true},
      {"stretch in 20 minutes", at(kWed, 9), "stretch in 20 minutes", std::nullopt, {}, TodoRepeat::Never, false},
      {"junk mail 5", at(kWed, 9), "junk mail 5", std::nullopt, {}, TodoRepeat::Never, false},
      {"junk 5", at(kWed, 9), "", D(2026, 6, 5), {}, TodoRepeat::Never, true},
      {"report due by next friday", at(kWed, 9), "report", kFri, {}, TodoRepeat::Never, true},
      {"send invoice eod", at(kWed, 9), "send invoice", kWed, H(17), TodoRepeat::Never, true},
      {"send invoice end of day", at(kWed, 9), "send invoice", kWed, H(17), TodoRepeat::Never, true},
      {"plan trip next week", at(kWed, 9), "plan trip", kMon, {}, TodoRepeat::Never, true},
      {"plan trip next week", at(kMon, 9), "plan trip", D(2026, 1, 19), {}, TodoRepeat::Never, true},
      {"lunch at noon", at(kWed, 9), "lunch", kWed, H(12), TodoRepeat::Never, false},
      {"call at 5:30 pm", at(kWed, 9), "call", kWed, H(17, 30), TodoRepeat::Never, false},
      {"call 5 p.m.", at(kWed, 9), "call", kWed, H(17), TodoRepeat::Never, false},
      {"alarm 12am", at(kWed, 9), "alarm", D(2026, 1, 8), H(0), TodoRepeat::Never, false},
      {"shop 13pm", at(kWed, 9), "shop 13pm", std::nullopt, {}, TodoRepeat::Never, false},
      {"run 17:30", at(kWed, 9), "run", kWed, H(17, 30), TodoRepeat::Never, false},
      {"read daily", at(kWed, 9), "read", kWed, {}, TodoRepeat::Daily, true},
      {"sync every week", at(kWed, 9), "sync", kWed, {}, TodoRepeat::Weekly, true},
  };
  for (const auto& row : rows) {
    DueParse p = parse_due_date(row.text, row.now);
    EXPECT_EQ(p.todo.title, row.title) << row.text;
    EXPECT_EQ(p.todo.date, row.date) << row.text;
    // Turned into an optional int so that a wrong time prints as a number of seconds and an absent
    // one can be compared with {}.
    std::optional<int> time;
    if (p.todo.time) time = static_cast<int>(p.todo.time->seconds);
    EXPECT_EQ(time, row.time) << row.text;
    EXPECT_EQ(p.todo.repeat, row.repeat) << row.text;
    EXPECT_EQ(p.has_day, row.has_day) << row.text;
    EXPECT_FALSE(p.todo.done);
  }
}

// The day is kept apart from the date because a short month cuts the date down. Without the 31, a
// to-do moved to 28 February could not return to 31 March. A daily repeat has no use for it and
// holds 0.
TEST(DueDateParser, MonthlyRemembersTheDay) {
  EXPECT_EQ(parse_due_date("pay rent monthly", at(D(2026, 1, 31), 9)).todo.monthly_day, 31u);
  EXPECT_EQ(parse_due_date("pay rent daily", at(D(2026, 1, 31), 9)).todo.monthly_day, 0u);
}

TEST(DueDateParser, WordReaders) {
  // Some near-names count as months: "mayo" is 5, just as "junk 5" in the table lands on 5 June,
  // while "marchy" and the too short "ja" do not.
  EXPECT_EQ(month_name_word("sept"), 9u);
  EXPECT_EQ(month_name_word("mayo"), 5u);
  EXPECT_EQ(month_name_word("marchy"), std::nullopt);
  EXPECT_EQ(month_name_word("ja"), std::nullopt);
  // The ending need not suit the number, so "5st" is 5, but the number must be a possible day.
  EXPECT_EQ(day_of_month_word("5st"), 5u);
  EXPECT_EQ(day_of_month_word("32nd"), std::nullopt);
  EXPECT_EQ(day_of_month_word("fifth"), std::nullopt);
  EXPECT_EQ(count_word("366"), std::nullopt);
  EXPECT_EQ(count_word("seven"), 7u);
  // Twelve is the odd hour: 12 am is 0 and 12 pm is 12 * 3600 = 43200. Hour 0 is taken with "am",
  // and 13 with "pm" is refused.
  EXPECT_EQ(clock_time_from_parts(12, 0, "am"), 0u);
  EXPECT_EQ(clock_time_from_parts(12, 0, "pm"), 43200u);
  EXPECT_EQ(clock_time_from_parts(0, 0, "am"), 0u);
  EXPECT_EQ(clock_time_from_parts(13, 0, "pm"), std::nullopt);
  EXPECT_EQ(parse_clock_word("5:30"), 5u * 3600 + 30 * 60);
  EXPECT_EQ(parse_clock_word("9a.m"), 9u * 3600);
  // A bare number is no clock word by itself; it needs a colon or an am/pm mark.
  EXPECT_EQ(parse_clock_word("5"), std::nullopt);
  EXPECT_EQ(weekday_name_word("fri"), std::nullopt);
  EXPECT_EQ(weekday_name_word("fridays"), 5);
}

Todo todo(std::optional<CalendarDate> date, TodoRepeat repeat, std::uint32_t monthly = 0) {
  Todo t;
  t.title = "x";
  t.date = date;
  t.repeat = repeat;
  t.monthly_day = monthly;
  // Starts as announced, so that a test can see the flag cleared when the to-do moves to a new
  // date.
  t.announced = true;
  return t;
}

TEST(TodoCompletion, RepeatsMoveOnInsteadOfFinishing) {
  struct Row { Todo t; CalendarDate today; std::optional<CalendarDate> date; bool done; };
  // The new date is the first turn after today, not after the old date: a daily to-do from the
  // 4th, ticked on the 7th, goes to the 8th. Monthly ones use the remembered day, cut to the
  // month's length: 31 January gives 28 February, or the 29th in 2028, and 28 February with day 31
  // gives 31 March. Without a repeat or without a date there is no next turn, so the to-do is
  // done.
  const std::vector<Row> rows = {
      {todo(D(2026, 1, 4), TodoRepeat::Daily), kWed, D(2026, 1, 8), false},
      {todo(kFri, TodoRepeat::Weekdays), kFri, kMon, false},
      {todo(D(2026, 1, 31), TodoRepeat::Monthly, 31), D(2026, 1, 31), D(2026, 2, 28), false},
      {todo(D(2028, 1, 31), TodoRepeat::Monthly, 31), D(2028, 1, 31), D(2028, 2, 29), false},
      {todo(D(2026, 2, 28), TodoRepeat::Monthly, 31), D(2026, 2, 28), D(2026, 3, 31), false},
      {todo(D(2026, 12, 15), TodoRepeat::Monthly, 15), D(2026, 12, 15), D(2027, 1, 15), false},
      {todo(D(2026, 1, 14), TodoRepeat::Weekly), kWed, D(2026, 1, 14), false},
      {todo(kWed, TodoRepeat::Never), kWed, kWed, true},
      {todo(std::nullopt, TodoRepeat::Daily), kWed, std::nullopt, true},
  };
  // Copied, because complete_todo changes the to-do and the rows are const.
  for (auto row : rows) {
    complete_todo(row.t, row.today);
    EXPECT_EQ(row.t.date, row.date);
    EXPECT_EQ(row.t.done, row.done);
    EXPECT_EQ(row.t.done_on, date_text(row.today));
    // A to-do that moved on must have lost its announced flag, or its next turn would count as
    // announced already; a finished one may keep it.
    EXPECT_FALSE(row.t.announced && !row.t.done);
  }
  // A damaged file's day of the month beyond 31 still moves on.
  Todo odd = todo(D(2026, 1, 31), TodoRepeat::Monthly, 400);
  complete_todo(odd, D(2026, 1, 31));
  EXPECT_EQ(odd.date, D(2026, 2, 28));
}

TEST(TodoCompletion, RollForwardKeepsTheLastTickOff) {
  Todo t = todo(D(2026, 1, 5), TodoRepeat::Daily);
  t.done_on = "2026-01-01";
  // Rolling forward may land on today itself, from the 5th to the 7th here, while ticking off on
  // the 7th would give the 8th.
  EXPECT_TRUE(roll_forward_todo(t, kWed));
  EXPECT_EQ(t.date, kWed);
  EXPECT_EQ(t.done_on, "2026-01-01");
  EXPECT_FALSE(t.announced);
  // A to-do not yet announced stays on its missed date, and the call returns false.
  Todo quiet = todo(D(2026, 1, 5), TodoRepeat::Daily);
  quiet.announced = false;
  EXPECT_FALSE(roll_forward_todo(quiet, kWed));
  EXPECT_EQ(quiet.date, D(2026, 1, 5));
}

TEST(TodoPhrases, DuePhrases) {
  LocalNow now = at(kWed, 9);
  struct Row { Todo t; const char* label; };
  Todo nine = todo(kWed, TodoRepeat::Never);
  nine.time = TimeOfDay{H(9), 0};
  Todo weekly = todo(kFri, TodoRepeat::Weekly);
  weekly.date = D(2026, 1, 16);
  weekly.time = TimeOfDay{H(9), 0};
  // A weekday name serves up to six days ahead: the 13th is "Tue", but the 14th falls on a
  // Wednesday like today and so is written as a date. A repeating to-do with a past date is worded
  // as its next turn and not as overdue.
  const std::vector<Row> rows = {
      {todo(D(2026, 1, 6), TodoRepeat::Never), "x (overdue, was due yesterday)"},
      {todo(D(2026, 1, 8), TodoRepeat::Never), "x (tomorrow)"},
      {todo(D(2026, 1, 13), TodoRepeat::Never), "x (Tue)"},
      {todo(D(2026, 1, 14), TodoRepeat::Never), "x (Jan 14)"},
      {nine, "x (today at 9:00 am)"},
      {weekly, "x (every Friday, next Jan 16 at 9:00 am)"},
      {todo(D(2026, 1, 5), TodoRepeat::Daily), "x (every day, next Jan 5)"},
      {todo(std::nullopt, TodoRepeat::Never), "x"},
      {todo(std::nullopt, TodoRepeat::Weekly), "x (every week)"},
  };
  for (auto& row : rows) EXPECT_EQ(todo_label(row.t, now), row.label);
  // Overdue only once its time has passed.
  EXPECT_EQ(todo_label(nine, at(kWed, 9, 0, 1)), "x (overdue, was due today at 9:00 am)");
  EXPECT_EQ(clock_text(TimeOfDay{0, 0}), "12:00 am");
  EXPECT_EQ(clock_text(TimeOfDay{H(12, 30), 0}), "12:30 pm");
  EXPECT_EQ(todo_today_line(nine, kWed), "x at 9:00 am");
  EXPECT_EQ(todo_today_line(nine, kFri), std::nullopt);
}

TEST(TodoPhrases, OrderPutsUndatedAndAllDayFirst) {
  // The date counts before the time: undated, then all day Wednesday, then Wednesday at 8:00, then
  // Friday.
  Todo a = todo(std::nullopt, TodoRepeat::Never), b = todo(kWed, TodoRepeat::Never), c = b, d = todo(kFri, TodoRepeat::Never);
  c.time = TimeOfDay{H(8), 0};
  EXPECT_TRUE(todo_order(a, b));
  EXPECT_TRUE(todo_order(b, c));
  EXPECT_TRUE(todo_order(c, d));
  // An item must not come before itself, which std::sort requires of a comparison.
  EXPECT_FALSE(todo_order(b, b));
}

}  // namespace
}  // namespace zeppik::chat
