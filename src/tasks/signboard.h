#pragma once
// The marquee sign the character holds up when a reminder fires (and for the end-of-day wrap-up): its title, the
// pose of the board in the window, the message's fitting and the painting. It keeps no state: all follows from t.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/painter.h"

namespace zeppik::tasks {

// "THAT'S A WRAP!" for the wrap-up; "HEY " and the name's first 14 characters upper-cased and "!"; "HEY THERE!".
std::string signboard_greeting(const std::optional<std::string>& name, bool wrap_up);

// The width of a one-line text at a font size, in points.
using SignMeasure = std::function<float(std::string_view text, float size)>;
// Without the toolkit's font: 0.5 × size per character.
float rough_text_width(std::string_view text, float size);

struct SignLayout {
  std::vector<std::string> lines;
  float width = 0, height = 0;  // height: lines × size
};
// Words wrapped greedily at `wrap` (a word longer than the width keeps a line of its own).
SignLayout layout_sign_text(std::string_view text, float size, float wrap, const SignMeasure& measure);
// The message's font size: from 28 × scale down in steps of 2 while above 13, the first whose layout fits
// 244 × scale + 1 by 66 × scale; when none fits, the next size tried.
float sign_message_size(std::string_view message, float scale, const SignMeasure& measure);

struct SignPose {
  Vec2 centre;          // the board's centre in the window
  Vec2 left_hand, right_hand;
  float tilt = 0;
  float scale = 1;
  float opacity = 0;
};
// The pose for a lively (kind 0) or calm sign, t seconds into an activity of `duration`, measured from the anchor.
SignPose sign_pose(int kind, float t, float duration, Vec2 anchor, float facing, float vertical_offset);
// Within half of (270 s + 16) by (128 s + 16) of the board's centre.
bool pointer_over_sign(const SignPose& pose, Vec2 pointer);

struct SignPaint {
  int kind = 0;  // 0 lively, else calm
  std::string title;
  std::string message;
  Vec2 anchor{200, 305};
  float facing = 1;
  float t = 0;
  float duration = 10;
  float vertical_offset = 0;
};
void paint_signboard(Painter& p, const SignPaint& s, const SignMeasure& measure);

// "Reminder: " + the message + ". Click to put it down."
std::string signboard_access_label(std::string_view message);

inline constexpr float kSignDuration = 10;
inline constexpr float kSignPutDownAt = 9.55f;

}  // namespace zeppik::tasks
