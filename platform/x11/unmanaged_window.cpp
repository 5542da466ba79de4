// Keeping an unmanaged window as a manager would: a thread of its own on a connection of its own hears of the
// root's properties the manager keeps (the stacking of its windows, the current workspace, the focused window) and
// of the focused window's state, and restacks, hides and shows the window from there. Nothing of it runs while
// nothing changes: the window moving, reshaping or showing new pictures tells this connection nothing.
#include "platform/unmanaged_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/native_window.h"
#include "platform/session.h"
#include "platform/x11/x11_util.h"

namespace zeppik::native {
namespace {

class Keeper {
 public:
  Keeper(std::string display, Window ours) : display_(std::move(display)), ours_(ours) {
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { run(); });
  }
  ~Keeper() {
    stop_ = true;
    poke();
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) close(wake_);
  }
  Window window() const { return ours_; }
  void wanted(bool shown) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      wanted_ = shown;
      if (!shown) hidden_here_ = false;  // the program hid it: not shown again from here
    }
    poke();
  }

 private:
  void poke() {
    const uint64_t one = 1;
    if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
  }

  void run() {
    x11::init_threads();
    Display* d = XOpenDisplay(display_.c_str());
    if (!d) return;
    x11::quiet_errors(d);
    root_ = DefaultRootWindow(d);
    stacking_ = x11::atom(d, "_NET_CLIENT_LIST_STACKING");
    desktop_ = x11::atom(d, "_NET_CURRENT_DESKTOP");
    active_ = x11::atom(d, "_NET_ACTIVE_WINDOW");
    state_ = x11::atom(d, "_NET_WM_STATE");
    fullscreen_ = x11::atom(d, "_NET_WM_STATE_FULLSCREEN");
    pid_ = x11::atom(d, "_NET_WM_PID");
    XSelectInput(d, root_, PropertyChangeMask);
    if (auto v = x11::cardinals(d, root_, desktop_, XA_CARDINAL); !v.empty()) home_ = v[0];
    look(d, true);
    while (!stop_) {
      pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_, POLLIN, 0}};
      if (!XPending(d) && poll(fds, 2, fullscreen_shown_ ? 1000 : -1) < 0) continue;
      if (stop_) break;
      // The server went away: Xlib would call the process's handler of a lost display from this thread, which may
      // be the default one that ends the process while the program is still ending on its own thread.
      if (server_gone(fds[0])) return;
      uint64_t n = 0;
      while (read(wake_, &n, sizeof n) > 0) {
      }
      bool restack = fds[1].revents != 0, changed = fds[1].revents != 0;
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != PropertyNotify) continue;
        const Atom a = e.xproperty.atom;
        if (e.xproperty.window == root_) {
          if (a == stacking_) restack = changed = true;
          else if (a == desktop_ || a == active_) changed = true;
        } else if (e.xproperty.window == watched_ && a == state_) {
          changed = true;
        }
      }
      if (changed || fullscreen_shown_) look(d, restack);
    }
    XCloseDisplay(d);
  }

  static bool server_gone(const pollfd& x) {
    if (x.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    if (!(x.revents & POLLIN)) return false;
    char b = 0;
    return recv(x.fd, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  }

  // Whether a window is one of this program's.
  bool own(Display* d, Window w) {
    auto it = pids_.find(w);
    if (it == pids_.end()) {
      if (pids_.size() > 512) pids_.clear();
      const auto v = x11::cardinals(d, w, pid_, XA_CARDINAL);
      it = pids_.emplace(w, !v.empty() && v[0] == static_cast<long>(getpid())).first;
    }
    return it->second;
  }

  // The focused window of another program when it is full-screen (None otherwise): asked of it, and its state heard
  // of from now on.
  Window focused_fullscreen(Display* d) {
    const auto active = x11::windows_of(d, root_, active_);
    const Window w = active.empty() ? None : active[0];
    if (w != watched_) {
      if (watched_ != None) XSelectInput(d, watched_, NoEventMask);
      watched_ = w;
      if (w != None && w != ours_) XSelectInput(d, w, PropertyChangeMask);
    }
    if (w == None || w == ours_ || own(d, w)) return None;
    for (Atom a : x11::atoms_of(d, w, state_))
      if (a == fullscreen_) return w;
    return None;
  }

  // Whether the full-screen window covers any of this one (on a display of several, only that display's part).
  bool covers(Display* d, Window fullscreen, const XWindowAttributes& ours) {
    const Window top = x11::top_level_of(d, fullscreen);
    XWindowAttributes fa{};
    if (top == None || !XGetWindowAttributes(d, top, &fa)) return false;
    return fa.map_state == IsViewable && fa.x < ours.x + ours.width && ours.x < fa.x + fa.width &&
           fa.y < ours.y + ours.height && ours.y < fa.y + fa.height;
  }

  void look(Display* d, bool restack) {
    std::optional<long> current;
    if (auto v = x11::cardinals(d, root_, desktop_, XA_CARDINAL); !v.empty()) current = v[0];
    const Window full = focused_fullscreen(d);
    XWindowAttributes wa{};
    if (!XGetWindowAttributes(d, ours_, &wa)) return;  // gone
    // The character walks on: while a window is full-screen, whether it covers the character is looked at again
    // every second.
    fullscreen_shown_ = full != None;
    const bool fullscreen = full != None && covers(d, full, wa);
    const bool mapped = wa.map_state != IsUnmapped;
    bool map = false, unmap = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const bool shows = unmanaged_shows(wanted_, home_, current, fullscreen);
      if (!shows && mapped && wanted_) {
        unmap = true;
        hidden_here_ = true;
      } else if (shows && !mapped && hidden_here_) {
        map = true;
        hidden_here_ = false;
      }
    }
    if (unmap) XUnmapWindow(d, ours_);
    if (map) XMapWindow(d, ours_);
    if ((mapped && !unmap) || map) {
      if (restack || map) put_above(d);
    }
    XFlush(d);
  }

  // Directly above the topmost shown window of another program, when the manager put one above this window.
  void put_above(Display* d) {
    const auto clients = x11::windows_of(d, root_, stacking_);
    Window root_back = None, parent = None, *kids = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root_, &root_back, &parent, &kids, &count)) return;
    std::vector<Window> children(kids, kids + count);
    if (kids) XFree(kids);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
      if (*it == ours_ || own(d, *it)) continue;
      const Window frame = x11::top_level_of(d, *it);
      XWindowAttributes fa{};
      if (frame == None || !XGetWindowAttributes(d, frame, &fa) || fa.map_state != IsViewable) continue;
      // Only the windows above this one are looked at for a screen locker.
      std::vector<TopLevel> tops;
      bool above = false;
      for (Window c : children) {
        TopLevel t;
        t.id = c;
        if (c == ours_) above = true;
        if (above && c != ours_ && c != frame) {
          XWindowAttributes ca{};
          if (XGetWindowAttributes(d, c, &ca)) {
            t.unmanaged = ca.override_redirect;
            t.viewable = ca.map_state == IsViewable;
            t.covers_screen = ca.x <= 0 && ca.y <= 0 && ca.x + ca.width >= sw && ca.y + ca.height >= sh;
            if (t.unmanaged && own(d, c)) t.unmanaged = false;
          }
        }
        tops.push_back(t);
      }
      if (auto sibling = restack_above(tops, ours_, frame)) {
        XWindowChanges ch{};
        ch.sibling = static_cast<Window>(*sibling);
        ch.stack_mode = Above;
        XConfigureWindow(d, ours_, CWSibling | CWStackMode, &ch);
      }
      return;
    }
  }

  std::string display_;
  Window ours_;
  int wake_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  bool wanted_ = false;       // the program shows it
  bool hidden_here_ = false;  // hidden by the keeping (another workspace, a full-screen window)
  // The thread's own.
  Window root_ = None, watched_ = None;
  Atom stacking_ = None, desktop_ = None, active_ = None, state_ = None, fullscreen_ = None, pid_ = None;
  std::optional<long> home_;
  bool fullscreen_shown_ = false;  // a focused window of another program is full-screen
  std::map<Window, bool> pids_;
};

