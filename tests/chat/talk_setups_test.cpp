/*
 * Checks how phrases about window setups become orders to list, save, apply or delete one, and how
 * a setup name is normalised. Each message is lower-cased, parsed against a list of saved names
 * and reduced to the setup part of the order. The main table runs with no saved names; the checks
 * after it save "coding" to show phrases that count only when the name is known.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_windows.h"

namespace zeppik::chat {
namespace {

using SK = SetupOrder::Kind;

std::optional<SetupOrder> setup(std::string_view message, const std::vector<std::string>& names = {}) {
  auto o = parse_setup_phrases(to_lower(message), names);
  if (!o) return std::nullopt;
  // The caller gets only the setup part, so the outer kind has to be checked here or a wrong one
  // would go unseen.
  EXPECT_EQ(o->kind, WindowKind::Setups);
  return o->setup;
}

TEST(TalkSetups, RequestsTable) {
  const SetupOrder list{SK::ListSetups, {}, false};
  // The last field tells replacing from adding: "set up for coding" gives true, while "but keep
  // the rest" or "add my coding setup" gives false. The object must be named too, so "save as
  // coding" and "delete coding" are not taken. The digit in "setup 2" passes as a name, but "setup
  // two" does not.
  const std::pair<const char*, std::optional<SetupOrder>> cases[] = {
      {"what setups?", list},
      {"show my setups please", list},
      {"which setup should I use?", std::nullopt},
      {"save my windows as coding", SetupOrder{SK::SaveSetup, "coding", false}},
      {"save as coding", std::nullopt},
      {"save my work", std::nullopt},
      {"please call this setup deep work", SetupOrder{SK::SaveSetup, "deep work", false}},
      {"call me later", std::nullopt},
      {"update my coding setup", SetupOrder{SK::SaveSetup, "coding", false}},
      {"delete my coding setup", SetupOrder{SK::DeleteSetup, "coding", false}},
      {"delete coding", std::nullopt},
      {"set up for coding but keep the rest", SetupOrder{SK::ApplySetup, "coding", false}},
      {"set up for coding", SetupOrder{SK::ApplySetup, "coding", true}},
      {"add my coding setup", SetupOrder{SK::ApplySetup, "coding", false}},
      {"set up for focus", std::nullopt},
      {"set up for my big deep work plan", std::nullopt},
      {"setup 2", SetupOrder{SK::ApplySetup, "2", true}},
      {"setup two", std::nullopt},
      {"coding setup", std::nullopt},
      {"switch to coding", std::nullopt},
      {"open the coding setup", SetupOrder{SK::ApplySetup, "coding", true}},
      {"okay please", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(setup(text), want) << text;
  // The table refused "coding setup" and "switch to coding" with no names saved. With "coding"
  // saved both apply it, while "writing", still unknown, stays refused.
  const std::vector<std::string> saved = {"coding"};
  EXPECT_EQ(setup("coding setup", saved), (SetupOrder{SK::ApplySetup, "coding", true}));
  EXPECT_EQ(setup("switch to coding", saved), (SetupOrder{SK::ApplySetup, "coding", true}));
  EXPECT_EQ(setup("switch to writing", saved), std::nullopt);
  // Case and quotes are both removed, so the quoted and the plain spelling give the same name.
  EXPECT_EQ(normalize_window_name("Deep \"Work\""), "deep work");
  // Four name words are too many; a filler word does not count ("a" is dropped, leaving three).
  EXPECT_EQ(normalize_window_name("b c d e"), std::nullopt);
  EXPECT_EQ(normalize_window_name("a b c d"), "b c d");
}

}  // namespace
}  // namespace zeppik::chat
