#include "platform/x11/x11_util.h"

#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/record.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <mutex>

// Last: it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace zeppik::x11 {
namespace {

// Claims every error of the connection it is set on, before the process-wide handler sees it.
int quiet_error(Display*, xError*, XExtCodes*, int* ret_code) {
  *ret_code = 0;
  return 1;
}

// Raw property bytes (format 32 items arrive as longs).
struct Property {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  ~Property() {
    if (data) XFree(data);
  }
};

bool get_property(Display* d, Window w, Atom prop, Atom type, Property& out, long max_longs = 1 << 16) {
  unsigned long after = 0;
  int rc = XGetWindowProperty(d, w, prop, 0, max_longs, False, type, &out.type, &out.format, &out.count, &after,
                              &out.data);
  return rc == Success && out.data != nullptr && out.type != None;
}

bool has_property(Display* d, Window w, Atom prop) {
  Property p;
  return get_property(d, w, prop, AnyPropertyType, p, 1);
}

XWindowType type_of(Display* d, Window client) {
  auto types = atoms_of(d, client, atom(d, "_NET_WM_WINDOW_TYPE"));
  for (Atom t : types) {
    if (t == atom(d, "_NET_WM_WINDOW_TYPE_NORMAL")) return XWindowType::normal;
    if (t == atom(d, "_NET_WM_WINDOW_TYPE_DIALOG")) return XWindowType::dialog;
    if (t == atom(d, "_NET_WM_WINDOW_TYPE_UTILITY")) return XWindowType::utility;
    if (t == atom(d, "_NET_WM_WINDOW_TYPE_DESKTOP")) return XWindowType::desktop;
    if (t == atom(d, "_NET_WM_WINDOW_TYPE_DOCK")) return XWindowType::dock;
    // Toolbars, menus, splash screens, tooltips, notifications and the like.
    return XWindowType::other;
  }
  Window transient_for = None;
  if (XGetTransientForHint(d, client, &transient_for) && transient_for != None) return XWindowType::dialog;
  return XWindowType::normal;
}

// The window holding WM_STATE at or below `w` (the client inside a frame), or None.
Window find_client(Display* d, Window w, int depth = 0) {
  if (has_property(d, w, atom(d, "WM_STATE"))) return w;
  if (depth > 3) return None;
  Window root_ret, parent_ret;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root_ret, &parent_ret, &children, &n)) return None;
  Window found = None;
  for (unsigned int i = n; i-- > 0 && found == None;) found = find_client(d, children[i], depth + 1);
  if (children) XFree(children);
  return found;
}

// Reads one record. `client` holds the properties; `frame` (maybe equal) gives the geometry when there are no
// frame extents to apply.
std::optional<XWindowRecord> read_record(Display* d, Window frame, Window client, bool use_extents) {
  XWindowAttributes fa{};
  if (!XGetWindowAttributes(d, frame, &fa)) return std::nullopt;
  XWindowAttributes ca = fa;
  if (client != frame && !XGetWindowAttributes(d, client, &ca)) return std::nullopt;
  XWindowRecord r;
  r.id = client;
  r.override_redirect = fa.override_redirect != 0;
  r.viewable = fa.map_state == IsViewable && (client == frame || ca.map_state == IsViewable);
  Window geom = use_extents ? client : frame;
  const XWindowAttributes& ga = use_extents ? ca : fa;
  int rx = 0, ry = 0;
  Window child;
  if (!XTranslateCoordinates(d, geom, DefaultRootWindow(d), 0, 0, &rx, &ry, &child)) return std::nullopt;
  r.client = {rx, ry, ga.width, ga.height};
  if (use_extents) {
    auto ext = cardinals(d, client, atom(d, "_NET_FRAME_EXTENTS"));
    if (ext.size() >= 4) {
      r.extent_left = static_cast<int32_t>(ext[0]);
      r.extent_right = static_cast<int32_t>(ext[1]);
      r.extent_top = static_cast<int32_t>(ext[2]);
      r.extent_bottom = static_cast<int32_t>(ext[3]);
    }
  }
  auto pid = cardinals(d, client, atom(d, "_NET_WM_PID"));
  if (!pid.empty() && pid[0] > 0 && pid[0] <= 0x7fffffff) r.pid = static_cast<int32_t>(pid[0]);
  auto leader = cardinals(d, client, atom(d, "WM_CLIENT_LEADER"), XA_WINDOW);
  if (!leader.empty()) r.leader = static_cast<uint32_t>(leader[0]);
  XClassHint hint{};
  if (XGetClassHint(d, client, &hint)) {
    if (hint.res_name) r.wm_class_instance = hint.res_name;
    if (hint.res_class) r.wm_class_class = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  auto states = atoms_of(d, client, atom(d, "_NET_WM_STATE"));
  if (std::find(states.begin(), states.end(), atom(d, "_NET_WM_STATE_HIDDEN")) != states.end()) r.minimised = true;
  auto wm_state = cardinals(d, client, atom(d, "WM_STATE"));
  if (!wm_state.empty() && wm_state[0] == IconicState) r.minimised = true;
  r.type = type_of(d, client);
  return r;
}

}  // namespace

