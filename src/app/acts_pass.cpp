#include "src/app/acts_pass.h"
#include "src/app/app_state.h"

#include <algorithm>
#include <cmath>

#include "src/acts/skydive.h"
#include "src/acts/scene_paint.h"
#include "src/acts/stage.h"
#include "src/acts/world.h"
#include "src/app/act_checks.h"
#include "src/app/chat_side.h"
#include "src/app/life_pass.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/life/life_commands.h"
#include "src/sound/act_sounds.h"

namespace zeppik {

namespace {

using acts::act::skydive;
namespace act = acts::act;

const std::vector<ScreenRect>& displays_of(const AppState& app) {
  static const std::vector<ScreenRect> fallback{ScreenRect{0, 1440, 0, 0, 900, 900}};
  return app.life_pass.displays.empty() ? fallback : app.life_pass.displays;
}

bool in_meeting(const AppState& app) {
  return app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b;
}

// The act sound rules: sound on, in Work mode only with its sounds allowed, shown, no meeting and no quiet time.
bool act_sound_may_play(const AppState& app) {
  if (!app.block.sound || app.life_pass.hidden || in_meeting(app)) return false;
  if (app.block.mode == AppMode::Work && !app.block.work_sounds) return false;
  return !app.tasks.focus_session && !work_timer_running(app);
}

void to_motion(CharacterMotion& m, uint8_t state) { set_motion(m, state); }

// A show's view of the program.
class AppShowWorld final : public acts::ShowWorld {
 public:
  explicit AppShowWorld(AppState& app) : app_(app) {}
  float now() const override { return app_.life.m.clock; }
  const std::vector<ScreenRect>& displays() const override { return displays_of(app_); }
  std::size_t current_display() const override { return app_.life.m.screen_index; }
  life::CharacterMotion& motion() override { return app_.life.m; }
  uint64_t& rng() override { return app_.rng.s; }
  // No window job of the desktop tools can be pending yet: those jobs are not part of the program.
  bool window_job_pending() const override { return false; }
  void stop_current_act() override {
    LifeCall r(app_);
    life::stop_current_act(r.c);
  }
  void drop_lifted_window() override {
    app_.controls.lifted_window = false;
    if (app_.life.m.state == MotionState::holding_up) to_motion(app_.life.m, MotionState::idle);
  }
  void update_current_screen() override {
    LifeCall r(app_);
    life::update_current_screen(r.c, false);
  }
  void settle_to_ground() override {
    LifeCall r(app_);
    life::settle_to_ground(r.c);
  }
  void start_activity(uint8_t kind, uint8_t sub) override {
    LifeCall r(app_);
    life::start_motion_activity(r.c, kind, sub);
  }
  void say_line(std::string_view text) override { say_line_str(app_, text); }
  void say_casually(std::string_view text) override { zeppik::say_casually(app_, text); }
  void play_effect(std::string_view name, float volume) override { zeppik::play_effect(app_, name, volume); }
  bool sound_may_play() const override { return act_sound_may_play(app_); }
  sound::PlayerSlot start_act_sound(sound::ActSound s, float volume) override {
    return app_.platform ? sound::start_act_sound(*app_.platform, s, volume) : sound::PlayerSlot{};
  }
  void render_act_sounds(sound::ActSoundRequests requests) override {
    if (app_.platform) sound::start_act_sound_rendering(std::move(requests));
  }

