// The task side of the chat through real passes: a reminder set by typing, reminders missed while closed, the
// reply with its commands, the command queue and the executor's busy question.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/chat/brain.h"
#include "src/chat/clause.h"
#include "src/chat/todos.h"
#include "src/app/app_window_state.h"
#include "src/app/chat_side.h"
#include "src/app/day_pass.h"
#include "src/app/games_pass.h"
#include "src/games/sport.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/memory/helpers.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/app/ui_pass.h"
#include "src/app/life_pass.h"
#include "src/app/modes_pass.h"
#include "src/app/offer_window.h"
#include "src/modes/desk.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"
#include "src/app/say.h"
#include "src/games/games_state.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
namespace cmd = chat::cmd;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct TasksFixture : testing::AppFixture {
  void start(const std::string& memory_text = {}) {
    if (!memory_text.empty()) {
      fs::create_directories(platform->folder_set.data);
      testing::write_file(memory_file(), memory_text);
    }
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
    ASSERT_TRUE(app->chat_side);
    // Silent: no speech tool and no sounds are started by the tests.
    app->block.voice = false;
    app->block.sound = false;
    app->block.reminder_chime = false;
    app->block.modes_intro_seen = true;  // the one-time line about the modes stays out of these transcripts
  }
  ChatSide& side() { return *app->chat_side; }
  std::vector<chat::Reminder>& live() { return side().engine.reminders.reminders; }
  // The character's lines in the chat window's transcript, from line `from` on.
  std::vector<std::string> said_since(std::size_t from) {
    std::vector<std::string> out;
    const auto& t = side().engine.chat.transcript;
    for (std::size_t i = from; i < t.size(); ++i)
      if (t[i].who == 0) out.push_back(t[i].text);
    return out;
  }
  std::size_t lines() { return side().engine.chat.transcript.size(); }
  void type(const std::string& text) {
    side().engine.chat.input = text;
    send_chat_input(*app);
  }
};

TEST_F(TasksFixture, AReminderTypedIntoTheChatFiresOnTimeAndIsKeptMeanwhile) {
  start();
  frame();
  type("remind me to stretch in 2 minutes");
  EXPECT_EQ(transcript(*app).back().who, 1) << "the user's line joins the core transcript";
  std::size_t from = lines();
  // The reply comes after its thinking delay; its command sets the reminder on that pass.
  for (int i = 0; i < 20 && side().engine.chat.pending_reply; ++i) frame(0.1f);
  ASSERT_FALSE(side().engine.chat.pending_reply);
  ASSERT_EQ(said_since(from).size(), 1u);
  EXPECT_EQ(said_since(from)[0], "Got it! I'll remind you in 2 minutes.");
  ASSERT_EQ(live().size(), 1u);
  frame();  // the due step of the next pass keeps the saved list in step, and the save check writes it
  ASSERT_TRUE(fs::exists(memory_file())) << "a new reminder is saved at once";
  EXPECT_NE(testing::read_file(memory_file()).find("|plain|"), std::string::npos);

  // Due two minutes after it was set: a timer, by the time that passed (the fake pacing's passes come further apart
  // than the run clock's steps; the catch-up over the boot clock moves its deadline by what the run clock missed).
  const int64_t due = live()[0].due;
  EXPECT_NEAR(static_cast<double>(due - wall_now()), 120.0, 2.0);
  EXPECT_NEAR(live()[0].end - app->life.m.clock, 120.0f, 2.0f);
  from = lines();
  while (wall_now() < due - 6) frame(0.5f);
  EXPECT_EQ(live().size(), 1u) << "not due before its time";
  EXPECT_TRUE(said_since(from).empty());
  while (!live().empty() && wall_now() <= due + 10) frame(0.5f);
  EXPECT_LE(wall_now(), due + 6) << "within the catch-up's few seconds of its time";
  EXPECT_TRUE(live().empty());
  auto said = said_since(from);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("stretch"), std::string::npos) << said[0];
  EXPECT_EQ(testing::read_file(memory_file()).find("|plain|"), std::string::npos) << "a fired reminder is gone";
}

