#pragma once
// Typed input through XTest into one window: every key is sent only after the window is seen to still hold the
// focus, so nothing typed lands in a window the user moved to.
#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "platform/platform.h"

namespace zeppik::x11 {

// The strokes into the window with list id `window_id`. Errors: "focus moved", "no key typing" (no XTest), "a
// character can't be typed" (none is typed then).
Result<void> type_into(Display* d, uint64_t window_id, const std::vector<KeyStroke>& strokes);

// The Unicode code points of UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::vector<uint32_t>> code_points_of(const std::string& text);

}  // namespace zeppik::x11
