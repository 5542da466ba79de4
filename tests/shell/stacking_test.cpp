// The order in which the program's windows of one layer are put beneath each other (no display needed).
#include <gtest/gtest.h>

#include "shell/stacking.h"

namespace zeppik {
namespace {

// Window ids by role: 1 stage (3, lets clicks through), 2 guest (3, through), 3 menu (3, takes clicks),
// 4 character (25, takes clicks), 5 bubble (25, through), 6 app window (26), 7 signboard (27, through).
StackedWindow stage(bool fresh = false) { return {1, 3, true, fresh}; }
StackedWindow guest(bool fresh = false) { return {2, 3, true, fresh}; }
StackedWindow menu(bool fresh = false) { return {3, 3, false, fresh}; }
StackedWindow character(bool fresh = false) { return {4, 25, false, fresh}; }
StackedWindow bubble(bool fresh = false) { return {5, 25, true, fresh}; }
StackedWindow app_window(bool fresh = false) { return {6, 26, false, fresh}; }
StackedWindow signboard(bool fresh = false) { return {7, 27, true, fresh}; }

// Applies the requests as a window manager that honours the sibling would, and as openbox does (to the bottom).
std::vector<uint64_t> after(std::vector<StackedWindow> w, const std::vector<RestackBelow>& reqs, bool to_bottom) {
  std::vector<uint64_t> ids;
  for (const auto& s : w) ids.push_back(s.id);
  for (const auto& r : reqs) {
    std::erase(ids, r.window);
    auto at = to_bottom ? ids.begin() : std::find(ids.begin(), ids.end(), r.sibling);
    ids.insert(at, r.window);
  }
  return ids;
}

TEST(PlanRestack, FreshWindowsThatLetClicksThroughGoBeneathHigherLevels) {
  struct Case {
    const char* what;
    std::vector<StackedWindow> bottom_to_top;
    std::vector<uint64_t> wanted;  // bottom to top, under either reading of the requests
    std::vector<uint64_t> to_bottom{};  // where openbox's reading differs: windows that stay may end above
  };
  const Case cases[] = {
      {"a stage opened over the character goes beneath it", {character(), stage(true)}, {1, 4}},
      {"and beneath the app window and the bubble too", {character(), bubble(), app_window(), stage(true)}, {1, 4, 5, 6}},
      {"a guest after the stage stays over it", {stage(), character(), guest(true)}, {1, 2, 4}},
      {"the app window shown later stays on top", {stage(), character(), app_window(true)}, {1, 4, 6}},
      {"a bubble goes beneath the app window, the character stays", {character(), app_window(), bubble(true)}, {4, 5, 6},
       {5, 4, 6}},
      {"a window that takes clicks is not moved", {character(), menu(true)}, {4, 3}},
      {"nor is one below which nothing fresh lies", {stage(), character(), menu(), guest(true)}, {1, 2, 4, 3}},
      {"the signboard, the highest, stays on top", {character(), app_window(), signboard(true)}, {4, 6, 7}},
      {"the character the user raised over the app window stays", {app_window(), character(), stage(true)}, {1, 6, 4}},
  };
  for (const Case& c : cases) {
    const auto reqs = plan_restack(c.bottom_to_top);
    EXPECT_EQ(after(c.bottom_to_top, reqs, false), c.wanted) << c.what << " (below the sibling)";
    EXPECT_EQ(after(c.bottom_to_top, reqs, true), c.to_bottom.empty() ? c.wanted : c.to_bottom)
        << c.what << " (to the bottom of the layer)";
    for (const auto& r : reqs)
      EXPECT_NE(r.window, character().id) << c.what << ": the character's window is never moved";
  }
}

// Windows the program stacks itself (unmanaged): one shown before a window of a higher level that then shows beneath
// it goes beneath it too. A window manager's own placement of its windows is left alone then.
TEST(PlanRestack, OwnWindowsShownBeforeAHigherOneGoBeneathItToo) {
  struct Case {
    const char* what;
    std::vector<StackedWindow> bottom_to_top;
    std::vector<uint64_t> wanted;  // bottom to top
  };
  const Case cases[] = {
      {"a home shown before the character goes beneath it as the character shows", {character(true), stage()}, {1, 4}},
      {"as does a guest, the stage beneath already staying", {stage(), character(true), guest()}, {1, 2, 4}},
      {"a bubble shown before the app window goes beneath it", {character(), app_window(true), bubble()}, {4, 5, 6}},
      {"one of the same level stays", {stage(), menu(true)}, {1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(after(c.bottom_to_top, plan_restack(c.bottom_to_top, true), false), c.wanted) << c.what;
    EXPECT_TRUE(plan_restack(c.bottom_to_top).empty()) << c.what << ": a manager's windows are left alone";
  }
}

TEST(PlanRestack, NothingIsSentWhileTheOrderHolds) {
  EXPECT_TRUE(plan_restack({}).empty());
  EXPECT_TRUE(plan_restack({stage(), character(), app_window()}).empty()) << "nothing fresh";
  EXPECT_TRUE(plan_restack({stage(true), character()}).empty()) << "already beneath";
  EXPECT_TRUE(plan_restack({character(), stage(true)}).size() == 1);
  EXPECT_TRUE(plan_restack({stage(true)}).empty()) << "nothing higher to go beneath";
  EXPECT_TRUE(plan_restack({character(true), app_window(true)}).empty()) << "windows that take clicks stay";
  // Already in order beneath the character: the stage and the guest are not touched again.
  EXPECT_TRUE(plan_restack({stage(), guest(true), character()}).empty());
  // The requests go from the highest moving window down, the first beneath the lowest higher window.
  EXPECT_EQ(plan_restack({stage(), character(), app_window(), guest(true)}),
            (std::vector<RestackBelow>{{2, 4}, {1, 2}}));
}

}  // namespace
}  // namespace zeppik
