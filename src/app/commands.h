#pragma once
// The command executor: the busy question for playful requests, the step off the desk, the hand-over of each
// request to the part of the program that owns it, and the Work-mode play-break line.
#include <cstdint>
#include <string_view>

#include "src/app/app_state.h"
#include "src/chat/command.h"

namespace zeppik {

inline constexpr uint8_t kNoBusyClass = 255;
inline constexpr std::string_view kPlayBreakLine =
    "Quick play break! Say \"play mode\" if you want to keep playing.";

// How playful a request is (none, or the class of the busy question).
uint8_t command_busy_class(const chat::Command& c);

// Carries out one command; everything it reports, it says. Needs the chat side (does nothing without it).
void run_command(AppState& app, chat::Command c);

}  // namespace zeppik
