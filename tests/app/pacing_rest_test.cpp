// The pacing: the stepped rest and the reduce-motion reading.
#include "tests/app/pacing_fixture.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

// At a rest whose pictures move only from rest step to rest step the pass waits for the clock's next step (2 ms
// into it), past the pacing rate; whatever else is on screen or under way keeps the pacing rate.
TEST(Pacing, AtASteppedRestThePassWaitsForTheNextRestStep) {
  const MonoTime t0 = MonoTime{} + std::chrono::hours(2);
  auto sitting = [&] {
    auto app = std::make_unique<AppState>();
    app->life.m.state = MotionState::activity;  // sitting: 1/12 s
    app->life.m.clock = 20.013f;
    app->life_pass.draw_memory.stepped = true;
    app->app_window->open = false;
    start_declared_windows(*app);
    finish_pacing(*app, t0);
    return app;
  };
  const auto rest_step = std::chrono::microseconds(100000 - 13000 + 2000);
  {
    auto app = sitting();
    EXPECT_NEAR(pacing_rest(*app, 0, t0).count(), std::chrono::nanoseconds(rest_step).count(), 2000);
    EXPECT_EQ(pacing_rest(*app, 1, t0), kInputInterval) << "input in this pass";
  }
  const auto kSit = std::chrono::nanoseconds(83333336);
  struct Case {
    const char* what;
    std::function<void(AppState&)> change;
  };
  const Case cases[] = {
      {"a picture that is not stepped", [](AppState& a) { a.life_pass.draw_memory.stepped = false; }},
      {"a reply being thought", [](AppState& a) { a.chat_side->engine.chat.pending_reply.emplace(); }},
      {"the app window", [](AppState& a) { a.app_window->open = true; }},
      {"the right-click menu", [](AppState& a) { a.controls.context_menu.open = true; }},
      {"another window", [](AppState& a) { a.levels->declared_windows.push_back({viewport_id("ball"), "Ball"}); }},
      {"hidden", [](AppState& a) { a.life_pass.hidden = true; }},
      {"an activity at home", [](AppState& a) {
         a.life.m.state = MotionState::at_home;
         a.life.m.timer = 5;
         a.home.emplace();
         a.home->activity = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto app = sitting();
    c.change(*app);
    EXPECT_LE(pacing_rest(*app, 0, t0), kSit);
  }
  // A line said in its bubble beside the sitting character: the rest step still.
  {
    auto app = sitting();
    app->say.bubble_line = "Hello";
    app->say.bubble_until = app->life.m.clock + 2;
    app->levels->declared_windows.push_back({viewport_id("bubble"), "bubble"});
    EXPECT_NEAR(pacing_rest(*app, 0, t0).count(), std::chrono::nanoseconds(rest_step).count(), 2000);
  }
  // The app window open and at rest (nothing reaches it, nothing on it moves): the rest step, or its own next frame
  // (its cursor's blink) when that comes first.
  {
    auto app = sitting();
    app->app_window->open = true;
    app->app_window->resting = true;
    app->app_window->frame_due_in = 1.0;
    app->levels->declared_windows.push_back({ui::app_window_id(), "Talk to Zeppik"});
    EXPECT_NEAR(pacing_rest(*app, 0, t0).count(), std::chrono::nanoseconds(rest_step).count(), 2000);
    app->app_window->frame_due_in = 0.04;
    EXPECT_NEAR(pacing_rest(*app, 0, t0).count(), 40'000'000, 2000);
    app->app_window->frame_due_in = 0.001;
    EXPECT_EQ(pacing_rest(*app, 0, t0), kInputInterval) << "never sooner than the full rate";
    app->app_window->resting = false;
    EXPECT_LE(pacing_rest(*app, 0, t0), kSit) << "not at rest: the pacing rate";
  }
  // Seated at home with nothing under way, the home's scene beside it: the rest step again.
  auto app = sitting();
  app->life.m.state = MotionState::at_home;
  app->life.m.timer = 5;
  app->home.emplace();
  app->levels->declared_windows.push_back({viewport_id(homes::home_kind(app->home->kind).id), "home"});
  EXPECT_NEAR(pacing_rest(*app, 0, t0).count(), std::chrono::nanoseconds(rest_step).count(), 2000);
}

TEST(Pacing, TheNextRestStepIsAtMostOneStepAway) {
  struct Case {
    float clock;
    double wait_ms;
  };
  for (const Case& c : {Case{20.01f, 92}, Case{20.05f, 52}, Case{20.099f, 3}, Case{-1, 100}}) {
    SCOPED_TRACE(c.clock);
    using Ms = std::chrono::duration<double, std::milli>;
    EXPECT_NEAR(Ms(until_next_rest_step(c.clock)).count(), c.wait_ms, 0.01);
  }
  EXPECT_EQ(until_next_rest_step(NAN).count(), 0);
}

TEST(ReduceMotion, ReadAgainAfterFiveSeconds) {
  AppState app;
  EXPECT_TRUE(reduce_motion_due(app)) << "the first pass reads it";
  app.life_pass.reduce_motion_read_at = 10;
  app.life.m.clock = 15;
  EXPECT_FALSE(reduce_motion_due(app));
  app.life.m.clock = 15.1f;
  EXPECT_TRUE(reduce_motion_due(app));
}

}  // namespace
}  // namespace zeppik
