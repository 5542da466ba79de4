#pragma once
// The pacing's frame intervals and a way to build the facts it chooses from, shared by the pacing tests.
#include "src/app/pacing.h"
#include "src/app/app_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "fakes/fake_platform.h"
#include "tests/app/fake_host.h"
#include "src/ui/app_window.h"
#include "src/life/poses.h"
#include "src/app/window_levels.h"
#include "src/app/chat_side.h"
#include "src/modes/homes/registry.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"

namespace zeppik {

constexpr float kFast = 1.0f / 60, kMid = 1.0f / 30, kSlow = 1.0f / 12;

inline PacingFacts in_state(MotionState s, uint8_t kind = 0, uint8_t sub = 0, float t = 0) {
  PacingFacts f;
  f.state = s;
  f.kind = kind;
  f.sub_kind = sub;
  f.t = t;
  return f;
}

}  // namespace zeppik
