#pragma once
// Fishing: the character finds a spot high above the floor (a free window top, or a rock the game puts beside it),
// sits on its edge and fishes in a pond at the bottom of the display; ten casts, click when the bobber dips.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

struct PondFish {
  float along = 0, depth = 0, speed = 0, size = 1;
};

enum FishingPhase : uint8_t { getting_there = 0, casting = 1, waiting = 2, bite = 3, reeling = 4, done = 5 };

struct CatchKind {
  std::string_view name;
  float chance;
  uint32_t points, grade;
  std::string_view line;  // empty: nothing said
  bool junk;
};
inline constexpr uint8_t kCatchKinds = 7, kNoCatch = 255;
const CatchKind& catch_kind(uint8_t kind);
// The kind a draw r picks by the chances in table order (r beyond them all: the minnow).
uint8_t pick_catch(float r);

struct FishingState final : GameOwnState {
  std::vector<PondFish> fish;
  bool on_rock = false;
  float rock_left = 0, rock_right = 0, rock_top = 0;
  uint8_t phase = getting_there;
  uint8_t catch_kind = 0;
  float phase_time = 0;
  Vec2 bobber_target{}, climb_target{}, bobber{}, cast_from{};
  float facing = 1;
  float pond_left = 0, pond_right = 0, water_y = 0;
  uint32_t casts_left = 10;
  uint32_t caught = 0;
  uint8_t best_catch = kNoCatch;
  GameLedge spot{};  // the ledge the character is put on: the free window top, or the rock's top
};

// The window-top end a spot is chosen from: its x, the side the pond lies on, and the top.
struct FishingSpot {
  float end = 0, facing = 1, top = 0;
  float left = 0, right = 0;  // the free span
};
// The end of a free window top nearest to the character's centre x `c`, or none (the rock is used then).
std::optional<FishingSpot> choose_fishing_spot(const WindowList& windows, const ScreenRect& d, float c);
// The reaction window of a bite with `casts_left` casts left (10 on the first).
float bite_window(uint32_t casts_left);

const Game& fishing_game();
// The spot of a Fishing game in progress (the window top or the rock the character sits on), for the pass to bring
// the character down from it afterwards.
std::optional<GameLedge> fishing_spot(const GameSession& s);

}  // namespace zeppik::games
