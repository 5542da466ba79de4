// Where an unmanaged window goes when the window manager raises another program's window over it, and when it
// shows.
#include <gtest/gtest.h>

#include "platform/unmanaged_window.h"

namespace zeppik::native {
namespace {

constexpr uint64_t kOurs = 10, kFrame = 20, kOther = 30, kLocker = 40;

TopLevel managed(uint64_t id) { return {id, false, true, false}; }
TopLevel unmanaged(uint64_t id, bool viewable, bool covers) { return {id, true, viewable, covers}; }

TEST(UnmanagedWindow, GoesDirectlyAboveTheRaisedWindowAndNeverAboveALocker) {
  struct Case {
    const char* what;
    std::vector<TopLevel> children;  // bottom to top
    std::optional<uint64_t> want;
  } cases[] = {
      {"a window raised over it", {managed(kOther), managed(kOurs), managed(kFrame)}, kFrame},
      {"above it already", {managed(kFrame), managed(kOurs), managed(kOther)}, std::nullopt},
      {"a menu above it stays there", {managed(kOurs), managed(kFrame), unmanaged(kOther, true, false)}, kFrame},
      {"a screen locker shows", {managed(kOurs), managed(kFrame), unmanaged(kLocker, true, true)}, std::nullopt},
      {"a locker raised under the raised window", {managed(kOurs), unmanaged(kLocker, true, true), managed(kFrame)},
       std::nullopt},
      {"a locker's window not shown", {managed(kOurs), managed(kFrame), unmanaged(kLocker, false, true)}, kFrame},
      {"the frame gone", {managed(kOther), managed(kOurs)}, std::nullopt},
      {"ours not listed", {managed(kOther), managed(kFrame)}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(restack_above(c.children, kOurs, kFrame), c.want) << c.what;
}

TEST(UnmanagedWindow, ShowsOnItsWorkspaceWhileNothingFocusedIsFullScreen) {
  struct Case {
    const char* what;
    bool wanted;
    std::optional<long> home, current;
    bool fullscreen;
    bool want;
  } cases[] = {
      {"its own workspace", true, 0, 0, false, true},
      {"another workspace", true, 0, 2, false, false},
      {"back on its own", true, 2, 2, false, true},
      {"under a focused full-screen window", true, 0, 0, true, false},
      {"hidden by the program", false, 0, 0, false, false},
      {"no workspaces told", true, std::nullopt, std::nullopt, false, true},
      {"on every workspace", true, 0xFFFFFFFFl, 3, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(unmanaged_shows(c.wanted, c.home, c.current, c.fullscreen), c.want) << c.what;
}

}  // namespace
}  // namespace zeppik::native
