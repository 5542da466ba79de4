#pragma once
// Xlib helpers of the Linux platform (internal to platform/x11; nothing outside platform/ includes this).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_model.h"

namespace zeppik::x11 {

// XInitThreads once, before the first connection of the process where possible.
void init_threads();
// Errors on this connection (a window that vanished between the list and the query) are dropped instead of
// reaching the process-wide handler, which GLFW resets to the default one that ends the program. Only for the
// platform's own connections: GLFW's connection keeps its own error checks.
void quiet_errors(Display* d);

Atom atom(Display* d, const char* name);
std::vector<long> cardinals(Display* d, Window w, Atom property, Atom type = AnyPropertyType);
std::vector<Window> windows_of(Display* d, Window w, Atom property);
std::vector<Atom> atoms_of(Display* d, Window w, Atom property);

// The XRandR monitor list of one connection, asked of the server once and again only after the server told of a
// change of screens, outputs or monitors (the connection selects those events on the root window at its first
// use). The connection's other events are not wanted by anyone: they are dropped as they are read.
// Used under the connection's own lock.
class MonitorWatch {
 public:
  // The monitors as XRRGetMonitors gives them; the root size in Xlib's screen record is kept current too.
  const std::vector<MonitorPixels>& monitors(Display* d);

 private:
  bool started_ = false;
  bool randr_ = false;
  bool valid_ = false;
  int event_base_ = 0;
  std::vector<MonitorPixels> cache_;
};

// XRandR monitors and the root size; with_panels adds the current work area and the panels' struts. With a
// watch, the monitors come from it (no round trip while the screens stay as they are).
DisplayInputs read_display_inputs(Display* d, bool with_panels = true, MonitorWatch* watch = nullptr);

// Top-level windows front to back: the EWMH stacking list when a window manager keeps one, else the X tree.
std::optional<std::vector<XWindowRecord>> read_window_records(Display* d);
// The active window (EWMH) or the focused top-level window.
std::optional<XWindowRecord> read_active_window(Display* d);
// Activates the front-most window of `pid`; false when it has none.
bool activate_window_of_pid(Display* d, int32_t pid);

// Whether a window manager that follows EWMH runs (_NET_SUPPORTING_WM_CHECK).
bool ewmh_wm_running(Display* d);
// Adds or removes _NET_WM_STATE atoms: a client message when mapped under a window manager, else the property.
void change_wm_state(Display* d, Window w, bool add, Atom first, Atom second = 0);

}  // namespace zeppik::x11
