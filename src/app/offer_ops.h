#pragma once
// What the offers of help give desktop life: making an offer while the character sits idle on a window top.

namespace zeppik {

struct AppState;

// Picks a kind and puts its card on screen; false when no kind may come.
bool make_offer(AppState& app);

}  // namespace zeppik
