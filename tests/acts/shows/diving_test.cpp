// The Diving Show body in a scripted world: a seeded run through all five dives, the scores and verdicts, the
// start rules, the drag, the stop and the character taken away.
#include "src/acts/shows/diving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;

// The drive runs only while performs() holds, but the tick runs in each frame, so a show whose
// character has been taken away can still wind down and end. The clock moves first, so both see
// the same time.
void frame(DivingState& st, FakeShowHost& h) {
  h.clock += kDt;
  if (performs(h, kDivingAct)) diving_drive(st, h, kDt);
  diving_tick(st, h, kDt);
}

// What a run leaves behind, gathered so that two runs can be compared field by field. scores holds
// one entry per water entry, not one per frame.
struct ShowRun {
  std::vector<std::string> said;
  std::vector<uint8_t> programme;
  std::vector<std::array<float, 3>> scores;
  std::vector<std::vector<uint8_t>> phases;  // per dive, the phases in the order they came
  float total = 0;
  uint8_t final_motion = 255;
  Vec2 final_box;
  bool finished_before_idle = false;
};

ShowRun run_diving(uint64_t seed) {
  FakeShowHost h;
  h.generator = seed;
  DivingState st;
  ShowRun r;
  EXPECT_TRUE(diving_start(st, h));
  // Copied while the show runs, because an idle show has an empty programme.
  r.programme = st.dives;
  r.phases.assign(5, {});
  // The loop below records changes only, and it starts out at dive 0 in phase 0, so that first
  // phase has to be entered by hand.
  r.phases[0].push_back(0);
  uint32_t dive = 0;
  uint8_t phase = 0;
  // 12000 frames are 200 s of show time, a bound that turns a show that hangs into a failed check.
  for (int i = 0; i < 60 * 200 && st.running(); ++i) {
    frame(st, h);
    if (!st.running()) break;
    // `phase` still holds the value of the frame before, so this is true only in the frame that
    // goes from 5 to 6 and gives one set of scores per dive. It has to stay ahead of the update of
    // `phase` below.
    if (st.phase == 6 && phase == 5) r.scores.push_back(st.judges);
    // The show stays running for a while after it has finished, and the total is read in that
    // time. Phases are no longer recorded from here on.
    if (st.finished) {
      r.finished_before_idle = true;
      r.total = st.total;
    } else if (st.dive_number != dive || st.phase != phase) {
      dive = st.dive_number;
      phase = st.phase;
      // The limit keeps a dive number past the fifth from indexing outside the vector.
      r.phases[std::min<uint32_t>(dive, 4)].push_back(phase);
    }
  }
  EXPECT_FALSE(st.running()) << "the show ends by itself";
  r.said = h.said();
  r.final_motion = h.state;
  r.final_box = h.origin;
  return r;
}

float mean(const std::array<float, 3>& s) { return (s[0] + s[1] + s[2]) / 3; }

TEST(Diving, SeededRunPerformsFiveDistinctDivesAndRepeatsExactly) {
  const ShowRun a = run_diving(777);
  ASSERT_EQ(a.programme.size(), 5u);
  EXPECT_EQ(std::set<uint8_t>(a.programme.begin(), a.programme.end()).size(), 5u);
  for (const auto& p : a.phases) EXPECT_EQ(p, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(a.scores.size(), 5u);
  float total = 0;
  for (const auto& s : a.scores) {
    for (float j : s) {
      EXPECT_GE(j, 0);
      EXPECT_LE(j, 10);
      // Doubling a score in half steps gives a whole number: 7.5 becomes 15, while 7.3 would
      // become 14.6 and fail.
      EXPECT_EQ(j * 2, std::floor(j * 2)) << j;
    }
    total += mean(s);
  }
  EXPECT_NEAR(a.total, total, 1e-4);
  EXPECT_TRUE(a.finished_before_idle);
  EXPECT_EQ(a.final_motion, motion::idle);
  EXPECT_EQ(a.final_box.y, 960 - 170);

  // What was said: the welcome, then per dive its announcement (and a belly-flop cry) and its verdict, then the
  // total out of 50.
  ASSERT_GE(a.said.size(), 12u);
  EXPECT_EQ(a.said.front(), "say: Welcome to the high-dive exhibition! Five dives, three judges. Here we go!");
  std::size_t i = 1;
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(a.said[i++], "say: Dive " + std::to_string(k + 1) + " of 5: " + kDives[a.programme[k]].name + "!");
    // The cry is optional and comes between the announcement and the verdict. Without this skip
    // the next comparison would be one line off.
    if (a.said[i] == "casual: OW! Belly flop!") ++i;
    char head[32];
    std::snprintf(head, sizeof head, "say: %.1f! ", static_cast<double>(mean(a.scores[k])));
    // Only the score at the head of the verdict is compared, since the words after it depend on a
    // random draw.
    EXPECT_EQ(a.said[i++].rfind(head, 0), 0u) << head;
  }
  EXPECT_EQ(a.said[i++], "say: " + diving_finale_line(total));
  // Having reached the end shows that nothing else was said.
  EXPECT_EQ(i, a.said.size());

  // The match is exact, floats included, so the run may take its randomness from nothing but the
  // seeded generator. The check with seed 778 shows that the seed does matter.
  const ShowRun b = run_diving(777);
  EXPECT_EQ(a.said, b.said);
  EXPECT_EQ(a.programme, b.programme);
  EXPECT_EQ(a.scores, b.scores);
  EXPECT_EQ(a.final_box, b.final_box);
  EXPECT_NE(run_diving(778).programme, a.programme);
}

