#pragma once
// The speech bubble above the character's head: thinking dots while a reply waits, else the current bubble line.
#include <optional>
#include <string>
#include <vector>

#include "src/app/app_state.h"
#include "src/app/pass_host.h"

namespace zeppik {

inline constexpr float kBubbleTextSize = 14;
inline constexpr float kBubbleWrap = 200;

// The text the bubble shows now, or none (no bubble this frame).
std::optional<std::string> bubble_text(const AppState& app);

// Greedy word wrap at `wrap` points; a word longer than the width is cut between characters.
std::vector<std::string> wrap_text(const std::string& text, float wrap, const std::function<float(std::string_view)>& width);

struct BubbleLayout {
  Vec2 position;     // outer top-left, global points
  Vec2 size;
  float tail = 0;    // x of the character's centre inside the bubble
  std::vector<std::string> lines;
  Vec2 text_size;    // of the wrapped text
  float line_height = 0;
  bool button = false;
};
// Size and place of the bubble for a wrapped text of text_size, over the character at char_pos on display d.
BubbleLayout layout_bubble(Vec2 text_size, bool button, Vec2 char_pos, const ScreenRect& d, float height_factor);
void paint_bubble(Painter& painter, const BubbleLayout& b);

// Declares the bubble window for this frame when there is a text.
void speech_bubble_window(AppState& app, PassHost& host);

}  // namespace zeppik
