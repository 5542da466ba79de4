// One window-list refresh with 50 windows of other programs on the screen, as the standing window scan does it on
// its own thread (never the interface thread). Needs Xvfb; openbox is started too when it is installed, so the
// window manager's stacking list is what is read.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/x11/window_records_xcb.h"
#include "platform/x11/x11_platform.h"

extern char** environ;

namespace {

// Starts a program found through PATH with its output thrown away, and returns its pid, or 0 when
// it could not be started. The argument list is taken by value because posix_spawnp wants writable
// char pointers, which stay valid here until the call returns.
pid_t spawn(std::vector<std::string> argv, int keep_fd = -1) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0].c_str(), &fa, nullptr, args.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

struct Desktop {
  pid_t xvfb = 0, wm = 0;
  std::string name;
  Display* d = nullptr;
  bool ok = false;

  Desktop() {
    if (!zeppik::find_program("Xvfb")) return;
    int p[2];
    if (pipe(p) != 0) return;
    xvfb = spawn({"Xvfb", "-displayfd", std::to_string(p[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    // The server holds its own inherited copy of the write end. With ours closed, a server that
    // dies early gives end of file on the read instead of a wait for the full 15 seconds.
    close(p[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The 200 ms poll lets the deadline be looked at again while nothing arrives. The server
    // writes its chosen number and a newline, so the bytes '9', '9', '\n' give the name ":99".
    while (xvfb && std::chrono::steady_clock::now() < until) {
      pollfd pf{p[0], POLLIN, 0};
      if (::poll(&pf, 1, 200) <= 0) continue;
      char c;
      if (read(p[0], &c, 1) <= 0 || c == '\n') break;
      number.push_back(c);
    }
    close(p[0]);
    if (number.empty()) return;
    name = ":" + number;
    // openbox gets this process's environment from spawn(), so DISPLAY must be set before it
    // starts for it to manage this server.
    setenv("DISPLAY", name.c_str(), 1);
    d = XOpenDisplay(name.c_str());
    if (!d) return;
    if (zeppik::find_program("openbox")) {
      wm = spawn({"openbox", "--sm-disable"});
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    for (int i = 0; i < 50; ++i) {
      // Ten columns by five rows, each window half covering its neighbour: i = 23 lands at x =
      // 450, y = 360, and the last one ends at 1650 by 920, inside the screen.
      Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), (i % 10) * 150, (i / 10) * 180, 300, 200, 0, 0, 0xffffff);
      // Xlib reads format 32 properties as an array of longs, even where a long has 64 bits, so a
      // 32-bit variable would not do here.
      unsigned long pid = 5000 + static_cast<unsigned long>(i);
      XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&pid), 1);
      std::string cls = "App" + std::to_string(i);
      XClassHint hint;
      hint.res_name = cls.data();
      hint.res_class = cls.data();
      XSetClassHint(d, w, &hint);
      XMapWindow(d, w);
    }
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(wm ? 1500 : 200));
    ok = true;
  }
  // The connection is closed first, since Xlib by default ends the process when its server goes
  // away. The pid check matters because kill(0, ...) would signal this program's own process
  // group.
  ~Desktop() {
    if (d) XCloseDisplay(d);
    for (pid_t p : {wm, xvfb})
      if (p > 0) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
      }
  }
};

// One desktop for every benchmark here, ended (server and window manager with it) when the program exits.
Desktop& shared_desktop() {
  static Desktop desktop;
  return desktop;
}

void BM_WindowListRefresh50(benchmark::State& state) {
  Desktop& desktop = shared_desktop();
  if (!desktop.ok) {
    state.SkipWithError("no Xvfb");
    return;
  }
  auto platform = zeppik::make_x11_platform_for(desktop.name, static_cast<int32_t>(getpid()));
  std::size_t seen = 0;
  for (auto _ : state) {
    auto list = platform->list_windows();
    seen = list ? list->size() : 0;
    benchmark::DoNotOptimize(seen);
  }
  state.counters["windows"] = static_cast<double>(seen);
  state.counters["window_manager"] = desktop.wm ? 1 : 0;
}
// Wall-clock time is used because waiting for the X server's replies costs this process no CPU
// time.
BENCHMARK(BM_WindowListRefresh50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server's part of it: the 50 windows' records alone.
void BM_WindowRecords50(benchmark::State& state) {
  Desktop& desktop = shared_desktop();
  if (!desktop.ok) {
    state.SkipWithError("no Xvfb");
    return;
  }
  zeppik::x11::FastWindowReader reader(desktop.name);
  for (auto _ : state) benchmark::DoNotOptimize(reader.read());
}
BENCHMARK(BM_WindowRecords50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
