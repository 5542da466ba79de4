#pragma once
// Bandit Bonk: a timed whack-a-mole over the desktop; bandits pop up from the floor and from behind windows.
#include <cstdint>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

struct BonkBandit {
  uint32_t hit = 0;
  float hit_at = 0;
  Vec2 hidden_pos{};  // top-left of the 150-wide figure box when fully hidden
  Vec2 shown_pos{};   // ... and when fully out
  float clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
  float facing = 1;
  float appear_at = 0;
  float stay = 0;
  bool is_max = false;

  float gone_at() const { return hit ? hit_at + 0.12f : appear_at + stay; }
  float out(float t) const;
  Vec2 position(float t) const;
  Vec2 head(float t) const;
  bool expired(float t) const { return t > gone_at() + 0.15f; }
  bool clip_contains(Vec2 p) const {
    return p.x >= clip_left && p.x <= clip_right && p.y >= clip_top && p.y <= clip_bottom;
  }
};

struct BonkState final : GameOwnState {
  std::vector<BonkBandit> bandits;
  Vec2 swing_point{};
  float next_spawn_at = 0;
  float swing_at = -10;
  float ends_at = 0;
  uint32_t bonks = 0;
};

const Game& bandit_bonk_game();
// The pointer is hidden over the arcade windows (the mallet is drawn in its place) while Bonk is in play.
bool game_hides_pointer(const GameSession& s);

}  // namespace zeppik::games
