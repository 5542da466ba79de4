// The command executor on a whole app over the fake platform: the busy question, the desk step, the play-break
// line and the lights, each in its order.
#include <gtest/gtest.h>

#include "tests/app/executor_fixture.h"

namespace zeppik {
namespace {

namespace cmd = chat::cmd;
using executor_test::Executor;

// ---- (b) the busy question ----

TEST_F(Executor, AVideoMeetingAsksWithTheMeetingPrefixAndANewRequestReplacesTheQuestion) {
  app->life_pass.life_in.meeting_a = true;  // a video-meeting application is open
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::PlayGame{1});
  run_command(*app, cmd::HideAndSeek{});
  EXPECT_EQ(said_since(from), (std::vector<std::string>(2, "You're in a meeting. Still want me to do that? (yes or no)")));
  ASSERT_TRUE(side().engine.chat.question && side().engine.chat.question->command);
  EXPECT_EQ(side().engine.chat.question->command->get(), chat::Command(cmd::HideAndSeek{}))
      << "only the newest request can be confirmed";
  // A non-dance activity starts in a meeting without a question.
  run_command(*app, cmd::StartActivity{life::sit, 0});
  EXPECT_EQ(app->life.m.state, MotionState::activity);
}

TEST_F(Executor, AFocusSessionStartedByRequestMakesADanceAskAndAYesDancesWithoutASecondQuestion) {
  type("focus for 25 minutes");
  ASSERT_TRUE(app->tasks.focus_session) << "the chat's focus request started the session";
  set_motion(app->life.m, MotionState::idle);
  app->life.m.quiet.reset();  // the quiet spell's beach would hold the character; the session itself stays

  run_command(*app, cmd::StartActivity{life::dance, 0});
  EXPECT_NE(app->life.m.state, MotionState::activity);
  ASSERT_TRUE(side().engine.chat.question);
  ASSERT_FALSE(transcript(*app).empty());
  EXPECT_EQ(transcript(*app).back().text, "You're in a focus session. Still want me to do that? (yes or no)");

  const std::size_t from = transcript(*app).size();
  type("yes");
  const auto said = said_since(from);
  for (const auto& line : said) EXPECT_EQ(line.find("Still want me"), std::string::npos) << line;
  EXPECT_FALSE(side().engine.chat.question);
  EXPECT_EQ(app->life.m.state, MotionState::activity);
  EXPECT_EQ(app->life.m.kind, life::dance);
}

TEST_F(Executor, InWorkModeThePlayBreakLineFollowsTheRequestsOwnLine) {
  app->block.mode = AppMode::Work;
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::RunConfirmed{chat::BoxedCommand(cmd::StartActivity{life::dance, 1})});
  EXPECT_EQ(app->life.m.kind, life::dance);
  EXPECT_TRUE(said_since(from).empty()) << "a confirmed request adds no play-break line";
  set_motion(app->life.m, MotionState::idle);

  const std::size_t from2 = transcript(*app).size();
  type("dance");
  const auto said = said_since(from2);
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.back(), kPlayBreakLine);
  EXPECT_NE(said[said.size() - 2], kPlayBreakLine) << "the reply comes before the play-break line";
  EXPECT_EQ(app->life.m.kind, life::dance);
  EXPECT_FALSE(side().after_command_line);
}

TEST_F(Executor, APlayfulRequestTakesTheCharacterOffTheDeskAndATaskLeavesItSeated) {
  set_motion(app->life.m, MotionState::at_desk);
  run_command(*app, cmd::AddReminder{"tea", 600});
  EXPECT_EQ(app->life.m.state, MotionState::at_desk);
  run_command(*app, cmd::PlayGame{0});
  EXPECT_EQ(app->life.m.state, MotionState::falling);
  EXPECT_EQ(app->life.m.timer, 0);
}


// "Changing the lights!" comes true, or the character says it did not: the desktop is read again until it shows
// the scheme asked for. A desktop that keeps its scheme, and one without the setting, each get their line.
TEST_F(Executor, TheLightsChangeOrTheCharacterSaysTheyDidNot) {
  struct Case {
    const char* name;
    std::optional<bool> before;
    bool takes_it;  // the desktop shows the scheme asked for
    const char* line;  // said when it does not (nullptr: nothing said)
  };
  const Case cases[] = {
      {"the desktop changes", false, true, nullptr},
      {"the desktop keeps its scheme", false, false, kLightsUnchangedLine},
      {"no colour-scheme setting", std::nullopt, false, kNoLightsSettingLine},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> lock(platform->m);
      platform->dark = c.before;
    }
    app->app_window->system_dark = c.before;
    const std::size_t from = side().engine.chat.transcript.size();
    run_command(*app, chat::Command(cmd::SetDarkMode{1}));
    if (!c.takes_it) {
      // What gsettings did not change: the reading stays what it was.
      std::lock_guard<std::mutex> lock(platform->m);
      platform->dark = c.before;
    }
    for (int i = 0; i < 400 && app->app_window->lights_check; ++i) {
      frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the reading's thread answers
    }
    EXPECT_FALSE(app->app_window->lights_check) << c.name << ": still checking after the deadline";
    const std::vector<std::string> said = said_since(from);
    if (c.line) {
      EXPECT_NE(std::find(said.begin(), said.end(), c.line), said.end()) << c.name;
    } else {
      EXPECT_TRUE(said.empty()) << c.name << ": " << (said.empty() ? "" : said.back());
    }
  }
}

}  // namespace
}  // namespace zeppik
