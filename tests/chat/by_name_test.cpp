// A feature by its name: the words that may stand around a name, the longest name first, a typo only in a long
// word, and two features named alike giving none.
#include "src/chat/by_name.h"

#include <gtest/gtest.h>

namespace zeppik::chat {
namespace {

const std::vector<NamedFeature>& features() {
  static const std::vector<NamedFeature> f = {
      {"Catch the Stars", cmd::PlayGame{1}, {"Stars!"}},
      {"Catch", cmd::PlayBall{}, {}},
      {"Magic Show", cmd::StartAct{7}, {}},
      {"Moon swing", cmd::SetHome{"moon"}, {}},
      {"Zeppik Swing", cmd::StartAct{29}, {}},
      {"What's new", cmd::FetchDockApp{"What's new"}, {}},
      {"golf", cmd::PlaySport{2}, {}},
      {"Golf", cmd::PlayGame{9}, {}},
  };
  return f;
}

TEST(ByName, TheNameWithTheWordsAroundIt) {
  struct Case {
    const char* text;
    const char* name;  // nullptr: none
    std::size_t words;
    bool exact;
  };
  const Case cases[] = {
      {"catch the stars", "Catch the Stars", 3, true},
      {"can we play catch the stars please", "Catch the Stars", 3, true},
      {"let's play catch", "Catch", 1, true},
      {"set your home to the moon swing", "Moon swing", 2, true},
      {"do the zeppik swing now", "Zeppik Swing", 2, true},
      {"whats new", "What's new", 2, true},
      {"what's new?", "What's new", 2, true},
      {"do the magic shwo", nullptr, 0, false},  // "show" is too short to carry a typo
      {"i want to see the magic shows", "Magic Show", 2, true},
      {"stop the magic show", nullptr, 0, false},      // "stop" asks for no feature
      {"don't do the magic show", nullptr, 0, false},
      {"the magic show was fun", nullptr, 0, false},   // words after the name that are no courtesy
      {"play golf", nullptr, 0, false},                // two features under one name: neither
      {"swing", nullptr, 0, false},
      {"", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    auto m = feature_named(c.text, features());
    if (!c.name) {
      EXPECT_FALSE(m) << c.text << " gave " << (m ? m->feature->name : "");
      continue;
    }
    ASSERT_TRUE(m) << c.text;
    EXPECT_EQ(m->feature->name, c.name) << c.text;
    EXPECT_EQ(m->name_words, c.words) << c.text;
    EXPECT_EQ(m->exact, c.exact) << c.text;
  }
}

TEST(ByName, ATypoInALongWordIsANearMatch) {
  const std::vector<NamedFeature> f = {{"Skydiving", cmd::StartAct{8}, {}}, {"Rock Concert", cmd::StartAct{9}, {}}};
  for (const char* typed : {"skydivng", "skydiivng", "go skydivign"}) {
    auto m = feature_named(typed, f);
    ASSERT_TRUE(m) << typed;
    EXPECT_EQ(m->feature->name, "Skydiving");
    EXPECT_FALSE(m->exact) << typed;
  }
  EXPECT_FALSE(feature_named("skydvng", f)) << "two typos";
  EXPECT_FALSE(feature_named("rick concert", f)) << "rock is too short to carry a typo";
  auto m = feature_named("rock concret please", f);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->rest, "please");
}

}  // namespace
}  // namespace zeppik::chat
