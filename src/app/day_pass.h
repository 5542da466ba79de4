#pragma once
// The day's helpers inside the interface pass: the helper tick, the start of the day and the time-of-day moments,
// and the context the executor's day arms run in.
#include <filesystem>
#include <optional>
#include <string>

#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/tasks/day/day_env.h"

namespace zeppik {

// What the day's helpers reach of the program.
class AppDayEnv final : public day::DayEnv {
 public:
  explicit AppDayEnv(AppState& app) : app_(app) {}
  std::optional<double> idle_seconds() override;
  bool stage_is_clear() override;
  bool free_to_ask() override;
  bool focus_time_runs() override;
  bool perch_on_window_in_use() override;
  void leave_desk() override;
  void show_wrap_up_sign() override;
  ChannelPtr<day::CalendarAnswer> start_calendar_read(bool ask_for_access) override;
  std::optional<std::filesystem::path> downloads_folder() override;
  ChannelPtr<std::optional<day::FolderReading>> start_folder_read(const std::filesystem::path& folder) override;
  ChannelPtr<day::HealthSample> start_health_sample() override;
  std::optional<BatteryState> battery() override;
  bool open_target(const std::string& target) override;

 private:
  AppState& app_;
};

// One day-helper call over the app state.
struct DayCall {
  explicit DayCall(AppState& app);
  ~DayCall();
  DayCall(const DayCall&) = delete;
  DayCall& operator=(const DayCall&) = delete;
  AppState& app;
  ChatCall chat;
  AppDayEnv env;
  day::Day d;
};

// Step 5 of the meetings step: the helper tick, with the web calls and due to-dos in their place.
void run_helper_tick(AppState& app, float dt);
// The greeting of a new day, the late-night yawns and the season's weather.
void start_of_day_step(AppState& app);
}  // namespace zeppik
