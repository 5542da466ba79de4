#pragma once
// The weather's particles: the sky list (drops, streaks, confetti, bubbles, balloons, meteors, splashes, debris)
// and the drifters (leaves and snowflakes) that come to rest, with their emitters, their per-frame movement, the
// splashes on window tops and floors, the bubbles that pop on the character and the snow piles.
#include <string>
#include <vector>

#include "src/weather/host.h"
#include "src/weather/state.h"

namespace zeppik::weather {

void emit_rain(WeatherState& w, WeatherHost& h, float dt, float rate, float sideways);
void emit_wind(WeatherState& w, WeatherHost& h, float dt, float rate);
void emit_confetti(WeatherState& w, WeatherHost& h, float dt, float rate);
void emit_meteors(WeatherState& w, WeatherHost& h, float dt, float rate);
void emit_balloons(WeatherState& w, WeatherHost& h, float dt, float rate);
void emit_bubbles(WeatherState& w, WeatherHost& h, float dt, float rate);
void emit_snow(WeatherState& w, WeatherHost& h, float dt, float rate);
void emit_leaves(WeatherState& w, WeatherHost& h, float dt, float rate);

// A random hue at full brightness, as 8-bit sRGB.
Color32 random_bright_colour(WeatherHost& h);

struct WindowTop {
  std::string key;
  float left = 0, right = 0, top = 0;
};
// The window tops no window in front covers at their top centre, front to back.
std::vector<WindowTop> visible_window_tops(const WindowList& windows);
// The floor pile key of a display.
std::string floor_key(float display_left);

// Moves and retires the sky particles and drifters, lands snow and leaves, grows and melts the piles.
void particles_step(WeatherState& w, WeatherHost& h, float dt);

}  // namespace zeppik::weather