void init_threads() {
  static std::once_flag once;
  std::call_once(once, [] { XInitThreads(); });
}

void quiet_errors(Display* d) {
  XExtCodes* codes = XAddExtension(d);
  if (codes) XESetError(d, codes->extension, quiet_error);
}

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

std::vector<long> cardinals(Display* d, Window w, Atom property, Atom type) {
  Property p;
  std::vector<long> out;
  if (!get_property(d, w, property, type, p) || p.format != 32) return out;
  const long* v = reinterpret_cast<const long*>(p.data);
  out.assign(v, v + p.count);
  return out;
}

std::vector<Window> windows_of(Display* d, Window w, Atom property) {
  Property p;
  std::vector<Window> out;
  if (!get_property(d, w, property, XA_WINDOW, p) || p.format != 32) return out;
  const unsigned long* v = reinterpret_cast<const unsigned long*>(p.data);
  for (unsigned long i = 0; i < p.count; ++i) out.push_back(static_cast<Window>(v[i]));
  return out;
}

std::vector<Atom> atoms_of(Display* d, Window w, Atom property) {
  Property p;
  std::vector<Atom> out;
  if (!get_property(d, w, property, XA_ATOM, p) || p.format != 32) return out;
  const unsigned long* v = reinterpret_cast<const unsigned long*>(p.data);
  for (unsigned long i = 0; i < p.count; ++i) out.push_back(static_cast<Atom>(v[i]));
  return out;
}

Window top_level_of(Display* d, Window w) {
  const Window root = DefaultRootWindow(d);
  for (int depth = 0; depth < 16; ++depth) {
    Window r = None, parent = None, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &r, &parent, &children, &n)) return None;
    if (children) XFree(children);
    if (parent == root || parent == None) return w;
    w = parent;
  }
  return None;
}

