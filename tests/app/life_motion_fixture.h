#pragma once
// Seeded frame-by-frame runs of the real pass: the world and the two displays the desktop life's motion tests share.
#include <gtest/gtest.h>

#include <cmath>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/games_pass.h"
#include "tests/app/life_world.h"
#include "src/app/say.h"
#include "src/games/games_state.h"
#include "src/tools/window_acts.h"

namespace zeppik {

using testing::LifeWorld;

constexpr ScreenRect kLeft{0, 1440, 0, 25, 900, 860};
constexpr ScreenRect kRight{1440, 2880, 0, 25, 900, 860};

}  // namespace zeppik