// The program reads the English dictionaries ahead on a worker: a line sent before they are read leaves the field
// at once and waits for them, then is read with them ("lsit" is the list only through the dictionaries'
// suggestion), while what was typed meanwhile stays in the field.
TEST_F(TasksFixture, ALineSentBeforeTheDictionariesAreReadWaitsForThemAndIsReadWithThem) {
  start();
  side().read_words_ahead = true;
  // None kept, whatever an earlier test of this process read.
  chat::take_unused_english_words(std::chrono::seconds(0), std::chrono::steady_clock::now() + std::chrono::hours(1));
  ASSERT_FALSE(chat::english_words_ready());
  frame();
  const std::size_t from = lines();
  type("ad eggs to my lsit");
  EXPECT_TRUE(side().engine.chat.input.empty()) << "the field is free at once";
  EXPECT_EQ(lines(), from) << "nothing is read before the dictionaries are";
  EXPECT_FALSE(side().engine.chat.pending_reply);
  side().engine.chat.input = "what I type next";
  for (int i = 0; i < 500 && !side().engine.chat.pending_reply; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frame();
  }
  ASSERT_TRUE(side().engine.chat.pending_reply) << "the line was read once the dictionaries were";
  EXPECT_TRUE(chat::english_words_ready());
  ASSERT_GT(lines(), from);
  EXPECT_EQ(side().engine.chat.transcript[from].text, "ad eggs to my lsit");
  const auto& commands = side().engine.chat.pending_reply->commands;
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], chat::Command(cmd::AddTodo{"eggs"}));
  EXPECT_EQ(side().engine.chat.input, "what I type next");
  EXPECT_TRUE(side().waiting_lines.empty());

  // Once they are kept, a line is read at once.
  side().engine.chat.input = "hello";
  send_chat_input(*app);
  EXPECT_GT(lines(), from + 1);
}

// The English dictionaries stay while the app window is open, for the next line typed, and go with the window: with
// it closed nothing is typed, and they would hold their megabytes for a minute more (while it snows, say).
TEST_F(TasksFixture, TheDictionariesStayWhileTheAppWindowIsOpenAndGoWithIt) {
  start();
  side().read_words_ahead = true;
  chat::take_unused_english_words(std::chrono::seconds(0), std::chrono::steady_clock::now() + std::chrono::hours(1));
  ASSERT_FALSE(chat::english_words_ready());
  app->app_window->open = true;
  frame();
  type("hello");
  for (int i = 0; i < 500 && !side().engine.chat.pending_reply; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frame();
  }
  ASSERT_TRUE(side().engine.chat.pending_reply) << "the line was read once the dictionaries were";
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(chat::english_words_ready()) << "kept for the next line while the window is open";

  app->app_window->open = false;
  frame();
  EXPECT_FALSE(chat::english_words_ready()) << "let go once the window is closed";

  // Opened again, a line typed reads them again, and is read with them.
  app->app_window->open = true;
  const std::size_t from = lines();
  type("ad eggs to my lsit");
  for (int i = 0; i < 500 && lines() == from; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frame();
  }
  ASSERT_GT(lines(), from);
  ASSERT_TRUE(side().engine.chat.pending_reply);
  const auto& commands = side().engine.chat.pending_reply->commands;
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], chat::Command(cmd::AddTodo{"eggs"}));
}

// A timer typed into the chat measures elapsed time: the wall clock moved on 11 minutes or an hour (NTP, the user)
// does not end a 10-minute timer; a suspend of 11 minutes, which the boot clock counts, does.
TEST_F(TasksFixture, ATimerFollowsTheTimeThatPassedNotTheWallClock) {
  for (int minutes : {11, 60}) {
    start();
    frame();
    type("set a timer for 10 minutes");
    for (int i = 0; i < 20 && side().engine.chat.pending_reply; ++i) frame(0.1f);
    ASSERT_EQ(live().size(), 1u) << minutes;
    frame();
    std::size_t from = lines();
    host.wall += std::chrono::minutes(minutes);  // the wall clock jumps; no time passed
    for (int i = 0; i < 10; ++i) frame(0.5f);
    EXPECT_TRUE(said_since(from).empty()) << minutes << ": " << (said_since(from).empty() ? "" : said_since(from)[0]);
    EXPECT_EQ(live().size(), 1u) << minutes;
    // Asleep for 11 minutes: the wall and boot clocks move on, the monotonic one does not.
    host.wall += std::chrono::minutes(11);
    host.boot += 11 * 60;
    frame();
    frame();
    const auto said = said_since(from);
    ASSERT_EQ(said.size(), 1u) << minutes;
    EXPECT_EQ(said[0], "Time's up!");
    EXPECT_TRUE(live().empty());
  }
}

