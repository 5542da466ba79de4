#pragma once
// The task side of the chat in the interface pass: reminders missed while the program was closed, due timers and
// reminders with the hourly nudges, the chat reply said when its thinking delay is over, and the command queue.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "src/app/tasks_state.h"


namespace zeppik {

struct AppState;

// First pass only: the saved reminders come back as live ones; the ones missed while closed are said.
void missed_reminders_step(AppState& app);
// One due reminder at most, the saved list kept in step, then the hourly nudges.
void due_reminders_step(AppState& app);
// One queued command, while the character is idle and free and no reply waits.
void queued_command_step(AppState& app);
// A reply whose thinking delay is over: said, its first command run at once, the others queued.
void reply_delivery_step(AppState& app);

}  // namespace zeppik
