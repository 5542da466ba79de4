// Native sides of the shell's GLFW windows: input region, EWMH states, the X window id.
#include "platform/native_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/unmanaged_window.h"
#include "platform/wayland/sway_ipc.h"
#include "platform/x11/x11_util.h"

namespace zeppik::native {
namespace {

struct Native {
  Display* d = nullptr;
  Window w = 0;
};

Result<Native> native_of(GLFWwindow* window) {
  if (!window) return err("no window");
  Native n;
  n.d = glfwGetX11Display();
  n.w = glfwGetX11Window(window);
  if (!n.d || n.w == 0) return err("no X11 window");
  return n;
}

}  // namespace

Result<void> move_mapped_window(GLFWwindow* window, int x, int y) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  // Under sway the move goes through its IPC: a configure request of a floating X window only centres it again.
  if (auto* placer = sway::own_window_placer()) {
    if (placer->place(n->w, x, y)) return {};
  }
  // Goes out with the next flush: the frame's picture, or the event loop's next read, which follows at once. A
  // flush of its own woke the server once more every frame of a walk.
  XMoveWindow(n->d, n->w, x, y);
  return {};
}

void window_shown_at(GLFWwindow* window, int x, int y) {
  auto* placer = sway::own_window_placer();
  if (!placer) return;
  if (auto n = native_of(window)) {
    (void)placer->place(n->w, x, y);
    placer->watch(n->w, std::chrono::steady_clock::now());
  }
}

void window_resized(GLFWwindow* window) {
  auto* placer = sway::own_window_placer();
  if (!placer) return;
  if (auto n = native_of(window)) {
    placer->place_again(n->w);
    placer->watch(n->w, std::chrono::steady_clock::now());
  }
}

void window_moved(GLFWwindow* window, int x, int y) {
  auto* placer = sway::own_window_placer();
  if (!placer) return;
  if (auto n = native_of(window)) (void)placer->moved(n->w, x, y, std::chrono::steady_clock::now());
}

Result<void> set_click_through(GLFWwindow* window, bool on) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  int ev = 0, er = 0;
  if (!XShapeQueryExtension(n->d, &ev, &er)) return err("the X server has no shape extension");
  if (on) {
    // An empty input region: every pointer event passes to the window below.
    XShapeCombineRectangles(n->d, n->w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, YXBanded);
  } else {
    // No input mask at all: the whole window takes input again.
    XShapeCombineMask(n->d, n->w, ShapeInput, 0, 0, None, ShapeSet);
  }
  XFlush(n->d);
  return {};
}

Result<void> set_always_on_top(GLFWwindow* window, bool on) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  x11::change_wm_state(n->d, n->w, on, x11::atom(n->d, "_NET_WM_STATE_ABOVE"));
  return {};
}

Result<void> set_skip_taskbar(GLFWwindow* window, bool on) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  x11::change_wm_state(n->d, n->w, on, x11::atom(n->d, "_NET_WM_STATE_SKIP_TASKBAR"),
                       x11::atom(n->d, "_NET_WM_STATE_SKIP_PAGER"));
  return {};
}

Result<void> set_on_all_workspaces(GLFWwindow* window, bool on) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  x11::change_wm_state(n->d, n->w, on, x11::atom(n->d, "_NET_WM_STATE_STICKY"));
  // EWMH asks for the desktop number 0xFFFFFFFF as well. A shown window asks the window manager, which
  // ignores the property once the window is mapped; otherwise the property is read when it maps.
  Atom desktop = x11::atom(n->d, "_NET_WM_DESKTOP");
  XWindowAttributes wa{};
  const bool mapped = XGetWindowAttributes(n->d, n->w, &wa) && wa.map_state != IsUnmapped;
  if (mapped && x11::ewmh_wm_running(n->d)) {
    long target = 0xFFFFFFFFl;
    if (!on) {
      // Back to the desktop the user is on.
      auto current = x11::cardinals(n->d, DefaultRootWindow(n->d), x11::atom(n->d, "_NET_CURRENT_DESKTOP"), XA_CARDINAL);
      target = current.empty() ? 0 : current.front();
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.send_event = True;
    e.xclient.window = n->w;
    e.xclient.message_type = desktop;
    e.xclient.format = 32;
    e.xclient.data.l[0] = target;
    e.xclient.data.l[1] = 1;  // a normal application
    XSendEvent(n->d, DefaultRootWindow(n->d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  } else if (on) {
    unsigned long all = 0xFFFFFFFFul;
    XChangeProperty(n->d, n->w, desktop, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&all), 1);
  } else {
    XDeleteProperty(n->d, n->w, desktop);
  }
  XFlush(n->d);
  return {};
}

Result<void> set_window_level(GLFWwindow* window, WindowLevel level) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  x11::change_wm_state(n->d, n->w, level != WindowLevel::normal, x11::atom(n->d, "_NET_WM_STATE_ABOVE"));
  if (level == WindowLevel::above_all) XRaiseWindow(n->d, n->w);
  XFlush(n->d);
  return {};
}

