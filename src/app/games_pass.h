#pragma once
// The mouse games and the sports in the program: the host they are driven through, the pass's drivers, the arcade
// windows, the app window during a game, the sport's lift and the executor's arms (what the other passes call of
// the games: games_ops.h).
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/games/game.h"

namespace zeppik {

struct AppState;
class PassHost;

// The games' view of the program.
std::unique_ptr<games::GameHost> make_game_host(AppState& app);

// Step 29: the sport and game drivers.
void sport_and_game_drivers(AppState& app, float dt);
// Step 46: the arcade windows with what they report, and the app window minimised while a game starts.
void game_windows_step(AppState& app, PassHost& host);
// The executor's arm for a chat request: refused with "Let me finish what I'm doing first!".
void play_game_command(AppState& app, uint8_t game);
// The executor's sport arms (the character plays alone, or the user shoots); refused as a game is.
// `said_before`: the chat's answer line just said, which opens the sport when it is one of the sport's own lines.
void play_sport_command(AppState& app, uint8_t sport, bool your_turn, std::string_view said_before);
// After the motion step: the character's lift while it jumps to shoot.
void sport_lift_step(AppState& app);

}  // namespace zeppik
