#pragma once
// The executor's calls into the weather effects.
#include "src/chat/command.h"

namespace zeppik::weather {

void start_weather(const chat::cmd::StartWeather& c);
// Every weather-like act stops; a running effect ends through its end hook.
void stop_weather(const chat::cmd::StopWeather& c);

}  // namespace zeppik::weather
