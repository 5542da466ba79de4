#pragma once
// The calendar on Linux: the events of iCalendar texts (.ics files, webcal and https addresses) read with libical,
// and the reading's answer text that the day helpers parse.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace zeppik {

// One timed occurrence of an event, in Unix seconds.
struct CalendarOccurrence {
  std::string title;
  std::string about;  // the event's URL, location and description joined by blanks
  int64_t start = 0;
  int64_t end = 0;
};

// The timed occurrences of the events of an iCalendar text that overlap [from, to): recurrences expanded (rules,
// dates, exceptions and moved occurrences), times read in their own time zones (floating times in the local one),
// all-day and cancelled events left out. A text that is not iCalendar is an error.
Result<std::vector<CalendarOccurrence>> ics_occurrences(const std::string& text, int64_t from, int64_t to);

// "ok", a line feed, then one "title\tstart\tend\tabout" line per occurrence with start and end in seconds from
// `now`, sorted by start; tabs and line breaks inside the texts become blanks.
std::string calendar_answer_text(std::vector<CalendarOccurrence> items, int64_t now);

// The user's calendar folder: its .ics files, and the addresses listed one a line in its "addresses.txt"
// (webcal:// read as https://; blank lines and lines starting with # skipped).
struct CalendarFolderSources {
  std::vector<std::filesystem::path> files;
  std::vector<std::string> addresses;
  std::vector<std::string> bad_lines;  // lines of addresses.txt that are not a usable address
};
CalendarFolderSources calendar_folder_sources(const std::filesystem::path& folder);

// A calendar address made ready to fetch: https:// or http:// with a host and no blanks or control characters;
// webcal:// and webcals:// become https://. Nothing for anything else.
std::optional<std::string> calendar_fetch_address(const std::string& line);

}  // namespace zeppik
