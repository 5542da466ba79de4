#pragma once
// The record of the passes: their count, their times and the performance meter.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/app/frame_input.h"

namespace zeppik {

// The performance meter behind ZEPPIK_PERF.
struct PerfMeter {
  enum Section { Setup = 0, Updates, Step, Draw, BubbleChat, Windows, SectionCount };
  uint64_t frames = 0;
  std::array<float, SectionCount> section_time{};
  float work_ema = 0;
  float worst = 0;
  float last_worst = 0;
  float window_time = 0;
  float long_time = 0;
  float work_total = 0;
  uint32_t window_frames = 0;
  uint32_t bubble_frames = 0;
  bool enabled = false;
};

// The frame's own bookkeeping: when it started and ended, the clocks the catch-up compares, the frame time kept
// for the next pass, the performance meter, and the readings pacing uses.
struct FrameRecord {
  MonoTime frame_start{};
  std::optional<MonoTime> frame_end;
  std::optional<WallTime> last_wall_time;
  std::optional<double> last_boot_time;  // the boot clock at the last catch-up
  double run_clock_lag = 0;              // seconds the run clock fell behind the boot clock, not yet caught up
  float last_run_clock = 0;
  float last_frame_time = 0;
  uint32_t root_input_events = 0;
  PerfMeter perf;
  // The last battery reading (nothing without a battery), the reading under way on its own thread, and the
  // countdown to the next one (0 at start, so the first pass reads it).
  std::optional<BatteryState> battery;
  ChannelPtr<std::optional<BatteryState>> battery_reading;
  float battery_countdown = 0;
  float update_check_at = 20;  // the run clock of the next update check
};

}  // namespace zeppik
