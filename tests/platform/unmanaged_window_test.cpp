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
  using Ids = std::vector<uint64_t>;
  struct Case {
    const char* what;
    std::vector<TopLevel> children;  // bottom to top
    Ids want;
  } cases[] = {
      {"a window raised over it", {managed(kOther), managed(kOurs), managed(kFrame)}, {kOurs}},
      {"above it already", {managed(kFrame), managed(kOurs), managed(kOther)}, {}},
      {"a menu above it stays there", {managed(kOurs), managed(kFrame), unmanaged(kOther, true, false)}, {kOurs}},
      {"a screen locker shows", {managed(kOurs), managed(kFrame), unmanaged(kLocker, true, true)}, {}},
      {"a locker raised under the raised window", {managed(kOurs), unmanaged(kLocker, true, true), managed(kFrame)},
       {}},
      {"a locker's window not shown", {managed(kOurs), managed(kFrame), unmanaged(kLocker, false, true)}, {kOurs}},
      {"a locker beneath it", {unmanaged(kLocker, true, true), managed(kOurs), managed(kFrame)}, {kOurs}},
      {"the frame gone", {managed(kOther), managed(kOurs)}, {}},
      {"ours not listed", {managed(kOther), managed(kFrame)}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(restack_above(c.children, {kOurs}, kFrame), c.want) << c.what;
}

// The character and its bench (or the weather) go back above a raised window together, keeping their order: each
// put directly above that window on its own, the one put last would lie beneath the other.
TEST(UnmanagedWindow, SeveralGoBackAboveTheRaisedWindowInTheirOwnOrder) {
  constexpr uint64_t kBench = 11;
  using Ids = std::vector<uint64_t>;
  struct Case {
    const char* what;
    std::vector<TopLevel> children;  // bottom to top
    Ids want;                        // bottom to top, each above the one before
  } cases[] = {
      {"both beneath it", {managed(kBench), managed(kOurs), managed(kFrame)}, {kBench, kOurs}},
      {"in the other order", {managed(kOurs), managed(kBench), managed(kFrame)}, {kOurs, kBench}},
      {"one beneath it", {managed(kBench), managed(kFrame), managed(kOurs)}, {kBench, kOurs}},
      {"both above it", {managed(kFrame), managed(kBench), managed(kOurs)}, {}},
      {"a locker between them", {managed(kBench), unmanaged(kLocker, true, true), managed(kOurs), managed(kFrame)},
       {}},
      {"one of them not listed", {managed(kOurs), managed(kFrame)}, {kOurs}},
  };
  for (const Case& c : cases) EXPECT_EQ(restack_above(c.children, {kBench, kOurs}, kFrame), c.want) << c.what;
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
