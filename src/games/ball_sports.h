#pragma once
// Soccer, golf and bowling: their own state records (kept by the running sport record) and their catalogue
// entries. Basketball's entry lives with the catalogue.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "src/games/sport.h"

namespace zeppik::games {

inline constexpr std::size_t kSoccer = 1, kGolf = 2, kBowling = 3;
inline constexpr int32_t kBowlingBallProp = 12, kGolfClubProp = 13;

struct SoccerState final : SportOwnState {
  bool hit_crossbar = false;
};

struct GolfState final : SportOwnState {
  std::optional<float> roll_target;  // where a drive rolls to from its first touch of the floor
  bool putting = false;
};

struct BowlingPin {
  float x = 0, y = 0, vx = 0, vy = 0, angle = 0, spin = 0;
  bool fallen = false;
};
struct BowlingState final : SportOwnState {
  std::vector<BowlingPin> pins;  // from the back row to the head pin
  uint32_t pins_hit = 0;
  float hit_at = 0;
  uint32_t knock_count = 0;
};

template <typename S>
S& sport_state_as(SportSession& s) {
  auto* p = s.own ? dynamic_cast<S*>(s.own.get()) : nullptr;
  if (!p) sport_state_fault();
  return *p;
}
template <typename S>
const S& sport_state_as(const SportSession& s) {
  auto* p = s.own ? dynamic_cast<const S*>(s.own.get()) : nullptr;
  if (!p) sport_state_fault();
  return *p;
}

// The shared launch point of soccer and golf: the hand point (shifted 2 along the facing and 9 up) with no ball
// in play, else the ball's centre.
Vec2 hand_launch_point(GameHost& host, const SportSession& s);

// The bodies several sports share; each sport overrides what it answers itself.
class SharedSportBodies : public Sport {
 public:
  void set_up(GameHost&, SportSession&) const override {}
  Vec2 launch_point(GameHost& host, const SportSession& s) const override { return hand_launch_point(host, s); }
  bool rolls_along_ground(const SportSession&) const override { return false; }
  float hold_progress() const override { return 0; }
  std::optional<float> predict_stop(const SportSession&, float, float, float, float) const override {
    return std::nullopt;
  }
  void update(GameHost&, SportSession&, const ScreenRect&, float) const override {}
  bool lost_at_side() const override { return false; }
  void after_move(GameHost&, SportSession&, Effects&, Vec2) const override {}
  void on_floor_hit(SportSession&, Effects&) const override {}
  float roll_slowdown(float vx, float dt) const override { return vx * std::exp(-1.2f * dt); }
  void ball_tick(GameHost&, SportSession&, bool, Effects&) const override {}
  void react(GameHost& host, SportSession&, bool hit) const override { default_react(*this, host, hit); }
  float pause_after(const SportSession&, bool) const override { return 1.5f; }
  bool hit_scores() const override { return true; }
  float jump_height(const SportSession&, float) const override { return 0; }
  bool dribbles() const override { return false; }
};

const Sport& soccer_sport();
const Sport& golf_sport();
const Sport& bowling_sport();


}  // namespace zeppik::games
