#pragma once
// The executor's arms of the weather: the start-weather command with the effect's number, and the stop.
#include "src/chat/command.h"
#include "src/weather/catalogue.h"

namespace zeppik::weather {

// The effect asked for starts for its own duration, replacing any that runs.
void start_weather(WeatherCall& c, const chat::cmd::StartWeather& cmd);
// A running effect ends through its end hook (the weather-like acts are stopped by the caller first).
void stop_weather(WeatherCall& c, const chat::cmd::StopWeather& cmd);

}  // namespace zeppik::weather
