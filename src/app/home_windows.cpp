#include "src/app/home_windows.h"
#include "src/app/home_ops.h"
#include "src/figure/rest_cycle.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

#include <imgui.h>

#include <array>
#include <cmath>

#include "src/app/act_checks.h"
#include "src/app/acts_ops.h"
#include "src/games/games_state.h"
#include "src/app/chat_side.h"
#include "src/base/frame_key.h"
#include "src/app/home_pass.h"
#include "src/figure/figure.h"
#include "src/figure/props.h"
#include "src/life/poses.h"
#include "src/memory/helpers.h"
#include "src/modes/homes/scenes.h"
#include "src/ui/chat_logic.h"
#include "src/weather/engine.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/life_ops.h"
#include "src/life/life.h"
#include "src/tools/lasso.h"

namespace zeppik {

namespace {

// The longest a scene keeps its picture without a frame while nothing it is made from changes.
constexpr double kSceneFrameWait = 0.5;
// How long today's steps stand still before the scene's pictures are named again: a walk adds a step every 30 px,
// less than a second apart at the slowest gait, and the picture of a count passed by is never shown again.
constexpr float kStepsStill = 2.0f;

// Where the window system last put a window; none without a shell or before it reported.
std::optional<Vec2> known_position(PassHost& host, ViewportId id) {
  Context* ctx = host.ui_context();
  if (!ctx) return std::nullopt;
  auto info = ctx->viewport_info(id);
  return info ? info->outer_position : std::nullopt;
}

// The declaration carries the position to go to; a window known to be elsewhere is also sent there.
void send_to(PassHost& host, ViewportId id, ViewportSettings& decl, Vec2 to) {
  decl.position = to;
  const auto known = known_position(host, id);
  if (known && (std::fabs(known->x - to.x) > 2 || std::fabs(known->y - to.y) > 2))
    host.send_command(id, ViewportCommand::outer_position(to));
}


// Shows a scene window: the whole content catches presses (a press starts the window drag), double-clicks and
// the hover cursor; the paint callback draws in window points.
// Given a `name` for its picture (see home_picture_name), a picture the window keeps under it is shown again
// instead of painted.
SceneWindowReport show_scene_window(PassHost& host, ViewportId id, const ViewportSettings& decl, Vec2 size,
                                    bool over, const char* widget, const std::function<void(Painter&)>& paint,
                                    std::optional<std::string_view> name = std::nullopt) {
  SceneWindowReport report;
  Context* ctx = host.ui_context();
  if (!ctx) {
    host.show_window(id, decl, paint);
    return report;
  }
  ctx->set_paint_every(id, 1.0f / 30);
  show_window_now(*ctx, id, decl, [&](Context& c) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##scene", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    ImGui::SetCursorScreenPos(vp->Pos);
    ImGui::InvisibleButton(widget, ImVec2(std::max(1.0f, size.x), std::max(1.0f, size.y)));
    if (over && ImGui::IsItemActivated()) c.send_viewport_command(c.current_viewport(), ViewportCommand::start_drag());
    report.dragging = ImGui::IsItemActive();
    report.double_clicked = ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0);
    if (over) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (!name || !c.picture_by_key(*name)) paint(c.painter());
    ImGui::End();
    if (auto info = c.viewport_info()) report.outer_position = info->outer_position;
  });
  return report;
}

std::string steps_text(const AppState& app) {
  const FixedWallClock clock(pass_wall_seconds(app));
  return ui::format_thousands(steps_today(app.block, clock));
}

}  // namespace

std::string home_window_title(uint64_t kind) { return "Zeppik " + std::string(homes::home_kind(kind).display_name); }