// With 5,000 to-dos "what is on my list" is answered in a few lines the bubble shows, not a wall of text.
TEST_F(TasksFixture, AListOfFiveThousandIsSummedUpInTheBubble) {
  start();
  for (int i = 0; i < 5000; ++i) {
    Todo t;
    t.title = "errand " + std::to_string(i + 1);
    app->block.todos.push_back(t);
  }
  frame();
  std::size_t from = lines();
  type("what is on my list");
  for (int i = 0; i < 40 && said_since(from).size() < 2; ++i) frame(0.1f);
  const auto said = said_since(from);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "You have 5,000 things on your list; the first three are 1. errand 1; 2. errand 2; 3. errand 3 "
                         "\u2014 the Tasks page has them all.");
  frame();
  ASSERT_FALSE(app->say.bubble_lines.empty()) << "the bubble shows the words";
  EXPECT_LE(app->say.bubble_lines.size(), 8u);
}

TEST_F(TasksFixture, RemindersMissedWhileClosedAreSaidOrListedByTheThreeHourRule) {
  const int64_t now = wall_now();
  auto line = [](int64_t due, const char* text) {
    return "reminder = " + std::to_string(due) + "|plain|" + text + "\n";
  };
  start("first_met = 2020-01-02\n" + line(now - 7200, "Time to stretch!") + line(now - 10800, "Drink water!") +
        line(now - 18000, "Time to call Mom!!") + line(now - 16200, "Time to pay rent!") +
        "reminder = " + std::to_string(now + 3600) + "|work|Break time!\n" +
        "reminder = " + std::to_string(now - 60) + "|break|Back to work!\n" +
        "reminder = " + std::to_string(now + 60) + "|someday|Odd\n");
  FixedWallClock clock(now);
  auto at = [&](int64_t t) { return format_local_time(t, clock); };

  frame();
  auto said = said_since(0);
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[said.size() - 2], "While I was closed, I missed some reminders: Time to call Mom (" +
                                       at(now - 18000) + "); Time to pay rent (" + at(now - 16200) + ").");
  EXPECT_EQ(said.back(), "Time to stretch! (That was for " + at(now - 7200) + ", while I was closed.)")
      << "fired on the first pass";
  // One reminder per pass: the one exactly three hours late comes on the next.
  std::size_t from = lines();
  frame();
  ASSERT_EQ(said_since(from).size(), 1u);
  EXPECT_EQ(said_since(from)[0], "Drink water! (That was for " + at(now - 10800) + ", while I was closed.)");
  from = lines();
  frame();
  EXPECT_TRUE(said_since(from).empty());

  // Left: the running work timer at its own wall-clock time; the file says so on the first passes.
  ASSERT_EQ(live().size(), 1u);
  EXPECT_EQ(live()[0].kind, chat::ReminderKind::Work);
  EXPECT_EQ(live()[0].due, now + 3600);
  std::string file = testing::read_file(memory_file());
  EXPECT_NE(file.find("|work|Break time!"), std::string::npos);
  for (const char* gone : {"Mom", "rent", "Back to work!", "someday", "Time to stretch"})
    EXPECT_EQ(file.find(gone), std::string::npos) << gone;
}

TEST_F(TasksFixture, NoStoredRemindersSayNothingAndWriteNothing) {
  start("first_met = 2020-01-02\nname = Ann\n");
  std::string before = testing::read_file(memory_file());
  std::size_t from = lines();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(said_since(from).empty());
  EXPECT_EQ(testing::read_file(memory_file()), before);
}

