// xcompmgr on the test program's private display, for the tests of what windows do where a compositing manager
// blends their alpha: started when made, up once it holds the screen's compositing selection, stopped (killed) when
// let go, and the selection is free again then. Header-only.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/process.h"
#include "support/xvfb.h"

namespace zeppik::testing_support {

class Compositor {
 public:
  Compositor() {
    auto cm = ChildProcess::spawn({"xcompmgr"});
    if (cm) cm_ = std::move(*cm);
    up_ = cm_.valid() && wait_for_owner(true);
  }
  ~Compositor() {
    cm_ = ChildProcess{};  // killed and reaped
    if (up_) wait_for_owner(false);
  }
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  bool up() const { return up_; }

 private:
  // Whether the compositing selection came to have (or lose) an owner within a few seconds.
  static bool wait_for_owner(bool owned) {
    Display* d = XOpenDisplay(XvfbEnvironment::display_.c_str());
    if (!d) return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    const Atom a = XInternAtom(d, name.c_str(), False);
    bool done = false;
    for (int i = 0; i < 200 && !done; ++i) {
      done = (XGetSelectionOwner(d, a) != None) == owned;
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    XCloseDisplay(d);
    return done;
  }

  ChildProcess cm_;
  bool up_ = false;
};

}  // namespace zeppik::testing_support
