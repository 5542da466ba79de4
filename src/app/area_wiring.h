#pragma once
// Where the finished areas join the app at construction: the vault window's state over the Linux services and the
// sound cache folder. The state file is loaded by state_file_hooks.
#include "src/app/app_state.h"

namespace zeppik {

// Called by the constructor after the state file is loaded.
void wire_areas_at_start(AppState& app);

}  // namespace zeppik
