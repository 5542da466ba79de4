// The second set of shows through the real pass on a whole app over the fake platform: each asked for in the chat
// starts, shows its stage windows with something painted on them, and ends with the stop-show button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/modes/homes/home_state.h"
#include "tests/acts/stage_host.h"
#include "tests/app/app_fixture.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct Shows : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 860}};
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
    app->life.m.x = 300;
  }
};

TEST_F(Shows, EachStartsFromTheChatShowsItsStageAndStops) {
  struct Case {
    std::size_t act;
    const char* message;
    const char* title;
    bool performs;  // the eagle takes the character only while carrying it
    int frames = 120;  // until something is painted (the Kaiju's foot comes after the rumble)
  };
  const Case cases[] = {
      {acts::act::stone, "throw a stone", "Zeppik stone", true},
      {acts::act::rocket, "launch a rocket", "Zeppik rocket", true},
      {acts::act::cannon, "human cannonball", "Zeppik cannon", true},
      {acts::act::bmx, "bmx show", "Zeppik BMX", true},
      {acts::act::swing, "zeppik swing", "Zeppik swing", true},
      {acts::act::tightrope, "tightrope walk", "Zeppik tightrope", true},
      {acts::act::eagle, "is that an eagle", "Zeppik eagle", false},
      {acts::act::kaiju, "kaiju", "Zeppik kaiju", true, 300},
      {acts::act::tornado, "a tornado", "Zeppik tornado", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SetUp();
    app->chat_side->engine.chat.input = c.message;
    send_chat_input(*app);
    for (int i = 0; i < 200 && !act_is_running(*app, c.act); ++i) frame(0.05f);
    ASSERT_TRUE(act_is_running(*app, c.act));
    for (int i = 0; i < c.frames; ++i) frame();
    if (c.performs) {
      EXPECT_EQ(app->life.m.state, MotionState::performing_act);
    }
    testing::StageHost stage;
    show_every_act_windows(*app, stage);
    ASSERT_FALSE(stage.shown.empty());
    EXPECT_EQ(*stage.shown[0].settings.title, c.title);
    EXPECT_GT(stage.shown[0].shapes, 0u);
    stop_running_shows(*app);
    for (int i = 0; i < 5 * 60 && any_act_running(*app); ++i) frame();
    EXPECT_FALSE(any_act_running(*app));
    EXPECT_NE(app->life.m.state, MotionState::performing_act);
  }
}

}  // namespace
}  // namespace zeppik
