/*
 * Drives a ViewportTable with fake windows that log the commands they are given, so a check can
 * compare what was asked of the table with what reached a window. Settings go in through
 * add_or_update_viewport, windows come from the factory the fixture gives the table, and commands
 * pass through apply_viewport_commands, which drops, holds back or forwards them. The command log,
 * the log lines and the ids of dropped windows are kept in the fixture and shared by the windows
 * of one test. A viewport must be declared before its window can be made or looked up.
 */
#include "shell/viewports.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

// A window whose state is plain fields, so a test can move, hide or minimize it without the table
// knowing until it asks. Executing a command only logs it: position and size stay as they were,
// and later commands are still compared with the old values.
struct FakeWindow : NativeWindow {
  uint64_t wid;
  std::optional<std::pair<int, int>> pos{{100, 100}};
  std::pair<uint32_t, uint32_t> size{150, 170};
  float scale = 1.0f;
  bool shown = true, iconic = false;
  // Not owned. It points at the fixture's list, which is declared before the table and so outlives
  // the windows the table holds.
  std::vector<ViewportCommand>* log;
  // Counts how often the position is asked for; mutable because the getter that raises it is
  // const.
  mutable int position_reads = 0;
  FakeWindow(uint64_t id, std::vector<ViewportCommand>* l) : wid(id), log(l) {}
  uint64_t id() const override { return wid; }
  std::optional<std::pair<int, int>> outer_position_px() const override {
    ++position_reads;
    return pos;
  }
  std::pair<uint32_t, uint32_t> inner_size_px() const override { return size; }
  float scale_factor() const override { return scale; }
  bool visible() const override { return shown; }
  bool minimized() const override { return iconic; }
  bool focused() const override { return false; }
  void execute(const ViewportCommand& c) override { log->push_back(c); }
};

struct ViewportsTest : ::testing::Test {
  std::vector<ViewportCommand> executed;
  std::vector<std::string> logs;
  uint64_t next_window = 1;
  bool fail_creation = false;
  std::vector<ViewportId> dropped;
  // The factory reads fail_creation and next_window through this at each call, so a test can make
  // creation fail and later succeed on the same table, and a rebuilt window gets an id of its own.
  ViewportTable table{[this](const ViewportRecord&) -> Result<std::shared_ptr<NativeWindow>> {
                        if (fail_creation) return err("no display");
                        return std::shared_ptr<NativeWindow>(std::make_shared<FakeWindow>(next_window++, &executed));
                      },
                      nullptr, [this](LogLevel, const std::string& s) { logs.push_back(s); }};
  void SetUp() override {
    table.on_window_dropped = [this](ViewportRecord& r) { dropped.push_back(r.ids.self); };
  }
  // The viewport must exist and have a window, as neither pointer is checked. The cast holds
  // because the windows in these tests are all FakeWindow.
  FakeWindow& window_of(ViewportId id) { return static_cast<FakeWindow&>(*table.find(id)->window); }
  // Declares a viewport under the root and asks for its window at once. When fail_creation is set,
  // the record comes back with a null window.
  ViewportRecord& show(ViewportId id, const ViewportSettings& s = {}) {
    auto& r = table.add_or_update_viewport({id, kRootViewportId}, ViewportClass::Immediate, s);
    table.create_viewport_window(r);
    return r;
  }
};

// The last value sent is remembered per window: four equal commands send one, three more after a
// rebuild send a second, and the change to false sends a third.
TEST_F(ViewportsTest, PassthroughReachesTheWindowOncePerWindow) {
  auto& r = show(5);
  for (int frame = 0; frame < 4; ++frame) table.apply_viewport_commands(r, {ViewportCommand::mouse_passthrough(true)});
  EXPECT_EQ(executed.size(), 1u);
  // A settings change that needs a new window: the new window gets the value once more.
  ViewportSettings s;
  s.decorations = false;
  // Only decorations differs from what show declared, yet the window is let go at once. The record
  // stays, without a window, until create_missing_windows.
  table.add_or_update_viewport({5, kRootViewportId}, ViewportClass::Immediate, s);
  EXPECT_EQ(table.find(5)->window, nullptr);
  EXPECT_EQ(dropped, std::vector<ViewportId>{5});
  table.create_missing_windows();
  for (int frame = 0; frame < 3; ++frame)
    table.apply_viewport_commands(*table.find(5), {ViewportCommand::mouse_passthrough(true)});
  EXPECT_EQ(executed.size(), 2u);
  table.apply_viewport_commands(*table.find(5), {ViewportCommand::mouse_passthrough(false)});
  EXPECT_EQ(executed.size(), 3u);
}

