/*
 * Lets the ride rules act on the character without knowing the app state: they call a host, which
 * turns each call into a read or change of the motion, weather, particles or speech. A ride is
 * started after a check, stepped once a frame, and its look is then copied into the draw inputs.
 * The ride's own state stays in app.games between frames.
 */
#include "src/app/rides_pass.h"
#include "src/app/games_ops.h"

#include "src/app/app_state.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/weather_ops.h"
#include "src/weather/engine.h"
#include "src/games/games_state.h"
#include "src/tools/window_acts.h"

namespace zeppik {

namespace {

// Keeps nothing but a reference to the app state, so a host can be made afresh for each call but
// must not outlive that state.
class AppRideHost final : public games::RideHost {
 public:
  explicit AppRideHost(AppState& app) : app_(app) {}
  games::RideState& ride() override { return app_.games->ride; }
  float now() const override { return app_.life.m.clock; }
  float random() override { return app_.rng.next_unit(); }
  uint8_t motion_state() const override { return app_.life.m.state; }
  void set_motion(uint8_t state) override { zeppik::set_motion(app_.life.m, state); }
  void start_hop(float vertical_speed) override {
    zeppik::set_motion(app_.life.m, MotionState::jumping, vertical_speed);
    // Cleared after the state change, so the hop starts from zero whatever the change left here.
    app_.life.m.f[0] = 0;
  }
  bool window_job_pending() const override { return app_.window_acts->job_pending(); }
  void stop_current_act() override {
    LifeCall r(app_);
    life::stop_current_act(r.c);
  }
  Vec2 box() const override { return {app_.life.m.x, app_.life.m.y}; }
  // The present x goes back in unchanged: a ride moves the box only up or down here.
  void set_box_y(float y) override { life::set_point_checked(app_.life.m, app_.life.m.x, y); }
  float facing() const override { return app_.life.m.facing; }
  void walk_step(float distance) override {
    LifeCall r(app_);
    life::walk_step(r.c, distance);
  }
  void update_current_display() override {
    LifeCall r(app_);
    life::update_current_screen(r.c, false);
  }
  float ground_y() override {
    LifeCall r(app_);
    return life::ground_y(r.c);
  }
  float display_bottom() const override {
    return life::current_screen(app_.life, app_.life_pass.life_in).usable_bottom;
  }
  bool snow_falling() const override {
    return app_.weather->running && app_.weather->effect == weather::fx::snow;
  }
  // The snow starts as any start of the weather does: a running effect is ended through its end hook first.
  void start_snow(float seconds) override {
    // The weather call works through this host, so it has to live until both steps below are done.
    const std::unique_ptr<weather::WeatherHost> host = make_weather_host(app_);
    weather::WeatherCall c{*app_.weather, *host};
    weather::stop_running_weather(c);
    weather::start_effect(c, weather::fx::snow, seconds);
  }
  float water_depth() const override { return app_.weather->water_depth; }
  void add_spray(const games::Spray& s) override {
    life::DustParticle p;
    p.kind = 3;
    p.x = s.x, p.y = s.y, p.vx = s.vx, p.vy = s.vy;
    // Stamped with the same clock that now() gives the ride.
    p.start = app_.life.m.clock;
    p.life = 0.6f;
    p.colour = s.colour;
    app_.life.particles.push_back(p);
  }
  void say_casually(std::string text) override { zeppik::say_casually(app_, text); }
  void say_line(std::string text) override { say_line_str(app_, text); }
  void play_effect(std::string_view name, float volume) override { zeppik::play_effect(app_, name, volume); }

 private:
  AppState& app_;
};

}  // namespace

std::unique_ptr<games::RideHost> make_ride_host(AppState& app) { return std::make_unique<AppRideHost>(app); }

bool start_ride_command(AppState& app, uint8_t ride) {
  AppRideHost host(app);
  if (!games::ride_can_start(host)) return false;
  games::start_ride(host, ride);
  return true;
}

void ride_motion_step(AppState& app, float dt) {
  // Either sign of a ride is enough to go on: after start_hop the state is jumping, yet a ride
  // with a nonzero active is still stepped.
  if (app.life.m.state != MotionState::riding && app.games->ride.active == 0) return;
  AppRideHost host(app);
  games::ride_step(host, dt);
}

void fill_ride_draw_inputs(AppState& app, life::DrawInputs& in) {
  const std::optional<games::RideLook> look = games::ride_look(app.games->ride, app.life.m.clock);
  if (!look || app.life.m.state != MotionState::riding) return;
  const uint8_t k = app.games->ride.ride_index;
  // The index is captured by value, so the pose function holds no reference to the app state.
  in.ride_pose = [k](float t) { return games::ride_entry(k).ride_pose(t); };
  in.ride_tilt = look->tilt;
  in.game_prop = life::HeldPropValue{look->prop, 0};
}

}  // namespace zeppik
