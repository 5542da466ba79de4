#include "platform/x11/hooks.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/session.h"
#include "platform/x11/x11_util.h"

// Last: it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace zeppik::x11 {

namespace {

// Errors of the hooks' connection, kept so that a refused grab can be told (BadAccess: another program holds the
// key). Claimed before the process-wide handler sees them.
std::mutex g_errors_m;
std::map<Display*, int> g_errors;

int note_error(Display* d, xError* e, XExtCodes*, int* ret_code) {
  std::lock_guard<std::mutex> lock(g_errors_m);
  g_errors[d] = e->errorCode;
  *ret_code = 0;
  return 1;
}

int take_error(Display* d) {
  std::lock_guard<std::mutex> lock(g_errors_m);
  int e = g_errors[d];
  g_errors[d] = 0;
  return e;
}

constexpr long kDockRequest = 0;  // SYSTEM_TRAY_REQUEST_DOCK
constexpr long kEmbeddedNotify = 0;  // XEMBED_EMBEDDED_NOTIFY
// The side of the smallest icon a tray shows well (panels' icons are 16 to 24 pixels).
constexpr int kTrayIconMinSide = 22;

// The lock keys that must not stop a combination from working.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

}  // namespace

DesktopHooks::~DesktopHooks() {
  if (either_ >= 0) ::close(either_);
  if (!d_) return;
  if (icon_) XDestroyWindow(d_, icon_);
  if (colormap_) XFreeColormap(d_, colormap_);
  XCloseDisplay(d_);
  std::lock_guard<std::mutex> lock(g_errors_m);
  g_errors.erase(d_);
}

