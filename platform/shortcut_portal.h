#pragma once
// Keys from anywhere through the desktop portal's GlobalShortcuts interface, for Wayland sessions: there the X
// server is XWayland, and a key grabbed on its root window reaches the program only while one of XWayland's own
// windows has the keyboard. Where the desktop offers the portal, the program's shortcuts are bound through it and
// its Activated signal stands for the key press.
//
// Everything is asked without blocking: each pump sends what is due and reads what came, so a desktop that is slow
// to answer, or that shows the user a dialog to confirm the shortcuts, holds nothing up.
#include <string>
#include <vector>

struct DBusConnection;
struct DBusMessage;

namespace zeppik {

struct PortalShortcut {
  std::string id;           // the program's own name for it, e.g. "hide-show"
  std::string description;  // what the desktop shows the user
  std::string trigger;      // the keys asked for, in the portal's words, e.g. "CTRL+ALT+w"
};

class ShortcutPortal {
 public:
  enum class State {
    idle,       // not started
    asking,     // the portal's version asked
    opening,    // a session asked for
    binding,    // the shortcuts asked for
    bound,      // the shortcuts are bound: activations come
    refused,    // the user or the desktop turned the shortcuts down
    unavailable // no session bus, no portal, or one without GlobalShortcuts
  };

  // The session bus of the environment when `bus_address` is empty.
  explicit ShortcutPortal(std::string bus_address = {});
  ~ShortcutPortal();
  ShortcutPortal(const ShortcutPortal&) = delete;
  ShortcutPortal& operator=(const ShortcutPortal&) = delete;

  // Opens the connection and asks for the shortcuts; what follows happens in pump(). Once only.
  void start(std::vector<PortalShortcut> shortcuts);
  // Sends what is due and reads what came, without waiting.
  void pump();
  State state() const { return state_; }
  // The ids of the shortcuts activated since the last call, in order.
  std::vector<std::string> take_activations();
  // The connection's socket while it is open (readable when the portal said something), -1 otherwise.
  int socket() const;
  // Why the portal is not used, once that is known ("" otherwise).
  const std::string& why_not() const { return why_not_; }

 private:
  void handle(DBusMessage* m);
  void on_version(DBusMessage* reply);
  void on_response(DBusMessage* signal);
  void give_up(State s, std::string why);
  bool send_call(DBusMessage* call, unsigned& serial_out);
  std::string request_path(const std::string& token) const;
  void watch_request(const std::string& path);

  std::string bus_address_;
  DBusConnection* c_ = nullptr;
  State state_ = State::idle;
  std::vector<PortalShortcut> shortcuts_;
  unsigned version_serial_ = 0, call_serial_ = 0;
  std::string awaited_request_;  // the request whose Response comes next
  std::string session_;          // the session's object path once opened
  std::vector<std::string> activations_;
  std::string why_not_;
  int tokens_ = 0;
};

}  // namespace zeppik
