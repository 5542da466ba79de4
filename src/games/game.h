#pragma once
// The mouse games: the interface every game answers, the catalogue, the running game record, and what a game asks
// of the rest of the program (the host). A game keeps its positions in screen points; the arcade windows map them
// to their own points when they paint.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "shell/shapes.h"
#include "shell/shell.h"
#include "src/figure/pose.h"
#include "src/games/games_records.h"

namespace zeppik::games {

// The character's motion states the games read and set.
namespace motion {
inline constexpr uint8_t idle = 0;
inline constexpr uint8_t activity = 7;
inline constexpr uint8_t riding = 17;
inline constexpr uint8_t sport = 19;
inline constexpr uint8_t game = 20;
}  // namespace motion

// Pointer shapes a game may ask for over its windows.
enum class PlayCursor : uint8_t { none, crosshair };

// What the games area keeps in the app state (games_state.h).
struct GamesState;

// What a game needs of the program.
class GameHost {
 public:
  virtual ~GameHost() = default;
  virtual GamesState& games() = 0;
  // The run clock in seconds and one draw of the shared generator in [0, 1).
  virtual float now() const = 0;
  virtual float random() = 0;
  virtual const std::vector<ScreenRect>& displays() const = 0;
  virtual std::size_t current_display() const = 0;
  // The character: the top-left of its 150 by 170 box, facing, walking phase, motion state and timer.
  virtual Vec2 box() const = 0;
  virtual void place_box(Vec2 origin) = 0;  // refuses non-finite values
  virtual float facing() const = 0;
  virtual void set_facing(float f) = 0;
  virtual float walk_phase() const = 0;
  virtual void set_walk_phase(float p) = 0;
  virtual uint8_t motion_state() const = 0;
  virtual float motion_timer() const = 0;
  virtual void set_motion(uint8_t state, float timer) = 0;
  virtual void clear_running() = 0;
  // The box y at which the character stands on its floor.
  virtual float ground_y() const = 0;
  // The holding hand, in screen points, as the figure painter last reported it.
  virtual Vec2 hand_point() const = 0;
  // The frame time kept clamped to 0.001..0.1 s (0 before the first frame).
  virtual float last_frame_time() const = 0;
  // What keeps a game from starting, and the common stops.
  virtual bool window_job_pending() const = 0;
  virtual bool window_lift_under_way() const = 0;
  virtual void drop_window_jobs() = 0;
  virtual void stop_current_act() = 0;
  virtual void stop_running_exclusive_acts() = 0;
  virtual void stop_acts_stopped_with_games() = 0;
  // Voice and sound.
  virtual void say_line(std::string text) = 0;
  virtual void say_casually(std::string text) = 0;
  virtual void play_effect(std::string_view name, float volume) = 0;
  // The saved best scores.
  virtual std::map<std::string, uint32_t>& best_scores() = 0;

  // What some games read of the desktop: the other programs' windows (front to back) and the pointer's screen
  // position when it is known.
  virtual const WindowList& windows() const = 0;
  virtual std::optional<Vec2> pointer() const = 0;
  // The character's face: happy, or scared, until a run-clock time.
  virtual void set_happy_until(float) = 0;
  virtual void set_scared_until(float) = 0;
  // The ledge the character stands on (none: the floor), and its moves onto a spot: the hop from its box to a new
  // box position, the climb straight up (state 12) and the pull-up over an edge to a box position (state 13).
  virtual void set_perch(std::optional<GameLedge>) = 0;
  virtual void start_hop(Vec2) = 0;
  virtual void start_climb() = 0;
  virtual void start_pull_up(Vec2) = 0;
};

// Screen points to a window's points and back.
struct PointMapping {
  Vec2 offset{};  // added to a screen point
  Vec2 operator()(Vec2 p) const { return p + offset; }
};

// The interface of a mouse game, in slot order.
class Game {
 public:
  virtual ~Game() = default;
  virtual std::string_view game_title() const = 0;
  virtual std::string_view help_line() const = 0;
  virtual std::string_view intro_line() const = 0;
  virtual bool mentions_game(std::string_view text) const = 0;
  virtual std::vector<std::string_view> game_chat_lines() const = 0;
  virtual std::string_view best_score_key() const = 0;
  virtual uint32_t starting_lives() const = 0;
  virtual std::string_view end_line() const = 0;
  virtual uint32_t streak_multiplier(uint32_t streak) const = 0;
  virtual bool spans_displays() const = 0;
  virtual PlayCursor play_cursor() const = 0;
  virtual std::unique_ptr<GameOwnState> new_game_state(GameHost& host) const = 0;
  virtual void update_game(GameHost& host, GameSession& s, GameOwnState& state, const ScreenRect& d,
                           float dt) const = 0;
  virtual std::optional<std::string> status_text(GameHost& host, const GameOwnState& state) const = 0;
  virtual bool drives_character(GameHost& host, const GameOwnState& state) const = 0;
  virtual figure::Pose game_pose(GameHost& host, const GameSession& s, const GameOwnState& state, float t) const = 0;
  virtual int32_t game_held_prop(const GameSession& s, const GameOwnState& state) const = 0;
  virtual void paint_game(GameHost& host, Painter& p, const GameSession& s, const GameOwnState& state,
                          const PointMapping& map) const = 0;
};

// Stops the program: a game was handed another game's state.
[[noreturn]] void own_state_fault();

template <typename S>
S& own_state_as(GameOwnState& s) {
  auto* p = dynamic_cast<S*>(&s);
  if (!p) own_state_fault();
  return *p;
}
template <typename S>
const S& own_state_as(const GameOwnState& s) {
  auto* p = dynamic_cast<const S*>(&s);
  if (!p) own_state_fault();
  return *p;
}

// The catalogue, in game-number order; a number past its end reads as 0.
std::size_t game_count();
const Game& game_entry(std::size_t g);
// Held props the games put in the character's hands.
inline constexpr int32_t kToyGunProp = 20, kBasketProp = 14, kNoGameProp = -1;

// The shared streak rule min(streak / step, cap) + 1.
inline uint32_t stepped_multiplier(uint32_t streak, uint32_t step, uint32_t cap) {
  return std::min(streak / step, cap) + 1;
}

// Smoothstep of x clamped to [0, 1].
float smoothstep01(float x);

}  // namespace zeppik::games
