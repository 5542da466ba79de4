#pragma once
// Offers of help in the program: which kinds may come now, making an offer (called by desktop life while the
// character sits idle on a window top), the card window beside the character and what the user's answer does.
#include <array>
#include <cstdint>
#include <optional>

#include "src/life/offers.h"

namespace zeppik {

struct AppState;
class PassHost;
class WallClock;

// The kinds that may be offered now, in kind order.
std::array<bool, life::kOfferKinds> available_offer_kinds(const AppState& app, const WallClock& clock);
// Four or more of the tidy set's windows (at most nine, on the front window's display) overlap an earlier one.
bool count_overlapping_windows(const AppState& app);
// Windows of at least three applications are open and no window setup is saved yet.
bool count_window_apps(const AppState& app);
// While a card is on screen: declares its window and carries out the answer given in it.
void offer_card_window_step(AppState& app, PassHost& host);
// What accepting (1) or declining (0) the card's kind does.
void answer_offer(AppState& app, uint8_t answer);

}  // namespace zeppik