TEST(Diving, ScoresSnapToHalvesAwayFromZero) {
  struct Case {
    float in, out;
  } cases[] = {{7.25f, 7.5f}, {7.24f, 7.0f}, {7.75f, 8.0f}, {0.25f, 0.5f}, {0.2f, 0.0f}, {9.9f, 10.0f}, {0, 0},
               {4.5f, 4.5f}, {2.74999f, 2.5f}};
  // The score is doubled, rounded and halved: 7.25 gives 14.5, then 15, then 7.5, while 2.74999
  // stays just under 5.5 and gives 2.5. Halves are exact in a float, so plain equality will do.
  for (const Case& k : cases) EXPECT_EQ(snap_to_half(k.in), k.out) << k.in;
}

TEST(Diving, VerdictGroups) {
  // `u` is the draw that picks a line within the group the score falls into.
  struct Case {
    float mean;
    bool given, belly;
    float u;
    const char* line;
  } cases[] = {
      {9.0f, true, false, 0.0f, "9.0! Nailed it!"},
      {9.5f, true, false, 0.99f, "9.5! Rip entry, baby!"},
      {7.0f, true, false, 0.5f, "7.0! The judges liked that one!"},
      {8.5f, true, false, 0.7f, "8.5! Nice and clean!"},
      {4.5f, true, false, 0.0f, "4.5! Not bad, not bad."},
      {4.5f, true, true, 0.0f, "4.5! Not bad, not bad."},
      {4.4f, true, true, 0.4f, "4.4! My tummy!"},
      {1.0f, true, true, 0.9f, "1.0! We don't talk about that one."},
      {4.0f, true, false, 0.0f, "4.0! Oof. Tough judges."},
      {9.9f, false, false, 0.4f, "0.0! Well, I tried!"},
  };
  // 9.0, 7.0 and 4.5 are the lowest scores of their groups. A belly flop changes the words only
  // below 4.5: at 4.5 both cases give the same line. Without scores the mean is ignored and 0.0 is
  // shown.
  for (const Case& k : cases) EXPECT_EQ(dive_verdict(k.mean, k.given, k.belly, k.u), k.line) << k.mean;
}

TEST(Diving, FinaleLineByTheMeanOfFive) {
  // 40 and 25 still belong to the better group; 39.9 and 24.5 fall into the next one down.
  EXPECT_EQ(diving_finale_line(40), "40.0 out of 50! Gold medal! Thank you, thank you!");
  EXPECT_EQ(diving_finale_line(39.9f), "39.9 out of 50. Not bad at all! Thanks for watching!");
  EXPECT_EQ(diving_finale_line(25), "25.0 out of 50. Not bad at all! Thanks for watching!");
  EXPECT_EQ(diving_finale_line(24.5f), "24.5 out of 50... I'll keep practising. Thanks for watching!");
}

