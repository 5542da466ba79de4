// The quirks the character plays between bigger things, their scripted cues, and the gag deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "src/life/life_commands.h"
#include "src/life/quirks.h"
#include "tests/life/world.h"

namespace zeppik::life {
namespace {

using testing::World;

// Takes the texts in the order they were spoken, so a test can check both the wording and that
// nothing else was said.
std::vector<std::string> lines(const LifeEvents& ev) {
  std::vector<std::string> out;
  for (const auto& l : ev.said) out.push_back(l.text);
  return out;
}

bool has_request(const LifeEvents& ev, RequestKind k) {
  return std::any_of(ev.requests.begin(), ev.requests.end(), [k](const Request& r) { return r.kind == k; });
}

// A kind may choose among several lines, so the test accepts any one of them but insists on
// exactly one. An empty list means the start must be silent.
struct KindCase {
  uint8_t kind;
  uint8_t state, activity;           // the motion record after the start (activity only for state 7)
  std::vector<std::string> one_of;   // the line said at once; empty: none
};

TEST(Quirks, EachKindStartsItsActivityAndLine) {
  const std::vector<KindCase> cases = {
      {0, st::activity, look_around, {}},
      {1, st::activity, tie_lace, {"Hold on, my lace came undone...", "Oops, shoelace!", "Double knot this time."}},
      {2, st::activity, trip_and_fall, {}},
      {3, st::activity, scratch_head, {"Hmm... where was I going?", "Now what was I doing?", "Did I leave the stove on?"}},
      {4, st::activity, sneeze, {"Ah... ah..."}},
      {5, st::activity, check_watch, {"It's 3:07 already!"}},
      {6, st::activity, pick_up_look, {}},
      {7, st::activity, air_guitar, {"Rock on!", "Wheedly-wheedly-wee!", "Guitar solo!"}},
      {8, st::idle, 0, {"La la la!", "Skippity skip!", "What a lovely day!"}},
      {9, st::idle, 0, {}},
      {10, st::jumping, 0, {"Yippee!", "Woohoo!", "Life is good!"}},
      {11, st::activity, stretch, {"*yawn* Big stretch!"}},
      {12, st::activity, wave, {"Hi there!", "Hello, you!", "*waves*"}},
      // Without a pet or the friend to faint, the toot-faint is the plain trip.
      {13, st::activity, trip_and_fall, {}},
      {200, st::activity, look_around, {}},
  };
  // A fresh world for each kind keeps the direct events to this one call and the character idle
  // beforehand. The hour and minute are fixed because the watch quirk speaks the time. Kind 200 is
  // unknown and must fall back to looking around.
  for (const auto& k : cases) {
    World w;
    w.in.local_hour = 15;
    w.in.local_minute = 7;
    w.s.m.clock = 50;
    Ctx c = w.ctx();
    play_quirk(c, k.kind);
    SCOPED_TRACE(static_cast<int>(k.kind));
    EXPECT_EQ(w.s.m.state, k.state);
    // The timer is compared only for activities, where it counts from the start; in a jump the
    // same field holds the upward speed.
    if (k.state == st::activity) {
      EXPECT_EQ(w.s.m.kind, k.activity);
      EXPECT_EQ(w.s.m.timer, 0);
    }
    const auto said = lines(w.direct);
    if (k.one_of.empty()) {
      EXPECT_TRUE(said.empty());
    } else {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_NE(std::find(k.one_of.begin(), k.one_of.end(), said[0]), k.one_of.end()) << said[0];
    }
  }
}

TEST(Quirks, TheSmallKindsSetTheirDeadlinesAndTheTripAsksForItsSounds) {
  World w;
  w.s.m.clock = 50;
  Ctx c = w.ctx();
  // The order matters: 8 and 9 only set deadlines and leave the character idle, so the next quirk
  // can start, whereas 10 makes it jump, and a jumping character refuses quirks. The deadlines
  // count from the clock at 50: 4 s of hurry, 6 s of whistling, 1.5 s of smiling.
  play_quirk(c, 8);
  EXPECT_FLOAT_EQ(w.s.m.hurry_until, 54);
  play_quirk(c, 9);
  EXPECT_FLOAT_EQ(w.s.m.whistle_until, 56);
  play_quirk(c, 10);
  EXPECT_FLOAT_EQ(w.s.m.timer, -620) << "upward speed of the jump for joy";
  EXPECT_FLOAT_EQ(w.s.m.f[0], 65);
  EXPECT_FLOAT_EQ(w.s.m.smile_until, 51.5f);

  World t;
  Ctx tc = t.ctx();
  play_quirk(tc, 2);
  ASSERT_EQ(t.direct.effects.size(), 1u);
  EXPECT_EQ(t.direct.effects[0].name, "Basso");
  EXPECT_FLOAT_EQ(t.direct.effects[0].volume, 0.35f);
  EXPECT_TRUE(has_request(t.direct, RequestKind::prepare_toot_sounds));
}

TEST(Quirks, NothingPlaysWhileHeldFallingOrAtHome) {
  // Kind 1 normally speaks at once, so the empty list of lines shows that the call was refused as
  // a whole, not just its change of state.
  for (uint8_t s : {st::held, st::falling, st::at_home, st::jumping}) {
    World w;
    w.s.m.state = s;
    Ctx c = w.ctx();
    play_quirk(c, 1);
    EXPECT_EQ(w.s.m.state, s);
    EXPECT_TRUE(w.direct.said.empty());
  }
}

TEST(Quirks, TheTimeLineShowsATwelveHourClockWithTheMealOrBedtimeSuffix) {
  // Hours 0 and 12 both read as 12, later hours lose twelve (15 becomes 3), and minutes keep two
  // digits. Noon asks about lunch, 18 about dinner, and 22 and 0 about bedtime; the other hours
  // get no suffix.
  struct Case {
    int h, m;
    const char* line;
  };
  for (const Case& k : {Case{12, 5, "It's 12:05 already! Is it lunchtime yet?"},
                        Case{0, 30, "It's 12:30 already! Way past my bedtime!"},
                        Case{15, 7, "It's 3:07 already!"},
                        Case{18, 0, "It's 6:00 already! Almost dinner time!"},
                        Case{10, 59, "It's 10:59 already!"},
                        Case{22, 0, "It's 10:00 already! Way past my bedtime!"},
                        Case{5, 0, "It's 5:00 already!"}})
    EXPECT_EQ(quirk_time_line(k.h, k.m), k.line);
}

TEST(Quirks, TheTripSlidesFallsSaysItsLinesAndPuffsEvenWhenMuted) {
  for (bool sound : {true, false}) {
    World w;
    w.in.settings.sound = sound;
    const float x0 = w.s.m.x;
    Ctx c = w.ctx();
    play_quirk(c, 2);
    // Particles have a limited life, so they are counted here, before the run goes on to the later
    // lines.
    w.run(3.1f);
    SCOPED_TRACE(sound);
    std::size_t puffs = 0, clouds = 0;
    for (const auto& p : w.s.particles) {
      if (p.kind == 4) ++puffs;
      if (p.kind == 5) ++clouds;
    }
    EXPECT_TRUE(puffs == 3 || puffs == 7) << puffs;
    EXPECT_EQ(clouds, 3u);
    w.run(1.5f);
    EXPECT_GT(std::fabs(w.s.m.x - x0), 10) << "the character slides forward as it trips";
    EXPECT_TRUE(w.said("Oof!"));
    EXPECT_TRUE(w.said("I'm okay! Nobody saw that, right?"));
    EXPECT_TRUE(w.said_any_of({"Phew... nobody smelled that either, right?", "*fans the air* Moving on!",
                               "Don't light a match for a minute!", "Better out than in, they say!"}));
    EXPECT_TRUE(w.played("Bottle"));
    bool toot_sound = false;
    // The request for the toot may come in any frame, so the whole log is searched. Unlike the
    // other effects, which are recorded even when muted, this request must depend on the sound
    // setting.
    for (const auto& e : w.log) toot_sound = toot_sound || has_request(e, RequestKind::act_sound);
    EXPECT_EQ(toot_sound, sound) << "the toot is heard only when sound may play";
  }
}

TEST(Quirks, TheSneezeAndTheFoundCoinSpeakOnCue) {
  World w;
  Ctx c = w.ctx();
  play_quirk(c, 4);
  // The cue falls between 1.3 and 1.4 s; checking on both sides catches a sneeze that comes early
  // as well as one that never comes.
  w.run(1.3f);
  EXPECT_FALSE(w.said("Achoo!"));
  w.run(0.1f);
  EXPECT_TRUE(w.said("Achoo!"));

  World coin;
  Ctx cc = coin.ctx();
  play_quirk(cc, 6);
  coin.run(1.1f);
  EXPECT_TRUE(coin.said_any_of({"Ooh, a shiny penny!", "Finders keepers!", "Lucky coin!", "Someone dropped a coin!"}));

  World picking;  // picking something up for another reason finds no coin
  // The same activity serves other errands, and this flag is what keeps the coin line out of them.
  picking.s.pick_up_in_progress = true;
  Ctx pc = picking.ctx();
  play_quirk(pc, 6);
  picking.run(1.1f);
  EXPECT_FALSE(picking.said_any_of({"Ooh, a shiny penny!", "Finders keepers!", "Lucky coin!", "Someone dropped a coin!"}));
}

TEST(GagDeck, SixDealsGiveEveryCardOnceAndTheReshuffleNeverRepeatsTheSixth) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    GagDeck deck;
    // Multiplying by an odd constant gives every seed a different starting state. If the reshuffle
    // ignored the sixth card, about one seed in six would repeat it, so 200 seeds would hardly
    // miss that.
    uint64_t rng = seed * 0x9E3779B97F4A7C15ull;
    std::set<uint8_t> seen;
    uint8_t sixth = 255;
    for (int i = 0; i < 6; ++i) {
      const auto card = deal_gag(deck, true, rng);
      ASSERT_TRUE(card);
      seen.insert(*card);
      sixth = *card;
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(deck.cards.empty());
    const auto seventh = deal_gag(deck, true, rng);
    ASSERT_TRUE(seventh);
    EXPECT_NE(*seventh, sixth) << "seed " << seed;
  }
}

TEST(GagDeck, WithoutRoomTheSomersaultStaysInTheDeck) {
  GagDeck deck;
  // Card 0 is the somersault, which needs room. Without room the deal takes 3; with only 0 left it
  // gives nothing and neither drops the card nor reshuffles, so the card is still there once there
  // is room.
  deck.cards = {3, 0};
  uint64_t rng = 7;
  EXPECT_EQ(deal_gag(deck, false, rng), 3);
  EXPECT_EQ(deck.cards, std::vector<uint8_t>{0});
  // The result is an optional, so this tests that no card came, which differs from being dealt
  // card 0.
  EXPECT_FALSE(deal_gag(deck, false, rng)) << "only the somersault is left and there is no room to roll";
  EXPECT_EQ(deck.cards, std::vector<uint8_t>{0});
  EXPECT_EQ(deal_gag(deck, true, rng), 0);
}

}  // namespace
}  // namespace zeppik::life
