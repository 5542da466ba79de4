// The Rock Concert body in a scripted world: a seeded run to its end, its start rules, the walk-on, the sparks,
// the stage drag and the stop.
#include "src/acts/shows/concert.h"

#include <gtest/gtest.h>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;

// One frame as the acts layer runs it: the drive while the character performs the act, then the tick.
void frame(ConcertState& st, FakeShowHost& h) {
  h.clock += kDt;
  if (performs(h, kConcertAct)) concert_drive(st, h, kDt);
  concert_tick(st, h, kDt);
}

struct ShowRun {
  std::vector<std::string> transcript;
  std::vector<std::pair<uint8_t, float>> numbers;  // each number and the clock when it began
  Vec2 final_box;
  uint8_t final_motion = 255;
  float idle_at = 0;
  std::size_t most_particles = 0;
};

ShowRun run_concert(uint64_t seed) {
  FakeShowHost h;
  h.generator = seed;
  ConcertState st;
  ShowRun r;
  EXPECT_TRUE(concert_start(st, h));
  r.numbers.push_back({st.number, h.clock});
  for (int i = 0; i < 60 * 60 && st.running(); ++i) {
    frame(st, h);
    if (st.running() && st.number != r.numbers.back().first) r.numbers.push_back({st.number, h.clock});
    r.most_particles = std::max(r.most_particles, st.particles.size());
  }
  r.transcript = h.transcript;
  r.final_box = h.origin;
  r.final_motion = h.state;
  r.idle_at = h.clock;
  return r;
}

TEST(Concert, SeededRunPlaysTheWholeSetAndRepeatsExactly) {
  const ShowRun a = run_concert(12345);
  EXPECT_EQ(a.transcript, (std::vector<std::string>{
                              "prepare: 8", "motion: 26", "say: Is everybody ready to ROCK?!",
                              "sound: riff", "say: One, two, three, FOUR!",
                              "sound: knee_slide", "casual: Wooo!",
                              "sound: drum_solo", "say: Drum solo!",
                              "sound: guitar_solo", "say: Guitar solo! Light it up!",
                              "effect: Blow 0.12", "effect: Blow 0.12", "effect: Blow 0.12", "effect: Blow 0.12",
                              "effect: Blow 0.12", "effect: Blow 0.12", "effect: Blow 0.12", "effect: Blow 0.12",
                              "effect: Blow 0.12", "effect: Blow 0.12",
                              "sound: dive", "say: Catch me!",
                              "sound: surf", "sound: back", "sound: encore",
                              "motion: 0", "say: Thank you, desktop! Goodnight!", "activity: 3,0"}));
  ASSERT_EQ(a.numbers.size(), 9u);
  for (uint8_t n = 0; n < 9; ++n) EXPECT_EQ(a.numbers[n].first, n);
  // After the walk-on the set lasts its eight lengths (33 seconds); each number begins in the frame after the one
  // before has run its length, so each start may come at most one frame later than the last.
  float begin = a.numbers[1].second;
  for (uint8_t n = 1; n < 9; ++n) {
    EXPECT_GE(a.numbers[n].second, begin - 1e-3f) << "number " << int(n);
    EXPECT_LE(a.numbers[n].second, begin + (n - 1) * kDt + 1e-3f) << "number " << int(n);
    begin += concert_number_length(n);
  }
  EXPECT_NEAR(begin - a.numbers[1].second, 33, 1e-4);
  // The stage then sinks for 0.9 seconds.
  EXPECT_GE(a.idle_at - a.numbers[8].second, 3.5f + 0.9f);
  EXPECT_LE(a.idle_at - a.numbers[8].second, 3.5f + 0.9f + 2 * kDt);
  EXPECT_EQ(a.final_motion, motion::idle);
  EXPECT_EQ(a.final_box.y, 960 - 170);  // settled on the floor
  EXPECT_GT(a.most_particles, 120u);    // the encore's confetti

  const ShowRun b = run_concert(12345);
  EXPECT_EQ(a.transcript, b.transcript);
  EXPECT_EQ(a.numbers, b.numbers);
  EXPECT_EQ(a.final_box, b.final_box);
}

