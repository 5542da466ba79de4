#pragma once
// The Human Cannonball: a circus cannon at one end of the character's display row and a safety net at the other.
// A test dummy is fired first; then the character climbs in, counts down and is fired across the displays into
// the net (scored 1 to 10) or onto the floor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/acts/kit/throw_geometry.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr uint8_t kCannonAct = 6;

namespace cannon_phase {
inline constexpr uint8_t to_cannon = 0, countdown = 1, flight = 2, landed = 3, walk_back = 4, climb_in = 5,
                         climb_out = 6;
}
namespace projectile {
inline constexpr uint8_t flying = 0, resting = 1, none = 2;
}

struct CannonState {
  bool idle = true;
  std::vector<std::size_t> row;
  std::vector<Particle> particles;
  bool stopped = false;
  float stop_time = 0;
  bool loaded = false;
  float dummy_x = 0, dummy_y = 0, dummy_angle = 0;
  bool net_flag = false;
  uint32_t score = 0;
  uint8_t shot = projectile::none;
  float rest_time = 0;
  Vec2 pos, vel;
  float spin = 0;
  uint32_t bounces = 0;
  bool is_dummy = false, in_net = false;
  float start_time = 0;
  float facing = 1;
  float cannon_x = 0, net_x = 0;
  float cannon_ground = 0, net_ground = 0;
  float barrel = 0.15f, target_angle = 0.8f;
  float t = 0;
  float recoil = 0;
  Vec2 climb_from;  // where the character climbs out of the net from
  uint8_t phase = cannon_phase::to_cannon;

  bool running() const { return !idle; }
  float net_top() const { return net_ground - 75; }
};

inline bool act_state_idle(const CannonState& s) { return !s.running(); }

// The test dummy's fixed look.
const Look& cannon_dummy_look();
// The caption's second line ("BULLSEYE! 10", "Score 7", "Missed the net!", "3...", or empty).
std::string cannon_caption_detail(const CannonState& st);
CannonAim aim_cannon(const CannonState& st, const std::vector<ScreenRect>& displays, float target_x, float target_y);

bool cannon_start(CannonState& st, ShowHost& host);
void cannon_drive(CannonState& st, ShowHost& host, float dt);
void cannon_tick(CannonState& st, ShowHost& host, float dt);
void cannon_stop(CannonState& st, ShowHost& host);
figure::Pose cannon_pose(const CannonState& st, float walk_phase, Vec2 box);
float cannon_tilt(const CannonState& st, float character_facing);
void cannon_look(Look& look);
bool cannon_hides_figure(const CannonState& st);
void paint_cannon(const CannonState& st, const StagePainter& sp, const ScreenRect& display, float now);

}  // namespace zeppik::acts
