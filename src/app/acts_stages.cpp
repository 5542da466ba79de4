/*
 * Shows an act's stage window over one display and turns pointer movement on it into a horizontal
 * drag. Each frame show_draggable_stage plans whether the pointer is over the stage, shows and
 * paints the window, reads the button, and only then asks step_stage_drag how far to move. The
 * button and last position are kept in the app's stage pointer memory, while the dragging flag
 * belongs to the stage's own drag state.
 */
#include "src/app/acts_stages.h"

#include <imgui.h>

#include "src/acts/stage.h"
#include "src/app/app_state.h"
#include "src/app/bubble_ops.h"
#include "src/app/pass_host.h"
#include "src/app/acts_state.h"
#include "src/app/levels_state.h"
#include "src/app/session_ops.h"

namespace zeppik {

// A drag starts only when the button goes down over the stage, and then lasts until release even
// if the pointer leaves it. The first frame only records x; moving from 300 to 312 then gives dx
// 12. If the pointer is missing mid-drag, the last x is kept.
StageDragStep step_stage_drag(StagePointerMemory& mem, const acts::StagePointerPlan& plan, bool was_dragging,
                              const StagePointerInput& in) {
  const bool pressed = in.down && !mem.button_down;
  mem.button_down = in.down;
  StageDragStep step;
  step.dragging = was_dragging ? in.down : pressed && plan.over;
  if (step.dragging && in.pointer) {
    if (mem.last_x) step.dx = in.pointer->x - *mem.last_x;
    mem.last_x = in.pointer->x;
  } else if (!step.dragging) {
    mem.last_x.reset();
  }
  return step;
}

std::optional<ClipRect> stage_above(const AppState& app, PassHost& host) {
  const auto b = speech_bubble_frame(app, host.ui_context());
  if (!b) return std::nullopt;
  return ClipRect{{b->left, b->top}, {b->right, b->bottom}};
}

float show_draggable_stage(AppState& app, PassHost& host, const DraggableStage& s) {
  const auto& displays = app.life_pass.displays;
  if (s.display >= displays.size() || !s.drag || !display_wide_window_allowed(app, false)) return 0;
  const ScreenRect& d = displays[s.display];
  acts::ActWindow w = acts::build_act_window(s.key, s.display, d);
  StagePointerInput in;
  if (app.life_pass.life_in.pointer) {
    const PointF g = *app.life_pass.life_in.pointer;
    in.pointer = Vec2{static_cast<float>(g.x), static_cast<float>(g.y)};
  }
  // The right and bottom edges are excluded, so a pointer on the border between two adjoining
  // displays belongs to one of them only.
  const bool on_stage = in.pointer && in.pointer->x >= d.left && in.pointer->x < d.right && !s.closing &&
                        s.hit && s.hit(*in.pointer);
  const acts::StagePointerPlan plan = acts::plan_stage_pointer(*s.drag, on_stage);
  if (plan.passthrough) host.send_command(w.id, ViewportCommand::mouse_passthrough(*plan.passthrough));
  // Away from the stage the window lets the mouse through, so what lies beneath the overlay stays
  // clickable.
  w.settings.mouse_passthrough = !plan.over;
  app.levels->declared_windows.push_back({w.id, w.title});
  auto paint = [&](Painter& p) {
    const acts::StagePainter sp{p, w.origin,
                                [&host](std::string_view t, float size) { return host.text_size(t, size).x; },
                                stage_above(app, host)};
    if (s.paint) s.paint(sp, d);
    if (plan.over)
      p.text(sp.local(s.hint_at), TextAlign::CenterTop, std::string(s.hint), 10, acts::premultiplied(0, 0, 0, 150));
  };
  if (Context* ctx = host.ui_context()) {
    ctx->set_paint_every(w.id, kStagePaintInterval);
    show_window_now(*ctx, w.id, w.settings, [&](Context& c) {
      // The window never takes the keyboard focus: the pointer is the desktop's, the button the window's own.
      in.down = c.io().MouseDown[0];
      if (plan.over) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
      paint(c.painter());
    });
  } else {
    host.show_window(w.id, w.settings, paint);
  }
  host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
  host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
  // Must follow the showing of the window, whose body fills in.down.
  const StageDragStep step = step_stage_drag(app.acts->stage_pointer, plan, s.drag->dragging, in);
  acts::remember_stage_pointer(*s.drag, plan, step.dragging);
  return step.dx;
}

}  // namespace zeppik
