#pragma once
// What the day's helpers ask of the rest of the program, and the context one helper call gets.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/chat/state.h"
#include "src/tasks/day/day_state.h"

namespace zeppik::day {

// What the helpers ask of the rest of the program. Readings start workers and hand back their channels.
class DayEnv {
 public:
  virtual ~DayEnv() = default;
  // Seconds since the last input; nothing when unknown.
  virtual std::optional<double> idle_seconds() = 0;
  // Nothing holds the stage: no quiet spell, video call, meeting, pending reply or question, act, game or sport.
  virtual bool stage_is_clear() = 0;
  // The character may ask a check-in question now: free and done talking, or at its desk.
  virtual bool free_to_ask() = 0;
  // A focus session or quiet spell runs, or a work timer is live.
  virtual bool focus_time_runs() = 0;
  // The wrap-up's visit: perch on the window in use; false when the character does not go.
  virtual bool perch_on_window_in_use() = 0;
  virtual void leave_desk() = 0;
  // The signboard shows the wrap-up heading over the sign text.
  virtual void show_wrap_up_sign() = 0;
  virtual ChannelPtr<CalendarAnswer> start_calendar_read(bool ask_for_access) = 0;
  virtual std::optional<std::filesystem::path> downloads_folder() = 0;
  virtual ChannelPtr<std::optional<FolderReading>> start_folder_read(const std::filesystem::path& folder) = 0;
  virtual ChannelPtr<HealthSample> start_health_sample() = 0;
  // The last battery reading; nothing without a battery.
  virtual std::optional<BatteryState> battery() = 0;
  // Opens a full URL or an absolute path with the desktop's opener; false when it could not be started.
  virtual bool open_target(const std::string& target) = 0;
};

// One helper call: the chat's context (engine, persistent block, clocks, host), the run state and the environment.
struct Day {
  chat::ChatContext& cx;
  DayState& s;
  DayEnv& env;
};

}  // namespace zeppik::day
