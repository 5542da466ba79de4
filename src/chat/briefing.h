#pragma once
// The morning briefing: one spoken paragraph with the day's to-dos and how yesterday went.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/state.h"

namespace zeppik::chat {

// "1 thing", "3 things".
std::string counted(std::uint64_t n, std::string_view one, std::string_view many);
// "45m", "1h 30m".
std::string duration_words(std::uint32_t minutes);
// "12,345".
std::string group_thousands(std::uint64_t n);

// The briefing's text for now (it also sets the day key of the last briefing); the meetings line, when given,
// follows the greeting.
std::string morning_briefing_text(ChatContext& cx, std::optional<std::string> meetings_line = std::nullopt);
// Says the briefing, chimes and waves after it.
void morning_briefing(ChatContext& cx);

}  // namespace zeppik::chat
