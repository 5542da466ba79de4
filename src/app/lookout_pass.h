#pragma once
// The lookout in the program: the user's request, the lookout as an idle idea where the character stands, the
// spontaneous lookout at home, the running lookout each frame, its poses and its layer on the sky overlays.
#include "shell/painter.h"
#include "shell/shell.h"
#include "src/app/app_state.h"
#include "src/life/draw.h"

namespace zeppik {

// A lasso thrown from home is in flight, or a desktop-icon hunt runs.
bool lasso_under_way(const AppState& app);

// The character sits at home: at home for at least 0.85 s, not stepping out, dry.
bool sits_at_home(const AppState& app);

// The user asks for the flashlight (false) or the telescope (true).
void lookout_request(AppState& app, bool telescope);
// Starts a lookout at the tool point of the character at home (away false) or where it stands.
void start_lookout(AppState& app, bool telescope, bool away);
// Starts a lookout where the character stands, with its activity and a click.
void start_lookout_with_click(AppState& app, bool telescope);

// The per-frame step: the running lookout (facing, captures, end, its line) and the spontaneous lookout at home.
void lookout_step(AppState& app);

}  // namespace zeppik
