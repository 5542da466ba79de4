#pragma once
// Steps of the day-helper phrases: the helper switches, the day plan, the wrap-up and the work summary; water,
// moods and the gratitude journal; the stopwatch, coins, dice and picking between options.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src/chat/phrases.h"

namespace zeppik::chat {

// `negated`: the words hold "off", "stop", "disable", "no", "don't", "dont" or "without".
std::optional<ParsedMessage> briefing_switch_phrase(std::string_view text, const Words& words, bool negated);
std::optional<ParsedMessage> briefing_request_phrase(std::string_view text, const Words& words);
std::optional<ParsedMessage> wrap_up_request_phrase(std::string_view text, const Words& words);
std::optional<ParsedMessage> wellbeing_switch_phrase(std::string_view text, const Words& words, bool negated);
std::optional<ParsedMessage> work_summary_phrase(std::string_view text, const Words& words);

std::optional<ParsedMessage> water_mood_journal_phrase(std::string_view text, const Words& words);

std::optional<ParsedMessage> stopwatch_phrase(std::string_view text, const Words& words);
std::optional<ParsedMessage> coin_and_dice_phrase(std::string_view text, const Words& words, float r);
std::optional<ParsedMessage> decide_between_phrase(std::string_view text, const Words& words, float r);

std::optional<std::uint32_t> first_whole_number(const Words& words);
std::vector<std::uint32_t> roll_dice(std::uint64_t seed, std::uint32_t count, std::uint32_t sides);
std::optional<std::pair<std::string_view, std::string_view>> split_at_first_space(std::string_view text);

}  // namespace zeppik::chat
