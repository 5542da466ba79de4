// The Tasks page's requests carried out on a whole app: a page action writes memory.txt at once, the reminder form's
// sentence goes through the chat and keeps the user's draft, focus time says what it did, and a fired reminder's
// sign gets its "Zeppik reminder" window until a click puts it down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/app/chat_side.h"
#include "src/app/signboard_window.h"
#include "src/app/tasks_page_pass.h"
#include "src/app/tasks_pass.h"
#include "src/life/life.h"
#include "tests/app/app_fixture.h"
#include "src/app/levels_state.h"

namespace zeppik {
namespace {

// The pointer is there only so that the registration runs during static initialisation, before any
// test starts. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Each test gets a newly built app. Some tests fill a TasksPagesFrame by hand and pass it straight
// to carry_out_tasks_pages, so only that call can cause what they check; the signboard tests run
// whole passes with frame() instead.
struct TasksPageFixture : testing::AppFixture {
  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.sound = false;
    app->block.reminder_chime = false;
    app->block.modes_intro_seen = true;
  }
  // A missing file reads as an empty string, so a write that never happened fails the caller's
  // find() check instead of crashing.
  std::string memory_text() {
    std::ifstream in(memory_file());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Speaker 0 is the character and 1 is the user. The list is copied out anew on each call and may
  // be empty, so a line must be known to exist before back() is used on it.
  std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const auto& l : app->chat_side->engine.chat.transcript)
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
};

TEST_F(TasksPageFixture, APageActionWritesMemoryTxtAtOnce) {
  Todo t;
  t.title = "pay rent";
  app->block.todos = {t};
  TasksPagesFrame f(wall_now());
  f.tasks = ui::TasksPageRequests{};
  f.tasks->action = {tasks::act::tick, 0, 0};
  carry_out_tasks_pages(*app, f);
  ASSERT_TRUE(app->block.todos[0].done);
  // No frame() has run since the tick, so the text can be in the file only if carrying out the
  // request wrote it.
  EXPECT_NE(memory_text().find("|pay rent"), std::string::npos);
  EXPECT_NE(memory_text().find("todo = 1|"), std::string::npos) << memory_text();

  // Add from the field: saved at once too, and the field is emptied.
  app->tasks_page->add_text = "buy milk";
  // The frame is reused, so a new request replaces the old one; otherwise the tick on to-do 0
  // would still be set beside the addition.
  f.tasks = ui::TasksPageRequests{};
  f.tasks->add_todo = true;
  carry_out_tasks_pages(*app, f);
  EXPECT_TRUE(app->tasks_page->add_text.empty());
  EXPECT_NE(memory_text().find("|buy milk"), std::string::npos);
}

TEST_F(TasksPageFixture, TheFormSendsItsSentenceThroughTheChatAndKeepsTheDraft) {
  app->chat_side->engine.chat.input = "half a thought";
  TasksPagesFrame f(wall_now());
  f.home_form = ui::ReminderFormRequests{};
  f.home_form->send = "Remind me to stretch in 20 minutes";
  carry_out_tasks_pages(*app, f);
  EXPECT_EQ(app->chat_side->engine.chat.input, "half a thought");
  EXPECT_EQ(app->tasks_page->home_form.waiting, 1u);
  const auto& transcript = app->chat_side->engine.chat.transcript;
  ASSERT_FALSE(transcript.empty());
  // No pass runs after the request, so the user's own sentence is expected to be last, with no
  // reply after it.
  EXPECT_EQ(transcript.back().who, 1u);
  EXPECT_EQ(transcript.back().text, "Remind me to stretch in 20 minutes");
}

TEST_F(TasksPageFixture, FocusTimeSaysItsRealLengthAndStopsOnlyWhatRuns) {
  // Stopping with no session running still has to give an answer, the one for nothing to stop.
  toggle_focus_time(*app, 0);
  ASSERT_FALSE(said().empty());
  EXPECT_EQ(said().back(), tasks::focus_stop_line(false));
  toggle_focus_time(*app, 600);
  EXPECT_TRUE(app->tasks.focus_session);
  EXPECT_EQ(said().back(), tasks::focus_start_line(600));
  // The run clock has not moved since the 600-second session began, so this is an early stop.
  toggle_focus_time(*app, 0);
  EXPECT_FALSE(app->tasks.focus_session);
  EXPECT_EQ(said().back(), "Focus time stopped, before its time was up.");
}

TEST_F(TasksPageFixture, ACancelledReminderIsSaidByItsLabel) {
  // The times are the wall-clock due time, then the start and end on the run clock: 0 and 600 for
  // ten minutes.
  chat::Reminder r{"Time to stretch!", wall_now() + 600, 0, 600, chat::ReminderKind::Plain};
  app->chat_side->engine.reminders.reminders = {r};
  TasksPagesFrame f(wall_now());
  f.tasks = ui::TasksPageRequests{};
  f.tasks->cancel_reminder = 0;
  // Counted beforehand, so cards already in the chat do not matter.
  const std::size_t cards = app->chat_side->engine.chat.cards.size();
  carry_out_tasks_pages(*app, f);
  EXPECT_TRUE(app->chat_side->engine.reminders.reminders.empty());
  EXPECT_EQ(said().back(), "Cancelled: Time to stretch!");
  EXPECT_EQ(app->chat_side->engine.chat.cards.size(), cards);  // no chat card
}

TEST_F(TasksPageFixture, TheSignGetsItsWindowAndAClickPutsItDown) {
  for (int i = 0; i < 5; ++i) frame();
  // The text, the activity and its kind are set by hand to stand for a sign being held up, without
  // waiting for a reminder to fire.
  app->tasks.held_sign_text = "Time to stretch!";
  set_motion(app->life.m, MotionState::activity, 1.0f);
  app->life.m.kind = life::signboard;
  host.commands.clear();
  frame();
  const ViewportId id = viewport_id("signboard");
  bool moved = false;
  for (const auto& [to, c] : host.commands) moved |= to == id && c.kind == ViewportCommand::Kind::OuterPosition;
  EXPECT_TRUE(moved);
  ASSERT_TRUE(app->signboard->last_position);
  // The window's left edge is 125 left of the character's x: at x = 500 it would be 375.
  EXPECT_EQ(app->signboard->last_position->x, app->life.m.x - 125);
  // Standing still: the position is not sent again.
  host.commands.clear();
  frame();
  moved = false;
  for (const auto& [to, c] : host.commands) moved |= to == id && c.kind == ViewportCommand::Kind::OuterPosition;
  EXPECT_FALSE(moved);
  // When the activity is over the sign text goes and the window's memory is cleared.
  set_motion(app->life.m, MotionState::idle);
  frame();
  EXPECT_FALSE(app->tasks.held_sign_text);
  EXPECT_FALSE(app->signboard->last_position);
  EXPECT_EQ(app->signboard->passthrough, 2);
}

TEST_F(TasksPageFixture, AFiredReminderIsHeldUpOnTheSign) {
  for (int i = 0; i < 5; ++i) frame();
  const float now = app->life.m.clock;
  app->chat_side->engine.reminders.reminders.push_back(
      {"Time to stretch!", wall_now() + 1, now, now + 1, chat::ReminderKind::Plain});
  bool shown = false;
  // At most 60 * 20 = 1200 passes, so a sign that never appears fails the test instead of hanging
  // it. The loop ends on the first pass that declares the window, so the held text is checked
  // while the sign is up.
  for (int i = 0; i < 60 * 20 && !shown; ++i) {
    frame();
    for (const auto& w : app->levels->declared_windows) shown |= w.title == kSignboardTitle;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(app->tasks.held_sign_text, "Time to stretch!");
}

}  // namespace
}  // namespace zeppik