 private:
  AppState& app_;
};

acts::SkydiveState& skydive_state(AppState& app) { return app.acts.slots.get_or_create<acts::SkydiveState>(skydive); }

bool performs(const AppState& app, std::size_t n) {
  return app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == n;
}

// The take-out wrapper: the state leaves its slot while its body runs, and goes back unless a new one was started.
template <typename State, typename Body>
void drive_wrapped(AppState& app, std::size_t n, Body body, float dt) {
  State taken = app.acts.slots.take<State>(n);
  if (!acts::act_state_idle(taken)) {
    body(taken);
    app.acts.slots.put_back(n, std::move(taken));
  }
  if (!app.acts.slots.is_running<State>(n)) to_motion(app.life.m, MotionState::idle);
}

void skydive_windows(AppState& app, PassHost& host) {
  const acts::SkydiveState* s = app.acts.slots.running<acts::SkydiveState>(skydive);
  if (!s) return;
  const auto& displays = displays_of(app);
  const float now = app.life.m.clock, bx = app.life.m.x, by = app.life.m.y;
  for (std::size_t i : s->row) {
    if (i >= displays.size()) continue;
    const acts::ActWindow w = acts::build_act_window("skydive", i, displays[i]);
    app.levels.declared_windows.push_back({w.id, w.title});
    host.show_window(w.id, w.settings, [&](Painter& p) {
      acts::ScenePainter sp{p, w.origin};
      (void)sp;
      acts::paint_skydive(p, w.origin, *s, now, bx, by);
    });
    host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
    host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
  }
}

}  // namespace

// ---- the registry's operations ----

bool act_available(std::size_t n) {
  n = acts::act_index(n);
  if (n == skydive) return true;
  if (const acts::VisitorAct* v = acts::visitor_of(n)) return v->kind != acts::VisitorKind::toss;
  return false;
}

bool act_is_running(AppState& app, std::size_t n) {
  switch (acts::act_index(n)) {
    case skydive: return app.acts.slots.is_running<acts::SkydiveState>(skydive);
    default: return false;
  }
}

bool act_start(AppState& app, std::size_t n) {
  n = acts::act_index(n);
  if (n == skydive) {
    AppShowWorld w(app);
    return acts::skydive_start(w, skydive_state(app));
  }
  if (const acts::VisitorAct* v = acts::visitor_of(n)) {
    start_visitor_act(app, v->kind);
    return true;
  }
  // The other acts' bodies are not part of the program yet: they cannot start now.
  return false;
}

void act_stop(AppState& app, std::size_t n) {
  n = acts::act_index(n);
  if (n == skydive) {
    if (acts::SkydiveState* s = app.acts.slots.running<acts::SkydiveState>(skydive)) {
      AppShowWorld w(app);
      acts::skydive_stop(w, *s);
    }
  }
}

namespace {

void act_tick(AppState& app, std::size_t n, float dt) {
  if (n == skydive) {
    if (acts::SkydiveState* s = app.acts.slots.running<acts::SkydiveState>(skydive)) {
      AppShowWorld w(app);
      acts::skydive_tick(w, *s, dt);
    }
  }
}

void act_windows(AppState& app, std::size_t n, PassHost& host) {
  if (n == skydive) skydive_windows(app, host);
}

void act_drive(AppState& app, std::size_t n, float dt) {
  if (n == skydive) {
    AppShowWorld w(app);
    drive_wrapped<acts::SkydiveState>(app, skydive, [&](acts::SkydiveState& s) { acts::skydive_drive(w, s, dt); }, dt);
    return;
  }
  // Acts that never keep the character hand it back at once.
  to_motion(app.life.m, MotionState::idle);
}

}  // namespace

// ---- the walks ----

bool any_act_running(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (act_is_running(app, n)) return true;
  return false;
}

void stop_every_act(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n) act_stop(app, n);
  app.acts.slots.clear();
  if (app.life.m.state == MotionState::performing_act) to_motion(app.life.m, MotionState::falling);
}

void tick_every_act(AppState& app, float dt) {
  for (std::size_t n = 0; n < acts::kActCount; ++n) act_tick(app, n, dt);
}

void show_every_act_windows(AppState& app, PassHost& host) {
  for (std::size_t n = 0; n < acts::kActCount; ++n) act_windows(app, n, host);
}

void drive_performing_act(AppState& app, float dt) {
  if (app.life.m.state != MotionState::performing_act) return;
  act_drive(app, acts::act_index(app.life.m.kind), dt);
}

// ---- starting and stopping ----

bool start_act_exclusive(AppState& app, std::size_t n) {
  n = acts::act_index(n);
  if (!acts::act_identity(n).exclusive) return act_start(app, n);
  bool others = false;
  for (std::size_t k = 0; k < acts::kActCount && !others; ++k)
    if (k != n && acts::act_identity(k).exclusive && act_is_running(app, k)) others = true;
  for (std::size_t k = 0; k < acts::kActCount; ++k)
    if (k != n && acts::act_identity(k).exclusive && act_is_running(app, k)) act_stop(app, k);
  const bool started = act_start(app, n);
  if (started || !others) return started;
  app.acts.pending = PendingActStart{static_cast<uint8_t>(n), app.life.m.clock + 8};
  return true;
}

