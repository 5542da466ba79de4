#pragma once
// The weather on the sky overlay of one display: snow piles, drifters, the effects' back layers, the sky
// particles, the flood water and the front layers, all shifted by the earthquake's shake; and the painted skies
// and pictures of the effects that have them.
#include <array>
#include <functional>
#include <vector>

#include "shell/painter.h"
#include "src/weather/catalogue.h"

namespace zeppik::weather {

struct SkyCanvas {
  Painter& painter;
  Vec2 origin;  // the overlay's top-left in global points
  ScreenRect d;
  Vec2 shake;
  float now = 0;
  // A global point on this overlay.
  Vec2 at(Vec2 p) const { return p - origin + shake; }
};

// Paints one display's weather; origin is the display's top-left.
void paint_weather(const WeatherState& w, WeatherHost& h, Painter& p, const ScreenRect& d, Vec2 origin);

using PointMap = std::function<Vec2(Vec2)>;
using Surface = std::function<float(float)>;
void paint_water_body(Painter& p, const PointMap& map, const Surface& surface, float x_from, float x_to, float bottom,
                      float t);
// The flood surface of a display at run clock t for a water depth.
Surface wave_surface(float base, float left, float t);
std::vector<Vec2> surface_line_points(const PointMap& map, const Surface& surface, float x_from, int count);
std::vector<Vec2> leaf_outline(Vec2 centre, float angle);
std::vector<Vec2> home_flood_wave_points(float x_from, float x_to, float base_y, float t, int k);
std::vector<Vec2> shimmer_line_points(float width, float base_y, float t, int k);

// An opaque colour at an alpha, premultiplied in integers.
Color32 at_alpha(uint8_t r, uint8_t g, uint8_t b, float alpha);
// A linear colour to 8-bit sRGB with premultiplied alpha.
Color32 from_linear(float r, float g, float b, float a);
// The linear red, green and blue of hue h in [0, 1) at value 1 and the given saturation.
std::array<float, 3> hue_linear(float h, float saturation);

// The effects' layers.
void paint_storm_back(const SkyCanvas& c);
void paint_storm_front(const WeatherState& w, const SkyCanvas& c);
void paint_rain_sky(const SkyCanvas& c);
void paint_fog_sky(const SkyCanvas& c);
void paint_sunny_sky(const SkyCanvas& c);
void paint_meteor_sky(const SkyCanvas& c);
void paint_disco_sky(const SkyCanvas& c);
void paint_rainbow(const WeatherState& w, const SkyCanvas& c, float character_centre_x);
void paint_fireworks(const WeatherState& w, const SkyCanvas& c, bool running);
void paint_snow_back(const WeatherState& w, const SkyCanvas& c, bool running);
void paint_ufo(const WeatherState& w, const SkyCanvas& c);

}  // namespace zeppik::weather
