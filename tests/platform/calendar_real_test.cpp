// The calendar for real through the X11 platform: Evolution Data Server on a private session bus (its personal
// calendar holding a meeting in ten minutes), an .ics file of the Calendars folder, and an address of the folder's
// list served on loopback and fetched with curl. Run by calendar_session.sh, which starts the bus in a temporary
// home and sets ZEPPIK_CALENDAR_SESSION; without it the tests skip.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/x11/x11_platform.h"
#include "src/tasks/day/calendar.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;

std::string utc_stamp(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::string one_event(const std::string& uid, const std::string& title, std::time_t start, std::time_t end,
                      const std::string& extra = "") {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zeppik test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
         "\r\nDTSTAMP:" + utc_stamp(start) + "\r\nDTSTART:" + utc_stamp(start) + "\r\nDTEND:" + utc_stamp(end) +
         "\r\nSUMMARY:" + title + "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

fs::path data_home() { return fs::path(std::getenv("XDG_DATA_HOME")); }

class RealCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZEPPIK_CALENDAR_SESSION")) GTEST_SKIP() << "no private session bus";
    platform = make_x11_platform_for("", 1);
  }
  std::unique_ptr<Platform> platform;
};

TEST_F(RealCalendar, EvolutionDataServerTheFolderFileAndAFetchedAddressAllRead) {
  const std::time_t now = std::time(nullptr);
  // Evolution's personal calendar keeps its events in this file; the calendar factory reads it when first asked.
  const fs::path eds = data_home() / "evolution/calendar/system";
  fs::create_directories(eds);
  std::ofstream(eds / "calendar.ics")
      << one_event("eds-1", "Team sync", now + 600, now + 2400,
                   "DESCRIPTION:Join at https://meet.jit.si/zeppik-team-sync\r\n");

  const fs::path folder = data_home() / "Zeppik/Calendars";
  fs::create_directories(folder);
  std::ofstream(folder / "exported.ics") << one_event("file-1", "Dentist", now + 3600, now + 5400);

  httplib::Server server;
  const std::string served = one_event("web-1", "Book club", now + 7200, now + 9000);
  server.Get("/club.ics", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(served, "text/calendar");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  std::ofstream(folder / "addresses.txt") << "http://127.0.0.1:" << port << "/club.ics\n";

  Result<std::string> out = platform->calendar_reading(false, 4 * 3600);
  server.stop();
  serving.join();
  ASSERT_TRUE(out.ok()) << out.error();
  const day::CalendarAnswer a = day::parse_calendar_output(*out);
  ASSERT_FALSE(a.error) << *out;
  ASSERT_EQ(a.events.size(), 3u) << *out;
  const auto events = day::calendar_events_from_answer(a.events, static_cast<double>(now), 0.0f);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].event.title, "Team sync");
  EXPECT_NEAR(events[0].event.start, 600, 5);
  EXPECT_NEAR(events[0].event.end - events[0].event.start, 1800, 1);
  ASSERT_TRUE(events[0].link);
  EXPECT_EQ(*events[0].link, "https://meet.jit.si/zeppik-team-sync");
  EXPECT_EQ(events[1].event.title, "Dentist");
  EXPECT_NEAR(events[1].event.start, 3600, 5);
  EXPECT_EQ(events[2].event.title, "Book club");
  EXPECT_NEAR(events[2].event.start, 7200, 5);
}

}  // namespace
}  // namespace zeppik
