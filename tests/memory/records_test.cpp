/*
 * Checks the text format of saved records, both single fields and whole files. Escaping and the
 * web call field come first, then to-do lines, and last the other record types read through
 * parse_memory_text. Lines are split at bars, with control characters 0x1e and 0x1f as inner
 * separators, so the tests dwell on separators inside values. Lines that cannot be used are
 * skipped without stopping the rest, and several tests write the result back to compare it.
 */
#include <gtest/gtest.h>

#include "src/memory/block.h"
#include "src/memory/todo.h"

namespace zeppik {
namespace {

// Backslashes are escaped too, so a typed backslash followed by n does not come back as a line
// feed. The two separator characters are removed, not escaped, because they would split the field
// when it is read.
TEST(FieldEscaping, EscapeAndUnescape) {
  struct Case {
    std::string raw, escaped;
  } cases[] = {
      {"plain", "plain"},
      {"a\\b", "a\\\\b"},
      {"line\nfeed", "line\\nfeed"},
      {"cr\rhere", "cr\\rhere"},
      {std::string("sep\x1e" "and\x1f" "unit"), "sepandunit"},
      {"\\n literally", "\\\\n literally"},
      {"\"quotes\" stay", "\"quotes\" stay"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escape_field_text(c.raw), c.escaped) << c.raw;
    // Removed separators cannot come back, so the round trip is compared with the raw text less
    // those characters.
    std::string without_seps = c.raw;
    std::erase(without_seps, '\x1e');
    std::erase(without_seps, '\x1f');
    EXPECT_EQ(unescape_field_text(c.escaped), without_seps) << c.raw;
  }
  // Reading alone: any escaped character is itself, a final backslash is dropped.
  EXPECT_EQ(unescape_field_text("\\q\\\\\\"), "q\\");
  EXPECT_EQ(unescape_field_text("\\"), "");
  EXPECT_EQ(unescape_field_text("a\\rb\\nc"), "a\rb\nc");
}

TEST(ApiCallField, Parsing) {
  // The eight parts are joined by seven separators. Parts may be empty, but there must be exactly
  // eight, and the method must be a known name in capitals with no space before it.
  ApiCall call{ApiMethod::Patch, "u", "uv", "h", "b", "sh", "sp", "sv"};
  std::string field = format_api_call_field(call);
  // The literal is split before b because a hex escape would otherwise take that letter as another
  // digit.
  EXPECT_EQ(field, "PATCH\x1eu\x1euv\x1eh\x1e" "b\x1esh\x1esp\x1esv");
  EXPECT_EQ(parse_api_call_field(field), call);
  EXPECT_TRUE(parse_api_call_field("GET\x1e\x1e\x1e\x1e\x1e\x1e\x1e"));
  for (const char* bad : {"GET\x1e\x1e\x1e\x1e\x1e\x1e", "GET\x1e\x1e\x1e\x1e\x1e\x1e\x1e\x1e", "get\x1e\x1e\x1e\x1e\x1e\x1e\x1e",
                          " GET\x1e\x1e\x1e\x1e\x1e\x1e\x1e", "", "FETCH\x1e\x1e\x1e\x1e\x1e\x1e\x1e"}) {
    EXPECT_FALSE(parse_api_call_field(bad)) << bad;
  }
  ApiCall other = call;
  other.secret_prefix = "x";
  EXPECT_FALSE(api_calls_equal(call, other));
  other = clone_api_call(call);
  EXPECT_TRUE(api_calls_equal(call, other));
  other.method = ApiMethod::Put;
  EXPECT_FALSE(api_calls_equal(call, other));
}

TEST(TodoLine, Reading) {
  // The title is the last field, so further bars belong to it. The day after @ is the wanted day
  // of the month, kept apart from the date.
  auto t = parse_todo_value("0|2025-03-31|09:30|monthly@31||0|Pay rent");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->date, (CalendarDate{2025, 3, 31}));
  EXPECT_EQ(t->time, (TimeOfDay{9 * 3600 + 30 * 60, 0}));
  EXPECT_EQ(t->repeat, TodoRepeat::Monthly);
  EXPECT_EQ(t->monthly_day, 31u);
  EXPECT_EQ(t->title, "Pay rent");

  t = parse_todo_value("0|||monthly||0|Water plants");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->repeat, TodoRepeat::Monthly);
  EXPECT_EQ(t->monthly_day, 0u);
  EXPECT_FALSE(t->date);

