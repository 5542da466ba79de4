// Worker-thread bodies and the standing window scan.
#include "platform/platform.h"
#include "platform/window_scan.h"

#include <optional>

namespace zeppik {

namespace {
constexpr std::chrono::seconds kResendAfter{10};
}  // namespace

void window_list_job(Platform& platform, const ChannelPtr<WindowListResult>& out) {
  if (out) out->send(platform.list_windows());
}

WindowScanner::WindowScanner(std::shared_ptr<Platform> platform, ChannelPtr<WindowList> out)
    : platform_(std::move(platform)), out_(std::move(out)), thread_([this](std::stop_token st) { run(st); }) {}

WindowScanner::~WindowScanner() { stop(); }

void WindowScanner::stop() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void WindowScanner::set_perch_pace(bool on) {
  if (perch_.exchange(on) == on || !on) return;
  std::lock_guard<std::mutex> lock(m_);
  poke_ = true;
  wake_.notify_all();
}

void WindowScanner::set_spotlight_pace(bool on) {
  if (spotlight_.exchange(on) == on || !on) return;
  std::lock_guard<std::mutex> lock(m_);
  poke_ = true;
  wake_.notify_all();
}

void WindowScanner::look_now() {
  std::lock_guard<std::mutex> lock(m_);
  poke_ = true;
  wake_.notify_all();
}

void WindowScanner::set_paused(bool on) {
  if (paused_.exchange(on) == on || on) return;
  std::lock_guard<std::mutex> lock(m_);
  poke_ = true;
  wake_.notify_all();
}

void WindowScanner::run(std::stop_token stop) {
  using namespace std::chrono;
  if (!platform_ || !out_) return;
  // A list the same as the last one sent is not sent again (its arrival would wake the program for nothing), but
  // one is sent at least every kResendAfter all the same.
  std::optional<WindowList> sent;
  steady_clock::time_point sent_at{};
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
    }
    std::unique_lock<std::mutex> lock(m_);
    // A stop, a pace flag newly set, or the end of a pause ends the wait early.
    if (paused_.load()) {
      wake_.wait(lock, stop, [this] { return poke_; });
    } else {
      const auto pause = (perch_.load() || spotlight_.load()) ? milliseconds(350) : milliseconds(2000);
      wake_.wait_for(lock, stop, pause, [this] { return poke_; });
    }
    poke_ = false;
  }
}

void battery_job(Platform& platform, const ChannelPtr<std::optional<BatteryState>>& out) {
  if (out) out->send(platform.battery_state());
}

}  // namespace zeppik
