// Child processes through posix_spawn: pipes, a poll loop with a deadline, kill and reap.
#include "platform/process.h"
#include "platform/job_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace zeppik {
namespace {

// Writes to a child whose reading end is gone must give EPIPE, not end the program.
void ignore_sigpipe_once() {
  // call_once lets several threads start their first child at the same moment while the signal
  // setting is changed a single time.
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction old {};
    // Only the default action is replaced. A program that installed its own handler, or that
    // already ignores the signal, keeps its setting.
    if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
      struct sigaction sa {};
      sa.sa_handler = SIG_IGN;
      sigemptyset(&sa.sa_mask);
      sigaction(SIGPIPE, &sa, nullptr);
    }
  });
}

// Sole owner of one descriptor, with -1 meaning none. Declaring the moves removes the copies, so
// two objects cannot close the same number; every early return in start_child relies on the
// destructor to close its pipes.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      // The descriptor held so far is closed before the new one is taken over, otherwise it would
      // leak.
      reset();
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // Hands the descriptor to the caller, who must close it from then on; the destructor then finds
  // -1 and does nothing.
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

// On failure both arguments keep what they held and errno tells why. On success the assignments
// close whatever the two objects owned before.
bool make_pipe(Fd& read_end, Fd& write_end) {
  int p[2];
  // Close-on-exec is set as the pipe is made. With a later fcntl, another thread could spawn a
  // child in between that inherits the ends and keeps the pipe open.
  if (::pipe2(p, O_CLOEXEC) != 0) return false;
  read_end = Fd(p[0]);
  write_end = Fd(p[1]);
  return true;
}

std::string errno_text(int e) { return std::strerror(e); }

// The check for a regular file is needed because access with X_OK also succeeds on a directory
// that may be searched.
bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The pipes the parent keeps after a start.
struct Started {
  pid_t pid = -1;
  Fd in;   // write end of the child's stdin (when data is given)
  Fd out;  // read end of the child's stdout (when captured)
  Fd err;  // read end of the child's stderr (when captured)
};

// Looks up the program, makes the pipes asked for, describes the child's descriptors, signals and
// environment, and spawns it. The caller gets the pid and the parent's pipe ends, and must reap
// the child. Each error return closes the pipes made so far through the Fd destructors.
Result<Started> start_child(const std::vector<std::string>& argv, bool feed_stdin, Stream out_mode, Stream err_mode,
                            const std::vector<std::string>& extra_env) {
  if (argv.empty() || argv[0].empty()) return err("no program given");
  ignore_sigpipe_once();

  std::string program = argv[0];
  // posix_spawn does not search PATH, so a bare name is resolved here. The child still sees the
  // caller's argv[0], because only the path to run is replaced.
  if (program.find('/') == std::string::npos) {
    auto found = find_program(program);
    if (!found) return err(errno_text(ENOENT));
    program = *found;
  }

  Started s;
  // The child's ends close in the parent when this function returns. That matters for captured
  // output: while the parent held a write end itself, reading would not reach the end of the
  // stream.
  Fd child_in, child_out, child_err;
  if (feed_stdin && !make_pipe(child_in, s.in)) return err(errno_text(errno));
  if (out_mode == Stream::capture && !make_pipe(s.out, child_out)) return err(errno_text(errno));
  if (err_mode == Stream::capture && !make_pipe(s.err, child_err)) return err(errno_text(errno));

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Without input the child reads from /dev/null, so it meets end of file instead of sharing the
  // parent's stdin. The dup2 copy lacks the close-on-exec flag and therefore survives the exec,
  // while the original pipe ends do not.
  if (feed_stdin)
    posix_spawn_file_actions_adddup2(&fa, child_in.fd, 0);
  else
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // Any mode other than capture and discard adds no action, which leaves the child with the
  // parent's own stream.
  auto route = [&](Stream mode, const Fd& pipe_end, int target) {
    if (mode == Stream::capture)
      posix_spawn_file_actions_adddup2(&fa, pipe_end.fd, target);
    else if (mode == Stream::discard)
      posix_spawn_file_actions_addopen(&fa, target, "/dev/null", O_WRONLY, 0);
  };
  route(out_mode, child_out, 1);
  route(err_mode, child_err, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors the program opened without close-on-exec never leak into children.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
#endif

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec. Resetting SIGPIPE gives the child the usual
  // default although the parent ignores it.
  sigaddset(&defaults, SIGPIPE);
  sigset_t none;
  // The child would otherwise inherit the signals blocked in the calling thread, and a blocked
  // SIGTERM, for example, would not end it.
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);  // its own group, so a kill reaches what it starts too
  // The values set above take effect only with their matching flags.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to the caller's strings, which outlive the spawn call; the cast merely fits
  // the C signature. The list must end with a null pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  std::vector<std::string> env_store;
  std::vector<char*> env;
  char** envp = environ;
  // Builds the parent's environment with the extra entries laid over it. Without extras, environ
  // is passed on as it is.
  if (!extra_env.empty()) {
    for (char** e = environ; e && *e; ++e) {
      std::string entry = *e;
      auto eq = entry.find('=');
      std::string name = entry.substr(0, eq);
      bool replaced = false;
      // The name is compared together with its equals sign, so that only whole names match. For
      // the inherited entry LANG=C the prefix is "LANG=": an extra LANG=de replaces it, while
      // LANGUAGE=de leaves it in place.
      for (const auto& x : extra_env)
        if (x.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
      if (!replaced) env_store.push_back(entry);
    }
    for (const auto& x : extra_env) env_store.push_back(x);
    // Pointers are taken only once env_store is complete, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (auto& e : env_store) env.push_back(e.data());
    env.push_back(nullptr);
    envp = env.data();
  }

  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, program.c_str(), &fa, &attr, args.data(), envp);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns the error number itself, so errno is not consulted here.
  if (rc != 0) return err(errno_text(rc));
  s.pid = pid;
  return s;
}

