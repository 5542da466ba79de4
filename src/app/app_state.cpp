#include "src/app/app_state.h"

#include "platform/window_scan.h"
#include "src/app/acts_state.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/music_state.h"
#include "src/app/saving_state.h"
#include "src/app/session_state.h"
#include "src/app/signboard_state.h"
#include "src/app/vault_side.h"
#include "src/app/voice_state.h"
#include "src/desktop/desktop_state.h"
#include "src/games/games_state.h"
#include "src/modes/state.h"
#include "src/online/state.h"
#include "src/tasks/day/day_state.h"
#include "src/tasks/page.h"
#include "src/tools/desk_tools_state.h"
#include "src/tools/lasso_state.h"
#include "src/tools/lookout.h"
#include "src/tools/window_acts_state.h"
#include "src/weather/state.h"
#include "platform/platform.h"

namespace zeppik {

AppState::AppState() : chat_side(new_chat_side()) { life.m.y = 0; }

AppState::~AppState() = default;

}  // namespace zeppik
