#pragma once
// The interface pass: one fixed sequence of steps, run once per frame for the root window.
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

namespace zeppik {

// Number of steps of the pass; the trace records each step's number (1-based) as it runs.
inline constexpr int kPassSteps = 54;

// Runs one pass. Returns false when the pass ended early (hidden character, double-Esc quit): then no pacing
// and no repaint request happened.
bool ui_pass(AppState& app, PassHost& host);

}  // namespace zeppik
