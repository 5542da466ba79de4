#pragma once
// The Rocket Launch: a launch pad with a gantry rises on the character's display; the character builds a cardboard
// rocket, climbs in, counts down and lifts off; three seconds later it comes back under a parachute holding a
// moon rock.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr uint8_t kRocketAct = 10;

struct RocketState {
  bool idle = true;
  std::vector<Particle> particles;
  bool finished = false;
  float finish_time = 0;
  std::size_t display = 0;
  float chute_x = 0, chute_y = 0;
  float start_time = 0;
  float pad_x = 0;
  float floor_y = 0;
  float t = 0;
  float altitude = 0;
  float climb = 0;
  uint8_t phase = 0;  // 0 walk, 1 build, 2 climb in, 3 countdown, 4 liftoff, 5 away, 6 parachute, 7 landed

  bool running() const { return !idle; }
};

inline bool act_state_idle(const RocketState& s) { return !s.running(); }

// The countdown lines ("5..." down to "1...") due `t` seconds into the countdown when the previous frame was `dt`
// earlier, in order.
std::vector<std::string> rocket_countdown_lines(float t, float dt);

bool start_rocket_launch(RocketState& st, ShowHost& host);
void drive_rocket_launch(RocketState& st, ShowHost& host, float dt);
void rocket_tick(RocketState& st, ShowHost& host, float dt);
void rocket_stop(RocketState& st, ShowHost& host);
figure::Pose rocket_pose(const RocketState& st, float walk_phase);
bool rocket_hides_figure(const RocketState& st);
void dress_for_rocket(const RocketState& st, Look& look);
// The moon rock in the hand (character window points), phases 6 and 7.
void paint_moon_rock(const RocketState& st, Painter& p, Vec2 hand);
void paint_rocket_stage(const RocketState& st, const StagePainter& sp, const ScreenRect& display, float now, Vec2 box,
                        const Look& look);

}  // namespace zeppik::acts
