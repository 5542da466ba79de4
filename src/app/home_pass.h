#pragma once
// Home life over the app state: what the home logic reads of the program, the per-frame home step and the
// character's pose at home (what the other passes ask of the home: home_ops.h).
#include <cstdint>
#include <string_view>

#include "src/life/draw.h"
#include "src/modes/homes/home_life.h"

namespace zeppik {

struct AppState;

// What the home logic reads of the rest of the program this frame.
homes::HomeInputs home_inputs(AppState& app);

// The home step of the pass: placing, floods, weather lines, arriving, staying, stepping out and the phases.
void home_step(AppState& app, float dt);

// The character's pose at home and the expression that comes with it (255: the usual pick): the lasso's throwing
// pose while one is in flight, else the home activity's pose over the seated pose.
struct HomeScenePose {
  figure::Pose pose;
  uint8_t expression = 255;
};
HomeScenePose home_scene_state(const AppState& app);

}  // namespace zeppik
