#pragma once
// What the app window offers the other passes: which pages this build has, the program's own pages by the names
// the window shows for them (so that "open settings" opens this program's page and not a search of the desktop's
// applications), the Sets folder of the Moves and Shows page, and the time the lights check gives the desktop.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik {

struct AppState;

// Whether the app window has this page (a WindowTab) in this build.
bool app_window_page_built(uint8_t page);

struct OwnPage {
  std::string title;  // as shown
  std::optional<std::uint8_t> page;  // the app window's page; none for the vault's own window
  std::string help_search;           // a Help topic: the Help page opens on it
};

// Every page that is part of the program, the vault window, and the Help page's topics by their titles.
std::vector<OwnPage> own_pages();
// The page named `name` ("settings", "the help page", "zeppik's settings", "my password vault"), if any.
std::optional<OwnPage> own_page_named(std::string_view name);

// The Sets folder inside the data folder; none when the data folder is not known.
std::optional<std::string> sets_folder(const AppState& app);

inline constexpr float kLightsCheckTime = 4;  // seconds the desktop has to show a new colour scheme
inline constexpr const char* kLightsUnchangedLine = "The lights didn't change: the desktop kept its colour scheme.";
inline constexpr const char* kNoLightsSettingLine =
    "The lights didn't change: this desktop has no colour-scheme setting for me to change (gsettings).";

}  // namespace zeppik
