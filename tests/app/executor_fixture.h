// The whole app over the fake platform that the command executor's tests drive, and the rows of its table of
// requests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/app_window_pass.h"
#include "src/app/app_window_ops.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/files_commands.h"
#include "src/app/moves_commands.h"
#include "src/app/settings_commands.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/chat/talk_outfit.h"
#include "src/life/holding.h"
#include "src/vault/jobs.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_dir.h"
#include "src/app/say.h"
#include "src/app/vault_side.h"
#include "src/tasks/day/day_state.h"

namespace zeppik::executor_test {

namespace fs = std::filesystem;
namespace cmd = chat::cmd;

struct Executor : testing::AppFixture {

  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
    ASSERT_TRUE(app->chat_side);
    // Silent: the fake platform records what is spoken and played.
    app->block.voice = false;
    app->block.reminder_chime = false;
    frame();
    set_motion(app->life.m, MotionState::idle);
  }
  ChatSide& side() { return *app->chat_side; }
  // The names of the effects played since the last forget_effects().
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (const auto& [name, volume] : platform->played_sounds()) out.push_back(name);
    return out;
  }
  void forget_effects() {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->played.clear();
  }
  // The character's lines in the transcript from line `from` on.
  std::vector<std::string> said_since(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < transcript(*app).size(); ++i)
      if (transcript(*app)[i].who == 0) out.push_back(transcript(*app)[i].text);
    return out;
  }
  std::string bubble() const { return app->say.bubble_line.value_or(""); }
  void type(const std::string& text) {
    side().engine.chat.input = text;
    send_chat_input(*app);
    for (int i = 0; i < 40 && side().engine.chat.pending_reply; ++i) frame(0.1f);
  }
  void in_activity(uint8_t kind, float timer = 0.1f) {
    set_motion(app->life.m, MotionState::activity, timer);
    app->life.m.kind = kind;
  }
};

// ---- (a) every wave-one request through run_command, and a few whose owners are still to come ----

struct Case {
  const char* name;
  std::function<void(Executor&)> before;
  chat::Command command;
  std::function<void(Executor&, const std::vector<std::string>& said)> check;
};

// A row's setup that sets nothing up.
inline void nothing(Executor&) {}

// One row for each request: what comes before, the request, and the check on its owner's effect.
const std::vector<Case>& each_request_rows();
// The rows of the character's moves and what it holds, then those of the settings, the tasks and the windows.
std::vector<Case> moves_request_rows();
std::vector<Case> other_request_rows();

}  // namespace zeppik::executor_test
