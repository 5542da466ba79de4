#pragma once
// The seventeen weather effects: one interface, one fixed table. The position in the table is the effect's number
// everywhere (the running effect, the chat's command, the seasonal pick). Effects hold no state: what changes
// lives in the weather state and, for the few that need it, in the effect state map.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/chat/text.h"
#include "src/memory/look.h"
#include "src/weather/host.h"
#include "src/weather/state.h"

namespace zeppik::weather {

struct SkyCanvas;

// What an effect's tick, reaction and painting work on.
struct WeatherCall {
  WeatherState& w;
  WeatherHost& h;
};

struct HeldWeatherProp {
  uint32_t prop = kNoProp;
  uint32_t colour = 0;  // 0xRRGGBBAA, or 0
};

class WeatherEffect {
 public:
  virtual ~WeatherEffect() = default;
  virtual std::string_view id() const = 0;
  virtual bool matches_phrase(std::string_view text, const chat::Words& words) const = 0;
  virtual std::vector<std::string_view> chat_replies() const = 0;
  virtual std::string_view start_line() const = 0;
  virtual float duration() const { return 60; }
  virtual float spontaneous_weight() const { return 0; }
  virtual uint8_t time_of_day() const { return 0; }  // 0 any time, 1 day, 2 night
  virtual bool in_season(const std::tm&) const { return false; }
  virtual bool is_timed() const { return true; }
  virtual void on_start(WeatherCall&, float /*duration*/) const {}
  virtual void on_end(WeatherCall&) const {}
  virtual bool has_tick() const { return false; }
  virtual void tick(WeatherCall&, bool /*running*/, float /*dt*/) const {}
  virtual void react(WeatherCall&, float /*r*/) const {}
  virtual std::optional<std::pair<std::string_view, float>> ambience() const { return std::nullopt; }
  virtual HeldWeatherProp held_prop() const { return {}; }
  virtual void adjust_look(Look&) const {}
  virtual float lean() const { return 0; }
  virtual float walk_factor(float /*facing*/) const { return 1; }
  virtual bool floods() const { return false; }
  virtual std::optional<std::string_view> now_line() const { return std::nullopt; }
  virtual bool is_animating(const WeatherState&, float /*now*/) const { return false; }
  virtual void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas&, bool /*running*/) const {}
  virtual void paint_front(const WeatherState&, WeatherHost&, const SkyCanvas&, bool /*running*/) const {}
};

inline constexpr uint8_t kEffectCount = 17;
namespace fx {
inline constexpr uint8_t storm = 0, flood = 1, rainbow = 2, rain = 3, wind = 4, fog = 5, sunny = 6, meteors = 7,
                         confetti = 8, bubbles = 9, balloons = 10, disco = 11, earthquake = 12, ufo = 13,
                         fireworks = 14, snow = 15, leaves = 16;
}

// Entry n of the table; an index outside 0–16 is entry 0.
const WeatherEffect& effect(std::size_t n);

// The first effect, in table order, whose phrases the message holds.
std::optional<uint8_t> effect_for_message(std::string_view text);

// Between 06:00:00 and 19:59:59 local time.
bool is_daytime(const std::tm& t);
// The effect's time of day allows the local time `t`.
bool time_of_day_allows(const WeatherEffect& e, const std::tm& t);
// The seasonal weather of the date: fireworks, then snow, then leaves, the first in season; none otherwise.
std::optional<uint8_t> pick_seasonal_weather(const std::tm& t);

}  // namespace zeppik::weather
