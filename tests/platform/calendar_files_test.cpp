// iCalendar texts read with libical: the events of today and tomorrow, recurring meetings with their exceptions,
// all-day and cancelled events, time zones (named, embedded, UTC and floating), and the reading's answer text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/calendar_files.h"
#include "platform/x11/calendar_linux.h"
#include "src/tasks/day/calendar.h"

namespace zeppik {
namespace {

// 2026-03-26 08:00:00 UTC, a Thursday; Europe/Berlin moves to summer time on Sunday 2026-03-29.
constexpr int64_t kNow = 1774512000;
constexpr int64_t kHour = 3600, kDay = 86400;

std::string calendar(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string event(const std::string& uid, const std::string& summary, const std::string& lines) {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + summary + "\r\n" + lines + "END:VEVENT\r\n";
}

std::vector<CalendarOccurrence> read(const std::string& text, int64_t from, int64_t to) {
  auto r = ics_occurrences(text, from, to);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  if (!r.ok()) return {};
  std::sort(r->begin(), r->end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  return *r;
}

struct ScopedTz {
  std::string old;
  bool had;
  explicit ScopedTz(const char* tz) {
    const char* o = std::getenv("TZ");
    had = o != nullptr;
    if (o) old = o;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (had) setenv("TZ", old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

TEST(IcsEvents, TodayAndTomorrowInTheirOwnZonesAllDayMarkedAndCancelledLeftOut) {
  const std::string text = calendar(
      event("a", "Standup", "DTSTART:20260326T090000Z\r\nDTEND:20260326T091500Z\r\n") +
      event("b", "Berlin review", "DTSTART;TZID=Europe/Berlin:20260327T100000\r\nDURATION:PT1H\r\n") +
      event("c", "New York sync", "DTSTART;TZID=America/New_York:20260326T090000\r\nDTEND;TZID=America/New_York:20260326T093000\r\n") +
      event("d", "Holiday", "DTSTART;VALUE=DATE:20260326\r\nDTEND;VALUE=DATE:20260327\r\n") +
      event("e", "Called off", "DTSTART:20260326T110000Z\r\nDTEND:20260326T120000Z\r\nSTATUS:CANCELLED\r\n") +
      event("f", "Yesterday", "DTSTART:20260325T090000Z\r\nDTEND:20260325T100000Z\r\n") +
      event("g", "Next week", "DTSTART:20260402T090000Z\r\nDTEND:20260402T100000Z\r\n") +
      event("h", "Began earlier", "DTSTART:20260326T073000Z\r\nDTEND:20260326T083000Z\r\n"));
  std::vector<CalendarOccurrence> got;
  std::vector<CalendarOccurrence> all_day;
  for (auto& o : read(text, kNow, kNow + 2 * kDay)) (o.all_day ? all_day : got).push_back(std::move(o));
  // The holiday is the whole local day, marked as all-day (never a meeting).
  ASSERT_EQ(all_day.size(), 1u);
  EXPECT_EQ(all_day[0].title, "Holiday");
  EXPECT_EQ(all_day[0].end - all_day[0].start, kDay);
  struct Want {
    const char* title;
    int64_t start, end;
  } want[] = {
      {"Began earlier", kNow - 30 * 60, kNow + 30 * 60},
      {"Standup", kNow + kHour, kNow + kHour + 15 * 60},
      {"New York sync", kNow + 5 * kHour, kNow + 5 * kHour + 30 * 60},  // 09:00 EDT = 13:00 UTC
      {"Berlin review", kNow + kDay + kHour, kNow + kDay + 2 * kHour},  // 10:00 CET = 09:00 UTC
  };
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].title, want[i].title);
    EXPECT_EQ(got[i].start, want[i].start) << want[i].title;
    EXPECT_EQ(got[i].end, want[i].end) << want[i].title;
  }
}

TEST(IcsEvents, AnEmbeddedZoneIsUsedAsTheFileDefinesIt) {
  // A zone of the file's own, one hour west of UTC all year: nothing of the system's zone data is asked.
  const std::string text = calendar(
      "BEGIN:VTIMEZONE\r\nTZID:Office Time\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:-0100\r\n"
      "TZOFFSETTO:-0100\r\nTZNAME:OT\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" +
      event("x", "Office call", "DTSTART;TZID=Office Time:20260326T100000\r\nDTEND;TZID=Office Time:20260326T110000\r\n"));
  const auto got = read(text, kNow, kNow + kDay);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].start, kNow + 3 * kHour);  // 10:00 at -01:00 is 11:00 UTC
}

TEST(IcsEvents, AWeeklyMeetingKeepsItsLocalHourAcrossSummerTimeWithItsExceptions) {
  // Every Thursday 09:30 Berlin time since January; the 2 April one is dropped, the 9 April one moved to 14:00.
  const std::string text = calendar(
      event("w", "Weekly planning",
            "DTSTART;TZID=Europe/Berlin:20260101T093000\r\nDTEND;TZID=Europe/Berlin:20260101T100000\r\n"
            "RRULE:FREQ=WEEKLY;BYDAY=TH\r\nEXDATE;TZID=Europe/Berlin:20260402T093000\r\n") +
      event("w", "Weekly planning (moved)",
            "RECURRENCE-ID;TZID=Europe/Berlin:20260409T093000\r\nDTSTART;TZID=Europe/Berlin:20260409T140000\r\n"
            "DTEND;TZID=Europe/Berlin:20260409T143000\r\n"));
  const auto got = read(text, kNow, kNow + 21 * kDay);
  ASSERT_EQ(got.size(), 3u);
  // 26 March in winter time (08:30 UTC), 9 April moved (12:00 UTC in summer time), 16 April (07:30 UTC).
  EXPECT_EQ(got[0].title, "Weekly planning");
  EXPECT_EQ(got[0].start, kNow + 30 * 60);
  EXPECT_EQ(got[0].end - got[0].start, 30 * 60);
  EXPECT_EQ(got[1].title, "Weekly planning (moved)");
  EXPECT_EQ(got[1].start, kNow + 14 * kDay + 4 * kHour);
  EXPECT_EQ(got[2].title, "Weekly planning");
  EXPECT_EQ(got[2].start, kNow + 21 * kDay - 30 * 60);
}

TEST(IcsEvents, FloatingTimesAreTheComputersLocalTime) {
  const std::string text = calendar(event("f", "Dentist", "DTSTART:20260326T120000\r\nDTEND:20260326T123000\r\n"));
  {
    ScopedTz tz("Asia/Tokyo");  // +09:00: 12:00 there is 03:00 UTC, before now
    EXPECT_TRUE(read(text, kNow, kNow + kDay).empty());
  }
  {
    ScopedTz tz("America/Los_Angeles");  // -07:00 in March: 19:00 UTC
    const auto got = read(text, kNow, kNow + kDay);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].start, kNow + 11 * kHour);
  }
}

