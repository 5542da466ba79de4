#pragma once
// Shared by the tests that run real passes on a whole app (each program registers
// testing::PrivateHomeForAllTests): a fixture holding the app's parts (a fake platform whose folders sit in a
// temporary folder, a scripted pass host).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/app/app_state.h"
#include "src/app/app.h"
#include "src/app/ui_pass.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"

namespace zeppik::testing {

// The clock zone is UTC and the platform's folders are under tmp; the derived fixture builds `app`.
struct AppFixture : ::testing::Test {
  TempDir tmp;
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  FakeHost host;
  std::unique_ptr<AppState> app;

  AppFixture() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    platform->use_folders_under(tmp.path());
  }
  std::filesystem::path memory_file() const { return platform->folder_set.data / "memory.txt"; }
  int64_t wall_now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(host.wall.time_since_epoch()).count();
  }
  // Builds `app` quiet (no voice, no quirks, the modes' intro seen) and runs its first pass; a home placed there keeps
  // the character away, which then stands idle where it is.
  void build_quiet_app() {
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
  }
  // One pass with no input after `dt` seconds.
  void frame(float dt = 1.0f / 60) {
    host.next_input = RootInput{};
    host.next_input.dt = dt;
    host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
    ui_pass(*app, host);
  }
  // Passes of 1/60 s at about the wall clock's pace, `each` after every one, until `done` or `seconds`: for the
  // worker jobs that wait for a wall-clock moment, which passes run back to back outrun on a fast machine.
  template <typename Done, typename Each>
  bool frames_in_real_time(Done done, float seconds, Each each) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame(1.0f / 60);
      each();
      std::this_thread::sleep_for(std::chrono::microseconds(16'000));
    }
    return done();
  }
  template <typename Done>
  bool frames_in_real_time(Done done, float seconds) {
    return frames_in_real_time(done, seconds, [] {});
  }
};

}  // namespace zeppik::testing
