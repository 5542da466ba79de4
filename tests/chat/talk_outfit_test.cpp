/*
 * Feeds chat sentences to the outfit parser and compares the list of kind and value pairs it
 * returns with an exact expected list, so both the picks and their order matter. The helpers
 * prepare a message in the form the parser takes and build expected values with pack_colour and
 * pack_jacket. A second test then checks those packing functions on their own, by packing values
 * and reading them back.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_outfit.h"

namespace zeppik::chat {
namespace {

using Items = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

Items changes(std::string_view message) {
  std::string t = to_lower(message);
  return outfit_changes(t, split_message_words(t)).items;
}
std::pair<std::uint8_t, std::uint32_t> ch(OutfitKind k, std::uint32_t v) { return {static_cast<std::uint8_t>(k), v}; }
std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return pack_colour(Rgb{r, g, b}); }

// The order of the result is not the order of the words: "green backpack and boots" gives shoe
// colour, backpack, then shoes. An empty list means that no change was found, as for "hair to
// blue". A 0 takes off a hat, cape or sunglasses, but for Bottoms it is the value that jeans give.
TEST(TalkOutfit, MessagesBecomeOrderedChanges) {
  // The table reuses these two. The red of a named colour, (205, 45, 50), is not the (205, 35, 45)
  // that a cape gets when no colour is said.
  const std::uint32_t red = rgb(205, 45, 50), blue = rgb(52, 120, 200);
  const std::pair<const char*, Items> cases[] = {
      {"take off your hat", {ch(OutfitKind::Hat, 0)}},
      {"no hat", {ch(OutfitKind::Hat, 0)}},
      {"wear a red scarf", {ch(OutfitKind::Scarf, red)}},
      {"a red shirt and a top hat", {ch(OutfitKind::Hat, 2)}},
      {"hair blue shirt", {ch(OutfitKind::HairColour, blue), ch(OutfitKind::TopColour, blue)}},
      {"blue hair", {ch(OutfitKind::HairColour, blue)}},
      {"hair to blue", {}},
      {"make your hair blonde", {ch(OutfitKind::HairColour, rgb(225, 190, 90))}},
      {"be a girl", {ch(OutfitKind::Gender, 1)}},
      {"wear a dress and jeans", {ch(OutfitKind::Top, 4), ch(OutfitKind::Bottoms, 0)}},
      {"take off your jacket", {ch(OutfitKind::Jacket, pack_jacket(0, std::nullopt))}},
      {"a leather red jacket", {ch(OutfitKind::Jacket, pack_jacket(2, Rgb{205, 45, 50}))}},
      {"a red leather jacket", {ch(OutfitKind::Jacket, pack_jacket(2, std::nullopt))}},
      {"put on a bow", {ch(OutfitKind::Hat, 5)}},
      {"shoot the bow", {}},
      {"wear a hat", {ch(OutfitKind::Hat, 3)}},
      {"reset", {}},
      {"reset your look and wear a red shirt", {ch(OutfitKind::Reset, 0)}},
      {"back to normal clothes", {ch(OutfitKind::Reset, 0)}},
      {"a blue cape with red stars", {ch(OutfitKind::Cape, blue)}},
      {"take the cape off", {ch(OutfitKind::Cape, 0)}},
      {"a cape", {ch(OutfitKind::Cape, rgb(205, 35, 45))}},
      {"green backpack and boots",
       {ch(OutfitKind::ShoeColour, rgb(60, 160, 80)), ch(OutfitKind::Backpack, rgb(60, 160, 80)), ch(OutfitKind::Shoes, 1)}},
      {"purple rucksack", {ch(OutfitKind::Backpack, rgb(130, 70, 180))}},
      {"sunglasses off", {ch(OutfitKind::Sunglasses, 0)}},
      {"wear your specs", {ch(OutfitKind::Spectacles, 1)}},
      {"take off the striped shirt", {}},
      {"hello there", {}},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(changes(text), want) << text;
  }
}

TEST(TalkOutfit, PackedValuesRoundTrip) {
  EXPECT_EQ(unpack_colour(rgb(1, 2, 3)), (Rgb{1, 2, 3}));
  // Zero unpacks to no colour, which lets one integer field hold either a cape colour or "take it
  // off" in the table above.
  EXPECT_EQ(unpack_colour(0), std::nullopt);
  // A jacket keeps its kind and an optional colour in one integer, and each part must read back
  // without disturbing the other.
  std::uint32_t j = pack_jacket(5, Rgb{240, 200, 50});
  EXPECT_EQ(jacket_kind(j), 5);
  EXPECT_EQ(jacket_colour(j), (Rgb{240, 200, 50}));
  // A jacket without a colour reads back as nullopt, not as black, so the two stay distinct.
  EXPECT_EQ(jacket_colour(pack_jacket(3, std::nullopt)), std::nullopt);
  EXPECT_EQ(colour_word("grey"), colour_word("gray"));
  EXPECT_EQ(colour_word("teal"), std::nullopt);
}

}  // namespace
}  // namespace zeppik::chat
