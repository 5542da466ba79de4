#pragma once
// Skydiving (act 8): a small plane with a rope ladder picks the character up, carries it across the row of
// displays, and it jumps, falls, opens its parachute (three jumps in ten find it tangled and cut away to the
// reserve), steers for a bullseye on the landing display's floor and is scored 0 to 10.
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/painter.h"
#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

struct SkydiveState {
  bool active = false;  // idle while false
  std::vector<std::size_t> row;
  std::vector<Particle> particles;
  bool ending = false;
  float end_time = 0;
  bool cut_away = false;
  float cut_x = 0, cut_y = 0, cut_time = 0;
  bool score_shown = false;
  int score = 0;
  sound::PlayerSlot player;
  float row_left = 0, row_right = 0, row_limit = 0;
  std::size_t landing = 0;
  float plane_x = 0, plane_y = 0, direction = 1;
  float jumper_x = 0, jumper_y = 0, vx = 0, vy = 0;
  float start_time = 0, landing_floor = 0, bullseye_x = 0;
  float timer = 0, drift = 0, aim_error = 0, spin = 0, openness = 0;
  bool tangled = false, reserve = false;
  uint8_t phase = 0;  // 0 approach, 1 ladder, 2 in the plane, 3 freefall, 4 canopy, 5 tangled, 6 landed

  bool idle() const { return !active; }
};

// The score for a landing `distance` points from the bullseye: 10 - distance / 12 to the nearest whole number
// (halves away from zero), 0 to 10.
int skydive_score(float distance);
// The line said on landing.
std::string skydive_landing_line(int score, float distance);

bool skydive_start(ShowHost& w, SkydiveState& s);
// Every frame while the character performs the act.
void skydive_drive(ShowHost& w, SkydiveState& s, float dt);
// Every frame.
void skydive_tick(ShowHost& w, SkydiveState& s, float dt);
void skydive_stop(ShowHost& w, SkydiveState& s);
figure::Pose skydive_pose(const SkydiveState& s, float now);
float skydive_tilt(const SkydiveState& s, float facing, float now);
void skydive_look(Look& look);
bool skydive_hides_figure(const SkydiveState& s);

// Paints one stage window's part of the scene; `box` is the character's box origin.
void paint_skydive(const StagePainter& sp, const SkydiveState& s, float now, Vec2 box);

}  // namespace zeppik::acts
