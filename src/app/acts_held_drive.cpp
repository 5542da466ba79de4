// The drive of the act that holds the character: its state taken out of its slot while its body runs.
#include <utility>

#include "src/app/acts_detail.h"
#include "src/app/acts_drive_detail.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_pass.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/home_ops.h"
#include "src/app/sharpshooter_ops.h"
#include "src/app/window_tools_ops.h"
#include "src/figure/pose.h"

namespace zeppik {

using namespace acts_detail;

namespace {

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

void drive_performing_act(AppState& app, float dt) {
  if (app.life.m.state != MotionState::performing_act) return;
  act_drive(app, acts::act_index(app.life.m.kind), dt);
}

}  // namespace zeppik
