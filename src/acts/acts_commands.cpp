#include "src/acts/acts_commands.h"

namespace zeppik::acts {

// Filled by the act registry (31 acts, one state slot each), which knows each act's category.
std::optional<std::uint8_t> act_category(std::uint8_t) { return std::nullopt; }

// Filled by the act registry's exclusive start.
void start_act(const chat::cmd::StartAct&) {}

// Filled by the spontaneous-act check of the act registry (next act time now, act forced).
void surprise_me(const chat::cmd::RandomEvent&) {}

// Filled by the stone act of the act registry.
void start_stone_throw() {}

// Filled by the act registry's stop of every act and its pending start.
void stop_all_acts(const chat::cmd::StopEverything&) {}

}  // namespace zeppik::acts
