/*
 * Shows a dream bubble in a window of its own while the character rests at home. One function
 * decides from the app state whether a daydream is on and how far along it is; the window step
 * turns that time into an opacity, places the bubble beside the character and declares the window
 * for this pass. No daydream state is stored: a pass that declares nothing shows no bubble.
 */
#include "src/app/daydream_window.h"

#include "src/app/app_state.h"
#include "src/app/home_windows.h"
#include "src/app/home_ops.h"
#include "src/app/home_pass.h"
#include "src/app/pass_host.h"
#include "src/life/daydream.h"
#include "src/modes/homes/registry.h"
#include "src/app/levels_state.h"
#include "src/tools/lasso.h"

namespace zeppik {

namespace {
constexpr const char* kDaydreamTitle = "Zeppik dreams";
}

std::optional<float> daydream_now(const AppState& app) {
  const CharacterMotion& m = app.life.m;
  // The home pointer is tested first because the code below dereferences it. The character must
  // also have been in the at-home state for 0.85 seconds.
  if (!app.home || m.state != MotionState::at_home || m.timer < 0.85f || app.life_pass.hidden) return std::nullopt;
  const homes::HomeState& h = *app.home;
  const homes::HomeKind& k = homes::home_kind(h.kind);
  if (h.stepping_out || h.flood_stage != 0 || k.shelters || h.activity != homes::kNoActivity) return std::nullopt;
  if (app.lasso->lasso) return std::nullopt;  // no daydreaming with a rope in the air
  const LocalTime lt = pass_local_time(app);
  // Night runs from 22:00 up to, but not including, 06:00: 05:59 counts as night, 06:00 as day.
  return life::daydream_time(k.stands, lt.hour < 6 || lt.hour >= 22, m.clock);
}

void daydream_window_step(AppState& app, PassHost& host) {
  const std::optional<float> t = daydream_now(app);
  if (!t) return;
  const float alpha = life::daydream_opacity(*t);
  // A nearly invisible bubble at the start or end of a dream gets no window at all.
  if (alpha <= 0.01f) return;
  const CharacterMotion& m = app.life.m;
  const ScreenRect& screen = life::current_screen(app.life, app.life_pass.life_in);
  const Vec2 origin = life::daydream_origin(m.x, m.y, m.facing, screen);
  // The head's position is relative to the window's corner, since painting happens in window
  // coordinates: with the character at x 500 and the origin at 420, head x is 155.
  const Vec2 head{m.x + 75 - origin.x, m.y + 30 - origin.y};
  const uint8_t topic = life::daydream_topic(m.clock);
  const ViewportId id = viewport_id("daydream");
  ViewportSettings decl = scene_declaration(kDaydreamTitle, life::kDaydreamSize, true);
  decl.position = origin;
  host.send_command(id, ViewportCommand::outer_position(origin));
  app.levels->declared_windows.push_back({id, kDaydreamTitle});
  host.show_window(id, decl, [&](Painter& p) { life::paint_daydream_window(p, topic, *t, head); });
}

}  // namespace zeppik
