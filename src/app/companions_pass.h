#pragma once
// The companions in the program: the play ball, the pet, the friend Max with tag, and hide and seek, over the app
// state. The steps of the pass, the executor's arms, the L key, the click that finds a hiding character, and the
// windows ("ball", "pet", "friend" and the pet's and Max's lines).
#include <cstdint>

#include "src/app/life_ops.h"
#include "src/companions/companions.h"

namespace zeppik {

struct AppState;
class PassHost;

inline constexpr const char* kBallTitle = "Zeppik ball";
inline constexpr const char* kPetTitle = "Zeppik pet";
inline constexpr const char* kFriendTitle = "Zeppik friend";
// The pet's and Max's lines, each in a window of its own while it is said.
inline constexpr const char* kPetLineTitle = "Zeppik pet says";
inline constexpr const char* kFriendLineTitle = "Zeppik friend says";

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

// ---- keys and clicks ----
// The L key on the character's window brings the ball out or takes it away.
void ball_key(AppState& app);
// A click on the character: true when it was hiding and this click found it.
bool found_hiding_character(AppState& app);

// ---- the pass's steps ----
// The saved pet comes back once the character stands on the desktop.
void restore_saved_pet(AppState& app);
void play_ball_step(AppState& app, float dt);
void pets_step(AppState& app, float dt);
// The friend and hide and seek.
void friend_and_hide_step(AppState& app, float dt);
// The guests a user's show brought: their walks and actions, and those that have walked off leave the list.
void guests_step(AppState& app, float dt);

// Once a second: a remark on the application the user switched to, with a wave.
void app_remarks_step(AppState& app, float dt);

// ---- the windows ----
void ball_window_step(AppState& app, PassHost& host);
void pet_window_step(AppState& app, PassHost& host);
void friend_window_step(AppState& app, PassHost& host);
// One "Zeppik guest NAME" window per guest on stage, following it.
void guest_windows_step(AppState& app, PassHost& host);

}  // namespace zeppik
