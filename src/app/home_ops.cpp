/*
 * Passes requests about the home, the beach and a mode switch on to the homes code, and answers
 * what other passes ask about them. A request that needs life's context opens a LifeCall for it
 * and hands that over together with the home or beach record. The beach requests also set the flag
 * in life_in that tells life whether a beach is placed. Without a home, the phase reads 0 and
 * staying away does nothing.
 */
#include "src/app/home_ops.h"

#include <ctime>
#include <string>
#include <utility>

#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/window_levels.h"
#include "src/memory/helpers.h"
#include "src/modes/homes/home_life.h"
#include "src/modes/homes/home_state.h"
#include "shell/shell.h"
#include "src/tools/lasso.h"

namespace zeppik {

LocalTime pass_local_time(const AppState& app) {
  const FixedWallClock clock(pass_wall_seconds(app));
  const std::tm tm = clock.local(clock.now_unix());
  return {tm.tm_hour, tm.tm_min};
}

void set_home_request(AppState& app, std::string_view id) {
  std::string reply;
  {
    // The inner block closes the LifeCall before the reply is spoken, so say_line runs with no
    // life call open.
    LifeCall r(app);
    reply = homes::set_home(app.home, r.c, app.block.home, id);
  }
  say_line(app, std::move(reply));
}

void leave_home_request(AppState& app) {
  LifeCall r(app);
  homes::leave_home(app.home, r.c);
}

void leave_home_now_request(AppState& app) {
  LifeCall r(app);
  homes::leave_home_now(app.home, r.c);
}

void home_arrived_request(AppState& app, uint8_t kind) {
  LifeCall r(app);
  homes::step_home_arrival(app.home, r.c, kind);
}

void place_beach_request(AppState& app) {
  LifeCall r(app);
  homes::place_beach(app.beach, r.c, app.block.beach);
  app.life_pass.life_in.beach_placed = true;
}

void give_up_beach_request(AppState& app) {
  app.beach.placed = 2;
  app.beach.passthrough = homes::kNotSent;
  app.life_pass.life_in.beach_placed = false;
}

bool lasso_in_flight(const AppState& app) { return app.lasso->lasso.has_value(); }

ViewportSettings scene_declaration(const std::string& title, Vec2 size, bool passthrough) {
  ViewportSettings decl = desktop_window_settings(title, size);
  decl.mouse_passthrough = passthrough;
  decl.window_level = WindowLevel::AlwaysOnTop;
  // A scene that lets clicks through (a home, the beach, a daydream) shows a new outline at each rest step: a
  // manager's frame would follow each one. Its drag is the program's own, so it needs no manager to move it.
  decl.unmanaged = passthrough;
  return decl;
}

namespace homes {

bool home_placed(const AppState& app) { return app.home.has_value(); }

uint8_t home_phase(const AppState& app) { return app.home ? static_cast<uint8_t>(app.home->phase) : 0; }

void stay_away_from_home(AppState& app, float deadline) {
  if (!app.home) return;
  app.home->stepping_out = false;
  app.home->phase = Phase::staying_away;
  // Replaces whatever deadline was there, even a later one.
  app.home->phase_until = deadline;
}

void put_on_home_spot(AppState& app) {
  // A character that is anywhere else, or still on its way, is left where it is.
  if (app.life.m.state != MotionState::at_home) return;
  LifeCall r(app);
  leave_home(app.home, r.c);
}

void reset_idle_timers(AppState& app) {
  app.life.no_perch_check_until = 0;
  // Backdated: at a clock of 50 s this becomes 49.2, so a wait measured from it already has 0.8 s
  // behind it.
  app.life.cand_since = app.life.m.clock - 0.8f;
}

}  // namespace homes

}  // namespace zeppik
