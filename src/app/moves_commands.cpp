/*
 * Carries out the chat's requests that move the character. The carry_out overloads at the end take
 * one parsed command and pass its fields to the small functions above them. Those change the
 * motion record in AppState directly, or build a LifeCall, whose c member is what the life
 * functions take, and start a move through it. The focus session is the one piece of work that
 * goes on afterwards: start_focus stores its end, and end_focus_when_due closes it once the life
 * clock has passed that end.
 */
#include "src/app/moves_commands.h"
#include "src/app/executor_ops.h"
#include "src/app/home_ops.h"
#include "src/app/companions_ops.h"

#include <string>

#include "src/acts/acts_commands.h"
#include "src/app/act_checks.h"
#include "src/app/acts_ops.h"
#include "src/acts/registry.h"
#include "src/app/chat_side.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/window_tools_ops.h"
#include "src/life/life.h"
#include "src/life/life_commands.h"
#include "src/memory/helpers.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"
#include "src/chat/dates.h"
#include "src/chat/time_words.h"

namespace zeppik {

void run_or_walk(AppState& app, bool run) {
  take_ball_away(app);
  // The stroll ends without its closing line.
  app.life.m.walk_style = 0;
  app.life.m.stroll_until = 0;
  end_window_acts(app);
  app.life.chase_game = false;
  // Sets only the pace; no destination is chosen here.
  app.life.m.run = run;
  life::wind_down_activity(app.life.m);
}

void jump(AppState& app) {
  LifeCall r(app);
  life::start_jump_windup(r.c);
}

void turn_around(AppState& app) {
  // Facing is a signed direction, so negating it mirrors the character: 1 becomes -1. In other
  // motion states the request is dropped without a word.
  if (motion_is(app.life.m, MotionState::idle)) app.life.m.facing = -app.life.m.facing;
}

void start_activity(AppState& app, uint8_t kind, uint8_t sub) {
  LifeCall r(app);
  life::start_motion_activity(r.c, kind, sub);
}

// The motion record alone is enough to wind an activity down, so no LifeCall is built.
void get_up(AppState& app) { life::wind_down_activity(app.life.m); }

void stroll(AppState& app) {
  LifeCall r(app);
  life::start_stroll(r.c);
}

void chase_pointer(AppState& app) {
  LifeCall r(app);
  life::start_chase_game(r.c);
}

void dust_puff(AppState& app) {
  LifeCall r(app);
  life::spawn_dust_puff(r.c);
}

void run_across(AppState& app) {
  LifeCall r(app);
  life::start_run_across(r.c);
}

// An empty value asks put_down_prop for empty hands, a filled one for that prop: prop 3 with extra
// 1 gives {3, 1}. The result brings back the line to say, and an empty line means silence.
void hold_prop(AppState& app, int32_t prop, uint32_t extra) {
  life::HeldPropValue value;
  // The sign is tested before the cast because -1 as a uint32_t would be 4294967295 and would pass
  // for a prop number.
  if (prop >= 0) value = life::HeldPropValue{static_cast<uint32_t>(prop), extra};
  const life::HoldResult result = life::put_down_prop(app.life.holding, value, app.life.m.clock, app.rng.s);
  if (!result.line.empty()) say_casually(app, result.line);
}

// The hands are dealt with first, and the stone act is tried only when the outcome says that a
// stone left them. The busy line is said on top of the throw's own line when that act can't start.
void throw_prop(AppState& app) {
  const life::HoldResult result = life::throw_held_prop(app.life.holding);
  if (!result.line.empty()) say_casually(app, result.line);
  // The stone that left the hands flies: the stone act starts (or the character says it is busy).
  if (result.outcome == life::HoldOutcome::stone_thrown && !start_act_exclusive(app, acts::act::stone))
    say_line_str(app, kActBusyLine);
}

void list_held_props(AppState&) {
  // Nothing beyond the reply: the chat's answer is the list itself.
}

// Two records are kept: the quiet spell in desktop life and the session in the tasks, whose end is
// on the life clock. At clock 200, 1500 seconds give an end of 1700. Zero or a negative time drops
// the session, so its closing line is never said.
void start_focus(AppState& app, float seconds) {
  LifeCall r(app);
  life::start_quiet_spell(r.c, seconds);
  if (seconds > 0)
    app.tasks.focus_session = FocusSession{app.life.m.clock + seconds};
  else
    app.tasks.focus_session.reset();
}

// Made to be called again and again: without a session, or up to and including the end itself, it
// returns at once.
void end_focus_when_due(AppState& app) {
  if (!app.tasks.focus_session || !(app.life.m.clock > app.tasks.focus_session->end)) return;
  // Cleared before the line and the quirk, so one session is closed only once.
  app.tasks.focus_session.reset();
  // Only lounging is broken off; another activity that the character has taken up meanwhile goes
  // on.
  if (life::in_activity(app.life.m, life::lounge)) set_motion(app.life.m, MotionState::idle);
  say_line_str(app, kFocusDoneLine);
  LifeCall r(app);
  life::play_quirk(r.c, 10);
}

void so_far_summary(AppState& app) {
  // The saved totals first take in what this run has counted since the last time.
  store_life_counters(app);
  // A reference, not a copy, taken after the counters were stored, so the fields read below
  // include this run.
  const PersistentBlock& b = app.block;
  life::Counters totals;
  totals.distance = b.distance;
  totals.kicks = b.kicks;
  totals.climbs = b.climbs;
  totals.hops = b.hops;
  totals.pushups = b.pushups;
  totals.dances = b.dances;
  totals.petted = b.petted;
  totals.thrown = b.thrown;
  totals.fetches = b.fetches;
  totals.found = b.found;
  totals.high_fives = b.high_fives;
  // The day is worked out from the pass's own time. When steps_day holds another day's key, the
  // stored distance belongs to that day and today counts as 0, while the totals stay as they are.
  const FixedWallClock clock(pass_wall_seconds(app));
  // The saved day's distance already holds this run's walking (the counters were just stored).
  const double today = b.steps_day == today_date_key(clock) ? b.steps_day_distance : 0.0;
  say_line(app, life::so_far_summary(totals, today));
}

void kick_window(AppState& app, bool flying) {
  LifeCall r(app);
  life::start_window_kick(r.c, flying ? 1 : 0);
}

// Other requests can call this first to free the character from the desk; away from the desk it
// changes nothing.
void leave_desk_for_request(AppState& app) {
  if (!motion_is(app.life.m, MotionState::at_desk)) return;
  // The state changes before the screen is updated, so update_current_screen already finds the
  // character falling and no longer at the desk.
  set_motion(app.life.m, MotionState::falling, 0);
  LifeCall r(app);
  life::update_current_screen(r.c, false);
}

void leave_home(AppState& app) { leave_home_request(app); }

void play_ball(AppState& app) { start_ball_play(app); }

void stop_ball(AppState& app) { take_ball_away(app); }

void play_quirk(AppState& app, uint8_t kind) {
  LifeCall r(app);
  // A named quirk takes the place of the running act, so that act is stopped first. play_any_quirk
  // makes no such call here and leaves the choice to desktop life.
  life::stop_current_act(r.c);
  life::play_quirk(r.c, kind);
}

void play_any_quirk(AppState& app) {
  LifeCall r(app);
  life::play_any_quirk(r.c);
}

void place_pet(AppState& app, uint8_t pet) { choose_pet(app, pet); }

void friend_visit(AppState& app, bool arrive) { friend_visit_command(app, arrive); }

void play_tag(AppState& app) { tag_command(app); }

void go_home(AppState& app) { go_home_request(app); }

void set_home(AppState& app, std::string_view home) { set_home_request(app, home); }

void hide_and_seek(AppState& app) { hide_and_seek_command(app); }

// The chat's requests carried out here: the character's moves, props, quirks, companions, home and the focus time.
void carry_out(AppState& app, ChatSide&, const chat::cmd::Run&) { run_or_walk(app, true); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::Walk&) { run_or_walk(app, false); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::Jump&) { jump(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::TurnAround&) { turn_around(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartActivity& a) { start_activity(app, a.kind, a.variant); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::HoldProp& a) { hold_prop(app, a.prop, a.extra); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ThrowProp&) { throw_prop(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ListHeldProps&) { list_held_props(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::GetUp&) { get_up(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::Stroll&) { stroll(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ChasePointer&) { chase_pointer(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::PlayBall&) { play_ball(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::StopBall&) { stop_ball(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::DustPuff&) { dust_puff(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::PlayQuirk& a) {
  play_quirk(app, a.kind);
  // A look at the watch asked for in the chat ends with what it shows.
  if (a.kind == 5) {
    ChatCall call(app);
    const chat::LocalNow now = chat::local_now(call.clock);
    // The time is in seconds since midnight and is cut down to whole minutes: 52500 gives hour 14
    // and, from 875 minutes, minute 35.
    say_line_str(app, "It's " + chat::clock_words(chat::ClockTime{now.time.seconds / 3600, now.time.seconds / 60 % 60}) + ".");
  }
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::PlayQuirkAny&) { play_any_quirk(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::PetCommand& a) { place_pet(app, a.action); }
// Action 0 sends the friend away; another value lets the friend arrive.
void carry_out(AppState& app, ChatSide&, const chat::cmd::FriendCommand& a) { friend_visit(app, a.action != 0); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::PlayTagWithFriend&) { play_tag(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::FlyAcross&) { run_across(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::GoHome&) { go_home(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetHome& a) { set_home(app, a.home); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::HideAndSeek&) { hide_and_seek(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::FetchDockApp& a) {
  // The current activity begins to wind down before the fetch is asked for.
  get_up(app);
  fetch_app_command(app, a.app);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::WindowKick& a) { kick_window(app, a.flying); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartFocus& a) { start_focus(app, a.seconds); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SoFarSummary&) { so_far_summary(app); }

}  // namespace zeppik
