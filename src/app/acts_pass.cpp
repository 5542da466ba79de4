#include "src/app/acts_pass.h"
#include "src/app/app_state.h"
#include "src/app/desk_tools_pass.h"
#include "src/app/sharpshooter_pass.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src/acts/custom_show.h"
#include "src/acts/skydive.h"
#include "src/app/companions_ops.h"
#include "src/app/sets_pass.h"
#include "src/companions/companions.h"
#include "src/app/window_tools_pass.h"
#include "src/acts/kit/stage_paint.h"
#include "src/acts/shows/bandit.h"
#include "src/acts/shows/bmx.h"
#include "src/acts/shows/cannon.h"
#include "src/acts/shows/concert.h"
#include "src/acts/shows/diving.h"
#include "src/acts/shows/eagle.h"
#include "src/acts/shows/kaiju.h"
#include "src/acts/shows/magic.h"
#include "src/acts/shows/rocket.h"
#include "src/acts/shows/stone.h"
#include "src/acts/shows/swing.h"
#include "src/acts/shows/tightrope.h"
#include "src/acts/shows/tornado.h"
#include "src/acts/stage.h"
#include "src/acts/trip.h"
#include "src/app/act_checks.h"
#include "src/app/chat_side.h"
#include "src/app/games_pass.h"
#include "src/app/home_pass.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/weather_pass.h"
#include "src/life/life_commands.h"
#include "src/weather/engine.h"
#include "src/sound/act_sounds.h"
#include "src/sound/playback.h"
#include "src/app/levels_state.h"
#include "src/app/session_ops.h"
#include "src/games/games_state.h"
#include "src/modes/state.h"
#include "src/app/carry_out.h"
#include "src/app/modes_pass.h"
#include "src/chat/command.h"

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
class AppShowHost final : public acts::SetHost {
 public:
  explicit AppShowHost(AppState& app) : app_(app) {}
  float now() const override { return app_.life.m.clock; }
  uint64_t& rng() override { return app_.rng.s; }
  const std::vector<ScreenRect>& displays() const override { return displays_of(app_); }
  std::size_t current_display() const override { return app_.life.m.screen_index; }
  Vec2 box() const override { return {app_.life.m.x, app_.life.m.y}; }
  void place_box(Vec2 origin) override { life::set_point_checked(app_.life.m, origin.x, origin.y); }
  float facing() const override { return app_.life.m.facing; }
  void set_facing(float f) override { app_.life.m.facing = f; }
  float walk_phase() const override { return app_.life.m.walk_phase; }
  void set_walk_phase(float p) override { app_.life.m.walk_phase = p; }
  uint8_t motion_state() const override { return app_.life.m.state; }
  uint8_t motion_act() const override { return app_.life.m.kind; }
  void set_motion(uint8_t state, uint8_t act) override {
    zeppik::set_motion(app_.life.m, state);
    if (state == MotionState::performing_act) app_.life.m.kind = act;
  }
  float ground_y() const override {
    LifeCall r(app_);
    return life::ground_y(r.c);
  }
  void settle_to_ground() override {
    LifeCall r(app_);
    life::settle_to_ground(r.c);
  }
  void update_current_screen() override {
    LifeCall r(app_);
    life::update_current_screen(r.c, false);
  }
  void start_motion_activity(uint8_t kind, uint8_t sub) override {
    LifeCall r(app_);
    life::start_motion_activity(r.c, kind, sub);
  }
  float last_frame_time() const override { return app_.controls.input.dt; }
  bool window_job_pending() const override { return app_.window_acts->job_pending(); }
  void stop_current_act() override {
    LifeCall r(app_);
    life::stop_current_act(r.c);
  }
  void release_lifted_window() override {
    app_.controls.lifted_window = false;
    if (app_.life.m.state == MotionState::holding_up) to_motion(app_.life.m, MotionState::idle);
  }
  void clear_window_ledge() override { app_.life.m.ledge.reset(); }
  void say_line(std::string text) override { say_line_str(app_, text); }
  void say_casually(std::string text) override { zeppik::say_casually(app_, text); }
  void play_effect(std::string_view name, float volume) override { zeppik::play_effect(app_, name, volume); }
  bool sound_may_play() const override { return act_sound_may_play(app_); }
  void prepare_act_sounds(sound::ActSoundRequests requests) override {
    if (app_.platform) sound::start_act_sound_rendering(std::move(requests));
  }
  sound::PlayerSlot start_act_sound(sound::ActSound s, float volume) override {
    return app_.platform ? sound::start_act_sound(*app_.platform, s, volume) : sound::PlayerSlot{};
  }
  bool perched_on_window() const override { return app_.life.perch.has_value(); }
  bool at_desk() const override {
    return app_.modes->desk.has_value() || app_.life.m.state == MotionState::at_desk;
  }
  bool act_running(uint8_t act) override { return act_is_running(app_, act); }
  void startle_until(float until) override { app_.life.m.alarmed_until = until; }
  void throw_character(Vec2 v, float angle, float tumble) override {
    zeppik::set_motion(app_.life.m, MotionState::thrown);
    app_.life.m.timer = v.x;
    app_.life.m.f = {v.y, angle, tumble, 0, 0, 0};
  }
  void play_voice(std::string_view text, std::string_view voice) override {
    if (!app_.platform || app_.life_pass.hidden) return;
    const sound::SoundRules rules{app_.block.sound, static_cast<uint8_t>(app_.block.mode), app_.block.work_sounds,
                                  app_.tasks.focus_session.has_value(), app_.life_pass.life_in.meeting_a,
                                  app_.tasks.calendar_meeting};
    sound::play_voice_sound_if_on(app_.platform, rules, text, voice);
  }
  const WindowList& windows() const override { return app_.life_pass.windows; }
  std::optional<acts::StandingLedge> window_ledge() const override {
    if (!app_.life.m.ledge) return std::nullopt;
    const life::Ledge& l = *app_.life.m.ledge;
    return acts::StandingLedge{l.left, l.right, l.top};
  }
  uint32_t best_score(std::string_view key) const override {
    const auto it = app_.block.best_scores.find(std::string(key));
    return it == app_.block.best_scores.end() ? 0 : it->second;
  }
  void set_best_score(std::string_view key, uint32_t score) override {
    app_.block.best_scores[std::string(key)] = score;
  }
  bool may_pull_windows() const override { return app_.block.lasso_windows; }
  void set_running(bool on) override { app_.life.m.run = on; }
  void end_driving() override {
    if (!app_.controls.drive_input) return;
    app_.controls.drive_input.reset();
    app_.life.m.run = false;
    if (app_.life.m.state == MotionState::driving) to_motion(app_.life.m, MotionState::idle);
  }
  std::optional<acts::HaulJob> start_window_haul(const acts::HaulPlan& plan) override {
    if (!app_.platform) return std::nullopt;
    return acts::start_window_haul(app_.platform, plan);
  }
  void smile_until(float until) override { app_.life.m.smile_until = until; }
  void hop_to(Vec2 box, std::optional<acts::StandingLedge> perch) override {
    if (perch)
      app_.life.m.ledge = life::Ledge{perch->left, perch->right, perch->top};
    else
      app_.life.m.ledge.reset();
    LifeCall r(app_);
    life::start_hop_to(r.c, box.x, box.y);
  }
  bool jump_to_next_display(float direction, float least_speed) override {
    LifeCall r(app_);
    const auto next = life::adjacent_screen(r.c.s, r.c.in, direction);
    if (!next) return false;
    app_.life.m.ledge.reset();
    app_.life.m.facing = direction > 0 ? 1.0f : -1.0f;
    life::start_screen_jump(r.c, *next, least_speed);
    return true;
  }
  void add_dust(const Dust& d) override {
    app_.life.particles.push_back(
        life::DustParticle{d.kind, d.at.x, d.at.y, d.velocity.x, d.velocity.y, app_.life.m.clock, d.life, d.colour});
  }
  bool desktop_life_on() const override { return app_.block.desktop_life; }
  companions::CompanionsState& companions() override { return app_.companions; }
  void friend_arrives() override {
    CompanionCall call(app_);
    companions::friend_arrives(call.x);
  }
  void friend_leaves() override {
    CompanionCall call(app_);
    companions::friend_leaves(call.x);
  }
  std::vector<acts::GuestCharacter>& guests() override { return app_.acts->guests; }

