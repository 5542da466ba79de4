// A private Xvfb for the display tests: started once for the whole test program with -displayfd (so it picks a
// free display number itself), DISPLAY set to it, and stopped at the end. Header-only.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// Saves the whole screen of the private display as a PNG with ImageMagick's import; false when it could not.
inline bool save_screen_png(const std::string& path) {
  std::vector<std::string> args{"import", "-display", XvfbEnvironment::display_, "-window", "root", path};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "import", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

}  // namespace zeppik::testing_support
