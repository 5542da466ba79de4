#pragma once
// The day's helpers: what they keep for the run (the saved counters and day keys live in the persistent block) and
// the readings their workers send back. What they ask of the rest of the program is in day_env.h.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/channel.h"
#include "src/chat/tick_pieces.h"

namespace zeppik::day {

// One upcoming calendar event on the run clock, with the meeting link found in its about text.
struct CalendarEvent {
  chat::TickEvent event;  // title, about, start minute, start and end on the run clock
  std::optional<std::string> link;
};

// An all-day event (a birthday, a holiday): its title and the local days it covers, as day numbers (days since
// 1970-01-01), the last one included.
struct AllDayEvent {
  std::string title;
  std::int64_t first_day = 0;
  std::int64_t last_day = 0;
  friend bool operator==(const AllDayEvent&, const AllDayEvent&) = default;
};

// (title, start minute): what identifies an event across readings.
using EventKey = std::pair<std::string, std::int64_t>;

// The calendar reading's answer: events, or an error. `not_available` means the system has no calendar to read,
// which is told apart from a refused access ("permission").
struct CalendarAnswer {
  std::vector<chat::RawCalendarEvent> events;    // timed events
  std::vector<chat::RawCalendarEvent> all_day;   // all-day events: told of, never meetings
  std::optional<std::string> error;
  bool not_available = false;
};

// One entry of a folder reading: its size and its name exactly as the file system holds it.
struct FolderEntry {
  std::uint64_t size = 0;
  std::filesystem::path raw;  // the raw bytes, for revealing the file
};
// A folder reading: the folder and its entries by name (decoded leniently, for speaking).
struct FolderReading {
  std::filesystem::path folder;
  std::map<std::string, FolderEntry> entries;
};

// What a download watch remembers per name: the last size, how many readings in a row showed it, the raw name.
struct DownloadWatchEntry {
  std::uint64_t size = 0;
  std::uint8_t steady = 0;
  std::filesystem::path raw;
};

// The health reading: the disk text in the columns of "df -k /" and the memory text with a "percentage: N%" line;
// each absent when it could not be read.
struct HealthSample {
  std::optional<std::string> disk;
  std::optional<std::string> memory;
};

struct DayState {
  // Computer time and smart breaks.
  float continuous_use_secs = 0;
  float eye_break_mark = 0;
  float posture_mark = 0;
  bool break_nudge_given = false;
  std::optional<float> eye_break_until;
  // Day statistics: the next rebuild of today's record.
  float day_stats_countdown = 0;

  // The calendar watch.
  std::vector<CalendarEvent> calendar_events;
  std::vector<AllDayEvent> calendar_all_day;
  bool calendar_read = false;
  bool calendar_access_asked = false;
  float calendar_poll_countdown = 0;
  ChannelPtr<CalendarAnswer> calendar_watcher;
  std::deque<EventKey> heads_up_given;
  std::deque<EventKey> meeting_start_seen;
  bool in_calendar_meeting = false;
  float calendar_meeting_ends = 0;
  // The watch was asked for since the last answer; the first answer tells the user how it went.
  bool calendar_answer_awaited = false;
  // A question about the calendar asked before its first reading was in, answered once it is: the days ahead it
  // asked about (0 today, 1 tomorrow), or -1 for what is coming up.
  std::optional<int> calendar_question_awaited;

  // Downloads.
  float downloads_poll_countdown = 0;
  ChannelPtr<std::optional<FolderReading>> downloads_lister;
  std::optional<std::map<std::string, DownloadWatchEntry>> download_sizes;
  bool downloads_denied_said = false;
  std::optional<std::filesystem::path> downloads_folder;  // found once

  // Disk, memory and battery.
  float health_poll_countdown = 0;
  ChannelPtr<HealthSample> health_sampler;
  float last_disk_warning = 0;
  float last_memory_warning = 0;
  float last_battery_warning = 0;
  std::vector<std::pair<float, std::uint32_t>> battery_samples;

  // The stopwatch.
  bool stopwatch_running = false;
  float stopwatch_started = 0;

  // The start of the day and the time-of-day moments.
  bool day_started = false;
  float next_yawn_check = 20;
  float next_weather_check = 300;
};

}  // namespace zeppik::day