namespace {

// What the home's scene is drawn from, but the figure seated inside it, with today's steps as the sign shows them.
homes::SceneInputs scene_inputs(const AppState& app, std::string steps) {
  const auto& h = app.home;
  const auto& s = app.life;
  homes::SceneInputs si;
  // The scene's grass, flowers and flames move on the figure's rest steps round the rest cycle, so the window's
  // picture holds between steps and comes back every cycle.
  si.t = figure::rest_step_time(s.m.clock);
  si.cycle_t = figure::rest_cycle_time(s.m.clock);
  const LocalTime lt = pass_local_time(app);
  si.hour = lt.hour;
  si.steps = std::move(steps);
  si.placed = h.has_value();
  si.scene_timer = h ? h->scene_timer : 0;
  si.scene_phase = h ? h->scene_phase : 0;
  return si;
}

// The key of the scene's picture (see home_scene_key), with today's steps as the sign shows them.
std::optional<HomeSceneKey> scene_key(const AppState& app, bool over, std::string steps) {
  const auto& h = app.home;
  if (!h || homes::character_inside(h, app.life.m)) return std::nullopt;
  const homes::SceneInputs si = scene_inputs(app, std::move(steps));
  HomeSceneKey key;
  key.text = "home";
  // The name: the values the scene is drawn from on the rest cycle, then the steps as the scene shows them. The bird's
  // timer and side are read only while it flies (no name then).
  append_value_bytes(key.text, h->kind, homes::home_mirrored(h, app.life, app.life_pass.life_in), si.cycle_t, si.hour,
                     si.placed);
  key.text += si.steps;
  const bool counting = !h->window_steps.empty() && (si.steps != h->window_steps ||
                                                     app.life.m.clock - h->window_steps_since < kStepsStill);
  if (!homes::scene_moves_on_run_clock(h->kind, si) && !counting) key.name_size = key.text.size();
  // Then what the frame is made from besides: the step on the run clock and the bird's flight; the pointer last.
  append_value_bytes(key.text, si.t, si.scene_timer, si.scene_phase, over);
  return key;
}

}  // namespace

std::optional<HomeSceneKey> home_scene_key(const AppState& app, bool over) {
  return scene_key(app, over, steps_text(app));
}

std::optional<std::string> home_picture_name(const AppState& app) {
  const auto key = home_scene_key(app, false);
  const auto name = key ? key->name() : std::nullopt;
  return name ? std::optional<std::string>(*name) : std::nullopt;
}

void paint_home_window(const AppState& app, Painter& painter) {
  const auto& h = app.home;
  const uint64_t kind = h ? h->kind : 0;
  const homes::HomeKind& k = homes::home_kind(kind);
  const auto& s = app.life;
  const auto& in = app.life_pass.life_in;
  homes::SceneMap map{{0, 0}, k.scene_size.x, homes::home_mirrored(h, s, in)};
  homes::SceneInputs si = scene_inputs(app, steps_text(app));
  if (homes::character_inside(h, s.m)) {
    si.character = [&app](Painter& p, Vec2 seat) {
      const float t = app.life.m.clock;
      const HomeScenePose f = home_scene_state(app);
      Look look = app.block.look;  // the weather's tints on a drawing copy
      weather::weather_look(*app.weather, t, look);
      figure::FigureParams params{look};
      params.facing = app.life.m.facing;
      params.time = t;
      params.tilt = -0.1f;
      params.expression = f.expression == 255 ? 0 : f.expression;
      // Seated with nothing of the home's own under way, it sways from rest step to rest step.
      params.at_rest = app.home->activity == homes::kNoActivity && !app.lasso->lasso;
      figure::draw_figure(p, f.pose, params, seat.x - 75, seat.y - 105, 150);
    };
  }
  homes::draw_home_scene(kind, painter, map, si);
}

void paint_beach_window(const AppState& app, Painter& painter, bool hint) {
  homes::BeachInputs bi;
  bi.origin = {0, 0};
  bi.since = app.life.m.state == MotionState::activity ? app.life.m.timer : 0;
  bi.t = app.life.m.clock;
  bi.facing = app.life.m.facing;
  const LocalTime lt = pass_local_time(app);
  bi.hour = lt.hour;
  bi.minute = lt.minute;
  const auto& in = app.life_pass.life_in;
  if (in.meeting_a || in.meeting_b || app.tasks.calendar_meeting)
    bi.sign = 2;
  else if (app.life.m.quiet || app.tasks.focus_session)
    bi.sign = 1;
  bi.hint = hint;
  bi.drink = [](Painter& p, Vec2 at, float lean, float opacity) {
    figure::draw_fading_prop(p, at.x, at.y, lean, opacity);
  };
  homes::draw_beach_scene(painter, bi);
}

void adopt_home_window_report(AppState& app, const SceneWindowReport& report) {
  if (!app.home) return;
  const auto saved = homes::adopt_window_position(app.home, app.life, app.life_pass.life_in,
                                                  homes::WindowReport{report.outer_position, report.dragging});
  if (saved) app.block.bench = *saved;
  if (report.double_clicked) app.app_window->open = true;
}

