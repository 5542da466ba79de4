#pragma once
// The three modes (Companion, Work, Play): their names and lines, the hour labels of the Work schedule, whether
// a moment lies inside the Work hours and what the schedule switches, and the application lists that keep the
// character quiet (video meetings) or earn a nudge during a focus session.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "src/memory/block.h"

namespace zeppik::modes {

struct ModeText {
  std::string_view name, description, line;
};
// The texts of a mode; anything past Play reads as Companion.
const ModeText& mode_text(AppMode mode);
// "We're already in {name} mode."
std::string already_line(AppMode mode);
// "{name} mode: {description}"
std::string describe_line(AppMode mode);
// "{name} mode", the notice shown in the chat for a moment after a switch.
std::string notice_text(AppMode mode);

inline constexpr std::string_view kComingLine = "Coming! Off to your window.";
inline constexpr std::string_view kTalkingAgainLine = "I'm talking again!";
inline constexpr std::string_view kModesIntroLine =
    "I have three modes. Companion: I hang out with you (that's now). Work: I sit quietly at my desk and help. "
    "Play: games and shows! Switch any time from the top of this window or the tray menu.";

// "12 am", "1 am" ... "11 am", "12 pm" ... "11 pm"; hours past 23 are read modulo 24.
std::string format_hour_am_pm(uint32_t hour);
// The 24 choices of the hour picker, hours 0 to 23 in order.
std::array<std::string, 24> hour_choices();

// Whether the local weekday (0 Monday .. 6 Sunday) and hour (0..23) lie in the Work hours start..end. Equal hours
// are never inside; an overnight span (start > end) belongs to the weekday it began on.
bool inside_work_hours(int weekday, int hour, uint32_t start, uint32_t end);

enum class ScheduleSwitch : uint8_t { none, to_work, to_companion };
// What one check of the schedule does. `state` is 0 outside at the last check, 1 inside, 2 not checked yet (the
// first check acts on the situation, the later ones on a change).
ScheduleSwitch schedule_switch(uint8_t state, bool inside, AppMode mode, bool mode_by_schedule);

// The weekday of a local time, 0 Monday .. 6 Sunday.
inline int monday_first(int tm_wday) { return (tm_wday + 6) % 7; }

// Video-meeting applications, matched exactly against a window's application name.
bool is_meeting_app(std::string_view name);
// Applications that earn a nudge while a focus session runs, matched exactly against the front application.
bool is_distracting_app(std::string_view name);
// A meeting application has a window wider than 300 points.
bool meeting_window_open(const WindowList& windows);

inline constexpr std::string_view kFocusDoneLine = "Focus time's up! Great work.";
// "Psst... {app}? Back to work?"
std::string nudge_line(std::string_view app);
// "Welcome back{, name}!"
std::string welcome_back_line(const std::optional<std::string>& name);

}  // namespace zeppik::modes
