#pragma once
// What the reminder signboard offers the other windows: where its board is while the character holds up a sign.
#include <optional>

namespace zeppik {

struct AppState;
struct Rect;

// The rectangle (global points) round the board the character holds up, as it is held now: what the signboard's
// window, which stacks above the bubbles, hides of them. The rest of its window is see-through.
std::optional<Rect> signboard_frame(const AppState& app);

}  // namespace zeppik
