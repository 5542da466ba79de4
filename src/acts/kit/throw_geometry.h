#pragma once
// Geometry the event acts compute once and then replay: a thrown stone's whole flight over a row of displays, the
// crack pattern where it hits, the rotated ellipse the eagle's body is built from, the eagle itself and its
// feathers' scatter, and the aim of the circus cannon.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"

namespace zeppik::acts {

// A uniform number in [0, 1); every call is one draw.
using RandomSource = std::function<float()>;

struct StoneEvent {
  float time = 0;    // seconds of flight
  uint8_t kind = 0;  // 0 a floor bounce, 1 a bounce off a row edge
  bool operator==(const StoneEvent&) const = default;
};

struct StonePath {
  std::vector<Vec2> points;  // the start point, then one point every 1/60 s
  std::vector<StoneEvent> events;
};

// The stone's flight from `start` with velocity `v` (points per second) over the row `row` (row order, at least
// one display), until `max_bounces` floor bounces or 6 seconds.
StonePath simulate_stone_throw(const std::vector<ScreenRect>& row, uint32_t max_bounces, Vec2 start, Vec2 v);

struct CrackSegment {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, width = 0;
  bool operator==(const CrackSegment&) const = default;
};

// The crack around the impact point `c`: eleven jagged rays with side cracks, three rings of links and ten
// splinters at the centre, in drawing order.
std::vector<CrackSegment> build_crack_pattern(const RandomSource& r, Vec2 c);

// Points i in [first, last) of a 16-step ellipse 27·stretch·scale by 11·scale, turned by `angle`, about `centre`.
std::vector<Vec2> arc_points(Vec2 centre, float stretch, float scale, float angle, int first, int last);

// What the eagle painter is given (window points).
struct EagleLook {
  bool carrying = false;
  float x = 0, y = 0;
  float facing = 1;
  float flap = 0;
  float scale = 1;
  float vx = 0, vy = 0;
  float time = 0;
};
// The body's pitch: vy / (|vx| + 300) kept to -0.5 .. 0.6, times the facing.
float eagle_pitch(const EagleLook& e);
// The wing tip's height above the shoulder line (far wing 0, near wing 1), before the pitch.
float eagle_wing_lift(const EagleLook& e, int near_wing);
void paint_eagle_wing(Painter& p, const EagleLook& e, int near_wing);
void paint_eagle(Painter& p, const EagleLook& e);

struct FeatherOffset {
  float dx = 0, dy = 0, phase = 0;
  bool operator==(const FeatherOffset&) const = default;
};
// n offsets, three draws each.
std::vector<FeatherOffset> collect_eagle_points(uint64_t& rng, uint32_t n);

// The cannon's aim at a target: the barrel angle above the horizontal and the muzzle speed.
struct CannonAim {
  float angle = 0, speed = 0;
};
// `cannon_ground` the line under the cannon, `top` the largest usable top of the row, `pivot_x` the barrel's pivot.
CannonAim aim_cannon_at(float cannon_ground, float top, float pivot_x, float facing, Vec2 target);
// The net score of a catch `off` points from the net's centre: 10 − off/9 rounded (halves away from zero), 1 to 10.
uint32_t net_score(float off);

}  // namespace zeppik::acts
