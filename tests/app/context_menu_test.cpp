// The character's right-click menu on a whole app: its rows, its place beside the pointer on each display edge,
// when it closes by itself, and what each row does.
#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/context_menu.h"
#include "src/app/ui_pass.h"
#include "src/ui/app_window.h"
#include "tests/app/app_fixture.h"
#include "src/app/app_window_state.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Separators become "--", so one comparison of lists checks the texts, their order and where the
// groups are divided.
std::vector<std::string> labels(const std::vector<ui::MenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.code == ui::kMenuSeparator ? "--" : e.text);
  return out;
}

TEST(ContextMenuRows, InOrderWithTheOptionalRowsOnlyWhenTheirFeatureIsThere) {
  ContextMenuFacts bare;
  EXPECT_EQ(labels(context_menu_entries(bare)),
            (std::vector<std::string>{"Open chat", "Remind me...", "Start a timer", "Focus for 25 minutes", "--",
                                      "Hide Zeppik", "Quit Zeppik"}));
  // Mode 1 is the second of the three mode rows, counted from 0, which is why Work mode carries
  // the tick below.
  ContextMenuFacts full{.mode = 1, .modes = true, .show_running = true, .tasks_page = true, .settings_page = true};
  // The list holds 12 rows and 2 separators. At 28 points a row and 9 a separator, plus 20 for the
  // margins, the window is 20 + 336 + 18 = 374 points high.
  const auto entries = context_menu_entries(full);
  EXPECT_EQ(labels(entries),
            (std::vector<std::string>{"Open chat", "Tasks", "Remind me...", "Start a timer", "Focus for 25 minutes",
                                      "Stop the show", "--", "Companion mode", "Work mode", "Play mode", "--",
                                      "Settings", "Hide Zeppik", "Quit Zeppik"}));
  for (const auto& e : entries) {
    EXPECT_EQ(e.checked, e.text == "Work mode") << e.text;  // the current mode is ticked
    EXPECT_EQ(e.danger, e.text == "Quit Zeppik") << e.text;
  }
  // Height: the rows inside the frame's 10-point margins.
  EXPECT_EQ(ui::menu_window_size(entries).y, 20 + 12 * 28 + 2 * 9);
  EXPECT_EQ(ui::menu_window_size(entries).x, 210);
}

TEST(ContextMenuPlace, BesideThePointerAndInsideEveryEdge) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  const ScreenRect narrow{100, 260, 0, 25, 900, 860};  // narrower than the menu
  const ScreenRect short_display{0, 1440, 0, 25, 200, 200};
  // A fixed size keeps the expected places independent of how many rows the menu has.
  const Vec2 size{210, 300};
  struct Case {
    const char* what;
    ScreenRect d;
    Vec2 click, want;
  } cases[] = {
      {"in the middle", d, {600, 400}, {600, 400}},
      {"near the right edge", d, {1400, 400}, {1440 - 214, 400}},
      {"near the left edge", d, {1, 400}, {4, 400}},
      {"under the top panel", d, {600, 10}, {600, 29}},
      {"near the bottom, over the bottom panel", d, {600, 880}, {600, 900 - 304}},
      {"a display narrower than the menu", narrow, {200, 400}, {104, 400}},
      {"a display shorter than the menu", short_display, {600, 150}, {600, 29}},
  };
  // The menu keeps 4 points from each edge. Near the right edge that gives 1440 - 210 - 4 = 1226,
  // and at the bottom 900 - 300 - 4 = 596. The bottom limit is the display's full edge, not the
  // usable one at 860, while the top limit starts below the panel at 25 + 4 = 29. When the menu
  // does not fit, the left and top limits win: the narrow display would give 260 - 214 = 46, so
  // 104 is used.
  for (const Case& c : cases) {
    const Vec2 at = context_menu_position(c.click, c.d, size);
    EXPECT_EQ(at, c.want) << c.what;
  }
}

TEST(ContextMenuClose, EscapeFocusAndTheClock) {
  // The facts are, in order, whether Escape was pressed, whether the menu has the focus, when it
  // opened and the time now.
  struct Case {
    const char* what;
    ui::MenuCloseFacts f;
    bool close;
  } cases[] = {
      {"focused", {false, true, 10, 15}, false},
      {"Escape at once", {true, true, 10, 10.1f}, true},
      {"focus lost within 0.4 s", {false, false, 10, 10.3f}, false},
      {"focus lost after 0.4 s", {false, false, 10, 10.5f}, true},
      {"focused up to 20 s, wherever the pointer is", {false, true, 10, 29.9f}, false},
      {"focused past 20 s", {false, true, 10, 30.1f}, true},
  };
  // Escape counts at once. A missing focus counts only after 0.4 s, since a new window may not
  // have the focus yet, and 20 s close the menu even while it is focused.
  for (const Case& c : cases) EXPECT_EQ(ui::menu_must_close(c.f), c.close) << c.what;
}

