#pragma once
// A small mutex-and-queue channel: a worker thread sends, the interface pass polls without blocking.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace zeppik {

// What a value sent on any channel calls after it is queued: the window shell's loop sets it, so that a worker's
// answer ends the loop's wait between passes and is taken in a pass at once. The loop's own thread is told apart
// by the loop itself (a pass that sends to a worker is no reason for another pass).
namespace channel_wake {
using Hook = void (*)();
inline std::atomic<Hook>& hook() {
  static std::atomic<Hook> h{nullptr};
  return h;
}
inline void set(Hook h) { hook().store(h); }
inline void notify() {
  if (Hook h = hook().load()) h();
}
}  // namespace channel_wake

template <typename T>
class Channel {
 public:
  // capacity 0 means unbounded; a bounded channel drops the oldest value when full.
  explicit Channel(std::size_t capacity = 0) : capacity_(capacity) {}

  void send(T value) {
    send_quietly(std::move(value));
    channel_wake::notify();
  }
  // Queues the value without ending the loop's wait: an answer that changes nothing shown is taken by the next
  // pass that comes for its own reasons.
  void send_quietly(T value) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (capacity_ != 0 && q_.size() >= capacity_) q_.pop_front();
      q_.push_back(std::move(value));
    }
    cv_.notify_one();
  }

  // Never blocks.
  std::optional<T> try_recv() {
    std::lock_guard<std::mutex> lock(m_);
    if (q_.empty()) return std::nullopt;
    T v = std::move(q_.front());
    q_.pop_front();
    return v;
  }

  // Blocks until a value arrives (for worker threads only).
  T recv() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return !q_.empty(); });
    T v = std::move(q_.front());
    q_.pop_front();
    return v;
  }

  template <typename Duration>
  std::optional<T> recv_for(Duration d) {
    std::unique_lock<std::mutex> lock(m_);
    if (!cv_.wait_for(lock, d, [&] { return !q_.empty(); })) return std::nullopt;
    T v = std::move(q_.front());
    q_.pop_front();
    return v;
  }

  bool empty() const {
    std::lock_guard<std::mutex> lock(m_);
    return q_.empty();
  }

 private:
  std::size_t capacity_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::deque<T> q_;
};

template <typename T>
using ChannelPtr = std::shared_ptr<Channel<T>>;

template <typename T>
ChannelPtr<T> make_channel(std::size_t capacity = 0) {
  return std::make_shared<Channel<T>>(capacity);
}

}  // namespace zeppik
