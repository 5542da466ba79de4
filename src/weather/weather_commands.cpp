/*
 * Passes the two weather commands on: a start with its effect number, a stop through
 * hold_off_weather_today.
 */
#include "src/weather/weather_commands.h"

#include "src/weather/engine.h"

namespace zeppik::weather {

void start_weather(WeatherCall& c, const chat::cmd::StartWeather& cmd) { start_weather(c, cmd.effect); }

void stop_weather(WeatherCall& c, const chat::cmd::StopWeather&) { hold_off_weather_today(c); }

}  // namespace zeppik::weather