void home_window_step(AppState& app, PassHost& host) {
  auto& h = app.home;
  // A show's stage and a game take the floor the home stands on (a ramp, a pump's hose): the home steps out of
  // their way while they run, and comes back after.
  const bool stage_or_game = app.games->game || app.games->sport || card_act_running(app);
  if (!h || app.life_pass.hidden || app.block.mode == AppMode::Work || stage_or_game) {
    if (h) {
      h->window_placed = false;
      h->window_settle_frames = 0;
    }
    return;
  }
  const homes::HomeKind& k = homes::home_kind(h->kind);
  const ViewportId id = viewport_id(k.id);
  const Vec2 anchor = homes::home_anchor(h, app.life, app.life_pass.life_in);
  const bool over = homes::pointer_over_home(h, app.life, app.life_pass.life_in, app.life_pass.life_in.pointer);
  if (auto send = homes::passthrough_to_send(h->window_passthrough, over))
    host.send_command(id, ViewportCommand::mouse_passthrough(*send));
  // The titles are made once: the window is declared by its title every pass.
  static const std::array<std::string, homes::kHomeCount> titles = [] {
    std::array<std::string, homes::kHomeCount> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = home_window_title(i);
    return t;
  }();
  const std::string& title = titles[h->kind < titles.size() ? h->kind : 0];
  app.levels->declared_windows.push_back({id, title});
  // A scene whose picture is made from the same things as last frame, with nothing reaching its window (a press,
  // the pointer, a picture the window system lost), keeps its picture without a frame of its own. So does one whose
  // picture comes again from its rest cycle, kept under its name, while the pointer stays on the same side of it (a
  // frame sets the pointer's shape).
  if (std::string steps = steps_text(app); steps != h->window_steps) {
    if (!h->window_steps.empty()) h->window_steps_since = app.life.m.clock;
    h->window_steps = std::move(steps);
  }
  const std::optional<HomeSceneKey> key = scene_key(app, over, h->window_steps);
  Context* ctx = host.ui_context();
  if (ctx && key && h->window_placed && h->drag_frames == 0) {
    const bool same = key->text == h->window_key;
    const bool same_side = !h->window_key.empty() && h->window_key.back() == key->text.back();
    const std::optional<std::string_view> name = key->name();
    bool kept = false;
    if (same && ctx->frame_can_wait(id, kSceneFrameWait)) {
      ctx->keep_window(id);
      kept = true;
    } else if (!same && same_side && name && ctx->show_picture_by_name(id, *name, kSceneFrameWait)) {
      h->window_key = key->text;
      kept = true;
    }
    if (kept) {
      SceneWindowReport report;
      report.outer_position = known_position(host, id);
      adopt_home_window_report(app, report);
      return;
    }
  }
  ViewportSettings decl = scene_declaration(title, k.scene_size, true);
  if (!h->window_placed) send_to(host, id, decl, anchor);
  if (key) h->window_key = key->text;
  else h->window_key.clear();
  const std::optional<std::string_view> name = key ? key->name() : std::nullopt;
  const SceneWindowReport report = show_scene_window(
      host, id, decl, k.scene_size, over, "home", [&](Painter& p) { paint_home_window(app, p); }, name);
  if (app.home) app.home->window_passthrough = over ? 0 : 1;
  adopt_home_window_report(app, report);
}

void adopt_beach_window_report(AppState& app, const SceneWindowReport& report) {
  std::optional<ScenePoint> saved;
  {
    LifeCall r(app);
    saved = homes::adopt_beach_position(app.beach, r.c, report.outer_position, report.dragging);
  }
  if (saved) app.block.beach = *saved;
}

void beach_window_step(AppState& app, PassHost& host) {
  auto& b = app.beach;
  if (!life::in_activity(app.life.m, life::lounge) || b.placed == 2) return;
  const ViewportId id = viewport_id("beach");
  const bool over = homes::pointer_over_beach(b, app.life.m.facing, app.life_pass.life_in.pointer);
  if (auto send = homes::passthrough_to_send(b.passthrough, over))
    host.send_command(id, ViewportCommand::mouse_passthrough(*send));
  ViewportSettings decl = scene_declaration(kBeachTitle, {560, 300}, true);
  if (b.placed == 0) send_to(host, id, decl, b.position);
  app.levels->declared_windows.push_back({id, kBeachTitle});
  const SceneWindowReport report = show_scene_window(host, id, decl, {560, 300}, over, "beach",
                                                     [&](Painter& p) { paint_beach_window(app, p, over); });
  if (b.placed != 2) {
    b.placed = 1;
    b.passthrough = over ? 0 : 1;
  }
  adopt_beach_window_report(app, report);
}

}  // namespace zeppik
