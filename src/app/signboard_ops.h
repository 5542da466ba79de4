#pragma once
// What the reminder signboard offers the other windows: where its window is while the character holds up a sign.
#include <optional>

namespace zeppik {

struct AppState;
struct Rect;

// The signboard window's rectangle (global points) while the character holds up a sign.
std::optional<Rect> signboard_frame(const AppState& app);

}  // namespace zeppik
