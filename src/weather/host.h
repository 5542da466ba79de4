#pragma once
// What the weather asks of the rest of the program: the clock, the shared random generator, the displays and
// windows, the character's motion record, its voice, sounds and props. The program implements it over the app
// state; tests implement it over a small scripted world.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/particles.h"
#include "src/life/life.h"

namespace zeppik::weather {

class WeatherHost {
 public:
  virtual ~WeatherHost() = default;

  virtual float now() const = 0;
  virtual uint64_t& rng() = 0;
  // Never empty.
  virtual const std::vector<ScreenRect>& displays() const = 0;
  virtual const ScreenRect& current_display() const = 0;
  // Other applications' windows, front to back.
  virtual const WindowList& windows() const = 0;
  // The local time of day now.
  virtual std::tm local_time() const = 0;

  // The character's motion record (position, facing, state, timer, slots, run flag, ledge).
  virtual life::CharacterMotion& motion() = 0;
  // No act, game, job or queued routine holds the character.
  virtual bool character_free() const = 0;
  // A line is still being said.
  virtual bool speaking() const = 0;
  // The character does no activity of its own (the empty activity).
  virtual bool no_activity() const = 0;
  // A Dock fetch is under way or a play ball is out.
  virtual bool fetch_or_ball() const = 0;
  // Settled in a home that shelters it from the weather.
  virtual bool sheltered() const = 0;
  // The character rides a board whose ride runs on water.
  virtual bool on_water_ride() const = 0;
  // The settings, the mode, timers, meetings and focus allow the seasonal weather.
  virtual bool seasonal_allowed() const = 0;

  virtual void say_casually(std::string text) = 0;
  virtual void play_effect(std::string_view name, float volume) = 0;
  // A timed activity (state 7) of a kind and sub-kind; a gesture is kind 31.
  virtual void start_activity(uint8_t kind, uint8_t sub) = 0;
  virtual void stop_current_act() = 0;
  virtual void update_current_screen() = 0;

  // The prop the character holds of its own (none: an index with every bit set).
  virtual uint32_t held_prop() const = 0;
  virtual void hold_prop(uint32_t prop, float until) = 0;
  virtual void add_dust(const life::DustParticle& p) = 0;
};

inline float draw(WeatherHost& h) { return next_uniform(h.rng()); }

// The display whose left ≤ x < right, or the character's current display when x falls in a gap.
const ScreenRect& display_under(WeatherHost& h, float x);
// The first display with left ≤ x < right, if any.
const ScreenRect* display_containing(const std::vector<ScreenRect>& displays, float x);
// From the smallest left to the largest right of all displays.
std::pair<float, float> span_of(const std::vector<ScreenRect>& displays);

// Motion states and held props the weather reads and sets.
inline constexpr uint8_t kCarried = 16;
inline constexpr uint32_t kNoProp = 0xFFFFFFFFu;
inline constexpr uint32_t kUmbrella = 2, kBalloon = 4, kIceCream = 17;
inline constexpr uint8_t kGestureKind = 31;
inline constexpr uint8_t g_clap = 0, g_wiggle = 8, g_scared = 9, g_shrug = 15, g_point = 18, g_cheer = 19,
                         g_shiver = 28;

// The character jumps straight up at `speed` points per second (airborne, no sideways speed).
void jump_up(WeatherHost& h, float speed);
// On the floor of its display: not perched on a window top.
inline bool on_floor(WeatherHost& h) { return !h.motion().ledge.has_value(); }

}  // namespace zeppik::weather
