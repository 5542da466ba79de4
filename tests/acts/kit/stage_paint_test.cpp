// The painting kit against its recorded shapes: colours, sizes and points in the stage window's coordinates.
#include "src/acts/kit/stage_paint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeppik::acts {
namespace {

// The stage window's top left corner on the desktop. Painters take desktop points and record them
// less this, so (1100, 250) is recorded as (100, 200).
constexpr Vec2 kOrigin{1000, 50};

// The position gives (100, 200) in the stage window, which the tests below use as the particle's
// centre. Kind, birth and life are left to the caller, because the fade and the change of shape
// depend on them.
Particle particle(uint32_t kind, float born, float life) {
  Particle p;
  p.kind = kind;
  p.color = Color32::rgb(10, 200, 90);
  p.x = 1100;
  p.y = 250;
  p.born = born;
  p.life = life;
  p.size = 1;
  p.spin = 2;
  return p;
}

// The row {1, 128, 1} tells rounding from cutting off: 1 × 128 / 255 is 0.502, which rounds to 1
// but would be cut to 0. The row {200, 100, 78} goes the other way, as 78.43 rounds down.
TEST(StagePaint, PremultipliesWithExactRounding) {
  struct Case {
    uint8_t c, a, want;
  } cases[] = {{200, 255, 200}, {200, 0, 0}, {255, 128, 128}, {200, 100, 78}, {1, 128, 1}, {90, 170, 60}};
  for (const Case& k : cases) {
    const Color32 got = premultiplied(k.c, k.c, k.c, k.a);
    EXPECT_EQ(got.r, k.want) << int(k.c) << " at " << int(k.a);
    EXPECT_EQ(got.a, k.a);
  }
}

TEST(StagePaint, HueCircleMatchesTheConfettiColours) {
  // At a lowest channel of 0.2 the two functions must agree exactly, so a change to one of them
  // has to be made in the other too.
  for (float u : {0.0f, 0.1f, 0.33f, 0.5f, 0.71f, 0.99f}) EXPECT_EQ(hue_colour(u, 0.2f), confetti_color(u)) << u;
  // A higher lowest channel gives paler colours: the red end keeps red full and raises blue.
  EXPECT_GT(hue_colour(0.0f, 0.3f).b, hue_colour(0.0f, 0.2f).b);
  EXPECT_EQ(hue_colour(0.0f, 0.3f).r, 255);
}

// The particle is born at 10 and lives 2, so the three times are its birth, its exact end and one
// second past it. Past the end the fade has to stop at 0: unclamped it would be 1 - 1.5, a
// negative alpha. A shape is still recorded in that case, with nothing visible in it.
TEST(StagePaint, ParticleAgeFadesFromFullToTransparent) {
  struct Case {
    uint32_t kind;
    uint8_t full_alpha;
  } cases[] = {{0, 170}, {1, 230}, {2, 150}, {3, 255}, {4, 255}, {5, 255}, {6, 240}};
  for (const Case& k : cases) {
    for (float now : {10.0f, 12.0f, 13.0f}) {
      Painter p;
      paint_particles({particle(k.kind, 10, 2)}, StagePainter{p, kOrigin, {}}, now);
      ASSERT_GE(p.size(), 1u);
      const Shape& s = p[0];
      // The kinds are drawn with different first shapes, so the fill is read from whichever type
      // was recorded. A kind that began with another type of shape would need a branch here.
      const Color32 c = s.is<CircleShape>()    ? s.as<CircleShape>().fill
                        : s.is<EllipseShape>() ? s.as<EllipseShape>().fill
                                               : s.as<PathShape>().fill;
      EXPECT_EQ(c.a, now == 10.0f ? k.full_alpha : 0) << "kind " << k.kind << " at " << now;
    }
  }
}

// The radius goes from 9 to 4 times the size over the spark's life. The old spark is taken just
// short of its end, where the radius is already within the tolerance and the alpha, about 0.0002,
// is cut to 0.
TEST(StagePaint, SparkShrinksAndTurnsFromYellowToRedOrange) {
  Painter young, old;
  Particle spark = particle(1, 0, 1);
  spark.size = 1.2f;
  paint_particles({spark}, StagePainter{young, kOrigin, {}}, 0);
  paint_particles({spark}, StagePainter{old, kOrigin, {}}, 0.999999f);
  const CircleShape& a = young[0].as<CircleShape>();
  EXPECT_EQ(a.center, Vec2(100, 200));
  EXPECT_FLOAT_EQ(a.radius, 9 * 1.2f);
  EXPECT_EQ(a.fill, premultiplied(255, 230, 60, 230));
  const CircleShape& b = old[0].as<CircleShape>();
  EXPECT_NEAR(b.radius, 4 * 1.2f, 1e-4);
  EXPECT_EQ(b.fill.a, 0);
  // Just before the end the colour is red-orange, faded almost away.
  Painter late;
  paint_particles({spark}, StagePainter{late, kOrigin, {}}, 0.9f);
  const Color32 c = late[0].as<CircleShape>().fill;
  EXPECT_EQ(c.a, 23);  // (1 - 0.9) * 230 truncated
  // Green falls by 150 over the whole life, so at 0.9 it is 230 - 135 = 95, while red and blue
  // stay as they were. The colour is then multiplied by the faded alpha.
  EXPECT_EQ(c, premultiplied(255, 95, 60, 23));
}

TEST(StagePaint, ConfettiStripIsATurnedRectangle) {
  Painter p;
  Particle q = particle(4, 0, 4);
  q.spin = 3.14159265f / 2;  // a quarter turn after one second
  paint_particles({q}, StagePainter{p, kOrigin, {}}, 1);
  const auto& pts = p[0].as<PathShape>().points;
  ASSERT_EQ(pts.size(), 4u);
  // Along the angle (straight down) 4.5 either side, across it 0.45 × 4.5.
  EXPECT_NEAR(pts[0].x, 100 + 2.025f, 1e-3);
  EXPECT_NEAR(pts[0].y, 200 - 4.5f, 1e-3);
  // The opposite corner mirrors the first about (100, 200), so these two corners fix the centre,
  // both half sizes and the turn.
  EXPECT_NEAR(pts[2].x, 100 - 2.025f, 1e-3);
  EXPECT_NEAR(pts[2].y, 200 + 4.5f, 1e-3);
}

// The order of the shapes is part of what is checked: head, stem, flag. The stem ends 8 above the
// head's centre and the flag ends 3 right of and 3 below that point.
TEST(StagePaint, MusicNoteHasHeadStemAndFlag) {
  Painter p;
  paint_particles({particle(5, 0, 1)}, StagePainter{p, kOrigin, {}}, 0);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].as<EllipseShape>().radius, Vec2(2.8f, 2.0f));
  EXPECT_EQ(p[1].as<LineSegmentShape>().points[1], Vec2(102.4f, 192));
  EXPECT_EQ(p[2].as<LineSegmentShape>().points[1], Vec2(105.4f, 195));
  EXPECT_FLOAT_EQ(p[2].as<LineSegmentShape>().stroke.width, 1.2f);
}

