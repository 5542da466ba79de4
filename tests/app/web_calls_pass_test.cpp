// The web calls through real passes: a to-do's call made when it falls due, a call asked for in the chat, and a
// call that waits for the vault; every request goes to a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/chat/dates.h"
#include "src/app/chat_side.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/app/ui_pass.h"
#include "src/vault/jobs.h"
#include "src/app/web_calls_pass.h"
#include "src/app/web_calls_ops.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"
#include "web/loopback_server.h"
#include "src/app/vault_side.h"

namespace zeppik {
namespace {

using web::testing::LoopbackServer;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct WebCallsFixture : testing::AppFixture {
  LoopbackServer server;

  WebCallsFixture() {
    server.server().Post("/hook", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("deployed", "text/plain");
    });
    server.server().Get("/status", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("all green", "text/plain");
    });
    server.start();
    platform->real_tools = {web::kCurlProgram};  // the calls reach the loopback server through the real curl
    app = build_app_state(platform, host.wall, host.mono);
    // Silent: no speech tool and no sounds are started by the tests.
    app->block.voice = false;
    app->block.sound = false;
    app->block.reminder_chime = false;
  }
  chat::ChatState& chat() { return app->chat_side->engine.chat; }
  const chat::ChatCard* card(std::string_view key, std::string_view title) {
    for (auto it = chat().cards.rbegin(); it != chat().cards.rend(); ++it)
      if (it->key == key && it->title == title) return &*it;
    return nullptr;
  }
  // Passes run (with real time between them, for curl) until the card leaves the working state.
  const chat::ChatCard* until_settled(std::string_view key, std::string_view title) {
    for (int i = 0; i < 500; ++i) {
      const chat::ChatCard* c = card(key, title);
      if (c && c->state != web::kCardWorking && c->state != web::kCardWaiting) return c;
      frame(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return card(key, title);
  }
  bool said(std::string_view line) {
    for (const auto& l : chat().transcript)
      if (l.who == 0 && l.text == line) return true;
    return false;
  }
  Todo todo_due_in(std::string title, int64_t seconds) {
    FixedWallClock clock(wall_now());
    chat::LocalNow due = chat::local_at(clock, wall_now() + seconds);
    Todo t;
    t.title = std::move(title);
    t.date = due.date;
    t.time = due.time;
    return t;
  }
  ApiCall hook_call() {
    ApiCall call;
    call.method = ApiMethod::Post;
    call.url = server.base() + "/hook";
    call.body = R"({"text": "ship it"})";
    return call;
  }
};

TEST_F(WebCallsFixture, ADueToDoMakesItsCallAndItsCardShowsHowItWent) {
  ASSERT_TRUE(app->chat_side);
  Todo deploy = todo_due_in("Deploy", 2);
  deploy.api_call = hook_call();
  app->block.todos.push_back(deploy);
  app->block.todos.push_back(todo_due_in("water my plants", 2));
  frame();
  ASSERT_EQ(card("task_api", "API call: Deploy"), nullptr) << "not due yet";
  EXPECT_TRUE(server.seen().empty());

  for (int i = 0; i < 60 && !card("task_api", "API call: Deploy"); ++i) frame(0.1f);
  const chat::ChatCard* c = card("task_api", "API call: Deploy");
  ASSERT_NE(c, nullptr) << "the call starts in the frame it falls due";
  EXPECT_TRUE(app->block.todos[0].announced);

  c = until_settled("task_api", "API call: Deploy");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, web::kCardDone) << c->detail;
  EXPECT_EQ(c->detail, "Answered 200 OK.");
  EXPECT_EQ(web_card_answer(*app, "task_api", "API call: Deploy"), std::nullopt)
      << "a to-do's call keeps only the status";
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u) << "made once, never again by itself";
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, R"({"text": "ship it"})");

  // The to-do without a call is announced in the next frame, in the character's words.
  EXPECT_TRUE(app->block.todos[1].announced);
  EXPECT_TRUE(said("Time to water your plants!"));
  EXPECT_FALSE(said("Time to Deploy!"));
  for (int i = 0; i < 20; ++i) frame(0.1f);
  EXPECT_EQ(server.seen().size(), 1u);
}

