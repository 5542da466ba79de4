#pragma once
// What the lookout offers the other passes: the lookout as an idle idea where the character stands, its parts of
// the character's drawing, the facing a home lookout keeps, and its layer on the sky overlays.
#include <optional>

namespace zeppik {

struct AppState;
struct ScreenRect;
class Context;
class Painter;
namespace life {
struct DrawInputs;
}

// The lookout as an idle idea where the character stands (under its own conditions).
void lookout_command(AppState& app);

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
