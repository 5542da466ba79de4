#pragma once
// The windows the program declared and the stacking levels last applied to them.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/painter.h"

namespace zeppik {

// Level numbers: they order the program's windows (status windows 25, the app window 26 or 3 while the user
// plays, the reminder signboard 27 above all).
inline constexpr int kLevelPlay = 3;
inline constexpr int kLevelStatus = 25;
inline constexpr int kLevelAppWindow = 26;
inline constexpr int kLevelSignboard = 27;

inline constexpr const char* kRootTitle = "Zeppik";
inline constexpr const char* kBubbleTitle = "Zeppik says";
inline constexpr const char* kWeatherTitle = "Zeppik weather";
inline constexpr const char* kSignboardTitle = "Zeppik reminder";
inline constexpr const char* kAppWindowTitlePrefix = "Talk to ";

// A window of the program declared in this pass, by title (the level step looks at every one).
struct DeclaredWindow {
  uint64_t id = 0;
  std::string title;
};

// The program's own windows: declared this pass, the level last set for each, and the root window's last position.
struct WindowLevelsState {
  std::vector<DeclaredWindow> declared_windows;
  std::vector<std::pair<uint64_t, int>> applied_levels;
  std::optional<Vec2> root_position_sent;
};

}  // namespace zeppik
