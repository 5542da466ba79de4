#pragma once
// "Oops! The Stone": the character throws a flat stone along its row of displays; the stone bounces off the floors
// and the row's outer walls, then flies at the viewer and "cracks" the display nearest to where it came down. The
// character taps two strips of tape over the crack and the crack fades away. The act never moves the character.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/acts/kit/throw_geometry.h"
#include "src/figure/pose.h"

namespace zeppik::acts {

inline constexpr uint8_t kStoneAct = 13;

struct StoneState {
  bool idle = true;
  std::vector<std::size_t> row;
  std::vector<Vec2> path;
  std::vector<StoneEvent> hits;
  std::vector<CrackSegment> crack;
  std::size_t start_display = 0;
  float crack_x = 0, crack_y = 0;
  std::size_t landing_display = 0;
  float tape_angle1 = 0, tape_angle2 = 0;
  float start_time = 0;
  float crack_time = 0;  // seconds after the start
  uint32_t lines = 0;
  bool hard_throw = false;
  bool finished = false;
  float elapsed = 0;  // the seconds since the start at the last drive

  bool running() const { return !idle; }
};

inline bool act_state_idle(const StoneState& s) { return !s.running(); }

struct StoneSighting {
  Vec2 at;
  float size = 0;
};

bool stone_start(StoneState& st, ShowHost& host);
// One frame; the caller ends the act when the state is idle or finished.
void stone_drive(StoneState& st, ShowHost& host);
void stone_stop(StoneState& st, ShowHost& host);
std::optional<StoneSighting> stone_flight(const StoneState& st, float e);
figure::Pose stone_pose(const StoneState& st, float now, Vec2 box);
// The overlay of row display `display`.
void paint_stone_overlay(const StoneState& st, const StagePainter& sp, std::size_t display, float now);

}  // namespace zeppik::acts
