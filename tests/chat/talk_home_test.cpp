/*
 * Checks that a sentence counts as a request to go home only when it is addressed to the listener,
 * by running a table of sentences through one yes-or-no function.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_home.h"

namespace zeppik::chat {
namespace {

TEST(TalkHome, GoHomeRequests) {
  // Filler words such as "okay now" and closing marks are allowed around the request. Sending
  // somebody else home, asking when, or putting another action first must all give false, and so
  // must an empty message.
  const std::pair<const char*, bool> cases[] = {
      {"Go home!", true},
      {"shoo", true},
      {"okay now go home", true},
      {"home time.", true},
      {"ok ok go home", true},
      {"okay ok go home", true},
      {"time to go back to your hut", true},
      {"go to your spot", true},
      {"home!!!", true},
      {"go home?!", true},
      {"send the dog home", false},
      {"tell max to go home", false},
      {"go home, kitty", false},
      {"I'm going home", false},
      {"we're going home", false},
      {"what time do you go home?", false},
      {"when do you go home", false},
      {"go to the home page", false},
      {"press the home button", false},
      {"get up and go home", false},
      {"go away", false},
      {"leave me alone and go home", false},
      {"is your house nice", false},
      {"", false},
  };
  for (const auto& [message, want] : cases) {
    std::string t = to_lower(message);
    EXPECT_EQ(is_go_home_request(t, split_message_words(t)), want) << message;
  }
}

}  // namespace
}  // namespace zeppik::chat
