#include "src/app/companions_pass.h"
#include "src/app/companions_ops.h"

#include <cmath>
#include <string>
#include <type_traits>

#include <imgui.h>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/bubble_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/window_levels.h"
#include "src/acts/guests.h"
#include "src/app/acts_state.h"
#include "src/app/levels_state.h"
#include "src/modes/state.h"

namespace zeppik {

namespace {

ViewportSettings companion_window(const char* title, Vec2 at, Vec2 size) {
  ViewportSettings decl = desktop_window_settings(title, size);
  decl.position = at;
  // Like every extra window: above ordinary windows, so a guest walks on in front of the show's scenery.
  decl.window_level = WindowLevel::AlwaysOnTop;
  return decl;
}

// A window that lets clicks through: declared at its box, painted, and moved there.
template <class Paint>
void show_click_through(AppState& app, PassHost& host, ViewportId id, const std::string& title, Vec2 at, Vec2 size,
                        Paint&& paint) {
  ViewportSettings decl = companion_window(title.c_str(), at, size);
  decl.mouse_passthrough = true;
  app.levels->declared_windows.push_back({id, title});
  host.show_window(id, decl, [&](Painter& p) { paint(p); });
  host.send_command(id, ViewportCommand::outer_position(at));
}

// A companion's line in a window of its own, so that it can be seen where the companion's window is hidden: where
// it was said, or, when a window that stacks above the bubbles (the app window, a held-up sign) would hide it,
// beside, above or below that window as the character's bubble goes, never over the speaker's figure.
void show_spoken_line(AppState& app, PassHost& host, const char* title, const companions::SpokenLine& line,
                      const Rect& speaker) {
  const Vec2 size = companions::spoken_line_window_size(line, host.text_size(line.text, line.size));
  const Vec2 said = line.centre - size * 0.5f;
  const Vec2 at = clear_of_windows(said, size, windows_above_bubbles(app, host.ui_context()), bubble_display(app), speaker);
  show_click_through(app, host, viewport_id(title), title, at, size,
                     [&](Painter& p) { companions::paint_spoken_line(p, line, size); });
}

// What a companion may say: the window its line shows in, whether a line is being said, and the part of the
// companion's window (from its top-left corner) that its figure takes, which the line keeps clear of.
struct CompanionLine {
  const char* title;
  bool said;
  Rect figure;
};

// A companion in a window of its own at its box, letting clicks through. `paint(painter, origin)` paints it with
// the window's top-left corner at origin; a companion that speaks gives back where its line goes in the pose it
// painted, and while `line` is said the line shows in its own window.
template <class Paint>
void show_companion(AppState& app, PassHost& host, ViewportId id, const std::string& title, Vec2 at, Vec2 size,
                    Paint&& paint, const CompanionLine* line = nullptr) {
  show_click_through(app, host, id, title, at, size, [&](Painter& p) { paint(p, Vec2{0, 0}); });
  if constexpr (!std::is_void_v<std::invoke_result_t<Paint&, Painter&, Vec2>>) {
    if (!line || !line->said) return;
    // Where the line goes comes from the companion's pose, worked out as it is painted.
    Painter scratch;
    if (auto spoken = paint(scratch, at))
      show_spoken_line(app, host, line->title, *spoken,
                       Rect{at.x + line->figure.left, at.y + line->figure.top, at.x + line->figure.right,
                            at.y + line->figure.bottom});
  }
}

}  // namespace

// ---- keys and clicks ----

void ball_key(AppState& app) {
  if (!app.controls.input.l_pressed) return;
  CompanionCall call(app);
  companions::toggle_ball(call.x);
}

// ---- the pass's steps ----

void restore_saved_pet(AppState& app) {
  if (app.companions.pet_restored || !app.life_pass.character_placed) return;
  app.companions.pet_restored = true;
  if (app.block.pet == PetKind::None) return;
  CompanionCall call(app);
  companions::place_pet(call.x, static_cast<uint8_t>(app.block.pet));
}

void play_ball_step(AppState& app, float dt) {
  if (!app.companions.ball) return;
  CompanionCall call(app);
  companions::ball_step(call.x, dt);
}

void pets_step(AppState& app, float dt) {
  restore_saved_pet(app);
  if (!app.companions.pet) return;
  CompanionCall call(app);
  companions::pet_step(call.x, dt);
}

void friend_and_hide_step(AppState& app, float dt) {
  CompanionCall call(app);
  companions::friend_step(call.x, dt);
  companions::hide_and_seek_step(call.x);
}

void guests_step(AppState& app, float dt) {
  auto& guests = app.acts->guests;
  const auto& ds = app.life_pass.displays;
  if (guests.empty() || ds.empty()) return;  // no display known: nothing to do
  const std::size_t i = app.life.m.screen_index;
  const ScreenRect& d = ds[i < ds.size() ? i : ds.size() - 1];
  acts::step_guests(guests, d, app.life.m.x + 75, app.life.m.clock, dt);
  acts::drop_departed_guests(guests, d.left, d.right);
}

void app_remarks_step(AppState& app, float dt) {
  const float now = app.life.m.clock;
  const bool may = is_character_free(app) && now >= app.say.talking_until && !is_quiet(app) &&
                   app.block.mode != AppMode::Work && !app.modes->meeting_app && !app.tasks.focus_session;
  const std::optional<std::string> line = companions::app_remark(app.companions.remarks, app.modes->front_app, now,
                                                                  dt, may, [&app] { return app.rng.next_unit(); });
  if (!line) return;
  say_casually(app, *line);
  LifeCall call(app);
  life::start_motion_activity(call.c, life::wave, 0);
}

// ---- the windows ----

void ball_window_step(AppState& app, PassHost& host) {
  auto& s = app.companions;
  if (!s.ball) {
    s.ball_button_down = false;
    return;
  }
  const ViewportId id = viewport_id("ball");
  const companions::BallState ball = *s.ball;
  const float half = companions::kBallWindow / 2;
  ViewportSettings decl = companion_window(kBallTitle, Vec2{ball.x - half, ball.y - half},
                                           Vec2{companions::kBallWindow, companions::kBallWindow});
  app.levels->declared_windows.push_back({id, kBallTitle});
  bool down = false;
  if (Context* ctx = host.ui_context()) {
    show_window_now(*ctx, id, decl, [&](Context& c) {
      down = c.io().MouseDown[0];
      companions::paint_ball(c.painter(), ball, Vec2{0, 0});
    });
  } else {
    host.show_window(id, decl, [&](Painter& p) { companions::paint_ball(p, ball, Vec2{0, 0}); });
  }
  host.send_command(id, ViewportCommand::outer_position(*decl.position));
  // A press and release on the ball's window is a click: the ball flies off.
  const bool clicked = s.ball_button_down && !down;
  s.ball_button_down = down;
  if (clicked) {
    CompanionCall call(app);
    companions::ball_clicked(call.x);
  }
}

void pet_window_step(AppState& app, PassHost& host) {
  if (!app.companions.pet) return;
  const companions::PetState& pet = *app.companions.pet;
  const float now = app.life.m.clock;
  const CompanionLine line{kPetLineTitle, pet.line && now < pet.line_until,
                           Rect{0, 0, companions::kPetWidth, companions::kPetHeight}};
  show_companion(
      app, host, viewport_id("pet"), kPetTitle, Vec2{pet.box_x, pet.box_y},
      Vec2{companions::kPetWidth, companions::kPetHeight},
      [&](Painter& p, Vec2 origin) { return companions::paint_pet(p, pet, origin, now, false); }, &line);
}

void friend_window_step(AppState& app, PassHost& host) {
  if (!app.companions.friend_max) return;
  const companions::FriendState& f = *app.companions.friend_max;
  const float now = app.life.m.clock;
  const CompanionLine line{kFriendLineTitle, f.line && now < f.line_until, Rect{30, 20, 120, 170}};
  show_companion(
      app, host, viewport_id("friend"), kFriendTitle, Vec2{f.x, f.y},
      Vec2{companions::kFriendWidth, companions::kFriendHeight},
      [&](Painter& p, Vec2 origin) { return companions::paint_friend(p, f, origin, now, false); }, &line);
}

void guest_windows_step(AppState& app, PassHost& host) {
  const float now = app.life.m.clock;
  for (const acts::GuestCharacter& g : app.acts->guests)
    show_companion(app, host, viewport_id("guest", g.kind), acts::guest_window_title(g.kind), Vec2{g.x, g.y},
                   Vec2{150, 170}, [&](Painter& p, Vec2 origin) { acts::paint_guest(p, g, origin, now); });
}

}  // namespace zeppik
