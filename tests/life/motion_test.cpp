/*
 * Covers the character's life on its displays: starting activities and letting them run out,
 * walking and crossing between displays, finding the floor, and dancing. Some cases call one
 * function and inspect the motion state, while others run the World until a condition holds. The
 * position x is the figure's left side and its centre is 75 points further right, which is why
 * many cases write x as a centre minus 75. Activities are started through a Ctx that refers to the
 * World's state, so later changes to the World are seen through it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/world.h"
#include "src/life/poses.h"

namespace zeppik::life {
namespace {
using testing::display;
using testing::World;

TEST(ActivityDuration, TableValues) {
  struct Case {
    // Gesture rows 2 and 3, then 29 and 30, are neighbours whose lengths differ, so they pin both
    // ends where the length changes.
    uint8_t kind, sub;
    float want;
  } cases[] = {{act_gesture, 2, 3.4f}, {act_gesture, 3, 2.8f}, {act_gesture, 29, 2.8f}, {act_gesture, 30, 3.4f},
               {roll_gag, 2, 5.25f},   {dance, 7, 6.0f},       {dance, 0, 12.0f},       {perch_gag, 4, 4.6f},
               {lounge, 0, 600},       {push_ups, 0, 11.2f}};
  for (const auto& c : cases) EXPECT_NEAR(activity_duration(c.kind, c.sub), c.want, 1e-4f) << int(c.kind);
}

TEST(WindDown, EndsWithinTheFadeTime) {
  // Winding down moves the timer close to the end at 10 s. From 5.0 it jumps to 9.2, leaving 0.8 s
  // to fade; after only 0.3 s it jumps to 9.7, leaving 0.3 s; at 9.5 it is already fading and is
  // not moved back.
  struct Case {
    float t, want_timer;
  } cases[] = {{0.3f, 9.7f}, {5.0f, 9.2f}, {9.5f, 9.5f}};
  for (const auto& c : cases) {
    CharacterMotion m;
    m.state = st::activity;
    m.kind = sit;
    m.timer = c.t;
    wind_down_activity(m);
    EXPECT_NEAR(m.timer, c.want_timer, 1e-4f) << c.t;
  }
}

TEST(StartActivity, RefusedWhileHeldOrFalling) {
  for (uint8_t state : {st::held, st::falling, st::thrown}) {
    World w;
    w.s.m.state = state;
    auto c = w.ctx();
    EXPECT_FALSE(start_motion_activity(c, wave, 0));
    EXPECT_EQ(w.s.m.state, state);
  }
}

TEST(StartActivity, BackwardDanceFacesTheSmallerRoom) {
  World w;
  // The centre is at 200 of 1440, so the left has less room; facing left leaves the long side free
  // for a dance that travels backward.
  w.s.m.x = 200 - 75;
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, dance, 0));
  EXPECT_EQ(w.s.m.facing, -1);
  EXPECT_EQ(w.s.counters.dances, 1u);
}

TEST(Think, WalksToTheNearerEdgeOnASingleDisplay) {
  World w;
  w.s.m.x = 1000 - 75;  // nearer the right edge
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, think, 0));
  // The start succeeds without entering the activity: the wish waits in pending_think while the
  // figure walks, and the activity begins at the edge.
  EXPECT_EQ(w.s.m.state, st::idle);
  ASSERT_TRUE(w.s.m.pending_think);
  EXPECT_EQ(w.s.m.pending_think->direction, 1);
  ASSERT_TRUE(w.run_until([&] { return in_activity(w.s.m, think); }, 20));
  EXPECT_NEAR(w.centre(), 1440 - 25, 1.5f);
  EXPECT_EQ(w.s.m.facing, -1);
}

TEST(Think, StartsAtOnceBetweenTwoNeighbours) {
  World w;
  // With a display on each side there is no outer edge to walk to, so thinking begins on the spot.
  w.in.screens = {display(0, 1440), display(-1440, 0), display(1440, 2880)};
  w.s.m.x = 700;
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, think, 0));
  EXPECT_TRUE(in_activity(w.s.m, think));
  EXPECT_EQ(w.s.m.x, 700);
}

TEST(LifeEnabled, MotionSettingModeAndQuiet) {
  // The lively setting wins over reduced motion and follow obeys it, while the play and work modes
  // turn life off even where motion is allowed.
  struct Case {
    MotionSetting motion;
    bool reduce;
    Mode mode;
    bool want;
  } cases[] = {{MotionSetting::lively, true, Mode::companion, true},
               {MotionSetting::follow, true, Mode::companion, false},
               {MotionSetting::follow, false, Mode::companion, true},
               {MotionSetting::calm, false, Mode::companion, false},
               {MotionSetting::follow, false, Mode::play, false},
               {MotionSetting::follow, false, Mode::work, false}};
  for (const auto& c : cases) {
    World w;
    w.in.settings.motion = c.motion;
    w.in.reduce_motion = c.reduce;
    w.in.mode = c.mode;
    EXPECT_EQ(life_enabled(w.s, w.in), c.want);
  }
  World w;
  auto c = w.ctx();
  start_quiet_spell(c, 60);
  EXPECT_FALSE(life_enabled(w.s, w.in));
  // A length of zero ends the running spell at once.
  start_quiet_spell(c, 0);
  EXPECT_TRUE(life_enabled(w.s, w.in));
}

TEST(Walking, BumpsAndTurnsAtTheEdgeOfASingleDisplay) {
  World w;
  w.s.m.x = 100;
  w.s.m.facing = -1;
  ASSERT_TRUE(w.run_until([&] { return w.s.m.facing > 0; }, 10));
  // The run stopped at the frame of the turn, so the centre is still where the edge held it, 25
  // points inside.
  EXPECT_NEAR(w.centre(), 25, 1e-3f);
  EXPECT_TRUE(w.s.m.edge_bumped);
  w.run(2);
  EXPECT_GT(w.centre(), 100);
}

TEST(Walking, CrossesToTheNeighbouringDisplayAndLandsOnItsFloor) {
  World w;
  w.in.screens = {display(0, 1440), display(1440, 2880, 0, 1000, 960)};
  w.s.m.x = 1300 - 75;
  w.s.m.facing = 1;
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::jumping; }, 5));
  EXPECT_TRUE(w.played("boing"));
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle; }, 5));
  EXPECT_EQ(w.s.m.screen_index, 1u);
  // The figure's y is its top, 170 points above the floor, and the floor used is the new display's
  // 960.
  EXPECT_NEAR(w.s.m.y, 960 - 170, 0.01f);
  EXPECT_GT(w.centre(), 1440 + 40);
  EXPECT_TRUE(w.played("land"));
}

TEST(Walking, NeverJumpsDisplaysFromALedge) {
  World w;
  w.in.screens = {display(0, 1440), display(1440, 2880)};
  w.in.windows = {testing::window("Editor", 7, 1000, 400, 440, 300)};
  // The ledge ends exactly at the border between the displays, where a walk on the floor would
  // lead to a jump. It matches the window's top edge, from 1000 to 1440 at y 400.
  w.s.m.ledge = Ledge{1000, 1440, 400};
  w.s.m.x = 1380 - 75;
  w.s.m.y = 400 - 165;
  w.s.m.facing = 1;
  w.in.pointer.reset();
  // Every step is checked, as a jump that began and ended between two looks would otherwise go
  // unseen.
  for (int i = 0; i < 60; ++i) {
    LifeEvents ev;
    Ctx c{w.s, w.in, w.rng, ev};
    motion_step(c, 1.0f / 60);
    ASSERT_NE(w.s.m.state, st::jumping);
  }
  EXPECT_EQ(w.s.m.facing, -1);
}

TEST(Screens, ADisplayListWithoutTheCurrentDisplayFallsBackToTheFirst) {
  World w;
  w.s.m.screen_index = 5;
  EXPECT_EQ(current_screen(w.s, w.in).right, 1440);
  w.in.screens.clear();  // read as one default display
  w.run(1);
  EXPECT_EQ(w.s.m.screen_index, 0u);
  EXPECT_NEAR(w.s.m.y, 900 - 170, 0.01f);
}

TEST(Floor, SettleAndFloodLines) {
  World w;
  auto c = w.ctx();
  // settle_to_ground takes no step length of its own but reads it from the motion state, so it is
  // set by hand here.
  w.s.m.dt = 1.0f / 60;
  w.s.m.y = 700 - 100;
  settle_to_ground(c);
  EXPECT_EQ(w.s.m.y, 700);
  w.s.m.y = 700 - 50;
  settle_to_ground(c);
  // A gap of 100 points was closed at once, but one of 50 is closed at 700 points per second,
  // which is 11.67 in a sixtieth of a second.
  EXPECT_NEAR(w.s.m.y, 650 + 11.6667f, 1e-3f);

  w.in.screens = {display(0, 1440, 0, 900, 900)};
  w.in.flood_level = 36;
  // The dry floor puts y at 900 - 170 = 730, and a level of 36 does not raise it yet.
  EXPECT_EQ(ground_y(c), 730);
  w.in.flood_level = 200;
  EXPECT_NEAR(ground_y(c), 632, 3.01f);
}

TEST(Floor, CanHopHere) {
  World w;
  auto c = w.ctx();
  EXPECT_FALSE(can_hop_here(c, w.s.m.y - 2, 100));
  EXPECT_TRUE(can_hop_here(c, w.s.m.y - 200, 3));
  EXPECT_FALSE(can_hop_here(c, w.s.m.y - 200, 100));  // far from the edge
}

TEST(Position, NonFiniteValuesAreRefused) {
  CharacterMotion m;
  // One bad coordinate is enough to refuse the whole point: the old position stays and the refusal
  // is counted.
  EXPECT_FALSE(set_point_checked(m, NAN, 10));
  EXPECT_FALSE(set_point_checked(m, 10, INFINITY));
  EXPECT_EQ(m.x, 100);
  EXPECT_EQ(m.refused_points, 2u);
}

TEST(RunAcross, TargetsTheFarSide) {
  struct Case {
    // The middle is 720. One point to the right of it sends the run to 120, one point to the left
    // to 1320, each 120 points from the far edge.
    float centre, target;
  } cases[] = {{721, 120}, {719, 1320}};
  for (const auto& k : cases) {
    World w;
    w.s.m.x = k.centre - 75;
    auto c = w.ctx();
    ASSERT_TRUE(start_run_across(c));
    // The run keeps its target in f[3] as a left side, hence the 75 to compare centres.
    EXPECT_EQ(w.s.m.f[3] + 75, k.target);
    ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle; }, 5));
    EXPECT_NEAR(w.centre(), k.target, 30);  // walking resumes at once
  }
}

TEST(Stroll, EndsAfter45SecondsWithItsLine) {
  World w;
  auto c = w.ctx();
  start_stroll(c);
  EXPECT_EQ(w.s.m.walk_style, 1);
  w.run(46, 1.0f / 30);
  EXPECT_EQ(w.s.m.walk_style, 0);
  EXPECT_TRUE(w.said("That was a nice stroll."));
}

TEST(PushUps, CountsAndSaysTheNumbers) {
  World w;
  w.in.pointer.reset();
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, push_ups, 0));
  // The push-ups last 11.2 s, so this runs just past their end.
  w.run(11.5f);
  EXPECT_EQ(w.s.counters.pushups, 8u);
  EXPECT_TRUE(w.said("1"));
  EXPECT_TRUE(w.said("8! Phew!"));
  EXPECT_EQ(w.s.m.state, st::idle);
}

}  // namespace
}  // namespace zeppik::life

namespace zeppik::life {
namespace {

TEST(Dancing, TheGrooveTurnsOnTheBeatAndEnds) {
  testing::World w;
  auto c = w.ctx();
  const float facing = w.s.m.facing;
  ASSERT_TRUE(start_motion_activity(c, dance, 2));
  int turns = 0;
  float last = w.s.m.facing;
  while (in_activity(w.s.m, dance)) {
    w.frame();
    if (w.s.m.facing != last) ++turns;
    last = w.s.m.facing;
  }
  // An even number of turns brings the figure back to the facing it began with.
  EXPECT_EQ(turns, 4);
  EXPECT_EQ(w.s.m.facing, facing);
  EXPECT_NEAR(w.s.m.clock, 6, 0.05f);
}

TEST(Dancing, TheBackslideSlidesBackwardAndCheers) {
  testing::World w;
  w.s.m.x = 300 - 75;  // more room on the right: it faces left and slides right
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, dance, 0));
  EXPECT_EQ(w.s.m.facing, -1);
  const float x0 = w.s.m.x;
  w.run(4.9f);
  // Slides for 4 of the 4.9 s at 60 points per second; x grows although the figure faces left.
  EXPECT_NEAR(w.s.m.x - x0, 60 * 4, 3);
  w.run(8);
  EXPECT_TRUE(w.said("Woo!"));
  EXPECT_TRUE(w.said("Smooth!"));
  EXPECT_EQ(w.s.m.state, st::idle);
}

TEST(Dancing, ASongTempoSpeedsTheDanceUp) {
  testing::World w;
  w.in.dance_tempo_factor = 1.5f;
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, dance, 2));
  ASSERT_TRUE(w.run_until([&] { return !in_activity(w.s.m, dance); }, 10));
  // The 6 s dance at 1.5 times the tempo takes 4 s.
  EXPECT_NEAR(w.s.m.clock, 4, 0.05f);
}

TEST(Gestures, AHighFiveIsCountedAndFacesAwayFromANearEdge) {
  testing::World w;
  w.s.m.x = 1440 - 60 - 75;
  w.s.m.facing = 1;
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, act_gesture, g_high_five));
  EXPECT_EQ(w.s.m.facing, -1);
  EXPECT_EQ(w.s.counters.high_fives, 1u);
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle; }, 3));
  EXPECT_NEAR(w.s.m.clock, 2.8f, 0.05f);
}

TEST(Gestures, SuperHappySpawnsTheStarBurst) {
  testing::World w;
  auto c = w.ctx();
  ASSERT_TRUE(start_motion_activity(c, act_gesture, g_super_happy));
  // The particles are there as soon as the gesture starts, before any frame has run.
  EXPECT_EQ(w.s.particles.size(), 6u);
  EXPECT_GT(w.s.m.smile_until, w.s.m.clock);
}

}  // namespace
}  // namespace zeppik::life
