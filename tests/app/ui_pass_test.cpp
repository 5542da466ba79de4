#include "src/app/ui_pass.h"
#include "src/app/app_state.h"

#include <gtest/gtest.h>

#include <numeric>

#include "src/app/frame_input.h"
#include "tests/app/fake_host.h"

namespace zeppik {
namespace {

using testing::FakeHost;

struct PassFixture : ::testing::Test {
  AppState app;
  FakeHost host;

  // One frame: time passes, then the pass runs with this frame's input.
  bool frame(RootInput in = {}, float dt = 1.0f / 60) {
    in.dt = dt;
    host.next_input = in;
    host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
    host.steps.clear();
    return ui_pass(app, host);
  }
  static RootInput esc() {
    RootInput in;
    in.pressed.set(key_index(Key::Escape));
    in.event_count = 1;
    return in;
  }
};

TEST_F(PassFixture, AFullPassRunsEveryStepInOrderAndAsksForTheNextFrame) {
  EXPECT_TRUE(frame());
  std::vector<int> all(kPassSteps);
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(host.steps, all);
  EXPECT_EQ(host.repaints, 1);
  EXPECT_FALSE(host.painter.shapes().empty()) << "the character is drawn";
  // The first pass moves the root window to the character and keeps it above other windows.
  ASSERT_EQ(host.count(ViewportCommand::Kind::OuterPosition), 1);
  EXPECT_EQ(host.count(ViewportCommand::Kind::WindowLevel), 1);
  EXPECT_FLOAT_EQ(app.life.m.clock, 1.0f / 60);

  host.commands.clear();
  set_motion(app.life.m, MotionState::at_desk);  // a character that does not move
  EXPECT_TRUE(frame());
  EXPECT_TRUE(host.commands.empty()) << "nothing changed, nothing is sent";
}

TEST_F(PassFixture, AHiddenCharacterEndsThePassAtOnce) {
  app.life_pass.hidden = true;
  EXPECT_FALSE(frame(esc()));
  EXPECT_EQ(host.steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(host.repaints, 0);
  EXPECT_TRUE(host.commands.empty());
  EXPECT_EQ(app.life.m.clock, 0) << "timers stand still while hidden";
  EXPECT_FALSE(app.controls.quit_armed);
}

TEST_F(PassFixture, DoubleEscWithinFiveSecondsClosesAfterFiveRearms) {
  ASSERT_TRUE(frame(esc()));
  EXPECT_TRUE(app.controls.quit_armed);
  // 5.1 s of frames later the second Esc only asks again.
  for (int i = 0; i < 51; ++i) frame({}, 0.1f);
  EXPECT_TRUE(frame(esc()));
  EXPECT_EQ(host.count(ViewportCommand::Kind::Close), 0);
  // Within the new window it closes, and the pass ends without pacing.
  for (int i = 0; i < 20; ++i) frame({}, 0.1f);
  int repaints = host.repaints;
  EXPECT_FALSE(frame(esc()));
  EXPECT_EQ(host.steps.back(), 6);
  EXPECT_EQ(host.count(ViewportCommand::Kind::Close), 1);
  EXPECT_EQ(host.repaints, repaints);
}

TEST_F(PassFixture, RootFollowsACreepingCharacter) {
  frame();
  set_motion(app.life.m, MotionState::at_desk);  // only the test moves it
  host.commands.clear();
  app.life.m.x += 0.2f;
  frame();
  EXPECT_EQ(host.count(ViewportCommand::Kind::OuterPosition), 0);
  app.life.m.x += 0.2f;
  frame();
  ASSERT_EQ(host.count(ViewportCommand::Kind::OuterPosition), 1);
  EXPECT_FLOAT_EQ(host.commands.back().second.vec.x, app.life.m.x);
}

TEST_F(PassFixture, PerfLineGoesToStandardErrorWhenEnabled) {
  app.frame.perf.enabled = true;
  for (int i = 0; i < 49; ++i) frame({}, 0.1f);
  EXPECT_TRUE(host.error_lines.empty());
  for (int i = 0; i < 3; ++i) frame({}, 0.1f);
  ASSERT_EQ(host.error_lines.size(), 1u);
  EXPECT_EQ(host.error_lines[0].rfind("fps=", 0), 0u);
}

TEST_F(PassFixture, ALongFrameIsClampedForTheNextPass) {
  frame({}, 2.0f);
  EXPECT_FLOAT_EQ(app.frame.last_frame_time, 0.1f);
  EXPECT_FLOAT_EQ(app.life.m.clock, 0.1f) << "the run clock never jumps more than 0.1 s";
}

}  // namespace
}  // namespace zeppik
