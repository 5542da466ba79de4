#pragma once
// The app window ("Talk to {name}") in the interface pass: declared every frame while it is open, drawn from the
// app state, and what it asks for carried out right after it is drawn. Without the app window in the build these
// do nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "shell/shell.h"
#include "src/tasks/reminder_form.h"
#include "src/ui/chat_logic.h"
#include "src/ui/welcome_steps.h"
#include "src/app/app_window_state.h"

namespace zeppik {

struct AppState;

namespace ui {
struct AppWindowRequests;
}

// What the header's status line is made from.
ui::StatusFacts header_status_facts(const AppState& app);

// Adds every size and weight the app window draws text at to a font list, leaving out the ones already there.
void add_app_window_fonts(std::vector<FontRequest>& fonts);

// While the app window is open: shows it in `ctx` and carries out its requests. Nothing without a context (a pass
// run without the shell).
void app_window_step(AppState& app, Context* ctx);

// What the window asked for this frame: send the typed message, take a card back, save now, say a line.
void carry_out_app_window_requests(AppState& app, const ui::AppWindowRequests& r);

// The desktop's colour scheme is read on its own thread (the reading runs a tool), again 5 s of run clock after the
// previous reading; the answer is picked up by a later frame.
void refresh_system_dark(AppState& app);
// While the desktop was just asked for a colour scheme: reads it again every half second until it shows the change;
// if it has not by the deadline, the character says the lights did not change (and why, when it can tell).
void lights_check_step(AppState& app);

}  // namespace zeppik
