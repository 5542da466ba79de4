// The modes through the real pass and the executor: every mode switch, the Work schedule, the away greeting, the
// desk (typing what is said, the user's own lines, its window), meetings, focus and nudges.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/act_checks.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/desk_window.h"
#include "src/app/modes_pass.h"
#include "src/app/modes_ops.h"
#include "src/app/moves_commands.h"
#include "src/app/settings_commands.h"
#include "src/app/tasks_pass.h"
#include "src/chat/brain.h"
#include "src/chat/phrases.h"
#include "src/modes/modes.h"
#include "tests/app/app_fixture.h"
#include "src/app/acts_state.h"
#include "src/app/say.h"
#include "src/modes/state.h"
#include "src/tasks/day/day_state.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
namespace cmd = chat::cmd;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

constexpr const char* kCompanionLine = "Companion mode. I'll just hang out with you.";
constexpr const char* kWorkLine = "Work mode. I'll keep quiet at my desk and keep an eye on your day.";
constexpr const char* kPlayLine = "Play mode! Pick something from Games or Moves and Shows on the Fun tab, or I'll find something fun.";

struct Modes : testing::AppFixture {
  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
    app->block.voice = false;
    app->block.sound = false;
    app->block.modes_intro_seen = true;
    app->block.welcome_back = true;
    set_motion(app->life.m, MotionState::idle);
  }
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& l : transcript(*app))
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
  bool in_transcript(const std::string& text) const {
    for (const auto& l : said())
      if (l == text) return true;
    return false;
  }
  std::vector<std::string> desk_lines() const {
    std::vector<std::string> out;
    if (app->modes->desk)
      for (const auto& l : app->modes->desk->lines) out.push_back(l.text);
    return out;
  }
  void run(float seconds, float dt = 0.1f) {  // the pass takes at most 0.1 s a frame
    for (float t = 0; t < seconds; t += dt) frame(dt);
  }
  // The wall clock at a local time of the week of Monday 2026-12-14 (the fixture's zone is UTC).
  void set_wall(int weekday_from_monday, int hour, int minute) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 14 + weekday_from_monday;
    t.tm_hour = hour;
    t.tm_min = minute;
    host.wall = SysClock::from_time_t(timegm(&t));
  }
};

TEST_F(Modes, EverySwitchSaysItsLineAndDoesItsWork) {
  const struct {
    const char* name;
    AppMode from, to;
    bool by_schedule, at_home, hidden;
    std::string line;
    bool written, seated;
    std::optional<std::string> notice;
  } cases[] = {
      {"Companion to Work", AppMode::Companion, AppMode::Work, false, false, false, kWorkLine, true, true, "Work mode"},
      {"Work to Play", AppMode::Work, AppMode::Play, false, false, false, kPlayLine, true, false, "Play mode"},
      {"Play to Companion", AppMode::Play, AppMode::Companion, false, false, false, kCompanionLine, true, false,
       "Companion mode"},
      {"Work again", AppMode::Work, AppMode::Work, false, false, false, "We're already in Work mode.", false, false,
       std::nullopt},
      {"Play again by the schedule", AppMode::Play, AppMode::Play, true, false, false, "We're already in Play mode.",
       false, false, std::nullopt},
      {"Companion again, out already", AppMode::Companion, AppMode::Companion, false, false, false,
       "We're already in Companion mode.", false, false, std::nullopt},
      {"Companion again, at home", AppMode::Companion, AppMode::Companion, false, true, false,
       "Coming! Off to your window.", false, false, std::nullopt},
      {"Work while hidden", AppMode::Companion, AppMode::Work, false, false, true, kWorkLine, true, false,
       "Work mode"},
      {"Work by the schedule", AppMode::Companion, AppMode::Work, true, false, false, kWorkLine, true, true,
       "Work mode"},
  };
  for (const auto& c : cases) {
    SetUp();
    fs::remove_all(memory_file());
    app->block.mode = c.from;
    app->block.calm_start = true;
    app->life_pass.hidden = c.hidden;
    if (c.at_home) set_motion(app->life.m, MotionState::at_home);
    app->acts->next_act_time = -1;
    const std::string line = switch_mode(*app, c.to, c.by_schedule);
    // A new Companion mode puts the character's own next act a minute off; Play brings it within 8 s.
    const float now = app->life.m.clock;
    const float next = c.from == c.to ? -1 : c.to == AppMode::Companion ? now + 60 : c.to == AppMode::Play ? now + 8 : -1;
    EXPECT_FLOAT_EQ(app->acts->next_act_time, next) << c.name;
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_EQ(app->block.mode, c.to) << c.name;
    EXPECT_EQ(fs::exists(memory_file()), c.written) << c.name;
    EXPECT_EQ(app->modes->desk.has_value(), c.seated) << c.name;
    EXPECT_EQ(app->life.m.state == MotionState::at_desk, c.seated) << c.name;
    EXPECT_EQ(app->modes->notice, c.notice) << c.name;
    EXPECT_EQ(app->block.mode_by_schedule, c.by_schedule) << c.name;
    EXPECT_EQ(app->block.calm_start, c.by_schedule) << c.name << ": only the user's switches end the calm start";
    if (c.at_home) EXPECT_EQ(app->life.m.state, MotionState::idle) << c.name;
  }
}

