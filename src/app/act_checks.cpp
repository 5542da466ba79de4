/*
 * Decides from the app state what the character is doing and whether it may start something.
 * act_is compares two motion records, motion_is builds on it, and is_character_free uses that to
 * test for idle before going through whatever else can hold the character, refusing at the first
 * hit. For behaviour of its own choosing, is_quiet gathers the quiet times and quiet_check weighs
 * them with is_lively for a class of behaviour. offer_available judges single offers, using
 * days_since_first_met for one of them.
 */
#include "src/app/act_checks.h"
#include "src/companions/companions.h"
#include "src/app/app_state.h"

#include <ctime>

#include "src/app/acts_ops.h"
#include "src/app/chat_side.h"
#include "src/base/dates.h"
#include "src/memory/todo.h"
#include "src/games/games_state.h"
#include "src/tools/window_acts.h"

namespace zeppik {

bool activity_kind_equal(uint8_t kind, uint8_t sub, uint8_t other_kind, uint8_t other_sub) {
  if (kind != other_kind) return false;
  // Kinds 2 and 2 with sub-kinds 1 and 3 differ, while kinds 5 and 5 with the same sub-kinds are
  // equal, because outside these four kinds the sub-kind is ignored.
  if (kind == 2 || kind == 31 || kind == 32 || kind == 33) return sub == other_sub;
  return true;
}

bool act_is(const CharacterMotion& a, const CharacterMotion& b) {
  if (a.state != b.state) return false;
  // Slot 1 of the tables is the first further value.
  auto slots = [&](int n) {
    // Compares f[0] up to f[n - 1]. The count passed for each state must match what its writer
    // fills: a throw keeps its horizontal speed in timer and three more values in f, hence
    // slots(3) for thrown. A new state that uses f needs its own case, since the default looks at
    // the timer alone.
    for (int i = 0; i < n; ++i)
      if (!(a.f[static_cast<std::size_t>(i)] == b.f[static_cast<std::size_t>(i)])) return false;
    return true;
  };
  const bool t = a.timer == b.timer;
  switch (a.state) {
    case MotionState::idle:
    case MotionState::holding_up:
    case MotionState::riding:
    case MotionState::driving:
    case MotionState::at_desk: return true;
    case MotionState::falling:
    case MotionState::at_dock_icon:
    case MotionState::rising:
    case MotionState::playing_sport:
    case MotionState::playing_game:
    case MotionState::dock_icon_prank:
    case MotionState::pushing:
    case MotionState::at_home: return t;
    case MotionState::jumping:
    case MotionState::held:
    case MotionState::carried: return t && slots(1);
    case MotionState::hanging:
    case MotionState::springing_up: return t && slots(2);
    case MotionState::thrown: return t && slots(3);
    case MotionState::pulling_up: return t && slots(4);
    case MotionState::pull_up: return t && a.kind == b.kind && slots(4);
    case MotionState::whooshing_across: return t && slots(5);
    case MotionState::hopping: return t && slots(6);
    case MotionState::activity: return t && activity_kind_equal(a.kind, a.sub, b.kind, b.sub);
    case MotionState::kicking: return a.kind == b.kind && t;
    case MotionState::lifting: return t && slots(1) && a.kind == b.kind;
    case MotionState::performing_act: return a.kind == b.kind;
    default: return t;
  }
}

bool motion_is(const CharacterMotion& m, uint8_t s) {
  // For idle only the state counts, as act_is returns true there without reading a timer. For a
  // state whose timer is compared, a record with a timer of 2 does not match, because the
  // reference record holds 0.
  CharacterMotion r;
  set_motion(r, s);
  return act_is(m, r);
}

bool is_character_free(const AppState& app) {
  // Of the quiet times only the focus session and the meetings are asked about here; Work mode and
  // a work timer count in is_quiet.
  if (app.tasks.focus_session || app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b) return false;
  if (!motion_is(app.life.m, MotionState::idle)) return false;
  if (app.controls.drive_input) return false;
  // A registry act holds the character (the Bandit Chase counts only while its chase is still under way). The
  // running questions read the act slots and never change them.
  if (any_act_running(const_cast<AppState&>(app))) return false;
  const tools::WindowActsState& w = *app.window_acts;
  if (w.fetch || w.lifted || app.controls.lifted_window || w.climb_job || w.climb || w.hop_job || w.hop) return false;
  if (companions::holds_character(app.companions)) return false;  // the ball is out or a round of hide and seek runs
  if (app.companions.friend_max) return false;
  if (app.life.chase_game || app.life.perch) return false;
  // A sport, a game or a ride on the desktop, or a window being pushed.
  if (play_holds_character(app) || w.push || w.kick) return false;
  return true;
}

bool chat_request_waiting(const AppState& app) {
  return app.chat_side->engine.chat.pending_reply.has_value() || !app.chat_side->queue.empty();
}

bool play_holds_character(const AppState& app) {
  return app.games->sport || app.games->game || app.games->ride.active != 0;
}

bool is_lively(const AppState& app) {
  if (!app.block.quirks) return false;
  switch (app.block.motion) {
    case MotionChoice::Lively: return true;
    case MotionChoice::Follow: return !app.life_pass.reduce_motion;
    case MotionChoice::Calm: return false;
  }
  // Reached only when the stored setting is none of the three choices, which then counts as not
  // lively.
  return false;
}

bool work_timer_running(const AppState& app) {
  // The due-reminder step's last look answers while the list is the one it looked at, in the same second.
  if (const ChatSide::DueLook* look = app.chat_side->current_due_look(pass_wall_seconds(app))) return look->work_timer;
  for (const chat::Reminder& r : app.chat_side->engine.reminders.reminders)
    if (r.kind == chat::ReminderKind::Work) return true;
  return false;
}

bool is_quiet(const AppState& app) {
  return work_timer_running(app) || app.tasks.focus_session.has_value() || app.block.mode == AppMode::Work || app.tasks.calendar_meeting ||
         app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b;
}

bool quiet_check(const AppState& app, uint8_t k) {
  bool blocked = is_quiet(app);
  // A calm start holds back every class but play and offers, so trips (2) are refused even when
  // nothing is quiet. Play must still pass the lively test below, while offers skip it.
  if (!blocked && app.block.calm_start) blocked = k != kQuietPlay && k != kQuietOffers;
  if (k == kQuietPranks) return !blocked && app.block.pranks && is_lively(app);
  if (k == kQuietOffers) return !blocked;
  return !blocked && is_lively(app);
}

int64_t days_since_first_met(const PersistentBlock& block, const WallClock& clock) {
  const std::optional<CalendarDate> met = parse_date_text(block.first_met);
  // Text that cannot be read counts as day 0, which also keeps the lasso offer back.
  if (!met) return 0;
  const std::tm now = clock.local(clock.now_unix());
  const int64_t today = base::days_from_civil(static_cast<int32_t>(now.tm_year + 1900),
                                              static_cast<unsigned>(now.tm_mon + 1), static_cast<unsigned>(now.tm_mday));
  // Both dates become day numbers first, so month and year ends need no care: met on 2026-02-27
  // and asked on 2026-03-02 gives 3, enough for the lasso offer. A first-met date in the future
  // gives a negative count.
  return today - base::days_from_civil(met->year, met->month, met->day);
}

bool offer_available(std::optional<OfferKind> last, const AppState& app, const OfferConditions& conditions,
                     OfferKind k, const WallClock& clock) {
  if (last && *last == k) return false;
  switch (k) {
    case OfferKind::water_reminder: return !app.block.water_reminders;
    case OfferKind::stretch_nudge: return !app.block.stand_reminders;
    case OfferKind::lasso_from_home:
      if (app.block.lasso_windows || app.block.lasso_asked) return false;
      return days_since_first_met(app.block, clock) >= 3;
    case OfferKind::spotlight: return conditions.spotlight;
    case OfferKind::tidy_windows: return conditions.tidy_windows;
    case OfferKind::save_window_setup: return conditions.save_window_setup;
    // The remaining offers, such as the vault or the focus timer, have no condition beyond not
    // repeating the last one.
    default: return true;
  }
}

}  // namespace zeppik
