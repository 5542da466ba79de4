#pragma once
// The Fun tab's Moves and Shows page over the app state: its model (the show tiles and the sets editor) and what
// its clicks ask for (a move said in the chat, a show started, the editor's controls carried out).
#include <optional>
#include <string>

#include "src/ui/moves_shows_page.h"

namespace zeppik {

struct AppState;

ui::MovesShowsModel moves_shows_model(AppState& app);
void carry_out_moves_shows(AppState& app, const ui::MovesShowsResults& r);

}  // namespace zeppik
