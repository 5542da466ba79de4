#pragma once
// What a show's and a game's view of the program answer alike: the run clock, the character's display, box,
// facing, walk and motion state, its ground, the window jobs, stopping the act it is in, and its lines and sound
// effects. Each view adds what is its own (the displays among them: a show falls back on one display of its own).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/app/app_state.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/life/life.h"
#include "src/tools/window_acts_state.h"

namespace zeppik {

template <class View>
class AppCharacterHost : public View {
 public:
  explicit AppCharacterHost(AppState& app) : app_(app) {}
  float now() const override { return app_.life.m.clock; }
  std::size_t current_display() const override { return app_.life.m.screen_index; }
  Vec2 box() const override { return {app_.life.m.x, app_.life.m.y}; }
  void place_box(Vec2 origin) override { life::set_point_checked(app_.life.m, origin.x, origin.y); }
  float facing() const override { return app_.life.m.facing; }
  void set_facing(float f) override { app_.life.m.facing = f; }
  float walk_phase() const override { return app_.life.m.walk_phase; }
  void set_walk_phase(float p) override { app_.life.m.walk_phase = p; }
  uint8_t motion_state() const override { return app_.life.m.state; }
  float ground_y() const override {
    LifeCall r(app_);
    return life::ground_y(r.c);
  }
  bool window_job_pending() const override { return app_.window_acts->job_pending(); }
  void stop_current_act() override {
    LifeCall r(app_);
    life::stop_current_act(r.c);
  }
  void say_line(std::string text) override { say_line_str(app_, text); }
  void say_casually(std::string text) override { zeppik::say_casually(app_, text); }
  void play_effect(std::string_view name, float volume) override { zeppik::play_effect(app_, name, volume); }

 protected:
  AppState& app_;
};

}  // namespace zeppik
