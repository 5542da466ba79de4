#pragma once
// The window tools on the app: the window hand (act 25) with its requests and saved setups, and the character's
// own window acts, from the executor's arms to their steps in the pass and their windows.
#include <string>

#include "src/chat/talk_windows.h"

namespace zeppik {

struct AppState;
class PassHost;

// ---- the executor's arms ----
// Every window request: list and delete are answered at once, the rest goes to the window hand.
void window_setups_command(AppState& app, const chat::WindowOrder& request);
void lift_window_command(AppState& app, const std::string& app_word);
void lift_all_the_way_command(AppState& app);
void peek_window_command(AppState& app, const std::string& app_word);
void climb_window_command(AppState& app, const std::string& app_word);
void hop_windows_command(AppState& app);
void push_window_command(AppState& app, const std::string& app_word);
void dock_prank_command(AppState& app);

// ---- the pass's steps ----
void window_push_step(AppState& app, float dt);         // step 37
void app_fetch_step(AppState& app);                     // step 41
void kick_results_step(AppState& app);                  // step 42
void window_acts_step(AppState& app);                   // step 43: lift, peek, climb, hop tour

}  // namespace zeppik
