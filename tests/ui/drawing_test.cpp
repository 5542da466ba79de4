// Line icons, the portrait and the bubble outline, compared as recorded shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "src/ui/app_window.h"
#include "src/ui/icons.h"
#include "src/ui/portrait.h"
#include "src/ui/theme.h"

namespace zeppik::ui {
namespace {

// Paints into a Painter, which records shapes, and reads them back by index and type, so no window
// is needed. The indexes rest on the order in which the paint functions add their shapes: in a
// portrait the disc comes first, the shoulders second, and the eye and mouth last. A change of
// that order breaks these tests even if the picture looks the same. The dark mode flag is shared
// by the whole program, so the test that turns it on turns it off again.
const Color32 kInk = Color32::rgb(10, 20, 30);

TEST(LineIcons, GridIsCentredInTheRectangle) {
  Painter p;
  paint_icon(p, {{0, 0}, {40, 20}}, IconKind::house, kInk);
  ASSERT_EQ(p.size(), 2u);
  const auto& outline = p[0].as<PathShape>();
  EXPECT_TRUE(outline.closed);
  EXPECT_EQ(outline.fill, Color32::transparent());
  // u = 1, origin (10, 0): 10 points free on each side.
  EXPECT_EQ(outline.points.front(), (Vec2{13.5f, 9.5f}));
  EXPECT_FLOAT_EQ(outline.stroke.width, 1.6f);
  EXPECT_FALSE(p[1].as<PathShape>().closed);  // the door
}

TEST(LineIcons, StrokeWidthHasAFloor) {
  EXPECT_FLOAT_EQ(icon_stroke_width(icon_unit({{0, 0}, {14, 14}})), 1.28f);
  EXPECT_FLOAT_EQ(icon_stroke_width(icon_unit({{0, 0}, {30, 30}})), 2.4f);
  Painter p;
  paint_icon(p, {{0, 0}, {10, 10}}, IconKind::cross, kInk);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p[0].as<LineSegmentShape>().stroke.width, 1.28f);
}

TEST(LineIcons, EveryKindDrawsAndTransparentDrawsOnlyFills) {
  // The cast relies on the kinds being numbered from 0 without gaps up to kIconKinds.
  for (int k = 0; k < kIconKinds; ++k) {
    Painter p;
    paint_icon(p, {{0, 0}, {20, 20}}, static_cast<IconKind>(k), kInk);
    EXPECT_GT(p.size(), 0u) << k;
    Painter clear;
    paint_icon(clear, {{0, 0}, {20, 20}}, static_cast<IconKind>(k), Color32::transparent());
    // With a transparent ink a path may remain for its fill, but without a stroke, and line
    // segments must be left out altogether.
    for (const Shape& s : clear.shapes()) {
      if (s.is<PathShape>()) {
        EXPECT_TRUE(s.as<PathShape>().stroke.is_none()) << k;
      }
      EXPECT_FALSE(s.is<LineSegmentShape>()) << k;
    }
  }
  // The loop above would also pass if nothing were recorded, so an icon with a filled body is
  // counted here.
  Painter speaker;
  paint_icon(speaker, {{0, 0}, {20, 20}}, IconKind::speaker, Color32::transparent());
  EXPECT_EQ(speaker.size(), 1u);  // the body is still issued
}

TEST(LineIcons, SharedBodies) {
  // Returns the whole recording, not just its first shape.
  auto first = [](IconKind k) {
    Painter p;
    paint_icon(p, {{0, 0}, {20, 20}}, k, kInk);
    return p;
  };
  // Shape 0 is the body both icons share; they part at shape 1, a path for the speaker and a line
  // for the muted one.
  const Painter a = first(IconKind::speaker), b = first(IconKind::speaker_muted);
  EXPECT_EQ(a[0].as<PathShape>().points, b[0].as<PathShape>().points);
  EXPECT_TRUE(a[1].is<PathShape>());
  EXPECT_TRUE(b[1].is<LineSegmentShape>());
  const Painter c = first(IconKind::lock_shut), d = first(IconKind::lock_open);
  EXPECT_EQ(c[0].as<RectShape>().min, d[0].as<RectShape>().min);
  EXPECT_EQ(c.size(), 4u);  // body, shackle, two legs
  EXPECT_EQ(d.size(), 2u);
}

TEST(LineIcons, SpinnerArcTurnsWithItsStart) {
  Painter p;
  paint_spinner_arc(p, {{0, 0}, {20, 20}}, 0, kInk, 2);
  paint_spinner_arc(p, {{0, 0}, {20, 20}}, 1, kInk, 2);
  const auto& a = p[0].as<PathShape>().points;
  // 21 points make 20 steps. The radius is 7 around (10, 10), so start 0 gives x = 17, and 4.4
  // radians later the arc ends at x = 10 + 7 cos 4.4, about 7.85.
  ASSERT_EQ(a.size(), 21u);
  EXPECT_NEAR(a[0].x, 17, 1e-4);
  EXPECT_NEAR(a[20].x, 10 + 7 * std::cos(4.4f), 1e-4);
  EXPECT_NE(a[0], p[1].as<PathShape>().points[0]);
}

Look look_with(HairStyle h, Gender g) {
  Look l;
  l.hair_style = h;
  l.gender = g;
  return l;
}

// Counts circles, ellipses and paths whose fill is exactly this colour; rectangles and lines are
// not looked at.
int count_fill(const Painter& p, Color32 c) {
  int n = 0;
  for (const Shape& s : p.shapes()) {
    if (s.is<CircleShape>() && s.as<CircleShape>().fill == c) ++n;
    if (s.is<EllipseShape>() && s.as<EllipseShape>().fill == c) ++n;
    if (s.is<PathShape>() && s.as<PathShape>().fill == c) ++n;
  }
  return n;
}

TEST(Portrait, HairStyles) {
  const Look base;
  // look_with sets only style and gender, so the portraits wear the default hair colour read here.
  const Color32 hair = Color32::rgb(base.hair_colour.r, base.hair_colour.g, base.hair_colour.b);
  Painter bald, mohawk, shorthair;
  paint_portrait(bald, look_with(HairStyle::Bald, Gender::Male), 50, 50, 18);
  paint_portrait(mohawk, look_with(HairStyle::Mohawk, Gender::Female), 50, 50, 18);
  paint_portrait(shorthair, look_with(HairStyle::Short, Gender::Male), 50, 50, 18);
  EXPECT_EQ(count_fill(bald, hair), 0);
  EXPECT_EQ(count_fill(mohawk, hair), 5);   // five spikes, no cap
  EXPECT_EQ(count_fill(shorthair, hair), 2);  // cap and fringe
}

TEST(Portrait, FemaleHasNarrowerShouldersAndNoJaw) {
  Painter m, f;
  paint_portrait(m, look_with(HairStyle::Bald, Gender::Male), 0, 0, 18);
  paint_portrait(f, look_with(HairStyle::Bald, Gender::Female), 0, 0, 18);
  auto shoulder_width = [](const Painter& p) {
    const auto& pts = p[1].as<PathShape>().points;  // after the disc
    return pts[16].x - pts[0].x;  // the curve runs from rim to rim
  };
  EXPECT_GT(shoulder_width(m), shoulder_width(f));
  EXPECT_EQ(m.size(), f.size() + 1);  // the jaw ellipse
}

TEST(Portrait, EyeAndMouthKeepAMinimumSize) {
  Painter p;
  paint_portrait(p, look_with(HairStyle::Bald, Gender::Female), 0, 0, 18);
  // The eye is found from the end of the list, since the number of shapes before it changes with
  // the look. Its radius 1.17 is 0.065 of 18; the same share of 6 would be 0.39, so the small
  // portrait gets the minimum of 1.
  const auto& eye = p[p.size() - 2].as<CircleShape>();
  EXPECT_NEAR(eye.radius, 1.17f, 1e-5);
  EXPECT_FLOAT_EQ(p[p.size() - 1].as<PathShape>().stroke.width, 1.0f);
  Painter small;
  paint_portrait(small, look_with(HairStyle::Bald, Gender::Female), 0, 0, 6);
  EXPECT_FLOAT_EQ(small[small.size() - 2].as<CircleShape>().radius, 1.0f);
}

TEST(Portrait, DiscFollowsTheTheme) {
  Painter light, dark;
  set_dark_mode_flag(false);
  paint_portrait(light, Look{}, 0, 0, 18);
  set_dark_mode_flag(true);
  paint_portrait(dark, Look{}, 0, 0, 18);
  set_dark_mode_flag(false);
  EXPECT_EQ(light[0].as<CircleShape>().fill, Color32::rgb(0xFF, 0xF1, 0xE6));
  EXPECT_EQ(dark[0].as<CircleShape>().fill, Color32::rgb(0x3E, 0x28, 0x1A));
}

TEST(BubbleOutline, CornersFollowTheRadii) {
  const Rect r{{0, 0}, {100, 40}};
  const auto round = rounded_rect_points(r, 16, 16, 16, 16);
  const auto sharp = rounded_rect_points(r, 16, 5, 5, 16);
  // Four corners of 7 points each: indexes 0 to 6 are the top-left corner and 7 begins the
  // top-right one.
  ASSERT_EQ(round.size(), 28u);
  EXPECT_NEAR(round[6].x, 16, 1e-4);  // the top-left corner ends 16 in
  EXPECT_NEAR(sharp[7].x, 95, 1e-4);  // the top-right corner starts 5 in
  for (const Vec2 v : round) {
    EXPECT_GE(v.x, -1e-4);
    EXPECT_LE(v.y, 40 + 1e-4);
  }
}

}  // namespace
}  // namespace zeppik::ui
