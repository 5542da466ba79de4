#pragma once
// The scenes of the six homes and of the beach, painted in window points.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/painter.h"

namespace zeppik::homes {

// Scene points to window points: mirrored about the scene's width for a home on the right half of its display.
struct SceneMap {
  Vec2 origin{};
  float width = 0;
  bool mirrored = false;
  Vec2 operator()(float x, float y) const { return {origin.x + (mirrored ? width - x : x), origin.y + y}; }
};

struct SceneInputs {
  float t = 0;              // run clock, seconds
  float cycle_t = 0;        // the rest step's time within the rest cycle: what the grass, flowers and flames sway by
  int hour = 12;            // local hour 0..23; -1 when unknown (reads as day)
  std::string steps;        // today's steps with thousands separators
  bool placed = true;
  float scene_timer = 0, scene_phase = 0;
  // Draws the character seated inside (homes that shelter it), at its hip point in window points.
  std::function<void(Painter&, Vec2)> character;
};

inline bool is_night(int hour) { return hour >= 0 && (hour < 6 || hour > 19); }

void draw_home_scene(uint64_t index, Painter& painter, const SceneMap& map, const SceneInputs& in);
// Whether the scene as drawn with these inputs shows anything on the run clock (`t`) rather than on the rest cycle
// (`cycle_t`): the bench's bird in flight, a figure seated inside. Otherwise its picture is made from the cycle's
// step, the hour, the steps, whether it is placed and how it is mapped alone, and comes back every rest cycle.
bool scene_moves_on_run_clock(uint64_t index, const SceneInputs& in);

struct BeachInputs {
  Vec2 origin{};      // the window's origin in the painter's points
  float since = 0;    // seconds since the lounge began
  float t = 0;        // run clock
  float facing = 1;   // the character's facing
  int hour = 12, minute = 0;
  uint8_t sign = 0;   // 1 "Focusing", 2 "In a meeting"
  bool hint = false;  // the pointer is over the scene
  // Draws the character's drink at a point with a lean direction and opacity.
  std::function<void(Painter&, Vec2, float, float)> drink;
};
void draw_beach_scene(Painter& painter, const BeachInputs& in);

}  // namespace zeppik::homes
