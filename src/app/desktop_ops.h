#pragma once
// What the desktop integration offers the other passes: starting at login, for the Settings row.

namespace zeppik {

struct AppState;

// Starting at login, for the Settings row and the tray's row: whether the autostart entry exists now, and turning it
// on or off (a failure is said, and the rows show the real state again).
bool start_at_login_enabled(AppState& app);
void set_start_at_login_from_ui(AppState& app, bool on);

}  // namespace zeppik
