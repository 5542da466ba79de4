#pragma once
// Asking the computer itself for something: its sound, its appearance, sleeping the screen, a file from the last
// search, a standard folder, or a new file search.
#include <cstdint>
#include <optional>
#include <string_view>

#include "src/chat/phrases.h"

namespace zeppik::chat {

// `negated` as for the other day-helper steps.
std::optional<ParsedMessage> sound_and_appearance_phrase(std::string_view text, const Words& words, bool negated);
std::optional<ParsedMessage> lock_or_sleep_screen_phrase(std::string_view text, const Words& words);
std::optional<ParsedMessage> open_search_result_phrase(std::string_view text, const Words& words);
std::optional<ParsedMessage> open_standard_folder_phrase(std::string_view text, const Words& words);
std::optional<ParsedMessage> file_search_phrase(std::string_view text, const Words& words);

std::optional<std::uint8_t> read_level(const Words& words, std::string_view text);
bool is_asking_word(std::string_view word);
std::optional<std::uint64_t> read_ordinal(std::string_view word);

}  // namespace zeppik::chat
