/*
 * Checks the arithmetic and the matching behind window moves with plain records and a fake
 * platform, so no display is needed. The step count fixes the length of the eased path, and the
 * eased move sends that path to the platform with a pause between steps. Other tests match a list
 * entry taken earlier against the current X records, and decide whether two entries belong to one
 * program. An entry with a window id is matched by identity, one without by process and position.
 */
#include "platform/window_moves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fakes/fake_platform.h"

namespace zeppik {
namespace {

// The count stays between 6 and 24 and ignores direction. A distance that is not a number gets the
// minimum, an infinite one the maximum.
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
  // Step i of 10 stands at 1 - (1 - i/10)² of the way: 57, 108, 153 and so on up to 300. These are
  // all whole numbers, so rounding can't upset the slowing-down check below.
  auto path = ease_out_path({10.5f, -3.5f}, 300, 0);
  ASSERT_EQ(path.size(), 10u);
  // Rounded start (11, -4): step 1 covers 1 - 0.81 of the way; the last lands on the target.
  EXPECT_EQ(path.front(), (PointF{11 + 57, -4}));
  EXPECT_EQ(path.back(), (PointF{311, -4}));
  // Each stride may be no longer than the one before it: 57, then 51, then 45. The first point has
  // no predecessor in the path, so the rounded start, 11, stands in for it.
  for (std::size_t i = 1; i < path.size(); ++i) {
    EXPECT_GE(path[i].x, path[i - 1].x);
    EXPECT_LE(path[i].x - path[i - 1].x, path[i - 1].x - (i >= 2 ? path[i - 2].x : 11)) << "slowing down";
  }
  // Not-a-number distances do not move the window at all.
  for (const auto& p : ease_out_path({5, 5}, NAN, INFINITY)) EXPECT_EQ(p, (PointF{5, 5}));
}

// x and y are the corner of the frame, not of the client area. The client sits 2 to the right and
// 20 below, and the borders make the frame 304 by 222 (300 + 2 + 2 and 200 + 20 + 2).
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
  // Records 3 and 4 share one place, so only the process id can tell them apart; 99 is passed
  // below as the program's own.
  std::vector<XWindowRecord> records{record(1, 50, 100, 100), record(2, 51, 100, 100), record(3, 51, 400, 300),
                                     record(4, 99, 400, 300)};
  records[1].minimised = true;
  records[1].viewable = false;
  struct Case {
    WindowInfo info;
    std::optional<std::size_t> want;
  };
  // These entries have no window id, so process and frame corner decide. An offset of 1.4 still
  // matches and one of exactly 2 does not. Size plays no part: entries with 0 by 0 are found too.
  const Case cases[] = {
      {{"a", 50, 100, 100, 304, 222}, 0},
      {{"b", 51, 101.4f, 99, 0, 0}, std::nullopt},  // its process's window there is not viewable
      {{"b", 51, 401.4f, 298.6f, 0, 0}, 2},         // within 2 points
      {{"b", 51, 402, 300, 0, 0}, std::nullopt},    // moved 2 points since the scan
      {{"own", 99, 400, 300, 0, 0}, std::nullopt},  // the program's own window is never found
      {{"?", 0, 400, 300, 0, 0}, std::nullopt},     // no pid and no id names no window, whatever stands there
  };
  for (const auto& c : cases) EXPECT_EQ(find_window_record(records, c.info, 99, {}), c.want) << c.info.owner_name;
  // The shared space's origin is taken off the root coordinates.
  EXPECT_EQ(find_window_record(records, {"a", 50, 90, 80, 0, 0}, 99, {10, 20}), std::optional<std::size_t>(0));
}