 private:
  AppState& app_;
};

acts::SkydiveState& skydive_state(AppState& app) { return app.acts->slots.get_or_create<acts::SkydiveState>(skydive); }

acts::TripState& trip_state(AppState& app) { return app.acts->slots.get_or_create<acts::TripState>(act::trip); }

bool on_ledge(const AppState& app) { return app.life.m.ledge.has_value(); }

// The edge chance may become a trip: quiet times allow one, the character is free and not talking, strolling or
// playing with the pointer, and it is not at home.
bool may_take_trip(const AppState& app) {
  const auto& m = app.life.m;
  const float now = m.clock;
  if (!quiet_check(app, kQuietTrips) || !is_character_free(app) || app.say.talking_until > now) return false;
  if (m.walk_style == 1 || app.life.flee_until > now || app.life.follow_until > now) return false;
  const uint8_t phase = homes::home_phase(app);
  return !homes::home_placed(app) || phase == 2 || phase == 3;
}

bool performs(const AppState& app, std::size_t n) {
  return app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == n;
}

// The take-out wrapper: the state leaves its slot while its body runs, and goes back unless a new one was started.
template <typename State, typename Body>
void drive_wrapped(AppState& app, std::size_t n, Body body, float dt) {
  State taken = app.acts->slots.take<State>(n);
  if (!acts::act_state_idle(taken)) {
    body(taken);
    app.acts->slots.put_back(n, std::move(taken));
  }
  if (!app.acts->slots.is_running<State>(n)) to_motion(app.life.m, MotionState::idle);
}

void skydive_windows(AppState& app, PassHost& host) {
  const acts::SkydiveState* s = app.acts->slots.running<acts::SkydiveState>(skydive);
  if (!s || !display_wide_window_allowed(app)) return;
  const auto& displays = displays_of(app);
  const float now = app.life.m.clock, bx = app.life.m.x, by = app.life.m.y;
  for (std::size_t i : s->row) {
    if (i >= displays.size()) continue;
    const acts::ActWindow w = acts::build_act_window("skydive", i, displays[i]);
    app.levels->declared_windows.push_back({w.id, w.title});
    if (Context* ctx = host.ui_context()) ctx->set_paint_every(w.id, kStagePaintInterval);
    host.show_window(w.id, w.settings, [&](Painter& p) {
      acts::StagePainter sp{p, w.origin, [&host](std::string_view t, float size) { return host.text_size(t, size).x; },
                            stage_above(app, host)};
      acts::paint_skydive(sp, *s, now, {bx, by});
    });
    host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
    host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
  }
}

}  // namespace

// ---- the registry's operations ----

