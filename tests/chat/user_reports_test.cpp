// What users typed into the chat and what the character made of it, message by message through the engine.
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/brain.h"
#include "src/chat/briefing.h"
#include "src/chat/task_commands.h"

namespace zeppik::chat {
namespace {

using testing::Engine;

const PendingReply& type(Engine& e, std::string_view text) {
  auto cx = e.cx();
  send_chat_text(cx, text);
  EXPECT_TRUE(e.state.chat.pending_reply) << text;
  static const PendingReply none;
  return e.state.chat.pending_reply ? *e.state.chat.pending_reply : none;
}

struct Case {
  const char* message;
  std::string reply;  // empty: any reply
  std::vector<Command> commands;
};

TEST(UserReports, EverydayQuestionsGetTheirOwnAnswers) {
  const Case cases[] = {
      // Ticking off takes "done with ...": a bare "done buy milk" is no tick-off and is talked about.
      {"done buy milk", "Ooh, milk! Tell me more.", {}},
      {"done with buy milk", "Let me tick that off...", {cmd::TickOffTodo{"buy milk"}}},
      // Asking the time gets the time, with a glance at the watch.
      {"what time is it", "It's 9:00 am.", {cmd::StartActivity{26, 0}}},
      // A percentage is worked out.
      {"what's 12% of 80", "12% of 80 is 9.6.", {}},
      {"what's 12 times 80", "", {}},
  };
  for (const Case& c : cases) {
    Engine e;
    Todo milk;
    milk.title = "buy milk";
    e.block.todos.push_back(milk);
    const PendingReply& p = type(e, c.message);
    if (!c.reply.empty()) EXPECT_EQ(p.text, c.reply) << c.message;
    EXPECT_EQ(p.commands, c.commands) << c.message;
  }
  Engine e;
  EXPECT_NE(type(e, "what's 12 times 80").text.find("960"), std::string::npos);
}

TEST(UserReports, ARequestIsNotTakenForARiddleAnswer) {
  const Case cases[] = {
      {"What's due?", "Let me check...", {cmd::DueSoon{}}},
      {"show my list", "Let me check...", {cmd::ListTodos{}}},
      {"remind me to stretch in 5 minutes", "", {cmd::AddReminder{"stretch", 300}}},
  };
  for (const Case& c : cases) {
    Engine e;
    e.state.chat.riddle = PendingRiddle{1, false};
    const PendingReply& p = type(e, c.message);
    if (!c.reply.empty()) EXPECT_EQ(p.text, c.reply) << c.message;
    EXPECT_EQ(p.commands, c.commands) << c.message;
    EXPECT_FALSE(e.state.chat.riddle) << c.message;
  }
  // A coin flip answers with heads or tails, not the riddle's lines.
  Engine e;
  e.state.chat.riddle = PendingRiddle{1, false};
  const std::string coin = type(e, "Flip a coin").text;
  EXPECT_TRUE(coin.find("Heads") != std::string::npos || coin.find("Tails") != std::string::npos) << coin;
  EXPECT_FALSE(e.state.chat.riddle);
  // Answers, wrong answers and giving up are still riddle answers.
  const Case answers[] = {
      {"a towel", "Yes! A towel! You're good at this!", {cmd::PlayQuirk{10}}},
      {"a sponge", "Nope! Try again, or say \"I give up\".", {}},
      {"I give up", "It's... A towel!", {}},
      {"no idea", "It's... A towel!", {}},
      {"idk", "It's... A towel!", {}},
      {"tell me", "It's... A towel!", {}},
  };
  for (const Case& c : answers) {
    Engine r;
    r.state.chat.riddle = PendingRiddle{1, false};
    const PendingReply& p = type(r, c.message);
    EXPECT_EQ(p.text, c.reply) << c.message;
    EXPECT_EQ(p.commands, c.commands) << c.message;
  }
}

TEST(UserReports, AShortMoodAnswerIsAMoodEvenWhenItReadsAsARequest) {
  struct MoodCase {
    const char* message;
    std::uint8_t mood;
  };
  for (MoodCase c : {MoodCase{"tired", 2}, MoodCase{"i'm tired", 2}, MoodCase{"pretty good", 4}, MoodCase{"3", 3}}) {
    Engine e;
    e.state.chat.question = PendingQuestion{0, {}, std::nullopt};
    const PendingReply& p = type(e, c.message);
    EXPECT_EQ(e.host.moods, (std::vector<std::uint8_t>{c.mood})) << c.message;
    EXPECT_EQ(p.text, e.host.mood_reply) << c.message;
  }
  // Without the question, "tired" is what it always was.
  Engine e;
  EXPECT_NE(type(e, "tired").text, e.host.mood_reply);
  EXPECT_TRUE(e.host.moods.empty());
}

TEST(UserReports, ANoteThatOnlyMentionsAPasswordIsKept) {
  for (auto note : {"note that the wifi password is on the fridge", "remember that my password expires on friday",
                    "note: the bank pin is in the blue folder"}) {
    Engine e;
    const PendingReply& p = type(e, note);
    EXPECT_EQ(e.host.vault_opened, 0) << note;
    EXPECT_EQ(p.text, "Got it, I'll remember that.") << note;
    ASSERT_EQ(p.commands.size(), 1u) << note;
    EXPECT_TRUE(p.commands[0].is<cmd::AddNote>()) << note;
    ASSERT_FALSE(e.state.chat.transcript.empty());
    EXPECT_EQ(e.state.chat.transcript.back(), (ChatLine{1, note})) << note;
  }
  // A note that holds the secret itself still goes to the vault, and so does one about to give it.
  for (auto secret : {"note that the wifi password is hunter2", "remember my wifi password", "my pin is 4321",
                      "note: wifi password = blue-fridge-77"}) {
    Engine e;
    auto cx = e.cx();
    send_chat_text(cx, secret);
    EXPECT_EQ(e.host.vault_opened, 1) << secret;
    EXPECT_EQ(e.host.said, (std::vector<std::string>{std::string(kSecretLine)})) << secret;
    for (auto& line : e.state.chat.transcript) EXPECT_NE(line.who, 1u) << secret;
  }
}

// Codes are secrets as passwords are: the value goes to the vault offer, never to a note or the transcript. A code
// that is only spoken about, or a "code" that names no secret, stays an ordinary note.
TEST(UserReports, CodesAreSecretsToo) {
  struct Case {
    const char* message;
    bool secret;
  };
  const Case cases[] = {
      {"note that the code is 4417", true},
      {"remember that the door code is 8812", true},
      {"note: passcode 2291", true},
      {"remember my pin code is 0007", true},
      {"note that the combination is 12-34-56", true},
      {"remind me the door code is 8812", true},
      {"note that the code is taped under the desk", false},
      {"note that the code review is on friday", false},
      {"note that the code is 4 digits long", false},
      {"remember to fix the code", false},
      {"note that the combination of colours is nice", false},
  };
  for (const auto& c : cases) {
    Engine e;
    auto cx = e.cx();
    send_chat_text(cx, c.message);
    if (c.secret) {
      EXPECT_EQ(e.host.vault_opened, 1) << c.message;
      EXPECT_EQ(e.host.said, (std::vector<std::string>{std::string(kSecretLine)})) << c.message;
      for (auto& line : e.state.chat.transcript) EXPECT_NE(line.who, 1u) << c.message;
      for (auto& line : e.state.chat.transcript)
        for (const char* value : {"4417", "8812", "2291", "0007", "12-34-56"})
          EXPECT_EQ(line.text.find(value), std::string::npos) << c.message;
    } else {
      EXPECT_EQ(e.host.vault_opened, 0) << c.message;
    }
  }
}

TEST(UserReports, BriefMeIsAnswered) {
  Engine e;  // Wednesday 7 January 2026, 09:00
  e.block.name = "Sam";
  Todo due, loose, late;
  due.title = "call the bank";
  due.date = CalendarDate{2026, 1, 7};
  due.time = TimeOfDay{10 * 3600, 0};
  loose.title = "buy milk";
  late.title = "pay rent";
  late.date = CalendarDate{2026, 1, 5};
  e.block.todos = {due, loose, late};
  e.block.days.push_back(DayStats{"2026-01-06", 95, 0, 3, 0, 12345, 2, 0});
  const PendingReply& p = type(e, "Brief me");
  ASSERT_EQ(p.commands, (std::vector<Command>{cmd::MorningBriefing{}}));
  auto cx = e.cx();
  ASSERT_TRUE(run_task_command(cx, p.commands[0]));
  ASSERT_EQ(e.host.said.size(), 1u);
  EXPECT_EQ(e.host.said[0],
            "Good morning, Sam! Here's your Wednesday, January 7. Due today: call the bank at 10:00 am. 1 overdue: pay "
            "rent. Plus 1 more thing on your list. Yesterday: 1h 35m at the computer, 2 to-dos done, 3 of 8 glasses "
            "of water and 12,345 steps for me.");
  EXPECT_EQ(e.block.last_briefing, "2026-01-07");
  EXPECT_EQ(e.host.effects, (std::vector<std::string>{"Glass"}));
  EXPECT_EQ(e.state.reminders.follow_up_activities, (std::vector<FollowUp>{FollowUp{3, 0}}));

  // Just greeted at the start of the run, with an empty list.
  Engine g;
  g.block.last_greeted = "2026-01-07";
  g.run_clock = 30.0f;
  auto gx = g.cx();
  EXPECT_EQ(morning_briefing_text(gx), "Here's your Wednesday, January 7. Your to-do list is clear.");
  // Nothing due: the list's length.
  Engine n;
  n.block.todos = {loose, loose};
  auto nx = n.cx();
  EXPECT_EQ(morning_briefing_text(nx), "Good morning! Here's your Wednesday, January 7. Nothing due today; 2 things on your list.");
}

}  // namespace
}  // namespace zeppik::chat
