// Keeping unmanaged windows as a manager would: a thread of its own on a connection of its own hears of the root's
// properties the manager keeps (the stacking of its windows, the current workspace, the focused window) and of the
// focused window's state, and restacks, hides and shows the windows from there. Nothing of it runs while nothing
// changes: the windows moving, reshaping or showing new pictures tell this connection nothing.
#include "platform/unmanaged_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/native_window.h"
#include "platform/session.h"
#include "platform/x11/x11_util.h"

namespace zeppik::native {
namespace {

// One keeper for all the program's kept windows, so that they are put back above another program's window
// together and keep their order among themselves (two keepers would each put theirs directly above that window,
// and the one going last would end beneath the other).
class Keeper {
 public:
  explicit Keeper(std::string display) : display_(std::move(display)) {
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { run(); });
  }
  ~Keeper() {
    stop_ = true;
    poke();
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) close(wake_);
  }
  void add(Window w) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      kept_[w];
    }
    poke();
  }
  // Whether any window is still kept.
  bool remove(Window w) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.erase(w);
    return !kept_.empty();
  }
  void wanted(Window w, bool shown) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = kept_.find(w);
      if (it == kept_.end()) return;
      it->second.wanted = shown;
      if (!shown) it->second.hidden_here = false;  // the program hid it: not shown again from here
    }
    poke();
  }

 private:
  struct Kept {
    bool wanted = false;       // the program shows it
    bool hidden_here = false;  // hidden by the keeping (another workspace, a full-screen window)
  };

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

  bool kept(Window w) {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_.count(w) > 0;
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
      if (w != None && !kept(w)) XSelectInput(d, w, PropertyChangeMask);
    }
    if (w == None || kept(w) || own(d, w)) return None;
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
    std::vector<Window> windows;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& [w, k] : kept_) windows.push_back(w);
    }
    std::optional<long> current;
    if (auto v = x11::cardinals(d, root_, desktop_, XA_CARDINAL); !v.empty()) current = v[0];
    const Window full = focused_fullscreen(d);
    // The character walks on: while a window is full-screen, whether it covers the character is looked at again
    // every second.
    fullscreen_shown_ = full != None;
    std::vector<uint64_t> shown;
    bool mapped_now = false;
    for (Window w : windows) {
      XWindowAttributes wa{};
      if (!XGetWindowAttributes(d, w, &wa)) continue;  // gone
      const bool fullscreen = full != None && covers(d, full, wa);
      const bool mapped = wa.map_state != IsUnmapped;
      bool map = false, unmap = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = kept_.find(w);
        if (it == kept_.end()) continue;  // forgotten meanwhile
        Kept& k = it->second;
        const bool shows = unmanaged_shows(k.wanted, home_, current, fullscreen);
        if (!shows && mapped && k.wanted) {
          unmap = true;
          k.hidden_here = true;
        } else if (shows && !mapped && k.hidden_here) {
          map = true;
          k.hidden_here = false;
        }
      }
      if (unmap) XUnmapWindow(d, w);
      if (map) XMapWindow(d, w);
      if ((mapped && !unmap) || map) shown.push_back(w);
      mapped_now |= map;
    }
    if (!shown.empty() && (restack || mapped_now)) put_above(d, shown);
    XFlush(d);
  }

  // The shown windows kept, directly above the topmost shown window of another program when the manager put that
  // one above any of them.
  void put_above(Display* d, const std::vector<uint64_t>& ours) {
    const auto clients = x11::windows_of(d, root_, stacking_);
    Window root_back = None, parent = None, *kids = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root_, &root_back, &parent, &kids, &count)) return;
    std::vector<Window> children(kids, kids + count);
    if (kids) XFree(kids);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    const auto is_ours = [&](Window w) { return std::find(ours.begin(), ours.end(), w) != ours.end(); };
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
      if (kept(*it) || own(d, *it)) continue;
      const Window frame = x11::top_level_of(d, *it);
      XWindowAttributes fa{};
      if (frame == None || !XGetWindowAttributes(d, frame, &fa) || fa.map_state != IsViewable) continue;
      // Only the windows above the lowest of ours are looked at for a screen locker.
      std::vector<TopLevel> tops;
      bool above = false;
      for (Window c : children) {
        TopLevel t;
        t.id = c;
        if (is_ours(c)) above = true;
        else if (above && c != frame) {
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
      Window sibling = frame;
      for (uint64_t w : restack_above(tops, ours, frame)) {
        XWindowChanges ch{};
        ch.sibling = sibling;
        ch.stack_mode = Above;
        XConfigureWindow(d, static_cast<Window>(w), CWSibling | CWStackMode, &ch);
        sibling = static_cast<Window>(w);
      }
      return;
    }
  }

  std::string display_;
  int wake_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<Window, Kept> kept_;
  // The thread's own.
  Window root_ = None, watched_ = None;
  Atom stacking_ = None, desktop_ = None, active_ = None, state_ = None, fullscreen_ = None, pid_ = None;
  std::optional<long> home_;
  bool fullscreen_shown_ = false;  // a focused window of another program is full-screen
  std::map<Window, bool> pids_;
};

// The kept windows, and their keeper while there are any (made and ended on the program's own thread).
struct Kept {
  std::map<GLFWwindow*, Window> windows;
  std::unique_ptr<Keeper> keeper;
};

Kept& kept() {
  static Kept k;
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
  Kept& k = kept();
  if (!k.keeper) k.keeper = std::make_unique<Keeper>(DisplayString(d));
  k.windows[window] = w;
  k.keeper->add(w);
  return {};
}

bool kept_unmanaged(GLFWwindow* window) { return kept().windows.count(window) > 0; }

std::vector<uint64_t> unmanaged_stacking_order() {
  std::vector<uint64_t> out;
  Display* d = glfwGetX11Display();
  if (!d || kept().windows.empty()) return out;
  Window root_back = None, parent = None, *kids = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_back, &parent, &kids, &count)) return out;
  for (unsigned int i = 0; i < count; ++i)
    for (const auto& [g, w] : kept().windows)
      if (w == kids[i]) out.push_back(static_cast<uint64_t>(w));
  if (kids) XFree(kids);
  return out;
}

void unmanaged_wanted(GLFWwindow* window, bool shown) {
  Kept& k = kept();
  if (auto it = k.windows.find(window); it != k.windows.end() && k.keeper) k.keeper->wanted(it->second, shown);
}

void focus_unmanaged(GLFWwindow* window) {
  Display* d = glfwGetX11Display();
  if (!d || !kept_unmanaged(window)) return;
  XSetInputFocus(d, glfwGetX11Window(window), RevertToPointerRoot, CurrentTime);
}

void forget_unmanaged(GLFWwindow* window) {
  Kept& k = kept();
  auto it = k.windows.find(window);
  if (it == k.windows.end()) return;
  const Window w = it->second;
  k.windows.erase(it);
  if (k.keeper && !k.keeper->remove(w)) k.keeper.reset();
}

}  // namespace zeppik::native
