#include "src/modes/homes/home_calls.h"

namespace zeppik::homes {

// Filled by the homes: no home is placed until they exist.
bool home_placed(const AppState&) { return false; }
// Filled by the homes' life.
uint8_t home_phase(const AppState&) { return 0; }
// Filled by the homes' life.
void stay_away_from_home(AppState&, float) {}
// Filled by the homes (the spot in front of the home).
void put_on_home_spot(AppState&) {}
// Filled by the homes' life (its idle timers).
void reset_idle_timers(AppState&) {}

}  // namespace zeppik::homes
