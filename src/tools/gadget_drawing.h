#pragma once
// The gadgets as they are seen: the props and effects of a run painted into one overlay per display (the camera
// with its flash and photo, coffee steam, the blinds, the flashlight's darkness and beam, the speaker, the volume
// dial, the filing cabinet, the magnifying glass and its colour swatch) and the character's pose while it runs.
#include <optional>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/tools/gadgets.h"

namespace zeppik::tools {

// What one overlay's painting reads of the app this frame.
struct GadgetScene {
  Vec2 origin;        // the overlay's top-left corner, global points
  ScreenRect display; // the display the overlay covers (its whole frame)
  Vec2 character;     // the character's window position (150 by 170)
  float facing = 1;   // +1 right, -1 left
  float now = 0;      // the run clock
  std::optional<Vec2> pointer;
};

// Paints the run's gadget into one overlay. Shapes are given in global points and moved by the overlay's origin.
void paint_gadgets(Painter& p, const GadgetRun& run, const GadgetScene& s);
// The character's pose while the run goes on; the neutral pose without one.
figure::Pose gadgets_pose(const GadgetRun* run, const GadgetScene& s);

}  // namespace zeppik::tools