TEST(IcsEvents, TheAboutTextCarriesTheMeetingLinkFromTheDescription) {
  const std::string text = calendar(event(
      "m", "Design\\, review",
      "DTSTART:20260326T090000Z\r\nDTEND:20260326T100000Z\r\nLOCATION:Room 4\r\n"
      "DESCRIPTION:Agenda:\\n1. demo\\nJoin: https://meet.google.com/abc-defg-hij\r\n"));
  const auto got = read(text, kNow, kNow + kDay);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].title, "Design, review");
  EXPECT_EQ(got[0].about, " Room 4 Agenda: 1. demo Join: https://meet.google.com/abc-defg-hij");

  // Through the day helpers' own reading of the answer: the link is found and the start is relative to now.
  const std::string answer = calendar_answer_text(got, kNow);
  const day::CalendarAnswer a = day::parse_calendar_output(answer);
  ASSERT_FALSE(a.error);
  ASSERT_EQ(a.events.size(), 1u);
  const auto events = day::calendar_events_from_answer(a.events, static_cast<double>(kNow), 100.0f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FLOAT_EQ(events[0].event.start, 100.0f + kHour);
  ASSERT_TRUE(events[0].link);
  EXPECT_EQ(*events[0].link, "https://meet.google.com/abc-defg-hij");
}