void kill_group(pid_t pid) {
  // The guard is vital: kill with 0 signals the caller's own group, and with -1 every process it
  // may signal.
  if (pid <= 0) return;
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
}

// Translates a waitpid status. A child that exits with 3 gives exit_code 3 and term_signal 0; one
// ended by SIGKILL gives -1 and 9. Any other status leaves the result as it was.
void record_status(int status, ProcessOutput& o) {
  if (WIFEXITED(status)) {
    o.exit_code = WEXITSTATUS(status);
    o.term_signal = 0;
  } else if (WIFSIGNALED(status)) {
    o.exit_code = -1;
    o.term_signal = WTERMSIG(status);
  }
}

// Blocking waitpid that survives EINTR.
void wait_for(pid_t pid, ProcessOutput& o) {
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, 0);
    if (r == pid) {
      record_status(status, o);
      return;
    }
    // Any other failure, such as a child already reaped elsewhere, returns with the result
    // unchanged.
    if (r < 0 && errno == EINTR) continue;
    return;
  }
}

// The flag belongs to this end of the pipe alone; the child's end stays blocking, as ordinary
// programs expect.
void set_nonblocking(int fd) {
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl | O_NONBLOCK);
}

}  // namespace

// Returns the first match in PATH order. A name with a slash is not searched for but checked as
// given, relative to the current folder if it does not start with a slash.
std::optional<std::string> find_program(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (is_executable_file(name)) return name;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    // Moving past the colon also ends the loop. For "/bin:/usr", 9 characters long, start goes 0,
    // 5, 10, and 10 is beyond the size.
    start = end + 1;
    // Empty and relative entries would run whatever lies in the current folder: they are skipped.
    if (dir.empty() || dir[0] != '/') continue;
    std::string candidate = dir;
    candidate += '/';
    candidate += name;
    if (is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

Result<ProcessOutput> run_process(const std::vector<std::string>& argv, const std::string& stdin_data,
                                  std::chrono::milliseconds timeout) {
  RunOptions o;
  // The option is set even for an empty string, so the child gets a pipe that closes at once
  // rather than /dev/null.
  o.stdin_data = stdin_data;
  o.timeout = timeout;
  return run_process(argv, o);
}

// Feeds input and collects both outputs in one poll loop. Doing these one after another could
// deadlock: a child blocked on a full stderr pipe would neither finish stdout nor read more input.
// An error is returned only when the start fails; a time-out or a failing exit code is part of the
// result.
Result<ProcessOutput> run_process(const std::vector<std::string>& argv, const RunOptions& options) {
  auto started = start_child(argv, options.stdin_data.has_value(), options.out, options.err, options.extra_env);
  if (!started) return Error{started.error()};
  Started& s = started.value();
  ProcessOutput result;

  const std::string empty;
  const std::string& input = options.stdin_data ? *options.stdin_data : empty;
  std::size_t written = 0;
  if (s.in.fd >= 0) {
    // Blocking pipes would let one slow stream hold up the others and carry the call past its
    // deadline.
    set_nonblocking(s.in.fd);
    // With nothing to send, closing the pipe now is what gives the child its end of input.
    if (input.empty()) s.in.reset();
  }
  if (s.out.fd >= 0) set_nonblocking(s.out.fd);
  if (s.err.fd >= 0) set_nonblocking(s.err.fd);

  // The steady clock keeps the limit correct when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  char buf[65536];
  bool exited = false;
  // Both conditions are needed: a child may close its streams and go on working, or end while
  // output still waits in the pipes.
  while (s.in.fd >= 0 || s.out.fd >= 0 || s.err.fd >= 0 || !exited) {
    auto now = std::chrono::steady_clock::now();
    // A job asked to stop (the program is ending) ends its tool as a time-out does.
    if (now >= deadline || this_job_stop().stop_requested()) {
      // Only a child still running counts as timed out. One that has already ended keeps its exit
      // code.
      if (!exited) {
        kill_group(s.pid);
        result.timed_out = true;
      } else {
        // The child ended in time; what it left running still holds the pipes: end its group.
        ::kill(-s.pid, SIGKILL);
      }
      break;
    }
    if (!exited) {
      int status = 0;
      pid_t r = ::waitpid(s.pid, &status, WNOHANG);
      if (r == s.pid) {
        record_status(status, result);
        exited = true;
        // The child can no longer read its input, so the unsent rest is dropped and the loop need
        // not wait for it.
        s.in.reset();
        // Output still in the pipes is read below; a grandchild holding them open is not waited for past the limit.
      }
    }
    pollfd fds[3];
    int n = 0;
    // The array holds only the pipes still open, so each stream remembers its slot; -1 means it
    // was not polled in this round.
    int idx_in = -1, idx_out = -1, idx_err = -1;
    if (s.in.fd >= 0) {
      fds[n] = {s.in.fd, POLLOUT, 0};
      idx_in = n++;
    }
    if (s.out.fd >= 0) {
      fds[n] = {s.out.fd, POLLIN, 0};
      idx_out = n++;
    }
    if (s.err.fd >= 0) {
      fds[n] = {s.err.fd, POLLIN, 0};
      idx_err = n++;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Without pipes to watch, poll only paces the exit check.
    int wait_ms = static_cast<int>(std::min<long long>(left, n == 0 || exited ? 10 : 50));
    // With less than a millisecond left the cast gives 0, and the loop would spin until the
    // deadline; 1 makes it sleep. With 3 ms left and open pipes, it waits 3 rather than 50.
    if (wait_ms < 1) wait_ms = 1;
    int pr = ::poll(fds, static_cast<nfds_t>(n), wait_ms);
    if (pr < 0) {
      // An interrupted poll leaves nothing to read from revents; the next round checks the
      // deadline again.
      if (errno == EINTR) continue;
      kill_group(s.pid);
      break;
    }
    if (idx_in >= 0 && fds[idx_in].revents) {
      // On the write end, these flags mean that no reader is left.
      if (fds[idx_in].revents & (POLLERR | POLLHUP)) {
        s.in.reset();
      } else {
        ssize_t w = ::write(s.in.fd, input.data() + written, input.size() - written);
        if (w > 0) {
          // A non-blocking write may take only a part. If 65536 of 100000 bytes fit, the next
          // round starts at that offset with 34464 left. Closing after the last byte tells the
          // child that its input is complete.
          written += static_cast<std::size_t>(w);
          if (written >= input.size()) s.in.reset();
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
          s.in.reset();
        }
      }
    }
    auto drain = [&](Fd& fd, int idx, std::string& into) {
      // Any event counts, not just POLLIN: a closed write end may report POLLHUP alone, and only a
      // read returning 0 gets the pipe closed here.
      if (idx < 0 || !fds[idx].revents) return;
      for (;;) {
        ssize_t r = ::read(fd.fd, buf, sizeof buf);
        if (r > 0) {
          into.append(buf, static_cast<std::size_t>(r));
          continue;
        }
        // End of file or a real error closes the pipe. EAGAIN means it is empty for now, and after
        // EINTR the next poll reports it again.
        if (r == 0 || (errno != EAGAIN && errno != EINTR)) fd.reset();
        break;
      }
    };
    drain(s.out, idx_out, result.out);
    drain(s.err, idx_err, result.err);
    if (exited && pr == 0) {
      // Exited and nothing more arrived in a whole pause: whoever still holds the pipes is not ours to wait for.
      break;
    }
  }
  // Reached after a kill or a failed poll; the child must still be reaped or it would stay a
  // zombie.
  if (!exited) wait_for(s.pid, result);
  if (result.timed_out) {
    // A child can end by itself just before the kill arrives. The result is made uniform, so a
    // time-out does not carry an exit code of 0.
    result.exit_code = -1;
    if (result.term_signal == 0) result.term_signal = SIGKILL;
  }
  return result;
}

// ---- ChildProcess ----

struct ChildProcess::Writer {
  std::thread thread;
};

Result<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv) { return spawn(argv, SpawnOptions{}); }

// Starts a child and returns without waiting for it. The returned object owns the child:
// destroying it kills the child unless let_go was called or the ending was already seen.
Result<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
  auto started = start_child(argv, options.stdin_data.has_value(), options.out, options.err, options.extra_env);
  if (!started) return Error{started.error()};
  Started& s = started.value();
  ChildProcess child;
  child.pid_ = s.pid;
  if (options.keep_output) {
    child.out_fd_ = s.out.release();
    child.err_fd_ = s.err.release();
  } else {
    // Captured output is not read by a long-running child's owner; keeping the pipe would stall the child.
    s.out.reset();
    s.err.reset();
  }
  // Empty input needs no thread: the write end closes when this function returns, and the child
  // reads end of file.
  if (options.stdin_data && !options.stdin_data->empty()) {
    int fd = s.in.release();
    child.writer_ = new Writer;
    // The thread owns its copy of the data and the descriptor, so neither the options nor the
    // ChildProcess, which may be moved, has to stay in place. Writing here directly would block
    // the caller once the pipe is full.
    child.writer_->thread = std::thread([fd, data = *options.stdin_data] {
      std::size_t done = 0;
      while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w > 0) {
          done += static_cast<std::size_t>(w);
        } else if (w < 0 && errno == EINTR) {
          continue;
        } else {
          break;  // the child is gone or closed its input
        }
      }
      ::close(fd);
    });
  }
  return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      out_fd_(other.out_fd_),
      err_fd_(other.err_fd_),
      reaped_(other.reaped_),
      ending_(other.ending_),
      writer_(other.writer_) {
  // The source gives up the pid, descriptors and writer, so its destructor does not kill, close or
  // join what now belongs to this object.
  other.pid_ = -1;
  other.out_fd_ = other.err_fd_ = -1;
  other.writer_ = nullptr;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is ended first. Killing it breaks the pipe, which lets the writer's
    // join return.
    if (valid() && !reaped_) kill();
    finish_writer();
    close_fds();
    pid_ = other.pid_;
    out_fd_ = other.out_fd_;
    err_fd_ = other.err_fd_;
    other.out_fd_ = other.err_fd_ = -1;
    reaped_ = other.reaped_;
    ending_ = other.ending_;
    writer_ = other.writer_;
    other.pid_ = -1;
    other.writer_ = nullptr;
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (valid() && !reaped_) kill();
  finish_writer();
  close_fds();
}

