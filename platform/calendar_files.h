#pragma once
// The calendar on Linux: the events of iCalendar texts (.ics files, webcal and https addresses) read with libical,
// and the reading's answer text that the day helpers parse.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace zeppik {

// One timed occurrence of an event, in Unix seconds.
struct CalendarOccurrence {
  std::string title;
  std::string about;  // the event's URL, location and description joined by blanks
  int64_t start = 0;
  int64_t end = 0;
  bool all_day = false;  // a whole day (or days): from local midnight to local midnight
};

// The timed occurrences of the events of an iCalendar text that overlap [from, to): recurrences expanded (rules,
// dates, exceptions and moved occurrences), times read in their own time zones (floating times in the local one),
// all-day events marked as such, cancelled events left out, and a line holding a NUL byte skipped. A text that is
// not iCalendar is an error.
Result<std::vector<CalendarOccurrence>> ics_occurrences(const std::string& text, int64_t from, int64_t to);

// "ok", a line feed, then one "title\tstart\tend\tabout" line per occurrence with start and end in seconds from
// `now`, sorted by start, an all-day one followed by "\tall-day"; tabs and line breaks inside the texts become
// blanks.
std::string calendar_answer_text(std::vector<CalendarOccurrence> items, int64_t now);

// The user's calendar folder: its .ics files, and the addresses listed one a line in its "addresses.txt"
// (webcal:// read as https://; blank lines and lines starting with # skipped).
struct CalendarFolderSources {
  std::vector<std::filesystem::path> files;
  std::vector<std::string> addresses;
  std::vector<std::string> bad_lines;  // lines of addresses.txt that are not a usable address
};
CalendarFolderSources calendar_folder_sources(const std::filesystem::path& folder);

// A calendar address's user name and password ("user:pass@" before its host) taken out of it: the address without
// them, and the two joined by a colon, percent-decoded, as curl's `user` option takes them. Nothing to take from
// an address without them.
struct AddressCredentials {
  std::string address;
  std::string credentials;
};
std::optional<AddressCredentials> split_address_credentials(const std::string& address);

// The address as it may be shown or logged: "the calendar at " and its host, without its path (often a private
// link), user name or password.
std::string shown_calendar_address(const std::string& address);

// curl's configuration (read from its standard input) for fetching a calendar: the address and, when given, the
// user name and password. Nothing of it goes on curl's command line.
std::string calendar_curl_config(const std::string& address, const std::string& credentials);

// Where the user names and passwords of the folder's addresses are kept (the desktop's secret store): `store`
// answers whether the secret now holds the credentials; `find` gives them for an address, nothing when none.
inline constexpr std::string_view kCalendarSecretService = "Zeppik calendar";
struct CalendarSecretStore {
  std::function<bool(const std::string& address, const std::string& credentials)> store;
  std::function<std::optional<std::string>(const std::string& address)> find;
};

// Moves the user names and passwords of the folder's addresses.txt into the secret store: each address that holds
// them is stored, then the file is written again (atomically) with the address without them, every other line as
// it was. An address whose secret could not be stored stays as it is, so nothing stops working and nothing is lost.
// Answers how many addresses were moved.
int move_calendar_credentials(const std::filesystem::path& folder, const CalendarSecretStore& secrets);

// A calendar address made ready to fetch: https:// or http:// with a host and no blanks or control characters;
// webcal:// and webcals:// become https://. Nothing for anything else.
std::optional<std::string> calendar_fetch_address(const std::string& line);

}  // namespace zeppik
