/*
 * Runs messages through the play steps and checks the command and reply that come out. The first
 * step to return a result ends the chain, so the expected values also pin which step gets a
 * message first. A fake catalogue supplies reply lines that carry their own index, such as "g4"
 * for game 4, so a reply shows which entry was looked up. The chance value is an argument, which
 * makes every random pick repeatable.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_play.h"

namespace zeppik::chat {
namespace {

// Catalogue lines that name their entry, and plain word tests for fireworks and snow.
class FakeCatalogues final : public PlayCatalogues {
 public:
  // The first line names the entry and the second is the same for every game, so a test can tell
  // which line was picked. With r at 0.99, "play a game" gives game 5 and "game second"; with r at
  // 0 it gives game 0 and "g0". The index is used directly, so g must stay within 0 to 5.
  std::vector<std::string_view> game_lines(std::uint8_t g) const override { return {kGames[g], "game second"}; }
  std::vector<std::string_view> sport_lines(std::uint8_t s) const override { return {kSports[s], "sport second"}; }
  std::vector<std::string_view> ride_lines(std::uint8_t d) const override { return {kRides[d], "ride second"}; }
  std::vector<std::string_view> weather_lines(std::uint8_t e) const override { return {kWeather[e], "weather second"}; }
  bool fireworks_match(std::string_view, const Words& w) const override { return any_word_of(w, {"fireworks"}); }
  // Needs an empty text as well as a snow word, so a caller that passes the message text here gets
  // false even for "make it snow".
  bool snow_match(std::string_view text, const Words& w) const override {
    return text.empty() && any_word_of(w, {"snow", "snowing"});
  }
  // Returned by reference, so the empty list has to be a member that lives as long as the fake.
  const std::vector<NamedFeature>& named_features() const override { return none_; }

 private:
  std::vector<NamedFeature> none_;
  // The table reaches the last element of each array: game 5, sport 3, ride 3 and weather 16. A
  // new entry in the code under test needs a matching string here.
  static constexpr std::string_view kGames[] = {"g0", "g1", "g2", "g3", "g4", "g5"};
  static constexpr std::string_view kSports[] = {"s0", "s1", "s2", "s3"};
  static constexpr std::string_view kRides[] = {"d0", "d1", "d2", "d3"};
  static constexpr std::string_view kWeather[] = {"w0", "w1", "w2",  "w3",  "w4",  "w5",  "w6",  "w7", "w8",
                                                  "w9", "w10", "w11", "w12", "w13", "w14", "w15", "w16"};
};

// The play steps in their chain order (39, then 45 to 52).
StepResult play(std::string_view message, float r = 0.0f) {
  static const FakeCatalogues c;
  std::string t = to_lower(message);
  Words w = split_message_words(t);
  // Stopping is tried first, so "stop the rain" ends here before the weather step can see the word
  // "rain".
  if (auto x = weather_off_step(t, w, r, c)) return x;
  // Games are tried ahead of weather: "pump up the balloons" starts game 3, while "balloons" alone
  // passes through to weather 10.
  if (auto x = game_by_name_step(t, w, r, c)) return x;
  if (auto x = any_game_step(t, w, r, c)) return x;
  if (auto x = sports_question_step(t, w)) return x;
  if (auto x = sport_by_name_step(t, w, r, c)) return x;
  if (auto x = any_sport_step(t, w, r, c)) return x;
  if (auto x = ride_step(t, w, r, c)) return x;
  if (auto x = weather_question_step(t, w)) return x;
  // Nothing follows this step, so an empty result from it means that no step claimed the message.
  return weather_effect_step(t, w, r, c);
}

TEST(TalkPlay, RequestsTable) {
  // The columns are message, chance value, command and reply. A missing command means that the
  // whole chain must return nothing, as for "fish". A null reply leaves the wording unchecked and
  // tests the command alone.
  const std::tuple<const char*, float, std::optional<Command>, const char*> cases[] = {
      {"stop the rain", 0, cmd::StopWeather{}, "Okay, clear skies!"},
      {"no more weather", 0.9f, cmd::StopWeather{}, "Weather's off."},
      {"rain", 0, cmd::StartWeather{3}, "w3"},
      {"go fishing", 0, cmd::PlayGame{4}, "g4"},
      {"fish", 0, std::nullopt, nullptr},
      {"pump up the balloons", 0, cmd::PlayGame{3}, "g3"},
      {"balloons", 0, cmd::StartWeather{10}, "w10"},
      {"dog fight", 0, cmd::PlayGame{5}, nullptr},
      {"dogfight", 0, cmd::PlayGame{5}, nullptr},
      {"let's play bandit bonk", 0, cmd::PlayGame{2}, "g2"},
      {"play a game", 0.99f, cmd::PlayGame{5}, "game second"},
      {"play a game", 0, cmd::PlayGame{0}, "g0"},
      {"my turn at basketball", 0, cmd::PlaySportYourTurn{0}, "All yours! I'll take the shots you aim."},
      {"basketball", 0, cmd::PlaySport{0}, "s0"},
      {"shoot some hoops", 0, cmd::PlaySport{0}, nullptr},
      {"any sport", 0.99f, cmd::PlaySport{3}, "sport second"},
      {"party", 0, cmd::StartWeather{8}, "w8"},
      {"surf's up", 0, cmd::StartRide{3}, "d3"},
      {"let's go skiing", 0, cmd::StartRide{1}, nullptr},
      {"make it snow", 0, cmd::StartWeather{15}, "w15"},
      {"fireworks please", 0, cmd::StartWeather{14}, nullptr},
      {"autumn leaves", 0, cmd::StartWeather{16}, nullptr},
      {"hello", 0, std::nullopt, nullptr},
  };
  for (const auto& [text, r, want, reply] : cases) {
    auto res = play(text, r);
    if (!want) {
      EXPECT_FALSE(res) << text;
      continue;
    }
    // The lines below dereference both the result and its command, so this has to stop the test
    // instead of letting it go on.
    ASSERT_TRUE(res && res->command) << text;
    EXPECT_EQ(*res->command, *want) << text;
    if (reply) {
      EXPECT_EQ(res->reply, reply) << text;
    }
  }
}

TEST(TalkPlay, QuestionsListTheCatalogues) {
  // A question about the catalogue gives a result that has a reply but no command, so asking what
  // is on offer starts nothing.
  auto sports = play("what sports do you play");
  ASSERT_TRUE(sports);
  EXPECT_FALSE(sports->command);
  EXPECT_EQ(sports->reply,
            "I play basketball, soccer, golf and bowling, and I go snowboarding, skiing, skateboarding and surfing!");
  auto weather = play("what weather can you make?");
  ASSERT_TRUE(weather);
  EXPECT_FALSE(weather->command);
  EXPECT_EQ(weather->reply, "I can do storm, flood, rainbow, rain, wind, fog, sunny, meteors, confetti, bubbles, "
                            "balloons, disco, earthquake, ufo, fireworks, snow and leaves! Just ask.");
}

}  // namespace
}  // namespace zeppik::chat
