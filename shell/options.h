#pragma once
// Start-up checks and the root window's settings.
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace zeppik {

inline constexpr const char* kScreenshotVariable = "TESSALINE_SCREENSHOT_TO";
inline constexpr const char* kScreenshotRefusal =
    "TESSALINE_SCREENSHOT_TO found without compiling with the '__screenshot' feature";

// True when a value of the screenshot variable stops start-up: any valid UTF-8 text (an unset variable, or
// bytes that are not UTF-8, are ignored).
bool screenshot_request_refuses_start(const char* value);
bool valid_utf8(const std::string& s);

// Fills the root's missing title and app id from the app name.
void prepare_options(NativeOptions& options, const std::string& app_name);

// A display's size in points.
struct MonitorSize {
  float width = 0, height = 0;
};
// Per-axis largest display; 16000 x 16000 without one.
Vec2 largest_monitor_size(const std::vector<MonitorSize>& monitors);
// The root's settings: clamped to the largest display (unless clamping is off), centred when asked (on the first
// display), then passed through the window hook (taken out of the options).
ViewportSettings viewport_settings_for_root(NativeOptions& options, const std::vector<MonitorSize>& monitors);

}  // namespace zeppik