bool ewmh_wm_running(Display* d) {
  Window root = DefaultRootWindow(d);
  auto check = windows_of(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"));
  if (check.empty() || check[0] == None) return false;
  // The check window must point at itself; a stale property of a window manager that has gone does not.
  auto self = windows_of(d, check[0], atom(d, "_NET_SUPPORTING_WM_CHECK"));
  return !self.empty() && self[0] == check[0];
}

std::string text_of(Display* d, Window w, Atom property) {
  Property p;
  if (!get_property(d, w, property, AnyPropertyType, p, 1024) || p.format != 8 || !p.data) return {};
  return std::string(reinterpret_cast<const char*>(p.data), p.count);
}

void read_session_manager(Display* d, SessionReport& r) {
  r.manager_running = ewmh_wm_running(d);
  r.manager_name.clear();
  r.supported.clear();
  if (!r.manager_running) return;
  const Window root = DefaultRootWindow(d);
  const auto check = windows_of(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"));
  r.manager_name = text_of(d, check[0], atom(d, "_NET_WM_NAME"));
  if (r.manager_name.empty()) r.manager_name = text_of(d, check[0], XA_WM_NAME);
  for (Atom a : atoms_of(d, root, atom(d, "_NET_SUPPORTED"))) {
    char* name = XGetAtomName(d, a);
    if (!name) continue;
    r.supported.emplace_back(name);
    XFree(name);
  }
}

namespace {
std::vector<MonitorPixels> ask_monitors(Display* d) {
  std::vector<MonitorPixels> out;
  int n = 0;
  XRRMonitorInfo* mons = XRRGetMonitors(d, DefaultRootWindow(d), True, &n);
  if (mons) {
    for (int i = 0; i < n; ++i)
      out.push_back({{mons[i].x, mons[i].y, mons[i].width, mons[i].height}, mons[i].primary != 0});
    XRRFreeMonitors(mons);
  }
  return out;
}
}  // namespace

RootWatch::~RootWatch() {
  // The context goes with the connection that made it; closing the data connection ends the recording.
  if (record_) XCloseDisplay(record_);
}

bool EventGate::may_hold_queued_events(Display* d) const {
  return d != read_ || XQLength(d) > 0 || XNextRequest(d) != next_request_;
}

bool EventGate::may_hold_events(Display* d) const {
  if (may_hold_queued_events(d)) return true;
  pollfd socket{ConnectionNumber(d), POLLIN, 0};
  // An error or a hang-up counts as something to read: the read is what reports it.
  return ::poll(&socket, 1, 0) != 0;
}

void EventGate::reading(Display* d) {
  read_ = d;
  next_request_ = XNextRequest(d);
}

// Called by XRecordProcessReplies with each recorded motion (and the start and end of the data).
struct RecordedMoves {
  static void take(char* watch, XRecordInterceptData* data) {
    if (data->category == XRecordFromServer) reinterpret_cast<RootWatch*>(watch)->pointer_moved_ = true;
    XRecordFreeData(data);
  }
};

// A reading right after the pass's own drain takes what that read.
void RootWatch::drain_unless_held(Display* d) {
  if (held_ && std::chrono::steady_clock::now() - drained_at_ < kDrainHeld) return;
  drain(d);
  held_ = false;
}

void RootWatch::drain(Display* d) {
  held_ = true;
  drained_at_ = std::chrono::steady_clock::now();
  // What the server has sent so far, without waiting for anything (and without a read while nothing came).
  if (gate_.may_hold_events(d)) {
    gate_.reading(d);
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (randr_ && (e.type == event_base_ + RRScreenChangeNotify || e.type == event_base_ + RRNotify ||
                     (e.type == ConfigureNotify && e.xconfigure.window == DefaultRootWindow(d)))) {
        XRRUpdateConfiguration(&e);
        valid_ = false;
        pointer_moved_ = true;  // the server may have moved it onto what is left of the screens
      } else if (raw_events_ && e.type == GenericEvent && e.xcookie.extension == xi_opcode_) {
        if (XGetEventData(d, &e.xcookie)) {
          const int t = e.xcookie.evtype;
          if (t == XI_RawMotion || t == XI_RawButtonPress || t == XI_RawButtonRelease) pointer_moved_ = true;
          XFreeEventData(d, &e.xcookie);
        }
      } else if (other_) {
        other_(e);
      }
    }
  }
  // The recorded moves that have come in, also without waiting.
  if (record_ && record_gate_.may_hold_events(record_)) {
    record_gate_.reading(record_);
    XRecordProcessReplies(record_);
  }
}

const std::vector<MonitorPixels>& RootWatch::monitors(Display* d) {
  if (!monitors_started_) {
    monitors_started_ = true;
    int er = 0;
    randr_ = XRRQueryExtension(d, &event_base_, &er) != 0;
    // Selected before the first reading, so a change after that reading is always told. A monitor set or deleted
    // by a client is told only as a ConfigureNotify of the root window.
    if (randr_) {
      XRRSelectInput(d, DefaultRootWindow(d),
                     RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
      XSelectInput(d, DefaultRootWindow(d), StructureNotifyMask);
    }
  }
  if (!randr_) return cache_;
  drain_unless_held(d);
  if (!valid_) {
    cache_ = ask_monitors(d);
    valid_ = true;
  }
  return cache_;
}

void RootWatch::start_pointer(Display* d) {
  pointer_started_ = true;
  int event = 0, error = 0;
  // Raw events reach every client that selects them on the root window from XInput 2.1 on (2.0 gives them only
  // to a grabbing client), whichever window the pointer is over and whoever holds a grab.
  if (XQueryExtension(d, "XInputExtension", &xi_opcode_, &event, &error)) {
    int major = 2, minor = 2;
    if (XIQueryVersion(d, &major, &minor) == Success && (major > 2 || (major == 2 && minor >= 1))) {
      unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
      XISetMask(bits, XI_RawMotion);
      XISetMask(bits, XI_RawButtonPress);
      XISetMask(bits, XI_RawButtonRelease);
      XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
      // Selected before the first question, so every move after its answer is told.
      raw_events_ = XISelectEvents(d, DefaultRootWindow(d), &mask, 1) == Success;
    }
  }
  // Warps: the pointer's motion as the server hands it out, whatever made it (only the motion: no keys, no
  // buttons, no requests of other programs).
  int rec_major = 0, rec_minor = 0;
  if (!raw_events_ || !record_moves_ || !XRecordQueryVersion(d, &rec_major, &rec_minor)) return;
  record_ = XOpenDisplay(DisplayString(d));
  if (!record_) return;
  quiet_errors(record_);
  XRecordRange* range = XRecordAllocRange();
  XRecordContext context = 0;
  if (range) {
    range->device_events.first = MotionNotify;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    context = XRecordCreateContext(d, 0, &clients, 1, &range, 1);
    XFree(range);
  }
  // The context must exist before the data connection asks for its data.
  XSync(d, False);
  if (!context || !XRecordEnableContextAsync(record_, context, &RecordedMoves::take, reinterpret_cast<char*>(this))) {
    XCloseDisplay(record_);
    record_ = nullptr;
  }
}

std::optional<PointerReading> RootWatch::pointer(Display* d, std::chrono::steady_clock::time_point now) {
  if (!pointer_started_) start_pointer(d);
  drain_unless_held(d);
  const auto stale = record_ ? kPointerStaleTold : kPointerStale;
  if (raw_events_ && pointer_ && !pointer_moved_ && now - pointer_at_ < stale) {
    PointerReading kept = *pointer_;
    kept.asked = false;
    return kept;
  }
  // A raw event that comes in while the answer is on its way asks again next time.
  pointer_moved_ = false;
  pointer_at_ = now;
  Window root_ret, child_ret;
  int rx, ry, wx, wy;
  unsigned int mask;
  if (!XQueryPointer(d, DefaultRootWindow(d), &root_ret, &child_ret, &rx, &ry, &wx, &wy, &mask)) {
    pointer_.reset();
    return std::nullopt;
  }
  pointer_ = PointerReading{rx, ry, true};
  return pointer_;
}

DisplayInputs read_display_inputs(Display* d, bool with_panels, RootWatch* watch) {
  DisplayInputs in;
  Window root = DefaultRootWindow(d);
  if (watch) {
    in.monitors = watch->monitors(d);
  } else {
    int ev = 0, er = 0;
    if (XRRQueryExtension(d, &ev, &er)) in.monitors = ask_monitors(d);
  }
  in.root_width = DisplayWidth(d, DefaultScreen(d));
  in.root_height = DisplayHeight(d, DefaultScreen(d));
  if (with_panels && ewmh_wm_running(d)) {
    in.workarea =
        workarea_of(cardinals(d, root, atom(d, "_NET_WORKAREA")), cardinals(d, root, atom(d, "_NET_CURRENT_DESKTOP")));
    for (Window w : windows_of(d, root, atom(d, "_NET_CLIENT_LIST"))) {
      auto partial = cardinals(d, w, atom(d, "_NET_WM_STRUT_PARTIAL"));
      auto simple = partial.size() >= 12 ? std::vector<long>{} : cardinals(d, w, atom(d, "_NET_WM_STRUT"));
      if (auto s = strut_of(partial, simple, in.root_width, in.root_height)) in.struts.push_back(*s);
    }
  }
  return in;
}

std::optional<std::vector<XWindowRecord>> read_window_records(Display* d) {
  Window root = DefaultRootWindow(d);
  std::vector<XWindowRecord> out;
  if (ewmh_wm_running(d)) {
    Property p;
    if (get_property(d, root, atom(d, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW, p) && p.format == 32) {
      const unsigned long* v = reinterpret_cast<const unsigned long*>(p.data);
      // The stacking list runs bottom to top.
      for (unsigned long i = p.count; i-- > 0;) {
        Window w = static_cast<Window>(v[i]);
        if (auto r = read_record(d, w, w, true)) out.push_back(std::move(*r));
      }
      return out;
    }
  }
  // No stacking list: the server's own tree, whose children run bottom to top.
  Window root_ret, parent_ret;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root_ret, &parent_ret, &children, &n)) return std::nullopt;
  for (unsigned int i = n; i-- > 0;) {
    Window top = children[i];
    Window client = find_client(d, top);
    if (client == None) client = top;
    if (auto r = read_record(d, top, client, false)) out.push_back(std::move(*r));
  }
  if (children) XFree(children);
  return out;
}

std::optional<XWindowRecord> read_active_window(Display* d) {
  Window root = DefaultRootWindow(d);
  Window active = None;
  if (ewmh_wm_running(d)) {
    auto a = windows_of(d, root, atom(d, "_NET_ACTIVE_WINDOW"));
    if (!a.empty()) active = a[0];
    if (active == None) return std::nullopt;
    return read_record(d, active, active, true);
  }
  int revert = 0;
  XGetInputFocus(d, &active, &revert);
  if (active == None || active == PointerRoot || active == root) return std::nullopt;
  // Climb to the top-level window under the root.
  for (int guard = 0; guard < 64; ++guard) {
    Window r, parent;
    Window* kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, active, &r, &parent, &kids, &n)) return std::nullopt;
    if (kids) XFree(kids);
    if (parent == root || parent == None) break;
    active = parent;
  }
  Window client = find_client(d, active);
  return read_record(d, active, client == None ? active : client, false);
}

