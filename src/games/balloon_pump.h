#pragma once
// Balloon Pump: hold the button to pump, let go to tie the balloon off; each balloon has a secret bursting size.
#include <cstdint>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

struct FloatingBalloon {
  float x = 0, y = 0, size = 0;
  Color32 colour{};
  float age = 0;
};

struct PumpState final : GameOwnState {
  std::vector<FloatingBalloon> floating;
  float size = 0;  // 0 while no balloon is on the stand
  float pop_size = 0;
  Color32 colour{};
  float next_balloon_at = 0;
  float pump_phase = 0;
  uint32_t tied = 0;
  float pump_x = 0;
  float facing = 1;
  bool was_pumping = false;
};

// The points of a balloon tied off at `size` with its bursting size `pop_size`.
uint32_t tie_off_points(float size, float pop_size);

const Game& balloon_pump_game();

}  // namespace zeppik::games
