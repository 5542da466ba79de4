#pragma once
// What the games and the rides offer the other passes: whether anything is played and its end, the sport on the
// sky overlay, the character's pose and prop while it plays, the sport visitor, the menus' and the Fun page's
// entries, the ride's start and whether it wants the flood water.
#include <cstdint>

namespace zeppik {

struct AppState;
struct ScreenRect;
struct Vec2;
class Painter;
class PassHost;
namespace life {
struct DrawInputs;
}
namespace ui {
struct FunGamesModel;
struct FunGamesResults;
}  // namespace ui

// A sport's scene is painted on the sky overlay of its display.
bool sport_on_overlay(const AppState& app);
void paint_sport_on_overlay(AppState& app, PassHost& host, Painter& p, const ScreenRect& d, Vec2 origin);
// The character's pose and prop while it plays.
void fill_game_draw_inputs(AppState& app, life::DrawInputs& in);

// A game of the chat's list that this build does not have.
inline constexpr const char* kGameNotHereLine = "I don't know that game yet!";
// A sport of the chat's list that this build does not have.
inline constexpr const char* kSportNotHereLine = "I don't know that sport yet!";
// The sport visitor: one of the four sports, or the skateboard (a fifth of the time).
void sport_visitor_arrives(AppState& app);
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

// The executor's ride arm (the chat's ride phrases) and the home's outing: a refused start does nothing.
// The chat's ride command. Returns false, starting nothing, while the character cannot start a ride yet.
bool start_ride_command(AppState& app, uint8_t ride);
bool ride_on_water(const AppState& app);

}  // namespace zeppik
