#pragma once
// The worker side of the window tools: each job runs on a short-lived thread of its own, acts on other programs'
// windows through the Platform, reads the result back, and sends exactly one answer. Nothing here touches the app
// state; a job gets copies of what it needs.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "platform/job_runner.h"
#include "src/tools/window_job_answers.h"
#include "src/tools/window_plan.h"
#include "src/tools/window_setups.h"

namespace zeppik::tools {

using Clock = std::chrono::steady_clock;
// Sleeps until `at` (at once when it is past).
void wait_until(Clock::time_point at);

// A window of the list that is the planned one `who` (is_same_window) with its top-left within 2 points of (x, y).
bool is_window_at(const WindowInfo& w, const WindowInfo& who, float x, float y);
// Reads the window list until the window `who` stands at the frame (within 2 points; the size only when `size` is
// set) or the time is up.
bool read_back_frame(Platform& p, const WindowInfo& who, Frame f, bool size, std::chrono::milliseconds limit);

// Moves a window from `from` to `to` over `seconds` (eased, 1 - (1 - k)^3, every 20 ms), then sets the place once
// more and reads the window back. "not found" when the window `who` is gone (or, without an id, stands no longer
// within 2 points of `from`).
JobAnswer move_window_to(Platform& p, const WindowInfo& who, Frame from, Frame to, double seconds, Clock::time_point start,
                         bool resize = true);
// Every move on its own thread from the same start; an Accessibility refusal wins, else success when at least one
// window moved, else "none moved". An empty list succeeds.
JobAnswer move_windows_together(Platform& p, const std::vector<WindowMove>& moves, double seconds,
                                Clock::time_point start);

// One job of the window hand, run on the calling (worker) thread.
struct HandJob {
  WindowJob job;
  std::vector<WindowMove> moves;
  std::optional<ApplyPayload> apply;
  Clock::time_point start;
};
JobAnswer run_hand_job(Platform& p, const HandJob& job);
// Restores a saved setup: opens the missing applications, waits for their windows (at most 8 s), places every
// window it can, raises the first six, and names the applications that did not open.
JobAnswer apply_setup_job(Platform& p, const ApplyPayload& apply, Clock::time_point start);

// Starts `work` on a thread of its own that sends its answer over the returned channel. The thread is let go: a
// dropped channel means the answer is never read. A thread that cannot start answers `failed` at once.
template <typename T, typename Work>
ChannelPtr<T> spawn_job(Work work, T failed) {
  auto ch = make_channel<T>(1);
  try {
    program_jobs().start([ch, work = std::move(work)]() mutable { ch->send(work()); });
  } catch (const std::system_error&) {
    ch->send(std::move(failed));
  }
  return ch;
}

// Finds the front window whose frame grown by 12 points holds the point, refuses nearly full-screen windows, slides
// it by dx at the start time (keeping 150 points on the displays) and reads it back.
PushResult place_window_job(Platform& p, const std::vector<ScreenRect>& displays, Clock::time_point start, float x,
                            float y, float dx);

}  // namespace zeppik::tools
