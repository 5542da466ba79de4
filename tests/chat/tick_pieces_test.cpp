/*
 * Checks small helpers that turn raw calendar entries into events and lines, drop watches of
 * vanished downloads, split off expired calls and remove entries by their text. Helpers that
 * depend on time get it as an argument, so the tests fix it at 10 seconds and wait for nothing.
 */
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/tick_pieces.h"

namespace zeppik::chat {
namespace {

TEST(TickPieces, EventsAndTheirLines) {
  auto events = calendar_events_from_raw({{"Standup", "Join (zoom) <here>", 300, 900}, {"Review", "", 89.5 * 60, 7200},
                                          {"Old", "", -120, 60}, {"Now", "", -30, 600}},
                                         testing::kWednesday9am, 10.0f);
  EXPECT_EQ(events[0].about, "Join zoom here");
  EXPECT_EQ(events[0].start_minute, (testing::kWednesday9am + 300) / 60);
  // The raw start is seconds from now, so 300 at time 10 becomes 310; start_minute counts on the
  // wall clock instead.
  EXPECT_FLOAT_EQ(events[0].start, 310.0f);
  // Review is 89.5 minutes away and shows as 90; Now began 30 seconds ago and shows as 0, while
  // Old, two minutes past, is left out.
  EXPECT_EQ(upcoming_event_lines(events, 10.0f, 4),
            (std::vector<std::string>{"Standup in 5 min", "Review in 1h 30m", "Now in 0 min"}));
  EXPECT_EQ(upcoming_event_lines(events, 10.0f, 1).size(), 1u);
  testing::use_utc();
  FixedWallClock clock(testing::kWednesday9am);
  auto line = todays_event_line(events[0], clock, 10.0f);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->first, "Standup");
  EXPECT_EQ(line->second.time.seconds, 9u * 3600 + 300);
  EXPECT_FALSE(todays_event_line(events[2], clock, 10.0f));
  TickEvent tomorrow = events[0];
  tomorrow.start = 10.0f + 86400.0f;
  EXPECT_FALSE(todays_event_line(tomorrow, clock, 10.0f));
}

TEST(TickPieces, WatchListsAndWaitingCalls) {
  std::map<std::string, DownloadWatch> watch{{"a.zip", {10, 1}}, {"b.iso", {5, 2}}};
  forget_vanished_downloads(watch, {{"b.iso", 7}});
  ASSERT_EQ(watch.size(), 1u);
  // Only the name decides: b.iso keeps its 2 readings though the new list says 7, not 5.
  EXPECT_EQ(watch["b.iso"].same_readings, 2u);
  struct Call { int id; float deadline; };
  // Deadlines 5 and 1 have passed at 10 and keep their order; with the flag true even a deadline
  // of 50 expires.
  auto [expired, kept] = split_expired_api_calls(std::vector<Call>{{1, 5}, {2, 50}, {3, 1}}, false, 10.0f);
  ASSERT_EQ(expired.size(), 2u);
  EXPECT_EQ(expired[1].id, 3);
  EXPECT_EQ(kept.size(), 1u);
  auto all = split_expired_api_calls(std::vector<Call>{{1, 50}}, true, 10.0f);
  EXPECT_EQ(all.first.size(), 1u);
  struct Entry { std::string date, text; };
  std::vector<Entry> moods{{"d1", "a"}, {"d2", "b"}, {"d3", "a"}};
  remove_named(moods, "a");
  ASSERT_EQ(moods.size(), 1u);
  EXPECT_EQ(moods[0].text, "b");
}

}  // namespace
}  // namespace zeppik::chat
