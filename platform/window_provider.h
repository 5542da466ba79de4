#pragma once
// Other programs' windows as a desktop's own window service tells of them. On X11 (and for XWayland's windows) the
// EWMH list of the window manager is read; on a Wayland desktop its compositor alone knows the native windows, and
// a provider reads them from it (sway's IPC, a KWin script, a GNOME Shell extension). A provider's list and the X
// list are merged into the one window list, where a window seen by both is one window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zeppik {

// One window as a provider sees it. `info.window_id` is the provider's id with kProvidedWindowTag set; the frame is
// in the compositor's layout (root-window) coordinates, in points.
struct ProvidedWindow {
  WindowInfo info;
  std::string title;
  std::string app_id;       // the Wayland app id, or the X class of an XWayland window
  uint64_t x11_window = 0;  // the X window of an XWayland window; 0 for a native one
  std::string workspace;
  bool minimised = false;
  bool focused = false;
  bool visible = true;      // shown on a display now (its workspace is showing)
  bool operator==(const ProvidedWindow&) const = default;
};

// Ids of windows that only a provider knows carry this bit, so they never meet an X window id (at most 29 bits).
inline constexpr uint64_t kProvidedWindowTag = uint64_t{1} << 62;
inline bool is_provided_window_id(uint64_t id) { return (id & kProvidedWindowTag) != 0; }

class WindowProvider {
 public:
  virtual ~WindowProvider() = default;
  // Its name for the log and the tests ("sway").
  virtual const char* name() const = 0;
  // Every window it knows of, front to back; an error when the compositor does not answer.
  virtual Result<std::vector<ProvidedWindow>> windows() = 0;
  // Whether a window was opened, closed, moved, focused or minimised since the last call (never waits).
  virtual bool take_change() = 0;
  // Raises (and focuses), minimises or closes the window with that id. Errors: "not found" when it is gone.
  virtual Result<void> act(uint64_t id, WindowAction action) = 0;
  // Moves the window's frame to `to` (layout coordinates, points), and to `size` when given.
  virtual Result<void> move(uint64_t id, PointF to, std::optional<PointF> size) = 0;
};

// The one window list, front to back: the provider's order, where an XWayland window it lists stands for the X
// list's entry of the same X window (that entry is kept as it is; one the X list left out, such as this program's
// own, stays out); windows on a hidden workspace, minimised ones and this program's own are left out; the X list's
// windows the provider did not list follow in their order. `origin` is the shared space's origin in layout
// coordinates.
WindowList merge_window_lists(const WindowList& x11, const std::vector<ProvidedWindow>& provided, int32_t own_pid,
                              PointF origin);

// The provider's window with that id as a list entry (shared space); nothing when it is not listed or not shown.
std::optional<WindowInfo> provided_entry(const std::vector<ProvidedWindow>& provided, uint64_t id, int32_t own_pid,
                                         PointF origin);

// The provider the session offers: sway's (or another i3-IPC compositor's) when SWAYSOCK or I3SOCK names a socket
// that answers; else, in a Wayland session, GNOME Shell's where Zeppik's extension answers on the session bus, else
// KWin's where it takes the program's script; nothing otherwise. `note` gets the line to say about the desktop's
// window service (the extension installed but off).
std::unique_ptr<WindowProvider> make_session_window_provider(int32_t own_pid, std::optional<std::string>& note);

}  // namespace zeppik
