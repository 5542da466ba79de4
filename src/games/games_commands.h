#pragma once
// The executor's calls into games, sports and rides.
#include "src/chat/command.h"

namespace zeppik::games {

void start_ride(const chat::cmd::StartRide& c);

}  // namespace zeppik::games