namespace {

using acts::BanditState;
using acts::BmxState;
using acts::CannonState;
using acts::ConcertState;
using acts::EagleState;
using acts::KaijuState;
using acts::RocketState;
using acts::StoneState;
using acts::SwingState;
using acts::TightropeState;
using acts::TornadoState;
using acts::DivingState;
using acts::MagicState;
using acts::SkydiveState;
constexpr std::size_t kConcert = act::concert, kMagic = act::magic, kDiving = act::diving;
constexpr std::size_t kBmx = act::bmx, kSwing = act::swing, kTightrope = act::tightrope, kKaiju = act::kaiju;
constexpr std::size_t kTornado = act::tornado, kBandit = act::bandit;
constexpr std::size_t kStone = act::stone, kEagle = act::eagle, kRocket = act::rocket, kCannon = act::cannon;
constexpr std::size_t kCustom = act::custom_show;
using acts::CustomShowState;


// The acts of this layer whose bodies keep a state of their own type in their slot.
bool own_show(std::size_t n) {
  return n == kBmx || n == kConcert || n == kMagic || n == kDiving || n == kStone || n == kEagle || n == kRocket ||
         n == kCannon || n == kSwing || n == kTightrope || n == kKaiju || n == kTornado || n == kBandit;
}
constexpr std::size_t kHand = act::window_hand;

template <typename State>
State* running_state(AppState& app, std::size_t n) {
  return app.acts->slots.running<State>(n);
}

// Shows one stage window of an act on display `index` and paints it.
template <typename Paint>
void stage_window(AppState& app, PassHost& host, std::string_view key, std::size_t index, Paint paint) {
  const auto& displays = displays_of(app);
  if (index >= displays.size()) return;
  if (!display_wide_window_allowed(app)) return;
  const acts::ActWindow w = acts::build_act_window(key, index, displays[index]);
  app.levels->declared_windows.push_back({w.id, w.title});
  if (Context* ctx = host.ui_context()) ctx->set_paint_every(w.id, kStagePaintInterval);
  host.show_window(w.id, w.settings, [&](Painter& p) {
    acts::StagePainter sp{p, w.origin, [&host](std::string_view t, float size) { return host.text_size(t, size).x; },
                          stage_above(app, host)};
    paint(sp, displays[index]);
  });
  host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
  host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
}

void trip_windows(AppState& app, PassHost& host) {
  const acts::TripState* s = app.acts->slots.running<acts::TripState>(act::trip);
  if (!s) return;
  const float now = app.life.m.clock;
  Look look = app.block.look;
  weather::weather_look(*app.weather, now, look);
  const acts::TripFigure fig{look, app.life.m.smile_until > now};
  const acts::TripRun& run = *s->run;
  for (std::size_t i : run.row)
    stage_window(app, host, "trip", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
      acts::paint_trip(sp, d, run, now, fig);
    });
}

}  // namespace

bool act_available(std::size_t n) {
  n = acts::act_index(n);
  if (n == skydive || own_show(n) || n == act::weather || n == kHand || n == act::trip) return true;
  if (n == kCustom) return true;
  if (n == act::gadgets || n == act::broom) return true;
  if (const acts::VisitorAct* v = acts::visitor_of(n)) {
    switch (v->kind) {
      case acts::VisitorKind::bird:
      case acts::VisitorKind::butterfly:
      case acts::VisitorKind::airplane:
      case acts::VisitorKind::spider:
      case acts::VisitorKind::phone:
      case acts::VisitorKind::sport: return true;
      default: return false;
    }
  }
  return false;
}

bool act_is_running(AppState& app, std::size_t n) {
  switch (acts::act_index(n)) {
    case skydive: return app.acts->slots.is_running<SkydiveState>(skydive);
    case kConcert: return app.acts->slots.is_running<ConcertState>(kConcert);
    case kMagic: return app.acts->slots.is_running<MagicState>(kMagic);
    case kDiving: return app.acts->slots.is_running<DivingState>(kDiving);
    case kBmx: return app.acts->slots.is_running<BmxState>(kBmx);
    case kSwing: return app.acts->slots.is_running<SwingState>(kSwing);
    case kKaiju: return app.acts->slots.is_running<KaijuState>(kKaiju);
    case kTornado: return app.acts->slots.is_running<TornadoState>(kTornado);
    case kTightrope: return app.acts->slots.is_running<TightropeState>(kTightrope);
    case kStone: return app.acts->slots.is_running<StoneState>(kStone);
    case kEagle: return app.acts->slots.is_running<EagleState>(kEagle);
    case kRocket: return app.acts->slots.is_running<RocketState>(kRocket);
    case kCannon: return app.acts->slots.is_running<CannonState>(kCannon);
    case kBandit: return app.acts->slots.is_running<BanditState>(kBandit);
    case kHand: return window_hand_running(app);
    case act::gadgets: return gadgets_running(app);
    case act::broom: return broom_running(app);
    case act::sharpshooter: return sharpshooter_running(app);
    case act::trip: return app.acts->slots.is_running<acts::TripState>(act::trip);
    case kCustom: return app.acts->slots.is_running<CustomShowState>(kCustom);
    default: return false;
  }
}

