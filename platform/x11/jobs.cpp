// Worker-thread bodies and the standing window scan.
#include "platform/platform.h"
#include "platform/window_scan.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

namespace zeppik {

namespace {
constexpr std::chrono::seconds kResendAfter{10};
}  // namespace

void window_list_job(Platform& platform, const ChannelPtr<WindowListResult>& out) {
  if (out) out->send(platform.list_windows());
}

WindowScanner::WindowScanner(std::shared_ptr<Platform> platform, ChannelPtr<WindowList> out)
    : platform_(std::move(platform)),
      out_(std::move(out)),
      poke_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this](std::stop_token st) { run(st); }) {}

WindowScanner::~WindowScanner() {
  stop();
  if (poke_fd_ >= 0) close(poke_fd_);
}

void WindowScanner::stop() {
  thread_.request_stop();  // its stop callback pokes the wait
  if (thread_.joinable()) thread_.join();
}

void WindowScanner::poke() {
  poked_.store(true);
  if (poke_fd_ >= 0) {
    const uint64_t one = 1;
    (void)!write(poke_fd_, &one, sizeof one);
  }
}

void WindowScanner::set_perch_pace(bool on) {
  if (perch_.exchange(on) == on || !on) return;
  poke();
}

void WindowScanner::set_spotlight_pace(bool on) {
  if (spotlight_.exchange(on) == on || !on) return;
  poke();
}

void WindowScanner::look_now() { poke(); }

void WindowScanner::set_paused(bool on) {
  if (paused_.exchange(on) == on || on) return;
  poke();
}

WindowScanner::Woken WindowScanner::wait(const std::stop_token& stop,
                                         std::optional<std::chrono::steady_clock::time_point> until, int socket) {
  using namespace std::chrono;
  while (!stop.stop_requested()) {
    if (poked_.exchange(false)) return Woken::poke;
    int timeout = -1;
    if (until) {
      const auto left = duration_cast<milliseconds>(*until - steady_clock::now()) + milliseconds(1);
      if (left <= milliseconds(1)) return Woken::time;
      timeout = static_cast<int>(std::min<milliseconds::rep>(left.count(), 1 << 30));
    }
    pollfd fds[2] = {{poke_fd_, POLLIN, 0}, {socket, POLLIN, 0}};
    const int n = poll(fds, socket >= 0 ? 2 : 1, timeout);
    if (n < 0 && errno != EINTR) {
      // Nothing to wait on: sleep out the wait (or a second) instead of spinning.
      std::this_thread::sleep_for(until ? std::max(*until - steady_clock::now(), steady_clock::duration{}) : 1s);
      return Woken::time;
    }
    if (n > 0 && (fds[0].revents & POLLIN)) {
      uint64_t count = 0;
      (void)!read(poke_fd_, &count, sizeof count);
    }
    if (n > 0 && socket >= 0 && fds[1].revents != 0) return Woken::socket;
  }
  return Woken::poke;
}

void WindowScanner::run(std::stop_token stop) {
  using namespace std::chrono;
  if (!platform_ || !out_) return;
  std::stop_callback wake_on_stop(stop, [this] { poke(); });
  // A list the same as the last one sent is not sent again (its arrival would wake the program for nothing), but
  // one is sent at least every kResendAfter all the same.
  std::optional<WindowList> sent;
  steady_clock::time_point sent_at{};
  int socket = -1;
  while (!stop.stop_requested()) {
    if (!paused_.load()) {
      auto listed = platform_->list_windows();
      WindowList list = listed ? std::move(listed.value()) : WindowList{};
      const auto now = steady_clock::now();
      if (!sent || list != *sent) {
        sent = list;
        sent_at = now;
        out_->send(std::move(list));
      } else if (now - sent_at >= kResendAfter) {
        // The same list again: taken by the next pass without bringing one.
        sent_at = now;
        out_->send_quietly(std::move(list));
      }
      socket = platform_->window_change_socket();  // asked after a list: that makes what tells
    }
    // A stop, a pace flag newly set, or the end of a pause ends the wait early.
    if (paused_.load()) {
      (void)wait(stop, std::nullopt, -1);
      continue;
    }
    const bool fast = perch_.load() || spotlight_.load();
    if (wait(stop, steady_clock::now() + (fast ? milliseconds(350) : milliseconds(2000)), -1) != Woken::time) continue;
    // At the slower pace the next list waits for the window system to tell of a change, or for the resend.
    if (fast || socket < 0) continue;
    while (!stop.stop_requested() && !platform_->take_window_changes() && !perch_.load() && !spotlight_.load())
      if (wait(stop, sent_at + kResendAfter, socket) != Woken::socket) break;
  }
}

void battery_job(Platform& platform, const ChannelPtr<std::optional<BatteryState>>& out) {
  if (out) out->send(platform.battery_state());
}

}  // namespace zeppik