struct ContextMenuFixture : testing::AppFixture {
  ContextMenuFixture() {
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.sound = false;
    frame();
  }
  chat::ChatState& chat() { return app->chat_side->engine.chat; }
  // The host records the commands sent to each window; a close command for the root window is what
  // ends the app.
  bool root_close_sent() const {
    for (const auto& [id, c] : host.commands)
      if (id == kRootViewportId && c.kind == ViewportCommand::Kind::Close) return true;
    return false;
  }
};

TEST_F(ContextMenuFixture, OpenChatAndRemindMeOpenTheAppWindowOnTheChat) {
  app->app_window->open = false;
  // Starting from another page shows that the action changes the page as well as opening the
  // window.
  app->app_window->tab = ui::kHelpPage;
  EXPECT_FALSE(carry_out_menu_action(*app, host, kMenuOpenChat));
  EXPECT_TRUE(app->app_window->open);
  EXPECT_EQ(app->app_window->tab, ui::kChatPage);

  // Closed again so that the second action has to open it by itself.
  app->app_window->open = false;
  chat().input = "half typed";
  carry_out_menu_action(*app, host, kMenuRemindMe);
  EXPECT_TRUE(app->app_window->open);
  EXPECT_EQ(chat().input, "remind me to ") << "replaces what was typed; the user completes it";
  EXPECT_TRUE(chat().transcript.empty() || chat().transcript.back().who != 1) << "nothing is sent";
}

TEST_F(ContextMenuFixture, TimerAndFocusRowsGoThroughTheChatAsIfTyped) {
  const std::pair<std::uint8_t, const char*> rows[] = {{kMenuStartTimer, "start a work timer"},
                                                       {kMenuFocus, "focus for 25 minutes"}};
  for (auto [action, text] : rows) {
    carry_out_menu_action(*app, host, action);
    ASSERT_FALSE(chat().transcript.empty());
    EXPECT_EQ(chat().transcript.back().who, 1u);
    EXPECT_EQ(chat().transcript.back().text, text);
    EXPECT_TRUE(chat().input.empty());
    // The reply to one row is awaited before the next row is chosen, so the second message does
    // not meet a chat that is still answering.
    for (int i = 0; i < 40 && chat().pending_reply; ++i) frame(0.1f);
  }
}

TEST_F(ContextMenuFixture, QuitWritesTheStateFileEvenWhenNothingChanged) {
  // With the file gone and no setting changed, only a save that skips the check for changes can
  // bring it back. Removing a file that does not exist is no error here.
  fs::remove(memory_file());
  // True tells the caller that the app is ending; the row that opens the chat gives false.
  EXPECT_TRUE(carry_out_menu_action(*app, host, kMenuQuit));
  EXPECT_TRUE(fs::exists(memory_file()));
  EXPECT_TRUE(root_close_sent());
}

TEST_F(ContextMenuFixture, HideHidesTheCharacterAndTheNextPassStopsEarly) {
  carry_out_menu_action(*app, host, kMenuHide);
  EXPECT_TRUE(app->life_pass.hidden);
  // The steps of earlier passes are dropped, so the last one recorded belongs to the pass that
  // follows.
  host.steps.clear();
  frame();
  EXPECT_EQ(host.steps.back(), 2) << "the pass stops at the hidden-character step";
}

TEST_F(ContextMenuFixture, ARightClickOpensItBesideThePointerAndItClosesWithoutTheFocus) {
  // A fresh input drops whatever the fixture's passes left in it, so the right click is the only
  // event.
  host.next_input = RootInput{};
  host.next_input.secondary_clicked = true;
  host.next_input.window_rect = Rect{500, 300, 650, 470};
  host.next_input.pointer_pos = Vec2{70, 90};
  ui_pass(*app, host);
  ASSERT_TRUE(app->controls.context_menu.open);
  // The pointer is given relative to the window, so its place on the display is 500 + 70 = 570 and
  // 300 + 90 = 390. The menu's point lies 8 points to the right of that.
  EXPECT_EQ(app->controls.context_menu.point, (Vec2{578, 390}));
  // The opening time is taken from the app's own clock, the same one that the loops below compare
  // with.
  const float opened = app->life.m.clock;
  while (app->life.m.clock - opened < 0.35f) frame(0.05f);
  EXPECT_TRUE(app->controls.context_menu.open) << "not within the first 0.4 s";
  while (app->life.m.clock - opened < 0.5f) frame(0.05f);
  EXPECT_FALSE(app->controls.context_menu.open) << "it has not the focus after 0.4 s";
  EXPECT_FALSE(root_close_sent()) << "closing by itself chooses nothing";
}

}  // namespace
}  // namespace zeppik
