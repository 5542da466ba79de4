// openbox on the test program's private display, for the tests of what a reparenting window manager changes:
// started when made, up once it names its check window on the root (and a moment more, before it manages windows),
// stopped (killed) when let go. Header-only.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

#include "platform/process.h"
#include "support/xvfb.h"

namespace zeppik::testing_support {

class Openbox {
 public:
  Openbox() {
    auto wm = ChildProcess::spawn({"openbox", "--sm-disable"});
    if (wm) wm_ = std::move(*wm);
    Display* d = wm_.valid() ? XOpenDisplay(XvfbEnvironment::display_.c_str()) : nullptr;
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
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;

  bool up() const { return up_; }

 private:
  ChildProcess wm_;
  bool up_ = false;
};

}  // namespace zeppik::testing_support