Result<void> set_no_focus_on_map(GLFWwindow* window) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  // A user time of 0 tells an EWMH window manager the window was not opened by the user's own action, so it
  // keeps the keyboard where it is.
  unsigned long zero = 0;
  XChangeProperty(n->d, n->w, x11::atom(n->d, "_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&zero), 1);
  // Managers that go by ICCCM alone (the wlroots compositors' XWayland among them) ignore the user time: the
  // input hint tells them the window never wants the keyboard. Its clicks still reach it.
  XWMHints* hints = XGetWMHints(n->d, n->w);
  XWMHints fresh{};
  XWMHints* h = hints ? hints : &fresh;
  h->flags |= InputHint;
  h->input = False;
  XSetWMHints(n->d, n->w, h);
  if (hints) XFree(hints);
  XFlush(n->d);
  return {};
}

Result<std::vector<uint64_t>> stacking_order(GLFWwindow* window) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  const Window root = DefaultRootWindow(n->d);
  std::vector<uint64_t> out;
  if (x11::ewmh_wm_running(n->d)) {
    for (Window w : x11::windows_of(n->d, root, x11::atom(n->d, "_NET_CLIENT_LIST_STACKING")))
      out.push_back(static_cast<uint64_t>(w));
    return out;
  }
  Window root_ret = 0, parent_ret = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(n->d, root, &root_ret, &parent_ret, &children, &count)) return err("the window tree could not be read");
  for (unsigned int i = 0; i < count; ++i) out.push_back(static_cast<uint64_t>(children[i]));
  if (children) XFree(children);
  return out;
}

Result<void> restack_below(GLFWwindow* window, uint64_t sibling) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  if (sibling == 0 || sibling == n->w) return err("no other window to go below");
  const Window root = DefaultRootWindow(n->d);
  // No manager stacks a window it does not manage: it goes below the sibling's frame (or the sibling) itself.
  if (kept_unmanaged(window)) {
    const Window top = x11::top_level_of(n->d, static_cast<Window>(sibling));
    if (top == None || top == n->w) return err("no other window to go below");
    XWindowChanges c{};
    c.sibling = top;
    c.stack_mode = Below;
    XConfigureWindow(n->d, n->w, CWSibling | CWStackMode, &c);
    XFlush(n->d);
    return {};
  }
  if (x11::ewmh_wm_running(n->d)) {
    const Atom restack = x11::atom(n->d, "_NET_RESTACK_WINDOW");
    const auto supported = x11::atoms_of(n->d, root, x11::atom(n->d, "_NET_SUPPORTED"));
    if (std::find(supported.begin(), supported.end(), restack) != supported.end()) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.send_event = True;
      e.xclient.window = n->w;
      e.xclient.message_type = restack;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 2;  // asked as a pager would: window managers ignore the request from an application
      e.xclient.data.l[1] = static_cast<long>(sibling);
      e.xclient.data.l[2] = Below;
      XSendEvent(n->d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
      XFlush(n->d);
      return {};
    }
  }
  XWindowChanges c{};
  c.sibling = static_cast<Window>(sibling);
  c.stack_mode = Below;
  // Sent on to the window manager when the window is framed (ICCCM 4.1.5); done at once when it is not.
  XReconfigureWMWindow(n->d, n->w, DefaultScreen(n->d), CWSibling | CWStackMode, &c);
  XFlush(n->d);
  return {};
}

namespace {

int note_x_error(Display* d, XErrorEvent* e) {
  char text[160] = {};
  XGetErrorText(d, e->error_code, text, sizeof text - 1);
  std::fprintf(stderr, "zeppik: X error %s (request %d, resource 0x%lx), going on\n", text, e->request_code,
               static_cast<unsigned long>(e->resourceid));
  return 0;
}

}  // namespace

void survive_x_errors() { XSetErrorHandler(note_x_error); }

Result<FrameExtents> published_frame_extents(GLFWwindow* window) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  const auto v = x11::cardinals(n->d, n->w, x11::atom(n->d, "_NET_FRAME_EXTENTS"));
  if (v.size() < 4) return err("the window carries no frame extents");
  const auto side = [](long s) { return static_cast<int>(std::clamp<long>(s, 0, 1 << 16)); };
  return FrameExtents{side(v[0]), side(v[2]), side(v[1]), side(v[3])};
}

Result<void> request_frame_extents(GLFWwindow* window) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  if (!x11::ewmh_wm_running(n->d)) return err("no window manager frames windows");
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.send_event = True;
  e.xclient.window = n->w;
  e.xclient.message_type = x11::atom(n->d, "_NET_REQUEST_FRAME_EXTENTS");
  e.xclient.format = 32;
  XSendEvent(n->d, DefaultRootWindow(n->d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  return {};
}

Result<void> set_unmanaged(GLFWwindow* window, bool on) {
  auto n = native_of(window);
  if (!n) return Error{n.error()};
  XSetWindowAttributes a{};
  a.override_redirect = on ? True : False;
  XChangeWindowAttributes(n->d, n->w, CWOverrideRedirect, &a);
  return {};
}

uint64_t x11_window_id(GLFWwindow* window) {
  if (!window) return 0;
  return static_cast<uint64_t>(glfwGetX11Window(window));
}

}  // namespace zeppik::native