// A generator state whose next draw falls in [lo, hi).
uint64_t seed_with_first_draw(float lo, float hi) {
  // The search has no end of its own, so a caller must pass a range that a draw can really hit.
  for (uint64_t s = 1;; ++s) {
    uint64_t x = s * 0x9e3779b97f4a7c15ull;
    // next_uniform advances the state it is given, so the state from before the draw is kept to be
    // returned.
    const uint64_t start = x;
    const float u = next_uniform(x);
    if (u >= lo && u < hi) return start;
  }
}

TEST(Diving, BellyFlopChanceGrowsWithDifficultyAndSparesTheCannonball) {
  // 0.015·D + 0.05: 7.1 % for the swan dive (1.4), 9.5 % for the twisting dive (3.0).
  struct Case {
    float lo, hi;
    uint8_t kind;
    bool belly;
  } cases[] = {
      {0.0f, 0.07f, 0, true},    {0.0715f, 0.094f, 0, false}, {0.0715f, 0.094f, 8, true},
      {0.0955f, 0.2f, 8, false}, {0.0f, 0.05f, kCannonball, false},
  };
  // The ranges stop short of the two limits, 0.071 and 0.095, so that rounding cannot tip a case.
  // A draw from 0.0715 to 0.094 lies between them: dive 8 flops on it and dive 0 does not.
  for (const Case& k : cases) {
    uint64_t rng = seed_with_first_draw(k.lo, k.hi);
    const DiveScores s = draw_dive_scores(k.kind, rng);
    EXPECT_EQ(s.belly_flop, k.belly) << int(k.kind) << " " << k.lo;
    if (s.belly_flop) {
      // A flop lands flat, a quarter turn off in either direction, hence the absolute value.
      EXPECT_FLOAT_EQ(std::abs(s.entry_error), 3.14159265f / 2);
      for (float j : s.judges) EXPECT_LE(j, 3);  // at most 1.5 + 1.2 - 0.6 before the snap
    }
  }
  // The cannonball never flops and always splashes at least 0.4.
  for (uint64_t seed = 1; seed < 200; ++seed) {
    uint64_t rng = seed * 0x9e3779b97f4a7c15ull;
    const DiveScores s = draw_dive_scores(kCannonball, rng);
    EXPECT_FALSE(s.belly_flop);
    EXPECT_GE(splash_factor(kCannonball, false, mean(s.judges)), 0.4f);
  }
  // A flop makes the full splash even with a mean of 9. Otherwise the splash shrinks as the score
  // rises: a mean of 6 gives (1 - 0.6)^1.5, about 0.25, and a perfect 10 gives none.
  EXPECT_EQ(splash_factor(0, true, 9), 1);
  EXPECT_EQ(splash_factor(0, false, 10), 0);
  EXPECT_NEAR(splash_factor(0, false, 6), std::pow(0.4f, 1.5f), 1e-6);
}

TEST(Diving, StartRulesAndTowerPlacement) {
  struct Case {
    float right, box_x;
    bool starts;
    float dir, tower;
  } cases[] = {
      {650, 0, true, 1, 60},          {649, 0, false, 0, 0},
      {1600, -75, true, 1, 60},       {1600, 1600 - 75, true, -1, 1540},
      {1600, 700, true, 1, 775 - 0},  {1600, 900, true, -1, 975},
  };
  for (const Case& k : cases) {
    FakeShowHost h;
    h.screens[0].right = k.right;
    h.origin.x = k.box_x;
    DivingState st;
    ASSERT_EQ(diving_start(st, h), k.starts) << k.right << " " << k.box_x;
    if (!k.starts) continue;
    EXPECT_EQ(st.dir, k.dir) << k.box_x;
    // The set needs 530 on the side the dive goes to and 60 behind the tower. On a 1600 wide
    // screen a box at 700 has its feet at 775, left of the middle, so the dive goes right and 775
    // lies within 60 to 1070. A box at 1525 has its feet at 1600, so the dive goes left and the
    // tower is held at 1540.
    const float want = k.dir > 0 ? std::min(std::max(k.box_x + 75, 60.0f), k.right - 530)
                                 : std::min(std::max(k.box_x + 75, 530.0f), k.right - 60);
    EXPECT_FLOAT_EQ(st.tower_x, want) << k.box_x;
    EXPECT_FLOAT_EQ(st.floor_y, 955);
    EXPECT_FLOAT_EQ(st.platform_y, 955 - 330);  // (955 - 30) × 0.55 is past the 330 cap
  }
  FakeShowHost low;
  low.screens[0].usable_top = 700;
  DivingState st;
  ASSERT_TRUE(diving_start(st, low));
  EXPECT_FLOAT_EQ(st.platform_y, 955 - 170);  // 255 × 0.55 is under the 170 floor
}

