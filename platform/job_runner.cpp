/*
 * Runs each job on its own thread, tracked in a mutex-guarded list. A job raises its flag when it
 * returns, and the next start joins and drops flagged threads. Stopping refuses new jobs first,
 * then ends the rest.
 */
#include "platform/job_runner.h"

#include <system_error>

namespace zeppik {

namespace {
thread_local std::stop_token current_stop;
}  // namespace

std::stop_token this_job_stop() { return current_stop; }

JobRunner::~JobRunner() { stop_and_join(); }

void JobRunner::join_finished_locked() {
  for (auto it = slots_.begin(); it != slots_.end();) {
    // The flag is set after the job returns, so this join is short even though the lock is held.
    if (it->done->load()) {
      it->thread.join();
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
}

void JobRunner::start_job(std::function<void(std::stop_token)> job) {
  std::lock_guard<std::mutex> lock(m_);
  if (stopped_) throw std::system_error(std::make_error_code(std::errc::operation_canceled), "the program is ending");
  join_finished_locked();
  auto done = std::make_shared<std::atomic<bool>>(false);
  Slot slot{std::jthread([job = std::move(job), done](std::stop_token stop) {
              current_stop = stop;
              job(stop);
              done->store(true);
            }),
            done};
  slots_.push_back(std::move(slot));
}

void JobRunner::stop_and_join() {
  std::list<Slot> all;
  {
    std::lock_guard<std::mutex> lock(m_);
    stopped_ = true;
    // Joining happens outside the lock, so a job that calls running() while ending can't deadlock.
    all.swap(slots_);
  }
  // Every job is asked before the first join, so they wind down side by side.
  for (auto& s : all) s.thread.request_stop();
  for (auto& s : all)
    if (s.thread.joinable()) s.thread.join();
}

std::size_t JobRunner::running() const {
  std::lock_guard<std::mutex> lock(m_);
  std::size_t n = 0;
  for (const auto& s : slots_) n += !s.done->load();
  return n;
}

JobRunner& program_jobs() {
  static JobRunner runner;
  return runner;
}

}  // namespace zeppik
