/*
 * Checks the text parsers behind the platform's tool calls and then the functions that start a
 * program and collect its output. The parser tests work on literal strings and need nothing from
 * the system. The runner test starts real programs from /bin, so it needs them at those paths, and
 * it sets the same kind of outcome against three functions that report it differently: raw text,
 * trimmed text, or a result carrying an error message.
 */
#include <gtest/gtest.h>

#include "platform/runners.h"

using namespace zeppik;

namespace {

TEST(ScriptAnswers, PressedIsTheOnlySuccess) {
  EXPECT_EQ(trim_script_output("pressed"), std::nullopt);
  EXPECT_EQ(trim_script_output("pressed\n"), std::nullopt);
  EXPECT_EQ(trim_script_output("  pressed  "), std::nullopt);
  // A returned value is the reason for failure and nullopt is success, so any text other than the
  // exact word comes back trimmed, here without its newline.
  EXPECT_EQ(trim_script_output("not found\n"), std::optional<std::string>("not found"));
  EXPECT_EQ(trim_script_output("kept"), std::optional<std::string>("kept"));
  EXPECT_EQ(trim_script_output(""), std::optional<std::string>(""));  // silence is an error with an empty text
  EXPECT_EQ(trim_script_output("Pressed"), std::optional<std::string>("Pressed"));
}

// Both matchers see every row, which shows that a hit for one is not a hit for the other. They
// respect case: "Operation not allowed" counts, "Not Allowed" does not. For the denial the number
// decides, since "-1743" alone matches and "not authorized" alone does not.
TEST(ScriptAnswers, PermissionErrors) {
  struct Case {
    const char* text;
    bool assistive, denied;
  } cases[] = {
      {"execution error: System Events got an error: -1719", true, false},
      {"error -25211", true, false},
      {"osascript is not allowed assistive access.", true, false},
      {"Operation not allowed", true, false},
      {"ASSISTIVE ACCESS", false, false},
      {"Not Allowed", false, false},
      {"execution error: Not authorized to send Apple events to Finder. (-1743)", false, true},
      {"not authorized", false, false},
      {"-1743", false, true},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_assistive_access_error(c.text), c.assistive) << c.text;
    EXPECT_EQ(is_apple_events_denied(c.text), c.denied) << c.text;
  }
}

TEST(CleanShortText, KeepsTheAllowedCharactersUpToTheLimit) {
  EXPECT_EQ(clean_short_text("14.4.1\n", 20), "14.4.1");
  // The first 20 kept characters end with the space after "Build"; trimming that space leaves 19.
  EXPECT_EQ(clean_short_text("Version 14.4 (Build 23E214)", 20), "Version 14.4 (Build");
  EXPECT_EQ(clean_short_text("\n\n\r\n", 20), "");
  EXPECT_EQ(clean_short_text("\"12\"\t(bookworm)", 20), "12(bookworm)");
  EXPECT_EQ(clean_short_text("caf\xC3\xA9-1,2", 20), "caf-1,2");  // non-ASCII dropped and not counted
  EXPECT_EQ(clean_short_text("  abc  ", 4), "ab");              // spaces count: cut after 4 kept, then trimmed
  EXPECT_EQ(clean_short_text("abcdef", 0), "");
}

TEST(CalendarLines, ParsesEventsAndDropsBadLines) {
  // Three of the five lines after the status survive: "Broken" has a start that is no number and
  // "Short" lacks its third field. Blanks around a number are accepted.
  const std::string out =
      "ok\n"
      "Dentist\t300\t1200\n"
      "Standup\t-60.5\t840\tDaily\twith tabs\r\n"
      "Broken\tsoon\t100\n"
      "Short\t5\n"
      "Spaced\t 10 \t 20 \t\n";
  auto ev = parse_calendar_lines(out);
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].title, "Dentist");
  EXPECT_EQ(ev[0].start, 300);
  EXPECT_EQ(ev[0].end, 1200);
  EXPECT_EQ(ev[0].about, "");
  EXPECT_EQ(ev[1].title, "Standup");
  EXPECT_DOUBLE_EQ(ev[1].start, -60.5);
  // The fourth field runs to the end of the line, so its inner tab stays while the carriage return
  // goes.
  EXPECT_EQ(ev[1].about, "Daily\twith tabs");
  EXPECT_EQ(ev[2].title, "Spaced");
  EXPECT_EQ(ev[2].start, 10);
  EXPECT_EQ(ev[2].about, "");

  // The first line is the status line, even when it looks like an event.
  EXPECT_TRUE(parse_calendar_lines("Party\t1\t2\n").empty());
  EXPECT_TRUE(parse_calendar_lines("").empty());
  // The C library's strtod would accept all three of these numbers; the parser must take plain
  // finite decimals.
  EXPECT_TRUE(parse_calendar_lines("ok\nx\tnan\t1\nx\tinf\t1\nx\t0x10\t1\n").empty());
}

TEST(ToolRunners, AnswerAsTheirCallersExpect) {
  EXPECT_EQ(run_capture_output("/bin/echo", {" spaced "}), std::optional<std::string>(" spaced \n"));
  EXPECT_EQ(run_tool_output("/bin/echo", {" spaced "}), std::optional<std::string>("spaced"));
  EXPECT_EQ(run_capture_output("no-such-zeppik-tool", {}), std::nullopt);
  EXPECT_EQ(run_tool_output("/bin/false", {}), std::nullopt);

  auto ok = run_program_output("/bin/echo", {"pressed"});
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(*ok, "pressed");
  auto missing = run_program_output("no-such-zeppik-tool", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
  // The error text is what ls itself complained, so the test looks for the path and not for
  // wording that differs between systems.
  auto failed = run_program_output("/bin/ls", {"/nonexistent-zeppik-folder"});
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("nonexistent-zeppik-folder"), std::string::npos);
  EXPECT_NE(failed.error().back(), '\n');  // trimmed
  auto slow = run_program_output("/bin/sleep", {"30"}, std::chrono::milliseconds(100));
  ASSERT_FALSE(slow.ok());
  EXPECT_EQ(slow.error(), "timed out");
}

}  // namespace
