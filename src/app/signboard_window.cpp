#include "src/app/signboard_window.h"
#include "src/app/signboard_ops.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cfloat>

#include "src/app/chat_side.h"
#include "src/app/levels_state.h"
#include "src/app/window_levels.h"

namespace zeppik {

namespace {

constexpr Vec2 kSignWindowSize{400, 280};

tasks::SignMeasure toolkit_measure() {
  return [](std::string_view text, float size) {
    ImFont* font = ImGui::GetFont();
    if (!font) return tasks::rough_text_width(text, size);
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  };
}

bool holding_sign(const AppState& app) {
  return app.tasks.held_sign_text && life::in_activity(app.life.m, life::signboard) && !app.life_pass.hidden;
}

}  // namespace

bool signboard_calm(const AppState& app) {
  switch (app.block.motion) {
    case MotionChoice::Calm: return true;
    case MotionChoice::Follow:
      if (app.life_pass.reduce_motion) return true;
      break;
    case MotionChoice::Lively: break;
  }
  const auto& in = app.life_pass.life_in;
  return in.meeting_a || in.meeting_b || app.tasks.calendar_meeting;
}

bool show_signboard_window(Context& c, const tasks::SignPaint& sign, bool pointer_over) {
  bool clicked = false;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##signboard", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar();
  ImGui::SetCursorScreenPos(vp->Pos);
  // The whole window is one focusable widget; assistive technology reads its label.
  const std::string label = tasks::signboard_access_label(sign.message) + "##signboard";
  clicked = ImGui::InvisibleButton(label.c_str(), ImVec2(kSignWindowSize.x, kSignWindowSize.y));
  const bool hovered = ImGui::IsItemHovered();
  tasks::paint_signboard(c.painter(), sign, toolkit_measure());
  if (pointer_over || hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  if (hovered && ImGui::IsMouseClicked(0)) clicked = true;
  ImGui::End();
  c.request_repaint();
  return clicked;
}

namespace {
// Over the character's head, kept below the top of its display.
Vec2 signboard_origin(const AppState& app) {
  const CharacterMotion& m = app.life.m;
  const ScreenRect& screen = life::current_screen(app.life, app.life_pass.life_in);
  return Vec2{m.x - 125, std::max(m.y - 200, screen.top)};
}


// The sign as the character holds it now in the window at `origin`: its kind, its place and its time; the words are
// the caller's.
tasks::SignPaint sign_in_hand(const AppState& app, Vec2 origin) {
  const CharacterMotion& m = app.life.m;
  tasks::SignPaint sign;
  sign.kind = signboard_calm(app) ? 1 : 0;
  sign.anchor = {200, 305 - (origin.y - (m.y - 200))};
  sign.facing = m.facing < 0 ? -1.0f : 1.0f;
  sign.t = m.timer;
  sign.duration = tasks::kSignDuration;
  return sign;
}
}  // namespace

std::optional<Rect> signboard_frame(const AppState& app) {
  if (!holding_sign(app)) return std::nullopt;
  const Vec2 o = signboard_origin(app);
  // The board with its frame, bulbs and glow, turned as it is held; the rest of the window is see-through (the
  // poles run down to the hands over the head). A lively sign sways: the board's room over the next few seconds
  // of its swaying, so what keeps clear of it does not jump about with it.
  const tasks::SignPaint sign = sign_in_hand(app, o);
  constexpr float kOutside = 27, kAhead = 3.4f, kStep = 0.1f;
  // Not the fading board as it is put down.
  const float until = std::max(sign.t, std::min(sign.t + kAhead, tasks::kSignPutDownAt));
  std::optional<Rect> room;
  for (float t = sign.t; t <= until; t += kStep) {
    const tasks::SignPose pose = tasks::sign_pose(sign.kind, t, sign.duration, sign.anchor, sign.facing, 0);
    const float hw = 135 * pose.scale + kOutside, hh = 64 * pose.scale + kOutside;
    const float c = std::fabs(std::cos(pose.tilt)), s = std::fabs(std::sin(pose.tilt));
    const float ex = hw * c + hh * s, ey = hw * s + hh * c;
    const Rect r{pose.centre.x - ex, pose.centre.y - ey, pose.centre.x + ex, pose.centre.y + ey};
    room = room ? Rect{std::min(room->left, r.left), std::min(room->top, r.top), std::max(room->right, r.right),
                       std::max(room->bottom, r.bottom)}
                : r;
    if (sign.kind != 0) break;  // a calm sign holds still
  }
  return Rect{o.x + std::max(0.0f, room->left), o.y + std::max(0.0f, room->top),
              o.x + std::min(kSignWindowSize.x, room->right), o.y + std::min(kSignWindowSize.y, room->bottom)};
}

void signboard_window_step(AppState& app, PassHost& host) {
  SignboardWindowState& s = *app.signboard;
  CharacterMotion& m = app.life.m;
  if (!holding_sign(app)) {
    if (!life::in_activity(m, life::signboard)) app.tasks.held_sign_text.reset();
    if (!app.chat_side->engine.reminders.waiting_sign_text) {
      s.last_position.reset();
      s.passthrough = 2;
      s.wrap_up_sign = false;
    }
    return;
  }
  const Vec2 origin = signboard_origin(app);
  tasks::SignPaint sign = sign_in_hand(app, origin);
  sign.title = tasks::signboard_greeting(app.block.name, s.wrap_up_sign);
  sign.message = *app.tasks.held_sign_text;

  const tasks::SignPose pose = tasks::sign_pose(sign.kind, sign.t, sign.duration, sign.anchor, sign.facing, 0);
  bool over = false;
  if (const auto& p = app.life_pass.life_in.pointer) over = tasks::pointer_over_sign(pose, Vec2{p->x, p->y} - origin);

  const ViewportId id = viewport_id("signboard");
  const std::uint8_t want = over ? 0 : 1;
  if (s.passthrough != want) {
    host.send_command(id, ViewportCommand::mouse_passthrough(want == 1));
    s.passthrough = want;
  }
  ViewportSettings decl = desktop_window_settings(kSignboardTitle, kSignWindowSize);
  decl.position = origin;
  decl.mouse_passthrough = true;
  decl.window_level = WindowLevel::AlwaysOnTop;
  if (!s.last_position || std::hypot(s.last_position->x - origin.x, s.last_position->y - origin.y) > 0.5f) {
    host.send_command(id, ViewportCommand::outer_position(origin));
    s.last_position = origin;
  }
  app.levels->declared_windows.push_back({id, kSignboardTitle});
  bool clicked = false;
  if (Context* ctx = host.ui_context()) {
    show_window_now(*ctx, id, decl, [&](Context& c) { clicked = show_signboard_window(c, sign, over); });
  } else {
    host.show_window(id, decl, [&](Painter& p) { tasks::paint_signboard(p, sign, {}); });
  }
  // The click puts the sign down: it fades out over the activity's last 0.45 s.
  if (clicked && life::in_activity(m, life::signboard)) m.timer = std::max(m.timer, tasks::kSignPutDownAt);
}

}  // namespace zeppik
