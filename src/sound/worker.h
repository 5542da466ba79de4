#pragma once
// Starting a detached worker thread without letting a failure escape as an exception: when the system cannot
// start another thread, the job is dropped and the caller is told so.
#include <system_error>
#include <thread>
#include <utility>

namespace zeppik::sound {

template <typename F, typename... Args>
bool start_detached(F&& f, Args&&... args) {
  try {
    std::thread(std::forward<F>(f), std::forward<Args>(args)...).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace zeppik::sound
