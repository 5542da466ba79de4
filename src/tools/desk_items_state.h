#pragma once
// What the desk items keep between frames: the spotlight's target and rectangle, and when each sticky was shown.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zeppik::tools {

struct DeskItemsState {
  uint32_t target_pid = 0;
  std::optional<std::string> target_app;
  bool follow = false;
  std::map<std::string, float> sticky_shown_at;
  bool spot_visible = false;
  float spot[4] = {0, 0, 0, 0};  // x, y, width, height
  bool running() const { return false; }
};

}  // namespace zeppik::tools
