#pragma once
// Sticky notes put up on the screen and the spotlight that dims everything but one window.
#include <cstdint>
#include <optional>
#include <string_view>

#include "src/chat/command.h"
#include "src/chat/text.h"

namespace zeppik::chat {

// DeskItemsRequest kinds.
enum class DeskItemKind : std::uint8_t { AddSticky = 0, RemoveStickies = 1, SpotlightApp = 2, SpotlightFollow = 3, SpotlightOff = 4 };

std::optional<DeskItemsRequest> parse_desk_items(std::string_view text, const Words& words);

}  // namespace zeppik::chat