TEST_F(TasksFixture, AReplyRunsItsFirstCommandAtOnceAndQueuesTheRestForFreeFrames) {
  start();
  frame();
  side().engine.chat.pending_reply =
      chat::PendingReply{"", app->life.m.clock, {cmd::AddNote{"one"}, cmd::AddNote{"two"}, cmd::AddNote{"three"}}};
  reply_delivery_step(*app);
  EXPECT_FALSE(side().engine.chat.pending_reply);
  EXPECT_EQ(app->block.notes, (std::vector<std::string>{"one"})) << "an empty reply still runs its commands";
  EXPECT_EQ(side().queue.size(), 2u);

  // While a reply waits, or while the character is not idle, nothing more runs.
  side().engine.chat.pending_reply = chat::PendingReply{"Hi", app->life.m.clock + 5, {}};
  queued_command_step(*app);
  EXPECT_EQ(app->block.notes.size(), 1u);
  side().engine.chat.pending_reply.reset();
  CharacterMotion was = app->life.m;
  set_motion(app->life.m, MotionState::falling, 0);
  queued_command_step(*app);
  EXPECT_EQ(app->block.notes.size(), 1u);
  app->tasks.focus_session = FocusSession{app->life.m.clock + 600};
  app->life.m = was;
  queued_command_step(*app);
  EXPECT_EQ(app->block.notes.size(), 1u) << "a focus session means the character is not free";
  app->tasks.focus_session.reset();

  // Free: one per step, in order.
  queued_command_step(*app);
  EXPECT_EQ(app->block.notes, (std::vector<std::string>{"one", "two"}));
  queued_command_step(*app);
  EXPECT_EQ(app->block.notes, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(side().queue.empty());
}

TEST_F(TasksFixture, PlayfulRequestsAskFirstInMeetingsAndFocusSessions) {
  start();
  frame();
  struct Case {
    const char* name;
    bool meeting, focus, work_timer, work_mode;
    chat::Command command;
    const char* line;  // the question, or null when no question comes
  } cases[] = {
      {"meeting", true, false, false, false, cmd::PlayGame{1}, "You're in a meeting. Still want me to do that? (yes or no)"},
      {"focus", false, true, false, false, cmd::PlayBall{}, "You're in a focus session. Still want me to do that? (yes or no)"},
      {"work timer", false, false, true, false, cmd::StartActivity{2, 0},
       "You're in a focus session. Still want me to do that? (yes or no)"},
      {"both", true, true, false, false, cmd::HideAndSeek{}, "You're in a meeting. Still want me to do that? (yes or no)"},
      {"not playful", true, false, false, false, cmd::StartActivity{3, 0}, nullptr},
      {"task", true, false, false, false, cmd::AddNote{"milk"}, nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->tasks.calendar_meeting = c.meeting;
    app->tasks.focus_session.reset();
    if (c.focus) app->tasks.focus_session = FocusSession{app->life.m.clock + 600};
    live().clear();
    if (c.work_timer) live().push_back(chat::Reminder{"Break time!", wall_now() + 1500, 0, 1500, chat::ReminderKind::Work});
    app->block.calm_start = true;
    side().engine.chat.question.reset();
    std::size_t from = lines();
    run_command(*app, c.command);
    auto said = said_since(from);
    if (c.line) {
      ASSERT_FALSE(said.empty());
      EXPECT_EQ(said.back(), c.line);
      ASSERT_TRUE(side().engine.chat.question);
      EXPECT_EQ(side().engine.chat.question->kind, chat::QuestionKind::busy_command);
      ASSERT_TRUE(side().engine.chat.question->command);
      EXPECT_EQ(side().engine.chat.question->command->get(), c.command);
      EXPECT_FALSE(app->block.calm_start) << "a playful request ends the calm start";
    } else {
      EXPECT_FALSE(side().engine.chat.question);
    }
  }
}

TEST_F(TasksFixture, WorkModePlayBreakAndTheConfirmedRequest) {
  start();
  frame();
  app->block.mode = AppMode::Work;
  std::size_t from = lines();
  run_command(*app, cmd::PlayGame{0});
  auto said = said_since(from);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), kPlayBreakLine);

  // A confirmed request skips the question even in a meeting, and adds no play-break line.
  app->tasks.calendar_meeting = true;
  from = lines();
  run_command(*app, cmd::RunConfirmed{chat::BoxedCommand(cmd::PlayGame{0})});
  // Only the game's own line: no question and no play-break line.
  EXPECT_EQ(said_since(from), std::vector<std::string>{"Sky Shooter! You aim, I shoot. Ready?"});
  EXPECT_FALSE(side().engine.chat.question);
  EXPECT_FALSE(side().skip_busy_check);
  // The confirmed request itself still reaches its owner: a task is carried out.
  run_command(*app, cmd::RunConfirmed{chat::BoxedCommand(cmd::AddNote{"call Bob"})});
  EXPECT_EQ(app->block.notes.back(), "call Bob");
}

