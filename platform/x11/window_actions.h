#pragma once
// Other programs' windows through the window manager (EWMH) or, without one, the X server itself.
#include <X11/Xlib.h>

#include <optional>

#include "platform/platform.h"

namespace zeppik::x11 {

Result<WindowHandle> find_window(Display* d, const WindowInfo& info, int32_t own_pid, PointF origin);
Result<void> act_on_window(Display* d, const WindowHandle& w, WindowAction action, int32_t own_pid);
Result<void> move_window(Display* d, const WindowHandle& w, PointF to, std::optional<PointF> size, bool confirm,
                         PointF origin);
// Closes every normal or dialog window of the process.
Result<void> quit_app(Display* d, int32_t pid, int32_t own_pid);

}  // namespace zeppik::x11
