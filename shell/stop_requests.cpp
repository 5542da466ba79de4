#include "shell/stop_requests.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <cerrno>
#include <thread>

namespace zeppik::shell_stop {

namespace {

std::atomic<int> g_signal{0};
int g_pipe[2] = {-1, -1};
std::jthread g_waker;
std::function<void()> g_display_lost;
std::atomic<bool> g_display_lost_ran{false};

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void on_stop_signal(int sig) {
  int saved = errno;
  int expected = 0;
  g_signal.compare_exchange_strong(expected, sig);
  if (g_pipe[1] >= 0) {
    char b = 's';
    ssize_t w = ::write(g_pipe[1], &b, 1);
    (void)w;
  }
  errno = saved;
}

std::mutex g_display_lost_mu;

extern "C" int on_io_error(Display*) {
  // Every connection to the lost server fails, on whichever thread uses it. The first thread here saves and
  // ends the process; any other waits here for that end instead of ending the process in the middle of the save.
  g_display_lost_mu.lock();  // never unlocked
  if (!g_display_lost_ran.exchange(true) && g_display_lost) g_display_lost();
  ::_exit(1);
}

}  // namespace

void install(std::function<void()> wake) {
  if (g_pipe[0] >= 0) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  g_waker = std::jthread([wake = std::move(wake), fd = g_pipe[0], wfd = g_pipe[1]](std::stop_token st) {
    // A stop asked from anywhere wakes the wait: the exit of the process (an X error ends it through exit())
    // joins this thread, and would wait forever for a poll that nothing ends.
    std::stop_callback wake_on_stop(st, [wfd] {
      char b = 'q';
      ssize_t w = ::write(wfd, &b, 1);
      (void)w;
    });
    pollfd p{fd, POLLIN, 0};
    while (!st.stop_requested()) {
      int r = ::poll(&p, 1, -1);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return;
      char buf[16];
      while (::read(fd, buf, sizeof buf) > 0) {
      }
      if (st.stop_requested()) return;
      if (g_signal.load() != 0 && wake) wake();
    }
  });
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  // A second signal of the same kind, while the exit save runs, ends the program at once.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int s : kStopSignals) ::sigaction(s, &sa, nullptr);
}

void uninstall() {
  if (g_pipe[0] < 0) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : kStopSignals) ::sigaction(s, &sa, nullptr);
  g_waker.request_stop();
  char b = 'q';
  ssize_t w = ::write(g_pipe[1], &b, 1);
  (void)w;
  if (g_waker.joinable()) g_waker.join();
  int r = g_pipe[0], wr = g_pipe[1];
  g_pipe[0] = g_pipe[1] = -1;
  ::close(r);
  ::close(wr);
}

bool stop_requested() { return g_signal.load() != 0; }
int stop_signal() { return g_signal.load(); }

void on_display_lost(std::function<void()> save) {
  g_display_lost = std::move(save);
  ::XSetIOErrorHandler(g_display_lost ? on_io_error : nullptr);
}

}  // namespace zeppik::shell_stop
