#pragma once
// What the weather pass offers the other passes: its host, the running effect's questions and stops, the weather
// act, the season's weather, what the figure takes from the running effect and the weather's sky overlay.
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/chat/command_arms.h"

namespace zeppik {

struct AppState;
struct Look;
struct ScreenRect;
class Painter;
namespace life {
struct DrawInputs;
}
namespace weather {
class WeatherHost;
}

// The weather host over the app state.
std::unique_ptr<weather::WeatherHost> make_weather_host(AppState& app);

// The character is hidden or the program quits: the running effect ends and its loop stops.
void end_weather_for_hiding(AppState& app);
// Stopping all activity: the running effect ends through its end hook.
void end_running_weather(AppState& app);
// The running effect's id; empty when none runs.
std::string_view running_weather_id(const AppState& app);

// The executor's stop arm, also asked by the acts.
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
// Whether the sky overlays are shown with no compositor, cut to their pictures (the weather draws for that).
void set_sky_cut_to_outline(AppState& app, bool cut);
bool sky_cut_to_outline(const AppState& app);

}  // namespace zeppik
