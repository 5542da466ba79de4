#pragma once
// Window levels of the program's own windows and the root window's position.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/shell.h"
#include "src/app/levels_state.h"

namespace zeppik {

struct AppState;
class PassHost;

// The app window's level: 3 while a mouse game runs, the user plays a sport, or an act with an act card runs.
int app_window_level(bool game_running, bool user_plays_sport, bool act_with_card_running);
// The same from the app state.
int app_window_level(const AppState& app);

// The level a window of this title is kept at; nothing for windows left alone (titles compared exactly).
std::optional<int> wanted_level(std::string_view title, int app_level);

// How a level number is kept on X11: every level above ordinary floating windows is "always on top";
// the play level lets the app window stack like an ordinary window so it does not cover the play.
WindowLevel shell_level(int level);

// The settings a small window of the program's own over the desktop starts from: undecorated, see-through,
// unshadowed, never focused and out of the task bar.
ViewportSettings desktop_window_settings(const std::string& title, Vec2 size);

// Starts this pass's list of declared windows with the character's own.
void start_declared_windows(AppState& app);

// Sets the levels of this pass's declared windows where they differ from the last one set, each with its level
// number as the window's stacking level (the windows left alone keep the shell's: 3 for always on top).
void apply_window_levels(AppState& app, PassHost& host, int app_level);

// Moves the root window to the character when it moved more than a quarter point from the last position sent.
// Returns the position sent, if any.
std::optional<Vec2> follow_character_with_root(AppState& app, PassHost& host);

}  // namespace zeppik
