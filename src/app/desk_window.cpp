#include "src/app/desk_window.h"

#include <cmath>

#include <imgui.h>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/modes_ops.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/window_levels.h"
#include "src/life/draw.h"
#include "src/memory/helpers.h"
#include "src/modes/desk_scene.h"
#include "src/weather/engine.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/modes/state.h"

namespace zeppik {

namespace {
struct Box {
  float l, t, r, b;
};
// The drawn parts of the scene, as boxes (window points).
constexpr Box kSceneBoxes[] = {
    {30, 125, 125, 296},   // the character on its chair
    {93, 196, 437, 296},   // the desk with keyboard and mouse
    {190, 35, 415, 206},   // the monitor on its stand
    {170, 140, 205, 206},  // the mug and its steam
    {412, 2, 436, 26},     // the close button
};

// Frames a new window may take to stand where it was sent before its reported place counts as the user's.
constexpr int kPlaceFrames = 20;
// Moves of the window are the user's while a drag is under way and for this long after its last move.
constexpr float kDragSettle = 1.0f;
}  // namespace

bool on_desk_scene(Vec2 p) {
  for (const Box& b : kSceneBoxes)
    if (p.x >= b.l && p.x < b.r && p.y >= b.t && p.y < b.b) return true;
  return false;
}

DeskWindowAnswer desk_window_frame(AppState& app, const DeskWindowInput& in) {
  DeskWindowAnswer out;
  modes::ModesState& s = *app.modes;
  if (!s.desk) return out;
  const float now = app.life.m.clock;
  modes::DeskRecord& d = *s.desk;
  if (in.outer_position && std::isfinite(in.outer_position->x) && std::isfinite(in.outer_position->y)) {
    const Vec2 p = *in.outer_position;
    const float off = std::max(std::fabs(p.x - d.x), std::fabs(p.y - d.y));
    if (!d.placed) {
      // Sent its place until it stands there (or the window manager has had its say).
      if (off <= 2 || ++s.desk_place_frames >= kPlaceFrames) d.placed = true;
    } else if (off > 0.5f && now < s.desk_drag_until) {
      // Moved by the user's drag: the window manager's place is the desk's, and it is kept.
      s.desk_drag_until = now + kDragSettle;
      d.x = p.x;
      d.y = p.y;
      app.block.desk = ScenePoint{p.x, p.y};
    }
  }
  if (in.pointer) {
    const Vec2 p = *in.pointer;
    if (in.pressed) {
      s.desk_press = p;
      s.desk_press_on_close = modes::on_close_button(p);
    }
    if (in.down && s.desk_press && !s.desk_press_on_close && !s.desk_dragging) {
      const Vec2 v = p - *s.desk_press;
      if (v.x * v.x + v.y * v.y > 9) {
        s.desk_dragging = true;
        s.desk_drag_until = now + kDragSettle;
        out.start_drag = true;
      }
    }
    if (in.released && s.desk_press && s.desk_press_on_close && modes::on_close_button(p)) out.closed = true;
  }
  if (!in.down && now >= s.desk_drag_until) {
    if (!in.released) s.desk_press.reset();
    s.desk_dragging = false;
  }
  if (in.released) s.desk_press.reset();
  if (out.closed) {
    cancel_desk_session(app);
    s.auto_seated = false;
    say_casually(app, modes::kStretchBreakLine);
    return out;
  }
  if (in.double_clicked) app.app_window->open = true;
  return out;
}

void desk_window(AppState& app, PassHost& host) {
  modes::ModesState& s = *app.modes;
  if (!s.desk) {
    s.desk_place_frames = 0;
    s.desk_press.reset();
    s.desk_passthrough.reset();
    return;
  }
  const ViewportId id = viewport_id(std::string(modes::kDeskTitle));
  // The pointer over the drawn scene takes clicks; elsewhere they go to the windows below.
  std::optional<Vec2> pointer;
  if (app.life_pass.life_in.pointer) {
    const PointF g = *app.life_pass.life_in.pointer;
    pointer = Vec2{static_cast<float>(g.x) - s.desk->x, static_cast<float>(g.y) - s.desk->y};
  }
  const bool over = pointer && on_desk_scene(*pointer);

  ViewportSettings decl =
      desktop_window_settings(std::string(modes::kDeskTitle), Vec2{modes::kDeskWidth, modes::kDeskHeight});
  if (!s.desk->placed) decl.position = Vec2{s.desk->x, s.desk->y};
  decl.mouse_passthrough = !over && !s.desk_dragging;
  app.levels->declared_windows.push_back({id, std::string(modes::kDeskTitle)});

  const float now = app.life.m.clock;
  const FixedWallClock clock(pass_wall_seconds(app));
  modes::DeskSceneView view;
  view.desk = &*s.desk;
  view.now = now;
  view.local = clock.local(clock.now_unix());
  view.hovered = over;
  view.close_hovered = over && modes::on_close_button(*pointer);
  view.text_width = [&host](std::string_view t) { return host.text_size(t, modes::kScreenTextSize).x; };
  const modes::DeskRecord desk = *s.desk;
  view.draw_character = [&app, &desk, now](Painter& p, Vec2 origin) {
    life::DrawInputs in;
    Look look = app.block.look;  // the weather's tints on a drawing copy
    weather::weather_look(*app.weather, app.life.m.clock, look);
    in.look = &look;
    in.character_free = false;
    in.desk_pose = [&desk](float t) { return modes::desk_pose(desk, t); };
    life::draw_character(app.life, in, app.modes->desk_draw_memory, p, origin);
  };

  // The window never takes the keyboard focus, so the toolkit keeps no pointer position for it: the pointer is
  // the desktop's, and the button the window's own.
  DeskWindowInput input;
  input.pointer = pointer;
  bool down = false;
  if (Context* ctx = host.ui_context()) {
    show_window_now(*ctx, id, decl, [&](Context& c) {
      if (auto info = c.viewport_info()) input.outer_position = info->outer_position;
      down = c.io().MouseDown[0];
      modes::paint_desk_scene(c.painter(), view);
    });
  } else {
    host.show_window(id, decl, [&](Painter& p) { modes::paint_desk_scene(p, view); });
  }
  input.down = down;
  input.pressed = down && !s.desk_button_down;
  input.released = !down && s.desk_button_down;
  s.desk_button_down = down;
  if (input.pressed) {
    input.double_clicked = now - s.desk_last_press < kDoubleClickTime;
    s.desk_last_press = input.double_clicked ? -100 : now;
  }
  const DeskWindowAnswer answer = desk_window_frame(app, input);
  if (answer.start_drag) host.send_command(id, ViewportCommand::start_drag());
  // Clicks outside the drawn scene go through to the windows below; the input region is sent only on a change.
  if (s.desk && s.desk_passthrough != decl.mouse_passthrough) {
    s.desk_passthrough = decl.mouse_passthrough;
    host.send_command(id, ViewportCommand::mouse_passthrough(*decl.mouse_passthrough));
  }
}

}  // namespace zeppik
