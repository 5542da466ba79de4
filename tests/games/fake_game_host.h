/*
 * Answers the games' queries from plain public fields that a test sets beforehand and reads back
 * afterwards. Calls that speak, play a sound or start a move only append to a list, raise a
 * counter or overwrite a field. Time does not pass by itself: the test advances clock and timer
 * around the steps it runs, so the same fields and seed give the same run.
 */
#pragma once
// A game host over a small scripted world: one or more displays, a character box, a seeded generator, and lists of
// what was said and played.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/games/games_state.h"
#include "src/games/game.h"

namespace zeppik::games::testing {

class FakeGameHost : public GameHost {
 public:
  GamesState state;
  float clock = 100;
  // Must stay nonzero: the shifts and xors in random() turn zero into zero, so every draw would be
  // 0.
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  std::vector<ScreenRect> screens{ScreenRect{0, 1440, 0, 25, 900, 860}};
  // Index into screens; ground_y() uses it unchecked, so a test that replaces screens must keep it
  // in range.
  std::size_t screen = 0;
  Vec2 at{600, 690};  // the box's top-left: on the floor (860 - 170)
  float face = 1;
  float phase = 0;
  uint8_t state_ = 0;
  float timer = 0;
  bool running = true;
  Vec2 hand_offset{100, 80};
  float frame_time = 1.0f / 60;
  bool job = false, lift = false;
  std::vector<std::string> lines, casual, effects;
  std::map<std::string, uint32_t> best;
  int exclusive_stops = 0, game_stops = 0;

  GamesState& games() override { return state; }
  float now() const override { return clock; }
  // A xorshift step whose top 24 bits are scaled by 2^-24, which a float holds exactly, so the
  // result is at least 0 and stays below 1.
  float random() override {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<float>(seed >> 40) * (1.0f / 16777216.0f);
  }
  const std::vector<ScreenRect>& displays() const override { return screens; }
  std::size_t current_display() const override { return screen; }
  Vec2 box() const override { return at; }
  // One non-finite coordinate rejects the whole move, so the box keeps its last good position.
  void place_box(Vec2 o) override {
    if (std::isfinite(o.x) && std::isfinite(o.y)) at = o;
  }
  float facing() const override { return face; }
  void set_facing(float f) override { face = f; }
  float walk_phase() const override { return phase; }
  void set_walk_phase(float p) override { phase = p; }
  uint8_t motion_state() const override { return state_; }
  float motion_timer() const override { return timer; }
  void set_motion(uint8_t s, float t) override {
    state_ = s;
    timer = t;
  }
  void clear_running() override { running = false; }
  // Top of the box when standing: on the default display 860 - 170 = 690, matching the starting
  // place.
  float ground_y() const override { return screens[screen].usable_bottom - 170; }
  Vec2 hand_point() const override { return at + hand_offset; }
  float last_frame_time() const override { return frame_time; }
  bool window_job_pending() const override { return job; }
  bool window_lift_under_way() const override { return lift; }
  void drop_window_jobs() override { job = lift = false; }
  // Only the motion state returns to 0; the timer keeps its value.
  void stop_current_act() override {
    if (state_ != 0) state_ = 0;
  }
  void stop_running_exclusive_acts() override { ++exclusive_stops; }
  void stop_acts_stopped_with_games() override { ++game_stops; }
  void say_line(std::string text) override { lines.push_back(std::move(text)); }
  void say_casually(std::string text) override { casual.push_back(std::move(text)); }
  void play_effect(std::string_view name, float) override { effects.emplace_back(name); }
  std::map<std::string, uint32_t>& best_scores() override { return best; }
  // A bare desktop: no other windows, the pointer unknown; the face and the moves are counted.
  const WindowList& windows() const override { return no_windows; }
  std::optional<Vec2> pointer() const override { return std::nullopt; }
  void set_happy_until(float t) override { face_holds.push_back(t); }
  void set_scared_until(float t) override { face_holds.push_back(-t); }
  void set_perch(std::optional<GameLedge>) override { ++perch_changes; }
  void start_hop(Vec2) override { ++moves_started; }
  void start_climb() override { ++moves_started; }
  void start_pull_up(Vec2) override { ++moves_started; }

  // A member because windows() returns a reference, which must outlive the call.
  WindowList no_windows;
  std::vector<float> face_holds;  // happy until t, scared until -t
  int perch_changes = 0, moves_started = 0;
};

}  // namespace zeppik::games::testing
