// The pacing: the repaint interval chosen from the motion and the input, the waits and the shell's next pass.
#include "tests/app/pacing_fixture.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

TEST(RepaintInterval, ChoiceTable) {
  struct Case {
    const char* name;
    PacingFacts facts;
    float want;
  };
  std::vector<Case> cases;
  cases.push_back({"idle or walking", in_state(MotionState::idle), kFast});
  cases.push_back({"sitting", in_state(MotionState::activity, 0), kSlow});
  cases.push_back({"sleeping", in_state(MotionState::activity, 1), kSlow});
  cases.push_back({"long seated activity", in_state(MotionState::activity, 30), kSlow});
  cases.push_back({"push-ups", in_state(MotionState::activity, 15), kMid});
  {
    auto f = in_state(MotionState::activity, 31);
    cases.push_back({"calm gesture", f, kMid});
    f.fast_gesture = true;
    cases.push_back({"clap gesture", f, kFast});
  }
  cases.push_back({"settling", in_state(MotionState::holding_up), kSlow});
  {
    auto low = in_state(MotionState::lifting);
    low.leap_height = 19.9f;
    cases.push_back({"low leap", low, kMid});
    low.leap_height = 20;
    cases.push_back({"high leap", low, kFast});
  }
  cases.push_back({"at the desk", in_state(MotionState::at_desk), kMid});
  cases.push_back({"beside a dock icon", in_state(MotionState::at_dock_icon), kMid});
  {
    auto home = in_state(MotionState::at_home, 0, 0, 0.5f);
    home.home_at_rest = true;
    cases.push_back({"settling onto the seat", home, kFast});
    home.t = 2;
    cases.push_back({"seated at home at rest", home, kMid});
    home.home_at_rest = false;
    cases.push_back({"seated at home, home busy", home, kFast});
  }
  {
    auto sit = in_state(MotionState::activity, 0);
    sit.weather_animating = true;
    cases.push_back({"slow activity under falling particles", sit, kMid});
  }
  {
    auto sit = in_state(MotionState::activity, 0);
    sit.ball_out = true;
    cases.push_back({"ball out", sit, kFast});
    sit.ball_out = false;
    sit.face_timer_running = true;
    cases.push_back({"happy face", sit, kFast});
    sit.face_timer_running = false;
    sit.pet_lively = true;
    cases.push_back({"lively pet", sit, kFast});
  }
  {
    auto walk = in_state(MotionState::idle);
    walk.battery_saver = true;
    walk.on_battery = true;
    cases.push_back({"battery saver on battery, walking", walk, kMid});
    walk.on_battery = false;
    cases.push_back({"battery saver on mains", walk, kFast});
    auto sit = in_state(MotionState::activity, 0);
    sit.battery_saver = true;
    sit.on_battery = true;
    cases.push_back({"battery saver never shortens", sit, kSlow});
    walk.battery_saver = true;
    walk.on_battery = true;
    walk.sport_exists = true;
    cases.push_back({"battery saver beats a sport", walk, kMid});
  }
  {
    // The cinematic activity's fast phases; outside them the activity still runs at the full rate.
    auto f = in_state(MotionState::activity, 33, 1, 0.6f);
    EXPECT_TRUE(is_anything_animating(f));
    f.t = 6;
    EXPECT_FALSE(is_anything_animating(f));
    f.sub_kind = 2;
    f.t = 2.45f;
    EXPECT_TRUE(is_anything_animating(f));
    f.sub_kind = 4;
    f.t = 4.6f;
    EXPECT_FALSE(is_anything_animating(f));
  }
  for (const auto& c : cases) EXPECT_FLOAT_EQ(repaint_interval_seconds(c.facts), c.want) << c.name;
}

TEST(RepaintInterval, AsADuration) {
  EXPECT_EQ(repaint_interval(in_state(MotionState::idle)).count(), 16666668);
  EXPECT_EQ(kInputInterval.count(), 16666668);
  EXPECT_EQ(seconds_to_duration(NAN).count(), 0);
  EXPECT_GT(seconds_to_duration(1e30f).count(), 0) << "saturates";
}

TEST(Pacing, WaitsOutTheIntervalAndInputRestoresTheFullRate) {
  AppState app;
  app.life.m.state = MotionState::activity;  // sitting: 1/12 s
  MonoTime t0 = MonoTime{} + std::chrono::hours(2);
  EXPECT_EQ(pacing_rest(app, 0, t0).count(), 0) << "the first pass does not wait";
  finish_pacing(app, t0);

  auto ms10 = std::chrono::milliseconds(10);
  EXPECT_EQ(pacing_rest(app, 0, t0 + ms10), std::chrono::nanoseconds(83333336) - ms10);
  EXPECT_EQ(pacing_rest(app, 3, t0 + ms10), kInputInterval - ms10) << "root input";
  EXPECT_EQ(pacing_rest(app, 0, t0 + std::chrono::milliseconds(100)).count(), 0) << "late: no wait";

  app.app_window->had_input = true;
  EXPECT_EQ(pacing_rest(app, 2, t0 + ms10), kInputInterval - ms10);
  EXPECT_TRUE(app.app_window->had_input) << "read only in a frame without root input";
  EXPECT_EQ(pacing_rest(app, 0, t0 + ms10), kInputInterval - ms10);
  EXPECT_FALSE(app.app_window->had_input);
}

// A pass that input brought before its interval was out waits no longer than one interval after it: the interval
// counts from the earlier of the two.
TEST(Pacing, APassBroughtEarlyByInputWaitsAtMostOneInterval) {
  AppState app;
  app.life.m.state = MotionState::activity;  // sitting: 1/12 s
  const MonoTime t0 = MonoTime{} + std::chrono::hours(2);
  const auto interval = std::chrono::nanoseconds(83333336);
  finish_pacing(app, t0 + std::chrono::milliseconds(80));  // the next pass was due then
  // A click brought it at 20 ms.
  EXPECT_EQ(pacing_rest(app, 0, t0 + std::chrono::milliseconds(20)), interval);
  EXPECT_EQ(pacing_rest(app, 2, t0 + std::chrono::milliseconds(20)), kInputInterval);
}

// The pacing step asks the shell for the next pass when the interval is out (the shell waits for it on its
// connection and runs it sooner on input); it does not sleep, and stamps that instant as the frame end.
TEST(Pacing, AsksTheShellForTheNextPassWhenTheIntervalIsOut) {
  AppState app;
  app.life.m.state = MotionState::activity;  // sitting: 1/12 s
  testing::FakeHost host;
  const MonoTime t0 = host.mono;
  pace_frame(app, host);
  ASSERT_EQ(host.asked_at.size(), 1u);
  EXPECT_EQ(host.asked_at[0], t0) << "the first pass asks for the next at once";
  host.advance(std::chrono::milliseconds(10));
  pace_frame(app, host);
  ASSERT_EQ(host.asked_at.size(), 2u);
  EXPECT_EQ(host.asked_at[1], t0 + std::chrono::nanoseconds(83333336));
  EXPECT_EQ(app.frame.frame_end, host.asked_at[1]);
  EXPECT_EQ(host.repaints, 2);
}

}  // namespace
}  // namespace zeppik