TEST(Concert, StartRules) {
  struct Case {
    float width;
    uint8_t motion;
    bool job;
    bool starts;
  } cases[] = {
      {640, motion::idle, false, true},        {639, motion::idle, false, false},
      {1600, motion::activity, false, true},   {1600, motion::lifting, false, true},
      {1600, motion::driving, false, true},    {1600, motion::held, false, false},
      {1600, motion::falling, false, false},   {1600, motion::idle, true, false},
  };
  for (const Case& k : cases) {
    FakeShowHost h;
    h.screens[0].right = k.width;
    h.state = k.motion;
    h.job_pending = k.job;
    ConcertState st;
    EXPECT_EQ(concert_start(st, h), k.starts) << k.width << " " << int(k.motion) << " " << k.job;
    EXPECT_EQ(st.running(), k.starts);
    if (k.starts) {
      EXPECT_TRUE(performs(h, kConcertAct));
      // Each number's music, as long as the number lasts.
      ASSERT_EQ(h.prepared.size(), 8u);
      for (uint8_t n = 1; n <= 8; ++n) {
        EXPECT_EQ(h.prepared[n - 1].first, static_cast<sound::ActSound>(n - 1));
        EXPECT_FLOAT_EQ(h.prepared[n - 1].second, concert_number_length(n));
      }
      EXPECT_FALSE(concert_start(st, h)) << "a running show does not start again";
    }
  }
}

TEST(Concert, StageCentreKeepsClearOfTheDisplayEdges) {
  struct Case {
    float right, box_x, centre;
  } cases[] = {{640, 0, 320}, {640, 500, 320}, {1600, 0, 320}, {1600, 1500, 1280}, {1600, 700, 775}};
  for (const Case& k : cases) {
    FakeShowHost h;
    h.screens[0].right = k.right;
    h.origin.x = k.box_x;
    ConcertState st;
    ASSERT_TRUE(concert_start(st, h));
    EXPECT_FLOAT_EQ(st.stage_x, k.centre) << k.right << " " << k.box_x;
    EXPECT_FLOAT_EQ(st.floor, 955);
    EXPECT_EQ(h.feet(), Vec2(k.box_x + 75, 955));
  }
}

TEST(Concert, WalkOnStepsUpOntoTheDeck) {
  FakeShowHost h;
  h.origin.x = -75;  // centre on the display's left edge: the stage stands 320 to its right
  ConcertState st;
  ASSERT_TRUE(concert_start(st, h));
  ASSERT_FLOAT_EQ(st.stage_x, 320);
  float last_x = h.feet().x;
  while (st.number == 0 && h.clock < 10) {
    frame(st, h);
    const Vec2 f = h.feet();
    const float away = 320 - f.x;
    if (st.number != 0) break;
    EXPECT_GT(f.x, last_x);
    EXPECT_EQ(h.face, 1);
    if (away >= 310) {
      EXPECT_FLOAT_EQ(f.y, 955) << away;
    }
    if (away <= 270 + 3) {
      EXPECT_LT(f.y, 955 - 20) << away;  // at most 300·dt behind the deck height
    }
    last_x = f.x;
  }
  EXPECT_EQ(st.number, 1);
  EXPECT_EQ(h.feet(), Vec2(260, 915));
}

TEST(Concert, KneeSlideSparksForItsFirstNineTenthsOnly) {
  FakeShowHost h;
  ConcertState st;
  ASSERT_TRUE(concert_start(st, h));
  while (st.number < 2) frame(st, h);
  // The frames in which sparks are born, and how many each time.
  std::vector<float> spark_times;
  while (st.number == 2) {
    frame(st, h);
    if (st.number != 2) break;
    const long born = std::count_if(st.particles.begin(), st.particles.end(),
                                    [&h](const Particle& p) { return p.kind == 3 && p.born == h.clock; });
    if (born > 0) {
      EXPECT_EQ(born, 3);
      spark_times.push_back(st.timer);
    }
  }
  ASSERT_FALSE(spark_times.empty());
  EXPECT_LT(spark_times.back(), 1.62f + kDt);
  EXPECT_GT(spark_times.back(), 1.5f);
  // One burst per twentieth of a second: 32 twentieths begin before 1.62 s.
  EXPECT_EQ(spark_times.size(), 32u);
}