  // Without an @ part the day comes from the date, here 14; with no date either, as above, it
  // stays 0.
  t = parse_todo_value("0|2025-02-14||monthly||0|Card");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->monthly_day, 14u);

  t = parse_todo_value("1|||never||0|Buy milk | eggs");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->done);
  EXPECT_EQ(t->title, "Buy milk | eggs");

  // A bad date, time or repeat word costs only that field: month 13 and hour 25 are left empty,
  // and yearly becomes Never.
  t = parse_todo_value("0|2025-13-01|25:00|yearly||0|X");
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->date);
  EXPECT_FALSE(t->time);
  EXPECT_EQ(t->repeat, TodoRepeat::Never);

  // Dates need full zero padding, dashes and a real day: 2025 has no 29 February, while 2024 does.
  for (const char* bad_date : {"2025-02-29", "2025-2-01", "25-02-01", "2025-02-01 ", "2025/02/01"})
    EXPECT_FALSE(parse_date_text(bad_date)) << bad_date;
  EXPECT_TRUE(parse_date_text("2024-02-29"));
  // Years are padded to four characters with the sign counted, so -1 gives -001, and longer years
  // are not cut.
  const std::pair<CalendarDate, const char*> dates[] = {{{2024, 2, 29}, "2024-02-29"}, {{5, 3, 9}, "0005-03-09"},
                                                        {{9999, 12, 31}, "9999-12-31"}, {{10000, 1, 1}, "10000-01-01"},
                                                        {{-1, 1, 1}, "-001-01-01"}};
  for (const auto& [date, text] : dates) EXPECT_EQ(date_text(date), text);
  for (const char* bad_time : {"24:00", "9:30", "09:60", "09-30"}) EXPECT_FALSE(parse_time_text(bad_time)) << bad_time;

  // The title field is absent here, not just empty, so the whole line is refused.
  EXPECT_FALSE(parse_todo_value("0|||never||0"));
  // A web call that does not read leaves the to-do without one.
  t = parse_todo_value("0|||never||1|Ping\x1fget\x1e\x1e\x1e\x1e\x1e\x1e\x1e");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->announced);
  EXPECT_EQ(t->title, "Ping");
  EXPECT_FALSE(t->api_call);
}

TEST(TodoLine, WritingMonthlyDay) {
  Todo t;
  t.title = "Rent";
  t.repeat = TodoRepeat::Monthly;
  t.monthly_day = 31;
  t.date = CalendarDate{2025, 4, 30};
  // The wanted day is written only when it differs from the date's own day. April ends on the
  // 30th, so @31 is needed to remember the 31st; on 31 March the plain word is enough.
  EXPECT_EQ(format_todo_value(t), "0|2025-04-30||monthly@31||0|Rent");
  t.date = CalendarDate{2025, 3, 31};
  EXPECT_EQ(format_todo_value(t), "0|2025-03-31||monthly||0|Rent");
  t.date.reset();
  // With no date the wanted day is not written, so this line would read back with day 0.
  EXPECT_EQ(format_todo_value(t), "0|||monthly||0|Rent");
}

TEST(TodoLine, WebCallTextsSurviveTheFile) {
  PersistentBlock b;
  Todo t;
  // In a title this character becomes a space, because it marks where the web call begins; inside
  // the call's own texts the separators are dropped.
  t.title = "Tell\x1fhook";
  t.api_call = ApiCall{ApiMethod::Post, "https://x.test/\\n", "", "A: 1\nB: \\2", "body\r\n", "H",
                       std::string("pre\x1e" "fix\x1f"), "v"};
  b.todos = {t};
  std::string text = write_memory_text(b);
  PersistentBlock back = parse_memory_text(text);
  // A wrong count ends the test before the indexing below could go out of range.
  ASSERT_EQ(back.todos.size(), 1u);
  EXPECT_EQ(back.todos[0].title, "Tell hook");
  ASSERT_TRUE(back.todos[0].api_call);
  ApiCall expect = *t.api_call;
  expect.secret_prefix = "prefix";
  EXPECT_EQ(*back.todos[0].api_call, expect);
}

TEST(RecordLines, OldTaskLines) {
  PersistentBlock b = parse_memory_text("task = 1|Old thing\ntask = no bar\n");
  ASSERT_EQ(b.todos.size(), 1u);
  EXPECT_TRUE(b.todos[0].done);
  EXPECT_EQ(b.todos[0].title, "Old thing");
  std::string text = write_memory_text(b);
  EXPECT_NE(text.find("todo = 1|||never||0|Old thing\n"), std::string::npos);
  EXPECT_EQ(text.find("task"), std::string::npos);
}

