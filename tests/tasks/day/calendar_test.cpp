// The calendar reading's answers, the heads-ups, the meeting flag, the switch and the meeting-link finder.
#include <gtest/gtest.h>

#include "tasks/day/day_fixture.h"
#include "src/tasks/day/calendar.h"
#include "src/tasks/day/meeting_link.h"
#include "src/tasks/day/talks.h"

namespace zeppik::day::testing {
namespace {

// A line splits at tabs into title, start, end and an optional fourth piece. Spaces around a
// number are tolerated, so " 120.5 " reads as 120.5, and a start may be negative for an event
// already under way. Fewer than three pieces, or a number with anything left over such as "60x",
// gives no event at all.
TEST(CalendarReading, EventLines) {
  auto e = parse_event_line("Standup\t 120.5 \t1920\thttps://zoom.us/j/1 Room 4");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->title, "Standup");
  EXPECT_EQ(e->start, 120.5);
  EXPECT_EQ(e->end, 1920);
  EXPECT_EQ(e->about, "https://zoom.us/j/1 Room 4");
  auto three = parse_event_line("Lunch\t-1800\t600");
  ASSERT_TRUE(three);
  EXPECT_EQ(three->start, -1800);
  EXPECT_EQ(three->about, "");
  auto tabbed = parse_event_line("A\t1\t2\tnotes\twith a tab");
  ASSERT_TRUE(tabbed);
  EXPECT_EQ(tabbed->about, "notes\twith a tab");  // at most four pieces
  EXPECT_FALSE(parse_event_line("Lunch\t600"));
  EXPECT_FALSE(parse_event_line("Lunch\tsoon\t600"));
  EXPECT_FALSE(parse_event_line("Lunch\t60x\t600"));
}

TEST(CalendarReading, OutputForms) {
  struct Row {
    std::string output;
    std::optional<std::string> error;
    std::size_t events;
  };
  // The first line decides the outcome: "ok" with either line ending lets events follow, and
  // "permission:2" keeps only the word before the colon. Anything else, even the cut-off "o" or no
  // output, is "unread". A malformed event line is dropped without an error, so the second row
  // still yields A and B.
  const Row rows[] = {
      {"ok\n", std::nullopt, 0},
      {"ok\r\nA\t1\t2\t\r\nbroken line\nB\t3\t4\n", std::nullopt, 2},
      {"permission:2", "permission", 0},
      {"o", "unread", 0},
      {"", "unread", 0},
      {"error: no", "unread", 0},
  };
  for (const Row& row : rows) {
    CalendarAnswer a = parse_calendar_output(row.output);
    EXPECT_EQ(a.error, row.error) << row.output;
    EXPECT_EQ(a.events.size(), row.events) << row.output;
    EXPECT_FALSE(a.not_available);
  }
}

// The reading reaches the local midnight a week after tomorrow's, so that any day of the coming week is known.
TEST(CalendarReading, HorizonReachesAWeekAfterTomorrow) {
  // The horizon hangs on local midnight, so the zone is pinned before the clock times below mean
  // anything.
  chat::testing::use_utc();
  // The result is seconds from now, not a timestamp: at 23:00 the next midnight is 3600 s off, at
  // 08:00 it is 16 h or 57600 s, and seven days are added to each.
  EXPECT_EQ(calendar_horizon(FixedWallClock(at(2026, 1, 7, 23, 0))), 3600 + 7 * 86400);
  EXPECT_EQ(calendar_horizon(FixedWallClock(at(2026, 1, 7, 8, 0))), 57600 + 7 * 86400);
}

TEST(CalendarReading, EventsSortedWithMinutesAndLinks) {
  std::vector<chat::RawCalendarEvent> raw = {
      {"Later", "", 600, 900},
      {"Call", "Join (https://acme.zoom.us/j/42?pwd=x). Thanks", 120, 300},
  };
  // Raw times are seconds from the reading. The wall time turns them into minutes since the epoch,
  // and the run clock of 50 shifts them onto the program's own clock: 120 becomes 170 and 300
  // becomes 350.
  std::vector<CalendarEvent> ev = calendar_events_from_answer(raw, 1767776400.0, 50.0f);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].event.title, "Call");
  EXPECT_EQ(ev[0].event.start, 170.0f);
  EXPECT_EQ(ev[0].event.end, 350.0f);
  EXPECT_EQ(ev[0].event.start_minute, (1767776400 + 120) / 60);
  EXPECT_EQ(ev[0].link, "https://acme.zoom.us/j/42?pwd=x");
  EXPECT_FALSE(ev[1].link);
}

