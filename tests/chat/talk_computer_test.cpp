/*
 * Checks which computer command a typed sentence turns into. The helper lowers the sentence,
 * splits it into words and offers it to five phrase parsers in turn; the first one to return a
 * result ends the search. A table then pairs sentences with the command they must give and, for
 * some rows, the exact reply. Rows without a command require that all five parsers decline.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_computer.h"

namespace zeppik::chat {
namespace {

// The computer steps in their order.
std::optional<ParsedMessage> ask(std::string_view m) {
  std::string t = to_lower(m);
  Words w = split_message_words(t);
  // The word may stand anywhere in the sentence, and only the sound and appearance parser is told
  // about it: "turn off dark mode" is negated through "off" and must give SetDarkMode{0}, while
  // "switch dark mode" has none of these words and must give SetDarkMode{2}.
  bool negated = any_word_of(w, {"off", "stop", "disable", "no", "don't", "dont", "without"});
  if (auto x = sound_and_appearance_phrase(t, w, negated)) return x;
  if (auto x = lock_or_sleep_screen_phrase(t, w)) return x;
  if (auto x = open_search_result_phrase(t, w)) return x;
  if (auto x = open_standard_folder_phrase(t, w)) return x;
  return file_search_phrase(t, w);
}

TEST(TalkComputer, SoundScreenFilesAndFolders) {
  // A null reply leaves the reply unchecked, while an empty string demands an empty reply. "volume
  // 30" carries its level as the second value, but "volume 150" must fall back to {0, 0}, the same
  // command as "volume up".
  const std::tuple<const char*, std::optional<Command>, const char*> cases[] = {
      {"volume up", cmd::SetSound{0, 0}, "Done!"},
      {"turn it down", cmd::SetSound{1, 0}, nullptr},
      {"set the volume to 30%", cmd::SetSound{4, 30}, nullptr},
      {"volume 30", cmd::SetSound{4, 30}, nullptr},
      {"volume 150", cmd::SetSound{0, 0}, nullptr},
      {"mute", std::nullopt, nullptr},
      {"mute my mac", cmd::SetSound{2, 0}, nullptr},
      {"unmute the speakers", cmd::SetSound{3, 0}, nullptr},
      {"dark mode", cmd::SetDarkMode{1}, "Changing the lights!"},
      {"turn off dark mode", cmd::SetDarkMode{0}, nullptr},
      {"switch dark mode", cmd::SetDarkMode{2}, nullptr},
      {"light mode please", cmd::SetDarkMode{0}, nullptr},
      {"lock my screen", cmd::SleepDisplay{}, "Goodnight, screen!"},
      {"sleep the display", cmd::SleepDisplay{}, nullptr},
      {"how do i lock my screen", std::nullopt, nullptr},
      {"change the lock screen wallpaper", std::nullopt, nullptr},
      {"open the second one", cmd::OpenFoundFile{2}, "Opening it!"},
      {"open number 3", cmd::OpenFoundFile{3}, nullptr},
      {"open number 7", std::nullopt, nullptr},
      {"open the downloads folder", cmd::OpenFolder{"downloads"}, ""},
      {"show my music folder", cmd::OpenFolder{"music"}, nullptr},
      {"show the folder", std::nullopt, nullptr},
      {"find my tax return file.", cmd::FindFile{"tax return"}, "Searching for \"tax return\"..."},
      {"find my coin", std::nullopt, nullptr},
  };
  for (const auto& [text, want, reply] : cases) {
    auto res = ask(text);
    if (!want) {
      // A declined sentence must give no result at all; a result that merely lacks a command would
      // fail here.
      EXPECT_FALSE(res) << text;
      continue;
    }
    // This has to be an assertion that ends the test, because the next line reads through both
    // optionals.
    ASSERT_TRUE(res && res->command) << text;
    EXPECT_EQ(*res->command, *want) << text;
    if (reply) {
      EXPECT_EQ(res->reply, reply) << text;
    }
  }
}

}  // namespace
}  // namespace zeppik::chat
