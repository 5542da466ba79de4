// The games in the real pass over the fake platform: the arcade windows of a game over three displays, the focus
// of the main one, the character's window letting the pointer through, the chat's and the menu's starts, and the
// stop of everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app_window_pass.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/games_pass.h"
#include "src/app/games_ops.h"
#include "src/ui/fun_page.h"
#include "src/games/fishing.h"
#include "src/games/running.h"
#include "src/games/sky.h"
#include "src/games/sport.h"
#include "tests/app/app_fixture.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/weather/state.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Records the windows each pass declares.
struct WindowHost : testing::FakeHost {
  std::vector<std::pair<ViewportId, std::string>> shown;
  void show_window(ViewportId id, const ViewportSettings& decl, const std::function<void(Painter&)>& paint) override {
    shown.emplace_back(id, decl.title.value_or(""));
    Painter p;
    paint(p);
  }
};

struct GamesPass : ::testing::Test {
  testing::TempDir tmp;
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  WindowHost host;
  std::unique_ptr<AppState> app;

  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    platform->use_folders_under(tmp.path());
    platform->screens = {{0, 1440, 0, 25, 900, 860}, {1440, 2880, 0, 25, 900, 860}, {2880, 4320, 0, 25, 900, 860}};
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.quirks = false;
    app->block.modes_intro_seen = true;
    frame();
    if (app->home) {
      app->home->phase = homes::Phase::staying_away;
      app->home->phase_until = 1e9f;
    }
    set_motion(app->life.m, MotionState::idle);
  }
  void frame(float dt = 1.0f / 60) {
    host.shown.clear();
    host.commands.clear();
    host.next_input = RootInput{};
    host.next_input.dt = dt;
    host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
    ui_pass(*app, host);
  }
  std::vector<std::string> said_since(std::size_t from) const {
    std::vector<std::string> out;
    const auto& t = app->chat_side->engine.chat.transcript;
    for (std::size_t i = from; i < t.size(); ++i)
      if (t[i].who == 0) out.push_back(t[i].text);
    return out;
  }
  std::size_t said_count() const { return app->chat_side->engine.chat.transcript.size(); }
  // Sends a message in the chat with the character on the floor at 300 and gives the reply its frames until `done`;
  // returns where the transcript stood before it.
  std::size_t ask_in_chat(const std::string& message, const std::function<bool()>& done) {
    app->life.m.x = 300;
    frame();
    const std::size_t from = said_count();
    app->chat_side->engine.chat.input = message;
    send_chat_input(*app);
    for (int i = 0; i < 100 && !done(); ++i) frame(0.05f);
    return from;
  }
  std::vector<ViewportId> arcade_windows() const {
    std::vector<ViewportId> ids;
    for (const auto& [id, title] : host.shown)
      if (title == "Zeppik game") ids.push_back(id);
    return ids;
  }
  int focus_commands(ViewportId id) const {
    int n = 0;
    for (const auto& [to, c] : host.commands) n += to == id && c.kind == ViewportCommand::Kind::Focus;
    return n;
  }
};

TEST_F(GamesPass, AGameOverThreeDisplaysHasItsWindowsAndFocusesOnlyTheMainOne) {
  // The character stands on the middle display.
  app->life.m.x = 2000;
  frame();
  ASSERT_EQ(app->life.m.screen_index, 1u);
  play_game_from_ui(*app, 0);
  ASSERT_TRUE(app->games->game);
  app->games->game->displays = {0, 1, 2};  // as a game over the row of displays has them
  frame();
  const std::vector<ViewportId> want{viewport_id("arcade", 0), viewport_id("arcade"), viewport_id("arcade", 2)};
  EXPECT_EQ(arcade_windows(), want);
  EXPECT_EQ(focus_commands(viewport_id("arcade")), 1);
  EXPECT_EQ(focus_commands(viewport_id("arcade", 0)), 0);
  EXPECT_EQ(focus_commands(viewport_id("arcade", 2)), 0);
  // Focus is asked for once, in the first frame.
  frame();
  EXPECT_EQ(arcade_windows().size(), 3u);
  EXPECT_EQ(focus_commands(viewport_id("arcade")), 0);
}

