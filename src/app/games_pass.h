#pragma once
// The mouse games and the sports in the program: the host they are driven through, the pass's drivers, the arcade
// windows, the app window during a game, the character's pose and prop while it plays, and the entry points of
// the executor, the menus and the Fun page.
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/games/game.h"
#include "src/life/draw.h"
#include "src/ui/fun_page.h"

namespace zeppik {

struct AppState;
class PassHost;

// The games' view of the program.
std::unique_ptr<games::GameHost> make_game_host(AppState& app);

// Step 29: the sport and game drivers.
void sport_and_game_drivers(AppState& app, float dt);
// Step 46: the arcade windows with what they report, and the app window minimised while a game starts.
void game_windows_step(AppState& app, PassHost& host);
// A sport's scene is painted on the sky overlay of its display.
bool sport_on_overlay(const AppState& app);
void paint_sport_on_overlay(AppState& app, PassHost& host, Painter& p, const ScreenRect& d, Vec2 origin);
// The character's pose and prop while it plays.
void fill_game_draw_inputs(AppState& app, life::DrawInputs& in);

// A game of the chat's list that this build does not have.
inline constexpr const char* kGameNotHereLine = "I don't know that game yet!";

// The executor's arm for a chat request: refused with "Let me finish what I'm doing first!".
void play_game_command(AppState& app, uint8_t game);
// The executor's sport arms (the character plays alone, or the user shoots); refused as a game is.
// `said_before`: the chat's answer line just said, which opens the sport when it is one of the sport's own lines.
void play_sport_command(AppState& app, uint8_t sport, bool your_turn, std::string_view said_before);
// A sport of the chat's list that this build does not have.
inline constexpr const char* kSportNotHereLine = "I don't know that sport yet!";
// The sport visitor: one of the four sports, or the skateboard (a fifth of the time).
void sport_visitor_arrives(AppState& app);
// After the motion step: the character's lift while it jumps to shoot.
void sport_lift_step(AppState& app);
// The menu's and the Fun page's entries.
void play_game_from_ui(AppState& app, uint8_t game);
void play_sport_from_ui(AppState& app, uint8_t sport);
void stop_games_from_ui(AppState& app);
// Stop everything: the game and the sport end without a line.
void end_all_play(AppState& app);
bool play_is_running(const AppState& app);
// Tells life whether a sport or game is on. A sport started from the app window or a menu starts between the
// drivers' passes, so life's own steps read it afresh.
void note_play_running(AppState& app);

// The Fun page's games and sports, and what its clicks ask for.
ui::FunGamesModel fun_games_model(const AppState& app);
void carry_out_fun_results(AppState& app, const ui::FunGamesResults& r);

}  // namespace zeppik