TEST_F(Modes, LeavingWorkDropsTheCharacterOnlyFromTheDeskWorkModeGaveIt) {
  app->block.mode = AppMode::Companion;
  switch_mode(*app, AppMode::Work, false);
  ASSERT_TRUE(app->modes->auto_seated);
  switch_mode(*app, AppMode::Play, false);
  EXPECT_FALSE(app->modes->desk.has_value());
  EXPECT_EQ(app->life.m.state, MotionState::falling);

  // Seated by the user: the desk stays.
  set_motion(app->life.m, MotionState::idle);
  app->block.mode = AppMode::Work;
  arrive_at_desk(*app);
  switch_mode(*app, AppMode::Companion, false);
  EXPECT_TRUE(app->modes->desk.has_value());
  EXPECT_EQ(app->life.m.state, MotionState::at_desk);
}

TEST_F(Modes, TheExecutorSwitchesDescribesAndQuietsForMeetings) {
  run_command(*app, cmd::SetMode{1});
  EXPECT_EQ(app->block.mode, AppMode::Work);
  run_command(*app, cmd::DescribeMode{});
  EXPECT_TRUE(in_transcript("Work mode: Stay focused and organized."));
  run_command(*app, cmd::SetQuietMode{false});
  EXPECT_EQ(app->block.mode, AppMode::Companion);
  EXPECT_TRUE(in_transcript(kCompanionLine));
  run_command(*app, cmd::SetQuietMode{false});
  EXPECT_EQ(said().back(), "I'm talking again!");
  run_command(*app, cmd::SetQuietMode{true});
  EXPECT_EQ(app->block.mode, AppMode::Work);
}

TEST_F(Modes, TheScheduleSwitchesOnTheHour) {
  app->block.auto_work = true;
  app->block.work_start = 9;
  app->block.work_end = 17;
  set_wall(4, 16, 59);  // Friday
  frame();
  EXPECT_EQ(app->block.mode, AppMode::Work);
  EXPECT_TRUE(app->block.mode_by_schedule);
  EXPECT_TRUE(in_transcript(kWorkLine));
  // 17:00 is outside: the next check (every 30 s) switches back.
  run(62);
  EXPECT_EQ(app->block.mode, AppMode::Companion);
  EXPECT_TRUE(in_transcript(kCompanionLine));
}

TEST_F(Modes, TheScheduleLeavesWorkChosenByHand) {
  app->block.auto_work = true;
  app->block.work_start = 9;
  app->block.work_end = 17;
  set_wall(5, 10, 0);  // Saturday
  run_command(*app, cmd::SetMode{1});
  run(31);
  EXPECT_EQ(app->block.mode, AppMode::Work);
}