TEST_F(GamesPass, TheCharacterLetsThePointerThroughWhileAGameIsOn) {
  app->life.m.x = 300;
  frame();
  play_game_from_ui(*app, 1);
  frame();
  const auto passthrough = [&](bool on) {
    return std::count_if(host.commands.begin(), host.commands.end(), [&](const auto& c) {
      return c.first == kRootViewportId && c.second.kind == ViewportCommand::Kind::MousePassthrough &&
             c.second.flag == on;
    });
  };
  EXPECT_EQ(passthrough(true), 1);
  EXPECT_EQ(arcade_windows().size(), 1u);
  EXPECT_EQ(app->life.m.state, MotionState::playing_game);
  stop_all_activity(*app);
  frame();
  EXPECT_FALSE(app->games->game);
  EXPECT_EQ(passthrough(false), 1);
  EXPECT_TRUE(arcade_windows().empty());
}

TEST_F(GamesPass, AChatRequestStartsTheGameAndARefusalSaysSo) {
  app->life.m.x = 300;
  frame();
  const std::size_t from = said_count();
  run_command(*app, chat::Command(chat::cmd::PlayGame{1}));
  ASSERT_TRUE(app->games->game);
  EXPECT_EQ(app->games->game->game, 1);
  frame();
  set_motion(app->life.m, MotionState::held);
  app->games->game.reset();
  run_command(*app, chat::Command(chat::cmd::PlayGame{0}));
  EXPECT_FALSE(app->games->game);
  const auto said = said_since(from);
  EXPECT_NE(std::find(said.begin(), said.end(), "Catch the Stars! Lead the way with the mouse!"), said.end());
  EXPECT_NE(std::find(said.begin(), said.end(), "Let me finish what I'm doing first!"), said.end());
}

TEST_F(GamesPass, TheGameRunsFrameByFrameInThePass) {
  app->life.m.x = 300;
  frame();
  play_game_from_ui(*app, 0);
  const float started = app->games->game->started_at;
  for (int i = 0; i < 180; ++i) frame();
  ASSERT_TRUE(app->games->game);
  EXPECT_NEAR(app->life.m.clock - started, 3, 0.1);
  const auto& g = games::own_state_as<games::SkyGameState>(*app->games->game->state);
  EXPECT_FALSE(g.falling.empty());
  EXPECT_EQ(app->life.m.state, MotionState::playing_game);
}

// The header says what is going on: a game is played, a ride is ridden, neither is "putting on a show".
TEST_F(GamesPass, TheHeadersStatusNamesAGameAndARide) {
  app->life.m.x = 300;
  frame();
  play_game_from_ui(*app, 0);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_TRUE(app->games->game);
  EXPECT_EQ(ui::status_line_text(header_status_facts(*app)), "Companion mode · playing a game");
  stop_all_activity(*app);
  frame();
  set_motion(app->life.m, MotionState::idle);
  run_command(*app, chat::Command(chat::cmd::StartRide{1}));
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(app->games->ride.active, 0);
  EXPECT_EQ(ui::status_line_text(header_status_facts(*app)), "Companion mode · out for a ride");
  stop_all_activity(*app);
  frame();
  EXPECT_NE(ui::status_line_text(header_status_facts(*app)), "Companion mode · out for a ride");
}

TEST_F(GamesPass, TheGamePosesAndArmsTheCharacter) {
  app->life.m.x = 300;
  frame();
  play_game_from_ui(*app, 0);
  life::DrawInputs in;
  fill_game_draw_inputs(*app, in);
  ASSERT_TRUE(in.game_pose);
  EXPECT_EQ(in.game_prop.kind, 20u);  // the toy gun
  EXPECT_FLOAT_EQ(in.game_pose(1).arm2_shoulder, -0.4f);
}

