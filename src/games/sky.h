#pragma once
// Sky Shooter and Catch the Stars: one own state, one update, one painter; a flag says which is played.
#include <cstdint>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

enum FallingKind : uint32_t { balloon = 0, star = 1, coin = 2, gem = 3, heart = 4, bomb = 5 };

struct FallingThing {
  uint32_t kind = balloon;
  Color32 colour{};
  float x = 0, y = 0;
  float vx = 0;
  float fall_speed = 0;
  float size = 0;
  float phase = 0;
};

struct Shot {
  float x = 0, y = 0, vx = 0, vy = 0;
  float muzzle_x = 0, muzzle_y = 0;
  float fired_at = 0;
};

struct SkyGameState final : GameOwnState {
  std::vector<FallingThing> falling;
  std::vector<Shot> shots;
  float next_spawn_at = 0;
  float last_shot_at = -10;
  float run_speed = 0;
  float last_spawn_x = 0;
  bool catch_mode = false;
};

// The pieces of the painter, for tests.
void paint_falling_thing(Painter& p, const FallingThing& t, Vec2 c, float now);
void paint_shot(Painter& p, const Shot& s, Vec2 at, Vec2 muzzle, float now);

}  // namespace zeppik::games
