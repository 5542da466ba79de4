#pragma once
// The window tools on the app: the window hand (act 25) with its requests and saved setups, and the character's
// own window acts, from the executor's arms to their steps in the pass and their windows.
#include <cstdint>
#include <functional>
#include <string>

#include "src/chat/command.h"
#include "src/figure/pose.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"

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
void fetch_app_command(AppState& app, const std::string& app_word);
void dock_prank_command(AppState& app);

// When two programs answer `name` equally: says "Which one: A or B?" and makes it the chat's pending question,
// whose answer runs `command_for(chosen)` with the chosen program's window named by its identity (so that window
// alone is acted on, and nothing if it has gone by then). False, asking nothing, when the name stands for one
// program or none.
bool ask_which_window(AppState& app, const WindowList& windows, const std::string& name,
                      const std::function<chat::Command(const std::string& chosen)>& command_for);

// ---- desktop life's requests ----
void kicked_window_request(AppState& app, float x, float y, float dx, float at);
void window_peek_request(AppState& app);
void window_climb_request(AppState& app, const std::string& app_name);
// A walk or a run ends the peek, the climb, the hop tour and the lift.
void end_window_acts(AppState& app);
// A desktop tool's act takes the character: whatever it was doing stops, the window acts end, and it stands on the
// floor of its display performing act `act`.
void take_floor_for_act(AppState& app, uint8_t act);

// ---- the pass's steps ----
void window_push_step(AppState& app, float dt);         // step 37
void app_fetch_step(AppState& app);                     // step 41
void kick_results_step(AppState& app);                  // step 42
void window_acts_step(AppState& app);                   // step 43: lift, peek, climb, hop tour

// ---- act 25, the window hand ----
bool window_hand_running(AppState& app);
bool start_window_hand(AppState& app);
void stop_window_hand(AppState& app);
void tick_window_hand(AppState& app);
void drive_window_hand(AppState& app, float dt);
void show_window_hand_windows(AppState& app, PassHost& host);
std::optional<figure::Pose> window_hand_act_pose(AppState& app);

}  // namespace zeppik
