// The program's own windows kept at their levels, and the root window following the character.
#include <gtest/gtest.h>

#include <vector>

#include "fake_host.h"
#include "src/app/app_state.h"
#include "src/app/window_levels.h"

namespace zeppik {
namespace {

using Kind = ViewportCommand::Kind;

struct Levels : ::testing::Test {
  AppState app;
  testing::FakeHost host;
  // One pass: the root, the bubble, the app window, the signboard and a look-alike title are declared.
  void pass() {
    host.commands.clear();
    start_declared_windows(app);
    app.levels.declared_windows.push_back({11, kBubbleTitle});
    app.levels.declared_windows.push_back({12, "Talk to Zeppik"});
    app.levels.declared_windows.push_back({13, kSignboardTitle});
    app.levels.declared_windows.push_back({14, "Zeppik reminders"});
    app.levels.declared_windows.push_back({15, "talk to Zeppik"});
    apply_window_levels(app, host, app_window_level(app));
  }
  std::vector<ViewportCommand> sent_to(ViewportId id) const {
    std::vector<ViewportCommand> out;
    for (const auto& [to, c] : host.commands)
      if (to == id) out.push_back(c);
    return out;
  }
};

TEST(WantedLevel, TitlesComparedExactly) {
  struct Case {
    const char* title;
    std::optional<int> level;
  };
  const Case cases[] = {
      {"Zeppik", kLevelStatus},        {"Zeppik says", kLevelStatus},    {"Zeppik weather", kLevelStatus},
      {"Zeppik reminder", kLevelSignboard}, {"Talk to Zeppik", 26},      {"Talk to ", 26},
      {"Zeppik reminders", std::nullopt}, {"zeppik", std::nullopt},     {"Talk to", std::nullopt},
      {"talk to Zeppik", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(wanted_level(c.title, 26), c.level) << c.title;
  EXPECT_EQ(wanted_level("Talk to Zeppik", kLevelPlay), kLevelPlay);
}

TEST_F(Levels, EachWindowGetsItsLevelOnceAndTheSignboardEveryWorkspace) {
  pass();
  EXPECT_EQ(sent_to(kRootViewportId), (std::vector{ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 25)}));
  EXPECT_EQ(sent_to(11), (std::vector{ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 25)}));
  EXPECT_EQ(sent_to(12), (std::vector{ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 26)}));
  EXPECT_EQ(sent_to(13), (std::vector{ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 27),
                                      ViewportCommand::on_all_workspaces(true)}));
  EXPECT_TRUE(sent_to(14).empty()) << "a title with one more letter is left alone";
  EXPECT_TRUE(sent_to(15).empty());

  pass();
  EXPECT_TRUE(host.commands.empty()) << "unchanged levels are not set again";
}

TEST_F(Levels, AMouseGameLowersTheAppWindowUntilItEnds) {
  pass();
  app.life_pass.life_in.game_running = true;
  pass();
  EXPECT_EQ(sent_to(12), (std::vector{ViewportCommand::window_level(WindowLevel::Normal, 3)}));
  EXPECT_EQ(host.commands.size(), 1u) << "only the app window changes";
  app.life_pass.life_in.game_running = false;
  pass();
  EXPECT_EQ(sent_to(12), (std::vector{ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 26)}));
  EXPECT_TRUE(sent_to(13).empty()) << "the signboard keeps its level";
}

TEST_F(Levels, TheRootFollowsTheCharacterPastAQuarterPoint) {
  app.life.m.x = 100;
  app.life.m.y = 200;
  EXPECT_EQ(follow_character_with_root(app, host), (Vec2{100, 200})) << "the first pass moves it even unmoved";
  EXPECT_FALSE(follow_character_with_root(app, host));
  app.life.m.x += 0.2f;
  EXPECT_FALSE(follow_character_with_root(app, host));
  app.life.m.x += 0.2f;
  ASSERT_TRUE(follow_character_with_root(app, host)) << "measured from the last position sent";
  EXPECT_NEAR(app.levels.root_position_sent->x, 100.4f, 1e-4);
  EXPECT_EQ(host.count(Kind::OuterPosition), 2);
}

}  // namespace
}  // namespace zeppik
