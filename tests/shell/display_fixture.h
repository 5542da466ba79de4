#pragma once
// The shell end to end under a private Xvfb: the root window's options, the runs with and without GL and with an
// XTEST connection of the test's own, and the pixels and outlines read back, shared by the shell's display tests.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Last: for the bytes Xlib holds to send. Its min and max macros would hide the standard library's.
#include <X11/Xlibint.h>
#undef min
#undef max

#include "platform/channel.h"
#include "platform/cpu_window.h"
#include "platform/native_window.h"
#include "platform/png_write.h"
#include "platform/pointer_catcher.h"
#include "platform/process.h"
#include "shell/shapes.h"
#include "shell/shell.h"
#include "support/compositor.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

extern char** environ;


namespace zeppik {

using Xvfb = testing_support::XvfbEnvironment;

inline NativeOptions root_options() {
  NativeOptions o;
  o.root_viewport.title = "Zeppik";
  o.root_viewport.position = Vec2{100, 100};
  o.root_viewport.inner_size = Vec2{150, 170};
  o.root_viewport.resizable = false;
  o.root_viewport.transparent = true;
  o.root_viewport.decorations = false;
  o.root_viewport.has_shadow = false;
  o.root_viewport.window_level = WindowLevel::AlwaysOnTop;
  o.present_mode = PresentMode::AutoNoVsync;
  o.max_frame_latency = 2;
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::filesystem::exists(f)) o.font_path = f;
  o.fonts = {{14, false}, {14, true}, {20, false}};
  return o;
}

// The shell with small windows drawn without GL, running the app made over `seen` until it closes.
template <class AppT, class Seen>
inline RunResult run_without_gl(Seen* seen) {
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  return run_native("Zeppik", std::move(o), [seen](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<AppT>(seen));
  });
}
// A connection of the test's own for XTEST input; null when the server has no XTEST.
inline Display* xtest_display() {
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  if (!d) return nullptr;
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &ev, &er, &major, &minor)) {
    XCloseDisplay(d);
    return nullptr;
  }
  return d;
}

// The shell running the app made over `seen` and the test's own XTEST connection (closed when the run ends);
// nothing when the server has no XTEST.
template <class AppT, class Seen>
inline std::optional<RunResult> run_with_xtest(Seen* seen, NativeOptions o = root_options()) {
  Display* d = xtest_display();
  if (!d) return std::nullopt;
  RunResult r = run_native("Zeppik", std::move(o), [seen, d](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<AppT>(seen, d));
  });
  XCloseDisplay(d);
  return r;
}
// Whether a GL driver is mapped into this process.
inline bool gl_mapped() {
  bool found = false;
  if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, maps))
      if (std::strstr(line, "_dri.so") || std::strstr(line, "LLVM")) found = true;
    std::fclose(maps);
  }
  return found;
}

inline bool inside_outline(Display* d, Window w, int x, int y) {
  int n = 0, order = 0;
  XRectangle* r = XShapeGetRectangles(d, w, ShapeBounding, &n, &order);
  bool in = false;
  for (int i = 0; i < n && r; ++i)
    if (x >= r[i].x && x < r[i].x + r[i].width && y >= r[i].y && y < r[i].y + r[i].height) in = true;
  if (r) XFree(r);
  return in;
}

// The colour of one pixel of a window as the server shows it (0 when it cannot be read).
inline unsigned long pixel_of(Display* d, Window w, int x, int y) {
  unsigned long p = 0;
  if (XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap)) {
    p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
  }
  return p;
}

}  // namespace zeppik
