#pragma once
// Runners of system tools and the readers of their typical answers.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace zeppik {

// Runs a program with its arguments; stdin empty. Output: stdout trimmed on success; error: the start failure's
// system message, or stderr trimmed on an unsuccessful exit (a time-out says "timed out").
Result<std::string> run_program_output(const std::string& program, const std::vector<std::string>& args,
                                       std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
// Standard output untrimmed; nothing when the child cannot start or exits unsuccessfully. Stderr dropped.
std::optional<std::string> run_capture_output(const std::string& program, const std::vector<std::string>& args,
                                              std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
// As run_capture_output, stderr to /dev/null, the output trimmed.
std::optional<std::string> run_tool_output(const std::string& program, const std::vector<std::string>& args,
                                           std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

// The answer of a button script: nothing when the trimmed text is exactly "pressed", else the text as the error.
std::optional<std::string> trim_script_output(const std::string& output);
// Errors of missing Accessibility permission: "-1719", "-25211", "assistive access", "not allowed" (case-sensitive).
bool is_assistive_access_error(const std::string& error_text);
// Errors of an application the program may not control: "-1743" or "Not authorized" (case-sensitive).
bool is_apple_events_denied(const std::string& error_text);
// Keeps ASCII letters, digits, space , . ( ) - in order, at most `most` of them, then trims.
std::string clean_short_text(const std::string& text, std::size_t most);

// One event line of the calendar script.
struct CalendarEvent {
  std::string title;
  std::string about;
  double start = 0;  // seconds from the moment of reading; negative when already begun
  double end = 0;
};
// Skips the status line, then one event per "title\tstart\tend[\tabout]" line; bad lines dropped.
std::vector<CalendarEvent> parse_calendar_lines(const std::string& output);

}  // namespace zeppik
