// The X side of pointer catchers: an override-redirect InputOnly window per caught window, kept directly below the
// window's top-level (its frame under a window manager), and Xlib's reading of pointer events hooked so that those
// of the catcher reach the toolkit as the window's own.
#include "platform/pointer_catcher.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

#include "platform/x11/x11_util.h"

#include <algorithm>
#include <array>
#include <map>

// Last: for the hook on Xlib's reading of events. Its min and max macros would hide the standard library's.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace zeppik::native {
namespace {

struct Catcher {
  Window input = None;  // the InputOnly window
  Window top = None;    // the caught window's child of the root (itself, or the frame around it); None: to be found
  bool on = true;
  bool dirty = true;  // to be brought back under its window
  bool mapped = false;
};

// By the caught window; on the interface thread only.
std::map<Window, Catcher>& catchers() {
  static std::map<Window, Catcher> c;
  return c;
}

Display* g_display = nullptr;
bool g_root_selected = false;  // SubstructureNotify on the root was asked here (not before by anyone else)

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
constexpr std::array<int, 5> kPointerTypes{ButtonPress, ButtonRelease, MotionNotify, EnterNotify, LeaveNotify};
constexpr std::array<int, 4> kWatchedTypes{ConfigureNotify, MapNotify, UnmapNotify, ReparentNotify};
std::array<WireToEvent, LASTEvent> g_before{};

// A catcher's pointer event becomes its window's: the catcher lies exactly over the window's inside, so the
// coordinates stay as they are. Runs inside Xlib with the display locked: it only looks and notes.
Bool read_event(Display* d, XEvent* out, xEvent* wire) {
  const int type = wire->u.u.type & 0x7f;
  const Bool made = g_before[type] ? g_before[type](d, out, wire) : False;
  if (!made) return made;
  auto& all = catchers();
  if (all.empty()) return made;
  switch (out->type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case EnterNotify:
    case LeaveNotify:
      for (auto& [window, c] : all)
        if (out->xany.window == c.input) {
          out->xany.window = window;
          if (out->type == ButtonPress || out->type == ButtonRelease) out->xbutton.subwindow = None;
          else if (out->type == MotionNotify) out->xmotion.subwindow = None;
          else out->xcrossing.subwindow = None;
          break;
        }
      break;
    case ConfigureNotify: {
      const XConfigureEvent& e = out->xconfigure;
      for (auto& [window, c] : all)
        if (e.window != c.input &&
            (e.window == window || (c.top != None && e.window == c.top) || e.above == c.input))
          c.dirty = true;
      break;
    }
    case MapNotify:
    case UnmapNotify:
      for (auto& [window, c] : all)
        if (out->xmap.window == window || (c.top != None && out->xmap.window == c.top)) c.dirty = true;
      break;
    case ReparentNotify:
      for (auto& [window, c] : all)
        if (out->xreparent.window == window) {
          c.top = None;
          c.dirty = true;
        }
      break;
    default:
      break;
  }
  return made;
}

// Hooked on each catcher's making: a connection opened since (a new run of the toolkit) may sit where the last one
// was, and one already hooked keeps the reader it had before.
void hook_reading(Display* d) {
  auto hook = [d](int type) {
    if (const WireToEvent before = XESetWireToEvent(d, type, read_event); before != read_event) g_before[type] = before;
  };
  for (int type : kPointerTypes) hook(type);
  for (int type : kWatchedTypes) hook(type);
  g_display = d;
}

// Restacks of other windows come as the root's substructure events: one put directly above the catcher (between it
// and its window) is seen there.
void watch_root(Display* d, bool on) {
  const Window root = DefaultRootWindow(d);
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, root, &wa)) return;
  if (on && !(wa.your_event_mask & SubstructureNotifyMask)) {
    XSelectInput(d, root, wa.your_event_mask | SubstructureNotifyMask);
    g_root_selected = true;
  } else if (!on && g_root_selected) {
    XSelectInput(d, root, wa.your_event_mask & ~SubstructureNotifyMask);
    g_root_selected = false;
  }
}

}  // namespace

Result<void> catch_pointer_beneath(GLFWwindow* window) {
  if (!window) return err("no window");
  Display* d = glfwGetX11Display();
  const Window w = glfwGetX11Window(window);
  if (!d || w == None) return err("no X11 window");
  if (catchers().count(w)) return {};
  hook_reading(d);
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, w, &wa)) return err("the window is gone");
  XSetWindowAttributes a{};
  a.override_redirect = True;  // the window manager leaves it alone: no frame, no focus, stacked by this program
  a.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
  const Window input = XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(std::max(1, wa.width)),
                                     static_cast<unsigned>(std::max(1, wa.height)), 0, CopyFromParent, InputOnly,
                                     CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
  if (input == None) return err("the server made no input window");
  if (catchers().empty()) watch_root(d, true);
  Catcher c;
  c.input = input;
  catchers()[w] = c;
  XFlush(d);
  return {};
}

void set_pointer_catcher_on(GLFWwindow* window, bool on) {
  if (!window) return;
  auto it = catchers().find(glfwGetX11Window(window));
  if (it == catchers().end() || it->second.on == on) return;
  it->second.on = on;
  it->second.dirty = true;
}

void follow_pointer_catchers() {
  if (catchers().empty() || !g_display) return;
  Display* d = g_display;
  const Window root = DefaultRootWindow(d);
  bool sent = false;
  for (auto& [window, c] : catchers()) {
    if (!c.dirty) continue;
    c.dirty = false;
    sent = true;
    XWindowAttributes wa{};
    if (!XGetWindowAttributes(d, window, &wa)) continue;  // going: dropped with it
    const bool show = c.on && wa.map_state == IsViewable;
    if (!show) {
      if (c.mapped) XUnmapWindow(d, c.input);
      c.mapped = false;
      continue;
    }
    if (c.top == None) c.top = x11::top_level_of(d, window);
    int x = 0, y = 0;
    Window child = None;
    if (c.top == None || !XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child)) continue;
    XWindowChanges ch{};
    ch.x = x;
    ch.y = y;
    ch.width = std::max(1, wa.width);
    ch.height = std::max(1, wa.height);
    ch.sibling = c.top;
    ch.stack_mode = Below;
    XConfigureWindow(d, c.input, CWX | CWY | CWWidth | CWHeight | CWSibling | CWStackMode, &ch);
    if (!c.mapped) XMapWindow(d, c.input);
    c.mapped = true;
  }
  if (sent) XFlush(d);
}

void drop_pointer_catcher(GLFWwindow* window) {
  if (!window || !g_display) return;
  auto it = catchers().find(glfwGetX11Window(window));
  if (it == catchers().end()) return;
  XDestroyWindow(g_display, it->second.input);
  catchers().erase(it);
  if (catchers().empty()) watch_root(g_display, false);
  XFlush(g_display);
}

uint64_t pointer_catcher_id(GLFWwindow* window) {
  if (!window) return 0;
  auto it = catchers().find(glfwGetX11Window(window));
  return it == catchers().end() ? 0 : it->second.input;
}

}  // namespace zeppik::native
