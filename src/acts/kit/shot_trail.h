#pragma once
// One flying arrow: shaft, steel head and red fletching at a tip point, pointing the way it flies.
#include <cstdint>

#include "shell/painter.h"

namespace zeppik::acts {

// The alpha byte of a part at value v under the caller's alpha: clamp(v x 255 x alpha, 0, 255), truncated.
uint8_t to_color_byte(float alpha, float v);
// Paints the arrow with its tip at `tip` (global points) and the unit direction `d`, faded by `alpha`; every point
// is painted relative to the window's `origin`.
void paint_shot_trail(Painter& p, Vec2 origin, Vec2 tip, Vec2 d, float alpha);

}  // namespace zeppik::acts