TEST_F(GamesPass, EachSportStartsFromTheChatsCommandWithItsOwnLine) {
  app->life.m.x = 300;
  frame();
  const char* intro[] = {"Let's shoot some hoops!", "Penalty shootout time!", "Fore! Time for a hole of golf.",
                         "Let's go bowling!"};
  for (uint8_t k = 0; k < 4; ++k) {
    end_all_play(*app);
    set_motion(app->life.m, MotionState::idle);
    const std::size_t from = said_count();
    run_command(*app, chat::Command(chat::cmd::PlaySport{k}));
    ASSERT_TRUE(app->games->sport) << int(k);
    EXPECT_EQ(app->games->sport->sport, k);
    const auto said = said_since(from);
    EXPECT_NE(std::find(said.begin(), said.end(), intro[k]), said.end()) << int(k);
    EXPECT_EQ(std::find(said.begin(), said.end(), kSportNotHereLine), said.end());
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(app->games->sport) << int(k);
  }
  // The Fun page lists the four in catalogue order.
  const ui::FunGamesModel m = fun_games_model(*app);
  ASSERT_EQ(m.sports.size(), 4u);
  EXPECT_EQ(m.sports[2].title, "Golf");
}

// Asked in the chat, a sport opens with the chat's answer alone: neither that line nor the sport's intro (golf's
// two lines both begin with "Fore!") follows it a second time.
TEST_F(GamesPass, ASportAskedForInTheChatOpensWithOneLine) {
  const struct {
    const char* message;
    uint8_t sport;
  } cases[] = {{"let's play basketball", 0}, {"let's play soccer", 1}, {"let's play golf", 2},
               {"let's go bowling", 3},      {"i'll putt, let's golf", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Both of a sport's chat lines are drawn across the seeds.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      SetUp();
      app->rng.s = 0x9E3779B97F4A7C15ull * seed;
      const std::size_t from = ask_in_chat(c.message, [&] { return app->games->sport.has_value(); });
      ASSERT_TRUE(app->games->sport);
      EXPECT_EQ(app->games->sport->sport, c.sport);
      for (int i = 0; i < 30; ++i) frame();
      const auto said = said_since(from);
      const auto openings = std::count_if(said.begin(), said.end(),
                                          [&](const std::string& s) { return games::opens_sport(c.sport, s); });
      EXPECT_EQ(openings, 1) << ::testing::PrintToString(said);
    }
  }
}

TEST_F(GamesPass, ASnowRideEndsTheRunningWeatherStartsSnowAndSeatsTheCharacterOnItsBoard) {
  app->life.m.x = 300;
  frame();
  run_command(*app, chat::Command(chat::cmd::StartWeather{3}));  // rain
  frame();
  ASSERT_TRUE(app->weather->running);
  const std::size_t from = said_count();
  run_command(*app, chat::Command(chat::cmd::StartRide{0}));
  EXPECT_EQ(app->life.m.state, MotionState::riding);
  EXPECT_TRUE(app->weather->running);
  EXPECT_EQ(app->weather->effect, 15);
  EXPECT_NEAR(app->weather->end_time - app->life.m.clock, 36, 0.01);
  const float x0 = app->life.m.x;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(app->life.m.state, MotionState::riding);
  EXPECT_NE(app->life.m.x, x0);
  life::DrawInputs in;
  fill_game_draw_inputs(*app, in);
  ASSERT_TRUE(in.ride_pose);
  EXPECT_FLOAT_EQ(in.ride_pose(0).hip_y, 108);
  EXPECT_EQ(in.game_prop.kind, 5u);  // the snowboard
  ASSERT_TRUE(in.ride_tilt);
  // The whole ride: it ends with its line, on the ground.
  for (int i = 0; i < 60 * 18 && app->games->ride.active; ++i) frame();
  EXPECT_EQ(app->games->ride.active, 0u);
  EXPECT_NE(app->life.m.state, MotionState::riding);
  const auto said = said_since(from);
  EXPECT_NE(std::find(said.begin(), said.end(), "Gnarly! That was awesome!"), said.end());
  // A second snow ride while the snow still falls does not restart it.
  set_motion(app->life.m, MotionState::idle);
  const float end = app->weather->end_time;
  run_command(*app, chat::Command(chat::cmd::StartRide{1}));
  EXPECT_EQ(app->life.m.state, MotionState::riding);
  EXPECT_FLOAT_EQ(app->weather->end_time, end);
  // Stopping everything ends the ride silently.
  stop_all_activity(*app);
  frame();
  EXPECT_EQ(app->games->ride.active, 0u);
  EXPECT_NE(app->life.m.state, MotionState::riding);
}