TEST(Concert, DragDuringWalkOnMovesStageNotCharacter) {
  FakeShowHost h;
  ConcertState st;
  ASSERT_TRUE(concert_start(st, h));
  frame(st, h);
  const Vec2 box = h.origin;
  concert_drag(st, h, 100);
  EXPECT_FLOAT_EQ(st.stage_x, 575);
  EXPECT_EQ(h.origin, box);
  // Kept 320 points from the right edge; the move is only what fits.
  concert_drag(st, h, 5000);
  EXPECT_FLOAT_EQ(st.stage_x, 1280);
  while (st.number < 1) frame(st, h);
  const Vec2 on_stage = h.origin;
  const float start_x = st.start_point.x;
  concert_drag(st, h, -80);
  EXPECT_FLOAT_EQ(st.stage_x, 1200);
  EXPECT_FLOAT_EQ(st.start_point.x, start_x - 80);
  EXPECT_EQ(h.origin, on_stage + Vec2(-80, 0));
}

TEST(Concert, StopEndsWithAFallAndGoesIdleAfterTheFade) {
  FakeShowHost h;
  ConcertState st;
  ASSERT_TRUE(concert_start(st, h));
  while (st.number < 5) frame(st, h);
  concert_stop(st, h);
  EXPECT_TRUE(st.ending);
  EXPECT_EQ(h.state, motion::falling);
  const float stopped = h.clock;
  concert_stop(st, h);  // a second stop keeps the first end time
  EXPECT_EQ(st.end_time, stopped);
  while (st.running() && h.clock < stopped + 2) frame(st, h);
  EXPECT_FALSE(st.running());
  EXPECT_NEAR(h.clock - stopped, 0.9f, 1.5f * kDt);
}

TEST(Concert, SilentWhenSoundMayNotPlay) {
  FakeShowHost h;
  h.sound_on = false;
  ConcertState st;
  ASSERT_TRUE(concert_start(st, h));
  while (st.number < 3) frame(st, h);
  for (const auto& t : h.transcript) EXPECT_NE(t.rfind("sound: ", 0), 0u) << t;
  EXPECT_EQ(h.said().back(), "say: Drum solo!");
}

TEST(Concert, PoseAndTiltFollowTheNumber) {
  ConcertState st;
  EXPECT_EQ(concert_pose(st, 1, 0), figure::neutral_pose);
  st.idle = false;
  st.number = 3;
  st.beat = 0.125f;  // sin(π/2): the sticks at their widest
  const figure::Pose drums = concert_pose(st, 0, 0);
  EXPECT_FLOAT_EQ(drums.hip_y, 124);
  EXPECT_NEAR(drums.arm1_shoulder, 1.1f + 0.45f, 1e-5);
  EXPECT_NEAR(drums.arm2_shoulder, 1.1f - 0.45f, 1e-5);
  EXPECT_EQ(drums.hand1_shape, 1);
  EXPECT_EQ(drums.hand2_shape, 1);
  st.number = 5;
  st.timer = 0.45f;
  EXPECT_FLOAT_EQ(concert_tilt(st, 1, 0), -0.6f);
  EXPECT_FLOAT_EQ(concert_tilt(st, -1, 0), 0.6f);
  st.number = 6;
  EXPECT_NEAR(concert_tilt(st, 1, 0), -3.14159265f / 2, 1e-6);
  st.number = 4;
  EXPECT_EQ(concert_tilt(st, 1, 2), 0);
}

TEST(Concert, GuitarOnlyInTheGuitarNumbers) {
  ConcertState st;
  st.idle = false;
  for (uint8_t n = 0; n < 9; ++n) {
    st.number = n;
    Painter p;
    paint_concert_guitar(st, p, {0, 0}, 1);
    const bool guitar = n == 1 || n == 2 || n == 4 || n == 8;
    EXPECT_EQ(p.size(), guitar ? 5u : 0u) << int(n);
    if (n == 4) {
      EXPECT_EQ(p[0].as<LineSegmentShape>().points[1], Vec2(75 + 26, 100 - 66));
    }
  }
}

