#pragma once
// What the desktop session offers the other passes: whether a see-through window over a whole display may open.

namespace zeppik {

struct AppState;

inline constexpr const char* kNoDisplayWideLine =
    "This desktop won't let clicks pass through a window over the whole screen, so I'll leave that out here.";

// Whether a see-through window over a whole display may open. When not, and the window was to show the weather the
// user asked for, the character says so once; any other such window (an act's stage, a prop) is left out quietly.
bool display_wide_window_allowed(AppState& app, bool for_weather);

}  // namespace zeppik