// Gives up the child without killing or reaping it. The call blocks until the writer thread is
// done, and the kept output pipes are closed.
void ChildProcess::let_go() {
  finish_writer();
  close_fds();
  pid_ = -1;
}

void ChildProcess::close_fds() {
  if (out_fd_ >= 0) ::close(out_fd_);
  if (err_fd_ >= 0) ::close(err_fd_);
  out_fd_ = err_fd_ = -1;
}

void ChildProcess::finish_writer() {
  if (!writer_) return;
  // The writer ends once the child has read everything or is gone (its pipe breaks).
  if (writer_->thread.joinable()) writer_->thread.join();
  delete writer_;
  writer_ = nullptr;
}

// Never waits for the child itself. Once the ending is recorded, later calls return the same one,
// because a second waitpid could not fetch it again.
std::optional<ProcessOutput> ChildProcess::poll() {
  if (!valid()) return std::nullopt;
  if (!reaped_) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      record_status(status, ending_);
      reaped_ = true;
    } else if (r < 0 && errno == ECHILD) {
      reaped_ = true;  // reaped elsewhere; the ending is unknown
    }
  }
  if (reaped_) {
    finish_writer();
    return ending_;
  }
  return std::nullopt;
}

// Asking also reaps: when the child has ended, the poll inside records its ending and joins the
// writer.
bool ChildProcess::running() { return valid() && !poll().has_value(); }

void ChildProcess::reap_blocking() {
  if (!valid() || reaped_) return;
  wait_for(pid_, ending_);
  reaped_ = true;
}

void ChildProcess::kill() {
  // After reaping, the system may give the pid to another process, so no signal may be sent to it
  // any more.
  if (!valid() || reaped_) return;
  kill_group(pid_);
  // The order counts: the signal makes the blocking wait short, and with the child gone the
  // writer's pipe breaks.
  reap_blocking();
  finish_writer();
}

// Checks every 5 ms until the child ends, the time runs out or the job is told to stop. The last
// two kill the child and mark the ending as timed out.
ProcessOutput ChildProcess::wait(std::chrono::milliseconds timeout) {
  if (!valid()) return ending_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!poll()) {
    if (std::chrono::steady_clock::now() >= deadline || this_job_stop().stop_requested()) {
      kill();
      ending_.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ending_;
}

}  // namespace zeppik
