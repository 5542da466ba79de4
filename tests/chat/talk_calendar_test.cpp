/*
 * Checks which phrases open a meeting link, ask what is coming up, or switch the calendar watch on
 * and off. A message is lowercased, split and offered to two phrase readers in turn; an empty
 * result means that neither took it.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_calendar.h"

namespace zeppik::chat {
namespace {

// The meeting link is tried first, and its answer wins. The negation is found by whole words over
// the entire message, so "stop" turns a request to watch into one to stop watching.
std::optional<ParsedMessage> calendar(std::string_view m) {
  std::string t = to_lower(m);
  Words w = split_message_words(t);
  bool negated = any_word_of(w, {"off", "stop", "disable", "no", "don't", "dont", "without"});
  if (auto x = meeting_link_phrase(t, w)) return x;
  return coming_up_and_calendar_watch_phrase(t, w, negated);
}

TEST(TalkCalendar, MeetingsAndTheWatch) {
  // ComingUp carries a tomorrow flag and a weekday, with -1 for none: Tuesday is 2, Friday 5.
  const std::tuple<const char*, std::optional<Command>, const char*> cases[] = {
      {"join the meeting", cmd::OpenMeetingLink{}, ""},
      {"open the meeting link", cmd::OpenMeetingLink{}, ""},
      {"join", std::nullopt, nullptr},
      {"what's on my calendar today", cmd::ComingUp{}, "Let me look..."},
      {"what's coming up", cmd::ComingUp{}, "Let me look..."},
      {"what's on tomorrow?", cmd::ComingUp{true, -1}, "Let me look..."},
      {"what is on my calendar tomorrow", cmd::ComingUp{true, -1}, "Let me look..."},
      {"what's on friday", cmd::ComingUp{false, 5}, "Let me look..."},
      {"what do I have on Tuesday?", cmd::ComingUp{false, 2}, "Let me look..."},
      {"watch my calendar", cmd::WatchCalendar{true}, "Let me look for your calendar..."},
      {"stop watching my calendar", cmd::WatchCalendar{false}, "Okay, I'll stop watching your calendar."},
      {"no more calendar today", cmd::WatchCalendar{false}, nullptr},
      {"don't show my schedule", std::nullopt, nullptr},
  };
  for (const auto& [text, want, reply] : cases) {
    auto res = calendar(text);
    if (!want) {
      EXPECT_FALSE(res) << text;
      continue;
    }
    ASSERT_TRUE(res && res->command) << text;
    EXPECT_EQ(*res->command, *want) << text;
    if (reply) {
      EXPECT_EQ(res->reply, reply) << text;
    }
  }
}

}  // namespace
}  // namespace zeppik::chat
