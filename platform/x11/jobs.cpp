// Worker-thread bodies: the window scans and the battery reading.
#include <thread>

#include "platform/platform.h"

namespace zeppik {

std::atomic<bool> perch_scan_flag{false};
std::atomic<bool> spotlight_scan_flag{false};

void window_list_job(Platform& platform, const ChannelPtr<WindowListResult>& out) {
  if (out) out->send(platform.list_windows());
}

void window_scan_loop(Platform& platform, const ChannelPtr<WindowList>& out, const std::atomic<bool>& stop) {
  using namespace std::chrono;
  if (!out) return;
  while (!stop.load()) {
    auto listed = platform.list_windows();
    out->send(listed ? std::move(listed.value()) : WindowList{});
    const auto pause = (perch_scan_flag.load() || spotlight_scan_flag.load()) ? milliseconds(350) : milliseconds(2000);
    // Sleep in short steps so a stop or a dropped receiver ends the loop soon.
    const auto until = steady_clock::now() + pause;
    while (steady_clock::now() < until) {
      if (stop.load() || out.use_count() <= 1) return;
      std::this_thread::sleep_for(std::min<steady_clock::duration>(milliseconds(50), until - steady_clock::now()));
    }
  }
}

void battery_job(Platform& platform, const ChannelPtr<std::optional<BatteryState>>& out) {
  if (out) out->send(platform.battery_state());
}

}  // namespace zeppik
