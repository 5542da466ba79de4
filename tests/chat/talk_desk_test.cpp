/*
 * Checks the sentences that act on windows and the desktop: presenting, tidying, lassoing, closing
 * or quitting, and answering a save dialog. Most tables lower and split a sentence, call one
 * parser and compare the whole returned value. Two builders keep the close table readable by
 * filling in the order fields a row does not care about. The save dialog part covers two halves of
 * one path: words become an answer, and a named answer is then matched to a button title.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_desk.h"

namespace zeppik::chat {
namespace {

using K = SaveDialogAnswer::Kind;

// The text is declared before the words because the words are split from it, and members are
// initialised in declaration order.
struct In {
  std::string t;
  Words w;
  explicit In(std::string_view m) : t(to_lower(m)), w(split_message_words(t)) {}
};

// Expected order for a whole window. An empty target means the front window, and the fourth field
// stays false, which is what sets it apart from an order for a button.
ShootOrder window(std::optional<std::string> target, bool quit = false, std::optional<SaveDialogAnswer> answer = {},
                  std::uint8_t weapon = kNoWeapon) {
  return ShootOrder{std::move(target), std::move(answer), quit, false, weapon};
}
// Expected order for pressing one dialog button: the fourth field is true, an answer is required,
// and it never quits or names a weapon.
ShootOrder button(std::optional<std::string> target, SaveDialogAnswer answer) {
  return ShootOrder{std::move(target), std::move(answer), false, true, kNoWeapon};
}

TEST(TalkDesk, PresentingAndTidying) {
  // The numbers tell the requests apart: 1 starts presenting, 0 ends it, 2 tidies the desktop, 3
  // the downloads, and 4 undoes a tidy. Value 0 is a real answer, so "not such a request" has to
  // be nullopt.
  const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
      {"I'm about to present", 1}, {"how do I present?", std::nullopt}, {"done presenting", 0},
      {"tidy my downloads", 3},    {"tidy my desktop", 2},              {"tidy my desktop icons", std::nullopt},
      {"undo the tidy", 4},        {"share my screen", 1},              {"clean the kitchen", std::nullopt},
  };
  for (const auto& [text, want] : cases) {
    In in(text);
    EXPECT_EQ(presenting_phrase(in.t, in.w), want) << text;
  }
}

TEST(TalkDesk, Lasso) {
  // There are two kinds of empty here. An outer nullopt means the sentence is no lasso request,
  // while an order with an empty target is a request that names no window. The flag is true for
  // icons: "lasso the desktop" sets it, but adding "window" clears it again.
  const std::pair<const char*, std::optional<LassoOrder>> cases[] = {
      {"lasso the terminal", LassoOrder{"terminal", false}},
      {"lasso xterm", LassoOrder{"xterm", false}},
      {"lasso a window", LassoOrder{std::nullopt, false}},
      {"lasso an icon", LassoOrder{std::nullopt, true}},
      {"lasso my desktop icons", LassoOrder{std::nullopt, true}},
      {"can you lasso a window?", std::nullopt},
      {"lasso safari's window", LassoOrder{"safari", false}},
      {"lasso the desktop", LassoOrder{std::nullopt, true}},
      {"lasso the desktop window", LassoOrder{std::nullopt, false}},
      {"rope in that window", LassoOrder{std::nullopt, false}},
      {"throw a rope", std::nullopt},
  };
  for (const auto& [text, want] : cases) {
    In in(text);
    EXPECT_EQ(lasso_phrase(in.t, in.w), want) << text;
  }
}

TEST(TalkDesk, CloseRequests) {
  const SaveDialogAnswer dont{K::DontSave, {}};
  // As with the lasso, nullopt means no close request, whereas window(std::nullopt) means the
  // front window. Small words decide between closing and quitting: "shut down firefox" quits,
  // "shut the mail window" only closes. Questions and wishes such as "i want to close pages" must
  // be declined.
  const std::pair<const char*, std::optional<ShootOrder>> cases[] = {
      {"close pages", window("pages")},
      {"close the front window", window(std::nullopt)},
      {"please quit safari", window("safari", true)},
      {"shut down", std::nullopt},  // the computer, not the front window
      {"shut down my laptop", std::nullopt},
      {"shut down firefox", window("firefox", true)},
      {"shut the mail window", window("mail", false)},
      {"close pages without saving", window("pages", false, dont)},
      {"click the don't save button in pages", button("pages", dont)},
      {"click don't save in pages", std::nullopt},
      {"shoot don't save in pages", button("pages", dont)},
      {"press the send anyway button", button(std::nullopt, SaveDialogAnswer{K::Named, "send anyway"})},
      {"shoot the close button with the slingshot", window(std::nullopt, false, {}, 1)},
      {"shoot safari", std::nullopt},
      {"close your eyes", std::nullopt},
      {"quit the game", std::nullopt},
      {"close the window?", std::nullopt},
      {"i want to close pages", std::nullopt},
      {"press the button", std::nullopt},
      {"kill notes with the rifle", window("notes", true, {}, 2)},
  };
  for (const auto& [text, want] : cases) {
    In in(text);
    EXPECT_EQ(close_phrase(in.t, in.w), want) << text;
  }
  In bow("take a bow");
  // "bow" here is a gesture, not a weapon. The result must be kNoWeapon and not 0, since 0 is what
  // "arrows" gives below.
  EXPECT_EQ(weapon_from_words(bow.w), kNoWeapon);
  In arrows("close it with arrows");
  EXPECT_EQ(weapon_from_words(arrows.w), 0);
}

TEST(TalkDesk, SaveDialogAnswers) {
  // "don't save it" contains "save it", so the refusal has to win over the shorter match. The
  // first row is typed with a curly apostrophe and must be understood like a straight one. Named
  // carries the button's words, and they are empty when the sentence names no button.
  const std::pair<const char*, SaveDialogAnswer> cases[] = {
      {"don\u2019t save.", {K::DontSave, {}}},
      {"discard changes", {K::DontSave, {}}},
      {"discard,", {K::Named, "discard,"}},
      {"save it", {K::Save, {}}},
      {"don't save it", {K::DontSave, {}}},
      {"cancel, save", {K::Save, {}}},
      {"never mind", {K::Cancel, {}}},
      {"keep it open", {K::Cancel, {}}},
      {"press the replace button", {K::Named, "replace"}},
      {"click the button", {K::Named, ""}},
  };
  // The raw text goes in here, without the lowering and splitting that the other tables do first.
  for (const auto& [text, want] : cases) EXPECT_EQ(answer_save_dialog(text), want) << text;
  const std::vector<std::string> titles = {"Cancel", "Replace", "OK"};
  // The result is the index into the titles, and case does not matter: "replace" finds "Replace"
  // at 1.
  EXPECT_EQ(match_named_dialog_button("replace", titles), 1u);
  EXPECT_EQ(match_named_dialog_button("repl", titles), 1u);
  EXPECT_EQ(match_named_dialog_button("ok", titles), 2u);
  // "repl" is enough for "Replace", but a single letter must not pick "OK", although it begins
  // with it.
  EXPECT_EQ(match_named_dialog_button("o", titles), std::nullopt);
  EXPECT_EQ(match_named_dialog_button("ok", {}), std::nullopt);
  // The typed apostrophe is straight and the title's is curly, yet they must match, even with only
  // the first part of the title given.
  EXPECT_EQ(match_named_dialog_button("don't", {"Don\u2019t Save"}), 0u);
}

}  // namespace
}  // namespace zeppik::chat
