#pragma once
// The scripted game host with a desktop around it: other windows, the pointer, the character's perch and face
// timers, and its moves onto a spot, which `move_frame` carries out the way desktop life does.
#include <optional>
#include <vector>

#include "tests/games/fake_game_host.h"

namespace zeppik::games::testing {

class WorldHost : public FakeGameHost {
 public:
  WindowList window_list;
  std::optional<Vec2> pointer_at;
  std::optional<GameLedge> perch;
  float happy_until = 0, scared_until = 0;
  Vec2 move_to{};
  float move_time = 0;

  const WindowList& windows() const override { return window_list; }
  std::optional<Vec2> pointer() const override { return pointer_at; }
  void set_happy_until(float t) override { happy_until = t; }
  void set_scared_until(float t) override { scared_until = t; }
  void set_perch(std::optional<GameLedge> l) override { perch = l; }
  void start_hop(Vec2 to) override {
    if (std::abs(to.x - at.x) > 1) face = to.x > at.x ? 1.0f : -1.0f;
    set_motion(14, 0);
    move_to = to;
    move_time = 0;
  }
  float ground_y() const override { return perch ? perch->top - 165 : FakeGameHost::ground_y(); }
  void start_climb() override { set_motion(12, 0); }
  void start_pull_up(Vec2 to) override {
    set_motion(13, 0);
    move_to = to;
    move_time = 0;
  }
  // One frame of the character's own motion: climbing rises 80 points a second; a hop or a pull-up lands after
  // 0.9 s; the game motion keeps it on its perch or floor.
  void move_frame(float dt) {
    if (state_ == 12) at.y -= 80 * dt;
    if (state_ == 13 || state_ == 14) {
      move_time += dt;
      if (move_time >= 0.9f) {
        at = move_to;
        set_motion(0, 0);
      }
    }
    if (state_ == 20) timer += dt;
  }
};

}  // namespace zeppik::games::testing
