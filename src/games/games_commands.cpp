#include "src/games/games_commands.h"

namespace zeppik::games {

// Filled by the board rides.
void start_ride(const chat::cmd::StartRide&) {}

}  // namespace zeppik::games
