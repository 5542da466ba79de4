// The welcome steps on a whole app: "show me around" brings them back on Home from the first step, each result of
// the card moves them on or ends them with its line, and the first-to-do step follows what the chat did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/app/app_window_commands.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_pass.h"
#include "src/app/ui_pass.h"
#include "src/ui/app_window.h"
#include "tests/app/app_fixture.h"
#include "src/app/app_window_state.h"

namespace zeppik {
namespace {

// The program's private home is registered by app_window_requests_test.cpp.

// A card result with one field set.
ui::WelcomeResults result(void (*set)(ui::WelcomeResults&)) {
  ui::WelcomeResults r;
  set(r);
  return r;
}
const ui::WelcomeResults kNext = result([](auto& r) { r.next = true; });
const ui::WelcomeResults kSkip = result([](auto& r) { r.skip = true; });
const ui::WelcomeResults kKeep = result([](auto& r) { r.keep = true; });
const ui::WelcomeResults kKeepAndSkip = result([](auto& r) { r.keep = r.skip = true; });
const ui::WelcomeResults kCalm = result([](auto& r) { r.mode = 1; });
const ui::WelcomeResults kPlayful = result([](auto& r) { r.mode = 0; });
const ui::WelcomeResults kStartFocus = result([](auto& r) { r.start_focus = true; });

ui::WelcomeTodoState sent_at(std::size_t count) {
  ui::WelcomeTodoState s;
  s.phase = 1;
  s.count_at_sending = count;
  return s;
}

struct WelcomeFixture : testing::AppFixture {
  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.sound = false;
    app->block.modes_intro_seen = false;
    app->chat_side->engine.chat.transcript.clear();  // the start's own lines
  }
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& l : app->chat_side->engine.chat.transcript)
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
  void apply(ui::WelcomeResults r) {
    WelcomeFrame f;
    f.results = std::move(r);
    carry_out_welcome(*app, f);
  }
};

TEST_F(WelcomeFixture, ShowMeAroundStartsAgainOnHomeAtTheFirstStep) {
  app->app_window->tab = ui::kSettingsPage;
  app->app_window->open = false;
  app->app_window->welcome_step = 2;
  app->app_window->welcome_focus_started = true;
  app->app_window->welcome_todo.typed = "old words";
  app->app_window->welcome_form.what = "old reminder";
  run_command(*app, chat::Command(chat::cmd::StartTour{}));
  EXPECT_TRUE(app->block.welcome);
  EXPECT_TRUE(app->app_window->open);
  EXPECT_EQ(app->app_window->tab, ui::kHomePage);
  EXPECT_EQ(app->app_window->welcome_step, 0);
  EXPECT_FALSE(app->app_window->welcome_focus_started);
  EXPECT_TRUE(app->app_window->welcome_todo.typed.empty());
  EXPECT_TRUE(app->app_window->welcome_form.what.empty());
}

TEST_F(WelcomeFixture, NextMovesOneStepAndStopsAtTheLast) {
  restart_welcome(*app);
  for (int i = 1; i <= 4; ++i) {
    apply(kNext);
    EXPECT_EQ(app->app_window->welcome_step, std::min(i, 3));
  }
  EXPECT_TRUE(app->block.welcome);
  EXPECT_TRUE(said().empty());
}

// The step reached is kept in the state file: a restart before the welcome is finished resumes there, and a
// finished welcome starts from the first step when it is asked for again.
TEST_F(WelcomeFixture, ARestartResumesAtTheStepReached) {
  restart_welcome(*app);
  apply(kNext);
  apply(kNext);
  ASSERT_EQ(app->app_window->welcome_step, 2);
  const std::string text = testing::read_file(memory_file());
  EXPECT_NE(text.find("welcome_step = 2"), std::string::npos) << text;
  auto again = build_app_state(platform, host.wall, host.mono);
  EXPECT_TRUE(again->block.welcome);
  EXPECT_EQ(again->app_window->welcome_step, 2);
  EXPECT_EQ(again->app_window->tab, ui::kHomePage);
  // Finished: the next "show me around" starts at the first step, in this run and after a restart.
  WelcomeFrame f;
  f.results = kKeep;
  carry_out_welcome(*again, f);
  EXPECT_FALSE(again->block.welcome);
  save_state_file_now(*again);
  auto third = build_app_state(platform, host.wall, host.mono);
  restart_welcome(*third);
  EXPECT_EQ(third->app_window->welcome_step, 0);
}

// (results, mode after, line said last, whether the mode line came first)
TEST_F(WelcomeFixture, EachWayOutSaysItsLineAndEndsTheWelcome) {
  struct Case {
    const char* name;
    ui::WelcomeResults results;
    AppMode mode_after;
    std::string_view last_line;
    bool mode_line_before;
  };
  const Case cases[] = {
      {"calm", kCalm, AppMode::Work, ui::kWelcomeDoneLine, true},
      {"playful in companion", kPlayful, AppMode::Companion, ui::kWelcomeDoneLine, true},
      {"skip", kSkip, AppMode::Companion, ui::kWelcomeSkippedLine, false},
      {"keep", kKeep, AppMode::Companion, ui::kWelcomeDoneLine, false},
      {"keep and skip together: keep wins", kKeepAndSkip, AppMode::Companion, ui::kWelcomeDoneLine, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->block.mode = AppMode::Companion;
    app->chat_side->engine.chat.transcript.clear();
    restart_welcome(*app);
    app->app_window->welcome_step = 3;
    apply(c.results);
    EXPECT_FALSE(app->block.welcome);
    EXPECT_TRUE(app->block.modes_intro_seen);
    EXPECT_EQ(app->app_window->welcome_step, 0);
    EXPECT_EQ(app->block.mode, c.mode_after);
    const auto lines = said();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last_line);
    EXPECT_EQ(lines.size(), c.mode_line_before ? 2u : 1u);
  }
}

