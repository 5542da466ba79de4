#pragma once
// Where the state file joins the core: loading at construction, the per-frame save check, and the saves at
// the double-Esc quit and at exit. The state-file code is wired in here.
#include <memory>
#include <optional>
#include <string>

#include "src/memory/store.h"
#include "src/app/saving_state.h"

namespace zeppik {

struct AppState;

// make_app: load memory.txt into the persistent block (filling first_met when empty), then again into the
// last-saved snapshot. Gives the line the character says once it is on screen when the file was damaged or
// could not be read.
std::optional<std::string> load_state_file(AppState& app);
// The per-frame save timing: immediate, countdown or retry.
void save_check(AppState& app, float dt);
// Writes memory.txt now (double Esc, on_exit).
void save_state_file_now(AppState& app);

}  // namespace zeppik
