#pragma once
// The executor's calls into games, sports and rides.
#include "src/chat/command.h"

namespace zeppik::games {


}  // namespace zeppik::games