bool act_start(AppState& app, std::size_t n, std::optional<uint8_t> kind) {
  n = acts::act_index(n);
  AppShowHost h(app);
  switch (n) {
    case skydive: return acts::skydive_start(h, skydive_state(app));
    case kConcert: {
      ConcertState& st = app.acts->slots.get_or_create<ConcertState>(kConcert);
      return st.idle && acts::concert_start(st, h);
    }
    case kMagic: {
      MagicState& st = app.acts->slots.get_or_create<MagicState>(kMagic);
      return st.idle && acts::magic_start(st, h);
    }
    case kDiving: {
      DivingState& st = app.acts->slots.get_or_create<DivingState>(kDiving);
      return !st.running() && acts::diving_start(st, h);
    }
    case act::weather: return start_weather_act_now(app);
    case kBmx: return acts::bmx_start(app.acts->slots.get_or_create<BmxState>(kBmx), h);
    case kSwing: return acts::swing_start(app.acts->slots.get_or_create<SwingState>(kSwing), h);
    case kKaiju: return acts::kaiju_start(app.acts->slots.get_or_create<KaijuState>(kKaiju), h);
    case kTornado: return acts::tornado_start(app.acts->slots.get_or_create<TornadoState>(kTornado), h);
    case kTightrope:
      return acts::start_tightrope_walk(app.acts->slots.get_or_create<TightropeState>(kTightrope), h);
    case kStone: return acts::stone_start(app.acts->slots.get_or_create<StoneState>(kStone), h);
    case kEagle: return acts::eagle_start(app.acts->slots.get_or_create<EagleState>(kEagle), h);
    case kRocket: return acts::start_rocket_launch(app.acts->slots.get_or_create<RocketState>(kRocket), h);
    case kCannon: return acts::cannon_start(app.acts->slots.get_or_create<CannonState>(kCannon), h);
    case kBandit: return acts::bandit_start(app.acts->slots.get_or_create<BanditState>(kBandit), h);
    case kHand: return start_window_hand(app);
    case act::gadgets: return start_gadgets(app);
    case act::broom: return start_broom(app);
    case act::sharpshooter: return start_sharpshooter(app);
    case act::trip: return start_trip_outing(app, kind);
    case kCustom:
      return acts::custom_show_start(h, app.acts->slots.get_or_create<CustomShowState>(kCustom),
                                     {app.block.custom_shows, &app.chat_side->engine.chat.last_message,
                                      &app.acts->pending_set, sets_folder(app)});
    default: break;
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
  AppShowHost h(app);
  switch (n) {
    case skydive:
      if (auto* s = running_state<SkydiveState>(app, n)) acts::skydive_stop(h, *s);
      break;
    case kConcert:
      if (auto* s = running_state<ConcertState>(app, n)) acts::concert_stop(*s, h);
      break;
    case kMagic:
      if (auto* s = running_state<MagicState>(app, n)) acts::magic_stop(*s, h);
      break;
    case kDiving:
      if (auto* s = running_state<DivingState>(app, n)) acts::diving_stop(*s, h);
      break;
    case kBmx:
      if (auto* s = running_state<BmxState>(app, n)) acts::bmx_stop(*s, h);
      break;
    case kSwing:
      if (auto* s = running_state<SwingState>(app, n)) acts::swing_stop(*s, h);
      break;
    case kKaiju:
      if (auto* s = running_state<KaijuState>(app, n)) acts::kaiju_stop(*s, h);
      break;
    case kTornado:
      if (auto* s = running_state<TornadoState>(app, n)) acts::tornado_stop(*s, h);
      break;
    case kTightrope:
      if (auto* s = running_state<TightropeState>(app, n)) acts::tightrope_stop(*s, h);
      break;
    case kStone:
      if (auto* s = running_state<StoneState>(app, n)) acts::stone_stop(*s, h);
      break;
    case kEagle:
      if (auto* s = running_state<EagleState>(app, n)) acts::eagle_stop(*s, h);
      break;
    case kRocket:
      if (auto* s = running_state<RocketState>(app, n)) acts::rocket_stop(*s, h);
      break;
    case kCannon:
      if (auto* s = running_state<CannonState>(app, n)) acts::cannon_stop(*s, h);
      break;
    case kBandit:
      if (auto* s = running_state<BanditState>(app, n)) acts::bandit_stop(*s, h);
      break;
    case kHand: stop_window_hand(app); break;
    case act::gadgets: gadgets_stop(app); break;
    case act::broom: broom_stop(app); break;
    case act::sharpshooter: sharpshooter_stop(app); break;
    case act::trip:
      if (auto* s = running_state<acts::TripState>(app, n)) acts::trip_act_stop(h, *s);
      break;
    case kCustom:
      if (auto* s = running_state<CustomShowState>(app, n)) acts::custom_show_stop(h, *s);
      break;
    default: break;
  }
}

namespace {

void act_tick(AppState& app, std::size_t n, float dt) {
  if (n == act::trip) {
    // A running trip owns the character; once it is taken from the trip (picked up, say), the trip is over, or its
    // stages would go on showing the character where it was left.
    if (acts::TripState* s = running_state<acts::TripState>(app, n); s && !performs(app, n)) s->run.reset();
    // The walk raises the edge chance; it is read and cleared here every frame.
    const bool edge = std::exchange(app.life.m.edge_bumped, false);
    if (!edge) return;
    AppShowHost h(app);
    acts::take_trip_chance(h, trip_state(app), edge, may_take_trip(app), on_ledge(app));
    return;
  }
  if (n == kHand) return tick_window_hand(app);
  if (n == act::gadgets) return tend_gadgets(app);
  if (n == act::broom) return broom_tick(app);
  if (n == act::sharpshooter) return sharpshooter_tick(app);
  if (n == act::desk_items) return desk_items_tick(app, dt);
  if (n != skydive && !own_show(n)) return;
  AppShowHost h(app);
  if (n == kEagle) {
    if (auto* s = running_state<EagleState>(app, n)) acts::update_eagle_act(*s, h, dt);
    return;
  }
  if (n == kBmx) {
    if (auto* s = running_state<BmxState>(app, n)) acts::bmx_tick(*s, h);
    return;
  }
  if (n == kSwing) {
    if (auto* s = running_state<SwingState>(app, n)) acts::swing_tick_update(*s, h, dt);
    return;
  }
  if (n == kTightrope) {
    if (auto* s = running_state<TightropeState>(app, n)) acts::tightrope_tick(*s, h, dt);
    return;
  }
  if (n == kKaiju) {
    if (auto* s = running_state<KaijuState>(app, n)) acts::finish_kaiju_fade(*s, h, dt);
    return;
  }
  if (n == kTornado) {
    if (auto* s = running_state<TornadoState>(app, n)) acts::tornado_tick_update(*s, h, dt);
    return;
  }
  if (n == kRocket) {
    if (auto* s = running_state<RocketState>(app, n)) acts::rocket_tick(*s, h, dt);
    return;
  }
  if (n == kCannon) {
    if (auto* s = running_state<CannonState>(app, n)) acts::cannon_tick(*s, h, dt);
    return;
  }
  if (n == kBandit) {
    // The whole chase runs here; it works on a state taken out of its slot.
    if (!running_state<BanditState>(app, n)) return;
    BanditState taken = app.acts->slots.take<BanditState>(n);
    acts::bandit_update(taken, h, dt);
    app.acts->slots.put_back(n, std::move(taken));
    return;
  }
  if (n == kStone) return;
  if (n == skydive) {
    if (auto* s = running_state<SkydiveState>(app, n)) acts::skydive_tick(h, *s, dt);
  } else if (n == kConcert) {
    if (auto* s = running_state<ConcertState>(app, n)) acts::concert_tick(*s, h, dt);
  } else if (n == kMagic) {
    if (auto* s = running_state<MagicState>(app, n)) acts::magic_tick(*s, h, dt);
  } else if (auto* s = running_state<DivingState>(app, n)) {
    acts::diving_tick(*s, h, dt);
  }
}

void act_windows(AppState& app, std::size_t n, PassHost& host) {
  const float now = app.life.m.clock;
  const Vec2 box{app.life.m.x, app.life.m.y};
  switch (n) {
    case skydive: skydive_windows(app, host); break;
    case act::trip: trip_windows(app, host); break;
    case kConcert:
      if (auto* s = running_state<ConcertState>(app, n)) {
        DraggableStage stage{"concert", s->display, &s->drag, s->ending,
                             [s](Vec2 p) { return acts::concert_stage_hit(*s, p); }, acts::concert_stage_hint(*s),
                             "drag to move the stage",
                             [&](const acts::StagePainter& sp, const ScreenRect&) { acts::paint_concert_stage(*s, sp, now); }};
        const float dx = show_draggable_stage(app, host, stage);
        AppShowHost h(app);
        if (dx != 0) acts::concert_drag(*s, h, dx);
      }
      break;
    case kMagic:
      if (auto* s = running_state<MagicState>(app, n)) {
        static const Look assistant{};
        DraggableStage stage{"magic stage", s->home_display, &s->drag, s->ending,
                             [s](Vec2 p) { return acts::magic_stage_hit(*s, p); }, acts::magic_stage_hint(*s),
                             "drag to move the stage",
                             [&](const acts::StagePainter& sp, const ScreenRect& d) {
                               acts::paint_magic_show(*s, sp, d, now, box, assistant);
                             }};
        const float dx = show_draggable_stage(app, host, stage);
        AppShowHost h(app);
        if (dx != 0) acts::magic_drag(*s, h, dx);
      }
      break;
    case kDiving:
      if (auto* s = running_state<DivingState>(app, n)) {
        DraggableStage stage{"diving", s->display, &s->drag, s->finished,
                             [s, now](Vec2 p) { return acts::point_on_diving_set(*s, p, now); },
                             {s->tower_x + 207.5f * s->dir, s->floor_y + 3}, "drag to move the pool",
                             [&](const acts::StagePainter& sp, const ScreenRect&) {
                               acts::paint_diving_stage(*s, sp, now, app.block.look);
                             }};
        const float dx = show_draggable_stage(app, host, stage);
        AppShowHost h(app);
        if (dx != 0) acts::diving_drag(*s, h, dx);
      }
      break;
    case kBmx:
      if (const auto* s = running_state<BmxState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "BMX", i, [&, i](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::paint_bmx_stage(*s, sp, d, i == app.life.m.screen_index, now);
          });
      break;
    case kTornado:
      if (const auto* s = running_state<TornadoState>(app, n))
        if (s->display < displays_of(app).size())
          stage_window(app, host, "tornado", s->display, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::tornado_paint(*s, sp, d, now);
          });
      break;
    case kKaiju:
      if (const auto* s = running_state<KaijuState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "kaiju", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::paint_kaiju_view(*s, sp, d, now, box);
          });
      break;
    case kTightrope:
      if (const auto* s = running_state<TightropeState>(app, n)) {
        const auto& d = displays_of(app);
        const float lo = std::min(s->left.x, s->right.x) - 60, hi = std::max(s->left.x, s->right.x) + 60;
        for (std::size_t i : acts::screen_row(d, app.life.m.screen_index))
          if (d[i].left <= hi && d[i].right >= lo)
            stage_window(app, host, "tightrope", i, [&](const acts::StagePainter& sp, const ScreenRect& r) {
              acts::paint_tightrope_stage(*s, sp, r, now);
            });
      }
      break;
    case kSwing:
      if (const auto* s = running_state<SwingState>(app, n))
        for (std::size_t i : acts::screen_row(displays_of(app), app.life.m.screen_index))
          stage_window(app, host, "swing", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::swing_paint(*s, sp, d, now, box);
          });
      break;
    case kStone:
      if (const auto* s = running_state<StoneState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "stone", i, [&, i](const acts::StagePainter& sp, const ScreenRect&) {
            acts::paint_stone_overlay(*s, sp, i, now);
          });
      break;
    case kEagle:
      if (const auto* s = running_state<EagleState>(app, n))
        for (std::size_t i = 0; i < displays_of(app).size(); ++i)
          stage_window(app, host, "eagle", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::paint_eagle_view(*s, sp, d, now);
          });
      break;
    case kRocket:
      if (const auto* s = running_state<RocketState>(app, n))
        stage_window(app, host, "rocket", s->display, [&](const acts::StagePainter& sp, const ScreenRect& d) {
          acts::paint_rocket_stage(*s, sp, d, now, box, app.block.look);
        });
      break;
    case kCannon:
      if (const auto* s = running_state<CannonState>(app, n))
        for (std::size_t i : s->row)
          stage_window(app, host, "cannon", i, [&](const acts::StagePainter& sp, const ScreenRect& d) {
            acts::paint_cannon(*s, sp, d, now);
          });
      break;
    case kBandit:
      if (const auto* s = running_state<BanditState>(app, n))
        if (const auto w = acts::bandit_window(*s)) {
          app.levels->declared_windows.push_back({w->id, *w->settings.title});
          host.show_window(w->id, w->settings, [&](Painter& p) {
            acts::paint_bandit(*s, p, {0, 0}, now, [&host](std::string_view t, float size) { return host.text_size(t, size).x; });
          });
          host.send_command(w->id, ViewportCommand::outer_position(*w->settings.position));
        }
      break;
    case kHand: show_window_hand_windows(app, host); break;
    case act::gadgets: show_gadget_overlays(app, host); break;
    case act::broom: show_broom_windows(app, host); break;
    case act::sharpshooter: sharpshooter_show_windows(app, host); break;
    case act::desk_items: show_desk_items_windows(app, host); break;
    case kCustom:
      if (const auto* s = running_state<CustomShowState>(app, n); s && acts::custom_show_has_stage(*s))
        stage_window(app, host, "set", app.life.m.screen_index, [&](const acts::StagePainter& sp, const ScreenRect& d) {
          acts::paint_custom_show(sp, d, *s, now);
        });
      break;
    default: break;
  }
}

