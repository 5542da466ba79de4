#pragma once
// What the task side of the chat offers the other passes: the chat entry, and the chat's timers moved over a
// sleep.

namespace zeppik {

struct AppState;

// The wall clock ran on while the run clock stood still (sleep): run-clock deadlines of the live reminders and the
// nudge times move earlier by the gap.
void shift_chat_timers(AppState& app, float gap);

// The chat entry: handles the chat input text as the user's message (the app window's send, voice input).
void send_chat_input(AppState& app);

}  // namespace zeppik
