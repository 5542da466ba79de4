// The tool runner over posix_spawn: a finished run with its outputs, or a running tool whose end is waited for
// through a process descriptor (no polling) and which any thread may stop.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "platform/tools.h"

namespace zeppik {
namespace {

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

class SpawnedTool final : public RunningTool {
 public:
  explicit SpawnedTool(ChildProcess child) : child_(std::move(child)), pidfd_(open_pidfd(child_.pid())) {}
  ~SpawnedTool() override {
    std::lock_guard<std::mutex> lock(m_);
    child_.kill();
    if (pidfd_ >= 0) ::close(pidfd_);
  }

  bool running() override {
    std::lock_guard<std::mutex> lock(m_);
    return child_.running();
  }

  void stop() override {
    std::lock_guard<std::mutex> lock(m_);
    if (!child_.running()) return;
    if (waiting_) {
      // The waiting thread reaps it: only the signal goes from here.
      ::kill(-child_.pid(), SIGKILL);
      ::kill(child_.pid(), SIGKILL);
      return;
    }
    child_.kill();
  }

  ProcessOutput wait(std::chrono::milliseconds limit) override {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!child_.running()) return child_.wait(std::chrono::milliseconds(0));
      waiting_ = true;
    }
    if (pidfd_ >= 0) {
      const auto deadline = std::chrono::steady_clock::now() + limit;
      for (;;) {
        // Rounded up: what is left of the last millisecond is waited for too, not cut off.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{pidfd_, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (r > 0 || (r < 0 && errno != EINTR)) break;
      }
    } else {
      // Without process descriptors (old kernels): short sleeps until it ends or the limit passes.
      const auto deadline = std::chrono::steady_clock::now() + limit;
      while (std::chrono::steady_clock::now() < deadline) {
        {
          std::lock_guard<std::mutex> lock(m_);
          if (!child_.running()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    std::lock_guard<std::mutex> lock(m_);
    waiting_ = false;
    // Ended: its ending at once. Still running past the limit: killed, reaped and marked as timed out.
    return child_.wait(std::chrono::milliseconds(0));
  }

 private:
  std::mutex m_;
  ChildProcess child_;
  int pidfd_ = -1;
  bool waiting_ = false;
};

}  // namespace

Result<ProcessOutput> run_tool_process(const ToolRequest& request) {
  RunOptions o;
  o.stdin_data = request.stdin_text;
  o.timeout = request.time_limit;
  o.out = request.capture_out ? Stream::capture : Stream::discard;
  o.err = request.capture_err ? Stream::capture : Stream::discard;
  o.extra_env = request.extra_env;
  return run_process(request.argv, o);
}

Result<RunningToolPtr> start_tool_process(const ToolRequest& request) {
  ChildProcess::SpawnOptions o;
  o.stdin_data = request.stdin_text;
  o.extra_env = request.extra_env;
  auto child = ChildProcess::spawn(request.argv, o);
  if (!child) return Error{child.error()};
  return RunningToolPtr(std::make_unique<SpawnedTool>(std::move(child.value())));
}

}  // namespace zeppik
