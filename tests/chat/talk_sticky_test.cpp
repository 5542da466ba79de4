/*
 * Checks how sentences about sticky notes and the spotlight turn into desk item requests. Each
 * message is lower-cased and split, and the parser's result is compared with a kind and an
 * optional text. Nullopt means that the parser leaves the message alone.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_sticky.h"

namespace zeppik::chat {
namespace {

// Leaving out the text is not the same as passing an empty one: "new sticky" carries "", while
// clearing all the stickies carries none.
DeskItemsRequest req(DeskItemKind k, std::optional<std::string> t = std::nullopt) {
  return DeskItemsRequest{static_cast<std::uint8_t>(k), std::move(t)};
}

TEST(TalkSticky, StickiesAndSpotlight) {
  using K = DeskItemKind;
  // Sticky text gets a capital first letter, so "call the bank" becomes "Call the bank", but an
  // app name such as "safari" stays lower case. Removing a single sticky without a number means
  // "1". "Turn on the spotlight" names no target and is refused, while turning it off needs none.
  const std::pair<const char*, std::optional<DeskItemsRequest>> cases[] = {
      {"stick a note: call the bank", req(K::AddSticky, "Call the bank")},
      {"put up a sticky saying buy milk", req(K::AddSticky, "Buy milk")},
      {"sticky: 3pm dentist", req(K::AddSticky, "3pm dentist")},
      {"put a sticky that says take out the trash", req(K::AddSticky, "Take out the trash")},
      {"add a sticky note that says hi", req(K::AddSticky, "Note that says hi")},
      {"new sticky", req(K::AddSticky, "")},
      {"remove sticky 2", req(K::RemoveStickies, "2")},
      {"take down the sticky", req(K::RemoveStickies, "1")},
      {"clear all the stickies", req(K::RemoveStickies)},
      {"what's a sticky note?", std::nullopt},
      {"spotlight safari", req(K::SpotlightApp, "safari")},
      {"put the spotlight on the window i'm using", req(K::SpotlightFollow)},
      {"turn the spotlight off", req(K::SpotlightOff)},
      {"turn on the spotlight", std::nullopt},
      {"please no peeking!", req(K::SpotlightFollow)},
      {"house lights up", req(K::SpotlightOff)},
      {"lights up", req(K::SpotlightOff)},
      {"spotlight visual studio code now", std::nullopt},
      {"hello", std::nullopt},
  };
  for (const auto& [message, want] : cases) {
    std::string t = to_lower(message);
    EXPECT_EQ(parse_desk_items(t, split_message_words(t)), want) << message;
  }
}

}  // namespace
}  // namespace zeppik::chat
