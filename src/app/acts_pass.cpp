// The act registry's operations over the app state, the walks that start and stop acts, the executor's arms of the
// acts and the pass's tick step.
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app_state.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/sharpshooter_ops.h"

#include <utility>

#include "src/app/acts_detail.h"
#include "src/app/window_tools_ops.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"
#include "src/app/app_window_ops.h"
#include "src/app/companions_ops.h"
#include "src/app/act_checks.h"
#include "src/app/chat_side.h"
#include "src/app/games_ops.h"
#include "src/app/home_ops.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/weather_ops.h"
#include "src/app/session_ops.h"
#include "src/games/games_state.h"
#include "src/app/carry_out.h"
#include "src/app/modes_ops.h"
#include "src/chat/command.h"

namespace zeppik {

using namespace acts_detail;

// ---- the registry's operations ----

bool act_available(std::size_t n) {
  // Callers such as start_act_exclusive pass numbers they have already put through act_index, so
  // mapping an index a second time must give the same index.
  n = acts::act_index(n);
  if (n == skydive || own_show(n) || n == act::weather || n == kHand || n == act::trip) return true;
  if (n == kCustom) return true;
  if (n == act::gadgets || n == act::broom) return true;
  // Only the visitor kinds listed here count as available. act_start does not ask this function:
  // it starts whatever visitor_of finds, so leaving a kind out here does not by itself keep it
  // from starting.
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

// Most acts are asked through their slot, by state type; the hand, gadgets, broom and sharpshooter
// answer through functions of their own. The weather and the small visitors have no arm and read
// as not running, which is why is_anything_running asks weather_running as well.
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

// True means the act began. For acts kept in slots the state is created first and the act's own
// start then decides, so a refused start can leave an unstarted state in the slot. Of all the arms
// only the trip uses kind.
bool act_start(AppState& app, std::size_t n, std::optional<uint8_t> kind) {
  n = acts::act_index(n);
  AppShowHost h(app);
  switch (n) {
    case skydive: return acts::skydive_start(h, skydive_state(app));
    case kConcert: {
      ConcertState& st = app.acts->slots.get_or_create<ConcertState>(kConcert);
      // A concert that is not idle is refused before concert_start is called, so a second request
      // cannot restart a show under way. Magic and diving are guarded the same way.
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
  // start_visitor_act returns nothing to test, so a visitor counts as started as soon as it has
  // been asked for.
  if (const acts::VisitorAct* v = acts::visitor_of(n)) {
    start_visitor_act(app, v->kind);
    return true;
  }
  // The other acts' bodies are not part of the program yet: they cannot start now.
  return false;
}

// For an act kept in a slot, running_state gives null when it does not run, so callers may stop
// acts without asking first. The weather and the visitors reach the default and are left alone;
// stop_all_activity ends the weather by a separate call.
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

// ---- the walks ----

void stop_every_act(AppState& app) {
  // The stops must come before the clear: each slot act's stop finds its state through the slot,
  // and with the slots already empty none of them would be called.
  for (std::size_t n = 0; n < acts::kActCount; ++n) act_stop(app, n);
  app.acts->slots.clear();
  // With its state gone no act can drive the character any further, so a performer drops from
  // wherever the act had it instead of standing idle in mid-air.
  if (app.life.m.state == MotionState::performing_act) to_motion(app.life.m, MotionState::falling);
}

// ---- starting and stopping ----

void retry_pending_act_start(AppState& app) {
  if (!app.acts->pending) return;
  // A copy, because pending is reset below before the act and kind are used.
  const PendingActStart p = *app.acts->pending;
  bool exclusive_running = false;
  for (std::size_t k = 0; k < acts::kActCount && !exclusive_running; ++k)
    exclusive_running = acts::act_identity(k).exclusive && act_is_running(app, k);
  // start_act_exclusive sets the deadline 8 past the clock: a start queued at 100 may wait through
  // 108, and a check at 108.5 finds it expired. Expiry matters only while the way is blocked; if
  // the way is clear by then, the act is still tried.
  const bool expired = app.life.m.clock > p.deadline;
  // An exclusive act can go on running for a while after its stop, and the character may still be
  // in another motion, so the queued start waits for both to end.
  if (exclusive_running || app.life.m.state != MotionState::idle) {
    if (expired) {
      app.acts->pending.reset();
      say_line_str(app, kActBusyLine);
    }
    return;
  }
  // Cleared before the try, so a refusal ends the request with one busy line instead of repeating
  // every frame. Plain act_start is enough here, since no exclusive act is left to stop.
  app.acts->pending.reset();
  if (!act_start(app, p.act, p.kind)) say_line_str(app, kActBusyLine);
}

// Tries politely first, and only on a refusal clears the character's current activity and tries
// once more. A true result also covers a start that was merely queued, so in that case nothing
// more is interrupted.
void start_act_from_ui(AppState& app, std::size_t n) {
  // A running game or sport would end here; neither is part of the program yet.
  if (start_act_exclusive(app, n)) return;
  {
    LifeCall r(app);
    life::stop_current_act(r.c);
  }
  app.controls.lifted_window = false;
  // The character is put to idle whatever it was doing, so that its motion state does not cause
  // the second try to be refused.
  to_motion(app.life.m, MotionState::idle);
  if (!start_act_exclusive(app, n)) say_line_str(app, kActBusyLine);
}

void stop_all_activity(AppState& app) {
  // The chat queue and the pending start go first; a pending start left in place would begin as
  // soon as the stops below made the character idle.
  app.chat_side->queue.clear();
  app.acts->pending.reset();
  {
    LifeCall r(app);
    life::stop_current_act(r.c);
  }
  if (app.controls.lifted_window) {
    app.controls.lifted_window = false;
    // Only a character still holding the window up is released here; in any other state the switch
    // further down decides.
    if (app.life.m.state == MotionState::holding_up) to_motion(app.life.m, MotionState::idle);
  }
  // The window acts end with it: the peek, the climb, the hop tour and the lift.
  end_window_acts(app);
  // Three index ranges are stopped: up to stone, sharpshooter through broom, and swing onward. An
  // act numbered outside them is passed over, so the number given to a new act decides whether
  // this loop reaches it.
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (n <= act::stone || (n >= act::sharpshooter && n <= act::broom) || n >= act::swing) act_stop(app, n);
  end_all_play(app);
  // A character in the air, held, hanging, at its desk or at home keeps its state, since forcing
  // idle would cut that motion short. Any other state, performing included, becomes idle.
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
  // act_stop has no arm for the weather, so the loop above cannot have ended it.
  end_running_weather(app);
}

// Wider than any_act_running: it adds the weather, the chase game, a lifted window, play, rides
// and dancing. acts_tick_step stores the answer for the life pass every frame.
bool is_anything_running(AppState& app) {
  if (any_act_running(app) || weather_running(app)) return true;
  if (app.life.chase_game || app.controls.lifted_window || play_is_running(app)) return true;
  if (app.games->ride.active != 0) return true;  // a board ride is stopped like any other play
  // Of the character's own activities only the dance counts as something running.
  return app.life.m.state == MotionState::activity && app.life.m.kind == life::dance;
}

void stop_running_shows(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).card && act_is_running(app, n)) act_stop(app, n);
}

// ---- the executor's arms ----

void start_act_command(AppState& app, uint8_t a, std::optional<uint8_t> kind) {
  // A sport, game or ride the user started is not taken over by an act that would need the character.
  if (play_holds_character(app) && acts::act_identity(acts::act_index(a)).exclusive) {
    // Only exclusive acts are turned away during play; one that is not exclusive goes on to the
    // start below.
    say_line_str(app, kActBusyLine);
    return;
  }
  // A queued start returns true and stays silent here; if it fails later, retry_pending_act_start
  // says the busy line.
  if (!start_act_exclusive(app, a, kind)) say_line_str(app, kActBusyLine);
}

bool start_trip_outing(AppState& app, std::optional<uint8_t> kind) {
  AppShowHost h(app);
  if (kind && *kind >= acts::kTripKinds) return false;  // no such kind of trip: nothing starts
  // A named kind is turned into a fraction, so both ways hand trip_start the same sort of value.
  // If the pick gives none, the function returns false without touching the trip's state.
  const auto fraction = kind ? std::optional<float>(acts::trip_fraction_for_kind(*kind)) : acts::pick_next_trip(h);
  return fraction && acts::trip_start(h, trip_state(app), on_ledge(app), true, *fraction);
}

void stop_weather_acts(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).weather_like) act_stop(app, n);
}

