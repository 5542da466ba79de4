#include "platform/event_wait.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cmath>
#include <ctime>

#include "platform/x11/x11_util.h"

namespace zeppik::native {

struct EventWait::Gate : x11::EventGate {};

EventWait::EventWait() : gate_(std::make_unique<Gate>()) {
  if (glfwGetX11Display()) fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

EventWait::~EventWait() {
  if (fd_ >= 0) close(fd_);
}

void EventWait::wake() {
  if (fd_ < 0) {
    glfwPostEmptyEvent();
    return;
  }
  const uint64_t one = 1;
  // A counter that is full already wakes the wait just as well.
  [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

bool EventWait::wait(double seconds, int also) {
  Display* d = fd_ >= 0 ? glfwGetX11Display() : nullptr;
  if (!d) {
    if (seconds < 0) glfwWaitEvents();
    else glfwWaitEventsTimeout(seconds);
    return false;
  }
  // What may be queued already is handled without a sleep. The look also sends what the last pass asked (a read
  // flushes first), so the server has it before this thread sleeps.
  if (gate_->may_hold_queued_events(d)) {
    gate_->reading(d);
    if (XPending(d) > 0) {
      glfwPollEvents();
      return false;
    }
  }
  pollfd fds[3] = {{ConnectionNumber(d), POLLIN, 0}, {fd_, POLLIN, 0}, {also, POLLIN, 0}};
  timespec limit{};
  if (seconds >= 0) {
    const double whole = std::floor(seconds);
    limit.tv_sec = static_cast<time_t>(whole);
    limit.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
  }
  // Time up, or a signal: nothing came.
  if (ppoll(fds, also >= 0 ? 3 : 2, seconds >= 0 ? &limit : nullptr, nullptr) <= 0) return false;
  if (fds[1].revents & POLLIN) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
  }
  if (fds[0].revents != 0) {
    // Requests sent while GLFW handles the events make the next wait look first.
    gate_->reading(d);
    glfwPollEvents();
  }
  return also >= 0 && fds[2].revents != 0;
}

}  // namespace zeppik::native
