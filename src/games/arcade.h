#pragma once
// The arcade windows: what they draw (the game's scene, bursts, rising texts, and on the main display the status
// panel, the help line and the end panel) and what they report of the pointer and keys.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "src/games/running.h"
#include "src/games/game.h"
#include "src/games/games_state.h"

namespace zeppik::games {

using TextWidth = std::function<Vec2(std::string_view text, float size)>;

struct Box {
  Vec2 min, max;
  bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  Vec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

// Where the main window's panels and buttons are this frame (window points).
struct ArcadePanels {
  std::optional<Box> status, close, end, play_again, done;
};

// What the toolkit saw in one arcade window this frame (window points).
struct ArcadeInput {
  bool escape = false;
  std::optional<Vec2> pointer;  // none when the pointer is not over the window
  bool primary_down = false;
  std::vector<Vec2> presses;    // primary presses this frame
};

// Draws the window for a game in play; the panels it drew. Nothing without a game.
ArcadePanels paint_game_window(Painter& p, GameHost& host, Box content, bool is_main, Vec2 origin,
                               const TextWidth& measure, std::optional<Vec2> hover);
// The input reader: presses on the panels are the panels' own, the rest goes to the game in screen points.
ArcadeReport read_arcade_input(const ArcadeInput& in, const ArcadePanels& panels, const PointMapping& to_screen);

// The arcade window of display `index`: "arcade" for the main display, ("arcade", index) for the others.
ViewportId arcade_window_id(const GameSession& s, std::size_t index);
// Its declaration over a display's visible area.
ViewportSettings arcade_window_settings(const ScreenRect& d);
// The common declaration of the game and aim windows: over the display's visible area, transparent, undecorated,
// out of the task bar, always on top, taking the pointer.
ViewportSettings play_window_settings(std::string_view title, const ScreenRect& d);

// The window while a sport waits for the user's shot, and the reader of its input.
struct AimInput {
  bool escape = false;             // Esc, or a secondary click
  std::optional<Vec2> pointer;     // screen points
  std::optional<Vec2> press;       // screen points
  bool released = false;
};

}  // namespace zeppik::games
