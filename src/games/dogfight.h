#pragma once
// Dogfight: the user's fighter follows the pointer over every display of the row and fires while the button is
// held; waves of bandits fly in from the sides, shoot back and drop parachute power-ups when shot down.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

struct PlayerPlane {
  float x = 0, y = 0, heading = 0, speed = 0;
  int32_t armour = 6, max_armour = 6;
  float next_fire = 0, last_hit = -10;
};

struct Bandit {
  float x = 0, y = 0, heading = 0, speed = 0;
  int32_t hp = 0, max_hp = 0;
  float next_shot = 0, evade_until = 0, last_hit = -10;
  bool entered = false;
};

struct Bullet {
  float x = 0, y = 0, vx = 0, vy = 0, fired = 0;
  uint32_t damage = 1;
  bool friendly = false;
};

struct FallingPlane {
  float x = 0, y = 0, vx = 0, vy = 0, angle = 0, spin = 0;
  uint8_t kind = 0;  // 0 bandit, 1 player
};

struct SmokePuff {
  float x = 0, y = 0, born = 0;
};
struct Cloud {
  float x = 0, y = 0, radius = 0, drift = 0;
};

enum PowerUpKind : uint8_t { repair = 0, guns = 1, rapid = 2, shield = 3, spare_plane = 4 };
struct PowerUp {
  float x = 0, y = 0, dropped = 0;
  uint8_t kind = repair;
};

struct DogfightState final : GameOwnState {
  std::vector<Bandit> bandits;
  std::vector<Bullet> bullets;
  std::vector<FallingPlane> falling;
  std::vector<SmokePuff> smoke;
  std::vector<Cloud> clouds;
  std::vector<PowerUp> power_ups;
  std::optional<float> wave_cleared_at;
  std::optional<PlayerPlane> plane;
  float wave_start = 0;
  float respawn_at = 0;
  float invulnerable_until = 0;
  float next_line_at = 0;
  float last_kill = -10;
  float last_shot = -10;
  uint32_t gun_level = 1;
  float rapid_until = 0;
  float shield_until = 0;
  bool wave_spawned = false;
};

struct GunGrade {
  std::string_view name;
  uint32_t barrels, damage;
  float interval, spread;
};
// The grade of a gun level (0 reads as 1, above 6 as 6).
const GunGrade& gun_grade(uint32_t level);

struct PlayArea {
  float left = 0, top = 0, right = 0, bottom = 0;
};
// The play rectangle over the game's displays that still exist.
PlayArea play_area(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& list);
// The clouds over a row of displays from `left` to `right`, under the display (top, bottom).
std::vector<Cloud> make_clouds(GameHost& host, float left, float right, float top, float bottom);
std::string dogfight_status(const DogfightState& g, float now);

// The shape painters, in window points.
void draw_plane(Painter& p, uint8_t kind, bool falling, Vec2 at, float angle, float flash);
void draw_power_up(Painter& p, uint8_t kind, Vec2 at, float now);
std::array<Vec2, 13> canopy_points(float c, float y);

const Game& dogfight_game();

}  // namespace zeppik::games
