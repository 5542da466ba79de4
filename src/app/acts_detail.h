/*
 * Connects the shows to the app state. AppShowHost answers a show's requests by reading and
 * writing the AppState it was built over, so what a show changes is what the checks and the
 * drawing read next. Moves of desktop life and of the companions go through a call object made for
 * that one request, and requests that need the platform do nothing or return an empty value when
 * there is none. The free functions answer common questions without a host, and running_state
 * reaches a show's own state in its slot.
 */
#pragma once
// What the acts' files share and no one else sees: the show host, the view a show has of the program, and the
// small questions about the registry's slots. Included only by the acts' own files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/acts/custom_show.h"
#include "src/acts/registry.h"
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
#include "src/acts/skydive.h"
#include "src/acts/trip.h"
#include "src/app/act_checks.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"
#include "src/app/character_host.h"
#include "src/app/companions_ops.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/companions/companions.h"
#include "src/life/life_commands.h"
#include "src/modes/state.h"
#include "src/sound/act_sounds.h"
#include "src/sound/playback.h"
#include "src/tools/window_acts_state.h"

namespace zeppik::acts_detail {

using acts::act::skydive;
namespace act = acts::act;

inline const std::vector<ScreenRect>& displays_of(const AppState& app) {
  // Stands in while no displays are listed, so that callers can take the first one without a
  // check. It is static because the function returns a reference, which must outlive the call.
  static const std::vector<ScreenRect> fallback{ScreenRect{0, 1440, 0, 0, 900, 900}};
  return app.life_pass.displays.empty() ? fallback : app.life_pass.displays;
}

inline bool in_meeting(const AppState& app) {
  // The same three meeting signs are read by is_quiet and is_character_free; a new source of
  // meetings has to be added in all of these places.
  return app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b;
}

// The act sound rules: sound on, in Work mode only with its sounds allowed, shown, no meeting and no quiet time.
inline bool act_sound_may_play(const AppState& app) {
  if (!app.block.sound || app.life_pass.hidden || in_meeting(app)) return false;
  // is_quiet cannot replace these tests, because it is true for the whole of Work mode, while here
  // Work mode with its sounds allowed still lets an act sound play. A focus session or a work
  // timer silences act sounds in either case.
  if (app.block.mode == AppMode::Work && !app.block.work_sounds) return false;
  return !app.tasks.focus_session && !work_timer_running(app);
}

// Inside AppShowHost the plain name set_motion finds the member that takes a state and an act, so
// this helper gives the host a short way to the free function.
inline void to_motion(CharacterMotion& m, uint8_t state) { set_motion(m, state); }

// A show's view of the program.
class AppShowHost final : public AppCharacterHost<acts::SetHost> {
 public:
  explicit AppShowHost(AppState& app) : AppCharacterHost(app) {}
  uint64_t& rng() override { return app_.rng.s; }
  const std::vector<ScreenRect>& displays() const override { return displays_of(app_); }
  uint8_t motion_act() const override { return app_.life.m.kind; }
  void set_motion(uint8_t state, uint8_t act) override {
    zeppik::set_motion(app_.life.m, state);
    // The act is written after the state change, so that nothing set_motion does to the record can
    // overwrite it. act_drawing reads kind to choose whose pose to show, and for other states the
    // act argument is ignored.
    if (state == MotionState::performing_act) app_.life.m.kind = act;
  }
  void settle_to_ground() override {
    // The call object is a named local so that r.c stays valid until the life function returns.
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
  void release_lifted_window() override {
    app_.controls.lifted_window = false;
    // The flag is cleared in any case, since is_character_free refuses while it is set. The motion
    // goes back to idle only from holding_up, so a character that has already moved on to
    // something else is not interrupted.
    if (app_.life.m.state == MotionState::holding_up) to_motion(app_.life.m, MotionState::idle);
  }
  void clear_window_ledge() override { app_.life.m.ledge.reset(); }
  bool sound_may_play() const override { return act_sound_may_play(app_); }
  void prepare_act_sounds(sound::ActSoundRequests requests) override {
    if (app_.platform) sound::start_act_sound_rendering(std::move(requests));
  }
  sound::PlayerSlot start_act_sound(sound::ActSound s, float volume) override {
    // The sound rules are not applied here; sound_may_play is the separate question. Without a
    // platform the caller gets an empty slot.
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
    // A throw has no countdown, so timer carries the horizontal speed. With v = (300, -200), angle
    // 0.5 and tumble 2 the record becomes timer 300 and f = {-200, 0.5, 2, 0, 0, 0}. The values
    // must follow set_motion, and act_is compares the timer and the first three of them in this
    // order.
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
    // Looks the key up without adding it, so asking for a score that was never set gives 0 and
    // leaves the saved table as it was.
    const auto it = app_.block.best_scores.find(std::string(key));
    return it == app_.block.best_scores.end() ? 0 : it->second;
  }
  void set_best_score(std::string_view key, uint32_t score) override {
    // Stores whatever it is given, even a lower score; comparing with best_score is up to the
    // caller.
    app_.block.best_scores[std::string(key)] = score;
  }
  bool may_pull_windows() const override { return app_.block.lasso_windows; }
  void set_running(bool on) override { app_.life.m.run = on; }
  void end_driving() override {
    // Does nothing when nobody is driving, so a run begun for another reason keeps going.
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
    // Both branches write the ledge before the hop starts, so a hop without a perch cannot carry
    // over the ledge the character stood on before.
    if (perch)
      app_.life.m.ledge = life::Ledge{perch->left, perch->right, perch->top};
    else
      app_.life.m.ledge.reset();
    LifeCall r(app_);
    life::start_hop_to(r.c, box.x, box.y);
  }
  bool jump_to_next_display(float direction, float least_speed) override {
    LifeCall r(app_);
    // The neighbour is looked up before anything changes, so a false answer leaves ledge and
    // facing untouched. A direction of exactly 0 counts as the negative side and gives a facing of
    // -1.
    const auto next = life::adjacent_screen(r.c.s, r.c.in, direction);
    if (!next) return false;
    app_.life.m.ledge.reset();
    app_.life.m.facing = direction > 0 ? 1.0f : -1.0f;
    life::start_screen_jump(r.c, *next, least_speed);
    return true;
  }
  void add_dust(const Dust& d) override {
    // Stamped with the character's own clock, the one act_drawing passes to the shows as now.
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
};

// Makes the state when the slot has none, so it suits starting or preparing the act. Code that
// must not create one, such as the drawing, uses running_state and tests the pointer.
inline acts::SkydiveState& skydive_state(AppState& app) { return app.acts->slots.get_or_create<acts::SkydiveState>(skydive); }

inline acts::TripState& trip_state(AppState& app) { return app.acts->slots.get_or_create<acts::TripState>(act::trip); }

inline bool on_ledge(const AppState& app) { return app.life.m.ledge.has_value(); }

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
// These act numbers must stay compile-time constants, because act_drawing uses them as case
// labels.
constexpr std::size_t kConcert = act::concert, kMagic = act::magic, kDiving = act::diving;
constexpr std::size_t kBmx = act::bmx, kSwing = act::swing, kTightrope = act::tightrope, kKaiju = act::kaiju;
constexpr std::size_t kTornado = act::tornado, kBandit = act::bandit;
constexpr std::size_t kStone = act::stone, kEagle = act::eagle, kRocket = act::rocket, kCannon = act::cannon;
constexpr std::size_t kCustom = act::custom_show;
using acts::CustomShowState;

// The acts of this layer whose bodies keep a state of their own type in their slot.
inline bool own_show(std::size_t n) {
  // A show has to be added to this list by hand. Skydive, the trip and the custom show answer
  // false here although they too keep a typed state.
  return n == kBmx || n == kConcert || n == kMagic || n == kDiving || n == kStone || n == kEagle || n == kRocket ||
         n == kCannon || n == kSwing || n == kTightrope || n == kKaiju || n == kTornado || n == kBandit;
}
constexpr std::size_t kHand = act::window_hand;

template <typename State>
State* running_state(AppState& app, std::size_t n) {
  // State has to be the type that belongs to slot n, as in the pairs of act_drawing, which takes a
  // null pointer to mean that the act is not running.
  return app.acts->slots.running<State>(n);
}

}  // namespace zeppik::acts_detail
