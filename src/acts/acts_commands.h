#pragma once
// The executor's calls into the act registry that need no app state: the category an act's busy question is asked
// by.
#include <cstdint>
#include <optional>

#include "src/chat/command.h"

namespace zeppik::acts {

// The act's category in the registry (0 tools, 1 visitors, 2 trip and sport visitor, 3 shows, 4 weather and
// desk items, 5 toss); an index of 31 or more counts as act 0.
std::optional<std::uint8_t> act_category(std::uint8_t act);

}  // namespace zeppik::acts
