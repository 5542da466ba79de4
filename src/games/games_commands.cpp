#include "src/games/games_commands.h"

namespace zeppik::games {

// Filled by the board rides.
void start_ride(const chat::cmd::StartRide&) {}
// Filled by the sports with drag-to-shoot aiming (a refusal gets "Let me finish what I'm doing first!").
void start_sport(const chat::cmd::PlaySport&) {}
// Filled by the sports, the user's turn first.
void start_sport_your_turn(const chat::cmd::PlaySportYourTurn&) {}
// Filled by the mouse games.
void start_game(const chat::cmd::PlayGame&) {}

}  // namespace zeppik::games
