// The trips through the real pass on a whole app over the fake platform: the act's start from the registry, its
// stage windows on the row, the figure hidden while it paints the character, its end and its lines; the walk's
// turn at the outer edge becoming a trip; stop_all_activity dropping the character from the trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/acts/registry.h"
#include "src/acts/trip.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/modes/homes/home_state.h"
#include "tests/acts/stage_host.h"
#include "tests/app/app_fixture.h"

namespace zeppik {
namespace {

// The private home of this test program is set up by weather_pass_test.cpp.

struct TripPass : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 860}, {1440, 2880, 0, 25, 1080, 1040}};
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.quirks = false;
    app->block.modes_intro_seen = true;
    for (int i = 0; i < 3 * 60; ++i) frame();
    if (app->home) {
      app->home->phase = homes::Phase::staying_away;
      app->home->phase_until = 1e9f;
    }
    set_motion(app->life.m, MotionState::idle);
    app->life.m.x = 200;
  }
  const acts::TripState* trip() { return app->acts->slots.running<acts::TripState>(acts::act::trip); }
};

TEST_F(TripPass, TheActStartsAcrossTheRowAndEnds) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::trip));
  ASSERT_TRUE(trip());
  EXPECT_TRUE(act_is_running(*app, acts::act::trip));
  const uint8_t kind = trip()->run->kind;
  EXPECT_EQ(app->say.bubble_line, std::string(acts::trip_catalogue()[kind].start_line));
  EXPECT_FLOAT_EQ(trip()->run->from_x, 70);
  EXPECT_FLOAT_EQ(trip()->run->to_x, 2880 - 70);
  frame();
  testing::StageHost stage;
  show_every_act_windows(*app, stage);
  ASSERT_EQ(stage.shown.size(), 2u);
  EXPECT_EQ(*stage.shown[0].settings.title, "Zeppik trip");
  EXPECT_EQ(*stage.shown[1].settings.position, (Vec2{1440, 0}));
  EXPECT_GT(stage.shown[0].shapes + stage.shown[1].shapes, 0u);
  life::DrawInputs in;
  Look copy;
  Painter under;
  EXPECT_FALSE(act_drawing(*app, in, copy, under));  // the trip paints the character, the figure is hidden
  for (int i = 0; i < 60 * 40 && trip(); ++i) frame(1.0f / 60);
  EXPECT_FALSE(trip());
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
  EXPECT_EQ(app->say.bubble_line, std::string(acts::trip_catalogue()[kind].end_line));
  EXPECT_NEAR(app->life.m.x, 2880 - 70 - 75, 1);
  EXPECT_EQ(app->life.m.facing, -1);
  stage.shown.clear();
  show_every_act_windows(*app, stage);
  EXPECT_TRUE(stage.shown.empty());
}

TEST_F(TripPass, TheTurnAtTheOuterEdgeBecomesATrip) {
  // The walk raises the edge chance at the outer edge; four draws in ten turn it into a trip.
  app->block.quirks = true;  // trips come only from a lively character
  bool started = false;
  for (int i = 0; i < 60 && !started; ++i) {
    set_motion(app->life.m, MotionState::idle);
    app->life.m.x = 0 + 25 - 75 - 2;
    app->life.m.facing = -1;
    app->life.m.run = false;
    app->say.talking_until = 0;
    frame(1.0f / 60);
    started = trip() != nullptr;
  }
  EXPECT_TRUE(started);
}

TEST_F(TripPass, StopAllActivityDropsTheCharacterFromTheTrip) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::trip));
  for (int i = 0; i < 60 * 3; ++i) frame(1.0f / 60);
  ASSERT_TRUE(trip());
  stop_all_activity(*app);
  EXPECT_FALSE(trip());
  EXPECT_EQ(app->life.m.state, MotionState::falling);
  for (int i = 0; i < 60; ++i) frame();
  testing::StageHost stage;
  show_every_act_windows(*app, stage);
  EXPECT_TRUE(stage.shown.empty());
}

}  // namespace
}  // namespace zeppik
