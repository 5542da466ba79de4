#pragma once
// The single-instance lock: zeppik.lock in the data folder, held open and locked until the process exits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik {

struct LockOutcome {
  enum Kind { Acquired, HeldByOther } kind = Acquired;
  std::optional<int32_t> other_pid;  // HeldByOther: the pid written in the file, when it reads as a number
  bool locked = false;               // Acquired: the lock is really held (false: running without one)
};

// The lock file's text as a signed 32-bit decimal after trimming white space, or nothing.
std::optional<int32_t> parse_lock_pid(std::string_view text);

// Takes the lock on the file at lock_path, creating its folder and the file when missing.
// Only "would block" from flock means another copy holds it; any other failure runs without the lock.
// The open file is kept in a process-wide cell for the life of the process.
using LockCall = int (*)(int fd, int operation);
LockOutcome take_instance_lock_at(const std::string& lock_path, LockCall lock_call = nullptr);

// Releases a lock taken by take_instance_lock_at in this process (for tests only).
void release_instance_lock_for_tests();

}  // namespace zeppik
