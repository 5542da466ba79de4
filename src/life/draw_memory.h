#pragma once
// What a window's drawing of the character remembers from one frame to the next.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "shell/painter.h"
#include "src/figure/pose.h"

namespace zeppik::life {

// Smoothing memory kept between frames.
struct DrawMemory {
  std::optional<figure::Pose> last_pose;
  uint64_t last_key = 0;
  float last_time = 0;
  std::optional<figure::Pose> fade_from;
  float fade_start = 0;
  Vec2 head_anchor{}, hand_anchor{};
  // The picture drawn last moves only from rest step to rest step (a figure standing, sitting or asleep, or seated
  // at home, with nothing else under way on it): until the clock reaches its next rest step it stays the same.
  bool stepped = false;
  // The head and hand anchors of the pictures drawn under a name (see draw_character), for a pass that draws none.
  std::unordered_map<std::string, std::pair<Vec2, Vec2>> named_anchors;
};

}  // namespace zeppik::life