TEST(Diving, TakenAwayTheShowEndsOnceItLands) {
  FakeShowHost h;
  DivingState st;
  ASSERT_TRUE(diving_start(st, h));
  while (st.phase < 3) frame(st, h);
  h.state = motion::held;
  for (int i = 0; i < 30; ++i) frame(st, h);
  // Neither being held nor falling ends the show; it finishes in the first frame that finds the
  // character idle again.
  EXPECT_FALSE(st.finished);
  h.state = motion::falling;
  frame(st, h);
  EXPECT_FALSE(st.finished);
  h.state = motion::idle;
  frame(st, h);
  EXPECT_TRUE(st.finished);
  const float at = h.clock;
  while (st.running()) frame(st, h);
  // The show runs on for 0.9 s after it has finished. The clock is seen at whole frames only, so
  // the end may come up to a frame late.
  EXPECT_NEAR(h.clock - at, 0.9f, 1.5f * kDt);
}

TEST(Diving, StopInFlightDropsTheDiverAndLetsDropletsFall) {
  FakeShowHost h;
  DivingState st;
  ASSERT_TRUE(diving_start(st, h));
  while (st.phase != 5) frame(st, h);
  frame(st, h);
  const Vec2 mid_air = h.origin;
  // The stop marks the show finished and lets the character fall from where it is, but running()
  // stays true until the rest has played out. The loop below waits for that.
  diving_stop(st, h);
  EXPECT_TRUE(st.finished);
  EXPECT_EQ(h.state, motion::falling);
  EXPECT_EQ(h.origin, mid_air);  // above the floor: left where it is
  while (st.running()) frame(st, h);
  EXPECT_FALSE(st.running());
}

TEST(Diving, DragMovesTheSetAndCarriesTheDiverOnlyOnTheSet) {
  FakeShowHost h;
  h.origin.x = 200;
  DivingState st;
  ASSERT_TRUE(diving_start(st, h));
  ASSERT_EQ(st.dir, 1);
  const Vec2 walking = h.origin;
  // The return value is the distance the set really moved. The tower starts at 200 + 75 = 275 and
  // now stands at 315.
  EXPECT_FLOAT_EQ(diving_drag(st, h, 40), 40);
  EXPECT_EQ(h.origin, walking);  // phase 0: the character walks to the new ladder itself
  // The tower range ends at right - 530 = 1070.
  EXPECT_FLOAT_EQ(diving_drag(st, h, 5000), 1070 - 315);
  EXPECT_FLOAT_EQ(st.tower_x, 1070);
  while (st.phase != 2) frame(st, h);
  const Vec2 on_board = h.origin;
  EXPECT_FLOAT_EQ(diving_drag(st, h, -100), -100);
  // By phase 2 the diver is on the set, so the same drag has to shift both by the same amount;
  // otherwise the diver would be left standing in the air.
  EXPECT_EQ(h.origin, on_board + Vec2(-100, 0));
}

TEST(Diving, FlightTurnsTheDivesSomersaults) {
  DivingState st;
  st.dives = {2, 4, 5, 7, kCannonball};
  st.phase = 5;
  st.flight_time = 1;
  // With t equal to flight_time the flight is at its very end, where the turns are complete and
  // the entry error counts in full.
  st.t = 1;
  st.dir = 1;
  st.entry_error = 0.2f;
  struct Case {
    // An index into the programme above and not the kind of dive: index 3 stands for kind 7.
    uint32_t dive;
    float turns;  // signed somersaults at the entry, entry error aside
    float sigma;
  } cases[] = {{0, 1.5f, 1}, {1, 0.5f, 1}, {2, 2.5f, 1}, {3, 1.5f, -1}};
  for (const Case& k : cases) {
    st.dive_number = k.dive;
    // For index 0 this is 3π + 0.2, about 9.62. A sigma of -1 turns the entry error round together
    // with the somersaults, so index 3 gives about -9.62.
    EXPECT_NEAR(diving_tilt(st), k.sigma * (2 * 3.14159265f * k.turns + 0.2f), 1e-4) << k.dive;
  }
  st.dive_number = 4;
  st.t = 0.5f;
  // The cannonball does not turn over: halfway through it leans by just 0.3. In phase 4, before
  // the flight, the tilt is 0 whatever the other fields hold.
  EXPECT_NEAR(diving_tilt(st), 0.3f, 1e-6);
  st.phase = 4;
  EXPECT_EQ(diving_tilt(st), 0);
}

