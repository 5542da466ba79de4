/*
 * Checks hat drawing by painting into an in-memory Painter and comparing the stored shapes with
 * expected counts, points and colours. The hat tests go through one helper that calls
 * draw_headwear and hands the painter back, so shapes are picked by index and the order in which a
 * hat adds its layers is part of what is checked. The last test calls the curve routines directly,
 * where a wrong point count or offset shows without a whole hat around it.
 */
#include "src/figure/headwear.h"

#include <gtest/gtest.h>

#include <cmath>

#include "figure/shapes.h"

namespace zeppik::figure {
namespace {

using testing::all_of;

Painter paint_hat(HatKind kind, float f = 1, float angle = 0, float t = 0, Vec2 h = {80, 40}) {
  Painter p;
  draw_headwear(kind, PolygonSink{p, TiltRotation{}}, h.x, h.y, f, angle, t);
  return p;
}

TEST(Headwear, ElementCountsPerHat) {
  const std::pair<HatKind, std::size_t> counts[] = {
      {HatKind::None, 0},    {HatKind::Fedora, 6}, {HatKind::TopHat, 8},  {HatKind::Party, 9},
      {HatKind::Cap, 9},     {HatKind::Bow, 5},    {HatKind::Beanie, 27}, {HatKind::Cowboy, 7},
      {HatKind::Crown, 14},  {HatKind::Beret, 5},  {HatKind::Chef, 11},   {HatKind::Wizard, 9},
      {HatKind::Bucket, 7},  {HatKind::Headphones, 15}};
  for (auto [kind, n] : counts) {
    const Painter p = paint_hat(kind);
    EXPECT_EQ(p.size(), n) << int(kind);
    for (auto* s : all_of<PathShape>(p)) {
      EXPECT_TRUE(s->closed);
      EXPECT_TRUE(s->stroke.is_none());
    }
    // Together with the size check above, this means no circle, line or other shape kind was
    // painted.
    EXPECT_EQ(all_of<PathShape>(p).size(), n) << int(kind);
  }
}

TEST(Headwear, TurnsAboutTheHeadCentre) {
  const Vec2 h{80, 40};
  const Painter flat = paint_hat(HatKind::Cap, 1, 0, 0, h);
  // The cap's dome starts at (-14, -6) from the head centre and peaks at (0, -17).
  const auto& dome = flat[1].as<PathShape>();
  EXPECT_NEAR(dome.points[0].x, h.x - 14, 1e-4);
  EXPECT_NEAR(dome.points[0].y, h.y - 6, 1e-4);
  // Point 5 is the middle of the dome's 11 points, hence the peak.
  EXPECT_NEAR(dome.points[5].y, h.y - 17, 1e-4);
  const float a = 0.4f;
  const Painter turned = paint_hat(HatKind::Cap, 1, a, 0, h);
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const auto& p0 = flat[i].as<PathShape>().points;
    const auto& p1 = turned[i].as<PathShape>().points;
    for (std::size_t k = 0; k < p0.size(); ++k) {
      const Vec2 d = p0[k] - h;
      // Plain rotation of the offset from the head centre; y grows downward, so a positive angle
      // turns clockwise. The dome's start (-14, -6) turned by 0.4 becomes about (-10.56, -10.98).
      EXPECT_NEAR(p1[k].x, h.x + std::cos(a) * d.x - std::sin(a) * d.y, 1e-3);
      EXPECT_NEAR(p1[k].y, h.y + std::sin(a) * d.x + std::cos(a) * d.y, 1e-3);
    }
  }
}

TEST(Headwear, FacingTerms) {
  const Vec2 h{80, 40};
  // Facing left the cap's visor points left; the fedora's crown does not move.
  const auto visor = paint_hat(HatKind::Cap, -1, 0, 0, h)[8].as<PathShape>().points;
  EXPECT_NEAR(visor[1].x, h.x - 22, 1e-4);
  EXPECT_EQ(paint_hat(HatKind::Fedora, -1)[3].as<PathShape>().points,
            paint_hat(HatKind::Fedora, 1)[3].as<PathShape>().points);
  // Facing the viewer the party hat's tip stands over the head centre; the wizard's leans away.
  const auto cone = paint_hat(HatKind::Party, 0, 0, 0, h)[0].as<PathShape>().points;
  EXPECT_NEAR(cone[2].x, h.x, 1e-4);
  EXPECT_NEAR(paint_hat(HatKind::Wizard, 1, 0, 0, h)[3].as<PathShape>().points[2].x, h.x - 5, 1e-4);
  EXPECT_NEAR(paint_hat(HatKind::Party, 1, 0, 0, h)[0].as<PathShape>().points[2].x, h.x + 2, 1e-4);
}

TEST(Headwear, PartyColourCycles) {
  const Painter start = paint_hat(HatKind::Party, 1, 0, 0);
  EXPECT_EQ(start[0].as<PathShape>().fill, Color32::rgb(0xE6, 0x8C, 0xC8));
  // This darker layer is 0.74 of the fill with the fraction dropped: 230, 140, 200 give 170, 103,
  // 148.
  EXPECT_EQ(start[4].as<PathShape>().fill, Color32::rgb(0xAA, 0x67, 0x94));
  // At time pi green has risen from 140 to 200 while red and blue are unchanged.
  EXPECT_EQ(paint_hat(HatKind::Party, 1, 0, 3.14159265f)[0].as<PathShape>().fill, Color32::rgb(0xE6, 0xC8, 0xC8));
  // Translucent shadow under a hat is stored as given.
  EXPECT_EQ(paint_hat(HatKind::Fedora)[0].as<PathShape>().fill, Color32::rgba_premultiplied(8, 5, 7, 70));
}

TEST(HatCurves, Routines) {
  const Vec2 c{10, 20};
  const auto ring = ellipse_points(c, {1, 2}, 5, 3);
  ASSERT_EQ(ring.size(), 16u);
  EXPECT_NEAR(ring[0].x, 16, 1e-5);
  // Point 4 of 16 is a quarter turn on, at the bottom: 20 + 2 + 3 = 25.
  EXPECT_NEAR(ring[4].y, 25, 1e-5);
  const auto brim = curled_brim_points(c, 1.6f);
  ASSERT_EQ(brim.size(), 20u);
  EXPECT_NEAR(brim[0].x, c.x + 25, 1e-4);
  EXPECT_NEAR(brim[0].y, c.y + 1.6f - 13.5f, 1e-4);
  EXPECT_NEAR(brim[5].x, c.x, 1e-4);
  EXPECT_NEAR(brim[5].y, c.y + 1.6f - 5, 1e-4);
  const auto star = star_points(c, 3, -4);
  ASSERT_EQ(star.size(), 10u);
  EXPECT_NEAR(star[0].x, c.x + 3, 1e-5);
  EXPECT_NEAR(star[0].y, c.y - 4 - 2.6f, 1e-5);
  EXPECT_EQ(cap_dome_points(c).size(), 11u);
  EXPECT_EQ(crown_arc_points(c, 1).size(), 13u);
  const auto band = headband_arc_points({0, 0});
  ASSERT_EQ(band.size(), 13u);
  // The start lies on a circle of radius 16, 0.25 rad above the horizontal; point 6 of 13 is the
  // top of that circle.
  EXPECT_NEAR(band[0].x, -15.503f, 1e-3);
  EXPECT_NEAR(band[0].y, -3.958f, 1e-3);
  EXPECT_NEAR(band[6].y, -16, 1e-4);
  // The brim facing the viewer: both rings on the head centre's x, the shade 1.4 lower and 0.2 taller.
  Painter p;
  draw_hat_brim(PolygonSink{p, TiltRotation{}}, c, 0, 0, Color32::rgb(100, 200, 50), 18);
  ASSERT_EQ(p.size(), 2u);
  const auto& shade = p[0].as<PathShape>();
  const auto& top = p[1].as<PathShape>();
  EXPECT_EQ(shade.fill, Color32::rgb(74, 148, 37));
  // Point 4 is the bottom of the ring, where the lower centre and the taller radius add up to 1.6.
  EXPECT_NEAR(shade.points[4].y - top.points[4].y, 1.4f + 0.2f, 1e-4);
  EXPECT_NEAR(shade.points[0].x, c.x + 18, 1e-4);
}

}  // namespace
}  // namespace zeppik::figure
