// A private Xvfb for the display tests: started once for the whole test program with -displayfd (so it picks a
// free display number itself), DISPLAY set to it, and stopped at the end; or one a test starts and owns itself.
// With them, running an X tool and saving the screen. Header-only.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zeppik::testing_support {

// Ends a child the tests started: asked to end, then, after two seconds, made to.
inline void end_child(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

inline std::string find_xvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::filesystem::path p = std::filesystem::path(dir) / "Xvfb";
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

// Registered with ::testing::AddGlobalTestEnvironment; display_ stays empty when no server came up (tests skip).
class XvfbEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string xvfb = find_xvfb();
    if (xvfb.empty()) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{xvfb, "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, xvfb.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    std::string number;
    char c;
    // Xvfb writes its display number once it accepts clients; give it ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (pid_ && std::chrono::steady_clock::now() < deadline) {
      const ssize_t n = ::read(fds[0], &c, 1);
      if (n == 1) {
        if (c == '\n') break;
        number += c;
      } else if (n == 0) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    ::close(fds[0]);
    if (!number.empty()) {
      display_ = ":" + number;
      ::setenv("DISPLAY", display_.c_str(), 1);
    }
  }
  void TearDown() override { end_child(pid_); }
  static inline std::string display_;

 private:
  pid_t pid_ = 0;
};

// Runs a tool with these arguments and waits for it (ten seconds at most); true when it exited with 0.
inline bool run_tool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

// Saves the whole screen of the private display as a PNG with ImageMagick's import; false when it could not.
inline bool save_screen_png(const std::string& path) {
  return run_tool({"import", "-display", XvfbEnvironment::display_, "-window", "root", path});
}

// An Xvfb one test starts and owns, with -displayfd so it picks a free display itself, its output in `log`;
// ended and reaped on destruction.
class PrivateXvfb {
 public:
  PrivateXvfb() = default;
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;

  // The display name (":N"), or nothing when `binary` is empty or the server did not come up within 15 s.
  std::optional<std::string> start(const std::string& binary, const std::filesystem::path& log,
                                   const std::string& screen = "1700x1100x24") {
    if (binary.empty()) return std::nullopt;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const int read_end = fds[0], write_end = fds[1];
    ::fcntl(write_end, F_SETFD, 0);  // only the write end reaches the server
    std::vector<std::string> args = {binary,   "-displayfd", std::to_string(write_end), "-screen", "0", screen,
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    const int rc = ::posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(write_end);
    if (rc != 0) {
      pid_ = -1;
      ::close(read_end);
      return std::nullopt;
    }
    // The server writes its display number and a newline once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
      pollfd pfd{read_end, POLLIN, 0};
      if (::poll(&pfd, 1, 100) <= 0) continue;
      char buf[32];
      const ssize_t n = ::read(read_end, buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(read_end);
    const std::size_t nl = number.find('\n');
    if (nl == std::string::npos || nl == 0) return std::nullopt;
    return ":" + number.substr(0, nl);
  }

  ~PrivateXvfb() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace zeppik::testing_support
