/*
 * Turns requests about the ball, the pet, the friend and hide-and-seek into calls on the
 * companions rules. An arm that needs the rules builds a CompanionCall on its stack and passes the
 * call's x to a rule function; what the rules ask for takes effect as the call goes out of scope.
 * Ending the friend's visit needs no call: it changes the friend's state directly.
 */
#include "src/app/companions_ops.h"

#include "src/app/act_checks.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"
#include "src/app/say.h"

namespace zeppik {

// The header declares life before x, so life.c is built by the time x takes it; the order of the
// two members matters.
CompanionCall::CompanionCall(AppState& app) : life(app), x{app.companions, life.c} {
  x.sound_fx = app.block.sound_fx;
  x.liveliness = app.block.liveliness;
  x.character_free = is_character_free(app);
}

bool companions_hold_character(const AppState& app) { return companions::holds_character(app.companions); }

// ---- the executor's arms ----

void start_ball_play(AppState& app) {
  CompanionCall call(app);
  companions::start_ball_play(call.x);
}

void take_ball_away(AppState& app) {
  CompanionCall call(app);
  companions::take_ball_away(call.x);
}

void choose_pet(AppState& app, uint8_t kind) {
  if (kind > static_cast<uint8_t>(PetKind::None)) return;  // 0 dog, 1 cat, 2 none: nothing else is a pet
  app.block.pet = static_cast<PetKind>(kind);
  // Without this flag restore_saved_pet could place the saved pet again on a later pass.
  app.companions.pet_restored = true;
  CompanionCall call(app);
  companions::place_pet(call.x, kind);
}

void friend_visit_command(AppState& app, bool arrive) {
  CompanionCall call(app);
  if (arrive)
    companions::friend_arrives(call.x);
  else
    companions::friend_leaves(call.x);
}

void tag_command(AppState& app) {
  CompanionCall call(app);
  companions::start_tag_with_friend(call.x);
}

void hide_and_seek_command(AppState& app) {
  CompanionCall call(app);
  companions::start_hide_and_seek(call.x);
}

void friend_visitor(AppState& app) {
  {
    // The inner scope ends this call before the visit is timed and the line is said.
    CompanionCall call(app);
    companions::friend_arrives(call.x);
  }
  app.acts->friend_visit = true;
  app.acts->friend_visit_end = app.life.m.clock + 35;
  say_casually(app, "Oh! Is that Max?");
}

void ball_visitor(AppState& app) {
  CompanionCall call(app);
  companions::roll_in_ball(call.x);
}

void friend_visit_ends(AppState& app) {
  if (!app.companions.friend_max) return;
  companions::FriendState& f = *app.companions.friend_max;
  f.script_mode = companions::kFriendUnscripted;
  f.phase = companions::FriendPhase::leaving;
  f.line = "See you later!";
  // The line shows while the clock is below this time, so for 3 s.
  f.line_until = app.life.m.clock + 3;
}

// ---- keys and clicks ----

bool found_hiding_character(AppState& app) {
  if (app.companions.hide.phase != 2) return false;
  CompanionCall call(app);
  return companions::found_in_hide_and_seek(call.x);
}

}  // namespace zeppik
