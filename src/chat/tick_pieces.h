#pragma once
// Small pieces the tasks tick uses: calendar events turned into records of the run, their list lines, the
// downloads watch list and the web calls that waited too long for the vault.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/chat/dates.h"

namespace zeppik::chat {

// A calendar event as the calendar reading gives it: start and end in seconds from the moment of reading.
struct RawCalendarEvent {
  std::string title;
  std::string about;
  double start = 0;
  double end = 0;
  bool all_day = false;  // a whole day or days (a birthday), never a meeting
};

// An event as the tick keeps it; the title and the start minute identify it.
struct TickEvent {
  std::string title;
  std::string about;
  std::int64_t start_minute = 0;  // Unix minutes
  float start = 0;                // run clock
  float end = 0;                  // run clock
  friend bool operator==(const TickEvent&, const TickEvent&) = default;
};

// The characters < > " ' ( ) [ ] { } , ; removed.
std::string clean_window_name(std::string_view text);
std::vector<TickEvent> calendar_events_from_raw(const std::vector<RawCalendarEvent>& raw, std::int64_t now_unix, float run_clock);
// "Standup in 5 min", "Review in 1h 05m"; events that started more than a minute ago are skipped.
std::vector<std::string> upcoming_event_lines(const std::vector<TickEvent>& events, float run_clock, std::size_t count);
// The title and local start of an event that starts today (or began less than a minute ago).
std::optional<std::pair<std::string, LocalNow>> todays_event_line(const TickEvent& event, const WallClock& clock, float run_clock);

struct DownloadWatch {
  std::uint64_t size = 0;
  std::uint32_t same_readings = 0;
};
// Drops the watched names that the latest reading of the folder no longer holds.
void forget_vanished_downloads(std::map<std::string, DownloadWatch>& watch, const std::map<std::string, std::uint64_t>& latest);

// Splits waiting calls into those that can no longer be sent and those still waiting, both in order. `Call` has a
// run-clock `deadline`.
template <typename Call>
std::pair<std::vector<Call>, std::vector<Call>> split_expired_api_calls(std::vector<Call> waiting, bool all_expired,
                                                                         float run_clock) {
  std::vector<Call> expired, kept;
  for (auto& c : waiting) {
    if (all_expired || c.deadline < run_clock) expired.push_back(std::move(c));
    else kept.push_back(std::move(c));
  }
  return {std::move(expired), std::move(kept)};
}

// Removes, in order, every entry whose text equals the given one. `Entry` has a `text`.
template <typename Entry>
void remove_named(std::vector<Entry>& list, std::string_view text) {
  std::erase_if(list, [&](const Entry& e) { return e.text == text; });
}

}  // namespace zeppik::chat