TEST_F(ViewportsTest, PositionAndSizeWithinOnePixelAreDropped) {
  auto& r = show(5);
  struct Case {
    ViewportCommand cmd;
    bool executed;
  } cases[] = {
      {ViewportCommand::outer_position({100.4f, 99.2f}), false},
      {ViewportCommand::outer_position({101.0f, 100.0f}), true},
      {ViewportCommand::outer_position({100.0f, 99.0f}), true},
      {ViewportCommand::inner_size({150.5f, 170.0f}), false},
      {ViewportCommand::inner_size({151.0f, 170.0f}), true},
  };
  for (const auto& c : cases) {
    // Clearing the log makes each case count alone. The fake never moves, so each is measured from
    // the starting place and size.
    executed.clear();
    table.apply_viewport_commands(r, {c.cmd});
    EXPECT_EQ(executed.size(), c.executed ? 1u : 0u) << c.cmd.vec.x << "," << c.cmd.vec.y;
  }
  // An unreadable position is always sent on.
  window_of(5).pos.reset();
  executed.clear();
  table.apply_viewport_commands(r, {ViewportCommand::outer_position({100, 100})});
  EXPECT_EQ(executed.size(), 1u);
}

// The zero width is raised to 1 before comparing, so (0, 40) matches a 1 by 40 window and is
// dropped. (0, 80) differs in height and is sent on as (1, 80).
TEST_F(ViewportsTest, InnerSizeWithAZeroSideIsComparedAsOnePoint) {
  auto& r = show(5);
  window_of(5).size = {1, 40};
  table.apply_viewport_commands(r, {ViewportCommand::inner_size({0, 40})});
  EXPECT_TRUE(executed.empty());
  table.apply_viewport_commands(r, {ViewportCommand::inner_size({0, 80})});
  ASSERT_EQ(executed.size(), 1u);
  EXPECT_EQ(executed[0].vec, (Vec2{1, 80}));
}

TEST_F(ViewportsTest, CommandsWaitForTheWindowAndRunInOrder) {
  fail_creation = true;
  auto& r = show(8);
  EXPECT_EQ(r.window, nullptr);
  EXPECT_EQ(logs.back(), "Failed to create window: no display");
  table.apply_viewport_commands(r, {ViewportCommand::title("a"), ViewportCommand::focus()});
  table.apply_viewport_commands(r, {ViewportCommand::title("b")});
  EXPECT_TRUE(executed.empty());
  fail_creation = false;
  table.create_missing_windows();
  // An empty list is enough to send what was waiting, in the order it was given across both
  // earlier calls.
  table.apply_viewport_commands(*table.find(8), {});
  ASSERT_EQ(executed.size(), 3u);
  EXPECT_EQ(executed[0], ViewportCommand::title("a"));
  EXPECT_EQ(executed[1], ViewportCommand::focus());
  EXPECT_EQ(executed[2], ViewportCommand::title("b"));
}

// A declaration is compared with the one before it, not with the window, which stays at (100, 100)
// here. Moving x from 10 to 30 therefore queues exactly one command.
TEST_F(ViewportsTest, ChangedDeclarationsBecomeCommandsOnlyWhenTheyChange) {
  ViewportSettings s;
  s.title = "bubble";
  s.position = Vec2{10, 20};
  show(5, s);
  table.add_or_update_viewport({5, kRootViewportId}, ViewportClass::Immediate, s);
  EXPECT_TRUE(table.find(5)->deferred_commands.empty());
  s.position = Vec2{30, 20};
  table.add_or_update_viewport({5, kRootViewportId}, ViewportClass::Immediate, s);
  ASSERT_EQ(table.find(5)->deferred_commands.size(), 1u);
  EXPECT_EQ(table.find(5)->deferred_commands[0], ViewportCommand::outer_position({30, 20}));
  EXPECT_NE(table.find(5)->window, nullptr);  // a move does not rebuild
}

