#pragma once
// What the window tools offer the other passes: the fetch of a program's window, the question which of two
// windows is meant, desktop life's window requests and their end, a desktop tool's act taking the character, and
// the window hand (act 25) for the acts' registry.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zeppik {

struct AppState;
struct WindowInfo;
class PassHost;
namespace chat {
struct Command;
}
namespace figure {
struct Pose;
}

void fetch_app_command(AppState& app, const std::string& app_word);

// When two programs answer `name` equally: says "Which one: A or B?" and makes it the chat's pending question,
// whose answer runs `command_for(chosen)` with the chosen program's window named by its identity (so that window
// alone is acted on, and nothing if it has gone by then). False, asking nothing, when the name stands for one
// program or none.
bool ask_which_window(AppState& app, const std::vector<WindowInfo>& windows, const std::string& name,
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

// ---- act 25, the window hand ----
bool window_hand_running(AppState& app);
bool start_window_hand(AppState& app);
void stop_window_hand(AppState& app);
void tick_window_hand(AppState& app);
void drive_window_hand(AppState& app, float dt);
void show_window_hand_windows(AppState& app, PassHost& host);
std::optional<figure::Pose> window_hand_act_pose(AppState& app);

}  // namespace zeppik
