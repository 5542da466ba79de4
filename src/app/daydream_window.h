#pragma once
// The daydream bubble of the character resting at home: declared while the daydream shows.
#include <optional>

namespace zeppik {

struct AppState;
class PassHost;

// Seconds into the daydream when the character sits settled at an open home and dreams; nothing otherwise.
std::optional<float> daydream_now(const AppState& app);
void daydream_window_step(AppState& app, PassHost& host);

}  // namespace zeppik