void act_drive(AppState& app, std::size_t n, float dt) {
  AppShowHost w(app);
  switch (n) {
    case skydive:
      drive_wrapped<SkydiveState>(app, n, [&](SkydiveState& s) { acts::skydive_drive(w, s, dt); }, dt);
      return;
    case kConcert:
      drive_wrapped<ConcertState>(app, n, [&](ConcertState& s) { acts::concert_drive(s, w, dt); }, dt);
      return;
    case kMagic:
      drive_wrapped<MagicState>(app, n, [&](MagicState& s) { acts::magic_drive(s, w, dt); }, dt);
      return;
    case kDiving:
      // The Diving Show's drive reaches its state itself.
      if (auto* s = running_state<DivingState>(app, n)) acts::diving_drive(*s, w, dt);
      if (!app.acts->slots.is_running<DivingState>(n)) to_motion(app.life.m, MotionState::idle);
      return;
    case kBmx:
      drive_wrapped<BmxState>(app, n, [&](BmxState& s) { acts::bmx_drive(s, w, dt); }, dt);
      return;
    case kSwing:
      drive_wrapped<SwingState>(app, n, [&](SwingState& s) { acts::swing_drive(s, w, dt); }, dt);
      return;
    case kTightrope:
      drive_wrapped<TightropeState>(app, n, [&](TightropeState& s) { acts::drive_tightrope_walk(s, w, dt); }, dt);
      return;
    case kKaiju:
      drive_wrapped<KaijuState>(app, n, [&](KaijuState& s) { acts::update_kaiju_show(s, w, dt); }, dt);
      return;
    case kTornado: {
      // The flight moves the character; the carry is the tick's.
      TornadoState* s = running_state<TornadoState>(app, n);
      TornadoState idle;
      acts::tornado_flight(s ? *s : idle, w, dt);
      return;
    }
    case kStone: {
      StoneState taken = app.acts->slots.take<StoneState>(n);
      if (taken.running()) {
        acts::stone_drive(taken, w);
        app.acts->slots.put_back(n, std::move(taken));
      }
      const StoneState* s = running_state<StoneState>(app, n);
      if (!s || s->finished) {
        app.acts->slots.take<StoneState>(n);
        if (performs(app, n)) to_motion(app.life.m, MotionState::idle);
      }
      return;
    }
    case kEagle:
      // The eagle's tick carries the character.
      return;
    case kRocket:
      drive_wrapped<RocketState>(app, n, [&](RocketState& s) { acts::drive_rocket_launch(s, w, dt); }, dt);
      return;
    case kCannon:
      drive_wrapped<CannonState>(app, n, [&](CannonState& s) { acts::cannon_drive(s, w, dt); }, dt);
      return;
    case kHand: drive_window_hand(app, dt); return;
    case act::gadgets: gadgets_drive_act(app, dt); return;
    case act::broom: drive_broom(app, dt); return;
    case act::sharpshooter: drive_sharpshooter(app, dt); return;
    case act::trip:
      drive_wrapped<acts::TripState>(app, n, [&](acts::TripState& s) { acts::drive_trip(w, s); }, dt);
      return;
    case kCustom: {
      CustomShowState taken = app.acts->slots.take<CustomShowState>(n);
      if (taken.active) {
        acts::play_show_script(w, taken, dt);
        app.acts->slots.put_back(n, std::move(taken));
      }
      // A state put back while something else refilled the slot is dropped with its music.
      if (taken.active) acts::drop_custom_show(taken);
      if (CustomShowState* s = running_state<CustomShowState>(app, n); s && s->finished) acts::drop_custom_show(*s);
      if (!app.acts->slots.is_running<CustomShowState>(n) && performs(app, n)) to_motion(app.life.m, MotionState::idle);
      return;
    }
    default:
      // Acts that never keep the character hand it back at once.
      to_motion(app.life.m, MotionState::idle);
  }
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
  app.acts->slots.clear();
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

bool start_act_exclusive(AppState& app, std::size_t n, std::optional<uint8_t> kind) {
  n = acts::act_index(n);
  if (!acts::act_identity(n).exclusive) return act_start(app, n, kind);
  bool others = false;
  for (std::size_t k = 0; k < acts::kActCount && !others; ++k)
    if (k != n && acts::act_identity(k).exclusive && act_is_running(app, k)) others = true;
  for (std::size_t k = 0; k < acts::kActCount; ++k)
    if (k != n && acts::act_identity(k).exclusive && act_is_running(app, k)) act_stop(app, k);
  const bool started = act_start(app, n, kind);
  if (started || !others) return started;
  app.acts->pending = PendingActStart{static_cast<uint8_t>(n), app.life.m.clock + 8, kind};
  return true;
}

void retry_pending_act_start(AppState& app) {
  if (!app.acts->pending) return;
  const PendingActStart p = *app.acts->pending;
  bool exclusive_running = false;
  for (std::size_t k = 0; k < acts::kActCount && !exclusive_running; ++k)
    exclusive_running = acts::act_identity(k).exclusive && act_is_running(app, k);
  const bool expired = app.life.m.clock > p.deadline;
  if (exclusive_running || app.life.m.state != MotionState::idle) {
    if (expired) {
      app.acts->pending.reset();
      say_line_str(app, kActBusyLine);
    }
    return;
  }
  app.acts->pending.reset();
  if (!act_start(app, p.act, p.kind)) say_line_str(app, kActBusyLine);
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
  app.acts->pending.reset();
  {
    LifeCall r(app);
    life::stop_current_act(r.c);
  }
  if (app.controls.lifted_window) {
    app.controls.lifted_window = false;
    if (app.life.m.state == MotionState::holding_up) to_motion(app.life.m, MotionState::idle);
  }
  // The window acts end with it: the peek, the climb, the hop tour and the lift.
  end_window_acts(app);
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (n <= act::stone || (n >= act::sharpshooter && n <= act::broom) || n >= act::swing) act_stop(app, n);
  end_all_play(app);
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
  end_running_weather(app);
}

bool is_anything_running(AppState& app) {
  if (any_act_running(app) || weather_running(app)) return true;
  if (app.life.chase_game || app.controls.lifted_window || play_is_running(app)) return true;
  if (app.games->ride.active != 0) return true;  // a board ride is stopped like any other play
  return app.life.m.state == MotionState::activity && app.life.m.kind == life::dance;
}

bool card_act_running(const AppState& app) {
  // The running checks only read the app state.
  AppState& a = const_cast<AppState&>(app);
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).card && act_is_running(a, n)) return true;
  return false;
}

