// The act drivers' ticks: every act's tick, each frame, whether it performs or waits for its chance.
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

}  // namespace

// ---- the walks ----

void tick_every_act(AppState& app, float dt) {
  for (std::size_t n = 0; n < acts::kActCount; ++n) act_tick(app, n, dt);
}

}  // namespace zeppik
