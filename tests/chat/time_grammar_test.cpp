// The time grammar as people say times: clock words, parts of the day, dates, amounts of time and repeats, each
// phrase with what it must mean on a fixed clock (Wednesday 7 January 2026, 09:00, in UTC), and the reminders the
// chat builds from them. Every table prints its score; a failing row names the phrase and what it gave.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "src/chat/dates.h"
#include "src/chat/interpret.h"
#include "src/chat/time_words.h"

namespace zeppik::chat {
namespace {

using testing::kWednesday9am;

// Month and day are cast to one byte because braces refuse to narrow an int. Nothing is checked,
// so the arguments must already make a real date.
constexpr CalendarDate D(int y, int m, int d) {
  return CalendarDate{y, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(d)};
}
// Seconds, used both as time since midnight and as a plain span: H(14, 10) is 14 * 3600 + 10 * 60
// = 51000 for ten past two, and H(11, 20) in the zone test is a wait of 40800.
constexpr int H(int h, int m = 0) { return h * 3600 + m * 60; }
// The weekday names hold only for this week of January 2026: with Wednesday on the 7th, Friday is
// the 9th and the next Monday the 12th. Moving the fixed day means moving these dates and the
// expected seconds in the tables.
const CalendarDate kWed = D(2026, 1, 7);
const CalendarDate kThu = D(2026, 1, 8);
const CalendarDate kFri = D(2026, 1, 9);
const CalendarDate kSat = D(2026, 1, 10);
const CalendarDate kMon = D(2026, 1, 12);
// The same moment as kWednesday9am, written as a local date and time for parse_due_date, which
// takes no clock. interpret_message is given the clock instead, so the two must stay equal or the
// date table and the reminder table would start from different times.
const LocalNow kNow{kWed, TimeOfDay{H(9), 0}};

// Tallies a table and prints the result when it goes out of scope, so the line appears after the
// last row without a call. The tally is separate from gtest's own checks: a row has to go to count
// and to an EXPECT, and both must test the same condition for the printed score to agree with the
// failures.
struct Score {
  const char* table;
  int passed = 0, all = 0;
  // The total rises for a failing row too, so 58 good rows of 60 print as 58/60.
  void count(bool ok) { ++all, passed += ok ? 1 : 0; }
  ~Score() { std::cout << "time grammar, " << table << ": " << passed << "/" << all << "\n"; }
};

// Puts the reply and the command into one string for failure messages. A reminder shows its text
// and seconds, a to-do its text, and another command just its name, because as gives null unless
// the command holds the type asked for.
std::string shown(const ParsedMessage& m) {
  std::string s = "\"" + m.reply + "\"";
  if (m.command) {
    s += " {" + std::string(command_name(*m.command));
    if (const auto* r = m.command->as<cmd::AddReminder>()) s += " \"" + r->text + "\" " + std::to_string(r->seconds);
    if (const auto* t = m.command->as<cmd::AddTodo>()) s += " \"" + t->text + "\"";
    s += "}";
  }
  return s;
}

// Gives a time as text, or "none" for an empty one, so that two results can be compared and
// printed alike. The minute gets a leading zero and the hour does not: 12 and 5 give 12:05,
// midnight gives 0:00.
std::string shown(std::optional<ClockTime> t) {
  if (!t) return "none";
  return std::to_string(t->hour) + ":" + (t->minute < 10 ? "0" : "") + std::to_string(t->minute);
}

// Gives each test UTC and a clock standing at Wednesday 09:00. The zone belongs to the whole
// process and LocalZone changes it, so it is set again before each test; the expected seconds in
// the other tests hold only while local time is UTC.
class TimeGrammar : public ::testing::Test {
 protected:
  void SetUp() override { testing::use_utc(); }
  FixedWallClock clock{kWednesday9am};
};

// Clock words read by read_clock_time, with the half of the day the words give (an hour without am, pm or a part of
// the day: 1 to 6 in the afternoon and evening, 7 to 11 in the morning, as "at 6" and "at 8" read).
TEST_F(TimeGrammar, ClockTimes) {
  // An empty want means the reader has to refuse the phrase, not fall back on some hour.
  struct Row { const char* text; std::optional<ClockTime> want; };
  // With "to", the minutes come off the hour in its half of the day: "ten to five" is 17:00 less
  // 10, or 16:50, and "quarter to midnight" wraps back to 23:45. "half eight" is 8:30, not 7:30.
  // Waking moves a bare hour to the morning only when it is the request itself: "wake me at 5" is
  // 5:00, "remind me at 5 to wake up" is 17:00. The rows that must give nothing hold amounts of
  // time, places, a count of people or values that no clock shows.
  const std::vector<Row> rows = {
      {"twenty past seven", ClockTime{7, 20}},
      {"at twenty past seven", ClockTime{7, 20}},
      {"quarter to nine", ClockTime{8, 45}},
      {"a quarter to nine", ClockTime{8, 45}},
      {"at quarter past six", ClockTime{18, 15}},
      {"half past ten", ClockTime{10, 30}},
      {"half eight", ClockTime{8, 30}},
      {"at half past 3", ClockTime{15, 30}},
      {"ten to five", ClockTime{16, 50}},
      {"five past twelve", ClockTime{12, 5}},
      {"twenty to twelve", ClockTime{11, 40}},
      {"twenty five past four", ClockTime{16, 25}},
      {"at twenty-five to eleven", ClockTime{10, 35}},
      {"six o'clock", ClockTime{18, 0}},
      {"at 6 o'clock", ClockTime{18, 0}},
      {"seven oclock", ClockTime{7, 0}},
      {"at nine o'clock in the evening", ClockTime{21, 0}},
      {"noon", ClockTime{12, 0}},
      {"midday", ClockTime{12, 0}},
      {"midnight", ClockTime{0, 0}},
      {"at noon.", ClockTime{12, 0}},
      {"at 5", ClockTime{17, 0}},
      {"at 8", ClockTime{8, 0}},
      {"at 03:00", ClockTime{3, 0}},
      {"wake me at 5", ClockTime{5, 0}},
      {"remind me at 5 to wake up", ClockTime{17, 0}},
      {"at 5 pm", ClockTime{17, 0}},
      {"at 5pm", ClockTime{17, 0}},
      {"at 12am", ClockTime{0, 0}},
      {"at 12pm", ClockTime{12, 0}},
      {"at 9 tonight", ClockTime{21, 0}},
      {"at 6 in the morning", ClockTime{6, 0}},
      {"at 7 in the evening", ClockTime{19, 0}},
      {"at 7 this evening", ClockTime{19, 0}},
      {"remind me to call mum at 7 tonight", ClockTime{19, 0}},
      {"at 3.20pm", ClockTime{15, 20}},
      {"at 9.30", ClockTime{9, 30}},
      {"at five", ClockTime{17, 0}},
      {"at seven thirty", ClockTime{7, 30}},
      {"at five fifteen", ClockTime{17, 15}},
      {"at eleven", ClockTime{11, 0}},
      {"at 7:30", ClockTime{7, 30}},
      {"at 7:30pm", ClockTime{19, 30}},
      {"at 7.30 pm", ClockTime{19, 30}},
      {"@ 4", ClockTime{16, 0}},
      {"at 4 in the afternoon", ClockTime{16, 0}},
      {"at half nine tonight", ClockTime{21, 30}},
      {"at quarter to one", ClockTime{12, 45}},
      {"quarter to midnight", ClockTime{23, 45}},
      {"five to noon", ClockTime{11, 55}},
      {"at 12 tonight", ClockTime{0, 0}},
      {"at 10 at night", ClockTime{22, 0}},
      {"at 10 p.m.", ClockTime{22, 0}},
      {"remind me at twenty past three to ring the vet", ClockTime{15, 20}},
      {"remind me to ring the vet at twenty past three", ClockTime{15, 20}},
      {"remind me at quarter to nine to call dad", ClockTime{8, 45}},
      {"at home", std::nullopt},
      {"at the shop", std::nullopt},
      {"half an hour", std::nullopt},
      {"in 20 minutes", std::nullopt},
      {"at 25:00", std::nullopt},
      {"at 13pm", std::nullopt},
      {"at 7:75", std::nullopt},
      {"remind me to call mum at the weekend", std::nullopt},
      {"remind me to book a table for 25 people", std::nullopt},
      {"at 25", std::nullopt},
      {"half a minute", std::nullopt},
  };
  Score score{"clock times"};
  for (const Row& r : rows) {
    const auto got = read_clock_time(r.text);
    // The tally compares the values and the check after it compares their texts, so a failure
    // shows both sides as clock times.
    score.count(got == r.want);
    EXPECT_EQ(shown(got), shown(r.want)) << r.text;
  }
}

// Amounts of time read by duration_in_words from the words of the working text.
TEST_F(TimeGrammar, Durations) {
  // want is in seconds, and empty where the words hold no amount of time.
  struct Row { const char* text; std::optional<float> want; };
  // A couple counts as 2 and a few as 3. A half takes the unit beside it: "two and a half hours"
  // is 2.5 * 3600 = 9000, and in "a minute and a half" it adds 30 to 60. Parts with their own
  // units add up, so "2 hrs 15 mins" is 7200 + 900 = 8100. The refused rows have a number without
  // a unit of time, such as "call 2 people" and "a few", or name a clock time, such as "half
  // eight".
  const std::vector<Row> rows = {
      {"in a couple of hours", 7200},
      {"a couple hours", 7200},
      {"couple of minutes", 120},
      {"in a few minutes", 180},
      {"a few hours", 10800},
      {"in two and a half hours", 9000},
      {"2 and a half hours", 9000},
      {"one and a half hours", 5400},
      {"in 45 secs", 45},
      {"an hour and a half", 5400},
      {"a minute and a half", 90},
      {"half an hour", 1800},
      {"half hour", 1800},
      {"half a minute", 30},
      {"quarter of an hour", 900},
      {"a quarter of an hour", 900},
      {"three quarters of an hour", 2700},
      {"ninety minutes", 5400},
      {"twelve minutes", 720},
      {"twenty five minutes", 1500},
      {"twenty-five minutes", 1500},
      {"fifty minutes", 3000},
      {"eleven minutes", 660},
      {"seven minutes", 420},
      {"sixty seconds", 60},
      {"1.5 hours", 5400},
      {"1h 30m", 5400},
      {"2 hrs 15 mins", 8100},
      {"90s", 90},
      {"5min", 300},
      {"a minute", 60},
      {"an hour", 3600},
      {"one hour and 30 minutes", 5400},
      {"3 minutes and 30 seconds", 210},
      {"an hour and fifteen minutes", 4500},
      {"in 20 minutes", 1200},
      {"call 2 people", std::nullopt},
      {"at 5", std::nullopt},
      {"half eight", std::nullopt},
      {"half past ten", std::nullopt},
      {"a few", std::nullopt},
  };
  Score score{"durations"};
  for (const Row& r : rows) {
    const std::string text = working_text(r.text);
    // The splitter has to keep the point in "1.5 hours": cut into 1 and 5, the words could no
    // longer give 1.5 * 3600 = 5400.
    const auto got = duration_in_words(split_words_keeping_decimals(text));
    // Comparing floats with == works because the expected amounts are whole seconds far below
    // 2^24, up to which a float holds each whole number exactly.
    score.count(got == r.want);
    EXPECT_EQ(got, r.want) << r.text;
  }
}

// Dates, parts of the day and repeats read by the due-date parser, and the title left without them.
TEST_F(TimeGrammar, DatesAndRepeats) {
  // Date and time are separate because a phrase may give one, both or neither. {} in the time
  // column means no time was said, which differs from H(0), midnight. Rows that leave out the
  // repeat expect Never.
  struct Row {
    const char* text;
    const char* title;
    std::optional<CalendarDate> date;
    std::optional<int> time;
    TodoRepeat repeat = TodoRepeat::Never;
  };
  // A part of the day stands for a fixed hour: morning 9, afternoon 15, evening 19, night 20. A
  // time that is not after now moves on: "quarter to nine" was 8:45 today, so it becomes 20:45,
  // and "every morning" starts on Thursday because 9:00 is now. The 5th has gone by and means
  // February, while the 14th is still ahead. Words leave the title only where they set a date or
  // time, so "morning run" and "the 3rd episode" stay whole.
  const std::vector<Row> rows = {
      {"call the plumber tomorrow evening", "call the plumber", kThu, H(19)},
      {"call the plumber this evening", "call the plumber", kWed, H(19)},
      {"call the plumber this afternoon", "call the plumber", kWed, H(15)},
      {"call mom tomorrow morning", "call mom", kThu, H(9)},
      {"pay rent monday night", "pay rent", kMon, H(20)},
      {"put the bins out tonight", "put the bins out", kWed, H(20)},
      {"put the bins out 2nite", "put the bins out", kWed, H(20)},
      {"put the bins out tonite", "put the bins out", kWed, H(20)},
      {"pay rent tmrw", "pay rent", kThu, {}},
      {"pay rent tomorow", "pay rent", kThu, {}},
      {"see the dentist next wednesday at noon", "see the dentist", D(2026, 1, 14), H(12)},
      {"lunch with sam friday at noon", "lunch with sam", kFri, H(12)},
      {"pay rent on the 14th", "pay rent", D(2026, 1, 14), {}},
      {"pay rent on the 5th", "pay rent", D(2026, 2, 5), {}},
      {"party the 2nd of may", "party", D(2026, 5, 2), {}},
      {"party on the 2nd of may", "party", D(2026, 5, 2), {}},
      {"party 2nd of may", "party", D(2026, 5, 2), {}},
      {"party may the 2nd", "party", D(2026, 5, 2), {}},
      {"watch the 3rd episode", "watch the 3rd episode", std::nullopt, {}},
      {"read the 2nd chapter tonight", "read the 2nd chapter", kWed, H(20)},
      {"morning run", "morning run", std::nullopt, {}},
      {"water the plants in the morning", "water the plants", kThu, H(9)},
      {"dentist on the 14th at 3", "dentist", D(2026, 1, 14), H(15)},
      {"meeting the 14th at ten past two", "meeting", D(2026, 1, 14), H(14, 10)},
      {"call mum at twenty past three", "call mum", kWed, H(15, 20)},
      {"call mum at quarter to nine", "call mum", kWed, H(20, 45)},
      {"call mum at half past ten", "call mum", kWed, H(10, 30)},
      {"call mum at six o'clock", "call mum", kWed, H(18)},
      {"call mum at midnight", "call mum", kThu, H(0)},
      {"standup every weekday at 7:30", "standup", kThu, H(7, 30), TodoRepeat::Weekdays},
      {"put the bins out every friday at 5", "put the bins out", kFri, H(17), TodoRepeat::Weekly},
      {"gym every monday at 6", "gym", kMon, H(18), TodoRepeat::Weekly},
      {"walk the dog every evening", "walk the dog", kWed, H(19), TodoRepeat::Daily},
      {"read every night", "read", kWed, H(20), TodoRepeat::Daily},
      {"stretch every afternoon", "stretch", kWed, H(15), TodoRepeat::Daily},
      {"water the plants every morning", "water the plants", kThu, H(9), TodoRepeat::Daily},
      {"yoga every saturday morning", "yoga", kSat, H(9), TodoRepeat::Weekly},
  };
  Score score{"dates and repeats"};
  for (const Row& r : rows) {
    const DueParse p = parse_due_date(r.text, kNow);
    // Copying the seconds into an optional int keeps an absent time distinct from midnight's 0 and
    // lets it be compared with the row directly.
    std::optional<int> time;
    if (p.todo.time) time = static_cast<int>(p.todo.time->seconds);
    // One result for all four fields: a wrong title fails the row even when date and time are
    // right, since a leftover "tomorrow" would stay in the to-do's name.
    const bool ok = p.todo.title == r.title && p.todo.date == r.date && time == r.time && p.todo.repeat == r.repeat;
    score.count(ok);
    // EXPECT_TRUE alone would only report false, so the four fields are written out; absent ones
    // print as none, and the repeat prints as its enum number.
    EXPECT_TRUE(ok) << r.text << ": title \"" << p.todo.title << "\", date "
                    << (p.todo.date ? date_text(*p.todo.date) : std::string("none")) << ", time "
                    << (time ? std::to_string(*time) : std::string("none")) << ", repeat "
                    << static_cast<int>(p.todo.repeat);
  }
}

// Reminders through the chat's interpreter: the text the reminder keeps and the seconds until it fires.
TEST_F(TimeGrammar, Reminders) {
  // The second column is the text left once the time and the courtesies are cut away. The seconds
  // count from 09:00, so 15:20 is 6 * 3600 + 20 * 60 = 22800.
  struct Row { const char* text; const char* what; float seconds; };
  // A bare number after "in" is minutes, so "in 5" is 300. A clock time already past moves to its
  // next turn: "half eight" was 8:30 and fires at 20:30, 41400 seconds on. Alarms stay in the
  // morning: "set an alarm for 7" is 7:00 tomorrow, 22 * 3600 = 79200. Days add 86400 each: Friday
  // at half 2 is 2 * 86400 + 19800 = 192600. Only words that set the time are cut, so "in 2
  // shops", "for 8" and "about yesterday" stay in the text.
  const std::vector<Row> rows = {
      {"remind me at twenty past three to ring the vet", "ring the vet", 22800},
      {"remind me to ring the vet at twenty past three", "ring the vet", 22800},
      {"remind me at 3:20 to ring the vet", "ring the vet", 22800},
      {"remind me at 15:20 to ring the vet", "ring the vet", 22800},
      {"remind me to ring the vet at 3.20pm", "ring the vet", 22800},
      {"set a reminder for twenty past three to ring the vet", "ring the vet", 22800},
      {"in 5 remind me to take the cake out", "take the cake out", 300},
      {"remind me in 5 to take the cake out", "take the cake out", 300},
      {"remind me to take the cake out in 5", "take the cake out", 300},
      {"remind me in a couple of hours to call mum", "call mum", 7200},
      {"remind me in a few minutes to check the oven", "check the oven", 180},
      {"remind me in two and a half hours to leave", "leave", 9000},
      {"remind me in 45 secs to flip the pancake", "flip the pancake", 45},
      {"remind me in an hour and a half to check the bread", "check the bread", 5400},
      {"remind me in quarter of an hour to check the rice", "check the rice", 900},
      {"remind me in three quarters of an hour to leave", "leave", 2700},
      {"remind me in ninety minutes to call back", "call back", 5400},
      {"remind me in twelve minutes to flip the steak", "flip the steak", 720},
      {"remind me in 1.5 hours to leave", "leave", 5400},
      {"remind me in a minute to look", "look", 60},
      {"remind me in 2 hrs 15 mins to leave", "leave", 8100},
      {"remind me this afternoon to call the bank", "call the bank", 21600},
      {"remind me tonight to take the bins out", "take the bins out", 39600},
      {"remind me this evening to call the plumber", "call the plumber", 36000},
      {"remind me to call the plumber this evening", "call the plumber", 36000},
      {"remind me tomorrow evening to call the plumber", "call the plumber", 122400},
      {"remind me to call the plumber tomorrow evening thanks", "call the plumber", 122400},
      {"remind me tomorrow afternoon to buy stamps", "buy stamps", 108000},
      {"remind me tomorrow morning to call the vet", "call the vet", 86400},
      {"remind me friday morning to pay the window cleaner", "pay the window cleaner", 172800},
      {"remind me monday night to pay rent", "pay rent", 471600},
      {"remind me next wednesday at noon to see the dentist", "see the dentist", 615600},
      {"remind me on friday at twenty past two to call the bank", "call the bank", 192000},
      {"remind me tomorrow at half past nine to phone the school", "phone the school", 88200},
      {"remind me tmrw at 9am to pay rent", "pay rent", 86400},
      {"remind me 2nite at 8 to call sam", "call sam", 39600},
      {"remind me at noon to eat", "eat", 10800},
      {"remind me at midday to eat lunch", "eat lunch", 10800},
      {"remind me at midnight to lock up", "lock up", 54000},
      {"remind me at quarter to nine to call dad", "call dad", 42300},
      {"remind me at half past ten to stretch", "stretch", 5400},
      {"remind me at half eight to feed the cat", "feed the cat", 41400},
      {"remind me at ten to five to leave", "leave", 28200},
      {"remind me at six o'clock to cook", "cook", 32400},
      {"remind me at 6 to cook", "cook", 32400},
      {"remind me to call mum at 7 tonight", "call mum", 36000},
      {"remind me at 7 in the evening to call mum", "call mum", 36000},
      {"remind me at 8 in the morning to run", "run", 82800},
      {"remind me at 9.30 tonight to lock up", "lock up", 45000},
      {"remind me at 11 tonight to go to bed", "go to bed", 50400},
      {"nudge me at quarter past four to call", "call", 26100},
      {"remind me to go to the gym at five thirty", "go to the gym", 30600},
      {"remind me at 4 to go to the post office", "go to the post office", 25200},
      {"remind me in 5 minutes to go to the shop", "go to the shop", 300},
      {"remind me to water the plants at 6pm please", "water the plants", 32400},
      {"remind me at 5pm to call mum pls", "call mum", 28800},
      {"remind me in 10 minutes to move the laundry thank you", "move the laundry", 600},
      {"remind me in 20 mins to stretch thanks", "stretch", 1200},
      {"remind me at 10pm to take my pills thx", "take my pills", 46800},
      {"next wednesday at noon remind me to book the mot", "book the mot", 615600},
      {"tomorrow morning remind me to put the recycling out", "put the recycling out", 86400},
      {"at 4 remind me to take the chicken out", "take the chicken out", 25200},
      {"i need reminding at 2pm to call the doctor", "call the doctor", 18000},
      {"remind me on friday at half 2 to pick up the prescription", "pick up the prescription", 192600},
      {"remind me at 3pm tomorrow to phone the landlord", "phone the landlord", 108000},
      {"remind me at 11 this morning to ring the office", "ring the office", 7200},
      {"remind me at twenty to one to put the kettle on", "put the kettle on", 13200},
      {"hey can u remind me to text jo in 15", "text jo", 900},
      {"remind me to buy milk in 2 shops in 10 minutes", "buy milk in 2 shops", 600},
      {"remind me to book a table for 8 at 7pm", "book a table for 8", 36000},
      {"remind me in 5 minutes to ask about yesterday", "ask about yesterday", 300},
      {"set an alarm for 7", "Time's up!", 79200},
      {"set an alarm for quarter past seven", "Time's up!", 80100},
      {"wake me up at half six", "Time's up!", 77400},
      {"set an alarm for 6:45am", "Time's up!", 78300},
      {"remind me on the 14th at 3 to pay rent", "pay rent", 626400},
      {"remind me on the 2nd of february at 10am to renew the insurance", "renew the insurance", 2250000},
      {"set a timer for twelve minutes", "Time's up!", 720},
      {"timer for a quarter of an hour", "Time's up!", 900},
  };
  Score score{"reminders"};
  for (const Row& r : rows) {
    // The same 0.5 and the same standing clock go into each call, so the rows differ only in their
    // words.
    const ParsedMessage m = interpret_message(r.text, 0.5f, clock);
    // got is null both when the message was merely answered and when it became another command;
    // the && after it tests for that before the fields are read.
    const auto* got = m.command ? m.command->as<cmd::AddReminder>() : nullptr;
    // The longest wait here, 26 days and one hour or 2250000 seconds, is still a whole number that
    // a float holds exactly, so == asks for the very second.
    const bool ok = got && got->text == r.what && got->seconds == r.seconds;
    score.count(ok);
    EXPECT_TRUE(ok) << r.text << " gave " << shown(m) << ", wanted \"" << r.what << "\" in " << r.seconds;
  }
}

// Repeating reminders are repeating to-dos: the item the chat adds reads back as the repeat at its time.
TEST_F(TimeGrammar, RepeatingReminders) {
  // Date and time are plain values here, not optional: each repeat must end up with a first day
  // and an hour.
  struct Row { const char* text; const char* title; CalendarDate date; int time; TodoRepeat repeat; };
  // The date is the first turn still ahead of Wednesday 09:00. "every weekday at 7:30" begins on
  // Thursday, as today's 7:30 is gone, while "every evening" begins today at 19:00. "every friday
  // at 5" gives the 9th at H(17) = 61200.
  const std::vector<Row> rows = {
      {"remind me every friday at 5 to put the bins out", "put the bins out", kFri, H(17), TodoRepeat::Weekly},
      {"remind me every weekday at 7:30 to take my pills", "take my pills", kThu, H(7, 30), TodoRepeat::Weekdays},
      {"remind me every morning to stretch", "stretch", kThu, H(9), TodoRepeat::Daily},
      {"remind me every monday night to put the bins out", "put the bins out", kMon, H(20), TodoRepeat::Weekly},
      {"remind me to water the plants every evening", "water the plants", kWed, H(19), TodoRepeat::Daily},
      {"remind me every day at noon to drink a glass of water please", "drink a glass of water", kWed, H(12),
       TodoRepeat::Daily},
      {"remind me every sunday evening to plan the week", "plan the week", D(2026, 1, 11), H(19), TodoRepeat::Weekly},
  };
  Score score{"repeating reminders"};
  for (const Row& r : rows) {
    const ParsedMessage m = interpret_message(r.text, 0.5f, clock);
    // A repeat must come back as AddTodo; a one-time AddReminder leaves got null and fails the
    // row.
    const auto* got = m.command ? m.command->as<cmd::AddTodo>() : nullptr;
    bool ok = got != nullptr;
    if (got) {
      // The command carries the day, time and repeat as words, so the test reads them back with
      // parse_due_date. This holds the interpreter to wording the parser understands; if the two
      // drifted apart, the to-do would lose its day or its repeat.
      const DueParse p = parse_due_date(got->text, kNow);
      // The time is tested before it is dereferenced, so an item without one fails the row and no
      // empty optional is read.
      ok = p.todo.title == r.title && p.todo.date == r.date && p.todo.time && static_cast<int>(p.todo.time->seconds) == r.time &&
           p.todo.repeat == r.repeat;
    }
    score.count(ok);
    EXPECT_TRUE(ok) << r.text << " gave " << shown(m);
  }
}

// Times that cannot be are called so, and a reminder whose time cannot be read asks for it; nothing is set.
TEST_F(TimeGrammar, ImpossibleAndUnreadableTimes) {
  struct Row { const char* text; const char* line; };
  // The reply repeats an impossible clock time as typed and names the month that lacks the day;
  // the 32nd fits none, so no month is named. Negative amounts and "yesterday" count as the past,
  // and the reply says timer or reminder after what was asked for. Words too vague to place, such
  // as "later", bring the question. A readable day does not rescue an unreadable hour: "tomorrow
  // at blurgh o'clock" still asks and does not settle for tomorrow.
  const std::vector<Row> rows = {
      {"remind me at 25:00 to call mum", "There's no 25:00 on the clock!"},
      {"remind me to call mum at 25:00", "There's no 25:00 on the clock!"},
      {"remind me at 13pm to call", "There's no 13pm on the clock!"},
      {"remind me at 7:75 to call", "There's no 7:75 on the clock!"},
      {"set an alarm for 24:30", "There's no 24:30 on the clock!"},
      {"remind me on the 30th of february to pay", "February has no 30th."},
      {"remind me on february 30 to pay", "February has no 30th."},
      {"remind me april 31st to pay the bill", "April has no 31st."},
      {"remind me on the 32nd to pay", "No month has a 32nd."},
      {"remind me in -5 minutes to call", "I can't set a reminder in the past."},
      {"remind me -10 minutes ago to call", "I can't set a reminder in the past."},
      {"remind me yesterday to call mum", "I can't set a reminder in the past."},
      {"set a timer for -10 minutes", "I can't set a timer in the past."},
      {"remind me later to call mum", "When should I remind you?"},
      {"remind me at some point to book the dentist", "When should I remind you?"},
      {"remind me in a bit to check the oven", "When should I remind you?"},
      {"remind me soon to call the bank", "When should I remind you?"},
      {"remind me at 7;30 to call", "When should I remind you?"},
      {"remind me in a while to stretch", "When should I remind you?"},
      {"remind me at blurgh o'clock to feed the cat", "When should I remind you?"},
      {"remind me tomorrow at blurgh o'clock to feed the cat", "When should I remind you?"},
  };
  Score score{"impossible and unreadable"};
  for (const Row& r : rows) {
    const ParsedMessage m = interpret_message(r.text, 0.5f, clock);
    // Both halves matter: the right line together with a command would still set something the
    // user was just told cannot be.
    const bool ok = !m.command && m.reply == r.line;
    score.count(ok);
    EXPECT_TRUE(ok) << r.text << " gave " << shown(m) << ", wanted \"" << r.line << "\" and nothing set";
  }
}

// The same phrases in another zone: the clock words are local times.
TEST_F(TimeGrammar, LocalZone) {
  // The 1 overwrites the UTC setting, and tzset makes the C library read TZ again before local
  // times are worked out. In January New York is five hours behind UTC.
  setenv("TZ", "America/New_York", 1);
  tzset();
  // 09:00 UTC is 04:00 in New York.
  const ParsedMessage m = interpret_message("remind me at twenty past three to ring the vet", 0.5f, clock);
  const auto* got = m.command ? m.command->as<cmd::AddReminder>() : nullptr;
  // An ASSERT, not an EXPECT, because it leaves the test before the null pointer would be
  // dereferenced.
  ASSERT_NE(got, nullptr) << shown(m);
  EXPECT_EQ(got->text, "ring the vet");
  // 15:20 less the local 4:00 is 11 hours 20 minutes, or 40800. Measured from 09:00 it would be
  // 22800, the figure in the UTC table.
  EXPECT_EQ(got->seconds, H(11, 20));
  const ParsedMessage n = interpret_message("remind me at half six to call home", 0.5f, clock);
  const auto* six = n.command ? n.command->as<cmd::AddReminder>() : nullptr;
  ASSERT_NE(six, nullptr) << shown(n);
  // "half six" is 18:30 in a reminder, 14 and a half hours after 04:00, or 52200 seconds.
  EXPECT_EQ(six->seconds, H(14, 30));
  // Puts the process back on UTC for tests that run later without this fixture's SetUp.
  testing::use_utc();
}

}  // namespace
}  // namespace zeppik::chat