TEST_F(Modes, BackAfterTenMinutesTheUserIsGreetedOnce) {
  app->block.name = "Sam";
  platform->idle = 901.0;  // away for 601 s beyond the 300 that count as away
  run(3);
  ASSERT_TRUE(app->modes->away.away);
  platform->idle = 0.0;
  run(3);
  ASSERT_TRUE(app->say.bubble_line.has_value());
  EXPECT_EQ(*app->say.bubble_line, "Welcome back, Sam!");
  EXPECT_FALSE(in_transcript("Welcome back, Sam!")) << "a passing remark";
  // Away and back again within half an hour of the greeting: no second one.
  run(10);
  app->say.bubble_line.reset();
  platform->idle = 901.0;
  run(3);
  platform->idle = 0.0;
  run(3);
  EXPECT_NE(app->say.bubble_line.value_or(""), "Welcome back, Sam!");
}

TEST_F(Modes, TenMinutesAwayIsNotEnough) {
  app->block.name = "Sam";
  platform->idle = 880.0;  // 580 s away
  run(3);
  platform->idle = 0.0;
  run(3);
  EXPECT_NE(app->say.bubble_line.value_or(""), "Welcome back, Sam!");
}

TEST_F(Modes, WorkModeTypedInTheChatSeatsTheCharacterAndTheDeskTypesWhatIsSaid) {
  frame();
  { ChatCall call(*app); chat::send_chat_text(call.cx, "work mode"); }
  run(4);
  ASSERT_TRUE(app->modes->desk.has_value());
  EXPECT_EQ(app->life.m.state, MotionState::at_desk);
  const auto lines = desk_lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "tromlo os 1.0 - logged in");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(kWorkLine)), 1);
  EXPECT_TRUE(in_transcript(kWorkLine)) << "the line is still in the chat";
  EXPECT_FALSE(app->say.bubble_line.has_value()) << "typed on the desk, not in the bubble";
  // The character sits in its seat.
  EXPECT_FLOAT_EQ(app->life.m.x, app->modes->desk->x + 10);
  EXPECT_FLOAT_EQ(app->life.m.y, app->modes->desk->y + 125);

  // The user's own line comes with the prompt; one that looks like a secret never shows.
  { ChatCall call(*app); chat::send_chat_text(call.cx, "hello desk"); }
  const std::string secret = "my password is hunter2-Quartz-77";
  ASSERT_TRUE(chat::message_holds_secret(secret));
  { ChatCall call(*app); chat::send_chat_text(call.cx, secret); }
  EXPECT_TRUE(desk_screen_text(*app, secret, true));
  const auto after = desk_lines();
  EXPECT_NE(std::find(after.begin(), after.end(), "> hello desk"), after.end());
  for (const auto& l : after) EXPECT_EQ(l.find("hunter2"), std::string::npos) << l;

  // "companion mode" puts the desk away.
  run(3);
  { ChatCall call(*app); chat::send_chat_text(call.cx, "companion mode"); }
  run(4);
  EXPECT_EQ(app->block.mode, AppMode::Companion);
  EXPECT_FALSE(app->modes->desk.has_value());
}

TEST_F(Modes, DeskCardsComeEveryTwentySecondsQueuedBehindTheTyping) {
  arrive_at_desk(*app);
  const std::size_t at_start = desk_lines().size();
  run(4.5f);
  EXPECT_EQ(desk_lines().size(), at_start + 1) << "the first card 4 s after sitting down";
  EXPECT_EQ(app->modes->desk->card_counter, 1u);
  run(20);
  EXPECT_EQ(app->modes->desk->card_counter, 2u);
  // Dragged off the seat: the desk is put away.
  set_motion(app->life.m, MotionState::held);
  frame();
  EXPECT_FALSE(app->modes->desk.has_value());
}

