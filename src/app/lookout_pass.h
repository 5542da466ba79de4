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
// The lookout as an idle idea where the character stands (under its own conditions).
void lookout_command(AppState& app);
// Starts a lookout at the tool point of the character at home (away false) or where it stands.
void start_lookout(AppState& app, bool telescope, bool away);
// Starts a lookout where the character stands, with its activity and a click.
void start_lookout_with_click(AppState& app, bool telescope);

// The per-frame step: the running lookout (facing, captures, end, its line) and the spontaneous lookout at home.
void lookout_step(AppState& app);

// The lookout's parts of the character's drawing: the standing pose hook and the seated home pose.
void fill_lookout_draw_inputs(const AppState& app, life::DrawInputs& in);
// The facing the home keeps while a home lookout runs (none without one).
std::optional<float> home_lookout_facing(const AppState& app);

// The lookout's layer on the overlay of display d; uploads the captured strips through the context (when there is
// one) and lets go of the textures of ended lookouts.
void paint_lookout(AppState& app, Context* ctx, Painter& p, const ScreenRect& d);
// The lookout draws on the overlays this frame.
bool lookout_on_overlay(const AppState& app);

}  // namespace zeppik
