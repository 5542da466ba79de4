#pragma once
// The message interpreter: normalises one clause and runs the fixed, ordered chain of steps; the first step that
// recognises the text gives the reply and at most one command.
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/phrases.h"
#include "src/chat/talk_play.h"
#include "src/memory/helpers.h"

namespace zeppik::chat {

// The lower-cased, prefix-stripped, rewritten text every step reads.
std::string working_text(std::string_view message);

// r is the message's one random number in [0, 1); setup_names are the saved window setups' names; catalogues
// give the games, sports, rides and weather their lines.
ParsedMessage interpret_message(std::string_view message, float r, const WallClock& clock,
                                const std::vector<std::string>& setup_names = {},
                                const PlayCatalogues& catalogues = empty_play_catalogues());

// The number of steps in the chain (the last one answers nothing).
std::size_t interpreter_step_count();

}  // namespace zeppik::chat
