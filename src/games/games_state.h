#pragma once
// What the games area keeps in the app state: the running game, the running sport, and the window flags.
#include <optional>

#include "src/games/games_records.h"

namespace zeppik::games {

struct GamesState {
  std::optional<GameSession> game;
  std::optional<SportSession> sport;
  bool raise_arcade = false;          // the main arcade window asks for focus in its next frame
  bool app_window_minimized = false;  // the app window was minimised for a game
  bool root_passthrough = false;      // the character's window lets the pointer through (sent last)
  std::optional<GameLedge> fishing_perch;  // where Fishing sat the character; it comes down after the game
  RideState ride;                     // the board ride
};

}  // namespace zeppik::games
