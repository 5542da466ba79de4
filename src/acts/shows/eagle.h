#pragma once
// The eagle: it circles high above the character's display, swoops down when the character is free, carries it
// towards the far edge of the desktop with a running commentary, drops it (it lands dizzy) and flies off while a
// few feathers drift down. It owns the character only while carrying it.
#include <cstdint>
#include <vector>

#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"

namespace zeppik::acts {

inline constexpr uint8_t kEagleAct = 2;

namespace eagle_phase {
inline constexpr uint8_t circling = 0, swooping = 1, carrying = 2, leaving = 3;
}

struct Feather {
  float x = 0, y = 0, vx = 0, vy = 0, birth = 0, sway = 0;
  bool operator==(const Feather&) const = default;
};

struct EagleState {
  bool idle = true;
  std::vector<Feather> feathers;
  uint8_t phase = eagle_phase::circling;
  float timer = 0;
  Vec2 pos, vel, hover;
  uint64_t lines = 0;
  float facing = -1;
  float wing = 0;
  float target_x = 0;
  float next_line = 0;

  bool running() const { return !idle; }
  Vec2 talon() const { return pos + Vec2{0, 62}; }
};

inline bool act_state_idle(const EagleState& s) { return !s.running(); }

// The character's motion states in which the eagle may take it.
bool eagle_may_grab(uint8_t motion_state);

bool eagle_start(EagleState& st, ShowHost& host);
void update_eagle_act(EagleState& st, ShowHost& host, float dt);
void eagle_stop(EagleState& st, ShowHost& host);
void spawn_feathers(EagleState& st, ShowHost& host, uint32_t count, Vec2 at);
figure::Pose eagle_pose(float now);
float eagle_tilt(const EagleState& st, float now);
void paint_eagle_view(const EagleState& st, const StagePainter& sp, const ScreenRect& display, float now);

}  // namespace zeppik::acts
