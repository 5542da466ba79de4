#include <gtest/gtest.h>

#include "src/chat/talk_body.h"
#include "src/chat/talk_companion.h"
#include "src/chat/talk_home.h"
#include "src/chat/talk_modes.h"
#include "src/chat/talk_outfit.h"
#include "src/chat/talk_play.h"

namespace zeppik::chat {
namespace {

// Minimal catalogue for the chain: one fixed line per kind, so a step that picks a line has
// something to pick from, and no named features.
class NoLines final : public PlayCatalogues {
 public:
  std::vector<std::string_view> game_lines(std::uint8_t) const override { return {"game"}; }
  std::vector<std::string_view> sport_lines(std::uint8_t) const override { return {"sport"}; }
  std::vector<std::string_view> ride_lines(std::uint8_t) const override { return {"ride"}; }
  std::vector<std::string_view> weather_lines(std::uint8_t) const override { return {"weather"}; }
  // Matches on the single word, which keeps the weather steps working without a real keyword list.
  bool fireworks_match(std::string_view, const Words& w) const override { return any_word_of(w, {"fireworks"}); }
  bool snow_match(std::string_view, const Words& w) const override { return any_word_of(w, {"snow"}); }
  const std::vector<NamedFeature>& named_features() const override { return none_; }
 private:
  std::vector<NamedFeature> none_;
};

// Steps 22 to 90 of the interpreter's chain, in their order (the act registry's step 42 left out), as the
// interpreter runs them on a working text that no earlier step claimed.
StepResult chain_from_go_home(std::string_view typed) {
  // Built once and shared by all calls, which is fine because it is constant and holds no state
  // that changes.
  static const NoLines c;
  std::string t = to_lower(typed);
  Words w = split_message_words(t);
  // With the draw fixed at 0, steps that choose at random give the same result on each run, so the
  // table can name exact commands.
  const float r = 0;
  if (is_go_home_request(t, w)) return answer("", cmd::GoHome{});
  // A braced list needs one function type, so steps that also take the draw have a loop of their
  // own further down. The order inside the list counts as much as the order of the lines.
  for (auto step : {quiet_mode_step, focus_step, talking_step, sound_step})
    if (auto x = step(t, w)) return x;
  if (auto x = fly_step(t, w, r)) return x;
  // The name steps also get the text as typed, because the lowered copy has lost the capitals a
  // name should keep.
  if (auto x = character_name_step(typed, t)) return x;
  if (auto x = outfit_step(outfit_changes(t, w))) return x;
  for (auto step : {hide_and_seek_step, day_so_far_step, tag_step, friend_step, pet_step})
    if (auto x = step(t, w, r)) return x;
  if (auto x = calm_step(t, w)) return x;
  if (auto x = playful_step(t, w)) return x;
  if (auto x = small_acts_step(t, w, r)) return x;
  if (auto x = user_name_step(typed, t)) return x;
  if (auto x = weather_off_step(t, w, r, c)) return x;
  if (auto x = random_event_step(t, w, r)) return x;
  if (auto x = held_props_step(t, w, r)) return x;
  if (auto x = dock_prank_step(t, w, r)) return x;
  if (auto x = desk_step(t, w, r)) return x;
  // A game asked for by name comes before the step for any game, and the same holds for sports
  // below. The other way round, the general step could take "go fishing" and lose which game was
  // meant.
  if (auto x = game_by_name_step(t, w, r, c)) return x;
  if (auto x = any_game_step(t, w, r, c)) return x;
  if (auto x = sports_question_step(t, w)) return x;
  if (auto x = sport_by_name_step(t, w, r, c)) return x;
  if (auto x = any_sport_step(t, w, r, c)) return x;
  if (auto x = ride_step(t, w, r, c)) return x;
  if (auto x = weather_question_step(t, w)) return x;
  if (auto x = weather_effect_step(t, w, r, c)) return x;
  if (auto x = mail_step(t, w, r)) return x;
  if (auto x = open_app_step(t, w, r)) return x;
  // The last stop of the chain: its result is returned even when empty, so an empty result means
  // no step claimed the sentence.
  return body_and_small_talk_steps(t, w, r);
}

TEST(TalkOrder, EarlierStepsWin) {
  // Several rows depend on a neighbour: "quiet mode off" belongs to the quiet mode step and "be
  // quiet" to the sound step, which comes later. "take a bow" ends as gesture 13 of activity 31.
  const std::pair<const char*, Command> cases[] = {
      {"fly kick", cmd::WindowKick{true}},              // the fly step leaves kicks alone
      {"fly", cmd::FlyAcross{}},
      {"go home", cmd::GoHome{}},
      {"send the dog home", cmd::PetCommand{2}},         // the pet step, not going home
      {"tell max to go home", cmd::FriendCommand{0}},
      {"play some music", cmd::StartActivity{2, 2}},
      {"quiet mode off", cmd::SetQuietMode{false}},
      {"be quiet", cmd::SetTalking{false}},
      {"hide", cmd::HideAndSeek{}},
      {"what time is it", cmd::PlayQuirk{5}},
      {"let's play", cmd::PlayBall{}},
      {"take a bow", cmd::StartActivity{31, 13}},
      {"put on a top hat", cmd::ChangeLook{LookChange{{{6, 2}}}}},
      {"go fishing", cmd::PlayGame{4}},
      {"stop the rain", cmd::StopWeather{}},
      {"grab a coffee", cmd::HoldProp{19, 0}},
      {"dance on the bed", cmd::StartActivity{1, 0}},
      {"push up", cmd::StartActivity{15, 0}},
      {"open photo booth", cmd::FetchDockApp{"photo booth"}},
  };
  for (const auto& [text, want] : cases) {
    auto res = chain_from_go_home(text);
    ASSERT_TRUE(res && res->command) << text;
    // On a mismatch the name of the command received is printed, which shows which step took the
    // sentence too early.
    EXPECT_EQ(*res->command, want) << text << " gave " << command_name(*res->command);
  }
  // "stop the music and dance" has no sound word of its own: the groove takes "music" and "dance".
  auto music = chain_from_go_home("stop the music and dance");
  ASSERT_TRUE(music && music->command);
  EXPECT_EQ(*music->command, Command(cmd::StartActivity{2, 2}));
  // The capital B survives only because this step reads the typed text and not the lowered one.
  EXPECT_EQ(chain_from_go_home("your name is Biscuit")->reply, "Biscuit? I love it! Call me Biscuit from now on.");
  // No step in this stretch may claim a call for help; the chain must come out empty.
  EXPECT_FALSE(chain_from_go_home("help me"));
}

}  // namespace
}  // namespace zeppik::chat
