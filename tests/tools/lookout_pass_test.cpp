// The lookout in the program over the fake desktop: the chat's request at home and away, the permission answer,
// the flashlight's animal line into the transcript, a telescope whose captures all fail, the stroll's lookout as
// an activity, and the conditions of the spontaneous lookout at home.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "src/app/app.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/lookout_pass.h"
#include "src/app/lookout_ops.h"
#include "src/modes/homes/home_state.h"
#include "tests/app/app_fixture.h"
#include "src/app/say.h"
#include "src/tools/lookout.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct Lookout : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 900}};
    platform->windows = WindowList{{"Notes", 41, 100, 100, 700, 500}};
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.quirks = true;
    app->block.modes_intro_seen = true;
    frame();
    app->life_pass.windows = platform->windows.value();
    sit_at_home();
  }
  void sit_at_home() {
    app->home = homes::HomeState{};
    app->home->phase = homes::Phase::at_home;
    set_motion(app->life.m, MotionState::at_home, 5);
  }
  bool said(const std::string& line) const {
    for (const auto& l : transcript(*app))
      if (l.who == 0 && l.text == line) return true;
    return false;
  }
  // The lookout step alone, the run clock moved on by dt each time, for `seconds` or until `done`.
  template <typename Done>
  bool steps_until(Done done, float seconds, float dt = 1.0f / 30) {
    for (float t = 0; t < seconds; t += dt) {
      if (done()) return true;
      app->life.m.clock += dt;
      app->life.m.timer += dt;
      lookout_step(*app);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // The lookout step at a standing clock until `done`, for up to five seconds of real time (the capture worker).
  template <typename Done>
  bool settles(Done done) {
    for (int i = 0; i < 2500; ++i) {
      if (done()) return true;
      lookout_step(*app);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

TEST_F(Lookout, AwayFromHomeTheToolsAreAtHome) {
  set_motion(app->life.m, MotionState::idle);
  run_command(*app, chat::cmd::Lookout{0});
  EXPECT_TRUE(said("I keep my flashlight at home! Say \"go home\" and ask me again."));
  run_command(*app, chat::cmd::Lookout{1});
  EXPECT_TRUE(said("My telescope's at home! Say \"go home\" and ask me again."));
  // At home but only just arrived, or stepping out: the same.
  sit_at_home();
  app->life.m.timer = 0.5f;
  run_command(*app, chat::cmd::Lookout{0});
  EXPECT_FALSE(app->lookout->run);
  EXPECT_FALSE(said("Let's see what's out there..."));
}

TEST_F(Lookout, TheFlashlightAtHomeFindsItsAnimalAndTheLineReachesTheTranscript) {
  run_command(*app, chat::cmd::Lookout{0});
  ASSERT_TRUE(app->lookout->run);
  EXPECT_FALSE(app->lookout->run->telescope);
  EXPECT_FALSE(app->lookout->run->away_from_home);
  EXPECT_EQ(app->lookout->run->beam_points.size(), 6u);
  const float start = app->life.m.clock;
  const std::string line(tools::lookout_animal_line(app->lookout->run->animal));
  // A second request while it runs is ignored.
  run_command(*app, chat::cmd::Lookout{1});
  EXPECT_FALSE(app->lookout->run->telescope);
  ASSERT_TRUE(steps_until([&] { return said(line); }, 8));
  EXPECT_NEAR(app->life.m.clock - start, 7.05f, 0.05f);
  EXPECT_GT(app->life.m.alarmed_until, app->life.m.clock);
  ASSERT_TRUE(steps_until([&] { return !app->lookout->run; }, 6));
  EXPECT_NEAR(app->life.m.clock - start, 11.85f, 0.05f);
  EXPECT_NEAR(app->lookout->last_lookout_time, start, 1e-4f);
}

TEST_F(Lookout, LeavingHomeEndsIt) {
  run_command(*app, chat::cmd::Lookout{0});
  ASSERT_TRUE(app->lookout->run);
  app->home->stepping_out = true;
  lookout_step(*app);
  EXPECT_FALSE(app->lookout->run);
}

TEST_F(Lookout, ATelescopeWhoseCapturesAllFailEndsAtOnceWithoutItsLine) {
  platform->capture_colour.reset();  // no display: every capture fails
  run_command(*app, chat::cmd::Lookout{1});
  ASSERT_TRUE(app->lookout->run);
  EXPECT_TRUE(app->lookout->run->telescope);
  ASSERT_TRUE(settles([&] { return !app->lookout->run; }));
  EXPECT_EQ(app->life.m.clock, app->lookout->last_lookout_time);  // ended at once
  EXPECT_EQ(platform->captures.size(), 2u);
}

TEST_F(Lookout, ATelescopeReadsTheWindowAndSaysItsReadingLineAt9Point9) {
  platform->capture_colour = std::array<uint8_t, 3>{200, 200, 200};
  run_command(*app, chat::cmd::Lookout{1});
  ASSERT_TRUE(app->lookout->run);
  const float start = app->life.m.clock;
  ASSERT_TRUE(settles([&] { return app->lookout->run && app->lookout->run->captures_arrived; }));
  ASSERT_TRUE(app->lookout->run->captures[0].has_value());
  // The strip of the Notes window: y = 100 + clamp(150, 115, 220) = 250.
  EXPECT_FLOAT_EQ(app->lookout->run->targets[0].start.y, 250);
  ASSERT_TRUE(steps_until([&] { return app->lookout->run->line_said; }, 10));
  EXPECT_NEAR(app->life.m.clock - start, 9.9f, 0.05f);
  ASSERT_TRUE(steps_until([&] { return !app->lookout->run; }, 3));
  EXPECT_NEAR(app->life.m.clock - start, 12.2f, 0.05f);
}

TEST_F(Lookout, WithoutScreenPermissionTheTelescopeAsksAndStops) {
  platform->capture_access = false;
  platform->capture_access_after_asking = false;
  run_command(*app, chat::cmd::Lookout{1});
  EXPECT_FALSE(app->lookout->run);
  EXPECT_EQ(platform->capture_access_asked, 1);
  EXPECT_TRUE(said("I need permission to see the screen through my telescope: allow Zeppik to read the screen, then "
                   "ask me again."));
}

TEST_F(Lookout, TheStrollsLookoutRunsAsAnActivityAndLeavesTheCharacterIdle) {
  set_motion(app->life.m, MotionState::idle);
  app->block.motion = MotionChoice::Lively;
  app->lookout->last_lookout_time = app->life.m.clock - 200;
  lookout_command(*app);
  ASSERT_TRUE(app->lookout->run);
  EXPECT_TRUE(app->lookout->run->away_from_home);
  const auto& m = app->life.m;
  EXPECT_EQ(m.state, MotionState::activity);
  EXPECT_EQ(m.kind, app->lookout->run->telescope ? life::lookout_b : life::lookout_a);
  EXPECT_EQ(m.facing, app->lookout->run->facing);
  // The lookout's end puts the character back to idle.
  app->life.m.clock += 13;
  lookout_step(*app);
  EXPECT_FALSE(app->lookout->run);
  EXPECT_EQ(m.state, MotionState::idle);
  // Too soon after the last one, or calm: nothing.
  lookout_command(*app);
  EXPECT_FALSE(app->lookout->run);
  app->life.m.clock += 200;
  app->block.motion = MotionChoice::Calm;
  lookout_command(*app);
  EXPECT_FALSE(app->lookout->run);
}

TEST_F(Lookout, TheSpontaneousLookoutAtHomeNeedsItsConditions) {
  struct Case {
    const char* name;
    std::function<void(AppState&)> edit;
    bool starts;
  };
  const std::vector<Case> cases{
      {"all hold", [](AppState&) {}, true},
      {"window lasso off", [](AppState& a) { a.block.lasso_windows = false; }, false},
      {"user busy", [](AppState& a) { a.life_pass.life_in.user_idle = 5; }, false},
      {"work mode", [](AppState& a) { a.block.mode = AppMode::Work; }, false},
      {"calm motion", [](AppState& a) { a.block.motion = MotionChoice::Calm; }, false},
      {"desktop life off", [](AppState& a) { a.block.desktop_life = false; }, false},
      {"stepping out", [](AppState& a) { a.home->stepping_out = true; }, false},
      {"recent lookout", [](AppState& a) { a.lookout->last_lookout_time = a.life.m.clock + 1e4f; }, false},
  };
  for (const Case& c : cases) {
    sit_at_home();
    *app->lookout = tools::LookoutSide{};
    app->block.lasso_windows = true;
    app->block.desktop_life = true;
    app->block.mode = AppMode::Companion;
    app->block.motion = MotionChoice::Lively;
    app->life_pass.life_in.user_idle = 60;
    app->life.m.clock = 1000;
    app->lookout->last_lookout_time = -1e4f;
    c.edit(*app);
    // Checks every 20 s, each a one-in-four chance.
    bool started = false;
    for (int i = 0; i < 200 && !started; ++i) {
      app->life.m.clock += 21;
      app->life.glance = {};
      lookout_step(*app);
      started = app->lookout->run.has_value() && !app->lookout->run->away_from_home;
      if (!started && app->lookout->run) app->lookout->run.reset();
      if (c.name == std::string("recent lookout")) app->lookout->last_lookout_time = app->life.m.clock;
    }
    EXPECT_EQ(started, c.starts) << c.name;
    // Never checked again before 20 s have passed.
    if (!c.starts) {
      EXPECT_LE(app->lookout->next_lookout_check, app->life.m.clock + 20) << c.name;
    }
  }
}

}  // namespace
}  // namespace zeppik
