#pragma once
// The interface pass: one fixed sequence of steps, run once per frame for the root window. The host hears of each
// step as it starts (PassHost::step_started).
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

namespace zeppik {

// Number of steps of the pass, numbered from 1.
inline constexpr int kPassSteps = 54;

// Runs one pass. Returns false when the pass ended early (hidden character, double-Esc quit): then no pacing
// and no repaint request happened.
bool ui_pass(AppState& app, PassHost& host);

}  // namespace zeppik
