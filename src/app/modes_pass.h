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

// The executor's arms: the switch the user asked for, and "{name} mode: {description}".
void set_mode_command(AppState& app, uint8_t mode);
void describe_mode_command(AppState& app);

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