void retry_pending_act_start(AppState& app) {
  if (!app.acts.pending) return;
  const PendingActStart p = *app.acts.pending;
  bool exclusive_running = false;
  for (std::size_t k = 0; k < acts::kActCount && !exclusive_running; ++k)
    exclusive_running = acts::act_identity(k).exclusive && act_is_running(app, k);
  const bool expired = app.life.m.clock > p.deadline;
  if (exclusive_running || app.life.m.state != MotionState::idle) {
    if (expired) {
      app.acts.pending.reset();
      say_line_str(app, kActBusyLine);
    }
    return;
  }
  app.acts.pending.reset();
  if (!act_start(app, p.act)) say_line_str(app, kActBusyLine);
}

void start_act_from_ui(AppState& app, std::size_t n) {
  // A running game or sport would end here; neither is part of the program yet.
  if (start_act_exclusive(app, n)) return;
  {
    LifeCall r(app);
    life::stop_current_act(r.c);
  }
  app.controls.lifted_window = false;
  to_motion(app.life.m, MotionState::idle);
  if (!start_act_exclusive(app, n)) say_line_str(app, kActBusyLine);
}

void stop_all_activity(AppState& app) {
  app.chat_side->queue.clear();
  app.acts.pending.reset();
  {
    LifeCall r(app);
    life::stop_current_act(r.c);
  }
  if (app.controls.lifted_window) {
    app.controls.lifted_window = false;
    if (app.life.m.state == MotionState::holding_up) to_motion(app.life.m, MotionState::idle);
  }
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (n <= act::stone || (n >= act::sharpshooter && n <= act::broom) || n >= act::swing) act_stop(app, n);
  switch (app.life.m.state) {
    case MotionState::jumping:
    case MotionState::held:
    case MotionState::falling:
    case MotionState::hanging:
    case MotionState::thrown:
    case MotionState::at_desk:
    case MotionState::at_home: break;
    default: to_motion(app.life.m, MotionState::idle);
  }
}

bool is_anything_running(AppState& app) {
  if (any_act_running(app)) return true;
  if (app.life.chase_game || app.controls.lifted_window) return true;
  return app.life.m.state == MotionState::activity && app.life.m.kind == life::dance;
}

void stop_running_shows(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).card && act_is_running(app, n)) act_stop(app, n);
}

// ---- the executor's arms ----

void start_act_command(AppState& app, uint8_t a) {
  if (!start_act_exclusive(app, a)) say_line_str(app, kActBusyLine);
}

void surprise_me(AppState& app) {
  app.acts.next_act_time = app.life.m.clock;
  app.acts.act_forced = true;
}

void stop_weather_acts(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).weather_like) act_stop(app, n);
}

// ---- the pass's steps ----

void acts_tick_step(AppState& app, float dt) {
  // A display added, removed or moved: every act laid out on the old arrangement stops and the slots empty.
  const auto& displays = app.life_pass.displays;
  auto same = [&] {
    if (displays.size() != app.acts.arrangement.size()) return false;
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const ScreenRect &a = displays[i], &b = app.acts.arrangement[i];
      if (a.left != b.left || a.right != b.right || a.top != b.top || a.bottom != b.bottom) return false;
    }
    return true;
  };
  if (!same()) {
    if (!app.acts.arrangement.empty() && any_act_running(app)) stop_every_act(app);
    app.acts.arrangement = displays;
  }
  retry_pending_act_start(app);
  tick_every_act(app, dt);
  app.life_pass.life_in.anything_running = is_anything_running(app);
}

// ---- the figure ----

bool act_drawing(AppState& app, life::DrawInputs& in, Look& look_copy) {
  if (app.life.m.state != MotionState::performing_act) return true;
  const std::size_t n = acts::act_index(app.life.m.kind);
  const float now = app.life.m.clock, facing = app.life.m.facing;
  if (n == skydive) {
    const acts::SkydiveState* s = app.acts.slots.running<acts::SkydiveState>(skydive);
    if (!s) return true;
    const figure::Pose pose = acts::skydive_pose(*s, now);
    in.act_pose = [pose](float) { return pose; };
    in.act_tilt = acts::skydive_tilt(*s, facing, now);
    look_copy = in.look ? *in.look : Look{};
    acts::skydive_look(look_copy);
    in.look = &look_copy;
    return !acts::skydive_hides_figure(*s);
  }
  return true;
}

}  // namespace zeppik
