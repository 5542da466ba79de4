#pragma once
// The executor's work for the reminder, timer, to-do and note commands: each arm calls its operation and says the
// executor's own lines. The command executor of the app calls this first and handles the other arms itself.
#include "src/chat/command.h"
#include "src/chat/state.h"

namespace zeppik::chat {

// True when the command was one of these arms (and has been carried out).
bool run_task_command(ChatContext& cx, const Command& command);

}  // namespace zeppik::chat
