#pragma once
// The window scans and the battery reading: worker-thread bodies that read the Platform and send the answers on
// channels.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "platform/channel.h"
#include "platform/platform.h"

namespace zeppik {

// ---- window scans ----

// One-off scan: runs list_windows once and sends the result.
void window_list_job(Platform& platform, const ChannelPtr<WindowListResult>& out);

// The standing window scan: its own thread makes a fresh list (an error becomes an empty list) and sends it when it
// differs from the last one sent or that one is 10 s old, then waits 350 ms while a pace flag is set, else
// 2 s; while it is paused it waits until it is resumed, and then looks at once. At the slower pace, where the window
// system tells of changes to the windows (Platform::window_change_socket), the next list waits after those 2 s for
// one to be told, or for the 10 s: windows that stay as they are cost no lists.
// Destroying the scanner stops its thread and joins it.
class WindowScanner {
 public:
  WindowScanner(std::shared_ptr<Platform> platform, ChannelPtr<WindowList> out);
  ~WindowScanner();
  WindowScanner(const WindowScanner&) = delete;
  WindowScanner& operator=(const WindowScanner&) = delete;

  // The character perches on a window, or the spotlight follows one: lists come faster. Setting a flag wakes the
  // scan so the faster pace starts at once.
  void set_perch_pace(bool on);
  void set_spotlight_pace(bool on);
  bool perch_pace() const { return perch_.load(); }
  bool spotlight_pace() const { return spotlight_.load(); }
  // A window was closed or hidden: the next list is made at once instead of at the end of the wait.
  void look_now();
  // Nobody reads the lists for now (the character is hidden): none are made until the scan is resumed.
  void set_paused(bool on);
  bool paused() const { return paused_.load(); }
  // Ends the thread and joins it (also done by the destructor).
  void stop();

 private:
  enum class Woken { time, poke, socket };
  void run(std::stop_token stop);
  void poke();
  // Waits until `until` (none: for ever), a poke or a stop, or bytes on `socket` (when >= 0).
  Woken wait(const std::stop_token& stop, std::optional<std::chrono::steady_clock::time_point> until, int socket);
  std::shared_ptr<Platform> platform_;
  ChannelPtr<WindowList> out_;
  std::atomic<bool> perch_{false};
  std::atomic<bool> spotlight_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> poked_{false};
  int poke_fd_ = -1;  // an eventfd the pokes and the stop write to
  std::jthread thread_;
};

// ---- battery reading (worker-thread body) ----

// Reads the battery once and sends the answer (nothing without a battery).
void battery_job(Platform& platform, const ChannelPtr<std::optional<BatteryState>>& out);

}  // namespace zeppik
