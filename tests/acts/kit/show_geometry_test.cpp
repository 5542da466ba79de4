// The shows' geometry pieces against fixtures that show each rule's edge.
#include "src/acts/kit/show_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zeppik::acts {
namespace {

// The full bottom is put 40 below the usable one, so code that measured to the wrong edge would
// come out 40 points off in the tests below.
ScreenRect display(float left, float right, float usable_top = 0, float usable_bottom = 1000) {
  return {left, right, 0, usable_top, usable_bottom + 40, usable_bottom};
}

// With 20 pieces the rope has 21 points, both ends included. The straight line between the ends
// has its middle at y 120, halfway from 100 to 140, and the sag adds 10, since y grows downwards.
TEST(ShowGeometry, RopeSagsTenPointsInTheMiddle) {
  const auto pts = rope_points({0, 100}, {200, 140}, 0, 20);
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_EQ(pts.front(), Vec2(0, 100));
  EXPECT_EQ(pts.back(), Vec2(200, 140));
  EXPECT_FLOAT_EQ(pts[10].x, 100);
  EXPECT_FLOAT_EQ(pts[10].y, 120 + 10);
  // A range whose end comes before its start gives an empty list, not a failure.
  EXPECT_EQ(rope_points({0, 0}, {1, 1}, 3, 2).size(), 0u);
}

// The net reaches 95 to either side of x 500. The sag of 24 applies in full at point 8 of 16 and
// not at all at the ends, which stay at y 300.
TEST(ShowGeometry, NetSpansHundredNinetyAndSagsByS) {
  const auto pts = net_points(500, 300, 24, 0, 16);
  ASSERT_EQ(pts.size(), 17u);
  EXPECT_EQ(pts.front(), Vec2(405, 300));
  EXPECT_EQ(pts.back(), Vec2(595, 300));
  EXPECT_EQ(pts[8], Vec2(500, 324));
}

// Distance is taken to the closest point of the box, so off a corner it is the diagonal that
// counts: (20, 20) away is out although neither axis reaches 28. The limit itself is out as well.
TEST(ShowGeometry, NearnessIsBelowTwentyEightPoints) {
  const std::vector<DebrisBox> boxes{{7, 0, 0, 10, 10}, {9, 100, 100, 120, 120}};
  struct Case {
    uint64_t id;
    Vec2 p;
    bool near;
  } cases[] = {
      {7, {5, 5}, true},      // inside
      {7, {37.9f, 5}, true},  // 27.9 to the right
      {7, {38, 5}, false},    // exactly 28
      {9, {5, 5}, false},     // another box's id
      {8, {5, 5}, false},     // no such box
      {9, {140, 140}, false}, // (20, 20) from the corner: 28.28 away
      {9, {139, 139}, true},  // (19, 19): 26.9 away
  };
  for (const Case& k : cases)
    EXPECT_EQ(debris_near_point(boxes, k.id, k.p), k.near) << k.id << " " << k.p.x << "," << k.p.y;
  // The point (120, 20) is 20 to the right of "a" and 10 right and 10 below "c", about 14.1 away,
  // while "b" is 180 away. The result keeps the order of the indices asked for, and index 9,
  // beyond the list, is skipped.
  const WindowList windows{{"a", 1, 0, 0, 100, 100}, {"b", 2, 300, 0, 100, 100}, {"c", 3, 130, 0, 10, 10}};
  EXPECT_EQ(windows_near_point(windows, {2, 1, 0, 9}, {120, 20}), (std::vector<std::size_t>{2, 0}));
}

// The rows that are too wide or too high still have their centre on the display, so the size rule
// alone turns them down. The rows about the centre have sizes that pass.
TEST(ShowGeometry, TwisterLiftsWindowsThatFitTheDisplay) {
  // Display 0..1000 wide, 0..800 high.
  struct Case {
    WindowInfo w;
    bool lifted;
  } cases[] = {
      {{"", 0, 100, 100, 60, 100}, false},     // exactly 60 wide
      {{"", 0, 100, 100, 60.1f, 100}, true},   // 60.1 wide
      {{"", 0, 100, 100, 200, 40}, false},     // exactly 40 high
      {{"", 0, 100, 100, 960, 200}, false},    // display width - 40
      {{"", 0, 100, 100, 200, 740}, false},    // display height - 60
      {{"", 0, 899.9f, 100, 200, 200}, true},  // centre 999.9, still on the display
      {{"", 0, -150, 100, 200, 200}, false},   // centre -50
  };
  WindowList list;
  for (const Case& k : cases) list.push_back(k.w);
  // This list follows the flags in the table, but the later checks name rows 5 and 1 by number, so
  // a row inserted before them shifts those numbers.
  std::vector<std::size_t> want;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (cases[i].lifted) want.push_back(i);
  EXPECT_EQ(twister_windows(list, 0, list.size(), 0, 1000, 0, 800), want);
  // Starting at 2 leaves out window 1, and the 99 runs past the end of the list without harm.
  EXPECT_EQ(twister_windows(list, 2, 99, 0, 1000, 0, 800), (std::vector<std::size_t>{5}));
  list[5].x = 900;  // centre 1000: the display's right edge is not on it
  EXPECT_EQ(twister_windows(list, 0, list.size(), 0, 1000, 0, 800), (std::vector<std::size_t>{1}));
}

// The comparison is exact and in order, so a moved part fails as well as a changed length. The
// second numbers add up to 33.
TEST(ShowGeometry, ConcertSongPlanIsTheEightParts) {
  const std::array<SongPart, 8> want{{{0, 8.0f}, {1, 1.8f}, {2, 7.0f}, {3, 6.0f}, {4, 0.9f}, {5, 5.0f}, {6, 0.8f},
                                      {7, 3.5f}}};
  EXPECT_EQ(concert_song_plan(), want);
}

// Display 1, at 600 by 500, is just big enough. Display 2 is one point too narrow and display 3
// one point too low in its usable height; its full height of 639 would pass, so this row shows
// which height is meant. The last argument is the display left out.
TEST(ShowGeometry, SkydiveUsesOtherDisplaysBigEnough) {
  const std::vector<ScreenRect> displays{display(0, 1000, 0, 800), display(1000, 1600, 0, 500),
                                         display(1600, 2199, 0, 900), display(2199, 3000, 100, 599),
                                         display(3000, 4000, 0, 900)};
  EXPECT_EQ(skydive_displays(displays, {0, 1, 2, 3, 4}, 0), (std::vector<std::size_t>{1, 4}));
  // The answer follows the order of the indices given, not the order of the displays.
  EXPECT_EQ(skydive_displays(displays, {4, 1, 0}, 4), (std::vector<std::size_t>{1, 0}));
  EXPECT_TRUE(skydive_displays(displays, {0}, 0).empty());
}

// The floors come from the usable bottoms: 700 - 5 = 695 for display 1, where the full bottom
// would give 735. They are listed in the order of the indices.
TEST(ShowGeometry, BikeCourseFloorsAreUsableBottomsLessFive) {
  const std::vector<ScreenRect> displays{display(0, 1000, 0, 800), display(1000, 1800, 0, 700)};
  EXPECT_EQ(bmx_course_floors(displays, {1, 0}),
            (std::vector<CourseFloor>{{1000, 1800, 695}, {0, 1000, 795}}));
}

// With a rise of 0 the pipe lies flat on the floor, 110 long, and ends at x 500 when the side is
// 1. With side -1 it starts on the far side: 500 + 110 - 100 = 510 after the origin is taken off.
TEST(ShowGeometry, QuarterPipeRisesToTheLip) {
  const auto flat = quarter_pipe_points(500, 700, 1, 0, 10, 0, 10, {0, 0});
  ASSERT_EQ(flat.size(), 11u);
  EXPECT_FLOAT_EQ(flat.front().x, 390);
  EXPECT_FLOAT_EQ(flat.back().x, 500);
  for (Vec2 p : flat) EXPECT_FLOAT_EQ(p.y, 700);
  const auto left = quarter_pipe_points(500, 700, -1, 1, 10, 0, 12, {100, 200});
  ASSERT_EQ(left.size(), 13u);
  EXPECT_EQ(left.front(), Vec2(510, 500));
  EXPECT_EQ(left[10], Vec2(400, 390));  // the lip, 110 up
  EXPECT_EQ(left[12], left[10]);        // past n the lip repeats
}

// The list need not be sorted. A tie goes to the boundary that comes first in it, so 7 wins over
// 8.
TEST(ShowGeometry, NextStepIsTheNearestBoundaryAhead) {
  const std::vector<StepBoundary> b{{100, 5}, {400, 9}, {250, 7}, {250, 8}};
  EXPECT_EQ(bmx_next_step(b, 200, 1), (StepBoundary{250, 7}));  // first of two equally near
  EXPECT_EQ(bmx_next_step(b, 200, -1), (StepBoundary{100, 5}));
  EXPECT_EQ(bmx_next_step(b, 250, 1), (StepBoundary{400, 9}));  // a boundary at x itself is not ahead
  EXPECT_FALSE(bmx_next_step(b, 400, 1));
  EXPECT_FALSE(bmx_next_step({}, 0, 1));
}

// The bend grows with the square of the way along: at point 6 of 12 it is a quarter of 9. The
// surface lies 3 below the height given, so 400 + 3 - 300 = 103 at the root.
TEST(ShowGeometry, SpringboardBendsToItsTip) {
  const auto pts = diving_board_points(100, 182, 400, 9, 0, 12, {0, 300});
  ASSERT_EQ(pts.size(), 13u);
  EXPECT_EQ(pts.front(), Vec2(100, 103));
  EXPECT_EQ(pts.back(), Vec2(182, 112));
  EXPECT_FLOAT_EQ(pts[6].y, 103 + 9 * 0.25f);
  // A range from 12 to 12 gives the tip alone, here on a board that points left.
  const auto back = diving_board_points(100, 18, 400, 0, 12, 12, {0, 0});
  EXPECT_EQ(back.front(), Vec2(18, 403));
}

TEST(ShowGeometry, WaterLineSpansThePoolWithMargins) {
  const auto pts = water_surface_points(1000, 1275, 600, 2, 0, 40, {1000, 0});
  ASSERT_EQ(pts.size(), 41u);
  EXPECT_FLOAT_EQ(pts.front().x, 6);
  EXPECT_FLOAT_EQ(pts.back().x, 269);
  for (Vec2 p : pts) {
    // The wave runs on desktop x, so the origin is added back before the sine. Leaving it out
    // would shift the wave along the pool.
    const float gx = p.x + 1000;
    EXPECT_NEAR(p.y, 600 + 1.5f * std::sin(0.08f * gx + 6), 1e-3);
  }
}

TEST(ShowGeometry, TightropePropsByPhase) {
  struct Case {
    uint8_t phase;
    std::size_t shapes;
  } cases[] = {{0, 3}, {1, 3}, {2, 0}, {3, 0}, {4, 3}, {5, 3}, {6, 3}, {7, 0}};
  for (const Case& k : cases) {
    Painter p;
    paint_tightrope_props(p, {k.phase, 1.3f, 0.4f, 0.9f, {10, 20}, 1});
    EXPECT_EQ(p.size(), k.shapes) << int(k.phase);
  }
  // Phase 4: the pole is level whatever the sway, mid-stumble included.
  for (float now : {0.3f, 1.1f, 2.0f}) {
    Painter p;
    // The fourth value starts a stumble at 1.0, so the three times cover one moment before it and
    // two during it.
    paint_tightrope_props(p, {4, now, 0, 1.0f, {10, 20}, -1});
    const auto& pole = p[0].as<LineSegmentShape>();
    EXPECT_FLOAT_EQ(pole.points[0].y, pole.points[1].y);
    EXPECT_FLOAT_EQ(pole.points[1].x - pole.points[0].x, 140);
    // The grip (17, 33 × facing) from the hands at (85, 120).
    EXPECT_FLOAT_EQ((pole.points[0].x + pole.points[1].x) / 2, 85 - 33);
    EXPECT_FLOAT_EQ(pole.points[0].y, 120 - 17);
  }
  Painter balls;
  // A start of -100 is a stumble long over, which leaves the plain pose.
  paint_tightrope_props(balls, {0, 0, 0, -100, {0, 0}, 1});
  EXPECT_EQ(balls[0].as<CircleShape>().fill, Color32::rgb(230, 60, 60));
  EXPECT_EQ(balls[2].as<CircleShape>().fill, Color32::rgb(60, 130, 230));
}

// Both calls in a difference use the same moment, so the ordinary sway cancels and the stumble's
// share remains. The stumble at 2.0 is read at 3.0, one second into its two.
TEST(ShowGeometry, StumbleSwayFollowsTheStumbleSide) {
  const float calm = tightrope_sway(3.0f, -100);
  // Half-way through a stumble the extra sway is 0.62 · 0.8 with the sign of sin(7 × stumble time).
  const float right = tightrope_sway(3.0f, 2.0f);  // sin 14 > 0
  EXPECT_NEAR(right - calm, 0.62f * 0.8f, 1e-5);
  EXPECT_EQ(tightrope_sway(4.0f, 2.0f), tightrope_sway(4.0f, -100));  // over after two seconds
  const float other = tightrope_sway(3.5f, 2.5f);  // sin 17.5 < 0
  EXPECT_NEAR(other - tightrope_sway(3.5f, -100), -0.62f * 0.8f, 1e-5);
}

}  // namespace
}  // namespace zeppik::acts