TEST(StagePaint, UprightParachuteHangsHundredPointsUpAndIsHundredFortyWide) {
  Painter p;
  const Vec2 harness{1200, 400};
  paint_parachute(StagePainter{p, kOrigin, {}}, Color32::rgb(230, 60, 60), Color32::rgb(250, 250, 250), harness, 1, 0);
  ASSERT_EQ(p.size(), 13u);  // ten panels, three cords
  // The limits start far outside the drawing, so the first point replaces both. All ten panels are
  // needed for the width, since one panel covers just a part of it.
  float min_x = 1e9f, max_x = -1e9f;
  for (int i = 0; i < 10; ++i) {
    const auto& panel = p[i].as<PathShape>();
    EXPECT_EQ(panel.fill, i % 2 ? Color32::rgb(250, 250, 250) : Color32::rgb(230, 60, 60));
    for (Vec2 v : panel.points) min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
  }
  EXPECT_NEAR(max_x - min_x, 140, 1e-3);
  // The middle of the upper edge: the canopy centre (100 above) raised by the 14-point arch.
  const Vec2 top_mid = p[5].as<PathShape>().points[0];
  EXPECT_NEAR(top_mid.x, 200, 1e-3);
  EXPECT_NEAR(top_mid.y, 350 - 100 - 14, 1e-3);
  for (int i = 10; i < 13; ++i) {
    const auto& cord = p[i].as<LineSegmentShape>();
    // The cords end at the harness itself, so the canopy hangs together with the jumper whatever
    // its position.
    EXPECT_EQ(cord.points[1], Vec2(200, 350));
    EXPECT_EQ(cord.stroke, (Stroke{1, Color32::rgb(70, 70, 70)}));
  }
}

