#pragma once
// The tornado: it forms at the far edge of the character's display and chases it along the floor; a caught
// character is carried up round the funnel and flung at a window, then bounces off windows and the display's
// sides like a pinball until it tumbles down dizzy. Unheeded, it blows itself out after 22 seconds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"

namespace zeppik::acts {

inline constexpr uint8_t kTornadoAct = 1;

struct ImpactMark {
  float x = 0, y = 0, time = 0;
};

struct TornadoFlight {
  std::vector<std::size_t> contact;
  Vec2 pos, vel;
  float spin = 0;
  float time = 0;
  uint32_t bounces = 0;
};

struct TornadoState {
  bool idle = true;
  std::vector<ImpactMark> marks;
  std::optional<TornadoFlight> flight;
  uint32_t stage = 0;  // 0 chasing, 1 carrying, 2 leaving
  float timer = 0;
  std::size_t display = 0;
  float x = 0;
  float start_time = 0;
  float direction = 1;
  bool warned = false;

  bool running() const { return !idle; }
};

inline bool act_state_idle(const TornadoState& s) { return !s.running(); }

bool tornado_start(TornadoState& st, ShowHost& host);
void tornado_tick_update(TornadoState& st, ShowHost& host, float dt);
void tornado_flight(TornadoState& st, ShowHost& host, float dt);
void tornado_stop(TornadoState& st, ShowHost& host);
float tornado_tilt(const TornadoState& st);
figure::Pose tornado_pose(const TornadoState& st, float now);
void tornado_paint(const TornadoState& st, const StagePainter& sp, const ScreenRect& display, float now);

}  // namespace zeppik::acts
