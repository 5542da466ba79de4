// The event acts' geometry: the stone's flight and the crack, the rotated ellipse, the eagle's pitch, wings and
// feathers, the cannon's aim and the net's scores.
#include "src/acts/kit/throw_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/particles.h"

namespace zeppik::acts {
namespace {

constexpr float kPi = 3.14159265f;
const ScreenRect kOne{0, 1600, 0, 30, 1000, 960};

TEST(StoneFlight, StraightUpAndDownEndsAfterTheBounces) {
  const StonePath p = simulate_stone_throw({kOne}, 3, {800, 835}, {0, -900});
  ASSERT_EQ(p.events.size(), 3u);
  for (const StoneEvent& e : p.events) EXPECT_EQ(e.kind, 0);
  EXPECT_EQ(p.points.front(), Vec2(800, 835));
  for (const Vec2& q : p.points) EXPECT_EQ(q.x, 800);
  EXPECT_EQ(p.points.back().y, 950);  // the floor: usable bottom - 10
  // One point per 1/60 s: the last bounce is at the last step.
  EXPECT_NEAR(p.events.back().time, static_cast<float>(p.points.size() - 1) / 60, 1e-4f);
  // The first step: vy -900 + 30, y += vy / 60.
  EXPECT_NEAR(p.points[1].y, 835 - 870.0f / 60, 1e-3f);
}

TEST(StoneFlight, TheRowEdgeSendsItBackWithFourFifthsOfItsSpeed) {
  const StonePath p = simulate_stone_throw({kOne}, 4, {1500, 835}, {1200, -800});
  ASSERT_FALSE(p.events.empty());
  EXPECT_EQ(p.events.front().kind, 1);
  float prev = p.points[0].x;
  float max_x = 0;
  for (const Vec2& q : p.points) {
    EXPECT_GE(q.x, 5);
    EXPECT_LE(q.x, 1595);
    max_x = std::max(max_x, q.x);
  }
  EXPECT_EQ(max_x, 1595);
  // After the wall the stone moves left at 0.8 × 1200 per second.
  std::size_t i = 1;
  while (p.points[i].x < 1595) prev = p.points[i++].x;
  EXPECT_NEAR(p.points[i + 1].x - p.points[i].x, -960.0f / 60, 1e-3f);
  (void)prev;
}

TEST(StoneFlight, OverAGapItFallsUntilSixSeconds) {
  // Two displays with a gap between them; the stone is dropped over the gap.
  const std::vector<ScreenRect> row{{0, 1000, 0, 30, 1000, 960}, {1200, 2200, 0, 30, 1000, 960}};
  const StonePath p = simulate_stone_throw(row, 3, {1100, 500}, {0, 0});
  EXPECT_TRUE(p.events.empty());
  EXPECT_EQ(p.points.size(), 361u);
}

TEST(Crack, AtAHalfEveryDrawGivesElevenStraightRaysAndAHundredFortyTwoSegments) {
  int draws = 0;
  const Vec2 c{500, 400};
  const auto crack = build_crack_pattern([&draws] { ++draws; return 0.5f; }, c);
  EXPECT_EQ(draws, 240);
  ASSERT_EQ(crack.size(), 142u);
  // Rays: six segments each, no side cracks, ending 270 points out at m / 11 of a turn.
  for (int m = 0; m < 11; ++m) {
    const CrackSegment& last = crack[static_cast<std::size_t>(m * 6 + 5)];
    const float a = static_cast<float>(m) / 11 * 2 * kPi;
    EXPECT_NEAR(last.x1, c.x + 270 * std::cos(a), 1e-2f);
    EXPECT_NEAR(last.y1, c.y + 270 * std::sin(a), 1e-2f);
    EXPECT_NEAR(crack[static_cast<std::size_t>(m * 6)].width, 1.95f, 1e-6f);
    EXPECT_NEAR(last.width, 0.7f, 1e-6f);
  }
  // Rings: 3 × 11 kinked links, the kink on the straight line between the vertices.
  for (std::size_t k = 66; k < 132; k += 2) {
    const CrackSegment &a = crack[k], &b = crack[k + 1];
    EXPECT_FLOAT_EQ(a.width, 1.3f);
    EXPECT_NEAR(a.x1, (a.x0 + b.x1) / 2, 1e-3f);
    EXPECT_NEAR(a.y1, (a.y0 + b.y1) / 2, 1e-3f);
  }
  // Splinters: ten alike, radius 12 × 0.5 + 6 = 12 at half a turn.
  for (std::size_t k = 132; k < 142; ++k) {
    EXPECT_EQ(crack[k], crack[132]);
    EXPECT_NEAR(crack[k].x0, c.x - 12, 1e-3f);
    EXPECT_FLOAT_EQ(crack[k].width, 1.5f);
  }
}

TEST(Crack, LowDrawsBranchAndSkipLinks) {
  // 0.1 branches every vertex (below 0.3) and links every pair (below 0.85).
  const auto crack = build_crack_pattern([] { return 0.1f; }, {0, 0});
  EXPECT_EQ(crack.size(), 11u * 12 + 66 + 10);
  // 0.9 neither branches nor links.
  EXPECT_EQ(build_crack_pattern([] { return 0.9f; }, {0, 0}).size(), 11u * 6 + 10);
}

TEST(ArcPoints, TableOfEllipsePoints) {
  EXPECT_TRUE(arc_points({0, 0}, 1, 1, 0, 3, 3).empty());
  const auto pts = arc_points({0, 0}, 1, 1, 0, 0, 17);
  ASSERT_EQ(pts.size(), 17u);
  EXPECT_NEAR(pts[0].x, 27, 1e-5f);
  EXPECT_NEAR(pts[0].y, 0, 1e-5f);
  EXPECT_NEAR(pts[4].x, 0, 1e-5f);
  EXPECT_NEAR(pts[4].y, 11, 1e-5f);
  EXPECT_NEAR(pts[8].x, -27, 1e-5f);
  // Stretched, scaled, turned a quarter and moved.
  const auto t = arc_points({10, 20}, 2, 0.5f, kPi / 2, 0, 1);
  EXPECT_NEAR(t[0].x, 10, 1e-4f);
  EXPECT_NEAR(t[0].y, 20 + 27, 1e-4f);
}

TEST(Eagle, PitchWingsAndMirror) {
  EagleLook e{false, 100, 100, 1, kPi / 2, 1, 0, 10000, 0};
  EXPECT_FLOAT_EQ(eagle_pitch(e), 0.6f);
  e.vy = -10000;
  EXPECT_FLOAT_EQ(eagle_pitch(e), -0.5f);
  e.facing = -1;
  EXPECT_FLOAT_EQ(eagle_pitch(e), 0.5f);
  EXPECT_FLOAT_EQ(eagle_wing_lift(e, 1), 78);
  EXPECT_FLOAT_EQ(eagle_wing_lift(e, 0), 0.8f * 78);

  // Facing left is the mirror of facing right about the body centre.
  EagleLook r{true, 200, 100, 1, 0.7f, 1, 300, 120, 2};
  EagleLook l = r;
  l.facing = -1;
  Painter pr, pl;
  paint_eagle(pr, r);
  paint_eagle(pl, l);
  ASSERT_EQ(pr.size(), pl.size());
  for (std::size_t i = 0; i < pr.size(); ++i) {
    if (pr[i].is<CircleShape>()) {
      EXPECT_NEAR(pl[i].as<CircleShape>().center.x, 400 - pr[i].as<CircleShape>().center.x, 1e-3f);
      EXPECT_NEAR(pl[i].as<CircleShape>().center.y, pr[i].as<CircleShape>().center.y, 1e-3f);
    }
  }
}

TEST(Eagle, ThreeFeathersTakeNineDraws) {
  uint64_t a = 12345, b = 12345;
  const auto f = collect_eagle_points(a, 3);
  ASSERT_EQ(f.size(), 3u);
  for (int i = 0; i < 9; ++i) next_uniform(b);
  EXPECT_EQ(a, b);
  uint64_t c = 12345;
  const float r1 = next_uniform(c), r2 = next_uniform(c), r3 = next_uniform(c);
  EXPECT_EQ(f[0], (FeatherOffset{-120 + 240 * r1, -160 + 140 * r2, 6 * r3}));
}

TEST(Cannon, AimIsKeptBetweenTheLimitsAndHitsTheTarget) {
  struct Case {
    float ground, top, pivot, facing, tx, ty;
  };
  for (const Case& k : std::vector<Case>{{955, 30, 150, 1, 1410, 880},
                                         {955, 30, 150, 1, 260, 880},
                                         {955, 30, 3000, -1, 200, 880},
                                         {500, 400, 150, 1, 5000, 425}}) {
    const CannonAim a = aim_cannon_at(k.ground, k.top, k.pivot, k.facing, {k.tx, k.ty});
    EXPECT_GE(a.angle, 0.35f);
    EXPECT_LE(a.angle, 1.2f);
    // The ballistic path from the muzzle with that speed passes the target's feet line at the target's x.
    const float ca = std::cos(a.angle), sa = std::sin(a.angle);
    const float mx = k.pivot + 95 * ca * k.facing, my = k.ground - 48 - 95 * sa;
    const float time = std::abs(k.tx - mx) / (a.speed * ca);
    const float y = my - a.speed * sa * time + 900 * time * time;
    EXPECT_NEAR(y, k.ty - 65, 2.0f) << k.tx;
  }
  // Short shots aim steeply, long ones flatly; the limits hold at both ends.
  EXPECT_FLOAT_EQ(aim_cannon_at(955, 30, 150, 1, {160, 880}).angle, 1.2f);
  EXPECT_FLOAT_EQ(aim_cannon_at(955, 30, 150, 1, {20000, 880}).angle, 0.35f);
}

TEST(Cannon, NetScores) {
  struct Case {
    float off;
    uint32_t score;
  };
  for (const Case& k : std::vector<Case>{{0, 10}, {4.5f, 10}, {4.6f, 9}, {-4.5f, 10}, {13.5f, 9}, {40, 6},
                                         {76.5f, 2}, {76.6f, 1}, {94, 1}})
    EXPECT_EQ(net_score(k.off), k.score) << k.off;
}

}  // namespace
}  // namespace zeppik::acts
