#pragma once
// The window list's records read over XCB: every request for every window goes out before the first answer is
// waited for, so a refresh costs a few round trips instead of a dozen per window. Only for a desktop whose window
// manager keeps the EWMH stacking list; otherwise the answer is nothing and the Xlib reader walks the tree.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_model.h"

namespace zeppik::x11 {

class FastWindowReader {
 public:
  explicit FastWindowReader(const std::string& display_name);
  ~FastWindowReader();
  FastWindowReader(const FastWindowReader&) = delete;
  FastWindowReader& operator=(const FastWindowReader&) = delete;
  // Front to back; nothing without a connection or without the window manager's stacking list.
  std::optional<std::vector<XWindowRecord>> read();
  // Has the server tell this connection of changes to what read lists (the root's windows shown, hidden, moved,
  // resized or restacked; its stacking and client lists, active window, desktop and work area) and answers the
  // connection's socket, to wait on; -1 without a connection.
  int watch_changes();
  // Whether such a change was told since the last read or call (true without a connection); takes the events that
  // came, never waits.
  bool take_changes();
  // The window manager's active window, with its process and class only (the rest of its record left empty):
  // one round trip while it stays the same window, two when another became active. The outer nothing: no
  // connection, or no window manager that follows EWMH (ask the X tree instead); the inner one: no active window.
  std::optional<std::optional<XWindowRecord>> read_active();
  // The work area and the panels' struts into `in` (whose root size is read), in two round trips: nothing added
  // without a window manager that follows EWMH. False without a connection (ask over Xlib instead).
  bool read_panels(DisplayInputs& in);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zeppik::x11
