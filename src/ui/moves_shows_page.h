#pragma once
// The Fun tab's Moves and Shows page: the move buttons, one tile per show, and the sets editor where the user
// writes, checks, saves, shares and plays sets. The page draws and reports what was used; the program carries it out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/shows/editor.h"
#include "src/ui/fun_page.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

struct MovesShowsModel {
  bool show_on = false;
  bool editor = false;  // the custom-shows setting is on and the home folder is known
  std::vector<TileEntry> shows;
  std::vector<std::uint8_t> show_acts;  // the act of each tile
  shows::SetsEditorState* sets = nullptr;
};

struct MovesShowsResults {
  std::optional<std::string> move;  // the move button's words, said in the chat
  std::optional<std::uint8_t> start_act;
  shows::EditorControls controls;
};

inline constexpr const char* kMoveButtons[] = {"Dance", "Jump", "Wave", "Do the backslide", "Thumbs up", "Fly",
                                                "Do push-ups"};

MovesShowsResults show_moves_shows_page(Ui& ui, MovesShowsModel& m);
// The row at the top of the two Fun pages: "Games" and "Moves and Shows"; the page asked for when it changed.
std::optional<std::uint8_t> fun_page_switcher(Ui& ui, std::uint8_t page);

}  // namespace zeppik::ui
