// The play ball over a scripted desktop: bounces, rolling, window tops, walls, the flood, going away and kicks.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/companions/world.h"

namespace zeppik::companions {
namespace {

using testing::World;

// A ball at (x, y) with velocity (vx, vy); the character does something else so it does not chase.
BallState& drop(World& w, float x, float y, float vx, float vy) {
  // Both timers start at the current clock, so a fresh ball neither counts as due to go away nor
  // as kickable at once. The returned reference points into w.cs.ball and is dead as soon as a
  // step removes the ball.
  BallState b;
  b.x = x;
  b.y = y;
  b.vx = vx;
  b.vy = vy;
  b.away_start = b.last_kick = w.now();
  w.cs.ball = b;
  w.s.m.state = life::st::activity;
  return *w.cs.ball;
}

TEST(Ball, DroppedOnTheFloorBouncesAtSixtyTwoPercentUntilSlowThenRolls) {
  World w;
  BallState& b = drop(w, 700, 300, 100, 0);
  const float dt = 1.0f / 120, ground = 860 - 5;
  int bounces = 0;
  bool resting = false;
  // At most 8 s of 120 steps a second, so a ball that never settles fails on resting below instead
  // of looping for ever.
  for (int i = 0; i < 120 * 8 && !resting; ++i) {
    w.s.m.clock += dt;
    // Gravity is added to the speed before the step, because the ball lands with the speed it has
    // after this step's pull, not with the one it had before.
    const float impact = b.vy + kBallGravity * dt;
    ball_step(w.x, dt);
    // A bounce shows as a speed that was downwards and is now upwards with the ball exactly on the
    // ground. Landings at 120 or slower must not bounce; they end with vy at 0, which is the
    // resting test below.
    if (b.vy < 0 && impact > 0 && b.y == ground - kBallRadius) {
      ++bounces;
      EXPECT_GT(impact, 120);
      EXPECT_NEAR(b.vy, -kBallBounce * impact, 1e-3);
    }
    if (b.vy == 0 && b.y == ground - kBallRadius) resting = true;
  }
  EXPECT_TRUE(resting);
  EXPECT_GE(bounces, 3);
  // Rolling: the sideways speed halves in about 0.46 s.
  const float v0 = b.vx;
  ASSERT_GT(v0, 1);
  // 60 steps of 1/130 s are 0.4615 s, and exp(-1.5 * 0.4615) is 0.5004, so the two checks on the
  // ratio describe the same decay.
  for (int i = 0; i < 60; ++i) {
    w.s.m.clock += 1.0f / 130;
    ball_step(w.x, 1.0f / 130);
  }
  EXPECT_NEAR(b.vx / v0, std::exp(-1.5f * 60 / 130.0f), 1e-3);
  EXPECT_NEAR(b.vx / v0, 0.5, 0.01);
  EXPECT_EQ(b.vy, 0);
}

TEST(Ball, StillOnAWindowTopForTwoSecondsRollsOffTheNearerEnd) {
  struct Case {
    float x, push;
  };
  // The window reaches from x 300 to 700. From 600 the right end is 100 away against 300, so the
  // push is +90; from 350 the left end is 50 away, so it is -90.
  for (const Case k : {Case{600, 90}, Case{350, -90}}) {
    World w;
    w.in.windows = {WindowInfo{"editor", 7, 300, 500, 400, 300}};
    BallState& b = drop(w, k.x, 500 - kBallRadius, 0, 0);
    const float start = w.now();
    // The 3 s cap ends the loop if no push comes; the exact check on vx then fails.
    while (b.vx == 0 && w.now() - start < 3) {
      w.s.m.clock += 1.0f / 60;
      ball_step(w.x, 1.0f / 60);
    }
    EXPECT_GT(w.now() - start, 2) << k.x;
    EXPECT_EQ(b.vx, k.push) << k.x;
    // It rolls off and falls to the floor.
    w.run(8, [&] { ball_step(w.x, 1.0f / 60); });
    EXPECT_NEAR(b.y, 860 - 5 - kBallRadius, 0.01) << k.x;
  }
}

TEST(Ball, OuterEdgesBounceAndTheSeamBetweenDisplaysDoesNot) {
  struct Case {
    float x, vx;
    bool back;
  };
  // At 300 points a second 0.2 s covers up to 60 points, enough to pass 2880 from 2860, 0 from 20
  // and the seam at 1440 from 1435.
  for (const Case k : {Case{2860, 300, true}, Case{20, -300, true}, Case{1435, 300, false}}) {
    World w;
    w.in.screens = {ScreenRect{0, 1440, 0, 25, 900, 860}, ScreenRect{1440, 2880, 0, 25, 900, 860}};
    BallState& b = drop(w, k.x, 855 - kBallRadius, k.vx, 0);
    w.run(0.2f, [&] { ball_step(w.x, 1.0f / 60); });
    // The product of the old and new speed is negative only if the ball turned round.
    EXPECT_EQ(b.vx * k.vx < 0, k.back) << k.x;
    EXPECT_GE(b.x, kBallRadius);
    EXPECT_LE(b.x, 2880 - kBallRadius);
    if (!k.back) {
      EXPECT_GT(b.x, 1440);
    } else {
      EXPECT_TRUE(w.played("Pop"));
    }
  }
}

TEST(Ball, FloatsOnADeepFlood) {
  struct Case {
    float flood, rest_y;
  };
  // Afloat the centre rests at 890 - flood - radius. A flood of 50 gives 840 - radius, above the
  // floor's 855 - radius; a flood of 30 would give 860 - radius, below the floor, so the ball
  // stays on the ground.
  for (const Case k : {Case{50, 860 + 30 - 50 - kBallRadius}, Case{30, 855 - kBallRadius}}) {
    World w;
    w.in.flood_level = k.flood;
    BallState& b = drop(w, 700, 700, 0, 0);
    w.run(4, [&] { ball_step(w.x, 1.0f / 60); });
    EXPECT_NEAR(b.y, k.rest_y, 0.01) << k.flood;
  }
}

TEST(Ball, GoesAwayThreeMinutesAfterTheLastKickEvenWhileChased) {
  World w;
  BallState& b = drop(w, 1200, 855 - kBallRadius, 0, 0);
  w.s.m.state = life::st::idle;
  // The count runs from away_start, not last_kick, which drop() has just set to now. One step at
  // 179.9 s keeps the ball, and the next 0.2 s carry it past 180.
  b.away_start = w.now() - 179.9f;
  ball_step(w.x, 1.0f / 60);
  ASSERT_TRUE(w.cs.ball);
  EXPECT_TRUE(w.s.m.run);  // chasing it
  w.run(0.2f, [&] { ball_step(w.x, 1.0f / 60); });
  EXPECT_FALSE(w.cs.ball);
  EXPECT_FALSE(w.s.m.run);
  ASSERT_EQ(w.ev.said.size(), 1u);
  EXPECT_EQ(w.ev.said[0].text, kBallAwayLine);
  EXPECT_FALSE(w.ev.said[0].casual);  // logged in the chat
}

TEST(Ball, ARolledInBallGoesAwayAtItsEndTime) {
  World w;
  roll_in_ball(w.x);
  ASSERT_TRUE(w.cs.ball);
  // The character stands in the left half: the ball comes from the right edge, rolling left.
  EXPECT_EQ(w.cs.ball->x, 1440 - 15);
  EXPECT_EQ(w.cs.ball->vx, -380);
  w.s.m.state = life::st::activity;
  w.run(39.9f, [&] { ball_step(w.x, 1.0f / 30); }, 1.0f / 30);
  EXPECT_TRUE(w.cs.ball);
  // 39.9 s and 0.2 s make 40.1 s, so the end time is pinned to about 40 s after rolling in.
  w.run(0.2f, [&] { ball_step(w.x, 1.0f / 30); }, 1.0f / 30);
  EXPECT_FALSE(w.cs.ball);
}

TEST(Ball, TheCharacterKicksTheBallAtItsFeet) {
  World w;
  // The character's centre is 500 + 75 = 575, so the ball lies 15 points from it.
  BallState& b = drop(w, 590, 855 - kBallRadius, 0, 0);
  w.s.m.state = life::st::idle;
  b.last_kick = w.now() - 1;
  ball_step(w.x, 1.0f / 60);
  EXPECT_EQ(w.s.m.state, life::st::kicking);
  EXPECT_FLOAT_EQ(w.s.m.timer, 0.3f);
  EXPECT_EQ(w.s.counters.fetches, 1u);
  EXPECT_TRUE(w.played("Bottle"));
  // The kick's strength is drawn from a range, so the test checks bounds, and the sideways sign is
  // left open.
  EXPECT_GE(std::fabs(b.vx), 300);
  EXPECT_LE(std::fabs(b.vx), 520);
  EXPECT_LE(b.vy, -380);
  EXPECT_GE(b.vy, -650);
  EXPECT_EQ(b.last_kick, w.now());
  // Not again within 0.8 s, even with the ball back at the feet.
  w.s.m.state = life::st::idle;
  // The clock has not moved since the kick, so only the 0.8 s wait can hold back a second one.
  b.x = 590;
  b.y = 855 - kBallRadius;
  b.vx = b.vy = 0;
  ball_step(w.x, 1.0f / 60);
  EXPECT_EQ(w.s.counters.fetches, 1u);
}

TEST(Ball, TheLKeyBringsItOutInFrontAndTakesItAway) {
  World w;
  w.s.m.facing = -1;
  // Set beforehand so that the check after the second toggle proves that taking the ball away also
  // stops the running.
  w.s.m.run = true;
  toggle_ball(w.x);
  ASSERT_TRUE(w.cs.ball);
  // The centre at 575 plus 90 points in the facing, here to the left, gives 485.
  EXPECT_EQ(w.cs.ball->x, 500 + 75 - 90);
  EXPECT_EQ(w.cs.ball->y, 690 - 60);
  EXPECT_EQ(w.cs.ball->vx, -120);
  EXPECT_TRUE(w.played("Tink"));
  EXPECT_TRUE(holds_character(w.cs));
  toggle_ball(w.x);
  EXPECT_FALSE(w.cs.ball);
  EXPECT_FALSE(w.s.m.run);
  EXPECT_FALSE(holds_character(w.cs));
}

TEST(Ball, PaintsARedBallWithItsSpinStripeAndHighlight) {
  Painter p;
  BallState b;
  b.spin = 0;
  paint_ball(p, b, {0, 0});
  ASSERT_EQ(p.size(), 3u);
  const auto& ball = p[0].as<CircleShape>();
  EXPECT_EQ(ball.center, Vec2(15, 15));
  EXPECT_EQ(ball.radius, 11);
  EXPECT_EQ(ball.fill, Color32::rgb(0xE1, 0x37, 0x32));
  const auto& stripe = p[1].as<LineSegmentShape>();
  EXPECT_EQ(stripe.points[0], Vec2(4, 15));
  EXPECT_EQ(stripe.points[1], Vec2(26, 15));
  EXPECT_EQ(stripe.stroke.width, 3);
  EXPECT_EQ(p[2].as<CircleShape>().center, Vec2(11.5f, 11));
  EXPECT_EQ(p[2].as<CircleShape>().fill.a, 150);
}

TEST(Star, TenTrianglesFromTheCentre) {
  Painter p;
  paint_star(p, Color32::rgb(255, 205, 40), {50, 50}, 10);
  ASSERT_EQ(p.size(), 10u);
  const auto& first = p[0].as<PathShape>();
  EXPECT_EQ(first.points[0], Vec2(50, 50));
  EXPECT_NEAR(first.points[1].y, 40, 1e-4);  // the top point
  // Each triangle joins the centre, an outer point and an inner one. The outer radius is 10 and
  // the inner one 4.5, so five tips need ten triangles.
  EXPECT_NEAR(std::hypot(first.points[2].x - 50, first.points[2].y - 50), 4.5f, 1e-4);
}

}  // namespace
}  // namespace zeppik::companions
