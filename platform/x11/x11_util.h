#pragma once
// Xlib helpers of the Linux platform (internal to platform/x11; nothing outside platform/ includes this).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_model.h"
#include "platform/session.h"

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

// Whether reading a connection's events now could find any, told without reading them. Xlib keeps events in two
// queues besides the socket: its own, and its transport's, which holds those that arrived while a request waited
// for its reply (they leave no bytes on the socket). So a connection that has sent no request since it was last
// read empty, and has nothing in Xlib's queue, has events only when its socket has bytes. A connection read only
// this way costs one look at its socket a pass while nothing comes, where a read costs Xlib a flush and two reads.
class EventGate {
 public:
  // True when a read now may find events (always before the first read, or on another connection).
  bool may_hold_events(Display* d) const;
  // The same without the look at the socket: events may be queued already.
  bool may_hold_queued_events(Display* d) const;
  // Call right before reading `d`'s events until none are left (XPending down to 0).
  void reading(Display* d);

 private:
  Display* read_ = nullptr;
  unsigned long next_request_ = 0;
};

// The pointer's place on the root window, in root pixels; `asked` tells whether the server was asked for it.
struct PointerReading {
  int x = 0;
  int y = 0;
  bool asked = false;
};

// What one connection is told about its root window, so that the questions asked every pass cost no round trip
// while nothing changes. Used under the connection's own lock.
//  - The XRandR monitor list, asked of the server once and again only after the server told of a change of
//    screens, outputs or monitors (selected on the root window at the first monitor reading).
//  - The pointer, asked again only after the server told of a move, or once the last answer is older than
//    kPointerStale. Moves are told by raw pointer events (XInput 2.1 or later, selected on the root window at the
//    first pointer reading), which devices and XTEST make; a pointer warped by a program (xdotool's mousemove
//    does that) makes none, so with `record_moves` the pointer's moves are also recorded (the RECORD extension,
//    on a data connection of the watch's own). With both, every move is told (and a change of the screens, which
//    may move the pointer, asks again too): an answer then stands until it is older than kPointerStaleTold.
//    Without XInput 2.1 the pointer is asked every time.
// One drain serves both; the connection's other events go to the reader given to also_read (the idle alarms), or
// are dropped as they are read.
class RootWatch {
 public:
  static constexpr std::chrono::milliseconds kPointerStale{250};
  // With every move told, a still pointer is asked again only now and then, as a safety net.
  static constexpr std::chrono::milliseconds kPointerStaleTold{30000};

  explicit RootWatch(bool record_moves = true) : record_moves_(record_moves) {}
  ~RootWatch();
  RootWatch(const RootWatch&) = delete;
  RootWatch& operator=(const RootWatch&) = delete;

  // The monitors as XRRGetMonitors gives them; the root size in Xlib's screen record is kept current too.
  const std::vector<MonitorPixels>& monitors(Display* d);
  // The pointer on the root window as XQueryPointer gives it (nothing when it is on another screen), `now` being
  // the moment of the reading.
  std::optional<PointerReading> pointer(Display* d, std::chrono::steady_clock::time_point now);
  // Reads what the server has sent so far, without waiting: called often enough while nobody reads the pointer
  // (the character hidden), the raw events and recorded moves never pile up on the server. The interface pass
  // drains once as it starts: the readings that follow within kDrainHeld take what that drain read (each drain
  // costs a few reads of the sockets, and a pass reads the monitors and the pointer several times).
  static constexpr std::chrono::milliseconds kDrainHeld{20};
  void drain(Display* d);
  // Reads what the server has sent so far, unless the pass's own drain has just read it.
  void drain_unless_held(Display* d);
  // The events of the connection that none of the watch's own are, handed over as they are read.
  void also_read(std::function<void(const XEvent&)> other) { other_ = std::move(other); }

 private:
  void start_pointer(Display* d);
  std::function<void(const XEvent&)> other_;
  friend struct RecordedMoves;
  EventGate gate_, record_gate_;
  bool held_ = false;  // the last drain was asked for by itself, at drained_at_
  std::chrono::steady_clock::time_point drained_at_{};

  bool monitors_started_ = false;
  bool randr_ = false;
  bool valid_ = false;
  int event_base_ = 0;
  std::vector<MonitorPixels> cache_;

  bool record_moves_;
  bool pointer_started_ = false;
  bool raw_events_ = false;
  int xi_opcode_ = 0;
  Display* record_ = nullptr;  // the recorded moves' data connection, used for nothing else
  bool pointer_moved_ = true;
  std::optional<PointerReading> pointer_;
  std::chrono::steady_clock::time_point pointer_at_{};
};

// XRandR monitors and the root size; with_panels adds the current work area and the panels' struts. With a
// watch, the monitors come from it (no round trip while the screens stay as they are).
DisplayInputs read_display_inputs(Display* d, bool with_panels = true, RootWatch* watch = nullptr);

// Top-level windows front to back: the EWMH stacking list when a window manager keeps one, else the X tree.
std::optional<std::vector<XWindowRecord>> read_window_records(Display* d);
// The active window (EWMH) or the focused top-level window.
std::optional<XWindowRecord> read_active_window(Display* d);
// Activates the front-most window of `pid`; false when it has none.
bool activate_window_of_pid(Display* d, int32_t pid);
// The shown window of the process (normal or dialog) put above the always-on-top windows and activated; false
// while the process shows none.
bool bring_window_of_pid_on_top(Display* d, int32_t pid);

// The root's child holding the window (itself, or the frame a window manager put around it); None when it is gone.
Window top_level_of(Display* d, Window w);
// Whether a window manager that follows EWMH runs (_NET_SUPPORTING_WM_CHECK).
bool ewmh_wm_running(Display* d);
// A text property (STRING or UTF8_STRING) of a window, "" when it has none.
std::string text_of(Display* d, Window w, Atom property);
// The window manager's part of the session report: whether one runs, its name and what it lists as supported.
void read_session_manager(Display* d, SessionReport& r);
// Adds or removes _NET_WM_STATE atoms: a client message when mapped under a window manager, else the property.
void change_wm_state(Display* d, Window w, bool add, Atom first, Atom second = 0);

}  // namespace zeppik::x11
