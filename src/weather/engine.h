#pragma once
// The weather engine: starting, replacing and ending the one running effect, the weather act's pick, the seasonal
// start, the per-frame steps of the pass (the effects' ticks and the particles; the water, the reactions and the
// feel), and what the rest of the program reads of the running effect.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src/memory/look.h"
#include "src/weather/catalogue.h"

namespace zeppik::weather {

inline constexpr float kSeasonalSeconds = 90, kActMaxSeconds = 35;
inline constexpr float kWaterMax = 170, kWaterRise = 15, kWaterFall = 22.5f, kDeepWater = 35;

// Starts effect n for `duration` seconds (or, when the effect is not timed, only its start line and start hook).
void start_effect(WeatherCall& c, uint8_t n, float duration);
// The chat's start: the effect's own duration.
void start_weather(WeatherCall& c, uint8_t n);
// The weather act's start: a weighted pick among the candidates for now, at most 35 seconds. False when none.
bool start_weather_act(WeatherCall& c);
// The weather act's weight: the sum of the candidates' weights at the local time.
float weather_act_weight(const std::tm& local);
// The season's weather (the start of the day's check picks it): effect n for 90 s, if allowed and none runs.
void start_seasonal_weather(WeatherCall& c, uint8_t n);
// Ends the running effect: running cleared first, then its end hook. Nothing when none runs.
void stop_running_weather(WeatherCall& c);
// The user stopped the weather: it ends, and none starts by itself again on this local day.
void hold_off_weather_today(WeatherCall& c);
// Whether the user stopped the weather on the day of `local`.
bool weather_held_off(const WeatherState& w, const std::tm& local);

// No effect runs and none has left anything behind (particles, piles, a shake, thunder, sparks, a saucer, snow
// on the ground): the particle step has nothing to do.
bool weather_still(const WeatherState& w);
// The pass's weather particle step: the end on time, every effect's tick, the particles and snow piles.
void weather_particles_step(WeatherCall& c, float dt);
// The pass's flood and comfort step: the water depth, the reactions, the feel.
void comfort_step(WeatherCall& c, float dt);

// On the floor of its display with the water deeper than 35 points.
bool is_flooded(const WeatherState& w, WeatherHost& h);
// None when flooded (or given none); the spot otherwise.
template <typename Spot>
std::optional<Spot> floor_under_flood(const WeatherState& w, WeatherHost& h, std::optional<Spot> spot) {
  if (!spot || is_flooded(w, h)) return std::nullopt;
  return spot;
}

// The running effect, if any.
const WeatherEffect* running_effect(const WeatherState& w);
// The walking speed factor for the character's facing.
float walk_speed_factor(const WeatherState& w, WeatherHost& h);
// Anything of the weather still on screen: an effect, particles, piles, water, or an effect's own animation.
bool is_animating(const WeatherState& w, float now);
// The loop the running effect wants at this effect volume, or none (also when sound may not play).
std::optional<std::pair<std::string, float>> wanted_ambience(const WeatherState& w, bool sound_may_play,
                                                             float fx_volume);
// Remembers the wanted loop; true when it differs from the one last asked for (the caller hands it on).
bool ambience_changed(WeatherState& w, const std::optional<std::pair<std::string, float>>& wanted);

// The running effect's look change, then the wet, cold and hot tints and the five weather values.
void weather_look(const WeatherState& w, float now, Look& look);

}  // namespace zeppik::weather
