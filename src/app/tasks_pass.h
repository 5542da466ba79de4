#pragma once
// The task side of the chat in the interface pass: reminders missed while the program was closed, due timers and
// reminders with the hourly nudges, the chat reply said when its thinking delay is over, and the command queue.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>


namespace zeppik {

struct AppState;

// A live timer or reminder: text, wall-clock due time, run-clock due time, kind.
struct LiveTimer {
  std::string text;
  int64_t wall_due = 0;  // seconds since 1970
  float due = 0;         // run clock
  uint8_t kind = 0;
};

struct FocusSession {
  float end = 0;  // run clock
};

// Tasks and time: deadlines that follow the wall clock across sleep, the calendar's readings, and the signboard.
struct TasksState {
  std::vector<LiveTimer> live_timers;
  std::optional<FocusSession> focus_session;
  std::vector<std::string> calendar_events;
  bool calendar_meeting = false;
  float calendar_read_countdown = 0;
  // The text on the signboard the character holds up (activity 17) after a reminder fired.
  std::optional<std::string> held_sign_text;
};

// First pass only: the saved reminders come back as live ones; the ones missed while closed are said.
void missed_reminders_step(AppState& app);
// One due reminder at most, the saved list kept in step, then the hourly nudges.
void due_reminders_step(AppState& app);
// One queued command, while the character is idle and free and no reply waits.
void queued_command_step(AppState& app);
// A reply whose thinking delay is over: said, its first command run at once, the others queued.
void reply_delivery_step(AppState& app);

// The wall clock ran on while the run clock stood still (sleep): run-clock deadlines of the live reminders and the
// nudge times move earlier by the gap.
void shift_chat_timers(AppState& app, float gap);

// The chat entry: handles the chat input text as the user's message (the app window's send, voice input).
void send_chat_input(AppState& app);

}  // namespace zeppik
