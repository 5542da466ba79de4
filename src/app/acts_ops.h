#pragma once
// What the acts offer the other passes: the registry's operations, the questions whether an act runs, the starts
// (exclusive, from the menus, the trip as an outing from home, the surprise), the stop of everything, and the
// figure while it performs.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zeppik {

struct AppState;
struct Look;
class Painter;
namespace life {
struct DrawInputs;
}

// ---- the registry's operations ----
bool act_is_running(AppState& app, std::size_t n);
// `kind`: the kind of an act that has several (the trip's); none lets the act pick.
bool act_start(AppState& app, std::size_t n, std::optional<uint8_t> kind = std::nullopt);
void act_stop(AppState& app, std::size_t n);
// Acts whose bodies are part of the program (the chat and the menus offer only these).
bool act_available(std::size_t n);

bool any_act_running(AppState& app);

// ---- starting and stopping ----
inline constexpr const char* kActBusyLine = "Not right now, I'm busy!";
bool start_act_exclusive(AppState& app, std::size_t n, std::optional<uint8_t> kind = std::nullopt);
void start_act_from_ui(AppState& app, std::size_t n);
// The queue, the follow-ups, the pending start, the music, the current move, the lifted window, every act, the
// weather; the character stands unless it is in the air, held, at its desk or home.
void stop_all_activity(AppState& app);
// Whether an act with a card runs (the menu then offers to stop the show).
bool card_act_running(const AppState& app);

void surprise_me(AppState& app);
// A trip of the kind asked for, or (none) of a kind picked by weight, as an outing from home; true when it started.
bool start_trip_outing(AppState& app, std::optional<uint8_t> kind = std::nullopt);

// The figure while it performs: pose, tilt and costume of the act, and what the act paints under the figure in the
// character's window. False when the act hides the figure.
bool act_drawing(AppState& app, life::DrawInputs& in, Look& look_copy, Painter& under);

}  // namespace zeppik
