/*
 * Steps the character through its kick, lift leap, spring up, home glide and jump, and measures
 * how long each takes, where it goes and which state follows. Most cases call motion_step directly
 * on a fresh World, so no other behaviour can disturb the timing; the jump case runs whole frames
 * instead. Side effects are read from what the World records: queued requests, spoken voices and
 * the event log. The figure starts at x 600, y 700, and y grows downward, so the smallest y seen
 * is the top of a leap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/world.h"

namespace zeppik::life {
namespace {
using testing::display;
using testing::window;
using testing::World;

// Runs the motion step alone until the state leaves `state` (or the time is up); returns the time it took.
float run_state(World& w, uint8_t state, float dt, float limit = 10) {
  auto c = w.ctx();
  float t = 0;
  // The limit keeps a state that never ends from hanging the test: the returned time is then about
  // 10 s and the caller's comparison fails. Time is counted in whole steps, so it can pass the
  // true end by up to one dt.
  while (w.s.m.state == state && t < limit) {
    motion_step(c, dt);
    t += dt;
  }
  return t;
}

TEST(Kick, RunUpCoversItsDistanceAndLeapsThenStands) {
  // The coarse step shows that the distance does not depend on the frame rate. A run-up of 0.8 s
  // is 10.4 steps of 1/13 s, and eleven full steps would cover 152 points, so the step that
  // crosses the end must count only in part.
  for (float dt : {1.0f / 60, 1.0f / 13}) {
    World w;
    w.s.m.x = 200;
    w.s.m.facing = 1;
    auto c = w.ctx();
    ASSERT_TRUE(start_window_kick(c, 1));
    EXPECT_EQ(w.s.m.state, st::kicking);
    float highest = 700;
    float t = 0;
    while (w.s.m.state == st::kicking && t < 5) {
      motion_step(c, dt);
      t += dt;
      highest = std::min(highest, w.s.m.y);
    }
    // At 1/13 s the end is seen after 18 steps, at 1.385 s, hence the tolerance of one step.
    EXPECT_NEAR(t, 1.35f, dt + 1e-3f) << dt;
    EXPECT_NEAR(w.s.m.x - 200, 144, 0.5f) << dt;  // 0.8 s at 180 points per second
    EXPECT_EQ(w.s.m.state, st::idle);
    EXPECT_EQ(w.s.m.y, 700);
    if (dt < 0.02f) EXPECT_NEAR(700 - highest, 160, 1.0f);  // the leap peaks half-way
  }
}

TEST(Kick, StandingKickAndItsWindowPush) {
  World w;
  w.s.m.x = 600;
  w.s.m.facing = -1;
  auto c = w.ctx();
  ASSERT_TRUE(start_window_kick(c, 0));
  ASSERT_EQ(w.direct.requests.size(), 1u);
  const Request& r = w.direct.requests[0];
  EXPECT_EQ(r.kind, RequestKind::kick_window);
  // The push starts 50 points from the figure's centre (600 + 75) on the side it faces, and dx has
  // the sign of the facing.
  EXPECT_EQ(r.x, 675 - 50);
  EXPECT_EQ(r.y, 700 + 112);
  EXPECT_EQ(r.dx, -60);
  // The request is queued when the kick starts but carries a time 0.4 s ahead.
  EXPECT_NEAR(r.at, w.s.m.clock + 0.4f, 1e-5f);
  const float t = run_state(w, st::kicking, 1.0f / 60);
  EXPECT_NEAR(t, 0.9f, 0.02f);
  EXPECT_EQ(w.s.m.x, 600);  // no run-up
}

TEST(Kick, RefusedUnlessStandingIdleWithNothingLifted) {
  World w;
  auto c = w.ctx();
  // One obstacle is set at a time and cleared before the next, so each refusal has a single cause.
  w.s.m.state = st::activity;
  EXPECT_FALSE(start_window_kick(c, 1));
  w.s.m.state = st::idle;
  w.in.window_lifted = true;
  EXPECT_FALSE(start_window_kick(c, 1));
  w.in.window_lifted = false;
  w.in.dock_fetch_running = true;
  EXPECT_FALSE(start_window_kick(c, 0));
  EXPECT_TRUE(w.direct.requests.empty());
  EXPECT_EQ(w.s.m.state, st::idle);
}

TEST(Lift, LeapHeightAndLengthByTheGap) {
  // The longer leap is ballistic at 1800 points per second squared: a gap of 100 takes 0.333 s up
  // and the same down, plus a fixed 0.45 s, about 1.117 s in all.
  struct Case {
    float gap;
    uint8_t kind;
    float length, peak;
    uint8_t after;
  } cases[] = {
      {10, 0, 0.6f, 10, st::holding_up},  // below 20 points: the short hop of 0.6 s, height as the gap
      {100, 1, 2 * std::sqrt(200.0f / 1800) + 0.45f, 100, st::idle},
  };
  for (const auto& k : cases) {
    World w;
    start_lift_leap(w.s.m, k.kind, k.gap);
    auto c = w.ctx();
    float t = 0, highest = 700;
    while (w.s.m.state == st::lifting && t < 5) {
      motion_step(c, 0.001f);
      t += 0.001f;
      highest = std::min(highest, w.s.m.y);
    }
    EXPECT_NEAR(t, k.length, 0.003f) << k.gap;
    EXPECT_NEAR(700 - highest, k.peak, 0.5f) << k.gap;
    EXPECT_EQ(w.s.m.state, k.after) << k.gap;
    EXPECT_EQ(w.s.m.y, 700);
  }
}

TEST(Climb, SpringsUpItsHeightThenRisesSteadily) {
  World w;
  start_spring_up(w.s.m, 90);
  // For 90 points this is 0.316 s; the spring spends another 0.2 s besides the rise.
  const float rise = std::sqrt(2 * 90.0f / 1800);
  const float t = run_state(w, st::springing_up, 0.001f);
  EXPECT_NEAR(t, 0.2f + rise, 0.003f);
  EXPECT_EQ(w.s.m.state, st::rising);
  EXPECT_NEAR(w.s.m.y, 700 - 90, 0.01f);
  auto c = w.ctx();
  for (int i = 0; i < 60; ++i) motion_step(c, 1.0f / 60);
  EXPECT_NEAR(w.s.m.y, 700 - 90 - 80, 0.1f);  // 80 points per second, with no end of its own
  EXPECT_EQ(w.s.m.state, st::rising);
  // no height: straight to the climb
  World flat;
  start_spring_up(flat.s.m, 0);
  EXPECT_EQ(flat.s.m.state, st::rising);
}

TEST(HomeGlide, GlidesAt55PointsASecondAndSeatsWithItsHup) {
  // 110 points at 55 per second take 2 s. The offset (3, 4) is 5 points long and would take only
  // 0.09 s, so the minimum applies.
  struct Case {
    float dx, dy, length;
  } cases[] = {{110, 0, 2.0f}, {3, 4, 0.3f}};  // a short glide still takes 0.3 s
  for (const auto& k : cases) {
    World w;
    w.in.settings.sound = true;
    start_home_glide(w.s.m, 1, w.s.m.x + k.dx, w.s.m.y + k.dy);
    auto c = w.ctx();
    float t = 0;
    bool halfway_checked = false;
    while (w.s.m.state == st::pull_up && t < 5) {
      motion_step(c, 0.001f);
      t += 0.001f;
      if (!halfway_checked && t >= k.length / 2) {
        EXPECT_NEAR(w.s.m.x, 600 + k.dx / 2, 0.1f);
        halfway_checked = true;
      }
    }
    EXPECT_NEAR(t, k.length, 0.003f);
    EXPECT_EQ(w.s.m.state, st::at_home);
    // The exact comparison needs the last step to place the figure on the target, not merely near
    // it.
    EXPECT_EQ(w.s.m.x, 600 + k.dx);
    ASSERT_EQ(w.direct.requests.size(), 1u);
    EXPECT_EQ(w.direct.requests[0].kind, RequestKind::home_arrived);
    EXPECT_EQ(w.direct.requests[0].arg, 1);
    ASSERT_EQ(w.direct.voices.size(), 1u);
    EXPECT_EQ(w.direct.voices[0].name, "Pop");
    EXPECT_EQ(w.direct.voice_texts[0], "hup");
  }
}

TEST(HomeGlide, SilentWhenSoundIsOff) {
  World w;
  w.in.settings.sound = false;
  start_home_glide(w.s.m, 1, 700, 700);
  run_state(w, st::pull_up, 1.0f / 60);
  EXPECT_TRUE(w.direct.voices.empty());
}

TEST(Jump, TheWindUpAsksForTheBoingVoiceOnlyWithSound) {
  for (bool sound : {true, false}) {
    World w;
    w.in.settings.sound = sound;
    auto c = w.ctx();
    ASSERT_TRUE(start_jump_windup(c));
    bool jumped = false;
    // Stops at the frame where the jump begins, so the log covers the wind-up and the take-off.
    for (int i = 0; i < 20 && !jumped; ++i) {
      w.frame();
      jumped = w.s.m.state == st::jumping;
    }
    ASSERT_TRUE(jumped);
    bool boing = false;
    // Each log entry keeps voices and voice_texts as parallel lists, matched by index.
    for (const auto& e : w.log)
      for (std::size_t i = 0; i < e.voices.size(); ++i)
        boing |= e.voices[i].name == "Boing" && e.voice_texts[i] == "boing";
    EXPECT_EQ(boing, sound);
    EXPECT_FALSE(w.played("boing"));  // the voice replaces the effect for this jump
  }
}

}  // namespace
}  // namespace zeppik::life
