#pragma once
// Desktop life's moves that the command executor starts: the quirks and withdrawing the offer card.
#include <cstdint>
#include <string_view>

#include "src/life/life.h"

namespace zeppik::life {

void play_quirk(Ctx& c, std::uint8_t kind);
// One quirk of any kind.
void play_any_quirk(Ctx& c);
// The offer card on screen is withdrawn (answered with none).
void withdraw_offer(Ctx& c);

}  // namespace zeppik::life
