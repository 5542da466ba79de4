#include <gtest/gtest.h>

#include "src/chat/talk_desk.h"
#include "src/chat/talk_homes.h"

namespace zeppik::chat {
namespace {

Words words_of(std::string& keep, std::string_view m) {
  keep = to_lower(m);
  return split_message_words(keep);
}

TEST(TalkHomes, HomesAndWeapons) {
  const std::pair<const char*, std::optional<std::string_view>> homes[] = {
      {"move to the tower", "tower"},       {"make the nipa hut your home", "hut"}, {"pick a random home", "surprise_me"},
      {"take the dog home", std::nullopt}, {"I like the tower", std::nullopt},     {"set the bench as home", "bench"},
  };
  for (const auto& [text, want] : homes) {
    std::string keep;
    EXPECT_EQ(parse_home_phrases(words_of(keep, text)), want) << text;
  }
  const std::pair<const char*, std::optional<std::uint8_t>> weapons[] = {
      {"switch to the slingshot", 1}, {"what weapon do you use", std::nullopt}, {"use a gun for the game", std::nullopt},
      {"use the rifle", 2},          {"pick the bow", 0},                     {"use something else", std::nullopt},
  };
  for (const auto& [text, want] : weapons) {
    std::string keep;
    EXPECT_EQ(weapon_choice_phrase(words_of(keep, text)), want) << text;
  }
  // The interpreter asks the close phrases first: a close request that names a weapon is not a choice.
  std::string keep;
  Words w = words_of(keep, "close safari with the slingshot");
  EXPECT_EQ(weapon_choice_phrase(w), std::nullopt);  // no choice verb
  Words u = words_of(keep, "use the slingshot to close safari");
  EXPECT_EQ(weapon_choice_phrase(u), 1);
  EXPECT_FALSE(close_phrase(keep, u));  // "use" before the verb is not a filler
}

}  // namespace
}  // namespace zeppik::chat
