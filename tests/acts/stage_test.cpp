#include "src/acts/stage.h"

#include <gtest/gtest.h>

namespace zeppik::acts {
namespace {

ScreenRect display(float left, float right, float top = 0, float bottom = 900) {
  return ScreenRect{left, right, top, top + 25, bottom, bottom - 60};
}

TEST(ScreenRow, EdgesCloserThanTwoPointsMeet) {
  const std::vector<ScreenRect> near{display(0, 1440), display(1441.9f, 2881.9f)};
  EXPECT_EQ(screen_row(near, 0), (std::vector<std::size_t>{0, 1}));
  const std::vector<ScreenRect> apart{display(0, 1440), display(1442, 2882)};
  EXPECT_EQ(screen_row(apart, 0), (std::vector<std::size_t>{0}));
  EXPECT_EQ(screen_row(apart, 1), (std::vector<std::size_t>{1}));
}

TEST(ScreenRow, OrderedLeftToRightFromAnyStart) {
  // Listed right, left, middle.
  const std::vector<ScreenRect> d{display(2000, 3000), display(0, 1000), display(1000, 2000)};
  for (std::size_t start : {0u, 1u, 2u, 7u}) EXPECT_EQ(screen_row(d, start), (std::vector<std::size_t>{1, 2, 0})) << start;
  // A display above another is not part of its row.
  const std::vector<ScreenRect> stacked{display(0, 1000), display(0, 1000, -900, 0)};
  EXPECT_EQ(screen_row(stacked, 0), (std::vector<std::size_t>{0}));
}

TEST(NearestScreen, TiesKeepTheEarlierAndEmptyGivesCurrent) {
  const std::vector<ScreenRect> d{display(0, 1000), display(500, 1500), display(2000, 3000)};
  EXPECT_EQ(nearest_screen_in_list(d, {0, 1}, 700, 9), 0u);
  EXPECT_EQ(nearest_screen_in_list(d, {1, 0}, 700, 9), 1u);
  EXPECT_EQ(nearest_screen_in_list(d, {0, 2}, 1600, 9), 2u);
  EXPECT_EQ(nearest_screen_in_list(d, {}, 1600, 9), 9u);
}

TEST(ActWindow, OnePerDisplayStableAndCoveringTheFrame) {
  const ScreenRect a = display(0, 1440), b = display(1440, 2880, 0, 1080);
  const ActWindow w0 = build_act_window("skydive", 0, a), w1 = build_act_window("skydive", 1, b);
  EXPECT_NE(w0.id, w1.id);
  EXPECT_NE(w0.id, 0u);
  EXPECT_EQ(build_act_window("skydive", 1, b).id, w1.id);
  EXPECT_NE(build_act_window("concert", 1, b).id, w1.id);
  EXPECT_EQ(w1.title, "Zeppik skydive");
  EXPECT_EQ(*w1.settings.title, "Zeppik skydive");
  EXPECT_EQ(*w1.settings.position, (Vec2{1440, 0}));
  EXPECT_EQ(*w1.settings.inner_size, (Vec2{1440, 1080}));
  EXPECT_EQ(w1.origin, (Vec2{1440, 0}));
  EXPECT_TRUE(*w1.settings.mouse_passthrough);
  EXPECT_TRUE(*w1.settings.transparent);
  EXPECT_FALSE(*w1.settings.decorations);
  EXPECT_FALSE(*w1.settings.active);
  EXPECT_TRUE(*w1.settings.skip_taskbar);
  EXPECT_EQ(*w1.settings.window_level, WindowLevel::AlwaysOnTop);
}

WindowInfo win(float x, float y, float w, float h) { return WindowInfo{"app", 1, x, y, w, h}; }

TEST(FreeLedges, ThreeSpansAndTheBandLimits) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  // A front window in the middle of a rear top cuts it into a left and a right ledge; the left piece is too narrow.
  const WindowList cut{win(500, 300, 200, 200), win(400, 299, 700, 300)};
  EXPECT_EQ(free_ledges(cut, d), (std::vector<FreeLedge>{{500, 700, 300}, {700, 1100, 299}}));
  // Three spans: two narrow front windows over a wide rear top leave three pieces of it.
  const WindowList three{win(250, 200, 100, 400), win(600, 150, 100, 400), win(0, 400, 900, 300)};
  EXPECT_EQ(free_ledges(three, d), (std::vector<FreeLedge>{{0, 250, 400}, {350, 600, 400}, {700, 900, 400}}));
}

TEST(FreeLedges, TopBandEdges) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  struct Case {
    WindowInfo w;
    bool ledge;
  };
  const Case cases[] = {
      {win(100, 135, 400, 300), true},
      {win(100, 134.9f, 400, 300), false},
      {win(100, 710, 400, 100), false},   // exactly 150 above the usable bottom
      {win(100, 709, 400, 100), true},
      {win(100, 300, 1420, 300), false},  // display width minus 20
      {win(100, 300, 150, 300), true},    // exactly 150 wide
      {win(100, 300, 149, 300), false},
      {win(-100, 300, 300, 300), true},   // clipped to the display: 0 to 200
      {win(2000, 300, 400, 300), false},  // on another display
  };
  for (const Case& c : cases) EXPECT_EQ(free_ledges({c.w}, d).size(), c.ledge ? 1u : 0u) << c.w.x << "," << c.w.y;
  EXPECT_EQ(free_ledges({win(-100, 300, 300, 300)}, d), (std::vector<FreeLedge>{{0, 200, 300}}));
}

TEST(FreeLedges, CoverLineAndWideWindowsStillHide) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  // A front window whose bottom is exactly one point below the rear top covers it; one whose top is exactly there
  // covers it too; one entirely above does not.
  EXPECT_EQ(free_ledges({win(0, 101, 600, 200), win(100, 300, 400, 200)}, d).size(), 0u);
  EXPECT_EQ(free_ledges({win(0, 301, 600, 50), win(100, 300, 400, 200)}, d), (std::vector<FreeLedge>{{0, 600, 301}}));
  EXPECT_EQ(free_ledges({win(0, 100, 600, 199), win(100, 300, 400, 200)}, d), (std::vector<FreeLedge>{{100, 500, 300}}));
  // Too wide to be a ledge itself, it still hides what is behind.
  EXPECT_EQ(free_ledges({win(0, 200, 1430, 200), win(100, 300, 400, 200)}, d).size(), 0u);
  // A window behind never changes the one in front.
  EXPECT_EQ(free_ledges({win(100, 300, 400, 200), win(0, 250, 600, 400)}, d)[0], (FreeLedge{100, 500, 300}));
}

}  // namespace
}  // namespace zeppik::acts