void stop_running_shows(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).card && act_is_running(app, n)) act_stop(app, n);
}

// ---- the executor's arms ----

void start_act_command(AppState& app, uint8_t a, std::optional<uint8_t> kind) {
  // A sport, game or ride the user started is not taken over by an act that would need the character.
  if (play_holds_character(app) && acts::act_identity(acts::act_index(a)).exclusive) {
    say_line_str(app, kActBusyLine);
    return;
  }
  if (!start_act_exclusive(app, a, kind)) say_line_str(app, kActBusyLine);
}

bool start_trip_outing(AppState& app, std::optional<uint8_t> kind) {
  AppShowHost h(app);
  if (kind && *kind >= acts::kTripKinds) return false;  // no such kind of trip: nothing starts
  const auto fraction = kind ? std::optional<float>(acts::trip_fraction_for_kind(*kind)) : acts::pick_next_trip(h);
  return fraction && acts::trip_start(h, trip_state(app), on_ledge(app), true, *fraction);
}

void surprise_me(AppState& app) {
  app.acts->next_act_time = app.life.m.clock;
  app.acts->act_forced = true;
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
    if (displays.size() != app.acts->arrangement.size()) return false;
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const ScreenRect &a = displays[i], &b = app.acts->arrangement[i];
      if (a.left != b.left || a.right != b.right || a.top != b.top || a.bottom != b.bottom) return false;
    }
    return true;
  };
  if (!same()) {
    if (!app.acts->arrangement.empty() && any_act_running(app)) stop_every_act(app);
    app.acts->arrangement = displays;
  }
  retry_pending_act_start(app);
  tick_every_act(app, dt);
  app.life_pass.life_in.anything_running = is_anything_running(app);
  app.life_pass.life_in.bandit_chase = app.acts->slots.is_running<BanditState>(kBandit);
}