TEST(IcsEvents, TextsThatAreNotICalendarAreErrors) {
  for (const char* bad : {"", "hello", "<html><body>Sign in</body></html>"}) {
    auto r = ics_occurrences(bad, kNow, kNow + kDay);
    EXPECT_FALSE(r.ok()) << bad;
  }
  // A calendar without events is not an error.
  auto empty = ics_occurrences(calendar(""), kNow, kNow + kDay);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST(CalendarAnswer, SortedRelativeToNowWithTabsAndBreaksBlanked) {
  std::vector<CalendarOccurrence> items{{"Later", "", kNow + 600, kNow + 1200},
                                        {"Tab\there", "line\nbreak\r", kNow - 60, kNow + 60}};
  EXPECT_EQ(calendar_answer_text(items, kNow), "ok\nTab here\t-60\t60\tline break \nLater\t600\t1200\t\n");
  EXPECT_EQ(calendar_answer_text({}, kNow), "ok\n");
}

TEST(CalendarAddresses, OnlyWebAddressesWithAHostAreFetched) {
  struct Case {
    const char* line;
    const char* want;  // nullptr: refused
  } cases[] = {
      {"webcal://example.org/cal.ics", "https://example.org/cal.ics"},
      {"WEBCALS://example.org/a", "https://example.org/a"},
      {"  https://calendar.google.com/calendar/ical/x%40y/private-k/basic.ics  ",
       "https://calendar.google.com/calendar/ical/x%40y/private-k/basic.ics"},
      {"http://127.0.0.1:8080/dav/personal.ics", "http://127.0.0.1:8080/dav/personal.ics"},
      {"https://user@cloud.example/remote.php", "https://user@cloud.example/remote.php"},
      {"https:///nohost", nullptr},
      {"https://:443/x", nullptr},
      {"ftp://example.org/cal.ics", nullptr},
      {"-o/tmp/x https://example.org", nullptr},
      {"https://example.org/a b", nullptr},
      {"/home/me/cal.ics", nullptr},
      {"file:///etc/passwd", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = calendar_fetch_address(c.line);
    if (c.want) EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.line;
    else EXPECT_EQ(got, std::nullopt) << c.line;
  }
}

TEST(CalendarFolder, IcsFilesAndListedAddressesBadLinesKept) {
  const auto dir = std::filesystem::temp_directory_path() / ("zeppik-cal-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sub.ics");
  std::ofstream(dir / "work.ics") << calendar("");
  std::ofstream(dir / "Home.ICS") << calendar("");
  std::ofstream(dir / "notes.txt") << "x";
  std::ofstream(dir / "addresses.txt") << "# my calendars\n\nwebcal://example.org/a.ics\r\nnot an address\n";
  const CalendarFolderSources s = calendar_folder_sources(dir);
  ASSERT_EQ(s.files.size(), 2u);
  EXPECT_EQ(s.files[0].filename(), "Home.ICS");
  EXPECT_EQ(s.files[1].filename(), "work.ics");
  EXPECT_EQ(s.addresses, std::vector<std::string>{"https://example.org/a.ics"});
  EXPECT_EQ(s.bad_lines, std::vector<std::string>{"not an address"});
  std::filesystem::remove_all(dir);
  // A folder that isn't there has no sources.
  const CalendarFolderSources none = calendar_folder_sources(dir);
  EXPECT_TRUE(none.files.empty() && none.addresses.empty() && none.bad_lines.empty());
}

// The whole reading with no session bus to reach Evolution Data Server: the folder alone decides.
TEST(DesktopCalendars, WithoutTheServiceTheFolderAnswersAndABadFileIsNamed) {
  const char* old_bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved_bus = old_bus ? old_bus : "";
  const char* old_run = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved_run = old_run ? old_run : "";
  const auto dir = std::filesystem::temp_directory_path() / ("zeppik-cal-none-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "run");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
  const auto folder = dir / "Calendars";

  // Nothing at all: not available, saying what is missing.
  Result<std::string> none = read_desktop_calendars(folder, kNow, 4 * kHour, {});
  EXPECT_TRUE(none.not_available());
  EXPECT_NE(none.error().find("Evolution Data Server"), std::string::npos) << none.error();

  // Only a file that is not a calendar: an error naming it (read again later), not "no calendar".
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "broken.ics") << "<html>Sign in</html>";
  Result<std::string> bad = read_desktop_calendars(folder, kNow, 4 * kHour, {});
  ASSERT_FALSE(bad.ok());
  EXPECT_FALSE(bad.not_available());
  EXPECT_NE(bad.error().find("broken.ics"), std::string::npos) << bad.error();

  // A good file beside it: its events are the answer and the broken one is left out.
  std::ofstream(folder / "good.ics") << calendar(event("g", "Standup", "DTSTART:20260326T090000Z\r\nDURATION:PT15M\r\n"));
  Result<std::string> good = read_desktop_calendars(folder, kNow, 4 * kHour, {});
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(*good, "ok\nStandup\t3600\t4500\t  \n");

  std::filesystem::remove_all(dir);
  if (old_bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved_bus.c_str(), 1);
  if (old_run) setenv("XDG_RUNTIME_DIR", saved_run.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

// A user name and password in a listed address move into the secret store and out of addresses.txt; the address
// keeps working with them. One whose secret cannot be stored stays as it was.
TEST(CalendarCredentials, MovedIntoTheSecretStoreAndOutOfTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("zeppik-cal-creds-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "addresses.txt") << "# mine\nwebcal://sam:s%40cret@cal.example.org/me.ics\r\n"
                                          "https://cal.example.org/open.ics\nhttps://ann:pw2@other.example.org/x.ics\n";
  std::map<std::string, std::string> kept;
  CalendarSecretStore store;
  store.store = [&](const std::string& address, const std::string& credentials) {
    if (address.find("other.example.org") != std::string::npos) return false;  // this one's store refuses
    kept[address] = credentials;
    return true;
  };
  store.find = [&](const std::string& address) -> std::optional<std::string> {
    auto it = kept.find(address);
    if (it == kept.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(move_calendar_credentials(dir, store), 1);
  EXPECT_EQ(kept, (std::map<std::string, std::string>{{"https://cal.example.org/me.ics", "sam:s@cret"}}));
  std::ifstream in(dir / "addresses.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "# mine\nhttps://cal.example.org/me.ics\r\nhttps://cal.example.org/open.ics\n"
                  "https://ann:pw2@other.example.org/x.ics\n");
  EXPECT_EQ(std::filesystem::status(dir / "addresses.txt").permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  // Nothing left to move the second time.
  EXPECT_EQ(move_calendar_credentials(dir, store), 0);
  std::filesystem::remove_all(dir);

  // The fetch's configuration carries the address and the credentials; what is shown carries neither password.
  EXPECT_EQ(calendar_curl_config("https://cal.example.org/me.ics", "sam:s@cret\"x"),
            "url = \"https://cal.example.org/me.ics\"\nuser = \"sam:s@cret\\\"x\"\n");
  EXPECT_EQ(calendar_curl_config("https://cal.example.org/open.ics", ""), "url = \"https://cal.example.org/open.ics\"\n");
  EXPECT_EQ(shown_calendar_address("https://ann:pw2@other.example.org/private-abc/x.ics"),
            "the calendar at other.example.org");
  EXPECT_FALSE(split_address_credentials("https://cal.example.org/a@b.ics"));
}

// An all-day event (a birthday) is read and marked; a line with a NUL byte is skipped and the rest of the file read.
TEST(IcsEvents, AllDayEventsAreMarkedAndANulLineIsSkipped) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::string text =
      calendar(event("b", "Sam's birthday", "DTSTART;VALUE=DATE:20260326\r\nRRULE:FREQ=YEARLY\r\n") +
               event("d", "Dentist", "DTSTART:20260326T100000Z\r\nDTEND:20260326T110000Z\r\n") +
               std::string("X-NOTE:bad\0line\r\n", 17) +
               event("s", "Standup", "DTSTART:20260326T120000Z\r\nDURATION:PT15M\r\n"));
  const auto got = ics_occurrences(text, kNow, kNow + kDay);
  ASSERT_TRUE(got.ok()) << got.error();
  std::vector<std::string> titles;
  for (const auto& o : *got) titles.push_back(o.title + (o.all_day ? " (all day)" : ""));
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Dentist", "Sam's birthday (all day)", "Standup"}));
  for (const auto& o : *got)
    if (o.all_day) {
      EXPECT_EQ(o.start, kNow - 8 * kHour);
      EXPECT_EQ(o.end, kNow + 16 * kHour);
    }
  EXPECT_EQ(calendar_answer_text({CalendarOccurrence{"Sam's birthday", " ", kNow - 8 * kHour, kNow + 16 * kHour, true}}, kNow),
            "ok\nSam's birthday\t-28800\t57600\t \tall-day\n");
}

}  // namespace
}  // namespace zeppik