TEST(CalendarFilters, SoonAndInProgress) {
  chat::TickEvent e;
  e.title = "A";
  e.start_minute = 7;
  // An event is known by its title and start minute together; once that key is in the list passed
  // in, both filters refuse it whatever its times.
  const std::deque<EventKey> none, given{{"A", 7}};
  struct Row {
    float start, end;
    bool soon, in_progress;
  };
  // With now at 0, soon means a start after -60 and up to 300 inclusive. In progress needs a start
  // already past and a length under four hours: -10 to 14390 is exactly 14400 s and fails, one
  // second less passes. A meeting that began under a minute ago is both.
  const Row rows[] = {
      {300, 900, true, false},      {301, 900, false, false},      {-60, 900, false, true},
      {-59, 900, true, true},       {0, 14400, true, false},       {-10, 14390, true, false},
      {-10, 14389, true, true},
  };
  for (const Row& row : rows) {
    e.start = row.start;
    e.end = row.end;
    EXPECT_EQ(event_starts_soon(e, 0, none), row.soon) << row.start;
    EXPECT_EQ(event_in_progress(e, 0, none), row.in_progress) << row.start;
    EXPECT_FALSE(event_starts_soon(e, 0, given));
    EXPECT_FALSE(event_in_progress(e, 0, given));
  }
}

TEST(CalendarFilters, HeadsUpLines) {
  chat::TickEvent e;
  e.title = "Standup";
  // Minutes are rounded to the nearest, not cut: 271 s is 4.5 min and reads as 5, 89 s reads as 1,
  // and whatever rounds to zero reads as "now".
  for (auto [start, want] : std::vector<std::pair<float, std::string>>{
           {271, "Standup in 5 min!"}, {-30, "Standup now!"}, {29, "Standup now!"}, {89, "Standup in 1 min!"}}) {
    e.start = start;
    EXPECT_EQ(heads_up_line(e, 0), want) << start;
  }
}

// A rig with the calendar watched and a reading answered with these events.
DayRig watched(std::vector<chat::RawCalendarEvent> events) {
  DayRig r;
  r.e.run_clock = 1000;
  r.e.block.calendar = true;
  calendar_step(r.d(), 0.016f);  // starts the first reading
  CalendarAnswer a;
  a.events = std::move(events);
  // The answer only waits here. The caller's next calendar_step takes it in, which leaves room to
  // change settings first.
  r.env.calendar->send(a);
  return r;
}

TEST(CalendarWatch, HeadsUpOfferAndMeetingFlag) {
  // On the run clock Standup lasts from 1240 to 3040. Offsite began exactly 60 s ago, just too
  // late for a heads-up, so the two lines said both belong to Standup.
  DayRig r = watched({{"Standup", "https://meet.google.com/xyz", 240, 240 + 1800}, {"Offsite", "", -60, 5 * 3600}});
  ASSERT_EQ(r.env.calendar_asks, std::vector<bool>{true});
  calendar_step(r.d(), 0.016f);
  EXPECT_TRUE(r.s.calendar_read);
  ASSERT_EQ(r.said().size(), 2u);
  EXPECT_EQ(r.said()[0], "Standup in 4 min!");
  EXPECT_EQ(r.said()[1], "Want me to open the meeting link?");
  ASSERT_TRUE(r.e.state.chat.question);
  EXPECT_EQ(r.e.state.chat.question->kind, chat::question_kinds::meeting_link);
  EXPECT_EQ(r.e.state.chat.question->text, "https://meet.google.com/xyz");
  EXPECT_FALSE(r.s.in_calendar_meeting);  // the five-hour event never counts
  calendar_step(r.d(), 0.016f);
  EXPECT_EQ(r.said().size(), 2u);  // one heads-up per event
  // The start itself already counts as in the meeting, and the end no longer does, so the flag
  // falls at exactly 3040.
  r.e.run_clock = 1000 + 240;
  calendar_step(r.d(), 0.016f);
  EXPECT_TRUE(r.s.in_calendar_meeting);
  r.e.run_clock = 1000 + 240 + 1800;
  calendar_step(r.d(), 0.016f);
  EXPECT_FALSE(r.s.in_calendar_meeting);
}

TEST(CalendarWatch, WithoutMeetingPrepNoOfferAndNoFlag) {
  // This event starts right now, lasts half an hour and has a link, so only the setting below
  // holds back the offer and the flag.
  DayRig r = watched({{"Standup", "https://zoom.us/j/9", 0, 1800}});
  r.e.block.meeting_prep = false;
  calendar_step(r.d(), 0.016f);
  EXPECT_EQ(r.said(), std::vector<std::string>{"Standup now!"});
  EXPECT_FALSE(r.e.state.chat.question);
  EXPECT_FALSE(r.s.in_calendar_meeting);
}

