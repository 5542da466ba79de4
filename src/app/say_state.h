#pragma once
// What the character says: the bubble and the talking timers.
#include <optional>
#include <string>
#include <vector>

#include "shell/painter.h"

namespace zeppik {

// What the character says: the bubble and the talking timers (the transcript is the chat engine's).
struct SayState {
  std::optional<std::string> bubble_line;
  float bubble_until = 0;
  float talking_until = 0;
  float next_quirk_time = 0;
  // What the speech bubble's last frame drew (empty while no bubble shows), and where its window was last sent.
  std::string bubble_key;
  Vec2 bubble_at{};
  // The text last wrapped for the bubble, its lines and their size: the same words are not measured again.
  std::string bubble_wrapped;
  std::vector<std::string> bubble_lines;
  Vec2 bubble_text_size{};
  float bubble_line_height = 0;
};

}  // namespace zeppik