TEST(Diving, SetCatchesThePointerOnlyOverItsParts) {
  DivingState st;
  // The programme must not be empty, since an empty one means an idle show.
  st.dives = {0, 1, 2, 3, 4};
  st.tower_x = 300;
  st.dir = 1;
  st.platform_y = 600;
  st.floor_y = 900;
  st.phase = 3;
  struct Case {
    Vec2 p;
    bool on;
  } cases[] = {
      {{300, 700}, true},   // the tower
      {{400, 610}, true},   // the board
      {{420, 700}, false},  // the air between the board and the pool's rim
      {{500, 850}, true},   // the pool
      {{745, 830}, true},   // the judges
      {{745, 819}, false},  // above the judges' stand
      {{500, 901}, false},  // below the ground line
  };
  for (const Case& k : cases) EXPECT_EQ(point_on_diving_set(st, k.p, 10), k.on) << k.p.x << "," << k.p.y;
  // The other direction mirrors the set about the tower at 300: the pool 200 to its right now lies
  // 200 to its left, at 100, and the old place is empty.
  st.dir = -1;
  EXPECT_TRUE(point_on_diving_set(st, {100, 850}, 10));
  EXPECT_FALSE(point_on_diving_set(st, {500, 850}, 10));
}

TEST(Diving, CardsShowWholeScoresWithoutDecimals) {
  DivingState st;
  st.dives = {0, 1, 2, 3, 4};
  st.tower_x = 300;
  st.dir = 1;
  st.platform_y = 600;
  st.floor_y = 900;
  st.phase = 7;
  st.scores_given = true;
  st.judges = {8, 7.5f, 0};
  st.cards_up_time = 5;
  std::vector<std::string> texts;
  Painter p;
  paint_diving_stage(st, StagePainter{p, {0, 0}, {}}, 6, Look{});
  for (const Shape& s : p.shapes())
    if (s.is<TextShape>()) texts.push_back(s.as<TextShape>().text);
  // The mean is 15.5 / 3 = 5.17 and shows as 5.2. Cards drop a zero decimal, while the score line
  // keeps one place even for 0.0. The order of the texts is the order of painting.
  EXPECT_EQ(texts, (std::vector<std::string>{"8", "7.5", "0", "Dive 1 of 5: Swan Dive", "Score 5.2   Total 0.0"}));
}

