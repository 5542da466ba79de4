#pragma once
// The weather in the program: its per-frame steps of the pass, its ambience and the executor's start arm (what the
// other passes call of the weather: weather_ops.h).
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
