#pragma once
// The owner of the program's background jobs. Each job runs on a thread the runner keeps, with a stop token;
// finished threads are joined as new jobs come. At the program's end stop_and_join asks every job to stop and
// waits for them all: a file job stops at its next safe point (between two whole moves), a tool or a request the
// job waits on is ended at once (run_process and ChildProcess::wait end their child when the job is asked to
// stop), and nothing is left running or cut mid-way when the process goes.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <type_traits>

namespace zeppik {

class JobRunner {
 public:
  JobRunner() = default;
  ~JobRunner();
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Starts the job (a callable taking a std::stop_token, or nothing) on a thread of its own. Throws
  // std::system_error when no thread can be made, as std::thread does, and also once the runner has stopped (the
  // program is ending).
  template <typename F>
  void start(F&& job) {
    auto held = std::make_shared<std::decay_t<F>>(std::forward<F>(job));
    if constexpr (std::is_invocable_v<std::decay_t<F>&, std::stop_token>)
      start_job([held](std::stop_token stop) { (*held)(stop); });
    else
      start_job([held](std::stop_token) { (*held)(); });
  }
  // Asks every job to stop and joins them all; later starts are refused.
  void stop_and_join();
  // Jobs not yet finished.
  std::size_t running() const;

 private:
  void start_job(std::function<void(std::stop_token)> job);
  struct Slot {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void join_finished_locked();
  mutable std::mutex m_;
  std::list<Slot> slots_;
  bool stopped_ = false;
};

// The program's runner: every background job of the program is started on it, and the program's end waits for it.
JobRunner& program_jobs();

// The stop token of the job running on this thread (a token that is never asked to stop elsewhere).
std::stop_token this_job_stop();

}  // namespace zeppik