TEST_F(TasksFixture, SettingsRequestsWriteTheBlock) {
  start();
  run_command(*app, cmd::SetUserName{"Ann"});
  run_command(*app, cmd::SetCharacterName{"Pip"});
  run_command(*app, cmd::SetCalm{false});
  run_command(*app, cmd::SetHelperOption{"posture", true});
  run_command(*app, cmd::SetHelperOption{"calendar", true});
  app->block.sound = true;
  run_command(*app, cmd::SetTalking{false});
  EXPECT_EQ(app->block.name, std::optional<std::string>("Ann"));
  EXPECT_EQ(app->block.companion, "Pip");
  EXPECT_FALSE(app->block.quirks);
  EXPECT_TRUE(app->block.posture);
  EXPECT_FALSE(app->block.calendar) << "the calendar has its own request";
  EXPECT_FALSE(app->block.sound);
}

TEST_F(TasksFixture, AFiredReminderIsHeldUpOnTheSignboardThenItsGesturesFollow) {
  start();
  frame();
  app->block.sound = true;
  app->block.sound_fx = true;
  app->life_pass.life_in.settings.sound = true;
  // Fired while the character falls: the sign waits until it is idle.
  set_motion(app->life.m, MotionState::falling, 0);
  live().push_back(chat::Reminder{"Tea time!", wall_now() - 1, 0, 0, chat::ReminderKind::Work});
  due_reminders_step(*app);
  ASSERT_EQ(live().size(), 1u);
  EXPECT_EQ(live()[0].kind, chat::ReminderKind::Break) << "the work timer gave way to a break timer";
  EXPECT_FALSE(app->tasks.held_sign_text);
  EXPECT_EQ(side().engine.reminders.waiting_sign_text, std::optional<std::string>("Break time!"));

  app->life.m.clock += 1;
  set_motion(app->life.m, MotionState::idle, 0);
  due_reminders_step(*app);
  EXPECT_EQ(app->tasks.held_sign_text, std::optional<std::string>("Break time!"));
  EXPECT_FALSE(side().engine.reminders.waiting_sign_text);
  EXPECT_EQ(app->life.m.state, MotionState::activity);
  EXPECT_EQ(app->life.m.kind, 17);
  const auto effects = platform->played_sounds();
  EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](const auto& e) { return e.first == "tada"; }));
  ASSERT_EQ(side().engine.reminders.follow_up_activities.size(), 2u);

  // Then, once idle again, the gestures one at a time: stretch, then push-ups.
  set_motion(app->life.m, MotionState::idle, 0);
  due_reminders_step(*app);
  EXPECT_EQ(app->life.m.state, MotionState::activity);
  EXPECT_EQ(app->life.m.kind, 4);
  EXPECT_EQ(side().engine.reminders.follow_up_activities.size(), 1u);

  // At the desk a waiting sign and gestures are dropped.
  side().engine.reminders.waiting_sign_text = "Later!";
  set_motion(app->life.m, MotionState::at_desk, 0);
  due_reminders_step(*app);
  EXPECT_FALSE(side().engine.reminders.waiting_sign_text);
  EXPECT_TRUE(side().engine.reminders.follow_up_activities.empty());
  EXPECT_EQ(app->life.m.state, MotionState::at_desk);
}

TEST_F(TasksFixture, SleepMovesRunClockDeadlinesOfTheLiveReminders) {
  start();
  frame();
  live().push_back(chat::Reminder{"Tea!", wall_now() + 900, app->life.m.clock, app->life.m.clock + 900,
                                  chat::ReminderKind::Plain});
  float end = live()[0].end;
  host.wall += std::chrono::minutes(10);  // asleep: the run clock did not see these ten minutes, the boot clock did
  host.boot += 600;
  frame();
  ASSERT_EQ(live().size(), 1u);
  EXPECT_NEAR(live()[0].end, end - 600.0f, 1.0f);
}

