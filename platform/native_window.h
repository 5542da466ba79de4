#pragma once
// What the window shell asks of its GLFW windows beyond GLFW itself. All take the window the shell created;
// a null window or a window without an X11 side gives an error (or 0) and changes nothing.
#include <cstdint>
#include <vector>

#include "platform/result.h"

struct GLFWwindow;

namespace zeppik::native {

enum class WindowLevel {
  normal,     // stacked like any window
  floating,   // above normal windows (_NET_WM_STATE_ABOVE)
  above_all,  // above normal windows and panels (ABOVE, raised again on every call)
};

// Click-through: an empty input region (XShape), so pointer events reach the windows below; off restores it.
// Errors the X server answers on the windowing library's connection (most often a request about a window that
// another program or the window manager has just destroyed) are written to standard error and the program goes on;
// Xlib's own handler would end it. Those that set a handler of their own for a while still get theirs.
void survive_x_errors();
Result<void> set_click_through(GLFWwindow* window, bool on);
// Moves a mapped window's frame to (x, y) on the screen, without a round trip (GLFW first asks the server
// whether the window is mapped, every time). The request is sent with the connection's next flush.
Result<void> move_mapped_window(GLFWwindow* window, int x, int y);
// A window of this program was shown, asked for at (x, y) of the root window before, or resized. Where the
// compositor keeps floating X windows where it likes and places them only through its IPC (sway), the window is
// put (again) where it was asked for; elsewhere nothing is done.
void window_shown_at(GLFWwindow* window, int x, int y);
void window_resized(GLFWwindow* window);
// The window's events say it is at (x, y) of the root window. Shortly after such a show or resize, where that
// compositor put the window somewhere else itself, the window is put back where it was asked for.
void window_moved(GLFWwindow* window, int x, int y);
// _NET_WM_STATE_ABOVE on or off.
Result<void> set_always_on_top(GLFWwindow* window, bool on);
// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on or off.
Result<void> set_skip_taskbar(GLFWwindow* window, bool on);
// _NET_WM_STATE_STICKY: shown on every workspace.
Result<void> set_on_all_workspaces(GLFWwindow* window, bool on);
Result<void> set_window_level(GLFWwindow* window, WindowLevel level);
// Asks the window manager not to give the window the keyboard when it is mapped (_NET_WM_USER_TIME 0), for
// windows that open beside the one the user is typing into. Set before the window is first shown.
Result<void> set_no_focus_on_map(GLFWwindow* window);
// The top-level windows of the display, bottom to top, as X11 window ids: the window manager's stacking list
// (_NET_CLIENT_LIST_STACKING) when one runs, else the root window's children. `window` names the display.
Result<std::vector<uint64_t>> stacking_order(GLFWwindow* window);
// Puts the window directly below `sibling` (another top-level window) in the stacking order, within its layer,
// without raising, activating or focusing anything: under a window manager by _NET_RESTACK_WINDOW (as a pager
// asks) or, when it has none, by the ICCCM configure request; without one by configuring the window itself.
Result<void> restack_below(GLFWwindow* window, uint64_t sibling);
// The frame the window manager put around the window (left, top, right, bottom), as it published it in
// _NET_FRAME_EXTENTS: read from the window, never asked of the manager, so it does not wait for an answer (a
// manager does not answer for an iconic window, and GLFW's own query waits for one). Empty when the window carries
// none (not framed yet, or no window manager).
struct FrameExtents {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Result<FrameExtents> published_frame_extents(GLFWwindow* window);
// Asks the window manager to publish the frame it will put around a window not mapped yet
// (_NET_REQUEST_FRAME_EXTENTS), without waiting for the answer: a manager that does not answer leaves nothing
// waiting. The request goes out with the connection's next flush.
Result<void> request_frame_extents(GLFWwindow* window);
// Override-redirect on or off: the window manager then neither frames, moves, stacks nor focuses the window, and
// the program stacks it itself (restack_below, raise_unmanaged). Takes effect when the window is next mapped: set it
// before the window is first shown.
Result<void> set_unmanaged(GLFWwindow* window, bool on);
// The X11 window id; 0 when there is none.
uint64_t x11_window_id(GLFWwindow* window);

}  // namespace zeppik::native
