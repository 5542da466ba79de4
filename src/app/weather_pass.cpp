/*
 * Connects the weather engine to the rest of the app: AppWeatherHost answers the engine's
 * questions from AppState and turns its requests into speech, sounds, props and activities. Steps,
 * starts and stops of an effect build a short-lived Call, which pairs that host with the shared
 * app.weather, and hand it to an engine function. Water depth and walking speed flow on to life
 * through life_pass.life_in, while the looping sound goes to playback only after a change check.
 * Nothing is kept here between calls; the state sits in AppState.
 */
#include "src/app/weather_pass.h"
#include "src/app/weather_ops.h"

#include <ctime>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/games_ops.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/chat/talk_small.h"
#include "src/modes/homes/home_life.h"
#include "src/sound/playback.h"
#include "src/weather/engine.h"
#include "src/weather/paint.h"
#include "src/weather/weather_commands.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

// Holds only a reference to AppState, so making one is cheap and several may exist at once, but
// none may outlive the app state.
class AppWeatherHost final : public weather::WeatherHost {
 public:
  explicit AppWeatherHost(AppState& app) : app_(app) {}

  float now() const override { return app_.life.m.clock; }
  uint64_t& rng() override { return app_.rng.s; }
  const std::vector<ScreenRect>& displays() const override { return life::screens_of(app_.life_pass.life_in); }
  const ScreenRect& current_display() const override {
    return life::current_screen(app_.life, app_.life_pass.life_in);
  }
  const WindowList& windows() const override { return app_.life_pass.windows; }
  // Built from the pass's wall time rather than a fresh clock reading, so callers within a pass
  // agree on the date. localtime_r fills the local struct instead of the C library's shared
  // buffer.
  std::tm local_time() const override {
    const std::time_t t = static_cast<std::time_t>(pass_wall_seconds(app_));
    std::tm local{};
    localtime_r(&t, &local);
    return local;
  }
  life::CharacterMotion& motion() override { return app_.life.m; }
  bool character_free() const override { return is_character_free(app_); }
  // The comparison is strict: with talking_until at 12.0, a clock of 11.9 counts as speaking and
  // 12.0 no longer does.
  bool speaking() const override { return app_.life.m.clock < app_.say.talking_until; }
  bool no_activity() const override { return motion_is(app_.life.m, MotionState::idle); }
  bool fetch_or_ball() const override { return app_.life_pass.life_in.dock_fetch_running || app_.companions.ball; }
  bool sheltered() const override { return homes::character_inside(app_.home, app_.life.m); }
  bool on_water_ride() const override { return ride_on_water(app_); }
  // Every condition must hold, so a single one, such as a running work timer or a waiting chat
  // request, is enough to refuse.
  bool seasonal_allowed() const override {
    return is_lively(app_) && !work_timer_running(app_) && !is_quiet(app_) && !app_.block.calm_start &&
           !play_holds_character(app_) && !chat_request_waiting(app_);
  }
  void say_casually(std::string text) override { zeppik::say_casually(app_, text); }
  void play_effect(std::string_view name, float volume) override { zeppik::play_effect(app_, name, volume); }
  void start_activity(uint8_t kind, uint8_t sub) override {
    LifeCall call(app_);
    life::start_motion_activity(call.c, kind, sub);
  }
  void stop_current_act() override {
    LifeCall call(app_);
    life::stop_current_act(call.c);
  }
  void update_current_screen() override {
    LifeCall call(app_);
    life::update_current_screen(call.c, false);
  }
  uint32_t held_prop() const override { return app_.life.holding.held.kind; }
  // Replaces whatever is held without looking; a caller that must not take a prop away asks
  // held_prop first. The second value of the prop is always 0 here.
  void hold_prop(uint32_t prop, float until) override {
    app_.life.holding.held = life::HeldPropValue{prop, 0};
    app_.life.holding.put_away_at = until;
  }
  void add_dust(const life::DustParticle& p) override { app_.life.particles.push_back(p); }

 private:
  AppState& app_;
};

// The host must stay declared before c: members are initialised in declaration order, and c is
// built from the host.
struct Call {
  explicit Call(AppState& app) : host(app), c{*app.weather, host} {}
  AppWeatherHost host;
  weather::WeatherCall c;
};

// Work mode silences the weather only while work_sounds is off; a focus session, a meeting or a
// hidden character silences it in any mode. For example, Work with work_sounds on may play, but
// not once a focus session starts.
bool sound_may_play(const AppState& app) {
  const bool quiet_mode = app.block.mode == AppMode::Work && !app.block.work_sounds;
  return app.block.sound && !quiet_mode && !app.tasks.focus_session.has_value() && !app.life_pass.life_in.meeting_a &&
         !app.tasks.calendar_meeting && app.block.sound_fx && !app.life_pass.hidden;
}

}  // namespace