TEST_F(ViewportsTest, OnAllWorkspacesChangesALiveWindowWithoutRebuildingIt) {
  ViewportSettings s;
  s.title = "reminder";
  s.on_all_workspaces = true;
  show(6, s);
  // Holding the pointer keeps the first window alive, so a rebuilt one could not turn up at the
  // same address and pass the comparison below.
  const auto window = table.find(6)->window;
  // Unchanged, or left unset in a later declaration: nothing to do.
  table.add_or_update_viewport({6, kRootViewportId}, ViewportClass::Immediate, s);
  // An unset option means no opinion, not false: the earlier true stays in force and no command is
  // queued.
  ViewportSettings unset;
  unset.title = "reminder";
  table.add_or_update_viewport({6, kRootViewportId}, ViewportClass::Immediate, unset);
  EXPECT_TRUE(table.find(6)->deferred_commands.empty());
  s.on_all_workspaces = false;
  table.add_or_update_viewport({6, kRootViewportId}, ViewportClass::Immediate, s);
  table.apply_viewport_commands(*table.find(6), {});
  ASSERT_EQ(executed.size(), 1u);
  EXPECT_EQ(executed[0], ViewportCommand::on_all_workspaces(false));
  EXPECT_EQ(table.find(6)->window, window);
  EXPECT_TRUE(dropped.empty());
  EXPECT_EQ(table.find(6)->settings.on_all_workspaces, std::optional<bool>(false));
}

// These commands change the record and never reach the window. A cancel_close later in the same
// batch leaves close_requested set.
TEST_F(ViewportsTest, CloseAndPaintWhileHiddenAreKeptByTheRecord) {
  auto& r = show(5);
  table.apply_viewport_commands(
      r, {ViewportCommand::close(), ViewportCommand::request_paint_while_hidden(), ViewportCommand::cancel_close()});
  EXPECT_TRUE(r.info.close_requested);
  EXPECT_EQ(r.actions_requested, std::vector<ActionRequested>{ActionRequested::PaintWhileHidden});
  EXPECT_TRUE(executed.empty());
}

TEST_F(ViewportsTest, PruneRemovesRecordWindowMapEntryAndSurface) {
  show(5);
  show(6);
  // Read before pruning, since the record and its window are gone afterwards.
  const uint64_t w5 = table.find(5)->window->id();
  // The list names the viewports to keep; those removed are returned.
  auto removed = table.prune_viewports({6, kRootViewportId});
  EXPECT_EQ(removed, std::vector<ViewportId>{5});
  EXPECT_EQ(table.find(5), nullptr);
  EXPECT_FALSE(table.viewport_of_window(w5).has_value());
  EXPECT_EQ(dropped, std::vector<ViewportId>{5});
  EXPECT_NE(table.find(6), nullptr);
}

TEST_F(ViewportsTest, DescendantsKeepAHiddenRootRunning) {
  ViewportRecord root;
  root.ids = {kRootViewportId, kRootViewportId};
  root.cls = ViewportClass::Root;
  // The id 100 keeps this window apart from those of the factory, which count up from 1.
  root.window = std::make_shared<FakeWindow>(100, &executed);
  table.insert_with_window(std::move(root));
  auto& rootw = window_of(kRootViewportId);
  table.refresh_info(*table.find(kRootViewportId));
  rootw.iconic = true;
  table.refresh_info(*table.find(kRootViewportId));
  EXPECT_FALSE(table.any_descendant_showing(kRootViewportId));
  // The new child counts as showing even before its info has been refreshed.
  show(5);
  EXPECT_TRUE(table.any_descendant_showing(kRootViewportId));
  // A child window that was shown and then hidden shows nothing.
  window_of(5).shown = false;
  table.refresh_info(*table.find(5));
  EXPECT_FALSE(table.any_descendant_showing(kRootViewportId));
  EXPECT_FALSE(table.any_descendant_showing(12345));
}

// The place of a window hidden after it was shown is not asked while it stays hidden (asking can mean a round trip
// to the window system); one not yet shown is asked, and a window shown again reports where it is now.
TEST_F(ViewportsTest, AWindowHiddenAfterShowingKeepsItsPlaceUntilItShowsAgain) {
  // The expected counts are running totals since creation, so making the window must not read its
  // position.
  auto& r = show(5);
  auto& w = window_of(5);
  w.shown = false;  // made hidden: asked until its first showing
  table.refresh_info(r);
  EXPECT_EQ(w.position_reads, 1);
  w.shown = true;
  table.refresh_info(r);
  EXPECT_EQ(w.position_reads, 2);
  w.shown = false;
  // Moved while hidden: the two refreshes must still report (100, 100), and (300, 40) appears only
  // after the next showing.
  w.pos = std::pair<int, int>{300, 40};
  table.refresh_info(r);
  table.refresh_info(r);
  EXPECT_EQ(w.position_reads, 2);
  EXPECT_EQ(r.info.outer_position, (std::optional<Vec2>(Vec2{100, 100})));
  EXPECT_TRUE(r.info.occluded);
  w.shown = true;
  table.refresh_info(r);
  EXPECT_EQ(w.position_reads, 3);
  EXPECT_EQ(r.info.outer_position, (std::optional<Vec2>(Vec2{300, 40})));
}

}  // namespace
}  // namespace zeppik
