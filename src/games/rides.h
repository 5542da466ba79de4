#pragma once
// Board rides: the character rides a snowboard, skis, a skateboard or a surfboard along the bottom of its display
// for 16 seconds, jumping with a trick every few seconds, throwing up spray in its ground's colour, and saying an
// end line. The catalogue, the running ride record, the start and the per-frame step over a host.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/games/games_records.h"

namespace zeppik::games {

struct RideTrick {
  float spin = 0;  // turns per jump
  std::array<std::string_view, 3> lines;
};

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

class RideHost;

// The interface of a board ride, in slot order.
class Ride {
 public:
  virtual ~Ride() = default;
  virtual std::string_view ride_key() const = 0;
  virtual bool ride_matches_message(std::string_view text) const = 0;
  virtual std::array<std::string_view, 2> ride_opening_lines() const = 0;
  virtual float ride_speed() const = 0;
  virtual uint32_t ride_prop() const = 0;
  virtual void ride_start_hook(RideHost& host) const = 0;
  virtual bool ride_on_water() const = 0;
  virtual RideTrick ride_trick() const = 0;
  virtual std::optional<Rgba8> ride_ground_colour() const = 0;
  virtual figure::Pose ride_pose(float t) const = 0;
  virtual std::string_view ride_end_line() const = 0;
};

inline constexpr std::size_t kRideCount = 4;
// The catalogue; an index of 4 or more reads as 0.
const Ride& ride_entry(std::size_t k);

inline constexpr uint8_t kRidingMotion = 17, kJumpingMotion = 1;
inline constexpr float kRideSeconds = 16, kSnowSeconds = 36, kFloatDepth = 35;

// A coloured bit thrown up by the board (the character's dust particle of kind 3).
struct Spray {
  float x = 0, y = 0, vx = 0, vy = 0;
  uint32_t colour = 0;  // 0xRRGGBB
};

// What a ride needs of the program.
class RideHost {
 public:
  virtual ~RideHost() = default;
  virtual RideState& ride() = 0;
  virtual float now() const = 0;
  virtual float random() = 0;
  virtual uint8_t motion_state() const = 0;
  virtual void set_motion(uint8_t state) = 0;
  // The hop off the water: airborne with this vertical speed and no horizontal speed.
  virtual void start_hop(float vertical_speed) = 0;
  virtual bool window_job_pending() const = 0;
  virtual void stop_current_act() = 0;
  // The character's window: its top-left, facing, and the walk along the floor that turns at a display edge.
  virtual Vec2 box() const = 0;
  virtual void set_box_y(float y) = 0;
  virtual float facing() const = 0;
  virtual void walk_step(float distance) = 0;
  virtual void update_current_display() = 0;
  virtual float ground_y() = 0;
  virtual float display_bottom() const = 0;
  // The weather: the snow, and the flood water's depth.
  virtual bool snow_falling() const = 0;
  virtual void start_snow(float seconds) = 0;
  virtual float water_depth() const = 0;
  virtual void add_spray(const Spray& s) = 0;
  virtual void say_casually(std::string text) = 0;
  virtual void say_line(std::string text) = 0;
  virtual void play_effect(std::string_view name, float volume) = 0;
};

// Starts ride k when the character is idle or in a timed activity and no window job waits; else does nothing.
// Whether a ride may start now: the character is idle or in a timed activity and no window job is pending.
bool ride_can_start(const RideHost& host);
void start_ride(RideHost& host, std::size_t k);
// The ride record set for ride k from now, without the start checks or the ride's start hook (the sport
// visitor's skateboard).
void begin_ride(RideHost& host, std::size_t k);
// One frame of the ride while the character's motion state is riding.
void ride_step(RideHost& host, float dt);
// Whether a ride runs on water now (the weather's flood rises for it).
bool ride_on_water_now(const RideState& r);
// The figure while riding: pose at the run clock, the held board and the tilt.
struct RideLook {
  figure::Pose pose;
  uint32_t prop = 0;
  float tilt = 0;
};
std::optional<RideLook> ride_look(const RideState& r, float now);

}  // namespace zeppik::games
