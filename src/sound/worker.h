#pragma once
// Starting a worker job on the program's runner without letting a failure escape as an exception: when the system
// cannot start another thread, the job is dropped and the caller is told so. The program's end waits for the job
// (a job that runs on by itself watches this_job_stop()).
#include <functional>
#include <system_error>
#include <utility>

#include "platform/job_runner.h"

namespace zeppik::sound {

template <typename F, typename... Args>
bool start_worker(F&& f, Args&&... args) {
  try {
    program_jobs().start([f = std::forward<F>(f), ... args = std::forward<Args>(args)]() mutable {
      std::invoke(std::move(f), std::move(args)...);
    });
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace zeppik::sound
