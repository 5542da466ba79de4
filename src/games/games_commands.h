#pragma once
// The executor's calls into games, sports and rides.
#include "src/chat/command.h"

namespace zeppik::games {

void start_ride(const chat::cmd::StartRide& c);
void start_sport(const chat::cmd::PlaySport& c);
void start_sport_your_turn(const chat::cmd::PlaySportYourTurn& c);
void start_game(const chat::cmd::PlayGame& c);

}  // namespace zeppik::games