Display* DesktopHooks::display() {
  if (!d_ && !tried_) {
    tried_ = true;
    d_ = XOpenDisplay(name_.empty() ? nullptr : name_.c_str());
    if (d_) {
      XExtCodes* codes = XAddExtension(d_);
      if (codes) XESetError(d_, codes->extension, note_error);
      // MANAGER announcements of a tray that starts later arrive on the root window, and so do the window
      // manager's changes of its client list.
      XSelectInput(d_, DefaultRootWindow(d_), StructureNotifyMask | PropertyChangeMask);
      manager_atom_ = atom(d_, "MANAGER");
      client_list_atom_ = atom(d_, "_NET_CLIENT_LIST");
      xembed_atom_ = atom(d_, "_XEMBED");
      // A new keyboard or keyboard map (a tool that loads its own keymap, a keyboard plugged in) moves the keys'
      // codes: XKB tells of both, the core protocol's MappingNotify of a changed map.
      int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
      if (XkbQueryExtension(d_, &opcode, &xkb_event_, &error, &major, &minor)) {
        XkbSelectEvents(d_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
      } else {
        xkb_event_ = -1;
      }
    }
  }
  return d_;
}

Result<std::vector<std::string>> DesktopHooks::grab_hot_keys() {
  Display* d = display();
  if (!d) return not_available("no display");
  std::vector<std::string> taken;
  if (grabbed_) return taken;
  grabbed_ = true;
  taken = grab_keys(d);
  SessionReport session;
  read_session_environment(session);
  if (through_xwayland(session)) {
    portal_.start({{"hide-show", "Show or hide Zeppik", "CTRL+ALT+w"}, {"mute", "Mute or unmute Zeppik", "CTRL+ALT+m"}});
  }
  return taken;
}

std::vector<std::string> DesktopHooks::grab_keys(Display* d) {
  std::vector<std::string> taken;
  Window root = DefaultRootWindow(d);
  // The codes of the last grab are let go first: after a map change they may mean other keys.
  for (unsigned code : {hide_code_, mute_code_})
    if (code != 0)
      for (unsigned lock : kLockVariants) XUngrabKey(d, static_cast<int>(code), ControlMask | Mod1Mask | lock, root);
  hide_code_ = XKeysymToKeycode(d, XK_w);
  mute_code_ = XKeysymToKeycode(d, XK_m);
  auto grab = [&](unsigned code, const char* name) {
    if (code == 0) {
      taken.push_back(name);
      return;
    }
    XSync(d, False);
    (void)take_error(d);
    for (unsigned lock : kLockVariants)
      XGrabKey(d, static_cast<int>(code), ControlMask | Mod1Mask | lock, root, True, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
    if (take_error(d) != 0) {
      // Another program holds the combination: ours does nothing, and none of its variants stays grabbed.
      for (unsigned lock : kLockVariants) XUngrabKey(d, static_cast<int>(code), ControlMask | Mod1Mask | lock, root);
      XSync(d, False);
      (void)take_error(d);
      taken.push_back(name);
    }
  };
  grab(hide_code_, "Ctrl+Alt+W");
  grab(mute_code_, "Ctrl+Alt+M");
  return taken;
}

int DesktopHooks::socket() {
  const int x = d_ ? ConnectionNumber(d_) : -1;
  const int p = portal_.socket();
  if (p < 0 || x < 0) return p < 0 ? x : p;
  if (either_ < 0) either_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (either_ < 0) return x;
  auto watch = [&](int fd, int& watched) {
    if (fd == watched) return;
    if (watched >= 0) ::epoll_ctl(either_, EPOLL_CTL_DEL, watched, nullptr);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    watched = ::epoll_ctl(either_, EPOLL_CTL_ADD, fd, &ev) == 0 ? fd : -1;
  };
  watch(x, either_x_);
  watch(p, either_portal_);
  return either_;
}

std::vector<HotKey> DesktopHooks::take_hot_key_presses() {
  pump();
  pumped_at_ = std::chrono::steady_clock::now();
  std::vector<HotKey> out;
  out.swap(presses_);
  portal_.pump();
  for (const std::string& id : portal_.take_activations()) {
    // The same press seen by the grab as well (an X11 window had the keyboard) counts once.
    const HotKey k = id == "mute" ? HotKey::mute : HotKey::hide_show;
    if (id != "mute" && id != "hide-show") continue;
    if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
  }
  return out;
}

void DesktopHooks::pump() {
  Display* d = d_;
  if (!d || !gate_.may_hold_events(d)) return;
  gate_.reading(d);
  bool keys_moved = false;
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case KeyPress: {
        const unsigned mods = e.xkey.state & (ControlMask | Mod1Mask | ShiftMask | Mod4Mask);
        if (mods != (ControlMask | Mod1Mask)) break;
        if (e.xkey.keycode == hide_code_) presses_.push_back(HotKey::hide_show);
        if (e.xkey.keycode == mute_code_) presses_.push_back(HotKey::mute);
        break;
      }
      case ButtonPress:
        if (e.xbutton.window == icon_ && e.xbutton.button <= 3)
          clicks_.push_back(TrayClick{static_cast<int>(e.xbutton.button),
                                      PointF{static_cast<float>(e.xbutton.x_root), static_cast<float>(e.xbutton.y_root)}});
        break;
      case Expose:
        if (e.xexpose.window == icon_ && e.xexpose.count == 0) draw();
        break;
      case ConfigureNotify:
        if (e.xconfigure.window == icon_) {
          width_ = std::max(1, e.xconfigure.width);
          height_ = std::max(1, e.xconfigure.height);
          draw();
        }
        break;
      case ReparentNotify:
        if (e.xreparent.window == icon_) docked_ = e.xreparent.parent != DefaultRootWindow(d);
        break;
      case UnmapNotify:
      case DestroyNotify:
        if (e.type == DestroyNotify && e.xdestroywindow.window == manager_) {
          manager_ = 0;
          docked_ = false;
        }
        break;
      case PropertyNotify:
        if (e.xproperty.window == DefaultRootWindow(d) && e.xproperty.atom == client_list_atom_)
          windows_changed_ = true;
        break;
      case MappingNotify:
        XRefreshKeyboardMapping(&e.xmapping);
        if (grabbed_ && e.xmapping.request == MappingKeyboard) keys_moved = true;
        break;
      case ClientMessage:
        if (e.xclient.message_type == manager_atom_ && icon_ && !docked_) {
          ask_to_dock();
        } else if (e.xclient.message_type == xembed_atom_ && e.xclient.window == icon_ &&
                   e.xclient.data.l[1] == kEmbeddedNotify) {
          docked_ = true;
        }
        break;
      default:
        if (xkb_event_ >= 0 && e.type == xkb_event_) {
          const auto& any = reinterpret_cast<const XkbAnyEvent&>(e);
          if (any.xkb_type == XkbMapNotify) XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&e));
          if (grabbed_ && (any.xkb_type == XkbNewKeyboardNotify || any.xkb_type == XkbMapNotify)) keys_moved = true;
        }
        break;
    }
  }
  // The keys are taken again on their new codes (a map change comes as several events: once for all of them).
  if (keys_moved) {
    // Xlib's own keysym table is read again in full first (a new keyboard tells of no range).
    int lo = 0, hi = 0;
    XDisplayKeycodes(d, &lo, &hi);
    XMappingEvent all{};
    all.type = MappingNotify;
    all.display = d;
    all.request = MappingKeyboard;
    all.first_keycode = lo;
    all.count = hi - lo + 1;
    XRefreshKeyboardMapping(&all);
    (void)grab_keys(d);
  }
}

