#pragma once
// The program's own hooks into the desktop on one X connection of their own: the two keys taken from every
// program (XGrabKey) and the system tray icon (XEmbed, _NET_SYSTEM_TRAY_S<screen>). Used from the interface
// thread only; every call handles the events that have arrived and never waits for more.
#include <X11/Xlib.h>

#include <cstdint>
#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/shortcut_portal.h"
#include "platform/x11/x11_util.h"

namespace zeppik::x11 {

class DesktopHooks {
 public:
  explicit DesktopHooks(std::string display_name) : name_(std::move(display_name)) {}
  ~DesktopHooks();
  DesktopHooks(const DesktopHooks&) = delete;
  DesktopHooks& operator=(const DesktopHooks&) = delete;

  Result<std::vector<std::string>> grab_hot_keys();
  std::vector<HotKey> take_hot_key_presses();

  Result<void> show_tray_icon(const std::vector<uint8_t>& rgba, const std::string& tooltip);
  void set_tray_icon(const std::vector<uint8_t>& rgba);
  bool tray_icon_docked();
  // Clicks in root-window pixels.
  std::vector<TrayClick> take_tray_clicks();
  // What to wait on for the keys and the tray: the connection's socket once it is open (-1 before), or, while the
  // shortcuts portal is in use too, one descriptor readable when either is.
  int socket();
  // The shortcuts portal of a Wayland session (its state tells whether it is in use).
  const ShortcutPortal& portal() const { return portal_; }
  // Whether the window manager's client list (_NET_CLIENT_LIST on the root window) changed since the last call.
  bool take_window_list_change();

 private:
  Display* display();
  void pump();
  // Takes the two keys on their codes in the current keyboard map (letting go of the codes of an earlier grab);
  // answers the names of those another program holds.
  std::vector<std::string> grab_keys(Display* d);
  void ask_to_dock();
  void draw();

  std::string name_;
  Display* d_ = nullptr;
  bool tried_ = false;
  EventGate gate_;  // a pump while nothing came reads nothing
  Atom manager_atom_ = 0, xembed_atom_ = 0;
  // Hot keys.
  unsigned hide_code_ = 0, mute_code_ = 0;
  bool grabbed_ = false;
  int xkb_event_ = -1;  // the XKB extension's event code, -1 without it
  std::vector<HotKey> presses_;
  // Under Wayland the grab fires only while one of XWayland's windows has the keyboard: the desktop portal binds the
  // same keys where it offers that.
  ShortcutPortal portal_;
  int either_ = -1;                        // an epoll descriptor over the connection and the portal's socket
  int either_x_ = -1, either_portal_ = -1;  // what it watches
  std::chrono::steady_clock::time_point pumped_at_{};  // the last pump for the hot keys, which each pass asks for
  // The tray icon.
  Window icon_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = 0;
  std::vector<uint8_t> rgba_;
  int width_ = 44, height_ = 44;
  bool docked_ = false;
  Window manager_ = 0;
  std::vector<TrayClick> clicks_;
  // The window list.
  Atom client_list_atom_ = 0;
  bool windows_changed_ = false;
};

}  // namespace zeppik::x11
