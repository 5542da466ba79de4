#pragma once
// The executor's work for the app window's requests.
#include "src/app/app_state.h"

namespace zeppik {

// The welcome steps show again.
void restart_welcome(AppState& app);

}  // namespace zeppik
