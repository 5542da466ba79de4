/*
 * Moves a window sideways and back in confirmed steps. The plain function does the whole trip on
 * the calling thread and fills in its result as moves succeed; the starter runs that function as a
 * program job and sends the result down a channel. The starter's caller and the job share the
 * channel and the stop flag through shared pointers, so neither side has to outlive the other.
 */
#include "src/acts/kit/window_haul.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/job_runner.h"

namespace zeppik::acts {

HaulResult run_window_haul(Platform& platform, const HaulPlan& plan, const std::atomic<bool>& stop,
                           const std::function<void(double)>& sleep) {
  HaulResult r;
  const PointF home{plan.target.x, plan.target.y};
  r.last = home;
  // A stop this early leaves error empty and found false; a stop between steps reports "stopped".
  if (stop.load()) return r;
  const Result<WindowHandle> handle = platform.find_window(plan.target);
  if (!handle) {
    r.error = handle.error();
    return r;
  }
  r.found = true;
  sleep(plan.start_delay);
  const int n = std::max(plan.steps, 1);
  // Out in n steps, a hold, and back in n steps; every step is confirmed before it counts.
  for (int k = 1; k <= 2 * n; ++k) {
    if (stop.load()) {
      if (r.error.empty()) r.error = "stopped";
      return r;
    }
    // A triangle of offsets: with n = 5, k = 1 to 5 gives 1 to 5 and k = 6 to 10 gives 4 down to
    // 0, so the last step aims at home.x itself.
    const int out = k <= n ? k : 2 * n - k;
    const PointF to{home.x + plan.pull * static_cast<float>(out) / static_cast<float>(n), home.y};
    const Result<void> moved = platform.move_window(*handle, to, std::nullopt, true);
    if (!moved) {
      r.error = moved.error();
      return r;
    }
    r.last = to;
    if (out != 0) r.moved = true;
    // At the turn both waits run, so by default the window stays pulled in for 0.45 + 0.07 = 0.52
    // seconds.
    if (k == n) sleep(plan.hold_seconds);
    if (k < 2 * n) sleep(plan.step_seconds);
  }
  r.put_back = r.last == home;
  return r;
}

HaulJob start_window_haul(std::shared_ptr<Platform> platform, const HaulPlan& plan) {
  HaulJob job{std::make_shared<Channel<HaulResult>>(), std::make_shared<std::atomic<bool>>(false)};
  program_jobs().start([platform = std::move(platform), plan, out = job.out, stop = job.stop](std::stop_token ending) {
    // Turns the runner's stop request into the same flag; it fires at once if the request came
    // before this line.
    std::stop_callback end_with_program(ending, [stop] { stop->store(true); });
    out->send(run_window_haul(*platform, plan, *stop, [&stop](double s) {
      // Sleeps in short pieces so that a stop is seen soon.
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
      while (!stop->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }));
  });
  return job;
}

}  // namespace zeppik::acts
