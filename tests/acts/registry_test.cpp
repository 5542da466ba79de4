/*
 * Checks the numbered list of acts from three sides: what an entry holds, which entry a chat
 * message asks for, and which one is drawn when nobody asks. The act's number ties these together,
 * since it is the index for looking up an identity and also the answer of both the message search
 * and the draw, so reordering the acts breaks all the tables here. Messages are split into words
 * and matched together with their raw text. The draw takes its random number from its context,
 * which makes the expected act something that can be worked out by hand.
 */
#include "src/acts/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace zeppik::acts {
namespace {

struct Identity {
  std::size_t n;
  const char* key;
  const char* title;  // nullptr: no card
  uint8_t category;
  float weight;
  const char* flags;  // W weather-like, X exclusive, G stopped with games, V watches
};

// The letters are added in the fixed order W, X, G, V, and the table's strings must use the same
// order to compare equal.
std::string flags_of(const ActIdentity& a) {
  std::string f;
  if (a.weather_like) f += 'W';
  if (a.exclusive) f += 'X';
  if (a.stopped_with_games) f += 'G';
  if (a.watches) f += 'V';
  return f;
}

TEST(ActRegistry, EveryEntryHasItsIdentity) {
  const Identity table[] = {
      {0, "BMX Show", "BMX Show", 3, 0, "XG"},
      {1, "tornado", "Tornado", 3, 0.5f, "WXV"},
      {2, "eagle", "Eagle", 3, 0.7f, "XV"},
      {3, "Bandit Chase (watch)", "Bandit Chase", 3, 1.2f, "XGV"},
      {4, "Diving Show", "Diving Show", 3, 0, "XG"},
      {5, "Tightrope Walk", "Tightrope Walk", 3, 0, "XG"},
      {6, "Human Cannonball", "Human Cannonball", 3, 0, "XG"},
      {7, "Magic Show", "Magic Show", 3, 0, "XG"},
      {8, "Skydiving", "Skydiving", 3, 0, "XG"},
      {9, "Rock Concert", "Rock Concert", 3, 0, "XG"},
      {10, "Rocket Launch", "Rocket Launch", 3, 0, "XG"},
      {11, "Kaiju Attack", "Kaiju Attack", 3, 0, "XG"},
      {12, "trip", nullptr, 2, 0, "X"},
      {13, "stone", "Oops! The Stone", 3, 1.0f, "X"},
      {14, "bird", nullptr, 1, 3.0f, "XV"},
      {15, "butterfly", nullptr, 1, 3.0f, "XV"},
      {16, "airplane", nullptr, 1, 2.5f, "XV"},
      {17, "spider", nullptr, 1, 2.0f, "XV"},
      {18, "phone", nullptr, 1, 2.0f, "XV"},
      {19, "friend", nullptr, 1, 2.0f, "XV"},
      {20, "ball", nullptr, 1, 2.0f, "XV"},
      {21, "sport", nullptr, 2, 2.5f, "XV"},
      {22, "toss", nullptr, 5, 0.0f, "XV"},  // no Dock to toss from on Linux
      {23, "weather", nullptr, 4, 0, "WV"},
      {24, "Sharpshooter", nullptr, 0, 0, "X"},
      {25, "Window hand", nullptr, 0, 0, "X"},
      {26, "Gadgets", nullptr, 0, 0, "X"},
      {27, "Broom", nullptr, 0, 0, "X"},
      {28, "Desk items", nullptr, 4, 0, "V"},
      {29, "Zeppik Swing", "Zeppik Swing", 3, 0.6f, "XG"},
      {30, "Custom Show", "My Show", 3, 0, "XG"},
  };
  // A new act without a row in the table stops the test here, before any row is compared.
  ASSERT_EQ(std::size(table), kActCount);
  for (const Identity& e : table) {
    SCOPED_TRACE(e.n);
    const ActIdentity& a = act_identity(e.n);
    EXPECT_EQ(a.key, e.key);
    if (e.title) {
      ASSERT_TRUE(a.card);
      EXPECT_EQ(a.card->title, e.title);
      EXPECT_FALSE(a.card->description.empty());
    } else {
      EXPECT_FALSE(a.card);
    }
    EXPECT_EQ(static_cast<int>(a.category), e.category);
    // The second argument is the weather's weight, 0 for the table. It replaces the weight of the
    // weather act, as the check with 2.25 after the loop shows.
    EXPECT_EQ(spontaneous_weight(e.n, 0), e.weight);
    EXPECT_EQ(flags_of(a), e.flags);
    EXPECT_FALSE(a.chat_lines.empty());
  }
  EXPECT_EQ(spontaneous_weight(act::weather, 2.25f), 2.25f);
  // One past the last act, 30, gives the first entry instead of failing.
  EXPECT_EQ(act_identity(31).key, "BMX Show");
  EXPECT_EQ(act_identity(8).chat_lines, (std::vector<std::string_view>{"Parachute packed! Probably.", "To the skies!"}));
  EXPECT_EQ(act_identity(12).chat_lines, (std::vector<std::string_view>{"Ooh, let's see!"}));
  EXPECT_EQ(act_identity(17).chat_lines, (std::vector<std::string_view>{"Wait, no, I don't like spiders..."}));
}

TEST(ActRegistry, MessagesFindTheirAct) {
  struct Case {
    const char* text;
    std::optional<std::size_t> act;
  };
  // The rows without an act are near misses of rows that have one: "go dive" finds 4 but "dive"
  // finds nothing, and "cannon" counts where "cannons" does not. "human cannonball" has to win
  // over the plain "cannonball", which belongs to act 4.
  const Case cases[] = {
      {"skydive", 8},
      {"can you skydive for me", 8},
      {"geronimo", 8},
      {"do some bmx tricks", 0},
      {"let's go biking", 0},
      {"biking", std::nullopt},
      {"human cannonball please", 6},
      {"do a cannonball", 4},
      {"fire the cannon", 6},
      {"cannons", std::nullopt},
      {"whack the bandit", std::nullopt},
      {"catch the bandit", 3},
      {"let's dive", std::nullopt},  // the apostrophe splits let and s, so "let's" never equals a word
      {"go dive", 4},
      {"dive", std::nullopt},
      {"time to rock out tonight", 9},
      {"rock", std::nullopt},
      {"tell me about birds", 14},
      {"why do birds sing", std::nullopt},
      {"somewhy birds", std::nullopt},
      {"a paper plane", 16},
      {"plane", std::nullopt},
      {"ring", 18},
      {"ringing", std::nullopt},
      {"do a magic trick", 7},
      {"walk the tight rope", 5},
      {"blast off", 10},
      {"send a monster", 11},
      {"throw a stone", 13},
      {"be a superhero", 29},
      {"run my show", 30},
      {"tornado", 1},
      {"a hawk", 2},
      {"", std::nullopt},
      {"hello there", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(find_act_for_message(c.text), c.act);
  }
}

TEST(ActRegistry, ApostropheSplitsWords) {
  const auto words = act_message_words("let's");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "let");
  EXPECT_EQ(words[1], "s");
  // A phrase still matches across the apostrophe's text.
  EXPECT_TRUE(text_mentions_keyword("let's go", words, {"let's go"}));
  // An empty keyword list matches nothing.
  EXPECT_FALSE(text_mentions_keyword("anything", words, {}));
}

TEST(ActRegistry, NameToKey) {
  // A run of spaces or punctuation becomes one underscore, and none is left at either end, so a
  // name made of punctuation alone gives an empty key. Accented letters are kept and lowered.
  const std::pair<const char*, const char*> cases[] = {
      {"Bandit Chase (watch)", "bandit_chase_watch"},
      {"Gala night!", "gala_night"},
      {"!!! ---", ""},
      {"Rock  Concert 2", "rock_concert_2"},
      {"Élan Vital", "élan_vital"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(name_to_key(name), key) << name;
}

// The pick context of a lively companion at noon.
PickContext lively() {
  PickContext c;
  // Without this nothing is picked unless the act was requested, as the "not lively" and
  // "requested in work mode" rows show.
  c.lively = true;
  c.local_hour = 12;
  return c;
}

TEST(SpontaneousPick, RulesAndFactors) {
  struct Case {
    const char* what;
    PickContext c;
    std::optional<std::size_t> act;
  };
  // Builds a fresh context for every row, so a change made for one row cannot reach the next.
  auto with = [](auto f) {
    PickContext c = lively();
    f(c);
    return c;
  };
  // Weather sits at 23, after all the visitors. With a weight of 1000 it covers 20.19 to 1020.19
  // of 1020.4, and r = 0.5 lands at 510.2, well inside. The r just under 1 must still give a
  // candidate and not run past the end.
  const Case cases[] = {
      // Companion weights in table order: tornado 0.175, eagle 0.245, bandit 0.42, stone 0.35, the visitors
      // 3, 3, 2.5, 2, 2, 2, 2, 2.5 (toss 0), swing 0.21; sum 20.4. r = 0 takes the first candidate.
      {"first", with([](PickContext& c) { c.r = 0; }), 1},
      {"r near 1 takes the last", with([](PickContext& c) { c.r = 0.99999994f; }), 29},
      {"weather on drops the tornado", with([](PickContext& c) { c.weather_on = true; }), 2},
      {"previous is skipped", with([](PickContext& c) { c.previous = 1; }), 2},
      {"work mode", with([](PickContext& c) { c.mode = PickMode::work; }), std::nullopt},
      {"meeting", with([](PickContext& c) { c.in_meeting = true; }), std::nullopt},
      {"quiet time", with([](PickContext& c) { c.quiet_time = true; }), std::nullopt},
      {"not lively", with([](PickContext& c) { c.lively = false; }), std::nullopt},
      {"calm start leaves only tools, which weigh 0", with([](PickContext& c) { c.calm_start = true; }), std::nullopt},
      {"requested in work mode", with([](PickContext& c) { c.mode = PickMode::work; c.lively = false; c.requested = true; }), 1},
      {"requested in a meeting", with([](PickContext& c) { c.in_meeting = true; c.requested = true; }), std::nullopt},
      // The bird starts after 0.175 + 0.245 + 0.42 + 0.35 = 1.19 of 20.4.
      {"bird", with([](PickContext& c) { c.r = 1.5f / 20.4f; }), 14},
      {"weather by its weight", with([](PickContext& c) { c.weather_weight = 1000; c.r = 0.5f; }), 23},
  };
  for (const Case& k : cases) EXPECT_EQ(pick_spontaneous_act(k.c), k.act) << k.what;
}

// The sum is 24.55. Dividing by it turns a chosen place on the scale into r, and 4.7 and 4.9 lie
// on either side of the bandit's upper edge at 4.8; the stone follows up to 6.8.
TEST(SpontaneousPick, PlayModeWeighsShowsUp) {
  PickContext c = lively();
  c.mode = PickMode::play;
  // Play: shows ×2 (tornado 1.0, eagle 1.4, bandit 2.4, stone 2.0, swing 1.2), visitors ×0.7, sport ×2.
  // Cumulative: tornado 1.0, eagle 2.4, bandit 4.8. r × sum just below 4.8 picks the bandit.
  float sum = 1.0f + 1.4f + 2.4f + 2.0f + (3 + 3 + 2.5f + 2 + 2 + 2 + 2) * 0.7f + 2.5f * 2 + 1.2f;
  c.r = 4.7f / sum;
  EXPECT_EQ(pick_spontaneous_act(c), 3u);
  c.r = 4.9f / sum;
  EXPECT_EQ(pick_spontaneous_act(c), 13u);
}

// When no candidate has any weight the answer has to be empty, not the last one looked at and not
// the previous act again.
TEST(SpontaneousPick, OnlyThePreviousActLeft) {
  PickContext c = lively();
  c.requested = true;
  c.in_meeting = true;  // only tools pass, and none weighs anything
  EXPECT_EQ(pick_spontaneous_act(c), std::nullopt);
  PickContext w = lively();
  w.weather_weight = 0;
  w.previous = 23;
  w.mode = PickMode::work;
  EXPECT_EQ(pick_spontaneous_act(w), std::nullopt);
}

}  // namespace
}  // namespace zeppik::acts