TEST_F(GamesPass, TheSurfRideRaisesTheWater) {
  app->life.m.x = 300;
  frame();
  run_command(*app, chat::Command(chat::cmd::StartRide{3}));
  ASSERT_EQ(app->life.m.state, MotionState::riding);
  for (int i = 0; i < 60 * 3; ++i) frame();
  EXPECT_GT(app->weather->water_depth, 35);
}

TEST_F(GamesPass, TheSportVisitorStartsASportOrTheSkateboard) {
  std::size_t visitor = acts::kActCount;
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (const acts::VisitorAct* v = acts::visitor_of(n); v && v->kind == acts::VisitorKind::sport) visitor = n;
  ASSERT_LT(visitor, acts::kActCount);
  ASSERT_TRUE(act_available(visitor));
  app->life.m.x = 300;
  frame();
  bool sport = false, ride = false;
  for (int i = 0; i < 60 && !(sport && ride); ++i) {
    end_all_play(*app);
    app->games->ride = {};
    set_motion(app->life.m, MotionState::idle);
    act_start(*app, visitor);
    if (app->games->sport) sport = true;
    if (app->games->ride.active) {
      ride = true;
      EXPECT_EQ(app->games->ride.ride_index, 2);
      EXPECT_EQ(app->life.m.state, MotionState::riding);
      EXPECT_FALSE(app->games->sport);
    }
  }
  EXPECT_TRUE(sport);
  EXPECT_TRUE(ride);
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// The four later games asked for in the chat: the reply is one of the game's chat lines, the game starts with its
// intro line and its windows (Dogfight's on all three displays), and it runs frame by frame.
TEST_F(GamesPass, TheLaterGamesStartFromTheChat) {
  struct Case {
    std::string message;
    uint8_t game;
    std::size_t windows;
    std::string intro;
  } cases[] = {
      {"let's play bandit bonk", 2, 1, "Bandit Bonk! Bonk 'em when they pop up!"},
      {"balloon pump game", 3, 1, "Balloon Pump! Hold to pump... but not too much!"},
      {"let's go fishing", 4, 1, "Gone fishing! Let me find a good spot..."},
      {"play dogfight", 5, 3, "Scramble! Bandits incoming! I'll watch your six from down here."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    const std::size_t from = ask_in_chat(c.message, [&] { return app->games->game.has_value(); });
    ASSERT_TRUE(app->games->game);
    EXPECT_EQ(app->games->game->game, c.game);
    for (int i = 0; i < 60; ++i) frame();
    ASSERT_TRUE(app->games->game);
    EXPECT_EQ(arcade_windows().size(), c.windows);
    const auto said = said_since(from);
    EXPECT_NE(std::find(said.begin(), said.end(), c.intro), said.end());
    EXPECT_EQ(std::find(said.begin(), said.end(), std::string(kGameNotHereLine)), said.end());
    const auto lines = games::game_entry(c.game).game_chat_lines();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& s) {
      return std::find(lines.begin(), lines.end(), s) != lines.end();
    }));
  }
}

// Fishing climbs its rock in the pass, reaches its first cast, and once the game is stopped the rock is gone and
// the character is back on the floor.
TEST_F(GamesPass, FishingClimbsItsRockAndLeavesItAfterwards) {
  app->life.m.x = 300;
  frame();
  play_game_from_ui(*app, 4);
  ASSERT_TRUE(app->games->game);
  const auto& g = games::own_state_as<games::FishingState>(*app->games->game->state);
  ASSERT_TRUE(g.on_rock);
  for (int i = 0; i < 5 * 60 && g.phase == games::getting_there; ++i) frame();
  ASSERT_TRUE(app->games->game);
  EXPECT_EQ(g.phase, games::casting);
  EXPECT_EQ(app->life.m.state, MotionState::playing_game);
  ASSERT_TRUE(app->life.m.ledge);
  EXPECT_FLOAT_EQ(app->life.m.ledge->top, g.rock_top);
  EXPECT_NEAR(app->life.m.y, g.rock_top - 165, 1);
  stop_games_from_ui(*app);
  for (int i = 0; i < 3 * 60; ++i) frame();
  EXPECT_FALSE(app->games->game);
  EXPECT_FALSE(app->life.m.ledge);
  EXPECT_NEAR(app->life.m.y, 860 - 170, 1);
}

}  // namespace
}  // namespace zeppik
