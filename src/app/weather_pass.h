#pragma once
// The weather in the program: its per-frame steps of the pass, its ambience, the executor's weather arms, the
// weather act's start, what the figure takes from the running effect, and the weather's share of the sky overlays.
#include "src/chat/command_arms.h"

namespace zeppik {

struct AppState;

// Step 23: the end on time, the effects' ticks, the particles and snow piles.
void weather_particles_pass_step(AppState& app, float dt);
// Step 24: the flood water, the reactions and the character's feel; the water and walking speed go to life.
void flood_and_comfort_step(AppState& app, float dt);
// The looping ambience of the running effect, asked for again only when it changes (the sound step).
void weather_ambience_step(AppState& app);
// The loop stops (the program quits).
void stop_weather_ambience(AppState& app);

// The executor's start arm (its stop arm: weather_ops.h).
void start_weather_command(AppState& app, const chat::cmd::StartWeather& c);

}  // namespace zeppik
