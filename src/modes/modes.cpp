/*
 * Holds the wording shown for each mode and the rules for work hours, schedule switches, and
 * meeting or distracting apps. The mode lines all draw on one constant table through mode_text, so
 * a name changed there changes in each of them. Nothing here keeps state or reads a clock: callers
 * pass in the hour, the weekday, the window list and the previous schedule state, and must carry
 * out any switch that is returned.
 */
#include "src/modes/modes.h"

#include <algorithm>

namespace zeppik::modes {

namespace {
// Indexed by the numeric value of AppMode, so the rows must stay in the enum's order.
constexpr std::array<ModeText, 3> kModes{{
    {"Companion", "Hang out with Zeppik.", "Companion mode. I'll just hang out with you."},
    {"Work", "Stay focused and organized.", "Work mode. I'll keep quiet at my desk and keep an eye on your day."},
    {"Play", "Have some fun.", "Play mode! Pick something from Games or Moves and Shows on the Fun tab, or I'll find something fun."},
}};

// The names the applications go by; on Linux the desktop entry's name, else the window class.
constexpr std::array<std::string_view, 17> kMeetingApps{
    "Webex", "zoom.us", "MSTeams", "FaceTime", "Microsoft Teams", "Cisco Webex Meetings",
    "Microsoft Teams (work or school)",
    // Linux
    "Zoom", "zoom", "Zoom Workplace", "teams", "Teams", "teams-for-linux", "Teams for Linux", "Jitsi Meet",
    "webex", "Microsoft Teams - Preview"};

constexpr std::array<std::string_view, 31> kDistractingApps{
    "TV", "News", "Music", "Steam", "Books", "Chess", "Stocks", "Discord", "Spotify", "Netflix", "YouTube",
    "Messages", "Podcasts", "WhatsApp", "Telegram", "Photo Booth",
    // Linux
    "discord", "spotify", "Telegram Desktop", "TelegramDesktop", "telegram-desktop", "steam", "Slack", "slack",
    "Signal", "signal", "Rhythmbox", "rhythmbox", "GNOME Chess", "Cheese", "WhatsApp for Linux"};

// Matches whole names with case significant, which is why spellings such as "Zoom" and "zoom" are
// both listed.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

// A value outside the table falls back to the first row, Companion.
const ModeText& mode_text(AppMode mode) {
  const auto i = static_cast<std::size_t>(mode);
  return kModes[i < kModes.size() ? i : 0];
}

std::string already_line(AppMode mode) {
  return "We're already in " + std::string(mode_text(mode).name) + " mode.";
}

std::string describe_line(AppMode mode) {
  const ModeText& t = mode_text(mode);
  return std::string(t.name) + " mode: " + std::string(t.description);
}

std::string notice_text(AppMode mode) { return std::string(mode_text(mode).name) + " mode"; }

// Hours wrap at 24, so 0 and 24 both give "12 am", 12 gives "12 pm" and 13 gives "1 pm".
std::string format_hour_am_pm(uint32_t hour) {
  hour %= 24;
  const uint32_t h12 = hour % 12 == 0 ? 12 : hour % 12;
  return std::to_string(h12) + (hour < 12 ? " am" : " pm");
}

std::array<std::string, 24> hour_choices() {
  std::array<std::string, 24> out;
  for (uint32_t h = 0; h < 24; ++h) out[h] = format_hour_am_pm(h);
  return out;
}

// Weekdays 0 to 4 are workdays; start is included and end is not. Equal hours mean no work time at
// all, not a full day.
bool inside_work_hours(int weekday, int hour, uint32_t start, uint32_t end) {
  if (start == end) return false;
  const bool weekday_now = weekday >= 0 && weekday <= 4;
  const int h = hour;
  if (start < end) return weekday_now && static_cast<int>(start) <= h && h < static_cast<int>(end);
  // Here the span crosses midnight, and its early hours belong to the day it began. With 22 to 6,
  // 3:00 on weekday 5 is inside because day 4 was a workday, while 3:00 on weekday 0 is outside.
  if (h >= static_cast<int>(start)) return weekday_now;
  if (h < static_cast<int>(end)) {
    // Adding 6 instead of subtracting 1 keeps weekday 0 from going negative: it becomes 6.
    const int previous = (weekday + 6) % 7;
    return previous <= 4;
  }
  return false;
}

// State 1 means the last check was inside work hours. State 2 gives no earlier side to compare, so
// the present one decides, and Play is left alone.
ScheduleSwitch schedule_switch(uint8_t state, bool inside, AppMode mode, bool mode_by_schedule) {
  if (state == 2) {
    if (inside && mode == AppMode::Companion) return ScheduleSwitch::to_work;
    if (!inside && mode == AppMode::Work && mode_by_schedule) return ScheduleSwitch::to_companion;
    return ScheduleSwitch::none;
  }
  const bool was_inside = state == 1;
  // Acts only on crossing the boundary, so a mode picked by hand during work hours lasts; entering
  // them does end Play.
  if (inside && !was_inside && mode != AppMode::Work) return ScheduleSwitch::to_work;
  // Work mode ends with the hours only if the schedule started it.
  if (!inside && was_inside && mode == AppMode::Work && mode_by_schedule) return ScheduleSwitch::to_companion;
  return ScheduleSwitch::none;
}

bool is_meeting_app(std::string_view name) { return listed(kMeetingApps, name); }
bool is_distracting_app(std::string_view name) { return listed(kDistractingApps, name); }

// A meeting app counts only with a window wider than 300; exactly 300 does not.
bool meeting_window_open(const WindowList& windows) {
  for (const WindowInfo& w : windows)
    if (w.width > 300 && is_meeting_app(w.owner_name)) return true;
  return false;
}

std::string nudge_line(std::string_view app) { return "Psst... " + std::string(app) + "? Back to work?"; }

// A missing or empty name drops the comma too, giving "Welcome back!".
std::string welcome_back_line(const std::optional<std::string>& name) {
  return "Welcome back" + (name && !name->empty() ? ", " + *name : std::string()) + "!";
}

}  // namespace zeppik::modes