bool activate_window_of_pid(Display* d, int32_t pid) {
  auto records = read_window_records(d);
  if (!records) return false;
  // The front-most normal window of the process; a minimised one is brought back too.
  const XWindowRecord* pick = nullptr;
  for (const auto& r : *records) {
    if (r.pid != pid || r.override_redirect) continue;
    if (r.type != XWindowType::normal && r.type != XWindowType::dialog) continue;
    if (!pick || (pick->minimised && !r.minimised)) pick = &r;
    if (!r.minimised) break;
  }
  if (!pick) return false;
  Window w = static_cast<Window>(pick->id);
  Window root = DefaultRootWindow(d);
  if (ewmh_wm_running(d)) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.serial = 0;
    e.xclient.send_event = True;
    e.xclient.window = w;
    e.xclient.message_type = atom(d, "_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // a request on the user's behalf
    e.xclient.data.l[1] = CurrentTime;
    e.xclient.data.l[2] = 0;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else {
    XMapRaised(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
  }
  // A round trip: once this returns, the server has the request (a window manager still acts in its own time).
  XSync(d, False);
  return true;
}

bool bring_window_of_pid_on_top(Display* d, int32_t pid) {
  if (pid <= 0) return false;
  auto records = read_window_records(d);
  if (!records) return false;
  for (const auto& r : *records) {
    if (r.pid != pid || r.override_redirect || r.minimised) continue;
    if (r.type != XWindowType::normal && r.type != XWindowType::dialog) continue;
    // Above the program's own always-on-top windows, then given the keyboard.
    change_wm_state(d, static_cast<Window>(r.id), true, atom(d, "_NET_WM_STATE_ABOVE"));
    XSync(d, False);
    return activate_window_of_pid(d, pid);
  }
  return false;
}

void change_wm_state(Display* d, Window w, bool add, Atom first, Atom second) {
  Atom state = atom(d, "_NET_WM_STATE");
  XWindowAttributes wa{};
  bool mapped = XGetWindowAttributes(d, w, &wa) && wa.map_state != IsUnmapped;
  if (mapped && ewmh_wm_running(d)) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.send_event = True;
    e.xclient.window = w;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
    e.xclient.data.l[1] = static_cast<long>(first);
    e.xclient.data.l[2] = static_cast<long>(second);
    e.xclient.data.l[3] = 1;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }
  // Unmapped, or with no window manager to ask: the property itself, which a window manager reads on mapping.
  auto current = atoms_of(d, w, state);
  for (Atom a : {first, second}) {
    if (a == 0) continue;
    auto it = std::find(current.begin(), current.end(), a);
    if (add && it == current.end()) current.push_back(a);
    if (!add && it != current.end()) current.erase(it);
  }
  if (!mapped || !ewmh_wm_running(d)) {
    std::vector<unsigned long> data(current.begin(), current.end());
    XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
  }
  XFlush(d);
}

}  // namespace zeppik::x11
