#pragma once
// What the modes offer the other passes: the mode switch, the desk put out and away, and the line typed on the
// desk's screen.
#include <string>
#include <string_view>

#include "src/memory/block.h"

namespace zeppik {

struct AppState;

// Makes every mode switch and returns the line to say (callers say it).
std::string switch_mode(AppState& app, AppMode mode, bool by_schedule);

// The character sits down at its desk (nothing when the desk is out already).
void arrive_at_desk(AppState& app);
// The desk is put away; a seated character drops to the floor.
void cancel_desk_session(AppState& app);
// At the desk, a line is typed on its screen instead of shown in the bubble: true when it was taken. The user's
// own messages come with the prompt; one that looks like a secret is never shown.
bool desk_screen_text(AppState& app, std::string_view text, bool user);

}  // namespace zeppik
