#pragma once
// The Kaiju Attack: the floor rumbles, a giant green foot stomps in from one end of the character's display row,
// cracking the floor at every footfall while the character flees to the far end; cornered, it throws the monster
// a cookie, a giant head comes down to eat it with heart eyes, and the foot stomps away.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"

namespace zeppik::acts {

inline constexpr uint8_t kKaijuAct = 11;

struct Footprint {
  float x = 0, y = 0, birth = 0;
  bool operator==(const Footprint&) const = default;
};

struct KaijuState {
  bool idle = true;
  std::vector<std::size_t> row;
  std::vector<Footprint> footprints;
  std::vector<Particle> particles;
  bool ending = false;
  float end_time = 0;
  Vec2 mouth;
  bool cookie_flying = false;
  Vec2 cookie, cookie_v;
  float dir = 1;
  float monster_x = 0;
  float step = 0;
  float timer = 0;
  bool walking = false;
  uint8_t phase = 0;  // 0 rumble, 1 flee, 2 cornered, 3 cookie, 4 munching, 5 leaving, 6 relief

  bool running() const { return !idle; }
};

inline bool act_state_idle(const KaijuState& s) { return !s.running(); }

// The foot's lift at step phase p: 1 above the screen, 0 on the floor.
float kaiju_foot_lift(float p);

bool kaiju_start(KaijuState& st, ShowHost& host);
void update_kaiju_show(KaijuState& st, ShowHost& host, float dt);
void finish_kaiju_fade(KaijuState& st, ShowHost& host, float dt);
void kaiju_stop(KaijuState& st, ShowHost& host);
figure::Pose kaiju_pose(const KaijuState& st, float now, float walk_phase);
// The cookie in the raised hand (character window points).
void paint_kaiju_cookie_in_hand(const KaijuState& st, Painter& p, Vec2 hand);
void paint_kaiju_view(const KaijuState& st, const StagePainter& sp, const ScreenRect& display, float now, Vec2 box);

}  // namespace zeppik::acts
