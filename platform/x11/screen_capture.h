#pragma once
// Reading the screen's pixels from the X server.
#include <X11/Xlib.h>

#include <cstdint>

#include "platform/platform.h"

namespace zeppik::x11 {

// The root window's pixels in the rectangle (root coordinates), clipped to the root window; an error when nothing
// of it lies on the root window or the server refuses.
Result<RegionCapture> capture_root(Display* d, int32_t x, int32_t y, uint32_t width, uint32_t height);

}  // namespace zeppik::x11
