#pragma once
// The executor's work for the reminder, timer, to-do and note commands: each arm calls its operation and says the
// executor's own lines. The command executor of the app calls this first and handles the other arms itself.
#include <optional>
#include <string_view>

#include "src/chat/brain.h"
#include "src/chat/command.h"
#include "src/chat/state.h"

namespace zeppik::chat {

// True when the command was one of these arms (and has been carried out).
bool run_task_command(ChatContext& cx, const Command& command);

// The organiser's own turn in the reply brain, before a quick task is carried out, for what needs the live list or
// the running timer to answer: the time left on the timer, a to-do taken off the list (it asks first, and a yes
// ticks it off with the card's Undo), and a to-do said to be done ("the ironing is done") when the list holds it.
// None for any other message. `text` is the lower-case message.
std::optional<BrainReply> organiser_turn(ChatContext& cx, std::string_view text);

// The running timer's time left as the hourglass shows it ("2:26", "1:05:00"); none when no timer runs.
std::optional<std::string> timer_time_left(const ReminderState& reminders, float run_clock);

}  // namespace zeppik::chat