std::unique_ptr<weather::WeatherHost> make_weather_host(AppState& app) { return std::make_unique<AppWeatherHost>(app); }

void weather_particles_pass_step(AppState& app, float dt) {
  Call k(app);
  weather::weather_particles_step(k.c, dt);
}

// The water depth is copied after comfort_step, so life gets the depth as this step left it.
void flood_and_comfort_step(AppState& app, float dt) {
  Call k(app);
  weather::comfort_step(k.c, dt);
  life::LifeInputs& in = app.life_pass.life_in;
  in.flood_level = app.weather->water_depth;
  // The effect is given a direction of exactly 1 or -1: a facing of 0 counts as 1, and -0.3
  // becomes -1. With no effect the factor is cleared, or the last effect's walking speed would
  // linger.
  if (const weather::WeatherEffect* e = weather::running_effect(*app.weather))
    in.weather_walk_factor = e->walk_factor(app.life.m.facing >= 0 ? 1.0f : -1.0f);
  else
    in.weather_walk_factor.reset();
}

// Whether sound is allowed goes into the wanted ambience, so muting is handled as a change like
// any other. Without a platform the comparison is still made and only playback is skipped.
void weather_ambience_step(AppState& app) {
  const auto wanted = weather::wanted_ambience(*app.weather, sound_may_play(app), app.block.fx_volume);
  if (weather::ambience_changed(*app.weather, wanted) && app.platform) sound::set_ambience(app.platform, wanted);
}

void stop_weather_ambience(AppState& app) {
  if (weather::ambience_changed(*app.weather, std::nullopt) && app.platform)
    sound::set_ambience(app.platform, std::nullopt);
}

// Stops the loop here as well, instead of leaving it to the next weather_ambience_step.
void end_weather_for_hiding(AppState& app) {
  Call k(app);
  weather::stop_running_weather(k.c);
  stop_weather_ambience(app);
}

// Leaves the loop alone; weather_ambience_step picks up the change when it next runs.
void end_running_weather(AppState& app) {
  Call k(app);
  weather::stop_running_weather(k.c);
}

void start_weather_command(AppState& app, const chat::cmd::StartWeather& c) {
  Call k(app);
  weather::start_weather(k.c, c);
}

void stop_weather_command(AppState& app, const chat::cmd::StopWeather& c) {
  Call k(app);
  weather::stop_weather(k.c, c);
}

bool start_weather_act_now(AppState& app) {
  Call k(app);
  return weather::start_weather_act(k.c);
}

float weather_act_weight_now(const AppState& app) {
  // The host stores a mutable reference, hence the cast. Declaring the host const limits this
  // function to its const questions, and only local_time is asked.
  const AppWeatherHost host(const_cast<AppState&>(app));
  // Stopped by the user today: the weather act is not drawn by chance again.
  if (weather::weather_held_off(*app.weather, host.local_time())) return 0;
  return weather::weather_act_weight(host.local_time());
}

// The flood depth is given whether or not an effect runs. A running effect without a line of its
// own still sets weather_running and leaves the description unset.
chat::SmallTalkScene AppChatHost::small_talk_scene() const {
  chat::SmallTalkScene scene;
  scene.flood_depth = app_.weather->water_depth;
  if (const weather::WeatherEffect* e = weather::running_effect(*app_.weather)) {
    scene.weather_running = true;
    if (const auto line = e->now_line()) scene.weather_description = std::string(*line);
  }
  return scene;
}

// The last argument is the display's top left corner in desktop coordinates: a display starting at
// left 1920 and top 0 passes (1920, 0).
void paint_weather_overlay(AppState& app, Painter& p, const ScreenRect& d) {
  AppWeatherHost host(app);
  weather::paint_weather(*app.weather, host, p, d, Vec2{d.left, d.top});
}

void set_sky_cut_to_outline(AppState& app, bool cut) { app.weather->sky_cut_to_outline = cut; }
bool sky_cut_to_outline(const AppState& app) { return app.weather->sky_cut_to_outline; }

void start_seasonal_weather(AppState& app, std::uint8_t effect) {
  Call k(app);
  weather::start_seasonal_weather(k.c, effect);
}

// The chat's requests carried out here: the weather.
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartWeather& a) { start_weather_command(app, a); }

}  // namespace zeppik
