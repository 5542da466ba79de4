#pragma once
// The reminder signboard's window ("Zeppik reminder"): shown while the character holds up a fired reminder's sign,
// placed over its head, letting clicks through except over the sign; a click on the sign puts it down.
#include <optional>

#include "shell/painter.h"
#include "shell/shell.h"
#include "src/app/frame_input.h"
#include "src/tasks/signboard.h"
#include "src/app/signboard_state.h"

namespace zeppik {

struct AppState;
class PassHost;

// Lively unless the motion setting, the desktop's Reduce Motion or a meeting asks for a still sign.
bool signboard_calm(const AppState& app);

// What the window's contents get each frame; true when the sign was clicked.
bool show_signboard_window(Context& ctx, const tasks::SignPaint& sign, bool pointer_over);

void signboard_window_step(AppState& app, PassHost& host);

}  // namespace zeppik
