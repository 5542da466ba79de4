// openbox on the test program's private display, for the tests of what a reparenting window manager changes:
// started when made, up once it names its check window on the root (and a moment more, before it manages windows),
// stopped when let go. Header-only.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/xvfb.h"

extern char** environ;

namespace zeppik::testing_support {

class Openbox {
 public:
  Openbox() {
    std::vector<std::string> args{"openbox", "--sm-disable"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "openbox", &fa, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&fa);
    Display* d = pid_ ? XOpenDisplay(XvfbEnvironment::display_.c_str()) : nullptr;
    if (!d) return;
    for (int i = 0; i < 300 && !up_; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                             XA_WINDOW, &type, &format, &n, &after, &data) == Success && data) {
        up_ = n == 1;
        XFree(data);
      }
      if (!up_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(d);
    if (up_) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ~Openbox() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;

  bool up() const { return up_; }

 private:
  pid_t pid_ = 0;
  bool up_ = false;
};

}  // namespace zeppik::testing_support