bool DesktopHooks::take_window_list_change() {
  if (!display()) return false;
  pump();
  const bool changed = windows_changed_;
  windows_changed_ = false;
  return changed;
}

void DesktopHooks::ask_to_dock() {
  Display* d = d_;
  const std::string sel = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
  Window owner = XGetSelectionOwner(d, atom(d, sel.c_str()));
  if (owner == None) return;
  manager_ = owner;
  XSelectInput(d, owner, StructureNotifyMask);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = owner;
  e.xclient.message_type = atom(d, "_NET_SYSTEM_TRAY_OPCODE");
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = kDockRequest;
  e.xclient.data.l[2] = static_cast<long>(icon_);
  XSendEvent(d, owner, False, NoEventMask, &e);
  XFlush(d);
}

Result<void> DesktopHooks::show_tray_icon(const std::vector<uint8_t>& rgba, const std::string& tooltip) {
  Display* d = display();
  if (!d) return not_available("no display");
  rgba_ = rgba;
  if (icon_) {
    draw();
    return {};
  }
  Window root = DefaultRootWindow(d);
  // A window with an alpha channel where the server offers one, so the panel shows through.
  XSetWindowAttributes a{};
  unsigned long mask = CWEventMask | CWBorderPixel;
  XVisualInfo vi{};
  // The tray says which visual its icons may use; an alpha visual only when it offers one.
  bool alpha = false;
  {
    const std::string sel = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
    Window owner = XGetSelectionOwner(d, atom(d, sel.c_str()));
    if (owner != None) {
      auto v = cardinals(d, owner, atom(d, "_NET_SYSTEM_TRAY_VISUAL"), XA_VISUALID);
      XVisualInfo q{};
      q.visualid = v.empty() ? 0 : static_cast<VisualID>(v[0]);
      int n = 0;
      if (q.visualid) {
        if (XVisualInfo* found = XGetVisualInfo(d, VisualIDMask, &q, &n)) {
          alpha = n > 0 && found[0].depth == 32;
          if (alpha) vi = found[0];
          XFree(found);
        }
      }
    }
  }
  if (alpha) {
    visual_ = vi.visual;
    depth_ = 32;
    colormap_ = XCreateColormap(d, root, visual_, AllocNone);
    a.colormap = colormap_;
    a.background_pixel = 0;
    mask |= CWColormap | CWBackPixel;
  } else {
    visual_ = DefaultVisual(d, DefaultScreen(d));
    depth_ = DefaultDepth(d, DefaultScreen(d));
    a.background_pixmap = ParentRelative;
    mask |= CWBackPixmap;
  }
  a.border_pixel = 0;
  a.event_mask = ExposureMask | ButtonPressMask | StructureNotifyMask;
  icon_ = XCreateWindow(d, root, 0, 0, 44, 44, 0, depth_, InputOutput, visual_, mask, &a);
  if (!icon_) return err("the tray icon's window could not be made");
  XStoreName(d, icon_, tooltip.c_str());
  XClassHint hint{};
  std::string res = "zeppik", cls = "Zeppik";
  hint.res_name = res.data();
  hint.res_class = cls.data();
  XSetClassHint(d, icon_, &hint);
  // The size it asks its tray for. A tray sizes an embedded icon by its size hints (a GTK tray gives a window
  // without them one pixel of width); any size from the smallest tray icon up is drawn to fit.
  if (XSizeHints* size = XAllocSizeHints()) {
    size->flags = PMinSize | PBaseSize;
    size->min_width = size->min_height = kTrayIconMinSide;
    size->base_width = size->base_height = kTrayIconMinSide;
    XSetWMNormalHints(d, icon_, size);
    XFree(size);
  }
  // XEmbed version 0, mapped once docked.
  long info[2] = {0, 1};
  XChangeProperty(d, icon_, atom(d, "_XEMBED_INFO"), atom(d, "_XEMBED_INFO"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(info), 2);
  ask_to_dock();
  XFlush(d);
  return {};
}

void DesktopHooks::set_tray_icon(const std::vector<uint8_t>& rgba) {
  rgba_ = rgba;
  draw();
}

bool DesktopHooks::tray_icon_docked() {
  pump();
  return docked_;
}

std::vector<TrayClick> DesktopHooks::take_tray_clicks() {
  // Asked right after the hot keys in each pass: what that pump read serves both.
  if (std::chrono::steady_clock::now() - pumped_at_ >= std::chrono::milliseconds(20)) pump();
  std::vector<TrayClick> out;
  out.swap(clicks_);
  return out;
}

void DesktopHooks::draw() {
  Display* d = d_;
  if (!d || !icon_ || rgba_.size() != 44u * 44u * 4u) return;
  const int w = width_, h = height_;
  // The icon scaled to the window, centred, as large as fits; each pixel is the mean of the source pixels under it.
  const int side = std::max(1, std::min(w, h));
  const int ox = (w - side) / 2, oy = (h - side) / 2;
  const bool argb = depth_ == 32;
  XImage* img = nullptr;
  if (argb) {
    img = XCreateImage(d, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr, static_cast<unsigned>(w),
                       static_cast<unsigned>(h), 32, 0);
    if (!img) return;
    img->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(img->bytes_per_line) * h, 1));
    if (!img->data) {
      XDestroyImage(img);
      return;
    }
  } else {
    // No alpha channel: the icon is blended over the panel's own pixels behind it.
    XClearWindow(d, icon_);
    img = XGetImage(d, icon_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return;
  }
  // On a light panel (seen through a window without alpha) the figure is drawn dark with a light rim: the icon's
  // greys are turned round, so it reads as well as the light figure does on a dark panel.
  bool light_panel = false;
  if (!argb) {
    double luma = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned long under = XGetPixel(img, x, y);
        luma += 0.299 * ((under >> 16) & 0xff) + 0.587 * ((under >> 8) & 0xff) + 0.114 * (under & 0xff);
      }
    light_panel = w > 0 && h > 0 && luma / (static_cast<double>(w) * h) > 150;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, al = 0;
      if (x >= ox && x < ox + side && y >= oy && y < oy + side) {
        const float s0x = static_cast<float>(x - ox) * 44.0f / side, s1x = static_cast<float>(x - ox + 1) * 44.0f / side;
        const float s0y = static_cast<float>(y - oy) * 44.0f / side, s1y = static_cast<float>(y - oy + 1) * 44.0f / side;
        int n = 0;
        for (int sy = static_cast<int>(s0y); sy < std::max(static_cast<int>(s0y) + 1, static_cast<int>(std::ceil(s1y))) && sy < 44; ++sy)
          for (int sx = static_cast<int>(s0x); sx < std::max(static_cast<int>(s0x) + 1, static_cast<int>(std::ceil(s1x))) && sx < 44; ++sx) {
            const uint8_t* p = &rgba_[(sy * 44 + sx) * 4];
            const float pa = p[3] / 255.0f;
            r += p[0] * pa;
            g += p[1] * pa;
            b += p[2] * pa;
            al += pa;
            ++n;
          }
        if (n) {
          r /= n;
          g /= n;
          b /= n;
          al /= n;
        }
        if (light_panel) {
          r = 255 * al - r;
          g = 255 * al - g;
          b = 255 * al - b;
        }
      }
      unsigned long pixel;
      if (argb) {
        // Premultiplied, as the compositor expects.
        pixel = (static_cast<unsigned long>(std::lround(al * 255)) << 24) |
                (static_cast<unsigned long>(std::lround(r)) << 16) | (static_cast<unsigned long>(std::lround(g)) << 8) |
                static_cast<unsigned long>(std::lround(b));
      } else {
        const unsigned long under = XGetPixel(img, x, y);
        auto mix = [&](float c, int shift) {
          const float bg = static_cast<float>((under >> shift) & 0xff);
          return static_cast<unsigned long>(std::clamp(std::lround(c + bg * (1 - al)), 0L, 255L)) << shift;
        };
        pixel = mix(r, 16) | mix(g, 8) | mix(b, 0);
      }
      XPutPixel(img, x, y, pixel);
    }
  }
  GC gc = XCreateGC(d, icon_, 0, nullptr);
  XPutImage(d, icon_, gc, img, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFreeGC(d, gc);
  XDestroyImage(img);
  XFlush(d);
}

}  // namespace zeppik::x11
