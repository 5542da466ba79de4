#pragma once
// The pictures of the character walking along the floor, named by their place in the stride. The stride is cut into
// kStrideSteps steps: the pose is drawn at the step the walk's phase is in, the sway of clothes and hair goes round
// with the stride, and a blink comes at the start of every third stride. A stroll's pictures come round every two
// strides: its slow look about, its hummed notes and its blinks go round with them. So a walk shows the same few
// pictures stride after stride, and a window that keeps pictures by name shows them again instead of drawing them.
#include <optional>
#include <string>

#include "shell/painter.h"
#include "src/figure/figure.h"
#include "src/life/draw.h"
#include "src/life/life.h"

namespace zeppik::life {

// Steps a stride (2 pi of walk phase): a step is shorter than a frame at 60 a second at the walking pace.
inline constexpr int kStrideSteps = 64;
// How a gait's pictures come round: the strides of its cycle, the strides from one blink to the next and how many
// steps at the start of the stride a blink holds (about 0.12 s at the gait's pace).
struct StrideCycle {
  int strides = 1;
  int blink_strides = 3;
  int blink_steps = 7;
};
inline constexpr StrideCycle kWalkCycle{1, 3, 7};    // a stride of 1.1 s: a blink every 3.4 s
inline constexpr StrideCycle kStrollCycle{2, 2, 4};  // a stride of 2 s: notes hummed and a blink every 3.9 s
inline constexpr int kBlinkStrides = kWalkCycle.blink_strides;
inline constexpr int kBlinkSteps = kWalkCycle.blink_steps;
// The cycle of the character's gait.
StrideCycle stride_cycle(const CharacterMotion& m);

// Where a walk phase falls: its step within the stride, 0 .. kStrideSteps - 1, its stride within the cycle, and
// whether the eyes are shut then.
struct StrideStep {
  int step = 0;
  int stride = 0;
  int cycle_strides = 1;
  bool blink = false;
  // The phase the pose is drawn at, 0 .. 2 pi times the cycle's strides: the same value at the same step of every
  // cycle.
  float phase() const;
  // The place within the stride, 0 .. 1.
  float fraction() const { return static_cast<float>(step) / kStrideSteps; }
  // The place within the cycle, 0 .. 1.
  float cycle_fraction() const {
    return static_cast<float>(stride * kStrideSteps + step) / static_cast<float>(cycle_strides * kStrideSteps);
  }
};
StrideStep stride_step(float walk_phase, StrideCycle cycle = kWalkCycle);

// Whether the character's picture follows its stride: walking or strolling on the floor (the walking pose alone, not
// standing to talk, not the paddling through a flood).
bool picture_follows_stride(const LifeState& s, const DrawInputs& in);

// The name of the walking figure's picture: the bytes of every value it is drawn from (the place in the stride, the
// pose, the look, the facing, the gaze, the face, the box and the painter's clip), so that the same name is the same
// picture. None when the picture does not follow the stride, or when anything on it or around it moves on the run
// clock: a pose fading from another, a turn, a held prop, a thought, a face that moves, the weather's marks or wind,
// particles, notes, a clip at a display edge, a tilt.
std::optional<std::string> walk_picture_name(const LifeState& s, const DrawInputs& in, const DrawMemory& mem,
                                             const figure::Pose& pose, const figure::FigureParams& params, Vec2 at,
                                             const ClipRect& clip);

}  // namespace zeppik::life