// A window is found again by its identity: the X window id with its process and class; never by a pid of 0 nor by
// a position alone.
TEST(WindowMoves, FindsAWindowByItsIdentity) {
  // Windows 10 and 11 have no process id and stand at the same spot, so only id and class separate
  // them.
  std::vector<XWindowRecord> records{record(10, 0, 100, 100), record(11, 0, 100, 100), record(12, 51, 400, 300),
                                     record(13, 0, 700, 300)};
  records[0].wm_class_class = "Beta";
  records[1].wm_class_class = "Alpha";
  records[2].wm_class_class = "Gamma";
  records[3].wm_class_class = "Beta";
  auto entry = [](uint64_t id, int32_t pid, const char* cls, float x, float y) {
    WindowInfo w{"", pid, x, y, 304, 222};
    w.window_id = id;
    w.wm_class = cls;
    return w;
  };
  struct Case {
    const char* what;
    WindowInfo info;
    std::optional<std::size_t> want;
  };
  // Once an id is given there is no falling back to position: id 14 is gone, and window 11 of the
  // same class at the same place is not taken instead.
  const Case cases[] = {
      {"two programs without a pid at one spot: the one named", entry(11, 0, "Alpha", 100, 100), 1},
      {"the other of the two", entry(10, 0, "Beta", 100, 100), 0},
      {"a window that moved since the scan is still itself", entry(12, 51, "Gamma", 20, 20), 2},
      {"an id now of another process", entry(12, 52, "Gamma", 400, 300), std::nullopt},
      {"an id now of another class", entry(13, 0, "Alpha", 700, 300), std::nullopt},
      {"a window gone since the scan", entry(14, 0, "Alpha", 100, 100), std::nullopt},
      {"no id, no pid: nothing, though windows stand there", entry(0, 0, "Alpha", 100, 100), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_window_record(records, c.info, 99, {}), c.want) << c.what;
}

TEST(WindowMoves, WindowsOfOneProgram) {
  auto w = [](uint64_t id, int32_t pid, uint64_t leader) {
    WindowInfo i;
    i.window_id = id;
    i.owner_pid = pid;
    i.leader = leader;
    return i;
  };
  struct Case {
    const char* what;
    WindowInfo a, b;
    bool same;
  };
  // Equal process ids or the same window id settle it. A shared client leader counts only when
  // neither window has a process id, and zeros never match each other.
  const Case cases[] = {
      {"one process", w(1, 40, 0), w(2, 40, 0), true},
      {"two processes", w(1, 40, 0), w(2, 41, 0), false},
      {"two windows without a pid are not one program", w(1, 0, 0), w(2, 0, 0), false},
      {"a window without a pid is itself", w(1, 0, 0), w(1, 0, 0), true},
      {"one client leader, no pid", w(1, 0, 7), w(2, 0, 7), true},
      {"two client leaders", w(1, 0, 7), w(2, 0, 8), false},
      {"a pid and none", w(1, 40, 7), w(2, 0, 7), false},
      {"no id, no pid", w(0, 0, 0), w(0, 0, 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_program(c.a, c.b), c.same) << c.what;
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
  // Counts instead of sleeping, so the test takes no real time.
  auto pause = [&](std::chrono::milliseconds) { ++pauses; };
  // A distance of 300 gives 10 steps, hence 10 requests and 9 pauses.
  EXPECT_TRUE(ease_window_move(p, {"x", 5, 0, 0, 10, 10}, 300, 0, pause).ok());
  EXPECT_EQ(p.asked.size(), 10u);
  EXPECT_EQ(pauses, 9);
  EXPECT_TRUE(p.confirmed_last);
  p.asked.clear();
  // The steps before the last still succeed now, so the error can only come from the confirmed one
  // and must reach the caller unchanged.
  p.ignore = true;
  auto r = ease_window_move(p, {"x", 5, 0, 0, 10, 10}, 300, 0, pause);
  ASSERT_FALSE(r.ok()) << "a move the window manager ignored is a failure";
  EXPECT_EQ(r.error(), "the window didn't move");
}

// The eased move has to pass on "not available" as such, so that a caller can tell it from a move
// that failed.
TEST(WindowMoves, NoDisplayIsNotAvailable) {
  fakes::FakePlatform p;
  auto r = ease_window_move(p, {"x", 5, 0, 0, 10, 10}, 10, 0, nullptr);
  EXPECT_TRUE(r.not_available());
}

}  // namespace
}  // namespace zeppik
