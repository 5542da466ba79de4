/*
 * Builds app states on a fake platform and compares the starting values with what the first passes
 * rely on. It also calls single pieces directly: the seed taken from the wall clock, the alert
 * shown when another copy is running, and the lock file in the data folder. The reduce-motion test
 * drives whole passes through a fake host, because the five-second refresh only shows as time
 * moves on.
 */
#include "src/app/app.h"
#include "src/app/app_state.h"

#include <gtest/gtest.h>

#include <thread>

#include "fakes/fake_platform.h"
#include "src/app/program.h"
#include "src/app/ui_pass.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"
#include "src/app/saving_state.h"
#include "src/app/say.h"

namespace zeppik {
namespace {

using fakes::FakePlatform;

// Construction reads the state file: every test here runs with a private home.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

TEST(AppConstruction, StartsWithTheStandInDisplayTheFirstLineAndAWindowScan) {
  auto platform = std::make_shared<FakePlatform>();
  platform->windows = WindowList{WindowInfo{"Editor", 77, 10, 20, 800, 600}};
  ::unsetenv("ZEPPIK_PERF");
  auto app = build_app_state(platform, SysClock::now(), MonoClock::now());

  ASSERT_EQ(app->life_pass.displays.size(), 1u);
  // The rectangle lists left, right, top, usable top, bottom and usable bottom. Here the usable
  // edges equal the outer ones, so no strip is kept free for panels.
  EXPECT_EQ(app->life_pass.displays[0], (ScreenRect{0, 1440, 0, 0, 900, 900}));
  ASSERT_EQ(transcript(*app).size(), 1u);
  EXPECT_EQ(transcript(*app)[0].who, 0);
  EXPECT_EQ(transcript(*app)[0].text, kFirstChatLine);
  EXPECT_EQ(character_position(*app), (Vec2{100, 0}));
  EXPECT_FLOAT_EQ(app->saving->save_countdown, 15);
  EXPECT_FLOAT_EQ(app->frame.update_check_at, 20);
  // A reading time this far back makes the five-second wait already over at the first pass, so the
  // setting is read at once.
  EXPECT_FLOAT_EQ(app->life_pass.reduce_motion_read_at, -100);
  EXPECT_FALSE(app->frame.perf.enabled);
  EXPECT_NE(app->rng.s, 0u);

  // The start-up scan answers once on its channel.
  ASSERT_TRUE(app->life_pass.window_scan);
  // The wait has a limit so that a scan that never answers fails the test instead of hanging it.
  auto answer = app->life_pass.window_scan->recv_for(std::chrono::seconds(5));
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->ok());
  EXPECT_EQ(answer->value().at(0).owner_name, "Editor");
}

TEST(AppConstruction, PerfLineIsOnWheneverTheVariableIsPresent) {
  ::setenv("ZEPPIK_PERF", "", 1);
  EXPECT_TRUE(build_app_state(nullptr, SysClock::now(), MonoClock::now())->frame.perf.enabled);
  ::unsetenv("ZEPPIK_PERF");
}

TEST(AppConstruction, SeedsDifferByTheNanosecondAndNeverAreZero) {
  auto t = WallTime{} + std::chrono::seconds(1700000000);
  uint64_t a = seed_from_wall_clock(t);
  // The step is two nanoseconds because the seed has its lowest bit set: an even time and the time
  // one nanosecond later would give the same seed.
  uint64_t b = seed_from_wall_clock(t + std::chrono::nanoseconds(2));
  EXPECT_NE(a, b);
  EXPECT_EQ(a & 1, 1u);
  EXPECT_EQ(seed_from_wall_clock(WallTime{}), 1u) << "the epoch itself gives 0 | 1";
  // A time before the epoch has a negative count, so the fixed fallback seed is used.
  EXPECT_EQ(seed_from_wall_clock(WallTime{} - std::chrono::seconds(5)), kFallbackSeed);
  Rng r{a};
  for (int i = 0; i < 1000; ++i) {
    float u = r.next_unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    ASSERT_LT(r.pick(3), 3u);
  }
}

TEST(ReduceMotionRefresh, FollowsTheDesktopWithinFiveSeconds) {
  auto platform = std::make_shared<FakePlatform>();
  platform->reduce = true;
  AppState app;
  app.platform = platform;
  testing::FakeHost host;
  auto frame = [&] {
    // The pass gets its step from dt while the host's own clock moves by the same 0.1 s, so the
    // two stay together.
    host.next_input.dt = 0.1f;
    host.advance(std::chrono::milliseconds(100));
    ui_pass(app, host);
  };
  frame();
  EXPECT_TRUE(app.life_pass.reduce_motion) << "read on the first pass";
  platform->reduce = false;
  // 40 passes of 0.1 s are 4 s since the first reading, so the old value must hold. The 20 passes
  // after them bring it to 6 s, past the limit.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(app.life_pass.reduce_motion) << "not before 5 s";
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FALSE(app.life_pass.reduce_motion);
}

TEST(AlreadyOpen, BringsTheOtherCopyForwardAndTellsTheUser) {
  FakePlatform platform;
  alert_already_open(platform, 4321);
  ASSERT_EQ(platform.activated, (std::vector<int32_t>{4321}));
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0].first, "Zeppik is already open");
  // Searching backwards from position 0 can only match at the very start, so this checks how the
  // text begins and leaves its ending free.
  EXPECT_EQ(platform.alerts[0].second.rfind("Only one Zeppik runs at a time, so they never write over each other's "
                                            "tasks and notes.",
                                            0),
            0u);
  // Without a pid the alert still shows.
  alert_already_open(platform, std::nullopt);
  EXPECT_EQ(platform.activated.size(), 1u);
  EXPECT_EQ(platform.alerts.size(), 2u);
}

TEST(AlreadyOpen, LockLivesInTheDataFolderOrIsSkippedWithoutOne) {
  FakePlatform platform;
  EXPECT_FALSE(take_instance_lock(platform).locked) << "no data folder: runs without the lock";
  testing::TempDir tmp;
  // Neither folder below the temporary one exists yet, so taking the lock has to create them too.
  platform.folder_set.data = tmp.path() / "share" / "Zeppik";
  LockOutcome out = take_instance_lock(platform);
  EXPECT_TRUE(out.locked);
  EXPECT_TRUE(std::filesystem::exists(platform.folder_set.data / "zeppik.lock"));
  // The process still holds the lock after the call that took it, so it is given back before other
  // tests run.
  release_instance_lock_for_tests();
}

}  // namespace
}  // namespace zeppik
