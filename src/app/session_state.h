#pragma once
// What the desktop session lets the character do, and the checks of its moves.
#include <optional>
#include "platform/session.h"
#include "shell/painter.h"

namespace zeppik {

struct MoveCheck {
  std::optional<float> first_sent_at;  // the run clock when a place was first sent
  int misses = 0;
  std::optional<bool> moved;           // the finding, once made
};

struct SessionSide {
  bool asked = false;
  std::optional<SessionReport> report;  // nothing when the desktop could not tell
  MoveCheck move;
  SessionAbilities abilities;
  std::optional<Vec2> stay_at;  // where the character stays once its window is found not to move
  bool told_stay = false, told_display_wide = false;
};

}  // namespace zeppik
