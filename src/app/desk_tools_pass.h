#pragma once
// The desk tools on the app: the gadgets (act 26), the broom (act 27) and the desk items (act 28): the executor's
// arms and the tidy's recovery at start. Their drivers for the act registry are in desk_tools_ops.h.
#include <cstdint>
#include <optional>

#include "src/chat/command.h"

namespace zeppik {

struct AppState;

// ---- the executor's arms ----
void gadget_command(AppState& app, const chat::GadgetJob& job);
void volume_command(AppState& app, uint8_t action, uint8_t level);
void sleep_display_command(AppState& app);
void broom_command(AppState& app, uint8_t job);
void desk_items_command(AppState& app, const chat::DeskItemsRequest& request);

// At start: a tidy that was killed or ended has its journal settled, the moves it made going onto the put-back
// stack, so that "put it back" undoes it.
void recover_cut_tidy(AppState& app);

}  // namespace zeppik
