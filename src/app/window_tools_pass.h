#pragma once
// The window tools on the app: the executor's window arms and the pass's steps of the window acts (what the other
// passes call of the window tools, the window hand's act drivers among them: window_tools_ops.h).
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