// ---- the pass's steps ----

void acts_tick_step(AppState& app, float dt) {
  // A display added, removed or moved: every act laid out on the old arrangement stops and the slots empty.
  const auto& displays = app.life_pass.displays;
  // Compares the count and then all four edges in list order, so the same displays listed in a
  // different order also count as a change.
  auto same = [&] {
    if (displays.size() != app.acts->arrangement.size()) return false;
    for (std::size_t i = 0; i < displays.size(); ++i) {
      const ScreenRect &a = displays[i], &b = app.acts->arrangement[i];
      if (a.left != b.left || a.right != b.right || a.top != b.top || a.bottom != b.bottom) return false;
    }
    return true;
  };
  if (!same()) {
    // An empty arrangement means none has been recorded yet, so the first frame only stores the
    // displays and stops nothing.
    if (!app.acts->arrangement.empty() && any_act_running(app)) stop_every_act(app);
    app.acts->arrangement = displays;
  }
  // The pending start goes before the ticks, so an act that begins here gets its first tick in the
  // same frame.
  retry_pending_act_start(app);
  tick_every_act(app, dt);
  // Asked after the ticks, so an act that started or ended during this frame is already reflected.
  app.life_pass.life_in.anything_running = is_anything_running(app);
  app.life_pass.life_in.bandit_chase = app.acts->slots.is_running<BanditState>(kBandit);
}

// The chat's requests carried out here: acts, the surprise and the stop of everything.
void carry_out(AppState& app, ChatSide&, const chat::cmd::StopWeather& a) {
  stop_weather_acts(app);
  stop_weather_command(app, a);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::StopEverything&) { stop_all_activity(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::RandomEvent&) {
  // The desk session is cancelled first. surprise_me starts nothing itself: it makes the next act
  // due now and marks it as forced.
  cancel_desk_session(app);
  surprise_me(app);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartAct& a) { start_act_command(app, a.act, a.kind); }

}  // namespace zeppik
