#pragma once
// The Tightrope Walk: a rope strung between the tops of two windows of one program on the character's display row
// (or two striped poles on the floor); the character crosses it with a balance pole, wobbles, juggles, stands on
// one leg, may fall once and cross hanging by its hands, bows in confetti and jumps down. The rope follows its
// windows when they move.
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"

namespace zeppik::acts {

inline constexpr uint8_t kTightropeAct = 5;

struct RopeAnchor {
  float x = 0, y = 0;
  int32_t pid = 0;
  float width = 0, height = 0;
  uint8_t kind = 2;  // 0 inside a window top's left edge, 1 inside its right edge, 2 a pole's top
  bool operator==(const RopeAnchor&) const = default;
};

struct RopeAnchors {
  RopeAnchor left, right;
};

struct TightropeState {
  bool idle = true;
  std::vector<uint8_t> tricks;
  std::vector<Particle> confetti;
  bool finished = false;
  float finish_time = 0;
  RopeAnchor left, right;
  Vec2 jump_from, jump_to;
  float jump_speed = 0, jump_time = 1;
  float start_time = 0;
  float t = 0;
  float progress = 0;
  float wobble_time = -10;
  bool may_fall = false, fallen = false;
  uint8_t phase = 2;  // 0 juggling, 1 one leg, 2 to the rope, 3 jump, 4 ready, 5 walking, 7 hanging, 8 bow, 9 down

  bool running() const { return !idle; }
};

inline bool act_state_idle(const TightropeState& s) { return !s.running(); }

// The rope between two windows of one program on the row: inner anchor gap 260 up to 1300, tops less than 220
// apart, the largest gap less height difference; none without such a pair.
std::optional<RopeAnchors> tightrope_helper(const WindowList& windows, const std::vector<ScreenRect>& row);
// The walker's point on the rope at progress p.
Vec2 rope_walk_point(const TightropeState& st, float p);

bool start_tightrope_walk(TightropeState& st, ShowHost& host);
void drive_tightrope_walk(TightropeState& st, ShowHost& host, float dt);
void tightrope_tick(TightropeState& st, ShowHost& host, float dt);
void tightrope_stop(TightropeState& st, ShowHost& host);
figure::Pose tightrope_pose(const TightropeState& st, float now, float walk_phase);
float tightrope_tilt(const TightropeState& st, float now);
// The balance pole or the balls, under the figure; `box` the character's box origin in the painter's points.
void paint_pole_and_balls(const TightropeState& st, Painter& p, Vec2 box, float facing, float now);
void paint_tightrope_stage(const TightropeState& st, const StagePainter& sp, const ScreenRect& display, float now);

}  // namespace zeppik::acts
