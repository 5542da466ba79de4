#include "platform/x11/window_actions.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/mathx.h"
#include "platform/window_moves.h"
#include "platform/x11/x11_util.h"

namespace zeppik::x11 {

namespace {

void send_wm_message(Display* d, Window w, const char* type, long l0, long l1 = 0, long l2 = 0, long l3 = 0,
                     long l4 = 0) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.send_event = True;
  e.xclient.window = w;
  e.xclient.message_type = atom(d, type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

std::optional<XWindowRecord> record_of(Display* d, uint64_t id) {
  auto records = read_window_records(d);
  if (!records) return std::nullopt;
  for (auto& r : *records)
    if (r.id == id) return r;
  return std::nullopt;
}

int32_t pid_of(Display* d, Window w) {
  auto v = cardinals(d, w, atom(d, "_NET_WM_PID"), XA_CARDINAL);
  return v.empty() ? 0 : static_cast<int32_t>(v[0]);
}

bool supports_delete(Display* d, Window w) {
  Atom* protocols = nullptr;
  int n = 0;
  bool yes = false;
  if (XGetWMProtocols(d, w, &protocols, &n)) {
    Atom del = atom(d, "WM_DELETE_WINDOW");
    for (int i = 0; i < n; ++i) yes = yes || protocols[i] == del;
    XFree(protocols);
  }
  return yes;
}

Result<void> close_window(Display* d, Window w) {
  if (ewmh_wm_running(d)) {
    send_wm_message(d, w, "_NET_CLOSE_WINDOW", CurrentTime, 2);
  } else {
    if (!supports_delete(d, w)) return err("the window can't be asked to close");
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom(d, "WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(atom(d, "WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
  }
  XSync(d, False);
  return {};
}

}  // namespace

Result<WindowHandle> find_window(Display* d, const WindowInfo& info, int32_t own_pid, PointF origin) {
  auto records = read_window_records(d);
  if (!records) return err("not found");
  auto i = find_window_record(*records, info, own_pid, origin);
  if (!i) return err("not found");
  return WindowHandle{(*records)[*i].id, info};
}

Result<void> act_on_window(Display* d, const WindowHandle& h, WindowAction action, int32_t own_pid) {
  const Window w = static_cast<Window>(h.id);
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, w, &wa)) return err("not found");
  const bool wm = ewmh_wm_running(d);
  switch (action) {
    case WindowAction::raise:
      if (wm) {
        send_wm_message(d, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0);
      } else {
        XMapRaised(d, w);
      }
      XSync(d, False);
      return {};
    case WindowAction::minimise:
      if (!XIconifyWindow(d, w, XScreenNumberOfScreen(wa.screen))) return err("the window can't be minimised");
      XSync(d, False);
      return {};
    case WindowAction::close: {
      const int32_t pid = pid_of(d, w);
      if (pid != 0 && pid == own_pid) return err("kept");
      return close_window(d, w);
    }
  }
  return err("unknown action");
}

Result<void> move_window(Display* d, const WindowHandle& h, PointF to, std::optional<PointF> size, bool confirm,
                         PointF origin) {
  if (!std::isfinite(to.x) || !std::isfinite(to.y)) return err("not a place on the screen");
  if (size && (!std::isfinite(size->x) || !std::isfinite(size->y) || size->x < 1 || size->y < 1))
    return err("not a window size");
  const Window w = static_cast<Window>(h.id);
  auto before = record_of(d, h.id);
  if (!before) return err("not found");
  const int32_t x = sat_cast<int32_t>(std::round(double(to.x) + origin.x));
  const int32_t y = sat_cast<int32_t>(std::round(double(to.y) + origin.y));
  const int l = std::max(0, before->extent_left), r = std::max(0, before->extent_right);
  const int t = std::max(0, before->extent_top), b = std::max(0, before->extent_bottom);
  int32_t cw = before->client.width, ch = before->client.height;
  if (size) {
    cw = std::max(1, sat_cast<int32_t>(std::round(double(size->x) - l - r)));
    ch = std::max(1, sat_cast<int32_t>(std::round(double(size->y) - t - b)));
  }
  if (ewmh_wm_running(d)) {
    // North-west gravity: (x, y) is where the frame's top-left goes. Source 2: asked for by the user.
    long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (2L << 12);
    if (size) flags |= (1L << 10) | (1L << 11);
    send_wm_message(d, w, "_NET_MOVERESIZE_WINDOW", flags, x, y, cw, ch);
  } else {
    if (size)
      XMoveResizeWindow(d, w, x + l, y + t, static_cast<unsigned>(cw), static_cast<unsigned>(ch));
    else
      XMoveWindow(d, w, x + l, y + t);
  }
  XSync(d, False);
  if (!confirm) return {};
  // The window manager carries the move out in its own time: read the frame back for a moment.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  for (;;) {
    if (auto now = record_of(d, h.id)) {
      const int fx = now->client.x - std::max(0, now->extent_left);
      const int fy = now->client.y - std::max(0, now->extent_top);
      bool placed = std::abs(fx - x) < 2 && std::abs(fy - y) < 2;
      if (placed && size) {
        const int fw = now->client.width + std::max(0, now->extent_left) + std::max(0, now->extent_right);
        const int fh = now->client.height + std::max(0, now->extent_top) + std::max(0, now->extent_bottom);
        // A window that keeps a size of its own is still placed where asked: only a size that was taken is waited
        // for, and the place decides.
        if (std::abs(fw - (cw + l + r)) >= 2 || std::abs(fh - (ch + t + b)) >= 2) {
          if (std::chrono::steady_clock::now() + std::chrono::milliseconds(20) < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
          }
        }
      }
      if (placed) return {};
    }
    if (std::chrono::steady_clock::now() > until) return err("the window didn't move");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Result<void> quit_app(Display* d, int32_t pid, int32_t own_pid) {
  if (pid <= 1) return err("not found");
  if (pid == own_pid) return err("kept");
  auto records = read_window_records(d);
  if (!records) return err("not found");
  bool any = false;
  for (const auto& r : *records) {
    if (r.pid != pid || r.override_redirect) continue;
    if (r.type != XWindowType::normal && r.type != XWindowType::dialog) continue;
    if (close_window(d, static_cast<Window>(r.id))) any = true;
  }
  if (!any) return err("not found");
  return {};
}

}  // namespace zeppik::x11
