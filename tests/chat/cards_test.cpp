#include <gtest/gtest.h>

#include "src/chat/state.h"

namespace zeppik::chat {
namespace {

TEST(KeptCards, StandUnderTheLinesBeforeThemAndTheOldestGoPastTheLimit) {
  ChatState chat;
  push_chat_line(chat, 1, "Got it! I'll remind you in 20 minutes.");
  add_kept_card(chat, "Reminder scheduled", 0, "Time to stretch!", std::nullopt);
  ASSERT_EQ(chat.cards.size(), 1u);
  EXPECT_EQ(chat.cards[0].line_index, 1u) << "drawn after the reply that announced it";

  for (int i = 0; i < static_cast<int>(kCardCap) + 4; ++i)
    add_kept_card(chat, "Card " + std::to_string(i), 0, "", std::nullopt);
  ASSERT_EQ(chat.cards.size(), kCardCap);
  EXPECT_EQ(chat.cards.front().title, "Card 4");
  EXPECT_EQ(chat.cards.back().title, "Card " + std::to_string(kCardCap + 3));
}

}  // namespace
}  // namespace zeppik::chat
