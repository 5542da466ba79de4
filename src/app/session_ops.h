#pragma once
// What the desktop session offers the other passes: whether a see-through window over a whole display may open.

namespace zeppik {

struct AppState;

inline constexpr const char* kNoDisplayWideLine =
    "This desktop won't let clicks pass through a window over the whole screen, so I'll leave that out here.";

// Whether a see-through window over a whole display may open; when not, the character says so once.
bool display_wide_window_allowed(AppState& app);

}  // namespace zeppik
