#include "platform/window_moves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fakes/fake_platform.h"

namespace zeppik {
namespace {

TEST(WindowMoves, StepCounts) {
  struct Case {
    float dx, dy;
    int steps;
  };
  const Case cases[] = {{0, 0, 6}, {200, 0, 6}, {300, 0, 10}, {0, -300, 10}, {1000, 0, 24}, {600, 800, 24},
                        {NAN, 0, 6}, {INFINITY, 0, 24}};
  for (const auto& c : cases) EXPECT_EQ(ease_out_steps(c.dx, c.dy), c.steps) << c.dx << "," << c.dy;
}

TEST(WindowMoves, EaseOutPath) {
  auto path = ease_out_path({10.5f, -3.5f}, 300, 0);
  ASSERT_EQ(path.size(), 10u);
  // Rounded start (11, -4): step 1 covers 1 - 0.81 of the way; the last lands on the target.
  EXPECT_EQ(path.front(), (PointF{11 + 57, -4}));
  EXPECT_EQ(path.back(), (PointF{311, -4}));
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_GE(path[i].x, path[i - 1].x);
    EXPECT_LE(path[i].x - path[i - 1].x, path[i - 1].x - (i >= 2 ? path[i - 2].x : 11)) << "slowing down";
  }
  // Not-a-number distances do not move the window at all.
  for (const auto& p : ease_out_path({5, 5}, NAN, INFINITY)) EXPECT_EQ(p, (PointF{5, 5}));
}

XWindowRecord record(uint64_t id, int32_t pid, int x, int y) {
  XWindowRecord r;
  r.id = id;
  r.pid = pid;
  r.client = {x + 2, y + 20, 300, 200};
  r.extent_left = r.extent_right = r.extent_bottom = 2;
  r.extent_top = 20;
  return r;
}

TEST(WindowMoves, FindsTheListedWindow) {
  std::vector<XWindowRecord> records{record(1, 50, 100, 100), record(2, 51, 100, 100), record(3, 51, 400, 300),
                                     record(4, 99, 400, 300)};
  records[1].minimised = true;
  records[1].viewable = false;
  struct Case {
    WindowInfo info;
    std::optional<std::size_t> want;
  };
  const Case cases[] = {
      {{"a", 50, 100, 100, 304, 222}, 0},
      {{"b", 51, 101.4f, 99, 0, 0}, std::nullopt},  // its process's window there is not viewable
      {{"b", 51, 401.4f, 298.6f, 0, 0}, 2},         // within 2 points
      {{"b", 51, 402, 300, 0, 0}, std::nullopt},    // moved 2 points since the scan
      {{"own", 99, 400, 300, 0, 0}, std::nullopt},  // the program's own window is never found
      {{"?", 0, 400, 300, 0, 0}, 2},                // no pid: any process's window at that place
  };
  for (const auto& c : cases) EXPECT_EQ(find_window_record(records, c.info, 99, {}), c.want) << c.info.owner_name;
  // The shared space's origin is taken off the root coordinates.
  EXPECT_EQ(find_window_record(records, {"a", 50, 90, 80, 0, 0}, 99, {10, 20}), std::optional<std::size_t>(0));
}

// A platform whose window manager ignores moves.
class StuckWindows : public fakes::FakePlatform {
 public:
  std::vector<PointF> asked;
  bool confirmed_last = false;
  bool ignore = false;
  Result<WindowHandle> find_window(const WindowInfo& info) override { return WindowHandle{7, info}; }
  Result<void> move_window(const WindowHandle&, PointF to, std::optional<PointF>, bool confirm) override {
    asked.push_back(to);
    confirmed_last = confirm;
    if (confirm && ignore) return err("the window didn't move");
    return {};
  }
};

TEST(WindowMoves, EasedMoveConfirmsOnlyTheLastStep) {
  StuckWindows p;
  int pauses = 0;
  auto pause = [&](std::chrono::milliseconds) { ++pauses; };
  EXPECT_TRUE(ease_window_move(p, {"x", 5, 0, 0, 10, 10}, 300, 0, pause).ok());
  EXPECT_EQ(p.asked.size(), 10u);
  EXPECT_EQ(pauses, 9);
  EXPECT_TRUE(p.confirmed_last);
  p.asked.clear();
  p.ignore = true;
  auto r = ease_window_move(p, {"x", 5, 0, 0, 10, 10}, 300, 0, pause);
  ASSERT_FALSE(r.ok()) << "a move the window manager ignored is a failure";
  EXPECT_EQ(r.error(), "the window didn't move");
}

TEST(WindowMoves, NoDisplayIsNotAvailable) {
  fakes::FakePlatform p;
  auto r = ease_window_move(p, {"x", 5, 0, 0, 10, 10}, 10, 0, nullptr);
  EXPECT_TRUE(r.not_available());
}

}  // namespace
}  // namespace zeppik