TEST(Diving, SwimsuitEdits) {
  Look m;
  m.hat = HatKind::TopHat;
  m.glasses = true;
  m.jacket_kind = JacketKind::Leather;
  m.cape = Colour{1, 2, 3, 255};
  dress_for_diving(m);
  EXPECT_EQ(m.top_kind, TopKind::Tank);
  EXPECT_EQ(m.hat, HatKind::None);
  EXPECT_FALSE(m.glasses);
  EXPECT_FALSE(m.cape);
  // The tank top is still there but takes the colour of the skin, which makes the chest look bare.
  // The shoes, and the long trousers of the female look, are handled in the same way.
  EXPECT_EQ(m.top_colour, m.skin);
  EXPECT_EQ(m.bottom_kind, BottomKind::Shorts);
  EXPECT_EQ(m.bottom_colour, (Colour{40, 120, 220, 255}));
  EXPECT_EQ(m.shoe_colour, m.skin);
  Look f;
  f.gender = Gender::Female;
  dress_for_diving(f);
  EXPECT_EQ(f.top_colour, (Colour{230, 70, 110, 255}));
  EXPECT_EQ(f.bottom_kind, BottomKind::Long);
  EXPECT_EQ(f.bottom_colour, f.skin);
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

// The phase codes the acts layer reads from the show bodies: the phases in which each figure is hidden.
TEST(ShowPhaseCodes, FigureHiddenOnlyInTheHidingPhases) {
  DivingState dive;
  dive.dives = {0, 1, 2, 3, 4};
  for (uint8_t p = 0; p <= 9; ++p) {
    dive.phase = p;
    EXPECT_EQ(diving_hides_figure(dive), p == 6 || p == 7) << int(p);
  }
  dive.dives.clear();
  // The phase stays at a hiding one on purpose: with an empty programme it must not count.
  dive.phase = 6;
  EXPECT_FALSE(diving_hides_figure(dive)) << "an idle show hides nothing";
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

TEST(Diving, SinkingTowerKeepsItsRungsAtLeastSevenPointTwoApart) {
  DivingState st;
  st.dives = {0, 1, 2, 3, 4};
  st.tower_x = 300;
  st.dir = 1;
  st.platform_y = 600;
  st.floor_y = 900;
  st.finished = true;
  st.finish_time = 10;
  struct Case {
    float now;
    float step;
  } cases[] = {{9, 24}, {10.65f, 7.2f}, {10.7f, 7.2f}};
  // 9 lies before the finish time of 10, so the tower still has its full height and its rungs are
  // 24 apart. In the later cases it is sinking, and the spacing has reached its lower limit, so
  // both times give 7.2.
  for (const Case& k : cases) {
    Painter p;
    paint_diving_stage(st, StagePainter{p, {0, 0}, {}}, k.now, Look{});
    std::vector<float> rungs;
    for (const Shape& s : p.shapes())
      if (s.is<LineSegmentShape>()) {
        const auto& l = s.as<LineSegmentShape>();
        // Rungs are told from other lines by their ends, 13 to either side of the tower at 300.
        // The lowest is drawn 18 above the ground, whether the tower sinks or not.
        if (l.points[0].x == 287 && l.points[1].x == 313) rungs.push_back(l.points[0].y);
      }
    ASSERT_GE(rungs.size(), 2u) << k.now;
    EXPECT_FLOAT_EQ(rungs[0], 900 - 18);
    EXPECT_NEAR(rungs[0] - rungs[1], k.step, 1e-3) << k.now;
  }
  // Once finished no scoreboard is drawn.
  Painter p;
  paint_diving_stage(st, StagePainter{p, {0, 0}, {}}, 9, Look{});
  for (const Shape& s : p.shapes()) EXPECT_FALSE(s.is<TextShape>());
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

TEST(Diving, WindowLetsThePointerThroughExceptOverTheSet) {
  FakeShowHost h;
  h.origin.x = 200;
  DivingState st;
  ASSERT_TRUE(diving_start(st, h));  // tower at 275, board level 625, ground 955
  const Vec2 pool{275 + 200, 930}, air{275 + 150, 800};
  // The rows are one sequence and cannot be reordered, because each starts from what
  // diving_window_done left in the state. `sent` is the reverse of `interactive` and is filled
  // only when that changes.
  struct Step {
    std::optional<Vec2> pointer;
    bool dragging_after;
    bool interactive;
    std::optional<bool> sent;
  } steps[] = {
      {air, false, false, true},        // the first frame always sends: let the pointer through
      {air, false, false, {}},          // nothing changed: nothing sent
      {pool, true, true, false},        // over the pool: catch it, and a drag begins
      {air, true, true, {}},            // the drag keeps the pointer caught off the set
      {std::nullopt, false, true, {}},  // still the drag of the last frame
      {std::nullopt, false, false, true},
  };
  for (const Step& k : steps) {
    const DivingWindowPlan plan = diving_window_plan(st, k.pointer, h.clock);
    EXPECT_EQ(plan.interactive, k.interactive);
    EXPECT_EQ(plan.send_passthrough, k.sent);
    // The plan is made first and then handed back here, together with whether a drag is going on.
    // That drag counts in the next plan, which is why the fifth row is still interactive without a
    // pointer.
    diving_window_done(st, h, plan, k.dragging_after, 0);
  }
  st.finished = true;
  st.finish_time = h.clock;
  // The pointer is over the pool, which caught it while the show was on; once finished, the set no
  // longer does.
  const DivingWindowPlan done = diving_window_plan(st, pool, h.clock);
  EXPECT_FALSE(done.interactive);
  EXPECT_EQ(done.send_passthrough, std::nullopt);  // already letting everything through
}

}  // namespace
}  // namespace zeppik::acts
