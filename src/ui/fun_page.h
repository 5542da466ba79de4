#pragma once
// The Fun tab's games page: the mouse games split into Arcade and Casual, the sports, each a tile that starts it at
// once, and while a game or sport is on a strip that offers to stop it. The tiles of the grid carry a coloured band
// with a white pictogram chosen by a keyword of the title.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/widgets.h"

namespace zeppik::ui {

struct GameEntry {
  std::string title;
  std::string description;  // the help line without " (Esc to quit)"
  std::uint32_t best = 0;
  bool has_best = false;    // a best is stored and it is not zero
  std::uint8_t game = 0;
};

struct TileEntry {
  std::string title;
  std::string description;
  std::optional<std::uint32_t> best;
  std::string action = "Play";
};
TileEntry tile_from_game(const GameEntry& g);

// The tile colour and key of a title: the first key of the table found in the lower-cased title.
struct TileStyle {
  Color32 colour;
  std::string_view key;  // empty: no key
};
TileStyle tile_style(std::string_view title);

// The grid's columns for an available width: two when wider than 420 points.
int tile_columns(float width);
// Draws the tiles; the index of the one clicked this frame.
std::optional<std::size_t> tile_grid(Ui& ui, const std::vector<TileEntry>& tiles);
bool activity_tile(Ui& ui, const TileEntry& tile, float width);
void paint_activity_icon(Painter& p, Rect r, std::string_view key);

// The page's lists: Arcade (the three arcade titles, then any game outside the six), Casual.
std::vector<GameEntry> arcade_games(const std::vector<GameEntry>& all);
std::vector<GameEntry> casual_games(const std::vector<GameEntry>& all);

struct FunGamesModel {
  std::vector<GameEntry> games;   // in catalogue order
  std::vector<TileEntry> sports;  // in catalogue order
  bool game_on = false;           // a game runs, or a sport the user aims
};
struct FunGamesResults {
  std::optional<std::uint8_t> game;
  std::optional<std::uint8_t> sport;
  bool stop_game = false;  // "Stop game" on the strip
};
FunGamesResults show_fun_games_page(Ui& ui, const FunGamesModel& m);

}  // namespace zeppik::ui
