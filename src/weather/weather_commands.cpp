#include "src/weather/weather_commands.h"

namespace zeppik::weather {

// Filled by the weather effects over the displays.
void start_weather(const chat::cmd::StartWeather&) {}
// Filled by the weather effects and the weather-like acts.
void stop_weather(const chat::cmd::StopWeather&) {}

}  // namespace zeppik::weather