TEST_F(Modes, TheDeskWindowKeepsWhereADragLeftIt) {
  arrive_at_desk(*app);
  const float x = app->modes->desk->x, y = app->modes->desk->y;
  DeskWindowInput in;
  in.outer_position = Vec2{x, y};
  desk_window_frame(*app, in);
  ASSERT_TRUE(app->modes->desk->placed);
  // A move the user did not make (a window manager's shuffle) changes nothing.
  in.outer_position = Vec2{x - 40, y - 40};
  desk_window_frame(*app, in);
  EXPECT_FLOAT_EQ(app->modes->desk->x, x);
  EXPECT_FALSE(app->block.desk.has_value());
  // Pressed on the desk and pulled: the window manager moves it, and the new place is kept.
  in.outer_position = Vec2{x, y};
  in.pointer = Vec2{260, 209};
  in.pressed = in.down = true;
  EXPECT_FALSE(desk_window_frame(*app, in).start_drag);
  in.pressed = false;
  in.pointer = Vec2{250, 205};
  EXPECT_TRUE(desk_window_frame(*app, in).start_drag);
  in.outer_position = Vec2{x - 300.4f, y - 200};
  desk_window_frame(*app, in);
  ASSERT_TRUE(app->block.desk.has_value());
  EXPECT_FLOAT_EQ(app->block.desk->x, x - 300.4f);
  EXPECT_FLOAT_EQ(app->modes->desk->y, y - 200);
}

TEST_F(Modes, TheCloseButtonPutsTheDeskAway) {
  arrive_at_desk(*app);
  DeskWindowInput in;
  in.pointer = Vec2{424, 14};
  in.pressed = in.down = true;
  desk_window_frame(*app, in);
  in.pressed = in.down = false;
  in.released = true;
  EXPECT_TRUE(desk_window_frame(*app, in).closed);
  EXPECT_FALSE(app->modes->desk.has_value());
  EXPECT_EQ(app->life.m.state, MotionState::falling);
  EXPECT_TRUE(on_desk_scene({424, 14}));
  EXPECT_FALSE(on_desk_scene({5, 5})) << "clicks beside the scene go through";
}

TEST_F(Modes, TheFocusEndIsLoggedTheNudgeIsNot) {
  frame();
  start_focus(*app, 5);
  platform->frontmost = "Spotify";
  run(1.5f);
  ASSERT_TRUE(app->say.bubble_line.has_value());
  EXPECT_EQ(*app->say.bubble_line, "Psst... Spotify? Back to work?");
  EXPECT_FALSE(in_transcript("Psst... Spotify? Back to work?"));
  // Not the same application twice in a row.
  app->say.bubble_line.reset();
  run(5);
  EXPECT_TRUE(in_transcript("Focus time's up! Great work."));
  EXPECT_NE(app->say.bubble_line.value_or(""), "Psst... Spotify? Back to work?");
}

TEST_F(Modes, AMeetingWindowKeepsTheCharacterQuiet) {
  // The start-up scan's answer is in first; later lists come from the standing scan of the desktop's windows.
  for (int i = 0; i < 500 && app->life_pass.window_scan; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frame();
  }
  ASSERT_FALSE(app->life_pass.window_scan);
  auto show = [&](float width) {
    const WindowList list{WindowInfo{"zoom", 44, 100, 100, width, 400}};
    {
      std::lock_guard<std::mutex> lock(platform->m);
      platform->windows = list;
    }
    // The standing scan sends a list every 2 s from its own thread; one it started before this change still holds
    // the old windows. Only a scan made after it brings this list, and the scans come in order.
    app->life_pass.windows.clear();
    for (int i = 0; i < 1500 && app->life_pass.windows != list; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      frame();
    }
    ASSERT_EQ(app->life_pass.windows, list);
    frame();
  };
  show(300);
  EXPECT_FALSE(app->modes->meeting_app);
  show(301);
  EXPECT_TRUE(app->modes->meeting_app);
  EXPECT_FALSE(is_character_free(*app));
}

}  // namespace
}  // namespace zeppik
