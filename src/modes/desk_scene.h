#pragma once
// The desk scene as drawn in the desk window: chair, the seated character (drawn by the caller's routine), the
// wooden desk, keyboard, mouse, the monitor typing its lines, the mug with its steam, and the close button.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/modes/desk.h"

namespace zeppik::modes {

struct DeskSceneView {
  const DeskRecord* desk = nullptr;
  float now = 0;       // run clock
  std::tm local{};     // the local time now
  bool hovered = false;         // the pointer is over the window: the close button shows
  bool close_hovered = false;   // ... and over the button
  std::function<float(std::string_view)> text_width;  // of the screen font
  // Draws the seated character with its box's corner at the given point.
  std::function<void(Painter&, Vec2)> draw_character;
  Vec2 near_hand{kSeatX + 95, kSeatY + 80};  // where the sipping hand holds the mug (window points)
};

inline constexpr float kScreenTextSize = 10.5f;
inline constexpr Vec2 kCloseButton{424, 14};
inline constexpr float kCloseRadius = 9;

// Whether the newest line is being typed (or, with none being typed, the idle typing of the character).
bool desk_typing(const DeskRecord& desk, float now);
// The sip's progress s in [0, 1), or nothing when no sip is under way.
std::optional<float> sip_progress(const DeskRecord& desk, float now);
// The seated pose at the desk.
figure::Pose desk_pose(const DeskRecord& desk, float now);
// Whether a point of the window lies on the close button (its 20 by 20 hit area).
bool on_close_button(Vec2 p);
// Wraps a line to the screen's width.
std::vector<std::string> wrap_screen_line(std::string_view text, float width,
                                          const std::function<float(std::string_view)>& text_width);

void paint_desk_scene(Painter& p, const DeskSceneView& v);

}  // namespace zeppik::modes
