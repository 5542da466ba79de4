#pragma once
// The running game: starting, finishing and stopping it, the best scores, the menu's entry points, the frame's
// drive of a game in play, and what the pass does with the arcade windows' reports.
#include <cstdint>
#include <optional>
#include <string>

#include "src/games/games_state.h"
#include "src/games/game.h"

namespace zeppik::games {

inline constexpr const char* kGoodGameLine = "Good game! Let's play again sometime.";

// The saved best of a game (created with 0 when missing).
uint32_t& game_best_score(GameHost& host, std::size_t g);
// False (and nothing changes) when a game cannot start now.
bool start_game(GameHost& host, std::size_t g);
void finish_game(GameHost& host, GameSession& s);
// The line finish_game says for a score and the best at the start.
std::string finish_line(uint32_t score, uint32_t best_at_start);
// The "Stop game" button.
void stop_games(GameHost& host);
// Drops the running game; a character playing it stands idle.
void end_game(GameHost& host);
// The menu's and the Fun page's game entries.
void play_game_from_menu(GameHost& host, std::size_t g);

// The frame's drive of a game in play (the running-game contract), with the main display's rectangle.
void game_step(GameHost& host, float dt);

// One frame's merged report of the arcade windows.
struct ArcadeReport {
  std::vector<Vec2> presses;
  std::optional<Vec2> pointer;
  bool held = false;
  bool stop = false;
  bool play_again = false;
};
void merge_report(ArcadeReport& into, const ArcadeReport& one);
// After the windows: stop, play again, or the input handed to the game.
void apply_arcade_report(GameHost& host, const ArcadeReport& r);

// The game in play is not over.
bool game_in_play(const GamesState& g);

}  // namespace zeppik::games
