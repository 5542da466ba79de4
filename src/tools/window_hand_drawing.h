#pragma once
// The window hand's props (fishing rod, pump, lasso, lever, camera and blueprint, marshalling wands, speed lines)
// and the character's pose for the current job. Every shape is rebuilt from the job, its timer and the character's
// place; global points minus `origin` are the overlay's points.
#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/tools/window_hand.h"

namespace zeppik::tools {

// The character: top-left of its 150 by 170 box and its facing (+1 or -1).
struct HandFigure {
  Vec2 at;
  float facing = 1;
};

void paint_window_hand(Painter& p, Vec2 origin, const CurrentHandJob& job, HandFigure who);
figure::Pose window_hand_pose(const CurrentHandJob& job, HandFigure who);

}  // namespace zeppik::tools
