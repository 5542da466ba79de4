#pragma once
// Which home the character lives in, and which Sharpshooter weapon closes windows from now on.
#include <cstdint>
#include <optional>
#include <string_view>

#include "src/chat/text.h"

namespace zeppik::chat {

// "hut", "tower", "bench" or "surprise_me" (a random home); texts that live for the whole run.
std::optional<std::string_view> parse_home_phrases(const Words& words);
// 0 bow, 1 slingshot, 2 rifle.
std::optional<std::uint8_t> weapon_choice_phrase(const Words& words);

}  // namespace zeppik::chat
