// Inputs no one means to type: broken UTF-8, control bytes, very long texts, lone punctuation.
#include <gtest/gtest.h>

#include <cmath>

#include "chat/chat_fixture.h"
#include "src/chat/brain.h"
#include "src/chat/dates.h"
#include "src/chat/interpret.h"

namespace zeppik::chat {
namespace {

// Sends malformed, cut-off and oversized messages through the interpreter, the due-date reader and
// the full chat send, in that order. One engine serves the whole list, so whatever one message
// leaves behind is there for the next. Reminder lengths, the emptied input field and the
// transcript's size are asserted; otherwise an input passes by returning.
std::vector<std::string> odd_inputs() {
  // The explicit length 13 keeps the bytes after the embedded NUL; without it the string would end
  // at "a".
  std::vector<std::string> out = {"", " ", "\xff\xfe", "remind me \xc3", std::string("a\0b remind me", 13), "::::", "!?.,",
                                  "remind me ", "remind me to", "timer for", "timer for :", "timer for +:+", "at",
                                  "remind me at", "set a reminder for", "add  to my list", "done with ", "forget ",
                                  "1/", "/1", "99999999999999999999 minutes", "timer 99999999999999", "in 0 days",
                                  "remind me in 1e40 hours", "\u202e\u200bremind me in 5 minutes"};
  out.push_back(std::string(20000, 'a'));
  std::string words;
  for (int i = 0; i < 3000; ++i) words += "remindr danse 5 minutes at 5pm ";
  out.push_back(words);
  return out;
}

TEST(OddInput, NothingBreaksAndNothingHangs) {
  testing::Engine e;
  for (const auto& text : odd_inputs()) {
    ParsedMessage m = interpret_message(text, 0.5f, e.clock);
    if (m.command) {
      if (auto* r = m.command->as<cmd::AddReminder>()) {
        EXPECT_TRUE(std::isfinite(r->seconds));
        EXPECT_LE(r->seconds, 86400.0f);
      }
    }
    parse_due_date(text, local_now(e.clock));
    auto cx = e.cx();
    send_chat_text(cx, text);
    EXPECT_TRUE(e.state.chat.input.empty());
  }
  // Checked once, after the whole list has gone through the same transcript.
  EXPECT_LE(e.state.chat.transcript.size(), kTranscriptCap);
}

}  // namespace
}  // namespace zeppik::chat
