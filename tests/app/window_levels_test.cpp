// The program's own windows kept at their levels, and the root window following the character.
#include <gtest/gtest.h>

#include <vector>

#include <functional>
#include <memory>

#include "fake_host.h"
#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/app_state.h"
#include "src/app/games_pass.h"
#include "src/app/window_levels.h"
#include "src/games/running.h"
#include "src/games/sport.h"
#include "tests/app/app_fixture.h"
#include "src/games/games_state.h"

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
    app.levels->declared_windows.push_back({11, kBubbleTitle});
    app.levels->declared_windows.push_back({12, "Talk to Zeppik"});
    app.levels->declared_windows.push_back({13, kSignboardTitle});
    app.levels->declared_windows.push_back({14, "Zeppik reminders"});
    app.levels->declared_windows.push_back({15, "talk to Zeppik"});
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
  EXPECT_NEAR(app.levels->root_position_sent->x, 100.4f, 1e-4);
  EXPECT_EQ(host.count(Kind::OuterPosition), 2);
}

// What runs on a whole app, through its real passes, decides the app window's level: a mouse game, a sport the
// user plays and a show lower it; a sport the character plays alone and an act without a card leave it on top.
// Whatever ended, the next pass finds it back at its own level.
struct LevelsOnTheApp : testing::AppFixture {
  std::unique_ptr<games::GameHost> gh;
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 860}};
    build_quiet_app();
    app->life.m.x = 300;
    gh = make_game_host(*app);
  }
};

TEST_F(LevelsOnTheApp, WhatRunsLowersTheAppWindowAndItsEndRaisesIt) {
  struct Case {
    const char* what;
    std::function<bool(AppState&, games::GameHost&)> start;  // false when it could not start
    std::function<bool(AppState&)> running;
    std::function<void(AppState&, games::GameHost&)> end;
    int level;
  };
  auto game_runs = [](AppState& a) { return a.games->game.has_value(); };
  auto sport_runs = [](AppState& a) { return a.games->sport.has_value(); };
  auto stop_games = [](AppState&, games::GameHost& h) { games::stop_games(h); };
  const Case cases[] = {
      {"nothing runs", [](AppState&, games::GameHost&) { return true; }, [](AppState&) { return false; },
       [](AppState&, games::GameHost&) {}, kLevelAppWindow},
      {"a mouse game", [](AppState&, games::GameHost& h) { return games::start_game(h, 0); }, game_runs, stop_games,
       kLevelPlay},
      {"a sport the user plays", [](AppState&, games::GameHost& h) { return games::start_sport_your_turn(h, 0); },
       sport_runs, stop_games, kLevelPlay},
      {"a sport the character plays alone", [](AppState&, games::GameHost& h) { return games::start_sport(h, 0); },
       sport_runs, stop_games, kLevelAppWindow},
      {"a show", [](AppState& a, games::GameHost&) { return act_start(a, acts::act::rocket); },
       [](AppState& a) { return act_is_running(a, acts::act::rocket); },
       [](AppState& a, games::GameHost&) { stop_running_shows(a); }, kLevelPlay},
      {"a trip (an act without a card)", [](AppState& a, games::GameHost&) { return act_start(a, acts::act::trip); },
       [](AppState& a) { return act_is_running(a, acts::act::trip); },
       [](AppState& a, games::GameHost&) { act_stop(a, acts::act::trip); }, kLevelAppWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ASSERT_EQ(app_window_level(*app), kLevelAppWindow) << "the app window starts on top";
    ASSERT_TRUE(c.start(*app, *gh));
    for (int i = 0; i < 3; ++i) frame();
    if (&c != &cases[0]) {
      ASSERT_TRUE(c.running(*app)) << "still running after a few passes";
    }
    EXPECT_EQ(app_window_level(*app), c.level);
    c.end(*app, *gh);
    for (int i = 0; i < 5 * 60 && c.running(*app); ++i) frame();
    ASSERT_FALSE(c.running(*app));
    frame();
    EXPECT_EQ(app_window_level(*app), kLevelAppWindow) << "back on top the pass after it ended";
  }
}

}  // namespace
}  // namespace zeppik