TEST_F(WelcomeFixture, CalmSwitchesToWorkAndTheModesLineIsNotAddedAfterwards) {
  restart_welcome(*app);
  app->app_window->welcome_step = 3;
  apply(kCalm);
  const auto lines = said();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Work mode. I'll keep quiet at my desk and keep an eye on your day.");
  // Later passes do not introduce the modes again.
  for (int i = 0; i < 8 * 60; ++i) frame();
  for (const auto& l : said()) EXPECT_EQ(l.find("I have three modes"), std::string::npos) << l;
}

TEST_F(WelcomeFixture, StartFocusRunsTwentyFiveMinutesAndStaysOnTheStep) {
  restart_welcome(*app);
  app->app_window->welcome_step = 2;
  apply(kStartFocus);
  ASSERT_TRUE(app->tasks.focus_session.has_value());
  EXPECT_TRUE(app->app_window->welcome_focus_started);
  EXPECT_NEAR(app->tasks.focus_session->end - app->life.m.clock, 1500, 1);
  EXPECT_EQ(app->app_window->welcome_step, 2);  // the user still presses Next
  EXPECT_TRUE(app->block.welcome);
}

TEST_F(WelcomeFixture, TheFirstToDoIsSaidInTheChatAndFoundInTheList) {
  restart_welcome(*app);
  app->app_window->welcome_step = 1;
  app->chat_side->engine.chat.input = "half a thought";
  ui::WelcomeTodoState& s = app->app_window->welcome_todo;
  s.phase = 1;
  s.count_at_sending = app->block.todos.size();
  ui::WelcomeResults send;
  send.send = "Add water plants to my list";
  apply(send);
  EXPECT_EQ(app->chat_side->engine.chat.input, "half a thought");  // the draft stays
  // The pending reply arrives over the next frames; the step then names the to-do that came of it.
  for (int i = 0; i < 5 * 60 && s.phase == 1; ++i) {
    frame();
    ui::settle_welcome_todo(s, app->block.todos, app->chat_side->engine.chat.pending_reply.has_value(),
                            app->chat_side->engine.chat.transcript);
  }
  ASSERT_EQ(s.phase, 0);
  ASSERT_TRUE(s.added_title.has_value());
  EXPECT_EQ(*s.added_title, "water plants");
  EXPECT_FALSE(s.answer.has_value());
}

TEST(WelcomeTodo, SettlesOnTheFirstNewToDoOrOnTheAnswer) {
  std::vector<Todo> todos(1);
  todos[0].title = "old";
  const std::vector<chat::ChatLine> transcript = {{0, "Hi!"}, {1, "add  to my list"}, {0, "Add what to your list?"},
                                                  {1, "hm"}};
  // Still waiting: nothing new, a reply pending.
  ui::WelcomeTodoState s = sent_at(1);
  ui::settle_welcome_todo(s, todos, true, transcript);
  EXPECT_EQ(s.phase, 1);
  // The reply came without a to-do: the character's last line is the answer.
  ui::settle_welcome_todo(s, todos, false, transcript);
  EXPECT_EQ(s.phase, 0);
  EXPECT_EQ(s.answer, std::optional<std::string>("Add what to your list?"));
  // Two to-dos added by one message: the first of them is named, even with the reply still pending.
  s = sent_at(1);
  todos.resize(3);
  todos[1].title = "first";
  todos[2].title = "second";
  ui::settle_welcome_todo(s, todos, true, transcript);
  EXPECT_EQ(s.added_title, std::optional<std::string>("first"));
  // No line of the character at all: an empty answer.
  s = sent_at(3);
  ui::settle_welcome_todo(s, todos, false, {{1, "x"}});
  EXPECT_EQ(s.answer, std::optional<std::string>(""));
  // Idle: left alone.
  s = {};
  ui::settle_welcome_todo(s, todos, false, transcript);
  EXPECT_FALSE(s.answer || s.added_title);
}


// A first start (no memory.txt, or one older than the welcome) opens on Home with the welcome at its first step;
// a file that says the welcome was finished opens on the Chat page. Written by the program, the key stays.
struct WelcomeAtStart : testing::AppFixture {};

TEST_F(WelcomeAtStart, AFirstStartOpensOnTheWelcomeAndAFinishedOneDoesNot) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no memory.txt
    bool welcome;
    std::uint8_t tab;
  };
  const Case cases[] = {
      {"no file", nullptr, true, ui::kHomePage},
      {"a file without the key", "name = Ann\nfirst_met = 2026-01-02\n", true, ui::kHomePage},
      {"finished", "name = Ann\nwelcome = false\n", false, ui::kChatPage},
      {"not finished", "welcome = true\n", true, ui::kHomePage},
  };
  int n = 0;
  for (const Case& c : cases) {
    platform = std::make_shared<fakes::FakePlatform>();
    platform->use_folders_under(tmp.path() / std::to_string(++n));
    if (c.file) {
      std::filesystem::create_directories(memory_file().parent_path());
      std::ofstream(memory_file()) << c.file;
    }
    app = build_app_state(platform, host.wall, host.mono);
    EXPECT_EQ(app->block.welcome, c.welcome) << c.name;
    EXPECT_TRUE(app->app_window->open) << c.name;
    EXPECT_EQ(app->app_window->tab, c.tab) << c.name;
    EXPECT_EQ(app->app_window->welcome_step, 0) << c.name;
    frame();
    save_state_file_now(*app);
    std::ifstream in(memory_file());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.welcome ? "\nwelcome = true\n" : "\nwelcome = false\n"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace zeppik