TEST(Concert, SceneGrowsThenShowsBeamsDrumsAndBanner) {
  FakeShowHost h;
  ConcertState st;
  ASSERT_TRUE(concert_start(st, h));
  auto has_text = [](const Painter& p, const std::string& s) {
    for (const Shape& sh : p.shapes())
      if (sh.is<TextShape>() && sh.as<TextShape>().text.find(s) != std::string::npos) return true;
    return false;
  };
  Painter early, grown;
  paint_concert_stage(st, StagePainter{early, {0, 0}, {}}, h.clock + 0.3f);
  EXPECT_FALSE(has_text(early, "LIVE"));
  paint_concert_stage(st, StagePainter{grown, {0, 0}, {}}, h.clock + 1.0f);
  EXPECT_TRUE(has_text(grown, "ZEPPIK & THE WINDOWS"));
  // Walk-on: no beams; the truss post is the first shape.
  EXPECT_TRUE(grown[0].is<RectShape>());
  st.number = 1;
  Painter playing;
  paint_concert_stage(st, StagePainter{playing, {0, 0}, {}}, h.clock + 1.0f);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(playing[k].is<PathShape>()) << k;
  EXPECT_LT(playing[0].as<PathShape>().fill.a, 60);  // a translucent glow
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

// The truss beam's top edge (the third shape while no beams are lit) follows the stage's rise and fall.
TEST(Concert, StageRisesOverNineTenthsAndSinksWhileEnding) {
  ConcertState st;
  st.idle = false;
  st.stage_x = 800;
  st.floor = 955;
  st.start_time = 10;
  auto truss_top = [&st](float now) {
    Painter p;
    paint_concert_stage(st, StagePainter{p, {0, 0}, {}}, now);
    return p[2].as<RectShape>().min.y + 6;  // the beam reaches 6 above the truss line
  };
  struct Case {
    float now;
    float b;  // the rise
  } rising[] = {{10, 0}, {10.45f, 0.5f}, {10.9f, 1}, {20, 1}};
  for (const Case& k : rising) EXPECT_NEAR(truss_top(k.now), 955 - 360 * k.b, 1e-3) << k.now;
  st.ending = true;
  st.end_time = 30;
  st.number = 4;
  for (const Case& k : {Case{30, 1}, Case{30.45f, 0.5f}, Case{30.9f, 0}, Case{31, 0}})
    EXPECT_NEAR(truss_top(k.now), 955 - 360 * k.b, 1e-3) << k.now;  // no beams once ending
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

TEST(ShowStates, FreshStatesAreIdleAndStartedOnesAreNot) {
  FakeShowHost h;
  ConcertState concert;
  EXPECT_TRUE(act_state_idle(concert));
  ASSERT_TRUE(concert_start(concert, h));
  EXPECT_FALSE(act_state_idle(concert));
  ConcertState moved = std::move(concert);
  EXPECT_FALSE(act_state_idle(moved));
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

TEST(Concert, StageCatchesThePointerOnlyOverItsParts) {
  ConcertState st;
  st.idle = false;
  st.stage_x = 800;
  st.floor = 955;  // deck top 915, rig top 595; stage from 530 to 1070
  struct Case {
    Vec2 p;
    bool on;
  } cases[] = {
      {{800, 915}, true},   {{800, 914}, false},  // the deck's top edge
      {{530, 955}, true},   {{529.9f, 930}, false},
      {{515, 587}, true},   {{514, 590}, false},  // the truss reaches 15 outside, 8 above and 16 below
      {{800, 611}, true},   {{800, 612}, false},
      {{520, 700}, true},   {{1080, 700}, true},  // the towers
      {{1087, 700}, false}, {{530, 795}, true},   // a speaker stack's top
      {{598, 800}, true},   {{599, 800}, false},  // 68 wide
      {{800, 700}, false},                        // the open stage between
  };
  for (const Case& k : cases) EXPECT_EQ(concert_stage_hit(st, k.p), k.on) << k.p.x << "," << k.p.y;
  EXPECT_EQ(concert_stage_hint(st), Vec2(800, 555));
  st.idle = true;
  EXPECT_FALSE(concert_stage_hit(st, {800, 930}));
}

}  // namespace
}  // namespace zeppik::acts