namespace zeppik::chat {
namespace {

// Any mix of time words, numbers and punctuation: no reader fails, and whatever reminder comes of it is ahead, at
// most a year away, with a text that keeps none of the clock words that set it.
TEST_F(TimeGrammar, AnyMixOfTimeWordsGivesAReminderAheadOrNothing) {
  // Usable times are mixed with ones to be refused: past the clock, negative, zero, or too large
  // for a 32-bit integer. The search for clock words near the end matches parts of words, so a new
  // entry such as "afternoon", which contains "noon", could trip it even when it rightly stays in
  // a reminder's text.
  const std::vector<std::string> vocab = {
      "remind", "me", "to", "at", "in", "on", "the", "of", "for", "past", "quarter", "half", "twenty", "five", "ten",
      "o'clock", "noon", "midnight", "tonight", "2nite", "tmrw", "tomorrow", "evening", "morning", "night", "every",
      "friday", "weekday", "a", "couple", "few", "and", "hours", "minutes", "secs", "5", "25:00", "7:30", "3.20pm",
      "13pm", "-5", "0", "99999999999", "30th", "february", "2nd", "may", "14th", "call", "mum", "please", "thanks",
      "ago", "yesterday", "later", "@", ":", ",", "timer", "alarm", "wake", "twelve", "thirty", "ninety", "12am"};
  // A fixed start gives the same 3000 phrases on each run, so a failure can be repeated;
  // next_random moves the seed on with each call.
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  int reminders = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string text = "remind me";
    // One to nine words for a number from 0 up to but not including 1: 0.5 * 9 = 4.5 is cut to 4,
    // and adding 1 gives 5.
    const int len = 1 + static_cast<int>(next_random(seed) * 9);
    // The three readers called after this have their results thrown away; they only have to return
    // on odd input, before the interpreter gets the same text.
    for (int k = 0; k < len; ++k) text += " " + vocab[pick_index(vocab.size(), next_random(seed))];
    (void)read_clock_time(text);
    (void)parse_due_date(text, kNow);
    (void)duration_in_words(split_words_keeping_decimals(text));
    const ParsedMessage m = interpret_message(text, 0.5f, clock);
    const auto* r = m.command ? m.command->as<cmd::AddReminder>() : nullptr;
    // Setting nothing is a good outcome for a senseless mix; the limits apply to the reminders
    // that are set.
    if (!r) continue;
    ++reminders;
    // Being above zero rules out a time that is past or now, and 366 days leave room for a full
    // leap year: 366 * 86400 = 31622400.
    EXPECT_TRUE(r->seconds > 0 && r->seconds <= 366.0f * 86400) << text << " gave " << shown(m);
    EXPECT_FALSE(r->text.empty()) << text;
    for (const char* clock_word : {"o'clock", "25:00", "7:30", "3.20pm", "noon", "midnight", "2nite", "tmrw"})
      EXPECT_EQ(r->text.find(clock_word), std::string::npos) << text << " gave " << shown(m);
  }
  // Without this floor the test would pass even if no phrase gave a reminder and the checks in the
  // loop never ran.
  EXPECT_GT(reminders, 100);
}

}  // namespace
}  // namespace zeppik::chat
