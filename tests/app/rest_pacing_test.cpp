// The pass at a rest that moves from rest step to rest step, through the real pass: it waits for the next step
// instead of coming at the pacing rate, and shows what passes at 60 a second show.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "src/app/app_state.h"
#include "src/figure/figure.h"
#include "src/figure/rest_cycle.h"
#include "tests/app/life_world.h"
#include "src/app/app_window_state.h"
#include "src/app/pacing.h"

namespace zeppik {
namespace {

using testing::LifeWorld;

KeySet key(Key k) {
  KeySet s;
  s.set(key_index(k));
  return s;
}

// A seeded world with the app window closed that walks a second and is then told to sit down (the S key).
void sit_down(LifeWorld& w) {
  w.app.app_window->open = false;  // as the program runs all day
  w.run(1);
  w.frame(1.0f / 60, key(Key::S));
  ASSERT_TRUE(life::in_activity(w.app.life.m, life::sit)) << "the S key did not sit the character down";
}

// The pose shown at each rest step of the clock, as the pass drew it.
using StepPoses = std::map<int64_t, figure::Pose>;
void note(StepPoses& poses, const AppState& app) {
  const auto step = static_cast<int64_t>(figure::rest_step_index(app.life.m.clock));
  if (app.life_pass.draw_memory.last_pose) poses[step] = *app.life_pass.draw_memory.last_pose;
}

// One pass that the host brings when the last one asked for it: its frame time is the wait it asked for.
void paced_pass(LifeWorld& w) {
  const std::size_t before = w.host.sleeps.size();
  RootInput in = w.host.next_input;
  in.dt = before ? std::chrono::duration<float>(w.host.sleeps.back()).count() : 1.0f / 60;
  in.pressed = {};
  w.host.next_input = in;
  ui_pass(w.app, w.host);
}

TEST(RestPacing, ASittingCharacterIsPaintedOnceARestStepWithTheSamePosesAsAtSixtyASecond) {
  LifeWorld sixty, paced;
  sit_down(sixty);
  sit_down(paced);
  ASSERT_EQ(sixty.app.life.m.clock, paced.app.life.m.clock) << "the two runs part before the sit";
  StepPoses at_sixty, at_steps;
  // Past the sit's first 0.25 s (the pose fades into it at the frame rate), through most of its ten seconds.
  sixty.run(0.3f);
  for (int i = 0; i < 18; ++i) paced.frame(1.0f / 60);
  ASSERT_TRUE(paced.app.life_pass.draw_memory.stepped);
  const std::size_t waits_before = paced.host.sleeps.size();
  const float start = paced.app.life.m.clock;
  int passes = 0;
  while (paced.app.life.m.clock < start + 8) {
    paced_pass(paced);
    note(at_steps, paced.app);
    ++passes;
  }
  while (sixty.app.life.m.clock < start + 8) {
    sixty.frame(1.0f / 60);
    note(at_sixty, sixty.app);
  }
  EXPECT_TRUE(life::in_activity(paced.app.life.m, life::sit));
  // About ten passes a second, each waiting for the next step (never longer than one).
  EXPECT_LE(passes, 8 * 10 + 2);
  EXPECT_GE(passes, 8 * 10 - 2);
  for (std::size_t i = waits_before + 1; i < paced.host.sleeps.size(); ++i) {
    EXPECT_GT(paced.host.sleeps[i], std::chrono::milliseconds(50)) << "pass " << i;
    EXPECT_LE(paced.host.sleeps[i], std::chrono::microseconds(100001)) << "pass " << i;
  }
  // Every step the paced run painted shows what the run at 60 a second showed in that step.
  int compared = 0;
  for (const auto& [step, pose] : at_steps) {
    const auto it = at_sixty.find(step);
    if (it == at_sixty.end()) continue;
    EXPECT_EQ(pose, it->second) << "step " << step;
    ++compared;
  }
  EXPECT_GE(compared, 75);
}

// Input brings the pacing rate back at once: a pass with a click or key waits no more than a 60th of a second.
TEST(RestPacing, InputInTheWaitBringsTheFullRateBack) {
  LifeWorld w;
  sit_down(w);
  for (int i = 0; i < 18; ++i) w.frame(1.0f / 60);
  ASSERT_TRUE(w.app.life_pass.draw_memory.stepped);
  paced_pass(w);
  EXPECT_GT(w.host.sleeps.back(), kInputInterval);
  RootInput in = w.host.next_input;
  in.dt = 0.01f;
  in.event_count = 1;  // a key went down
  w.host.next_input = in;
  ui_pass(w.app, w.host);
  EXPECT_LE(w.host.sleeps.back(), kInputInterval);
}

}  // namespace
}  // namespace zeppik
