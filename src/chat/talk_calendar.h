#pragma once
// Calendar requests: the current or next meeting's link, what is coming up, and the calendar watch.
#include <optional>
#include <string_view>

#include "src/chat/phrases.h"

namespace zeppik::chat {

std::optional<ParsedMessage> meeting_link_phrase(std::string_view text, const Words& words);
// `negated` as for the other day-helper steps.
std::optional<ParsedMessage> coming_up_and_calendar_watch_phrase(std::string_view text, const Words& words, bool negated);

}  // namespace zeppik::chat
