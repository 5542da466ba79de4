// The Magic Show body in a scripted world: a seeded run through four tricks and the vanishing act, the blunders,
// the reappearance, the stage margins and the painting's props.
#include "src/acts/shows/magic.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
// Steps the magic show against a scripted host, a sixtieth of a second at a time, and checks its
// phases, spoken lines, stage geometry and painting. Whole runs go in through magic_start. Single
// tricks skip it: a test fills a MagicState by hand, leaves one trick in its list and calls
// next_magic_trick. Either way frame then moves the host's clock, its transcript and the show
// state on together. Chance comes from the host's generator, so a test picks a blunder or a clean
// trick by choosing the seed.
constexpr float kDt = 1.0f / 60;
namespace ph = magic_phase;

// The clock moves first, so both calls see the new time. The drive runs only while the host
// performs this act, but the tick runs every frame: after magic_stop has dropped the character,
// the tick still has to carry the fade to its end.
void frame(MagicState& st, FakeShowHost& h) {
  h.clock += kDt;
  if (performs(h, kMagicAct)) magic_drive(st, h, kDt);
  magic_tick(st, h, kDt);
}

// What a run leaves behind for the checks. hidden_in_nine starts true and is only ever cleared, so
// it would also hold for a run that never vanished; the list of phases is what proves that the
// vanished phase took place.
struct ShowRun {
  std::vector<uint8_t> phases;
  std::vector<std::string> transcript;
  Vec2 final_box;
  uint8_t final_motion = 255;
  bool hidden_in_nine = true;
};

