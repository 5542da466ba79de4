#pragma once
// The board rides in the program: the ride host, the frame's ride step while the character rides and its look
// (the ride command and whether the running ride wants the flood water: games_ops.h).
#include <cstdint>
#include <memory>

#include "src/games/rides.h"
#include "src/life/draw.h"

namespace zeppik {

struct AppState;

std::unique_ptr<games::RideHost> make_ride_host(AppState& app);
// After the motion step: the ride's frame while the character rides.
void ride_motion_step(AppState& app, float dt);
// The figure while riding: the ride's pose, its board in the hands and the tilt of a trick.
void fill_ride_draw_inputs(AppState& app, life::DrawInputs& in);

}  // namespace zeppik
