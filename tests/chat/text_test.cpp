/*
 * Checks the chat's text helpers on literal inputs: lower-casing, splitting into words, matching
 * words and phrases, picking a line by a number and finding words from a cursor. The tests share
 * no state, and where a finder needs words the test splits them first.
 */
#include <gtest/gtest.h>

#include "src/chat/text.h"

namespace zeppik::chat {
namespace {

TEST(ChatText, SplitsWordsAtEverythingButLettersDigitsAndApostrophes) {
  std::string lower = to_lower("Rock'n'roll, baby!");
  Words w = split_message_words(lower);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], "rock'n'roll");
  EXPECT_EQ(w[1], "baby");
  EXPECT_TRUE(split_message_words("?!").empty());
  EXPECT_TRUE(split_message_words("").empty());
  Words h = split_message_words("hide-and-seek at 5pm? café");
  ASSERT_EQ(h.size(), 6u);
  EXPECT_EQ(h[4], "5pm");
  EXPECT_EQ(h[5], "café");
  Words a = split_alnum_words("i'll go");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1], "ll");
}

TEST(ChatText, MentionsTellPhrasesFromWords) {
  Words w = split_message_words("go fishing");
  // A one-word entry must equal a whole word, so "fish" misses "fishing", while has_phrase looks
  // for a bare run of letters and finds "you" inside "your".
  EXPECT_FALSE(message_mentions("go fishing", w, {"fish"}));
  EXPECT_TRUE(message_mentions("go fishing", w, {"go fishing"}));
  EXPECT_FALSE(message_mentions("", {}, {"fish", "dog"}));
  EXPECT_TRUE(has_phrase("thank your mom", "you"));
  for (auto q : {"where's", "who", "when", "can"}) EXPECT_FALSE(is_question_word(q)) << q;
  EXPECT_TRUE(is_question_word("what's"));
}

TEST(ChatText, PickLineUsesOneNumberForEveryPick) {
  // 0.999 over three lines falls in the last third; a number below zero still gives the first
  // line.
  EXPECT_EQ(pick_line({"a", "b", "c"}, 0.999f), "c");
  EXPECT_EQ(pick_line({"a", "b", "c"}, 0.0f), "a");
  EXPECT_EQ(pick_line({"a", "b"}, -1.0f), "a");
  EXPECT_EQ(pick_index(3, 0.5f), pick_index(3, 0.5f));
}

TEST(ChatText, LowerCasesAndTrimsUnicode) {
  EXPECT_EQ(to_lower("ÉCOLE Straße"), "école straße");
  EXPECT_EQ(trim("\u00a0 hi\u3000 "), "hi");
  EXPECT_EQ(join_with_and({"water", "stretch", "walk"}), "water, stretch and walk");
  EXPECT_EQ(join_with_and({"a", "b"}), "a and b");
}

TEST(ChatText, WordPositionFindersMoveTheCursor) {
  Words w = split_message_words("please open safari in the dock");
  std::size_t cur = 0;
  EXPECT_EQ(position_of_open_word(w, cur), std::optional<std::size_t>(1));
  EXPECT_EQ(cur, 2u);
  // The result counts from the cursor: "in" is word 3 and the search began at 2, so it gives 1 and
  // leaves the cursor at 4.
  EXPECT_EQ(position_of_place_word(w, cur), std::optional<std::size_t>(1));
  EXPECT_EQ(cur, 4u);
  EXPECT_EQ(position_of_open_word(w, cur), std::nullopt);
  EXPECT_EQ(cur, w.size());
}

}  // namespace
}  // namespace zeppik::chat