// In Work mode, where the effects are silent unless Work mode's sounds are on, a repeating to-do at a time chimes
// when it falls due, as a one-off reminder does.
TEST_F(WebCallsFixture, ARepeatingToDoChimesInWorkModeAsAReminderDoes) {
  app->block.mode = AppMode::Work;
  app->block.sound = true;
  app->block.work_sounds = false;
  app->block.reminder_chime = true;
  Todo daily = todo_due_in("stand up", 2);
  daily.repeat = TodoRepeat::Daily;
  app->block.todos.push_back(daily);
  auto glasses = [&] {
    std::size_t n = 0;
    for (const auto& [name, volume] : platform->played_sounds()) n += name == "Glass";
    return n;
  };
  frame();
  EXPECT_EQ(glasses(), 0u) << "not due yet";
  for (int i = 0; i < 60 && !said("Time to stand up!"); ++i) frame(0.1f);
  ASSERT_TRUE(said("Time to stand up!"));
  EXPECT_EQ(glasses(), 1u) << "the to-do chimed once";
  // A one-off reminder in the same mode chimes the same way.
  app->chat_side->engine.chat.input = "remind me in 1 minute to drink water";
  send_chat_input(*app);
  for (int i = 0; i < 200 && glasses() < 2; ++i) frame(0.5f);
  EXPECT_EQ(glasses(), 2u);
}

TEST_F(WebCallsFixture, ADueCallMissedByOverTwelveHoursIsSkippedOnItsCard) {
  ASSERT_TRUE(app->chat_side);
  Todo old = todo_due_in("Backup", -13 * 3600);
  old.api_call = hook_call();
  app->block.todos.push_back(old);
  frame();
  const chat::ChatCard* c = card("task_api", "API call: Backup");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, web::kCardFailed);
  EXPECT_EQ(c->detail, "Skipped: it was due while Zeppik was closed (or the computer asleep) for over 12 hours.");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(WebCallsFixture, TheChatRunsAToDosCallByNameAndShowsTheAnswer) {
  ASSERT_TRUE(app->chat_side);
  Todo hook;
  hook.title = "Deploy hook";  // no date: it never falls due by itself
  hook.api_call = hook_call();
  app->block.todos.push_back(hook);
  frame();
  chat().input = "run the deploy hook";
  send_chat_input(*app);
  // The reply comes after its thinking delay; its command makes the call.
  for (int i = 0; i < 40 && chat().pending_reply; ++i) frame(0.1f);
  ASSERT_FALSE(chat().pending_reply);
  const chat::ChatCard* c = until_settled("chat_api", "API call: Deploy hook");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, web::kCardDone) << c->detail;
  auto answer = web_card_answer(*app, "chat_api", "API call: Deploy hook");
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->find("deployed"), std::string::npos) << *answer;
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_EQ(server.seen()[0].path, "/hook");

  // A name no to-do carries is answered with the calls it knows, and nothing is sent.
  chat().input = "call the weather api";
  send_chat_input(*app);
  for (int i = 0; i < 40 && chat().pending_reply; ++i) frame(0.1f);
  bool told = false;
  for (const auto& l : chat().transcript) told |= l.who == 0 && l.text.find("\"Deploy hook\"") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_EQ(server.seen().size(), 1u);
}

TEST_F(WebCallsFixture, ACallNeedingTheLockedVaultOpensItAndIsNotSentWhenItCloses) {
  ASSERT_TRUE(app->chat_side);
  ASSERT_TRUE(app->vault->window);
  Todo hook;
  hook.title = "Team hook";
  hook.api_call = hook_call();
  hook.api_call->secret_header = "Authorization";
  hook.api_call->secret_prefix = "Bearer ";
  hook.api_call->secret_vault_item = "Team key";
  app->block.todos.push_back(hook);
  frame();
  run_chat_web_call_command(*app, chat::WebCallByName{"Team hook"});
  EXPECT_TRUE(app->vault->window->window_open) << "the vault window opens for the key";
  const chat::ChatCard* c = card("chat_api", "API call: Team hook");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->state, web::kCardWaiting);
  frame();
  EXPECT_EQ(card("chat_api", "API call: Team hook")->state, web::kCardWaiting) << "it waits while the window is open";

  app->vault->window->window_open = false;
  frame();
  c = card("chat_api", "API call: Team hook");
  EXPECT_EQ(c->state, web::kCardFailed);
  EXPECT_EQ(c->detail, "Not sent: the vault was closed before it was unlocked.");
  EXPECT_TRUE(server.seen().empty());
}

}  // namespace
}  // namespace zeppik