// ---- the figure ----

bool act_drawing(AppState& app, life::DrawInputs& in, Look& look_copy, Painter& under) {
  if (app.life.m.state != MotionState::performing_act) return true;
  const std::size_t n = acts::act_index(app.life.m.kind);
  const float now = app.life.m.clock, facing = app.life.m.facing, walk = app.life.m.walk_phase;
  auto dress = [&](auto edit) {
    look_copy = in.look ? *in.look : Look{};
    edit(look_copy);
    in.look = &look_copy;
  };
  auto pose_of = [&](figure::Pose pose) { in.act_pose = [pose](float) { return pose; }; };
  switch (n) {
    case skydive:
      if (const auto* s = running_state<SkydiveState>(app, n)) {
        pose_of(acts::skydive_pose(*s, now));
        in.act_tilt = acts::skydive_tilt(*s, facing, now);
        dress(acts::skydive_look);
        return !acts::skydive_hides_figure(*s);
      }
      break;
    case kConcert:
      if (const auto* s = running_state<ConcertState>(app, n)) {
        pose_of(acts::concert_pose(*s, now, walk));
        in.act_tilt = acts::concert_tilt(*s, facing, now);
        dress(acts::concert_look);
        acts::paint_concert_guitar(*s, under, {0, 0}, facing);
      }
      break;
    case kMagic:
      if (const auto* s = running_state<MagicState>(app, n)) {
        pose_of(acts::magic_pose(*s, walk));
        dress(acts::magic_look);
        return !acts::magic_hides_figure(*s);
      }
      break;
    case act::trip:
      if (app.acts->slots.is_running<acts::TripState>(n)) return false;  // the trip paints the character itself
      break;
    case kDiving:
      if (const auto* s = running_state<DivingState>(app, n)) {
        pose_of(acts::diving_pose(*s, walk));
        in.act_tilt = acts::diving_tilt(*s);
        dress(acts::dress_for_diving);
        return !acts::diving_hides_figure(*s);
      }
      break;
    case kBmx:
      if (const auto* s = running_state<BmxState>(app, n)) {
        pose_of(acts::bmx_pose(*s, now));
        in.act_tilt = acts::bmx_tilt(*s);
        if (performs(app, n)) acts::paint_bmx_bike(*s, under, {0, 0}, facing);
      }
      break;
    case kTornado:
      if (const auto* s = running_state<TornadoState>(app, n)) {
        pose_of(acts::tornado_pose(*s, now));
        in.act_tilt = acts::tornado_tilt(*s);
      }
      break;
    case kKaiju:
      if (const auto* s = running_state<KaijuState>(app, n)) {
        pose_of(acts::kaiju_pose(*s, now, walk));
        acts::paint_kaiju_cookie_in_hand(*s, under, app.life_pass.draw_memory.hand_anchor);
      }
      break;
    case kTightrope:
      if (const auto* s = running_state<TightropeState>(app, n)) {
        pose_of(acts::tightrope_pose(*s, now, walk));
        in.act_tilt = acts::tightrope_tilt(*s, now);
        acts::paint_pole_and_balls(*s, under, {0, 0}, facing, now);
      }
      break;
    case kSwing:
      if (const auto* s = running_state<SwingState>(app, n)) {
        pose_of(acts::swing_pose(*s, now, walk));
        in.act_tilt = acts::swing_tilt(*s);
        if (acts::swing_suited(*s)) dress(acts::swing_look);
      }
      break;
    case kStone:
      if (const auto* s = running_state<StoneState>(app, n))
        pose_of(acts::stone_pose(*s, now, {app.life.m.x, app.life.m.y}));
      break;
    case kEagle:
      if (const auto* s = running_state<EagleState>(app, n)) {
        pose_of(acts::eagle_pose(now));
        in.act_tilt = acts::eagle_tilt(*s, now);
      }
      break;
    case kRocket:
      if (const auto* s = running_state<RocketState>(app, n)) {
        pose_of(acts::rocket_pose(*s, walk));
        dress([s](Look& l) { acts::dress_for_rocket(*s, l); });
        // The hand point the figure recorded on its last painting.
        acts::paint_moon_rock(*s, under, app.life_pass.draw_memory.hand_anchor);
        return !acts::rocket_hides_figure(*s);
      }
      break;
    case kCannon:
      if (const auto* s = running_state<CannonState>(app, n)) {
        pose_of(acts::cannon_pose(*s, walk, {app.life.m.x, app.life.m.y}));
        in.act_tilt = acts::cannon_tilt(*s, facing);
        dress(acts::cannon_look);
        return !acts::cannon_hides_figure(*s);
      }
      break;
    case kHand:
      if (auto pose = window_hand_act_pose(app)) pose_of(*pose);
      break;
    case act::gadgets:
      pose_of(gadgets_act_pose(app));
      return !gadgets_hide_figure(app);
    case act::broom: pose_of(broom_act_pose(app)); break;
    case act::sharpshooter:
      pose_of(sharpshooter_act_pose(app));
      if (auto prop = sharpshooter_held_prop(app)) in.game_prop = life::HeldPropValue{static_cast<uint32_t>(*prop), 0};
      break;
    case kCustom:
      if (const auto* s = running_state<CustomShowState>(app, n)) {
        pose_of(acts::custom_show_pose(*s, walk));
        in.act_tilt = acts::custom_show_tilt(*s, facing);
        if (s->held_prop_index >= 0) dress([s](Look& l) { l.carry = s->held_prop_index; });
      }
      break;
    default: break;
  }
  return true;
}

// The chat's requests carried out here: acts, the surprise and the stop of everything.
void carry_out(AppState& app, ChatSide&, const chat::cmd::StopWeather& a) {
  stop_weather_acts(app);
  stop_weather_command(app, a);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::StopEverything&) { stop_all_activity(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::RandomEvent&) {
  cancel_desk_session(app);
  surprise_me(app);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartAct& a) { start_act_command(app, a.act, a.kind); }

}  // namespace zeppik
