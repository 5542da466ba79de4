#pragma once
// Child processes: started with posix_spawn and an explicit argument list (never a shell), waited for with a
// time limit, killed and reaped. Thread-safe: each call owns its child; calls on different threads run side by side.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace zeppik {

// Where a child's standard output or standard error goes.
enum class Stream {
  capture,  // read through a pipe into ProcessOutput
  discard,  // /dev/null
  inherit,  // the program's own stream
};

struct RunOptions {
  // Bytes written to the child's standard input, which is then closed; without them standard input is /dev/null.
  std::optional<std::string> stdin_data;
  // After this long the child (and its process group) is killed with SIGKILL and reaped.
  std::chrono::milliseconds timeout{2000};
  Stream out = Stream::capture;
  Stream err = Stream::capture;
  // Extra environment entries ("NAME=value") on top of the program's own environment.
  std::vector<std::string> extra_env;
};

struct ProcessOutput {
  int exit_code = -1;    // the exit status when the child exited, else -1
  int term_signal = 0;   // the signal that ended the child, else 0
  bool timed_out = false;  // killed because the time limit ran out
  std::string out;       // raw bytes of standard output (when captured)
  std::string err;       // raw bytes of standard error (when captured)

  // Exited by itself with status 0.
  bool success() const { return exit_code == 0 && term_signal == 0 && !timed_out; }
};

// Runs argv[0] (looked up on PATH when it holds no '/') with the given arguments and waits for it.
// Fails only when the child cannot be started (the text is the system's message, e.g. "No such file or directory")
// or argv is empty; an unsuccessful exit or a time-out is a ProcessOutput saying so.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv, const RunOptions& options = {});

// Shorthand: standard input bytes and a time limit, both outputs captured.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv, const std::string& stdin_data,
                                  std::chrono::milliseconds timeout);

// The full path of an executable named `name` on PATH (or `name` itself when it holds a '/' and is executable).
std::optional<std::string> find_program(const std::string& name);

// A long-running child (a sound player, the speech tool). Move-only; destroying a running child kills and reaps it.
// The child's standard output and error go to /dev/null unless told otherwise.
class ChildProcess {
 public:
  struct SpawnOptions {
    std::optional<std::string> stdin_data;  // fed to the child by a small writer thread, then closed
    Stream out = Stream::discard;
    Stream err = Stream::discard;
    std::vector<std::string> extra_env;
    // The owner reads the captured streams itself, as they come, through output_fd() and error_fd().
    bool keep_output = false;
  };

  static Result<ChildProcess> spawn(const std::vector<std::string>& argv, const SpawnOptions& options);
  static Result<ChildProcess> spawn(const std::vector<std::string>& argv);

  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Non-blocking: true while the child has not yet exited. Reaps it when it has.
  bool running();
  // Non-blocking: the ending once the child has exited (exit_code / term_signal set), nothing while it runs.
  std::optional<ProcessOutput> poll();
  // Kills the child's process group with SIGKILL and reaps it (waits for it; a killed child ends at once).
  void kill();
  // Waits up to `timeout` for the child to end by itself, then kills it; gives its ending.
  ProcessOutput wait(std::chrono::milliseconds timeout);
  // Lets the child run on by itself, neither killed nor waited for: at this program's end a child that should
  // outlive it (an opener that stays while the opened program runs) is left to the system to reap.
  void let_go();

  pid_t pid() const { return pid_; }
  bool valid() const { return pid_ > 0; }
  // The reading ends of the captured streams kept with keep_output (closed with the child's handle), else -1.
  int output_fd() const { return out_fd_; }
  int error_fd() const { return err_fd_; }

 private:
  struct Writer;
  void reap_blocking();
  void finish_writer();

  void close_fds();

  pid_t pid_ = -1;
  int out_fd_ = -1, err_fd_ = -1;
  bool reaped_ = false;
  ProcessOutput ending_;
  Writer* writer_ = nullptr;
};

}  // namespace zeppik
