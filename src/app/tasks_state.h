#pragma once
// The timers, the focus session and the tasks' own fields between passes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeppik {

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

}  // namespace zeppik
