/*
 * Answers small questions about the running weather effect and carries its influence into the
 * figure's draw inputs, reading app.weather without changing it.
 */
#include "src/app/weather_ops.h"

#include "src/app/app_state.h"
#include "src/life/draw.h"
#include "src/memory/look.h"
#include "src/weather/engine.h"

namespace zeppik {

std::string_view running_weather_id(const AppState& app) {
  const weather::WeatherEffect* e = weather::running_effect(*app.weather);
  return e ? e->id() : std::string_view{};
}

bool weather_running(const AppState& app) { return app.weather->running; }

void weather_draw_inputs(AppState& app, life::DrawInputs& in, Look& look_copy) {
  const weather::WeatherState& w = *app.weather;
  const weather::WeatherFeel& f = w.feel;
  in.wetness = f.wet;
  in.chill_level = f.cold;
  in.heat_level = f.hot;
  in.shake_until = f.shake_end;
  if (const weather::WeatherEffect* e = weather::running_effect(w)) {
    in.weather_lean = e->lean();
    const weather::HeldWeatherProp prop = e->held_prop();
    if (prop.prop != weather::kNoProp) in.weather_prop = life::HeldPropValue{prop.prop, prop.colour};
  }
  // The weather tints a copy, so the look that in.look pointed to stays as it was. Afterwards
  // in.look points at look_copy, so the caller must keep look_copy alive as long as in is used.
  look_copy = in.look ? *in.look : Look{};
  weather::weather_look(w, app.life.m.clock, look_copy);
  in.look = &look_copy;
}

bool weather_on_screen(const AppState& app) { return weather::is_animating(*app.weather, app.life.m.clock); }

}  // namespace zeppik