std::map<GLFWwindow*, std::unique_ptr<Keeper>>& keepers() {
  static std::map<GLFWwindow*, std::unique_ptr<Keeper>> k;
  return k;
}

}  // namespace

bool may_leave_unmanaged() {
  SessionReport r;
  read_session_environment(r);
  if (through_xwayland(r)) return false;
  Display* d = glfwGetX11Display();
  return d && x11::ewmh_wm_running(d);
}

Result<void> keep_unmanaged(GLFWwindow* window) {
  Display* d = glfwGetX11Display();
  const Window w = window ? glfwGetX11Window(window) : None;
  if (!d || w == None) return err("no X11 window");
  if (auto made = set_unmanaged(window, true); !made) return made;
  keepers()[window] = std::make_unique<Keeper>(DisplayString(d), w);
  return {};
}

bool kept_unmanaged(GLFWwindow* window) { return keepers().count(window) > 0; }

void unmanaged_wanted(GLFWwindow* window, bool shown) {
  if (auto it = keepers().find(window); it != keepers().end()) it->second->wanted(shown);
}

void focus_unmanaged(GLFWwindow* window) {
  Display* d = glfwGetX11Display();
  if (!d || !kept_unmanaged(window)) return;
  XSetInputFocus(d, glfwGetX11Window(window), RevertToPointerRoot, CurrentTime);
}

void forget_unmanaged(GLFWwindow* window) { keepers().erase(window); }

}  // namespace zeppik::native
