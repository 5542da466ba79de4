#pragma once
// Hauling another program's window a short way and back, on a worker: the window is found, pulled along x in a
// few steps and put back where it was, each step read back by the window manager. A stop flag is checked before
// every step: after a stop nothing more moves. The result says where the window was left, as last read back.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/channel.h"
#include "platform/platform.h"

namespace zeppik::acts {

struct HaulPlan {
  WindowInfo target;
  float pull = 0;              // signed points along x
  double start_delay = 0;      // seconds before the first step
  int steps = 5;               // steps out, and as many back
  double step_seconds = 0.07;  // between steps
  double hold_seconds = 0.45;  // pulled in, before it goes back
};

struct HaulResult {
  bool found = false;     // the window was there
  bool moved = false;     // at least one step was read back away from its place
  bool put_back = false;  // read back at its own place again after the pull
  PointF last;            // where it was last read back (its place before the haul when nothing moved)
  std::string error;      // empty when the whole haul went as planned
};

// The running haul as the show keeps it: its result channel (which outlives the show) and its stop flag, which is
// raised when the show stops or its state goes.
struct HaulJob {
  std::shared_ptr<Channel<HaulResult>> out;
  std::shared_ptr<std::atomic<bool>> stop;
};

// Raises the stop flag when the last holder lets go.
class HaulStopper {
 public:
  HaulStopper() = default;
  explicit HaulStopper(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
  HaulStopper(const HaulStopper&) = delete;
  HaulStopper& operator=(const HaulStopper&) = delete;
  HaulStopper(HaulStopper&& o) noexcept : flag_(std::move(o.flag_)) {}
  HaulStopper& operator=(HaulStopper&& o) noexcept {
    if (this != &o) {
      raise();
      flag_ = std::move(o.flag_);
    }
    return *this;
  }
  ~HaulStopper() { raise(); }
  void raise() {
    if (flag_) flag_->store(true);
  }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

// The haul itself, on the calling thread; `sleep` waits a number of seconds.
HaulResult run_window_haul(Platform& platform, const HaulPlan& plan, const std::atomic<bool>& stop,
                           const std::function<void(double)>& sleep);
// Starts the haul on its own short-lived thread, which holds the platform, the channel and the flag while it runs.
HaulJob start_window_haul(std::shared_ptr<Platform> platform, const HaulPlan& plan);

}  // namespace zeppik::acts
