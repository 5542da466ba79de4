#pragma once
// The companions in the program: the play ball, the pet, the friend Max with tag, and hide and seek, over the app
// state. The steps of the pass, the L key, and the windows ("ball", "pet", "friend" and the pet's and Max's lines).

namespace zeppik {

struct AppState;
class PassHost;

inline constexpr const char* kBallTitle = "Zeppik ball";
inline constexpr const char* kPetTitle = "Zeppik pet";
inline constexpr const char* kFriendTitle = "Zeppik friend";
// The pet's and Max's lines, each in a window of its own while it is said.
inline constexpr const char* kPetLineTitle = "Zeppik pet says";
inline constexpr const char* kFriendLineTitle = "Zeppik friend says";

// ---- keys and clicks ----
// The L key on the character's window brings the ball out or takes it away.
void ball_key(AppState& app);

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