TEST(StagePaint, CrowdCountsPeopleAcrossItsSpan) {
  struct Case {
    float left, right, excitement;
    std::size_t shapes;
  } cases[] = {
      {0, 40, 0.0f, 2},    // one person at 14: body and head
      {0, 40, 1.0f, 4},    // the first person raises both arms
      {0, 24, 1.0f, 0},    // right - 10 is not past left + 14
      {0, 70, 0.2f, 4},    // two people (14 and 36), no arms at 0.2
  };
  for (const Case& k : cases) {
    Painter p;
    paint_crowd(StagePainter{p, {0, 0}, {}}, k.left, k.right, 500, 1.5f, k.excitement, 1);
    EXPECT_EQ(p.size(), k.shapes) << k.left << ".." << k.right << " e " << k.excitement;
  }
  Painter p;
  // Time 0 takes the bob out, so the body's height is exactly 34. It is 22 wide, 11 to either side
  // of the person's x of 14, and stands on the floor at 500.
  paint_crowd(StagePainter{p, {0, 0}, {}}, 0, 40, 500, 0, 1, 1);
  const auto& body = p[0].as<RectShape>();
  EXPECT_EQ(body.min, Vec2(3, 500 - 34));  // height 34, no bob at time 0 for the first person
  EXPECT_EQ(body.max, Vec2(25, 500));
  EXPECT_EQ(body.fill, Color32::rgb(40, 40, 52));
  EXPECT_EQ(p[1].as<CircleShape>().center, Vec2(14, 500 - 34 - 10));
}

TEST(StagePaint, TitleBannerHeightDependsOnSubtitle) {
  const TextMeasure fixed = [](std::string_view t, float size) { return static_cast<float>(t.size()) * size / 2; };
  struct Case {
    const char* subtitle;
    float height;
    float width;
    std::size_t shapes;
  } cases[] = {{"", 28, 10 * 6.5f + 26, 2}, {"Score 9", 52, 10 * 6.5f + 26, 3}, {"A much longer subtitle", 52, 22 * 8 + 26, 3}};
  for (const Case& k : cases) {
    Painter p;
    paint_title_banner(StagePainter{p, kOrigin, fixed}, "Skydiving!", k.subtitle, {1300, 150});
    ASSERT_EQ(p.size(), k.shapes);
    const auto& box = p[0].as<RectShape>();
    EXPECT_FLOAT_EQ(box.max.y - box.min.y, k.height) << k.subtitle;
    EXPECT_FLOAT_EQ(box.max.x - box.min.x, k.width) << k.subtitle;
    EXPECT_FLOAT_EQ((box.min.x + box.max.x) / 2, 300);
    EXPECT_EQ(box.fill, premultiplied(17, 26, 43, 220));
    EXPECT_FLOAT_EQ(p[1].as<TextShape>().pos.y, box.min.y + 6);
  }
}

// The polyline stays open and the polygon is closed without an outline. The first point of both is
// the origin itself, which lands on (0, 0).
TEST(StagePaint, OutlinesMoveByTheOrigin) {
  Painter p;
  const StagePainter sp{p, kOrigin, {}};
  stroke_polyline(sp, {{1000, 50}, {1010, 70}}, Color32::rgb(1, 2, 3), 2);
  fill_polygon(sp, {{1000, 50}, {1010, 50}, {1010, 60}}, Color32::rgb(4, 5, 6));
  const auto& line = p[0].as<PathShape>();
  EXPECT_FALSE(line.closed);
  EXPECT_EQ(line.points[1], Vec2(10, 20));
  const auto& fill = p[1].as<PathShape>();
  EXPECT_TRUE(fill.closed);
  EXPECT_TRUE(fill.stroke.is_none());
  EXPECT_EQ(fill.points[2], Vec2(10, 10));
}

