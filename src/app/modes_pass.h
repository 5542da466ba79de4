#pragma once
// The modes in the interface pass and the executor: the mode switch, the meeting and focus watch with its
// nudges, the Work schedule with the away watcher and the walk to the desk, the desk's glance cards and seat, and
// the keyboard driving rule.
#include <cstdint>
#include <string>
#include <string_view>

#include "src/memory/block.h"
#include "src/modes/desk.h"

namespace zeppik {

struct AppState;

// Makes every mode switch and returns the line to say (callers say it).
std::string switch_mode(AppState& app, AppMode mode, bool by_schedule);
// The executor's arms: the switch the user asked for, and "{name} mode: {description}".
void set_mode_command(AppState& app, uint8_t mode);
void describe_mode_command(AppState& app);

// The character sits down at its desk (nothing when the desk is out already).
void arrive_at_desk(AppState& app);
// The desk is put away; a seated character drops to the floor.
void cancel_desk_session(AppState& app);
// At the desk, a line is typed on its screen instead of shown in the bubble: true when it was taken. The user's
// own messages come with the prompt; one that looks like a secret is never shown.
bool desk_screen_text(AppState& app, std::string_view text, bool user);

// Step 27: video meetings, the focus session's end and its nudges, the beach lounge.
void meetings_and_focus_step(AppState& app, float dt);
// Step 28: the Work schedule, the mode notice, the away watcher, the walk to the desk and the modes line.
void routine_step(AppState& app, float dt);
// Step 30: the glance cards and the seat at the desk.
void desk_card_step(AppState& app);
// Step 39: the rule of the Driving state.
void driving_rule_step(AppState& app, float dt);

// The cards' facts from the app state.
modes::DeskFacts desk_facts(const AppState& app);

}  // namespace zeppik
