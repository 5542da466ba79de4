// Home life through the real pass: the executor's home arms, the replies, and a drag of the home window saved in
// memory.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/app_fixture.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/home_windows.h"
#include "src/modes/homes/home_life.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/app/app_window_state.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct HomesPass : testing::AppFixture {
  HomesPass() {
    app = build_app_state(platform, SysClock::now(), MonoClock::now());
    // Seeded after the state is built and before its first pass, so random choices repeat from run
    // to run.
    app->rng.s = 0x2545F4914F6CDD1Dull;
  }
  std::string last_line() const { return transcript(*app).empty() ? "" : transcript(*app).back().text; }
  // A missing file reads as empty text. A check that something is absent would then pass for the
  // wrong reason, so pair it with one that something is present.
  std::string memory_text() const {
    std::ifstream f(memory_file());
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
};

// The home is empty until a pass has run, so each test calls frame() before touching it.
TEST_F(HomesPass, TheFirstPassPlacesTheHomeAndGoHomeHeadsThere) {
  frame();
  ASSERT_TRUE(app->home);
  app->home->phase = homes::Phase::staying_away;
  // A deadline 1000 seconds off means that only the command can end the staying away.
  app->home->phase_until = app->life.m.clock + 1000;
  run_command(*app, chat::cmd::GoHome{});
  const std::string line = last_line();
  EXPECT_TRUE(line == "Okay, heading home to my bench!" || line == "Home sweet home, here I come!" ||
              line == "Back to my bench!")
      << line;
  EXPECT_EQ(app->home->phase, homes::Phase::heading_home);
}

// In Work mode the command gives its answer but must leave the phase alone.
TEST_F(HomesPass, GoHomeInWorkModeOnlyAnswers) {
  frame();
  app->block.mode = AppMode::Work;
  app->home->phase = homes::Phase::staying_away;
  run_command(*app, chat::cmd::GoHome{});
  EXPECT_EQ(last_line(), "I'm at my desk while it's Work mode. Home's for after work!");
  EXPECT_EQ(app->home->phase, homes::Phase::staying_away);
}

TEST_F(HomesPass, AnUnknownHomeNeverReachesMemoryTxt) {
  frame();
  run_command(*app, chat::cmd::SetHome{"igloo"});
  EXPECT_EQ(last_line(), "I don't know that home, so I'm keeping my bench.");
  run_command(*app, chat::cmd::SetHome{"moon"});
  EXPECT_EQ(last_line(), "My home's the moon swing now!");
  EXPECT_EQ(app->home->kind, 4u);
  // Writes the file now, so the check below does not depend on when the next save falls due.
  save_state_file_now(*app);
  const std::string text = memory_text();
  EXPECT_NE(text.find("home = moon\n"), std::string::npos);
  EXPECT_EQ(text.find("igloo"), std::string::npos);
}

TEST_F(HomesPass, ADraggedHomeIsSavedWithOneDecimalAndPlacedThereAfterARestart) {
  frame();
  ASSERT_TRUE(app->home);
  // Position reports count as drags only once the window is placed; before that they are taken as
  // the window still finding its place.
  app->home->window_placed = true;
  const Vec2 a = homes::home_anchor(app->home, app->life, app->life_pass.life_in);
  adopt_home_window_report(*app, SceneWindowReport{Vec2{a.x + 300.25f, a.y}, true, false});
  ASSERT_TRUE(app->block.bench);
  save_state_file_now(*app);
  const std::string expected = "bench = " + std::to_string(static_cast<int>(a.x + 300.25f)) + ".3,";
  EXPECT_NE(memory_text().find(expected), std::string::npos) << memory_text();
  // A new run reads the place back and puts the home there.
  auto again = build_app_state(platform, SysClock::now(), MonoClock::now());
  testing::FakeHost host2;
  host2.next_input.dt = 1.0f / 60;
  ui_pass(*again, host2);
  ASSERT_TRUE(again->home);
  // One saved decimal can be off by up to 0.05, hence the tolerance.
  EXPECT_NEAR(again->home->position.x, app->home->position.x, 0.05);
  EXPECT_NEAR(again->home->position.y, app->home->position.y, 0.05);
}

TEST_F(HomesPass, ADoubleClickOnTheHomeOpensTheAppWindow) {
  frame();
  app->app_window->open = false;
  // No position and no hold, only the double click, so nothing but the window's opening can
  // follow.
  adopt_home_window_report(*app, SceneWindowReport{std::nullopt, false, true});
  EXPECT_TRUE(app->app_window->open);
}

}  // namespace
}  // namespace zeppik
