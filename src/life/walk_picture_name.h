#pragma once
// The pictures of the character walking along the floor, named by their place in the stride. The stride is cut into
// kStrideSteps steps: the pose is drawn at the step the walk's phase is in, the sway of clothes and hair goes round
// with the stride, and a blink comes at the start of every third stride. So a walk shows the same few pictures
// stride after stride, and a window that keeps pictures by name shows them again instead of drawing them.
#include <optional>
#include <string>

#include "shell/painter.h"
#include "src/figure/figure.h"
#include "src/life/draw.h"
#include "src/life/life.h"

namespace zeppik::life {

// Steps a stride (2 pi of walk phase): a step is shorter than a frame at 60 a second at the walking pace.
inline constexpr int kStrideSteps = 64;
// Strides from one blink to the next, and how many steps at the start of the stride a blink holds (about 0.12 s).
inline constexpr int kBlinkStrides = 3;
inline constexpr int kBlinkSteps = 7;

// Where a walk phase falls: its step within the stride, 0 .. kStrideSteps - 1, and whether the eyes are shut then.
struct StrideStep {
  int step = 0;
  bool blink = false;
  // The phase the pose is drawn at, 0 .. 2 pi: the same value at the same step of every stride.
  float phase() const;
  // The place within the stride, 0 .. 1.
  float fraction() const { return static_cast<float>(step) / kStrideSteps; }
};
StrideStep stride_step(float walk_phase);

// Whether the character's picture follows its stride: walking on the floor (the walking pose alone, not standing to
// talk, not the paddling through a flood, not the stroll that looks about on its own slow waves).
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