// A watched calendar's reading reaches every place that tells of meetings: the desk's glance card, the first
// click, the spotlight offer shortly before, and the briefing; with the watch off none of them mentions it.
TEST_F(TasksFixture, AReadMeetingReachesTheDeskCardTheFirstClickTheSpotlightOfferAndTheBriefing) {
  platform->calendar_answer = std::string("ok\nTeam sync\t240\t1800\tRoom 4 https://meet.google.com/abc-defg-hij\n");
  start("calendar = true\nname = Sam\n");
  for (int i = 0; i < 200 && !app->day->calendar_read; ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(app->day->calendar_read);
  ASSERT_EQ(app->day->calendar_events.size(), 1u);
  ASSERT_TRUE(app->day->calendar_events[0].link);

  // The desk's first urgent card.
  EXPECT_EQ(modes::desk_card_from(desk_facts(*app), 1), std::optional<std::string>("Meeting in 4 min: Team sync"));
  // The spotlight is offered: the meeting starts within five minutes and nothing is spotlit.
  const FixedWallClock wall(pass_wall_seconds(*app));
  EXPECT_TRUE(available_offer_kinds(*app, wall)[9]);
  // The first click of a run names it.
  set_motion(app->life.m, MotionState::idle);
  app->life_pass.click_count = 0;
  app->life_pass.pending_click = true;
  app->life_pass.pending_click_at = app->life.m.clock - 1;
  frame();
  EXPECT_EQ(app->say.bubble_line, "Team sync in 4 min.");
  // The briefing's meetings line.
  const std::size_t from = lines();
  type("what's on today");
  for (int i = 0; i < 40 && side().engine.chat.pending_reply; ++i) frame(0.1f);
  bool named = false;
  for (const std::string& l : said_since(from))
    if (l.find("One meeting: Team sync at ") != std::string::npos) named = true;
  EXPECT_TRUE(named) << ::testing::PrintToString(said_since(from));

  // The watch turned off: the desk card and the offer forget it.
  run_command(*app, cmd::WatchCalendar{false});
  frame();
  EXPECT_NE(modes::desk_card_from(desk_facts(*app), 1), std::optional<std::string>("Meeting in 4 min: Team sync"));
  EXPECT_FALSE(available_offer_kinds(*app, wall)[9]);
}

// A question about the calendar asked while its first reading is still going is answered once the reading is in,
// without being asked again, and only once.
TEST_F(TasksFixture, ACalendarQuestionAskedDuringTheFirstReadingIsAnsweredWhenItIsIn) {
  platform->calendar_answer = std::string("ok\nDentist\t86400\t90000\tRoom 2\n");
  platform->calendar_held = true;
  start("calendar = true\nname = Sam\n");
  for (int i = 0; i < 20 && platform->calendar_asks.empty(); ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::size_t from = lines();
  type("what's on tomorrow?");
  for (int i = 0; i < 40 && side().engine.chat.pending_reply; ++i) frame(0.1f);
  for (int i = 0; i < 10; ++i) frame(0.1f);
  auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const std::string& l : said_since(from)) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count("I'm still reading your calendar. I'll tell you as soon as I have it!"), 1)
      << ::testing::PrintToString(said_since(from));
  EXPECT_EQ(count("Tomorrow: "), 0) << "nothing is known of tomorrow yet";

  platform->release_calendar_reading();
  for (int i = 0; i < 200 && !app->day->calendar_read; ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(app->day->calendar_read);
  for (int i = 0; i < 20; ++i) frame(0.1f);
  EXPECT_EQ(count("Tomorrow: Dentist at "), 1) << ::testing::PrintToString(said_since(from));
  EXPECT_FALSE(app->day->calendar_question_awaited);
  // The next reading (every few minutes) says nothing more.
  app->day->calendar_poll_countdown = 0;
  for (int i = 0; i < 100; ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(count("Tomorrow: Dentist at "), 1) << ::testing::PrintToString(said_since(from));
}

TEST_F(TasksFixture, TheNightYawnWaitsWhileASportHoldsTheCharacter) {
  start();
  frame();
  ASSERT_EQ(app->life.m.state, MotionState::idle);
  // The fake wall clock stands just after midnight, when the character yawns or naps at the next check.
  app->day->next_yawn_check = 0;
  std::unique_ptr<games::GameHost> gh = make_game_host(*app);
  ASSERT_TRUE(games::start_sport(*gh, 0));
  start_of_day_step(*app);
  EXPECT_TRUE(app->games->sport) << "the stretch would have ended the sport";
  EXPECT_EQ(app->life.m.state, MotionState::idle);
  EXPECT_EQ(app->day->next_yawn_check, 0) << "the check is repeated until it can go on";
  app->games->sport.reset();
  start_of_day_step(*app);
  EXPECT_EQ(app->life.m.state, MotionState::activity);
  EXPECT_GT(app->day->next_yawn_check, 0);
}


// The chat's calls back into the program reach the program: through the app's own host, ticking off a to-do makes
// the free character jump for joy, a saved window setup is known by name, and a website sign-in says what it did.
TEST_F(TasksFixture, TheAppsChatHostCarriesOutWhatTheChatAsksOfIt) {
  start();
  frame();
  ASSERT_EQ(app->life.m.state, MotionState::idle);
  Todo milk;
  milk.title = "buy milk";
  app->block.todos.push_back(milk);
  {
    ChatCall call(*app);
    chat::complete_todo_with_cheer(call.cx, 0);
  }
  EXPECT_EQ(app->life.m.state, MotionState::jumping) << "no jump of joy after a to-do was ticked off";

  WindowSetup coding;
  coding.name = "coding";
  app->block.setups.push_back(coding);
  {
    ChatCall call(*app);
    EXPECT_EQ(call.host.setup_names(), (std::vector<std::string>{"coding"}));
    chat::BrainReply b = chat::think_reply(call.cx, "switch to coding");
    bool applies = false;
    for (const auto& c : b.commands)
      if (const auto* w = c.as<cmd::WindowSetups>()) applies = applies || w->request.setup.has_value();
    EXPECT_TRUE(applies) << "the saved setup was not known by its name";
  }

  // The vault's answer comes as a chat card (and in the bubble), or as the line that there is no vault.
  const std::size_t before = lines(), cards = side().engine.chat.cards.size();
  type("sign in to github");
  EXPECT_TRUE(!said_since(before).empty() || side().engine.chat.cards.size() > cards)
      << "a sign-in from the chat did nothing and said nothing";
}

// A long list is said as a count and its first three items, in the transcript and the bubble alike, on the pass
// that says the reply; a short one is still said whole.
TEST_F(TasksFixture, ALongListIsSaidAsItsCountAndFirstItems) {
  start();
  frame();
  for (int i = 0; i < 5000; ++i) {
    Todo t;
    t.title = "chore " + std::to_string(i + 1);
    app->block.todos.push_back(std::move(t));
  }
  Todo done;
  done.title = "already done";
  done.done = true;
  app->block.todos.insert(app->block.todos.begin(), done);
  auto ask = [&] {
    const std::size_t from = lines();
    type("what is on my list");
    for (int i = 0; i < 40 && side().engine.chat.pending_reply; ++i) frame(0.1f);
    EXPECT_FALSE(side().engine.chat.pending_reply);
    std::vector<std::string> said = said_since(from);
    return said.empty() ? std::string() : said.back();
  };
  const std::string expected =
      "You have 5,000 things on your list; the first three are 1. chore 1; 2. chore 2; 3. chore 3 "
      "\u2014 the Tasks page has them all.";
  EXPECT_EQ(ask(), expected);
  ASSERT_TRUE(app->say.bubble_line);
  EXPECT_EQ(*app->say.bubble_line, expected) << "the bubble shows the same short line";

  app->block.todos.resize(4);  // the done one and three open ones
  EXPECT_EQ(ask(), "On your list: 1. chore 1; 2. chore 2; 3. chore 3. (Say \"done with 2\" to tick one off.)");
}

}  // namespace
}  // namespace zeppik
