#pragma once
// The executor's calls into the act registry: starting one act, the surprise act, stopping every act, and the
// category an act's busy question is asked by.
#include <cstdint>
#include <optional>

#include "src/chat/command.h"

namespace zeppik::acts {

// The act's category in the registry (0 tools, 1 visitors, 2 trip and sport visitor, 3 shows, 4 weather and
// desk items, 5 toss); an index of 31 or more counts as act 0. None while no registry answers.
std::optional<std::uint8_t> act_category(std::uint8_t act);

// Starts the act exclusively; when it cannot start and no other exclusive act runs, the executor's refusal follows.
void start_act(const chat::cmd::StartAct& c);
// The next spontaneous-act check starts an act at once, without its quiet and calm rules.
void surprise_me(const chat::cmd::RandomEvent& c);
// The stone act: the stone that just left the character's hands flies.
void start_stone_throw();
// Every act, its pending start and its state slot end.
void stop_all_acts(const chat::cmd::StopEverything& c);

}  // namespace zeppik::acts