// The range excludes its end: 0 to 20 gives 20 points and 5 to 5 gives none. The third argument
// stretches x, so the first point is at 100 + 10 × 2, while the height keeps the radius of 10.
TEST(StagePaint, RingPointsAreTwentiethsOfATurnThenTurnedAboutThePivot) {
  const Vec2 c{100, 100};
  const auto plain = ring_points(c, 10, 2, 0, 20, nullptr, c, 0);
  ASSERT_EQ(plain.size(), 20u);
  EXPECT_NEAR(plain[0].x, 120, 1e-4);
  EXPECT_NEAR(plain[5].y, 110, 1e-4);
  EXPECT_NEAR(plain[5].x, 100, 1e-4);
  // The shift has to come before the turn. Turning first would take (110, 100) to (100, 110), and
  // the shift would then give (100, 115) instead of (95, 110).
  const auto shifted = ring_points(c, 10, 1, 0, 1, [](Vec2 p) { return p + Vec2{0, 5}; }, c, 3.14159265f / 2);
  ASSERT_EQ(shifted.size(), 1u);
  // (110, 105) turned a quarter about (100, 100) is (95, 110).
  EXPECT_NEAR(shifted[0].x, 95, 1e-4);
  EXPECT_NEAR(shifted[0].y, 110, 1e-4);
  EXPECT_TRUE(ring_points(c, 10, 1, 5, 5, nullptr, c, 0).empty());
}

// Here the range includes its end, unlike the ring's: 0 to 8 gives nine points, with point 4
// straight ahead. Its x of 28 is 18 more than the radius. Facing the other way mirrors x and
// leaves the order of the points alone.
TEST(StagePaint, FacingArcCoversSixTenthsEitherSide) {
  const auto right = facing_arc_points({0, 0}, 1, 10, 0, 8);
  const auto left = facing_arc_points({0, 0}, -1, 10, 0, 8);
  ASSERT_EQ(right.size(), 9u);
  EXPECT_NEAR(right[4].x, 28, 1e-4);
  EXPECT_NEAR(right[0].y, 10 * std::sin(-0.6f), 1e-4);
  EXPECT_NEAR(right[8].y, 10 * std::sin(0.6f), 1e-4);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(left[i].x, -right[i].x);
}

}  // namespace
}  // namespace zeppik::acts

namespace zeppik::acts {
namespace {

// A banner wanted where a window above the stage (the speech bubble) would hide it goes to the nearest side that
// is clear and on the stage; a banner that is not covered stays.
TEST(StagePaint, TheTitleBannerKeepsOffTheWindowAboveTheStage) {
  const ClipRect bubble{{400, 100}, {600, 160}};
  struct Case {
    const char* what;
    Vec2 wanted;
    Vec2 half;
    std::optional<ClipRect> above;
    Vec2 least;
    Vec2 placed;
  };
  // The gap kept is 6. For a banner at (500, 110), going above moves it 42 and below 82, so above
  // wins, unless its top at 42 would lie over the least allowed 90. The banner at (640, 130)
  // reaches left to 580, under the bubble; moving right costs 26 against 50 for above or below.
  const Case cases[] = {
      {"no bubble", {500, 130}, {60, 26}, std::nullopt, {0, 0}, {500, 130}},
      {"clear of the bubble", {500, 300}, {60, 26}, bubble, {0, 0}, {500, 300}},
      {"under it: above it is nearest", {500, 110}, {60, 26}, bubble, {0, 0}, {500, 100 - 6 - 26}},
      {"under it, no room above: below", {500, 110}, {60, 26}, bubble, {0, 90}, {500, 160 + 6 + 26}},
      {"touching its right edge: beside it", {640, 130}, {60, 14}, bubble, {0, 0}, {600 + 6 + 60, 130}},
  };
  for (const Case& c : cases) {
    const Vec2 got = clear_of_above(c.wanted, c.half, c.above, c.least);
    EXPECT_FLOAT_EQ(got.x, c.placed.x) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.placed.y) << c.what;
  }
}

}  // namespace
}  // namespace zeppik::acts
