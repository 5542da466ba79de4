#pragma once
// The weather in the program: its per-frame steps of the pass, its ambience, the executor's weather arms, the
// weather act's start, what the figure takes from the running effect, and the weather's share of the sky overlays.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/chat/command.h"
#include "src/life/draw.h"
#include "src/memory/look.h"
#include "src/weather/host.h"

namespace zeppik {

struct AppState;

// The weather host over the app state.
std::unique_ptr<weather::WeatherHost> make_weather_host(AppState& app);

// Step 23: the end on time, the effects' ticks, the particles and snow piles.
void weather_particles_pass_step(AppState& app, float dt);
// Step 24: the flood water, the reactions and the character's feel; the water and walking speed go to life.
void flood_and_comfort_step(AppState& app, float dt);
// The looping ambience of the running effect, asked for again only when it changes (the sound step).
void weather_ambience_step(AppState& app);
// The character is hidden or the program quits: the running effect ends and its loop stops.
void end_weather_for_hiding(AppState& app);
void stop_weather_ambience(AppState& app);
// Stopping all activity: the running effect ends through its end hook.
void end_running_weather(AppState& app);
// The running effect's id; empty when none runs.
std::string_view running_weather_id(const AppState& app);

// The executor's arms.
void start_weather_command(AppState& app, const chat::cmd::StartWeather& c);
void stop_weather_command(AppState& app, const chat::cmd::StopWeather& c);
// The weather act (act 23): its start and its weight now.
bool start_weather_act_now(AppState& app);
float weather_act_weight_now(const AppState& app);
bool weather_running(const AppState& app);
// The season's weather picked by the start of the day's check, for 90 s, when allowed and nothing runs.
void start_seasonal_weather(AppState& app, std::uint8_t effect);

// The figure: lean, prop and look of the running effect and the feel's tints on a drawing copy of the look.
void weather_draw_inputs(AppState& app, life::DrawInputs& in, Look& look_copy);

// Whether the weather wants the sky overlays, and its paint on one display's overlay.
bool weather_on_screen(const AppState& app);
void paint_weather_overlay(AppState& app, Painter& p, const ScreenRect& d);

}  // namespace zeppik
