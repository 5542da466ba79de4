#pragma once
// A whole app over the fake desktop with two windows, run frame by frame, for the window tools' tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "src/acts/registry.h"
#include "src/online/state.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/desk_tools_pass.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/sharpshooter_pass.h"
#include "src/app/sharpshooter_ops.h"
#include "src/tools/sharpshooter.h"
#include "src/tools/gadgets.h"
#include "src/app/window_tools_pass.h"
#include "src/app/window_tools_ops.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"
#include "src/chat/talk_gadgets.h"
#include "src/app/chat_side.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "tests/app/app_fixture.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/say.h"
#include "src/tools/desk_tools_state.h"

namespace zeppik {
namespace window_tools_test {

struct Pass : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 900}};
    platform->window_desk = true;
    platform->windows = WindowList{{"Notes", 41, 100, 100, 500, 400}, {"Mail", 42, 700, 300, 500, 400}};
    build_quiet_app();
    app->life.m.x = 300;
    app->life.m.y = 730;
    // The standing window scan's first list.
    ASSERT_TRUE(frames_until([&] { return !app->life_pass.windows.empty(); }, 3));
  }
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& l : transcript(*app))
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
  bool said_line(const std::string& line) const {
    for (const auto& l : said())
      if (l == line) return true;
    return false;
  }
  // Frames of 1/60 s (with a little real time for the workers) until `done` or `seconds` of run clock.
  template <typename Done>
  bool frames_until(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

}  // namespace window_tools_test
}  // namespace zeppik
