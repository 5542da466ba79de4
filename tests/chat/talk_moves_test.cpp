/*
 * Checks how words are matched to gestures, activities, dances, sports and things to hold. The
 * lookups return small numbers, or pairs of numbers, that act as indexes into fixed lists, so
 * these tests also pin the order of those lists. Gesture numbers come back as the second half of
 * an activity pair, which ties the first two tests together. The prop table checks whole commands,
 * since there a sentence can also mean listing, dropping or throwing.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_moves.h"

namespace zeppik::chat {
namespace {

// Lowers and splits first, as the prop parser takes prepared text; the other lookups in these
// tests are given the message as typed.
std::optional<Command> props(std::string_view message) {
  std::string t = to_lower(message);
  return held_prop_request(t, split_message_words(t));
}

TEST(TalkMoves, GestureOfTheLongestKeywordWins) {
  // Each number is a position in the gesture list. "shake your head" must give 5 and not the 2 of
  // "shake hands", while "shake" alone is too vague and gives nothing.
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {"can you do a high five", 3}, {"cross your arms", 24}, {"shake your head", 5}, {"give me five", 3},
      {"throw a punch", 1},          {"boo", 9},              {"lol", 22},          {"shake", std::nullopt},
      {"high-five", 3},              // the hyphen splits it into the words of "high five"
      {"clapping", 0},               {"", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(gesture_from_message(text), want) << text;
  // Pins the list order that the numbers above rely on. Inserting a gesture in the middle would
  // shift every later number.
  EXPECT_EQ(gesture_names()[2], "shake hands");
  EXPECT_EQ(gesture_names()[25], "hands on hips");
  EXPECT_EQ(gesture_lines(13)[2], "*bows deeply*");
}

TEST(TalkMoves, ActivitiesByName) {
  // Activity 31 stands for performing a gesture, and its second value is the gesture's number:
  // "high five" is {31, 3}, matching the 3 in the gesture test. Hyphens, underscores, capitals and
  // outer spaces are ignored, but the name must otherwise be exact, so "stretching" does not find
  // "stretch".
  const std::pair<const char*, std::optional<ActivityChoice>> cases[] = {
      {"look around", ActivityChoice{6, 0}}, {"look-around", ActivityChoice{6, 0}}, {"look_around", ActivityChoice{6, 0}},
      {"high five", ActivityChoice{31, 3}},   {"air guitar", ActivityChoice{28, 0}}, {"  Stretch ", ActivityChoice{4, 0}},
      {"stretching", std::nullopt},           {"peace", ActivityChoice{31, 29}},     {"dizzy", ActivityChoice{16, 0}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(activity_by_name(text), want) << text;
}

TEST(TalkMoves, DancesAndSports) {
  EXPECT_EQ(dance_from_message("play some music"), 2);
  EXPECT_EQ(dance_from_message("do the slide backwards"), 0);
  // One capitalised word with another ending must still find the same dance as the looser phrase
  // above.
  EXPECT_EQ(dance_from_message("Backsliding"), 0);
  EXPECT_EQ(dance_from_message("the arm dance"), 1);
  EXPECT_EQ(dance_from_message("shuffle"), std::nullopt);
  EXPECT_EQ(dance_titles_text(), "the Backslide, the Arm Shuffle and the groove");
  EXPECT_EQ(sport_from_message("shoot some hoops"), 0);
  EXPECT_EQ(sport_from_message("penalty shootout"), 1);
  EXPECT_EQ(sport_from_message("a round of golf"), 2);
  EXPECT_EQ(sport_from_message("knock down the pins"), 3);
  EXPECT_EQ(sport_from_message("go swimming"), std::nullopt);
}

TEST(TalkMoves, HeldPropRequests) {
  // A prop number of -1 means putting down whatever is held. When a sentence both takes and
  // throws, taking wins: "grab a rock and throw it" holds prop 15. Throwing something that was
  // only named, or holding an unknown thing such as a skateboard, gives nothing.
  const std::pair<const char*, std::optional<Command>> cases[] = {
      {"what can you hold?", cmd::ListHeldProps{}},
      {"which things do you carry", cmd::ListHeldProps{}},
      {"what time is it", std::nullopt},
      {"/hold skateboard", std::nullopt},
      {"/hold golf club", cmd::HoldProp{13, 0}},
      {"/hold coin", cmd::HoldProp{0, 0}},
      {"/drop", cmd::HoldProp{-1, 0}},
      {"drop it", cmd::HoldProp{-1, 0}},
      {"let it go", cmd::HoldProp{-1, 0}},
      {"drop the book", cmd::HoldProp{-1, 0}},
      {"drop the mic", std::nullopt},
      {"throw it", cmd::ThrowProp{}},
      {"throw a rock", std::nullopt},
      {"grab a rock and throw it", cmd::HoldProp{15, 0}},
      {"grab me a coffee", cmd::HoldProp{19, 0}},
      {"have a cup of hot chocolate", cmd::HoldProp{19, 0}},
      {"get the balloon", cmd::HoldProp{4, kBalloonExtra}},
      {"pick up the skateboard", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(props(text), want) << text;
  EXPECT_EQ(prop_by_name("Life Ring"), (PropChoice{3, 0}));
  EXPECT_EQ(prop_by_name("balloon"), (PropChoice{4, 0xFF4742E6u}));
  // The place in this text is not the prop's number. The life ring, number 3, can be found by name
  // but is not listed, so the balloon comes fourth here and has number 4.
  EXPECT_EQ(holdable_props_text(),
            "coin, watch, umbrella, balloon, phone, paper, basketball, bowling ball, golf club, basket, stone, flower, "
            "ice cream, book, mug");
}

}  // namespace
}  // namespace zeppik::chat
