#pragma once
// What the companions offer the other passes: their call over the app state, whether they hold the character, the
// executor's arms (the ball, the pet, Max, tag, hide and seek), the visitors, and the click that finds a hiding
// character.
#include <cstdint>

#include "src/app/life_ops.h"
#include "src/companions/companions.h"

namespace zeppik {

struct AppState;

// The companions' rules over the app: desktop life's call plus the settings life does not carry. What the rules
// ask for is carried out when the call ends.
struct CompanionCall {
  LifeCall life;
  companions::Ctx x;
  explicit CompanionCall(AppState& app);
};

// Whether the ball, a hide-and-seek round or the friend's visit keeps the character from other things.
bool companions_hold_character(const AppState& app);

// ---- the executor's arms ----
void start_ball_play(AppState& app);
void take_ball_away(AppState& app);
// kind 0 dog, 1 cat, 2 none; the choice is kept in memory.txt.
void choose_pet(AppState& app, uint8_t kind);
void friend_visit_command(AppState& app, bool arrive);
void tag_command(AppState& app);
void hide_and_seek_command(AppState& app);
// The friend visitor act: Max comes for 35 s. The ball visitor: a ball rolls in.
void friend_visitor(AppState& app);
void ball_visitor(AppState& app);
// The friend's visit is over: he says goodbye and walks off.
void friend_visit_ends(AppState& app);

// A click on the character: true when it was hiding and this click found it.
bool found_hiding_character(AppState& app);

}  // namespace zeppik
