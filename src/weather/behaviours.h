#pragma once
// The effects with behaviour of their own: the storm's bolts and thunder, the fireworks' rockets and sparks, the
// UFO's visit and the snow's footprints, puffs and snowman.
#include "src/weather/catalogue.h"

namespace zeppik::weather {

void storm_on_start(WeatherCall& c);
void storm_tick(WeatherCall& c, bool running, float dt);

void fireworks_tick(WeatherCall& c, bool running, float dt);

void ufo_on_start(WeatherCall& c);
void ufo_on_end(WeatherCall& c);
void ufo_tick(WeatherCall& c, float dt);

void snow_tick(WeatherCall& c, bool running, float dt);
bool snowman_stands(const WeatherState& w);

// Rotating pick: the line at ⌊r·k⌋ mod n.
std::size_t pick_of(float r, float k, std::size_t n);

}  // namespace zeppik::weather
