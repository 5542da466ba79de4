#pragma once
// The draggable show stages: a stage window that lets the pointer through except over the stage's own parts, where
// the cursor becomes a hand, a hint shows, and a press and drag moves the stage sideways.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/app/acts_state.h"

namespace zeppik {

struct AppState;
class PassHost;

// The paint interval the stage windows ask of the shell.
inline constexpr float kStagePaintInterval = 1.0f / 30;

struct DraggableStage {
  std::string_view key;
  std::size_t display = 0;
  acts::StageDrag* drag = nullptr;
  bool closing = false;                     // a closing show lets every click through
  std::function<bool(Vec2)> hit;            // global points on the stage's parts
  Vec2 hint_at;                             // the hint's top centre, global points
  std::string_view hint;
  std::function<void(const acts::StagePainter&, const ScreenRect&)> paint;
};

// What the pointer did to a draggable stage this frame, from the desktop pointer and the window's own button.
struct StagePointerInput {
  std::optional<Vec2> pointer;  // global points
  bool down = false;            // the window's left button
};
// Whether a drag goes on (started by a press over the stage, kept while the button is held) and its horizontal
// distance this frame.
struct StageDragStep {
  bool dragging = false;
  float dx = 0;
};
StageDragStep step_stage_drag(StagePointerMemory& mem, const acts::StagePointerPlan& plan, bool was_dragging,
                              const StagePointerInput& in);

// Shows the stage on its display and returns the horizontal drag of this frame (0 when none, or when the display
// is not in the list: then nothing is shown).
// The speech bubble over the stages, which their titles keep off (none while it does not show).
std::optional<ClipRect> stage_above(const AppState& app, PassHost& host);
float show_draggable_stage(AppState& app, PassHost& host, const DraggableStage& stage);

}  // namespace zeppik
