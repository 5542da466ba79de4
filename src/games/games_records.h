#pragma once
// The records of a running game, sport and board ride, as the app state keeps them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/painter.h"

namespace zeppik::games {

struct GameBurst {
  float x = 0, y = 0;
  float start = 0;  // run clock
  Color32 colour{};
  bool big = false;  // reaches radius 60 instead of 32
};
inline constexpr float kBurstLife = 0.7f;

struct GamePopup {
  std::string text;
  float x = 0, y = 0;
  float start = 0;  // run clock
  Color32 colour{};
};
inline constexpr float kPopupLife = 0.9f;

// A game's own state; each game derives its own record from it.
class GameOwnState {
 public:
  virtual ~GameOwnState() = default;
};

// The running game.
struct GameSession {
  std::vector<std::size_t> displays;  // the displays that get an arcade window
  std::vector<GameBurst> bursts;
  std::vector<GamePopup> popups;
  std::vector<Vec2> clicks;  // primary presses in the arcade windows since the last update (screen points)
  uint32_t finished = 0;
  float finished_at = 0;
  std::size_t display = 0;  // the main display
  Vec2 pointer{};           // the last pointer position over an arcade window (screen points)
  std::unique_ptr<GameOwnState> state;
  float started_at = 0;
  uint32_t score = 0;
  uint32_t best_at_start = 0;
  uint32_t lives = 0;
  uint32_t hits = 0;
  uint32_t level = 1;
  uint32_t streak = 0;
  bool button_held = false;
  uint8_t game = 0;
};

// A span of a window top (or of the fishing rock) the character can stand on, in screen points.
struct GameLedge {
  float left = 0, right = 0, top = 0;
  bool operator==(const GameLedge&) const = default;
};

enum class ShotStage : uint8_t { waiting, released };
enum class BallState : uint8_t { resting, flying, none };
enum class SportPhase : uint8_t { walk_to_spot, shooting, pausing, finished };
enum class Verdict : uint8_t { pending, miss, hit };

struct PendingShot {
  float vx = 0, vy = 0, x = 0, y = 0;
};

struct SportAim {
  std::optional<Vec2> press;  // where the current drag began
  std::optional<Vec2> drag;   // the latest pointer position
  std::optional<PendingShot> pending_shot;
  bool turn_started = false;
};

class SportOwnState {
 public:
  virtual ~SportOwnState() = default;
};

struct SportSession {
  ShotStage shot_stage = ShotStage::waiting;
  float released_at = 0;
  std::optional<SportAim> aim;
  float ball_x = 0, ball_y = 0, ball_vx = 0, ball_vy = 0, ball_spin = 0;
  BallState ball_state = BallState::none;
  SportPhase phase = SportPhase::walk_to_spot;
  bool last_hit = false;
  float phase_started_at = 0;
  std::unique_ptr<SportOwnState> own;
  std::size_t display = 0;
  float side = 1;
  float target_x = 0;
  float spot_x = 0;
  float floor_y = 0;
  float started_at = 0;
  uint32_t shots_taken = 0;
  uint32_t score = 0;
  float scored_at = -10;
  bool planned_success = false;
  Verdict verdict = Verdict::pending;
  uint8_t sport = 0;
};

// The running ride.
struct RideState {
  uint32_t active = 0;
  float end_time = 0;
  float height = 0;          // the board above its floor line, negative in the air
  float vertical_speed = 0;  // negative upwards
  float spin_angle = 0;      // the figure's tilt
  float spin_rate = 0;
  float next_jump_time = 0;
  uint8_t ride_index = 0;
};

}  // namespace zeppik::games