// Plays a whole show from magic_start until it stops running. The same seed and screens must give
// the same result, which the seeded test checks by calling this twice.
ShowRun run_magic(uint64_t seed, std::vector<ScreenRect> screens = {{0, 1600, 0, 30, 1000, 960}}) {
  FakeShowHost h;
  h.screens = std::move(screens);
  h.generator = seed;
  MagicState st;
  ShowRun r;
  EXPECT_TRUE(magic_start(st, h));
  r.phases.push_back(st.phase);
  // The cap is 7200 frames, or 120 seconds of show time. A show that never finishes therefore
  // fails the check below the loop instead of hanging the test.
  for (int i = 0; i < 60 * 120 && st.running(); ++i) {
    frame(st, h);
    // A phase is noted when it differs from the last one noted, so a long phase gives one entry.
    // Changes during the closing fade are left out.
    if (st.running() && !st.ending && st.phase != r.phases.back()) r.phases.push_back(st.phase);
    if (st.running() && st.phase == ph::vanished && !magic_hides_figure(st)) r.hidden_in_nine = false;
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_box = h.origin;
  r.final_motion = h.state;
  return r;
}

TEST(Magic, SeededRunShowsFourDistinctTricksAndVanishes) {
  const ShowRun a = run_magic(4242);
  // Nine is the entrance, the introduction, four tricks, vanishing, vanished and reappeared. This
  // has to be an ASSERT, because the iterators below reach six entries into the list and would run
  // past a shorter one.
  ASSERT_EQ(a.phases.size(), 9u);
  EXPECT_EQ(a.phases[0], ph::entrance);
  EXPECT_EQ(a.phases[1], ph::introduction);
  // Entries 2 to 5 are the tricks. A set drops repeats, so a size of four means that no trick was
  // shown twice.
  std::set<uint8_t> tricks(a.phases.begin() + 2, a.phases.begin() + 6);
  EXPECT_EQ(tricks.size(), 4u);
  // Relies on card having the highest code among the tricks; a trick numbered above it would fail
  // here.
  for (uint8_t t : tricks) EXPECT_LE(t, ph::card);
  EXPECT_EQ(std::vector<uint8_t>(a.phases.begin() + 6, a.phases.end()),
            (std::vector<uint8_t>{ph::vanishing, ph::vanished, ph::reappeared}));
  EXPECT_TRUE(a.hidden_in_nine);
  EXPECT_EQ(a.final_motion, motion::idle);
  // One display: the stage stands at the box's centre (475), nearer the left edge, so it reappears 120 from the
  // right edge.
  EXPECT_EQ(a.final_box, Vec2(1600 - 120 - 75, 960 - 170));
  std::vector<std::string> said;
  for (const auto& t : a.transcript)
    if (t.rfind("say: ", 0) == 0) said.push_back(t.substr(5));
  // Also guards the index from the end below, which needs at least two lines.
  ASSERT_GE(said.size(), 12u);
  EXPECT_EQ(said[0], "Ladies and gentlemen... prepare to be amazed!");
  EXPECT_EQ(said[1], "I am... the Great Zeppini!");
  EXPECT_EQ(said[said.size() - 2], "And for my final trick... I shall DISAPPEAR!");
  EXPECT_EQ(said.back(), "TA-DA!");
  EXPECT_EQ(a.transcript.back(), "activity: 3,0");

  // A second run from the same seed must match line for line, so nothing in the show may depend on
  // the real time or on state kept from an earlier run.
  const ShowRun b = run_magic(4242);
  EXPECT_EQ(a.transcript, b.transcript);
  EXPECT_EQ(a.phases, b.phases);
  EXPECT_EQ(a.final_box, b.final_box);
}

TEST(Magic, ReappearsOnAnotherDisplayWhenThereIsOne) {
  const std::vector<ScreenRect> two{{0, 1600, 0, 30, 1000, 960}, {1600, 2800, 0, 30, 900, 860}};
  const ShowRun r = run_magic(99, two);
  EXPECT_EQ(r.final_box, Vec2(2200 - 75, 860 - 170));

  // Asks the choice of display directly. The stage starts on the first of the two displays, so the
  // answer is index 1; with a single display there is no answer, and the place comes from the edge
  // rule instead.
  FakeShowHost h;
  h.screens = two;
  MagicState st;
  ASSERT_TRUE(magic_start(st, h));
  EXPECT_EQ(magic_reappear_display(st, h.screens), std::optional<std::size_t>(1));
  FakeShowHost one;
  MagicState lone;
  ASSERT_TRUE(magic_start(lone, one));
  EXPECT_EQ(magic_reappear_display(lone, one.screens), std::nullopt);
}

// The stage centre is the box's left edge plus 75, held between 290 and 1310 on a display 1600
// wide: a box at 0 gives 75, raised to 290, and one at 1500 gives 1575, lowered to 1310. The last
// two cases sit on the middle: a centre of exactly 800 reappears at 1480 on the right, and 801 at
// 120 on the left.
TEST(Magic, SingleDisplayReappearsAwayFromTheStage) {
  struct Case {
    float box_x, stage_x, reappear_x;
  } cases[] = {{0, 290, 1480}, {1500, 1310, 120}, {725, 800, 1480}, {726, 801, 120}};
  for (const Case& k : cases) {
    FakeShowHost h;
    h.origin.x = k.box_x;
    MagicState st;
    ASSERT_TRUE(magic_start(st, h));
    EXPECT_FLOAT_EQ(st.stage_x, k.stage_x) << k.box_x;
    EXPECT_EQ(st.reappear, Vec2(k.reappear_x, 955)) << k.box_x;
  }
}

// The narrowest display is 580, twice the stage margin of 290, where just one position is left for
// the centre. Width is not enough on its own: a thrown character is refused even on 1600, while
// one busy with an activity may start.
TEST(Magic, StartRules) {
  struct Case {
    float width;
    uint8_t motion;
    bool starts;
  } cases[] = {{580, motion::idle, true}, {579, motion::idle, false}, {1600, motion::thrown, false},
               {1600, motion::activity, true}};
  for (const Case& k : cases) {
    FakeShowHost h;
    h.screens[0].right = k.width;
    h.state = k.motion;
    MagicState st;
    EXPECT_EQ(magic_start(st, h), k.starts) << k.width;
    // A refused start must leave the trick list empty, not half filled.
    EXPECT_EQ(st.tricks.size(), k.starts ? 4u : 0u);
  }
}

// A generator state whose next draw falls in [lo, hi).
uint64_t seed_with_first_draw(float lo, float hi) {
  // Tries multiples of a constant until one draws inside the range. There is no other way out of
  // the loop, so the range must not be empty.
  for (uint64_t s = 1;; ++s) {
    uint64_t x = s * 0x9e3779b97f4a7c15ull;
    // Kept before the draw moves the state on, because the test needs the state that will produce
    // this number, not the one after it.
    const uint64_t start = x;
    const float u = next_uniform(x);
    if (u >= lo && u < hi) return start;
  }
}

// The limits are 0.35 for the top hat and 0.3 for levitation, approached to within 0.0001 on each
// side so that rounding cannot decide a case. The levitation row from 0.3001 to 0.35 would fail if
// both tricks shared the hat's limit.
TEST(Magic, OnlyTheTopHatAndLevitationCanGoWrong) {
  struct Case {
    uint8_t trick;
    float lo, hi;
    bool blunder;
  } cases[] = {
      {ph::top_hat, 0.0f, 0.3499f, true},     {ph::top_hat, 0.3501f, 1.0f, false},
      {ph::levitation, 0.0f, 0.2999f, true},  {ph::levitation, 0.3001f, 0.35f, false},
      {ph::doves, 0.0f, 0.01f, false},        {ph::sawing, 0.0f, 0.01f, false},
      {ph::card, 0.0f, 0.01f, false},
  };
  for (const Case& k : cases) {
    FakeShowHost h;
    h.generator = seed_with_first_draw(k.lo, k.hi);
    MagicState st;
    st.idle = false;
    // With one trick in the list the choice is forced, and the first draw can settle the blunder.
    st.tricks = {k.trick};
    next_magic_trick(st, h);
    EXPECT_EQ(st.phase, k.trick);
    EXPECT_EQ(st.blunder, k.blunder) << int(k.trick) << " " << k.lo;
  }
}

TEST(Magic, BlunderedTopHatGivesAPigeonAndEndsWithFunk) {
  FakeShowHost h;
  h.generator = seed_with_first_draw(0, 0.3f);
  MagicState st;
  st.idle = false;
  st.stage_x = 800;
  st.stage_floor = 955;
  st.tricks = {ph::top_hat};
  // The motion and the act together make performs true. Without them frame would skip magic_drive
  // and the trick would not be played.
  h.state = motion::performing;
  h.act = kMagicAct;
  next_magic_trick(st, h);
  while (st.phase == ph::top_hat) frame(st, h);
  ASSERT_FALSE(st.birds.empty());
  EXPECT_TRUE(st.birds[0].pigeon);
  const auto& tr = h.transcript;
  EXPECT_NE(std::find(tr.begin(), tr.end(), "say: ...That's not a rabbit. That's a pigeon."), tr.end());
  EXPECT_NE(std::find(tr.begin(), tr.end(), "effect: Funk 0.25"), tr.end());
  EXPECT_EQ(std::find(tr.begin(), tr.end(), "effect: Hero 0.25"), tr.end());
}

TEST(Magic, StageKeepsItsMarginsAndTheVanishedCharacterStays) {
  FakeShowHost h;
  MagicState st;
  ASSERT_TRUE(magic_start(st, h));
  const Vec2 walking = h.origin;
  // The drag returns the distance the stage really moved, not the one asked for: from 475 it stops
  // at the margin of 290, so a pull of -5000 gives -185.
  EXPECT_FLOAT_EQ(magic_drag(st, h, -5000), 290 - 475);
  EXPECT_FLOAT_EQ(st.stage_x, 290);
  EXPECT_EQ(h.origin, walking);  // the entrance: the character walks to the stage itself
  while (st.phase != ph::vanished) frame(st, h);
  const Vec2 gone = h.origin;
  const float before = st.stage_x;
  EXPECT_FLOAT_EQ(magic_drag(st, h, 5000), 1310 - before);
  EXPECT_FLOAT_EQ(st.stage_x, 1310);
  EXPECT_EQ(h.origin, gone);
}

TEST(Magic, StopFadesOutAndDropsTheCharacter) {
  FakeShowHost h;
  MagicState st;
  ASSERT_TRUE(magic_start(st, h));
  while (st.phase == ph::entrance || st.phase == ph::introduction) frame(st, h);
  magic_stop(st, h);
  EXPECT_TRUE(st.ending);
  EXPECT_EQ(h.state, motion::falling);
  const float at = h.clock;
  while (st.running()) frame(st, h);
  // The fade lasts 0.9 seconds. The loop notices the end only on a whole frame, hence the
  // allowance of one and a half frames.
  EXPECT_NEAR(h.clock - at, 0.9f, 1.5f * kDt);
}

// The stage is 500 wide, so two closed curtains of 250 meet in the middle.
TEST(Magic, CurtainsPartWithTheLight) {
  MagicState st;
  st.light = 0;
  EXPECT_FLOAT_EQ(st.curtain_width(), 250);
  st.light = 1;
  EXPECT_FLOAT_EQ(st.curtain_width(), 45);
}

TEST(Magic, PaintingShowsTheStageOnlyOnItsDisplay) {
  MagicState st;
  st.idle = false;
  st.stage_x = 800;
  st.stage_floor = 955;
  st.start_time = 0;
  st.phase = ph::introduction;
  // Placed at x 2000, on the second display, and half a second into a life of 2 when painted at
  // clock 10. It shows that particles are painted on a display that doesn't hold the stage.
  st.particles.push_back(Particle{0, {}, 2000, 500, 0, 0, 9.5f, 2, 1, 0});
  const ScreenRect home{0, 1600, 0, 30, 1000, 960}, other{1600, 2800, 0, 30, 1000, 960};
  Painter away, on;
  paint_magic_show(st, StagePainter{away, {1600, 0}, {}}, other, 10, {700, 785}, Look{});
  EXPECT_EQ(away.size(), 1u);  // only the particle
  paint_magic_show(st, StagePainter{on, {0, 0}, {}}, home, 10, {700, 785}, Look{});
  bool banner = false;
  for (const Shape& s : on.shapes())
    banner |= s.is<TextShape>() && s.as<TextShape>().text == "THE GREAT ZEPPINI";
  EXPECT_TRUE(banner);
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

TEST(ShowPhaseCodes, MagicHidesTheFigureOnlyWhileVanished) {
  MagicState st;
  st.idle = false;
  for (uint8_t p : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10}) {
    st.phase = p;
    EXPECT_EQ(magic_hides_figure(st), p == magic_phase::vanished) << int(p);
  }
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

// Each trick from its first line to its applause, with no blunder drawn.
TEST(Magic, EachTrickSaysItsLinesAndEndsWithApplause) {
  struct Case {
    uint8_t trick;
    std::vector<std::string> lines;
  } cases[] = {
      {ph::top_hat, {"say: An ordinary top hat. Abra... cadabra!", "say: A rabbit! Say hello, Mr. Fluffles!"}},
      {ph::doves, {"say: Nothing up my sleeves... or in my cape...", "say: Doves! Fly, my pretties!"}},
      {ph::levitation, {"say: Behold! I shall... float!"}},
      {ph::sawing,
       {"say: My lovely assistant, Max! Into the box, please.", "say: Ta-da! In two pieces...",
        "say: ...and back together again!"}},
      {ph::card, {"say: Pick a card, any card. Don't show me!", "say: Is THIS your card?"}},
  };
  for (const Case& k : cases) {
    FakeShowHost h;
    // A draw of 0.9 or more is above both blunder limits.
    h.generator = seed_with_first_draw(0.9f, 1.0f);  // no blunder
    h.state = motion::performing;
    h.act = kMagicAct;
    MagicState st;
    st.idle = false;
    st.stage_x = 800;
    st.stage_floor = 955;
    st.tricks = {k.trick};
    next_magic_trick(st, h);
    // The birds are gone again by the time the trick ends, so only the highest count seen on the
    // way shows that they were released.
    std::size_t most_birds = 0;
    while (st.phase == k.trick) {
      frame(st, h);
      most_birds = std::max(most_birds, st.birds.size());
    }
    EXPECT_EQ(st.phase, ph::vanishing);
    // Only the doves release birds (white ones, three); they climb away off the top of the screen.
    EXPECT_EQ(most_birds, k.trick == ph::doves ? 3u : 0u) << int(k.trick);
    std::vector<std::string> want = k.lines;
    want.push_back("say: And for my final trick... I shall DISAPPEAR!");
    EXPECT_EQ(h.said(), want) << int(k.trick);
    // The loop leaves on the very frame that ended the trick, so the clock still reads the moment
    // at which the applause began.
    EXPECT_NEAR(st.applause_until, h.clock + 1.6f, 1e-4);
    const auto& tr = h.transcript;
    EXPECT_NE(std::find(tr.begin(), tr.end(), "effect: Hero 0.25"), tr.end()) << int(k.trick);
    EXPECT_TRUE(st.birds.empty());
  }
}

TEST(Magic, LevitationBlunderDropsTheMagician) {
  FakeShowHost h;
  h.generator = seed_with_first_draw(0, 0.29f);
  h.state = motion::performing;
  h.act = kMagicAct;
  MagicState st;
  st.idle = false;
  st.stage_x = 800;
  st.stage_floor = 955;
  st.tricks = {ph::levitation};
  next_magic_trick(st, h);
  ASSERT_TRUE(st.blunder);
  float highest = 0;
  // Watches the climb up to 3.6 seconds into the trick. Screen y grows downwards, so the height is
  // the platform's line minus the feet, and its peak should be 70.
  while (st.timer < 3.6f) {
    frame(st, h);
    highest = std::max(highest, st.platform_line() - h.feet().y);
  }
  EXPECT_NEAR(highest, 70, 0.5f);
  // At 400 a second, a fall from 70 takes 0.175 seconds, about 11 frames. The 30 frames run here
  // also show that the character stops on the platform and doesn't sink through it.
  for (int i = 0; i < 30; ++i) frame(st, h);  // half a second: 400 points a second brings it down
  EXPECT_FLOAT_EQ(h.feet().y, st.platform_line());
  const auto said = h.said();
  EXPECT_EQ(said.back(), "say: Oof! ...The magic wore off.");
  const auto& tr = h.transcript;
  EXPECT_NE(std::find(tr.begin(), tr.end(), "effect: Basso 0.30"), tr.end());
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

// Each pair of points straddles an edge by one unit, which fixes the edges as part of the stage.
// The open left curtain ends at 550 + 45 = 595 and the right one begins at 1050 - 45 = 1005; the
// platform's top is 955 - 34 = 921.
TEST(Magic, StageCatchesThePointerOverPlatformRodAndCurtains) {
  MagicState st;
  st.idle = false;
  st.stage_x = 800;
  st.stage_floor = 955;  // top 625; stage from 550 to 1050
  struct Case {
    float light;
    Vec2 p;
    bool on;
  } cases[] = {
      {1, {800, 921}, true},   {1, {800, 920}, false},  // the platform's top
      {1, {800, 611}, true},   {1, {800, 610}, false},  // the rod, 14 above the top
      {1, {595, 800}, true},   {1, {596, 800}, false},  // an open curtain is 45 wide
      {1, {1005, 800}, true},  {1, {1004, 800}, false},
      {0, {800, 800}, true},                            // closed curtains cover the stage
      {1, {800, 800}, false},                           // the open middle
      {1, {549, 930}, false},
  };
  for (const Case& k : cases) {
    st.light = k.light;
    EXPECT_EQ(magic_stage_hit(st, k.p), k.on) << k.light << " " << k.p.x << "," << k.p.y;
  }
  EXPECT_EQ(magic_stage_hint(st), Vec2(800, 957));
}

}  // namespace
}  // namespace zeppik::acts