TEST(RecordLines, DaysRemindersMoodsJournal) {
  PersistentBlock b = parse_memory_text(
      "day = yesterday|5|1\n"
      "day = 2025-05-01|42\n"
      "day = 2025-05-02|1|2|3|4|5|6|7|8|9\n"
      "day = 2025-05-03|x|2\n"
      "reminder = 1700000000|plain|Call the bank | ask for the form\n"
      "reminder = soon|plain|x\n"
      "reminder = -5|work\n"
      "reminder = -5|work|\n"
      "mood = 2025-05-01|9\n"
      "mood = 2025-05-01|great\n"
      "mood = 2025-05-01\n"
      "mood = 2025-05-01 | 4\n"
      "mood = 2025-05-01|256\n"
      "journal = 2025-05-01|a | b\n"
      "journal = no bar\n"
      "note = \n"
      "sticky = a | b\n");
  // The day line without a valid date is skipped. In the others missing or unreadable counts
  // become 0, and numbers after the seventh are ignored.
  ASSERT_EQ(b.days.size(), 3u);
  EXPECT_EQ(b.days[0], (DayStats{"2025-05-01", 42, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b.days[1], (DayStats{"2025-05-02", 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(b.days[2], (DayStats{"2025-05-03", 0, 2, 0, 0, 0, 0, 0}));
  // A reminder needs a numeric time and both bars. The text after the second bar may be empty,
  // which is why only the last of the two -5 lines is kept.
  ASSERT_EQ(b.reminders.size(), 2u);
  EXPECT_EQ(b.reminders[0], (SavedReminder{1700000000, "plain", "Call the bank | ask for the form"}));
  EXPECT_EQ(b.reminders[1], (SavedReminder{-5, "work", ""}));
  // Only the mood line without a bar is dropped. A value that does not read as a small number
  // becomes 3, which covers great and 256. Spaces around the bar are not trimmed, so the date
  // keeps its trailing space and the value with a space before it also falls back to 3.
  ASSERT_EQ(b.moods.size(), 4u);
  EXPECT_EQ(b.moods[0].value, 9);
  EXPECT_EQ(b.moods[1].value, 3);
  EXPECT_EQ(b.moods[2], (MoodEntry{"2025-05-01 ", 3}));
  EXPECT_EQ(b.moods[3].value, 3);
  ASSERT_EQ(b.journal.size(), 1u);
  EXPECT_EQ(b.journal[0].text, "a | b");
  EXPECT_TRUE(b.notes.empty());
  EXPECT_EQ(b.stickies, std::vector<std::string>{"a | b"});
}

TEST(RecordLines, WindowSetups) {
  PersistentBlock b = parse_memory_text(
      "setup = Coding|Safari;0;25;800;600;0;0;1440;900;Docs|Bad;1;2\n"
      "setup = Plain| Safari ; 0.4 ;25;800;600;0;0;1440;900\n"
      "setup = Zero|Safari;0;25;0;600;0;0;1440;900\n"
      "setup = NaN|Safari;0;25;nan;600;0;0;1440;900\n"
      "setup = NoApp|;0;25;800;600;0;0;1440;900\n"
      "setup = Empty\n"
      "setup = Extra|A;1;2;3;4;5;6;7;8;T;more;fields\n");
  // A window needs an app name, eight numbers and a size that is neither zero nor NaN; others are
  // dropped, and a setup left without windows is dropped too. Of the seven lines only Coding,
  // Plain and Extra remain.
  ASSERT_EQ(b.setups.size(), 3u);
  EXPECT_EQ(b.setups[0].name, "Coding");
  ASSERT_EQ(b.setups[0].windows.size(), 1u);
  // The path comes second in the struct but last on the line.
  EXPECT_EQ(b.setups[0].windows[0], (SetupWindow{"Safari", "Docs", 0, 25, 800, 600, 0, 0, 1440, 900}));
  // App names are trimmed, and a window with no tenth field gets an empty path. Using at() throws
  // on an empty list, where plain indexing would be undefined.
  EXPECT_EQ(b.setups[1].windows.at(0).app, "Safari");
  EXPECT_EQ(b.setups[1].windows.at(0).path, "");
  EXPECT_FLOAT_EQ(static_cast<float>(b.setups[1].windows.at(0).x), 0.4f);
  EXPECT_EQ(b.setups[2].windows.at(0).path, "T");
  // Numbers are written rounded, halves away from zero, saturated to 32 bits.
  WindowSetup s{"S", {{"A", "T", 2.5, -2.5, 1e12, 10, 0, 0, 1, 1}}};
  EXPECT_EQ(format_setup_value(s), "S|A;3;-3;2147483647;10;0;0;1;1;T");
}

}  // namespace
}  // namespace zeppik
