// Paths of the reply brain that depend on other parts of the program, and clock times across a zone change.
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/brain.h"
#include "src/chat/phrases.h"
#include "src/chat/text.h"

namespace zeppik::chat {
namespace {

struct DialogHost : testing::RecordingHost {
  bool save_dialog_waiting() const override { return waiting; }
  std::optional<WebCallRequest> parse_api_call_phrase(std::string_view message,
                                                      const std::vector<std::string>& titles) override {
    seen_titles = titles;
    if (message == "ping the server") return WebCallByName{"ping"};
    if (message == "call the hook") return WebCallMessage{"That call needs its address in the vault."};
    return std::nullopt;
  }
  std::vector<std::string> seen_titles;
  bool waiting = true;
};

TEST(ReplyBrainHost, SaveDialogAndWebCalls) {
  testing::Engine e;
  DialogHost host;
  ChatContext cx{e.state, e.block, e.rng, e.run_clock, e.clock, host};
  BrainReply b = think_reply(cx, "Dont save it");
  EXPECT_EQ(b.commands, (std::vector<Command>{cmd::AnswerSaveDialog{SaveDialogAnswer{SaveDialogAnswer::Kind::DontSave, {}}}}));
  EXPECT_FALSE(b.reply.empty());
  // No dialog waiting: the same words are no answer.
  host.waiting = false;
  b = think_reply(cx, "Dont save it");
  for (const auto& c : b.commands) EXPECT_FALSE(c.is<cmd::AnswerSaveDialog>());

  Todo with_call;
  with_call.title = "ping";
  with_call.api_call = ApiCall{};
  Todo done = with_call;
  done.title = "old";
  done.done = true;
  e.block.todos = {with_call, done};
  b = think_reply(cx, "ping the server");
  EXPECT_EQ(host.seen_titles, (std::vector<std::string>{"ping"}));
  EXPECT_EQ(b.commands, (std::vector<Command>{cmd::CallApi{WebCallByName{"ping"}}}));
  EXPECT_FALSE(b.reply.empty());
  b = think_reply(cx, "call the hook");
  EXPECT_EQ(b.reply, "");  // the executor says the message
  ASSERT_EQ(b.commands.size(), 1u);
}

TEST(ClockTimeReminder, ALocalTimeThatDoesNotExistIsAnHourLater) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  // 01:00 on 8 March 2026 in New York; clocks go from 02:00 to 03:00.
  FixedWallClock clock(1772949600);
  std::string text = "remind me at 2:30am to check the clocks";
  auto m = clock_time_reminder(text, split_message_words(text), clock);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->command, std::optional<Command>(cmd::AddReminder{"check the clocks", 5400, true}));
  EXPECT_EQ(m->reply, "Okay! I'll let you know at 2:30 am.");
  testing::use_utc();
}

}  // namespace
}  // namespace zeppik::chat
