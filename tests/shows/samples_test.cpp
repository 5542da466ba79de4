/*
 * Runs the built-in shows through the real parser and compares the results with fixed tables. One
 * table pins titles, opening lines and sizes, and the other pins the cast, props, music and
 * effects that the longer stories must keep. Both depend on the order of sample_scenes(): the
 * first is read in parallel with it, the second stores indexes into it. Moving or inserting a
 * scene therefore means changing both tables, as well as the numbers in the lookup tests at the
 * end.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "src/shows/samples.h"
#include "src/shows/script.h"
#include "src/shows/set_files.h"

namespace zeppik::shows {
namespace {

struct Expected {
  const char* title;
  const char* first_line;
  std::size_t bytes;  // 0: not fixed
  // Compared only when bytes is non-zero, so a zero here beside a zero size means no fixed line
  // count either.
  std::size_t lines;
};

// The short samples ship with a fixed text; the longer stories only with their first line.
const Expected kExpected[] = {
    {"Welcome act", "show Hello Stage", 240, 17},       {"Dance party", "show Dance Party", 230, 17},
    {"Stand-up night", "show Stand-up Night", 287, 15}, {"Pet show", "show Pet Show", 170, 14},
    {"Duet", "show Duet", 295, 20},                     {"Stunt show", "show Stunt Show", 211, 15},
    {"Gala night", "show Gala Night", 0, 0},            {"Fancy dinner", "show Fancy Dinner", 0, 0},
    {"Surprise party", "show Surprise Party", 0, 0},    {"Haunted house", "show Haunted House", 0, 0},
    {"Talent night", "show Talent Night", 0, 0},        {"Wedding", "show Wedding", 0, 0},
    {"Road trip", "show Road Trip", 0, 0},              {"Cereal heist", "show Cereal Heist", 0, 0},
    {"Runway", "show Runway", 229, 19},
};

TEST(SampleScenes, EveryOneParsesWithinTheLimitsAndItsSummaryMatchesItsEstimate) {
  const auto& scenes = sample_scenes();
  // This must stop the test on a mismatch, because the loop uses the scene index to read
  // kExpected, which has exactly fifteen rows.
  ASSERT_EQ(scenes.size(), 15u);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const auto& s = scenes[i];
    const auto& e = kExpected[i];
    SCOPED_TRACE(e.title);
    EXPECT_EQ(s.title, e.title);
    EXPECT_EQ(s.text.substr(0, s.text.find('\n')), e.first_line);
    // Has to be fatal: calling back() on an empty string is undefined.
    ASSERT_FALSE(s.text.empty());
    EXPECT_EQ(s.text.back(), '\n');
    // Since the text ends in a newline, the number of newlines equals the number of lines, blank
    // and comment lines included.
    std::size_t lines = 0;
    for (char c : s.text) lines += c == '\n';
    if (e.bytes) {
      EXPECT_EQ(s.text.size(), e.bytes);
      EXPECT_EQ(lines, e.lines);
    }
    EXPECT_LE(lines, 150u);
    EXPECT_LE(s.text.size(), kMaxSetBytes);
    auto parsed = parse_show_script(s.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ("show " + parsed->name, e.first_line);
    const float secs = estimate_show_seconds(parsed->steps);
    EXPECT_LE(secs, 240.0f);
    // The summary shows whole seconds, so the estimate is rounded the same way before comparing;
    // 39.5 becomes "40".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(secs));
    EXPECT_EQ(set_summary_line(s.text), "\"" + parsed->name + "\": " + std::to_string(parsed->steps.size()) +
                                            " steps, up to about " + buf + " seconds");
  }
}

// The count is taken after the repeat is expanded, so each copy of a repeated command adds to the
// thirteen.
TEST(SampleScenes, WelcomeActHasThirteenStepsAfterItsRepeat) {
  auto parsed = parse_show_script(sample_scenes()[0].text);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->name, "Hello Stage");
  EXPECT_EQ(parsed->steps.size(), 13u);
  EXPECT_EQ(parsed->backdrop, 1);
  EXPECT_EQ(parsed->props.size(), 2u);
}

// What each story keeps: its backdrop, props, cast, music, effects and other features.
struct Story {
  std::size_t index;
  uint8_t backdrop;
  std::vector<ShowProp> props;
  std::vector<uint64_t> guests;  // in order of appearance
  bool friend_on;
  // Cue 255 is what `music off` parses to, so a list ending in 255 describes a story that also
  // turns its music off.
  std::vector<uint8_t> music;    // cues in order of first use
  std::vector<uint8_t> effects;  // sorted
  std::vector<std::string> sounds;  // sorted, lower case
  // Only real objects are listed; putting something down parses to -1 and is skipped when
  // collecting.
  std::vector<int32_t> holds;       // sorted
  std::vector<std::string> also;    // command words that must appear
};

TEST(SampleScenes, StoriesKeepTheirCastAndFeatures) {
  // The numbers are the parser's own codes. Story 6, for example, expects cues 6, 3 and 255, which
  // are backing, guitar and off, in that order.
  const std::vector<Story> stories = {
      {6, 0, {{1, 0.5f}, {2, 0.5f}}, {1, 0}, false, {6, 3, 255}, {0, 1, 4}, {}, {}, {}},
      {7, 2, {{1, 0.5f}, {0, 0.5f}, {2, 0.5f}}, {1, 0}, false, {6, 255}, {2, 3}, {"pop"}, {10, 18, 19},
       {"flip", "mark", "run", "sfx Pop"}},
      {8, 3, {{1, 0.5f}, {2, 0.5f}}, {1, 0}, false, {6, 255}, {0, 1, 2, 4}, {"pop"}, {4, 17}, {"sfx Pop"}},
      {9, 0, {{2, 0.2f}}, {1, 0}, true, {}, {2},
       {"gasp", "growl", "scared", "squeak", "thunder", "unlock", "whoosh"}, {9}, {"hop", "launch"}},
      {10, 0, {{1, 0.5f}, {2, 0.5f}, {0, 0.18f}}, {2, 3}, false, {6, 255}, {0, 1}, {"pop", "scared", "thud"}, {11},
       {"flip", "hop", "launch", "mark"}},
      {11, 1, {{1, 0.5f}, {0, 0.5f}, {2, 0.5f}}, {2, 3, 1, 0}, false, {6, 255}, {0, 1},
       {"gasp", "scared", "tada", "whoosh"}, {16, 18}, {"launch"}},
      {12, 2, {{2, 0.85f}}, {1, 0, 2, 3}, true, {6, 255}, {0, 2}, {"boom", "whoosh"}, {7}, {}},
      {13, 0, {{1, 0.5f}, {0, 0.62f}, {2, 0.62f}}, {1, 0, 2, 3}, true, {6, 255}, {0, 1},
       {"boom", "gasp", "scared", "step", "tada", "whoosh"}, {10, 19}, {"launch"}},
  };
  for (const auto& st : stories) {
    const auto& scene = sample_scenes()[st.index];
    SCOPED_TRACE(std::string(scene.title));
    auto parsed = parse_show_script(scene.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->backdrop, st.backdrop);
    EXPECT_EQ(parsed->props, st.props);
    std::vector<uint64_t> guests;
    std::vector<uint8_t> music, effects;
    std::vector<std::string> sounds;
    std::vector<int32_t> holds;
    bool friend_on = false;
    // Keeps the first occurrence and drops repeats, so a vector records order of first use. That
    // order matters for guests and music, which are compared unsorted.
    auto add_once = [](auto& v, auto x) {
      if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    };
    for (const auto& step : parsed->steps) {
      if (const auto* g = step.get<step::Guest>()) add_once(guests, g->guest);
      if (step.get<step::Friend>()) friend_on = true;
      if (const auto* m = step.get<step::Music>()) add_once(music, m->cue);
      if (const auto* e = step.get<step::Effect>()) add_once(effects, e->effect);
      if (const auto* s = step.get<step::Sfx>()) add_once(sounds, s->sound);
      if (const auto* h = step.get<step::Hold>(); h && h->prop >= 0) add_once(holds, h->prop);
    }
    // These three are compared as sets, so they are sorted to match the tables; rearranging a
    // story's effects does not fail the test, but losing one does.
    std::sort(effects.begin(), effects.end());
    std::sort(sounds.begin(), sounds.end());
    std::sort(holds.begin(), holds.end());
    EXPECT_EQ(guests, st.guests);
    EXPECT_EQ(friend_on, st.friend_on);
    EXPECT_EQ(music, st.music);
    EXPECT_EQ(effects, st.effects);
    EXPECT_EQ(sounds, st.sounds);
    EXPECT_EQ(holds, st.holds);
    for (const auto& word : st.also) {
      // The leading newline and the trailing space or newline make the word match at the start of
      // a line only: "hop" is not found inside "shop". The match is case-sensitive, and an
      // indented command does not count.
      const bool found = scene.text.find("\n" + word + " ") != std::string_view::npos ||
                         scene.text.find("\n" + word + "\n") != std::string_view::npos;
      EXPECT_TRUE(found) << word;
    }
  }
}

TEST(SampleScenes, OpeningLinesOfTheStories) {
  const std::pair<std::size_t, const char*> openings[] = {
      {6, "Ladies and gentlemen, tonight's guests of honour!"},
      {7, "Welcome to Chez Zeppik! Table for two?"},
      {10, "Welcome to Zeppik's Big Talent Night! Please welcome our judges!"},
      {13, "Listen up, crew. Tonight we steal... the Golden Cereal Bowl."},
  };
  // at(0) throws on an empty list, so a story that yields no spoken lines fails the test instead
  // of reading out of bounds.
  for (const auto& [i, line] : openings) {
    EXPECT_EQ(say_lines_of_set(sample_scenes()[i].text).at(0), line);
  }
  const auto gala = say_lines_of_set(sample_scenes()[6].text);
  EXPECT_NE(std::find(gala.begin(), gala.end(), "Count Basil Fitzwhistle the Third!"), gala.end());
  EXPECT_NE(std::find(gala.begin(), gala.end(), "...and the dazzling Lady Odette!"), gala.end());
}

TEST(PickNamedSample, MatchesTitlesInAnyCaseHyphenIncluded) {
  const auto& scenes = sample_scenes();
  // The expected values are positions in sample_scenes(): 11 is "Wedding" and 2 is "Stand-up
  // night".
  EXPECT_EQ(pick_named_sample("run my show wedding", scenes), 11u);
  EXPECT_EQ(pick_named_sample("Play STAND-UP NIGHT please", scenes), 2u);
  EXPECT_EQ(pick_named_sample("play stand up night", scenes), std::nullopt);
  // Several titles contain "show", but one shared word is not enough to pick a sample.
  EXPECT_EQ(pick_named_sample("a show", scenes), std::nullopt);
}

}  // namespace
}  // namespace zeppik::shows
