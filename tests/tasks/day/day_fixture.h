#pragma once
// The day's helpers over a chat engine with a fixed clock and a scripted environment: idle time, the stage, and
// readings whose channels the test answers.
#include <ctime>
#include <string>
#include <vector>

#include "chat/chat_fixture.h"
#include "src/tasks/day/day_env.h"

namespace zeppik::day::testing {

using chat::testing::Engine;

// Unix seconds of a local (UTC) date and time.
inline std::int64_t at(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return static_cast<std::int64_t>(timegm(&t));
}

struct FakeEnv : DayEnv {
  std::optional<double> idle = 0.0;
  bool clear = true, free = true, focus = false, perches = true;
  bool open_works = true;
  std::vector<std::string> calls, opened;
  int left_desk = 0, wrap_signs = 0;
  std::vector<bool> calendar_asks;
  ChannelPtr<CalendarAnswer> calendar = make_channel<CalendarAnswer>();
  ChannelPtr<std::optional<FolderReading>> folder = make_channel<std::optional<FolderReading>>();
  ChannelPtr<HealthSample> health = make_channel<HealthSample>();
  std::optional<std::filesystem::path> downloads = std::filesystem::path("/home/sam/Downloads");
  std::optional<BatteryState> battery_now;
  int folder_reads = 0, health_reads = 0;

  std::optional<double> idle_seconds() override {
    calls.push_back("idle");
    return idle;
  }
  bool stage_is_clear() override {
    calls.push_back("stage");
    return clear;
  }
  bool free_to_ask() override { return free; }
  bool focus_time_runs() override {
    calls.push_back("focus");
    return focus;
  }
  bool perch_on_window_in_use() override { return perches; }
  void leave_desk() override { ++left_desk; }
  void show_wrap_up_sign() override { ++wrap_signs; }
  ChannelPtr<CalendarAnswer> start_calendar_read(bool ask) override {
    calls.push_back("calendar");
    calendar_asks.push_back(ask);
    return calendar;
  }
  std::optional<std::filesystem::path> downloads_folder() override { return downloads; }
  ChannelPtr<std::optional<FolderReading>> start_folder_read(const std::filesystem::path&) override {
    calls.push_back("downloads");
    ++folder_reads;
    return folder;
  }
  ChannelPtr<HealthSample> start_health_sample() override {
    calls.push_back("health");
    ++health_reads;
    return health;
  }
  std::optional<BatteryState> battery() override { return battery_now; }
  bool open_target(const std::string& t) override {
    opened.push_back(t);
    return open_works;
  }
};

// One engine, one run state, one environment; d() is the call over them at the engine's clock and run clock.
struct DayRig {
  Engine e;
  DayState s;
  FakeEnv env;
  std::optional<chat::ChatContext> cx_;
  std::optional<Day> d_;

  DayRig() {
    e.block.moods.clear();
    e.block.journal.clear();
    e.block.days.clear();
  }
  Day& d() {
    d_.reset();
    cx_.emplace(e.cx());
    d_.emplace(Day{*cx_, s, env});
    return *d_;
  }
  void set_time(std::int64_t unix) { e.clock.set(unix); }
  const std::vector<std::string>& said() const { return e.host.said; }
};

}  // namespace zeppik::day::testing
