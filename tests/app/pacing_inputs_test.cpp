// The pacing's inputs read from their owners on a whole app state, and the battery reading off the interface thread.
#include "tests/app/pacing_fixture.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

// The pacing inputs come from their owners: the motion record, the particles, the life inputs, the setting and
// the battery reading.
TEST(RepaintInterval, InputsComeFromTheirOwners) {
  // Each case changes a fresh app state through set, and want is the frame interval that must come
  // out of it.
  struct Case {
    const char* name;
    std::function<void(AppState&)> set;
    float want;
  };
  // These helpers return setters that capture by value, because a setter runs after the helper's
  // own arguments are gone.
  auto activity = [](uint8_t kind, uint8_t sub) {
    return [=](AppState& a) {
      set_motion(a.life.m, MotionState::activity);
      a.life.m.kind = kind;
      a.life.m.sub = sub;
    };
  };
  auto sitting_with_particle = [](uint32_t kind, float age) {
    return [=](AppState& a) {
      set_motion(a.life.m, MotionState::activity);  // sitting: 1/12 s
      life::DustParticle p;
      p.kind = kind;
      // The start is counted back from the clock, so set needs the clock in place first. With the
      // clock at 50, age 0.5 gives a start of 49.5, halfway through the 1 s life, and age 1.5
      // gives 48.5, half a second past its end.
      p.start = a.life.m.clock - age;
      p.life = 1.0f;
      a.life.particles.push_back(p);
    };
  };
  auto lifting = [](float h) { return [=](AppState& a) { life::start_lift_leap(a.life.m, 0, h); }; };
  // The motion state is the same in both home cases; the stepping flag in the life inputs alone
  // moves the interval from 1/30 to 1/60 s.
  auto at_home = [](bool stepping) {
    return [=](AppState& a) {
      set_motion(a.life.m, MotionState::at_home, 2.0f);
      a.life_pass.life_in.home_stepping = stepping;
    };
  };
  // The floor of 1/30 s needs both the saver on and a reading whose second field is false. The
  // other three combinations keep 1/60 s, including the one with no reading at all.
  auto walking_saver = [](bool saver, std::optional<BatteryState> battery) {
    return [=](AppState& a) {
      set_motion(a.life.m, MotionState::idle);
      a.block.battery_saver = saver;
      a.frame.battery = battery;
    };
  };
  const Case cases[] = {
      {"clap", activity(life::act_gesture, life::g_clap), kFast},
      {"shiver", activity(life::act_gesture, life::g_shiver), kFast},
      {"angry", activity(life::act_gesture, life::g_angry), kFast},
      {"nod", activity(life::act_gesture, life::g_nod), kMid},
      {"a clap index under another activity", activity(life::stretch, life::g_clap), kMid},
      {"heart rising", sitting_with_particle(0, 0.5f), kFast},
      {"heart gone", sitting_with_particle(0, 1.5f), kSlow},
      {"a puff is no heart", sitting_with_particle(4, 0.5f), kSlow},
      {"low leap", lifting(12), kMid},
      {"high leap", lifting(80), kFast},
      {"home at rest", at_home(false), kMid},
      {"home stepping", at_home(true), kFast},
      {"saver on battery", walking_saver(true, BatteryState{50, false}), kMid},
      {"saver on mains", walking_saver(true, BatteryState{50, true}), kFast},
      {"saver without a battery", walking_saver(true, std::nullopt), kFast},
      {"no saver on battery", walking_saver(false, BatteryState{50, false}), kFast},
  };
  for (const Case& c : cases) {
    // A new state for each case keeps one case's particles, battery or motion from reaching the
    // next.
    AppState app;
    app.life.m.clock = 50;
    c.set(app);
    EXPECT_FLOAT_EQ(repaint_interval_seconds(gather_pacing_facts(app)), c.want) << c.name;
  }
}

// Runs the battery step (no frame time passing) until the reading under way has come back.
void wait_for_reading(AppState& app) {
  // Waits about 5 s at most. Passing 0 seconds lets the step collect the answer without moving the
  // schedule, so the callers' sums of elapsed time stay exact.
  for (int i = 0; i < 500 && app.frame.battery_reading; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    battery_reading_step(app, 0);
  }
  ASSERT_FALSE(app.frame.battery_reading) << "the reading never came back";
}

TEST(BatterySchedule, ReadOffTheInterfaceThreadOnceAMinute) {
  auto platform = std::make_shared<fakes::FakePlatform>();
  platform->battery = BatteryState{40, false};
  AppState app;
  app.platform = platform;
  app.block.battery_saver = true;

  battery_reading_step(app, 0.016f);
  ASSERT_TRUE(app.frame.battery_reading) << "the first pass starts a reading";
  EXPECT_FALSE(app.frame.battery) << "the pass does not wait for it";
  wait_for_reading(app);
  EXPECT_EQ(app.frame.battery, (BatteryState{40, false}));
  EXPECT_FLOAT_EQ(repaint_interval_seconds(gather_pacing_facts(app)), kMid) << "walking on battery, saver on";

  // Changed after the earlier reading has come back, so that reading cannot pick up the new value.
  platform->battery = BatteryState{41, true};  // plugged in
  battery_reading_step(app, 30);
  EXPECT_FALSE(app.frame.battery_reading) << "half a minute later: no reading yet";
  // 30 + 29.9 is 59.9 s, just short of the minute; the next 0.2 s makes 60.1 and starts the
  // reading.
  battery_reading_step(app, 29.9f);
  EXPECT_FALSE(app.frame.battery_reading);
  battery_reading_step(app, 0.2f);
  ASSERT_TRUE(app.frame.battery_reading) << "a minute on: the next reading";
  wait_for_reading(app);
  EXPECT_EQ(app.frame.battery, (BatteryState{41, true}));
  EXPECT_FLOAT_EQ(repaint_interval_seconds(gather_pacing_facts(app)), kFast) << "on mains the floor is gone";

  platform->battery = std::nullopt;  // the battery can no longer be read
  // A failed reading has to replace the stored mains value with nothing, not leave the old one
  // standing.
  battery_reading_step(app, 60);
  wait_for_reading(app);
  EXPECT_FALSE(app.frame.battery);
}

TEST(BatterySchedule, OneReadingAtATime) {
  auto platform = std::make_shared<fakes::FakePlatform>();
  AppState app;
  app.platform = platform;
  battery_reading_step(app, 0);
  ASSERT_TRUE(app.frame.battery_reading);
  // Hold the answer back: a long pass does not start a second reading while one is under way.
  auto pending = app.frame.battery_reading;
  // The outer optional is empty until an answer arrives; the inner one is empty when the answer is
  // that there is no battery reading.
  std::optional<std::optional<BatteryState>> early;
  for (int i = 0; i < 500 && !early; ++i) {
    // Receiving here takes the answer out before the step can see it, so the step still counts the
    // reading as under way.
    early = pending->try_recv();
    if (!early) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(early);
  battery_reading_step(app, 120);
  EXPECT_EQ(app.frame.battery_reading, pending) << "no second reading while one is under way";
  pending->send(*early);  // the answer arrives
  // No time passes, yet this one step must both accept the returned answer and start the next
  // reading, since the 120 s already used up the minute.
  battery_reading_step(app, 0);
  EXPECT_TRUE(app.frame.battery_reading) << "the minute ran out meanwhile: the next reading starts at once";
  // Tells a new reading from the old one still being held, which the check above would also
  // accept.
  EXPECT_NE(app.frame.battery_reading, pending);
  wait_for_reading(app);
}

}  // namespace
}  // namespace zeppik
