#pragma once
// The desktop integration on the app: the logic pass (tray menu, keys from anywhere, the wake-up watch), the tray
// menu's actions, the file search and its found files, and the tray popup.
#include <cstdint>
#include <string>
#include <vector>

#include "src/app/app_state.h"
#include "src/app/pass_host.h"
#include "src/desktop/desktop_state.h"
#include "src/desktop/tray_menu.h"
#include "src/online/updates.h"

namespace zeppik {

inline constexpr std::string_view kTrayMenuTitle = "Zeppik menu";
inline constexpr std::string_view kTraySubmenuTitle = "Zeppik submenu";
inline constexpr std::string_view kMutedLine = "Shh, muted. (Ctrl+Alt+M to unmute)";
inline constexpr std::string_view kUnmutedLine = "I'm back! Can you hear me?";
inline constexpr std::string_view kOffOnMyOwnLine = "Okay, I'm off on my own again!";
inline constexpr std::string_view kNoAccessibilityNeededLine =
    "Linux doesn't ask for that: I can already move, raise and close your windows. Just ask me again!";

// The rows this program has: a row whose part is not in the program yet is left out.
desktop::MenuFeatures available_menu_features(const AppState& app);
// The refresh inputs read off the app.
desktop::MenuInputs menu_inputs(const AppState& app);

// Runs first in every root frame, also while the character is hidden: builds the menu and takes the keys once,
// carries out menu clicks and key presses in arrival order, refreshes the menu and the icon, shows the tray popup
// while it is open, and while hidden looks for a reason to show the character again.
void desktop_logic_pass(AppState& app, PassHost& host, Context* ctx);

// One menu or key action.
void handle_menu_action(AppState& app, PassHost& host, const desktop::MenuAction& action);

// The file search: a worker walks the home folder for the name; the newest search's result is what arrives.
void start_file_search(AppState& app, std::string name);
// Takes a search's result when it has arrived and lists it with numbers (never waits).
void file_search_results_step(AppState& app);
// Opens found file n (from 1), or shows it in its folder when it could run.
void open_found_file(AppState& app, uint64_t number);
// The accessibility settings: nothing to switch on here.
void open_accessibility_settings(AppState& app);

}  // namespace zeppik
