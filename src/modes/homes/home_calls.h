#pragma once
// What a mode switch asks of the homes: whether one is placed, its outing phase, and bringing the character out
// of it to the user.
#include <cstdint>

namespace zeppik {
struct AppState;
}

namespace zeppik::homes {

// A home is placed on the desktop.
bool home_placed(const AppState& app);
// The home life's phase (2 a playtime outing, 3 staying away).
uint8_t home_phase(const AppState& app);
// The home life stays away from the home until the deadline (run clock): normal state, phase staying away.
void stay_away_from_home(AppState& app, float deadline);
// The character sitting at home is put on its home spot (when the spot can be computed).
void put_on_home_spot(AppState& app);
// Desktop life's idle timers start again, as when the character leaves its home.
void reset_idle_timers(AppState& app);

}  // namespace zeppik::homes