TEST(CalendarWatch, NotAvailableTurnsTheWatchOffInTheCharactersWords) {
  DayRig r;
  r.e.block.calendar = true;
  set_calendar_watch(r.d(), true);
  calendar_step(r.d(), 0.016f);
  CalendarAnswer a;
  a.error = "no calendar on this system";
  a.not_available = true;
  r.env.calendar->send(a);
  calendar_step(r.d(), 0.016f);
  EXPECT_FALSE(r.e.block.calendar);
  EXPECT_EQ(r.said(), std::vector<std::string>{kNoCalendarLine});
  // A system without a calendar must not be explained to the user as a refused permission.
  EXPECT_EQ(r.said()[0].find("permission"), std::string::npos);
}

TEST(CalendarWatch, AnsweredWatchSaysSoAndOtherErrorsRetryWithinAMinute) {
  DayRig r;
  // Turning the watch on through this call is what earns the confirming line at the end; the rigs
  // that set the block's field directly never hear it.
  set_calendar_watch(r.d(), true);
  calendar_step(r.d(), 0.016f);
  CalendarAnswer bad;
  bad.error = "unread";
  r.env.calendar->send(bad);
  calendar_step(r.d(), 0.016f);
  EXPECT_TRUE(r.e.block.calendar);
  EXPECT_LE(r.s.calendar_poll_countdown, 60.0f);
  // A step of 61 s outlasts any countdown the check above allows, so the second reading starts
  // within it.
  calendar_step(r.d(), 61.0f);  // the retry
  // An answer with no error and no events is still a successful reading.
  r.env.calendar->send(CalendarAnswer{});
  calendar_step(r.d(), 0.016f);
  // The first reading asks with true, the retry with false.
  EXPECT_EQ(r.env.calendar_asks, (std::vector<bool>{true, false}));
  EXPECT_TRUE(r.s.calendar_read);
  // The failure was retried in silence; the answer that came through tells the user.
  EXPECT_EQ(r.said(), std::vector<std::string>{
                          "I'll keep an eye on your calendar and give you a heads-up 5 minutes before things."});
}

TEST(CalendarWatch, TurningItOffClearsTheMeetingAndOnReadsAnew) {
  DayRig r = watched({{"Sync", "", -10, 600}});
  calendar_step(r.d(), 0.016f);
  ASSERT_TRUE(r.s.in_calendar_meeting);
  // Switching off takes effect at once, with no calendar_step in between.
  set_calendar_watch(r.d(), false);
  EXPECT_FALSE(r.s.in_calendar_meeting);
  EXPECT_TRUE(r.s.calendar_events.empty());
  EXPECT_FALSE(r.s.calendar_read);
  set_calendar_watch(r.d(), true);
  // A zero countdown keeps the new watch from waiting out an interval left over from the old one.
  EXPECT_EQ(r.s.calendar_poll_countdown, 0);
  EXPECT_FALSE(r.s.calendar_access_asked);
}

TEST(MeetingLinkFinder, FindsTheFirstKnownHttpsLink) {
  struct Row {
    const char* text;
    std::optional<std::string> want;
  };
  // Closing brackets, quotes and sentence marks are trimmed from the end of a link. The host must
  // be a known one or a subdomain of it, in any letter case, so "notzoom.us" and
  // "zoom.us.evil.com" both fail, while the scheme must be lower-case https. An unknown link is
  // passed over and the search goes on.
  const Row rows[] = {
      {"Join: (https://zoom.us/j/123)", "https://zoom.us/j/123"},
      {"\"https://meet.google.com/abc-defg-hij\"", "https://meet.google.com/abc-defg-hij"},
      {"Link https://teams.microsoft.com/l/meetup-join/x.", "https://teams.microsoft.com/l/meetup-join/x"},
      {"Is it https://acme.webex.com/meet/sam?", "https://acme.webex.com/meet/sam"},
      {"http://zoom.us/j/123", std::nullopt},
      {"https://notzoom.us/j/1", std::nullopt},
      {"https://zoom.us.evil.com/j/1", std::nullopt},
      {"HTTPS://zoom.us/j/1", std::nullopt},
      {"https://example.com/a https://ZOOM.US/j/5!", "https://ZOOM.US/j/5"},
      {"https://zoom.us", "https://zoom.us"},
      {"", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(find_meeting_link(row.text), row.want) << row.text;
  // Unlike the finder, this judges the whole string: text before or after the link refuses it, and
  // a known host counts only as the host, not in the path.
  EXPECT_TRUE(is_meeting_link("https://zoom.us/j/1"));
  EXPECT_FALSE(is_meeting_link("https://zoom.us/j/1 --x"));
  EXPECT_FALSE(is_meeting_link("-https://zoom.us/j/1"));
  EXPECT_FALSE(is_meeting_link("https://example.com/zoom.us"));
}

}  // namespace
}  // namespace zeppik::day::testing
