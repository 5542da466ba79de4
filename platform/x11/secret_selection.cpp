/*
 * Offers a secret text on the X clipboard from a thread with its own display connection and a
 * hidden window. Public calls post one command at a time into the shared state, wake the thread
 * through a pipe and wait for its answer. The thread takes or gives up the selection and serves
 * other programs' requests while it is the owner. The text is overwritten when ownership ends or a
 * new text replaces it. The thread starts with the first offer; once it has ended, each command
 * answers false.
 */
#include "platform/x11/secret_selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <optional>
#include <vector>

#include "platform/x11/x11_util.h"

namespace zeppik::x11 {

namespace {

constexpr std::size_t kMostBytes = 64 * 1024;  // one property change, well under every server's request size
constexpr int kOffer = 1, kWithdraw = 2;

void wipe(std::string& s) {
  // The whole capacity is overwritten, not just the size, to reach bytes left behind by a longer
  // earlier value. explicit_bzero is used because the compiler may drop a plain memset on memory
  // that is not read again.
  if (s.capacity() > 0) explicit_bzero(s.data(), s.capacity());
  s.clear();
}

// The text in ISO Latin-1 (what STRING holds), or none when it has characters beyond it or is not UTF-8.
std::optional<std::string> latin1_of(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      // Code points 0x80 to 0xFF take two bytes in UTF-8, led by C2 or C3. For C3 A9, the low bits
      // 3 move up to 0xC0 and join 0x29, giving 0xE9.
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
      i += 2;
    } else {
      wipe(out);
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

// What the callers and the thread exchange, guarded by m except for the pipe. A question is
// answered once answered has reached the number that asked had when it was posted.
struct SecretSelection::Shared {
  std::mutex m;
  std::condition_variable cv;
  int command = 0;   // posted by ask, taken by the thread
  std::string text_in;
  uint64_t asked = 0, answered = 0;
  bool answer = false;
  bool owned = false;
  bool dead = false;  // no display: every command answers false
  int wake[2] = {-1, -1};
};

SecretSelection::SecretSelection(std::string display_name) : display_name_(std::move(display_name)) {}

SecretSelection::~SecretSelection() {
  if (thread_.joinable()) {
    // The thread may sleep in poll without a limit, where it cannot notice the stop request; the
    // byte wakes it. It must be joined before the pipe and the shared state go away.
    thread_.request_stop();
    const char b = 0;
    (void)!::write(shared_->wake[1], &b, 1);
    thread_.join();
  }
  if (shared_) {
    for (int fd : shared_->wake)
      if (fd >= 0) ::close(fd);
    wipe(shared_->text_in);
    delete shared_;
  }
}

bool SecretSelection::offer(const std::string& text) {
  if (text.empty() || text.size() > kMostBytes) return false;
  return ask(kOffer, &text);
}

bool SecretSelection::withdraw() {
  {
    std::lock_guard<std::mutex> l(start_m_);
    // Without a thread nothing was ever offered. The lock is released before ask, which takes the
    // same mutex itself.
    if (!shared_) return false;
  }
  return ask(kWithdraw, nullptr);
}

bool SecretSelection::owned() {
  std::lock_guard<std::mutex> l(start_m_);
  if (!shared_) return false;
  std::lock_guard<std::mutex> s(shared_->m);
  return shared_->owned;
}

bool SecretSelection::ask(int command, const std::string* text) {
  std::lock_guard<std::mutex> one(start_m_);  // one question at a time
  if (!shared_) {
    auto* s = new Shared;
    // If the pipe cannot be made, shared_ stays null and a later call tries again. Non-blocking
    // ends keep ask from hanging on a full pipe and let the thread drain it until empty.
    if (::pipe2(s->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
      delete s;
      return false;
    }
    // Must be set before the thread starts, because run reads it at once.
    shared_ = s;
    try {
      thread_ = std::jthread([this](std::stop_token st) { run(st); });
    } catch (const std::system_error&) {
      // Without a thread nobody could answer, so later commands fail immediately instead of
      // waiting for the time limit.
      shared_->dead = true;
    }
  }
  std::unique_lock<std::mutex> l(shared_->m);
  if (shared_->dead) return false;
  shared_->command = command;
  if (text) shared_->text_in = *text;
  const uint64_t mine = ++shared_->asked;
  const char b = 1;
  (void)!::write(shared_->wake[1], &b, 1);
  // The X server answers at once; a wedged one is not waited for long.
  const bool answered = shared_->cv.wait_for(l, std::chrono::seconds(3), [&] { return shared_->answered >= mine; });
  wipe(shared_->text_in);
  return answered && shared_->answer;
}

void SecretSelection::run(std::stop_token stop) {
  Shared& s = *shared_;
  Display* d = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
  auto finish = [&](bool answer) {
    std::lock_guard<std::mutex> l(s.m);
    s.answer = answer;
    s.answered = s.asked;
    s.command = 0;
    s.cv.notify_all();
  };
  if (!d) {
    // Wakes a caller who is already waiting, so that a missing display is reported without the
    // full delay.
    std::lock_guard<std::mutex> l(s.m);
    s.dead = true;
    s.answered = s.asked;
    s.answer = false;
    s.cv.notify_all();
    return;
  }
  quiet_errors(d);
  // The window is never mapped. It exists to own the selection and to receive the property events
  // that server_time needs.
  const Window win = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(d, win, PropertyChangeMask);
  const Atom clipboard = atom(d, "CLIPBOARD"), targets = atom(d, "TARGETS"), timestamp = atom(d, "TIMESTAMP"),
             utf8 = atom(d, "UTF8_STRING"), text_atom = atom(d, "TEXT"), hint = atom(d, "x-kde-passwordManagerHint"),
             clock = atom(d, "_ZEPPIK_CLOCK");
  std::string text;
  std::optional<std::string> latin1;
  Time since = CurrentTime;
  bool owned = false;
  // Keeps the thread's own flag and the shared one in step. Losing ownership erases both forms of
  // the text, whether it was withdrawn or another program took over.
  auto set_owned = [&](bool on) {
    owned = on;
    if (!on) {
      wipe(text);
      if (latin1) wipe(*latin1);
      latin1.reset();
    }
    std::lock_guard<std::mutex> l(s.m);
    s.owned = on;
  };
  // The server's time now, read off a property change of the window (ICCCM: never CurrentTime for ownership).
  auto server_time = [&]() -> Time {
    // Appending zero bytes changes nothing in the property but still produces an event with the
    // server's time. XIfEvent removes only that event; the others stay queued for the main loop.
    XChangeProperty(d, win, clock, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XIfEvent(
        d, &e,
        [](Display*, XEvent* ev, XPointer arg) -> Bool {
          return ev->type == PropertyNotify && ev->xproperty.atom == *reinterpret_cast<Atom*>(arg);
        },
        reinterpret_cast<XPointer>(const_cast<Atom*>(&clock)));
    return e.xproperty.time;
  };
  auto serve = [&](const XSelectionRequestEvent& r) {
    XSelectionEvent n{};
    n.type = SelectionNotify;
    n.display = d;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.time = r.time;
    n.property = None;
    // Older clients may leave the property empty; by convention the target's name is then used.
    const Atom prop = r.property == None ? r.target : r.property;
    // A request dated before the ownership began is refused, as it was not meant for this text.
    const bool ours = owned && r.selection == clipboard && r.owner == win &&
                      (r.time == CurrentTime || r.time >= since);
    auto put = [&](Atom type, int format, const void* data, int count) {
      XChangeProperty(d, r.requestor, prop, type, format, PropModeReplace, static_cast<const unsigned char*>(data),
                      count);
      // A property in the reply means success. If no branch stores data, it stays None, which
      // tells the requestor that the conversion was refused.
      n.property = prop;
    };
    if (ours) {
      if (r.target == targets) {
        std::vector<Atom> list{targets, timestamp, utf8, text_atom, hint};
        if (latin1) list.push_back(XA_STRING);
        // Xlib expects format 32 data as an array of long, even where long has 64 bits; Atom has
        // that size, and the timestamp is put into a long for the same reason.
        put(XA_ATOM, 32, list.data(), static_cast<int>(list.size()));
      } else if (r.target == timestamp) {
        const long t = static_cast<long>(since);
        put(XA_INTEGER, 32, &t, 1);
      } else if (r.target == utf8 || r.target == text_atom) {
        put(utf8, 8, text.data(), static_cast<int>(text.size()));
      } else if (r.target == XA_STRING && latin1) {
        put(XA_STRING, 8, latin1->data(), static_cast<int>(latin1->size()));
      } else if (r.target == hint) {
        put(hint, 8, "secret", 6);
      }
    }
    // Sent for refusals too, otherwise the requestor would wait for its own time-out.
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&n));
    XFlush(d);
  };
  auto take_command = [&] {
    int command;
    std::string in;
    {
      std::lock_guard<std::mutex> l(s.m);
      command = s.command;
      if (command == 0 || s.answered >= s.asked) return;
      if (command == kOffer) in = s.text_in;
    }
    if (command == kOffer) {
      const Time t = server_time();
      XSetSelectionOwner(d, clipboard, win, t);
      // XSetSelectionOwner reports no failure, and the server ignores a request with an outdated
      // time, so the owner is asked for.
      const bool took = XGetSelectionOwner(d, clipboard) == win;
      if (took) {
        // This must come before the new text is stored, because it erases whatever text holds.
        set_owned(false);  // the earlier secret goes first
        text = std::move(in);
        latin1 = latin1_of(text);
        since = t;
        set_owned(true);
      }
      // After a failed attempt this still holds the whole secret, and a moved-from short string
      // may keep its bytes too.
      wipe(in);
      finish(took);
    } else {
      // Another program may have become the owner without its event having been read yet. Then the
      // selection is left alone and the answer is false.
      const bool was = owned && XGetSelectionOwner(d, clipboard) == win;
      if (was) {
        XSetSelectionOwner(d, clipboard, None, since);
        XFlush(d);
      }
      set_owned(false);
      finish(was);
    }
  };

  XFlush(d);
  while (!stop.stop_requested()) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == SelectionRequest) serve(e.xselectionrequest);
      else if (e.type == SelectionClear && e.xselectionclear.selection == clipboard) set_owned(false);
    }
    take_command();
    // The calls in take_command may have read events into Xlib's queue. The socket would not show
    // them, and poll could sleep while a request waits.
    if (XPending(d) > 0) continue;
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {s.wake[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      char buf[64];
      while (::read(s.wake[0], buf, sizeof buf) > 0) {
      }
    }
    if (fds[0].revents & (POLLERR | POLLHUP)) break;  // the server went away
  }
  // The secret is erased before the connection closes; then dead is set, so a waiting caller and
  // all later ones get false.
  set_owned(false);
  XDestroyWindow(d, win);
  XCloseDisplay(d);
  std::lock_guard<std::mutex> l(s.m);
  s.dead = true;
  s.answered = s.asked;
  s.answer = false;
  s.cv.notify_all();
}

}  // namespace zeppik::x11
