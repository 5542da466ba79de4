/*
 * Checks the held and ridden props, then the small act props, by painting one at a time and
 * reading back the stored shapes. The helper supplies fixed body points, with the hand at (90,
 * 100), and lets a test vary facing, time, ankles and colour. Expected positions are offsets from
 * those points, and shapes are picked by index, so changing the order in which a prop is painted
 * breaks these tests too.
 */
#include "src/figure/props.h"

#include <gtest/gtest.h>

#include <cmath>

#include "figure/shapes.h"

namespace zeppik::figure {
namespace {

using testing::all_of;
using testing::describe_all;

Painter draw_one(int32_t prop, float f, float t = 0, Vec2 ankle1 = {70, 161}, Vec2 ankle2 = {80, 161},
                 Color32 colour = Color32::rgb(230, 60, 70)) {
  Painter p;
  const PropDrawContext cx{p, TiltRotation{}, {90, 100}, {80, 85}, {70, 100}, {75, 105}, {77, 61},
                           ankle1, ankle2, f, t, colour};
  draw_prop(prop, cx);
  return p;
}

TEST(Props, EveryPropPaintsAndHandShapesFollowTheTable) {
  for (int32_t k = 0; k < kPropCount; ++k) EXPECT_GT(draw_one(k, 1, 0.7f).size(), 0u) << k;
  // Ids outside the table, on either side, draw nothing.
  EXPECT_EQ(draw_one(-1, 1).size(), 0u);
  EXPECT_EQ(draw_one(24, 1).size(), 0u);
  const std::pair<int32_t, uint16_t> hands[] = {{0, 0xFFFF}, {2, 0xFF01}, {6, 0x0101}, {8, 0xFF01},
                                                {12, 0xFFFF}, {13, 0x0101}, {15, 0xFFFF}, {23, 0xFF01}};
  for (auto [k, h] : hands) EXPECT_EQ(prop_hand_shapes(k), h) << k;
}

TEST(Props, CoinMovesWithFacingItsHighlightDoesNot) {
  for (float f : {1.0f, -1.0f}) {
    const Painter p = draw_one(0, f);
    const auto& coin = p[0].as<CircleShape>();
    EXPECT_NEAR(coin.center.x, 90 + 2 * f, 1e-5);
    EXPECT_NEAR(coin.center.y, 95, 1e-5);
    EXPECT_EQ(coin.fill, Color32::rgb(0xFA, 0xC8, 0x32));
    EXPECT_EQ(coin.stroke, (Stroke{1.0f, Color32::rgb(0xBE, 0x8C, 0x14)}));
    // The coin's centre is at 92 or 88 depending on facing, and the highlight stays 1 to its left
    // both times, at 91 or 87.
    EXPECT_NEAR(p[1].as<CircleShape>().center.x, coin.center.x - 1, 1e-5);
  }
}

TEST(Props, UnmirroredPropsKeepTheirShape) {
  // Compares the text of whole drawings, so a difference in any described shape is caught.
  for (int32_t k : {2, 14, 3}) EXPECT_EQ(describe_all(draw_one(k, 1)), describe_all(draw_one(k, -1))) << k;
  // The flower's blossom leans with facing, its petals keep their angles.
  const Painter r = draw_one(16, 1), l = draw_one(16, -1);
  const auto pr = all_of<CircleShape>(r), pl = all_of<CircleShape>(l);
  // The last circle is the blossom's centre. The loop below skips it and the first two circles,
  // and compares petal offsets from it, which removes the lean.
  const Vec2 br = pr.back()->center, bl = pl.back()->center;
  EXPECT_NEAR(br.x, 93, 1e-5);
  EXPECT_NEAR(bl.x, 87, 1e-5);
  for (std::size_t i = 2; i + 1 < pr.size(); ++i)
    EXPECT_NEAR(pr[i]->center.x - br.x, pl[i]->center.x - bl.x, 1e-4);
}

TEST(Props, BoardsCentreBetweenTheFeet) {
  const Painter p = draw_one(8, 1, 0, {40, 150}, {110, 170});
  const auto polys = all_of<PathShape>(p);
  // Shadow lens then main lens: 22 points each, centred 4 ahead and 5 below the feet's midpoint.
  ASSERT_GE(polys.size(), 2u);
  const auto& main = polys[1]->points;
  ASSERT_EQ(main.size(), 22u);
  // The feet's midpoint is (75, 160), so the board's centre is (79, 165) and its left end is 44
  // from that, at x = 35.
  EXPECT_NEAR(main[0].x, 79 - 44, 1e-4);
  EXPECT_NEAR(main[0].y, 165, 1e-4);
  EXPECT_NEAR(main[5].y, 165 - 3.25f, 1e-4);
  EXPECT_EQ(polys[0]->fill, Color32::rgb(0xAF, 0x93, 0x31));
  EXPECT_NEAR(polys[0]->points[5].y, 165 + 1.4f - 3.25f, 1e-4);
  // Facing the viewer the stringer collapses to a point.
  const Painter front = draw_one(8, 0);
  const auto& stringer = front[2].as<LineSegmentShape>();
  // The stripe's half length is multiplied by facing, so at 0 both ends coincide.
  EXPECT_EQ(stringer.points[0], stringer.points[1]);
}

TEST(Props, BalloonStoneAndMug) {
  const Color32 pink = Color32::rgb(0xEB, 0x46, 0x78);
  const Painter b = draw_one(4, 1, 0, {70, 161}, {80, 161}, pink);
  EXPECT_EQ(b[1].as<PathShape>().fill, pink);
  EXPECT_EQ(b[2].as<CircleShape>().fill, Color32::rgba_premultiplied(140, 140, 140, 140));
  // The stone rests at (1.5, -5) while the sine is below zero and tops out 21 above the hand.
  const float rest_t = 3.0f, top_t = 3.14159265f / 2 / 1.6f;
  // At t = 3 the sine of 1.6 * 3 is about -1, so the stone lies in the hand; at the other time the
  // argument is pi / 2 and the sine is 1. The circle is centred 1.4 above the stone's position in
  // both cases.
  EXPECT_NEAR(all_of<CircleShape>(draw_one(15, 1, rest_t))[0]->center.y, 95 - 1.4f, 1e-4);
  EXPECT_NEAR(all_of<CircleShape>(draw_one(15, 1, top_t))[0]->center.y, 100 - 21 - 1.4f, 1e-3);
  // The mug's steam fades as it rises.
  const auto wisp = draw_one(19, 1, 0)[3].as<LineSegmentShape>();
  EXPECT_EQ(wisp.stroke.color, Color32::rgba_premultiplied(130, 130, 130, 130));
}

TEST(Props, BoardOutline) {
  // Ten steps give 11 points per edge: the upper edge runs left to right from point 0, the lower
  // one starts again at the right end with point 11. Points 5 and 16 are the middles, half of 6.5
  // away from the axis.
  const auto pts = board_outline_points({0, 0}, 44, 6.5f, 0.9f, 1, 10);
  ASSERT_EQ(pts.size(), 22u);
  EXPECT_NEAR(pts[0].x, -44, 1e-4);
  EXPECT_NEAR(pts[0].y, 0, 1e-4);
  EXPECT_NEAR(pts[5].y, -3.25f, 1e-4);
  EXPECT_NEAR(pts[11].x, 44, 1e-4);
  EXPECT_NEAR(pts[16].y, 3.25f, 1e-4);
}

TEST(SmallProps, BirdHeartAndDrink) {
  Painter bird;
  draw_act_prop(bird, false, 100, 50, -1, 0);
  // Offsets along the body are multiplied by facing: at -1, 6 ahead of 100 becomes 94 and 13 ahead
  // becomes 87, while 11 behind lands at 111.
  EXPECT_NEAR(bird[1].as<CircleShape>().center.x, 94, 1e-5);
  EXPECT_NEAR(bird[2].as<PathShape>().points[1].x, 87, 1e-5);
  EXPECT_NEAR(bird[4].as<PathShape>().points[1].x, 111, 1e-5);
  EXPECT_NEAR(bird[5].as<LineSegmentShape>().points[0].x, 98, 1e-5);
  Painter flying;
  draw_act_prop(flying, true, 0, 0, 1, 0);
  EXPECT_EQ(flying.size(), 6u);
  EXPECT_NEAR(flying[5].as<LineSegmentShape>().points[1].y, -2, 1e-5);

  Painter heart;
  draw_circle_pair(heart, Color32::rgb(230, 60, 110), 0, 0, 10);
  EXPECT_NEAR(heart[0].as<CircleShape>().center.x, -4.5f, 1e-5);
  EXPECT_NEAR(heart[0].as<CircleShape>().radius, 5, 1e-5);
  const auto& tri = heart[2].as<PathShape>().points;
  // The triangle's upper corner stays just inside the lobe, whose outer edge is at -4.5 - 5 =
  // -9.5.
  EXPECT_NEAR(tri[0].x, -9.25f, 1e-5);
  EXPECT_NEAR(tri[2].y, 9.5f, 1e-5);

  Painter none;
  draw_fading_prop(none, 0, 0, 1, 0);
  // At zero opacity the shapes are still added, with transparent colours, so the count does not
  // depend on the fade.
  ASSERT_EQ(none.size(), 6u);
  EXPECT_EQ(none[0].as<RectShape>().fill, Color32::transparent());
  EXPECT_EQ(none[1].as<RectShape>().stroke.color, Color32::transparent());
  for (std::size_t i = 2; i < none.size(); ++i) {
    // The remaining shapes are of different types, so the colour is looked up in their text form.
    const auto d = testing::describe(none[i]);
    EXPECT_NE(d.find("#0,0,0,0"), std::string::npos) << d;
  }
  Painter half;
  draw_fading_prop(half, 0, 0, -1, 0.5f);
  // Opacity scales alpha and drops the fraction: 229 * 0.5 gives 114, and 255 * 0.5 below gives
  // 127.
  EXPECT_EQ(half[0].as<RectShape>().fill.a, 114);
  EXPECT_EQ(half[1].as<RectShape>().stroke.color.a, 100);
  EXPECT_EQ(half[3].as<CircleShape>().fill.a, 127);
  EXPECT_NEAR(half[2].as<LineSegmentShape>().points[1].x, -3, 1e-5);
  EXPECT_NEAR(half[5].as<PathShape>().points[1].x, 2, 1e-5);
  Painter full;
  draw_fading_prop(full, 0, 0, 1, 1);
  EXPECT_EQ(full[0].as<RectShape>().fill, Color32::rgba_premultiplied(0xE5, 0x99, 0x51, 229));
}

}  // namespace
}  // namespace zeppik::figure
