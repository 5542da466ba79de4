/*
 * Checks how sentences about windows become orders to tile, snap, resize, minimise or raise them,
 * and how the word helpers behind that behave. Small builders make an expected order by filling in
 * just the fields that its kind uses. Each message is lower-cased, split and parsed, and the whole
 * order is compared with the expected one.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_windows.h"

namespace zeppik::chat {
namespace {

using K = WindowKind;

// The fields not set here keep their defaults, and the other builders start from this one.
WindowOrder make(K kind) {
  WindowOrder o;
  o.kind = kind;
  return o;
}
// An app of nullopt means that none was named, as for plain "minimize". That differs from "it",
// which is passed on as a name in "shrink it".
WindowOrder with_app(K kind, std::optional<std::string> app) {
  WindowOrder o = make(kind);
  o.app = std::move(app);
  return o;
}
WindowOrder tile(TileLayout layout, std::optional<std::string> app = std::nullopt) {
  WindowOrder o = make(K::Tile);
  o.layout = layout;
  o.app = std::move(app);
  return o;
}
// The side is where the apps go; Either is for a request that names two apps and no direction.
WindowOrder side(WindowSide s, std::vector<std::string> apps) {
  WindowOrder o = make(K::SideBySide);
  o.side = s;
  o.apps = std::move(apps);
  return o;
}
WindowOrder resize(bool bigger, std::optional<std::string> app) {
  WindowOrder o = with_app(K::Resize, std::move(app));
  o.bigger = bigger;
  return o;
}

TEST(TalkWindows, RequestsTable) {
  // Close wordings lead to different orders: "clean my screen" tiles into a grid, while "clear my
  // screen" clears it. Some verbs need their partner word, so "switch to xcode" raises the app but
  // "switch xcode" does nothing, and "leave only slack open" counts where "keep only slack" does
  // not. "Bigger please" names no window and is refused.
  const std::pair<const char*, std::optional<WindowOrder>> cases[] = {
      {"can you put my windows back?", std::nullopt},
      {"hide my music", std::nullopt},
      {"put my windows back", make(K::PutBack)},
      {"minimize everything except slack", with_app(K::MinimiseAllBut, "slack")},
      {"hide all but for slack and mail", with_app(K::MinimiseAllBut, "slack and mail")},
      {"minimize everything except the mail app and notes", make(K::ClearScreen)},
      {"please leave only slack open thanks", with_app(K::MinimiseAllBut, "slack")},
      {"keep only slack", std::nullopt},
      {"make safari the main window", tile(TileLayout::MainWithRest, "safari")},
      {"safari big and the rest small", tile(TileLayout::MainWithRest, "safari")},
      {"set safari big and the rest small", tile(TileLayout::MainWithRest, "set safari")},
      {"tidy my windows", tile(TileLayout::Grid)},
      {"arrange windows in rows", tile(TileLayout::Rows)},
      {"organise my windows stacked", tile(TileLayout::Rows)},
      {"clean my screen", tile(TileLayout::Grid)},
      {"clear my screen", make(K::ClearScreen)},
      {"my windows in columns please", tile(TileLayout::Columns)},
      {"my windows please", std::nullopt},
      {"minimize", with_app(K::Minimise, std::nullopt)},
      {"minimize the safari window", with_app(K::Minimise, "the safari window")},
      {"hide my very old mail app", std::nullopt},
      {"hide slack", with_app(K::Minimise, "slack")},
      {"safari and mail side by side", side(WindowSide::Either, {"safari", "mail"})},
      {"snap safari to the left", side(WindowSide::Left, {"safari", "the"})},
      {"side by side", std::nullopt},
      {"snap it left", side(WindowSide::Left, {"it"})},
      {"make safari bigger", resize(true, "safari")},
      {"shrink it", resize(false, "it")},
      {"pump it up", resize(true, "it up")},
      {"bigger please", std::nullopt},
      {"bring mail to the front", with_app(K::BringToFront, "mail")},
      {"bring mail up", with_app(K::BringToFront, "mail")},
      {"switch to xcode", with_app(K::BringToFront, "xcode")},
      {"switch xcode", std::nullopt},
      {"hello there", std::nullopt},
  };
  // The message is printed with a failure, as that is the only way to tell which row it came from.
  for (const auto& [text, want] : cases) {
    std::string t = to_lower(text);
    EXPECT_EQ(parse_window_phrases(t, split_message_words(t)), want) << text;
  }
}

TEST(TalkWindows, HelpersReadWordsAfterTheFirstVerb) {
  // A polite word before the verb is skipped, so one word is left after "minimize".
  Words w = split_message_words("please minimize safari");
  auto after = words_after_verb(w, {"minimize"});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size(), 1u);
  // Here "i want to" stands before the verb and is not skipped, so the result is nullopt and not
  // an empty list.
  Words x = split_message_words("i want to minimize safari");
  EXPECT_FALSE(words_after_verb(x, {"minimize"}));
  // Four words are refused as an app name, while the three below are joined with spaces.
  EXPECT_FALSE(app_name_from_words({"a", "b", "c", "d"}));
  EXPECT_EQ(app_name_from_words({"visual", "studio", "code"}), "visual studio code");
  EXPECT_TRUE(is_polite_filler("kindly"));
  // "And" is not skipped at the start of a message, unlike the polite words.
  EXPECT_FALSE(is_leading_filler("and"));
}

}  // namespace
}  // namespace zeppik::chat
