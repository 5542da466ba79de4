/*
 * Gathers what the home logic needs from the app state, drives that logic, and turns its state
 * back into a pose for drawing. Both the step and the spoken request to go home build the same
 * inputs first, then hand them to the homes code with a life call. The drawing side only reads:
 * the scene pose is worked out from the home's kind, its activity and the life clock, and the draw
 * inputs are filled from that pose while the character is at home.
 */
#include "src/app/home_pass.h"
#include "src/app/home_ops.h"
#include "src/app/app_state.h"

#include <cmath>

#include "src/app/act_checks.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/weather_ops.h"
#include "src/app/games_ops.h"
#include "src/app/lookout_ops.h"
#include "src/app/home_tricks_pass.h"
#include "src/life/poses.h"
#include "src/memory/helpers.h"
#include "src/app/life_ops.h"
#include "src/life/life.h"

namespace zeppik {

namespace {

// A set quiet period, a focus session or any one of the three meeting flags is enough.
bool keeps_quiet(const AppState& app) {
  const auto& in = app.life_pass.life_in;
  return app.life.m.quiet.has_value() || app.tasks.focus_session.has_value() || in.meeting_a || in.meeting_b ||
         app.tasks.calendar_meeting;
}

bool line_on_show(const AppState& app) {
  // Needs an actual bubble line as well as unexpired time, whereas the speaking input in
  // home_inputs looks at the time alone. A pending chat reply counts for both.
  return (app.say.bubble_line && app.say.bubble_until > app.life.m.clock) ||
         app.chat_side->engine.chat.pending_reply.has_value();
}

}  // namespace

homes::HomeInputs home_inputs(AppState& app) {
  homes::HomeInputs hi;
  // These two point straight into the saved block and the callbacks below capture app by
  // reference, so the inputs must not outlive app.
  hi.saved_choice = &app.block.home;
  hi.saved_position = &app.block.bench;
  hi.weather = running_weather_id(app);
  const auto& m = app.life.m;
  hi.busy = keeps_quiet(app) || m.state == MotionState::at_desk || app.life_pass.life_in.driving_session ||
            app.controls.drive_input.has_value() || app.block.mode == AppMode::Work;
  hi.line_showing = line_on_show(app);
  hi.speaking = app.say.bubble_until > m.clock || app.chat_side->engine.chat.pending_reply.has_value();
  hi.character_free = is_character_free(app);
  if (app.lasso->lasso) hi.lasso_facing = app.lasso->lasso->direction;
  hi.lookout_facing = home_lookout_facing(app);
  hi.lookout_running = hi.lookout_facing.has_value();
  hi.may_play = [&app] { return quiet_check(app, kQuietTrips); };
  hi.start_trip = [&app] { return start_trip_outing(app); };
  hi.start_ride = [&app] { start_ride_command(app, 2); };
  // The character's own act at the next chance: the spontaneous-act timer comes due now.
  hi.act_now = [&app] { app.acts->next_act_time = app.life.m.clock; };
  return hi;
}

void home_step(AppState& app, float dt) {
  const homes::HomeInputs hi = home_inputs(app);
  LifeCall r(app);
  // Taken before the update so that the sitting time is stamped only on the step that arrives, not
  // on each step spent at home.
  const bool was_home = app.life.m.state == MotionState::at_home;
  homes::home_update(app.home, r.c, hi, dt);
  if (!was_home && app.life.m.state == MotionState::at_home) app.life_pass.life_in.home_sat_at = app.life.m.clock;
  app.life_pass.life_in.home_stepping = app.home && app.home->stepping_out;
}

void go_home_request(AppState& app) {
  // Work mode is tested before quiet, so when both hold the Work line is the one spoken. Neither
  // refusal stops what the character is doing.
  if (app.block.mode == AppMode::Work) {
    say_line_str(app, "I'm at my desk while it's Work mode. Home's for after work!");
    return;
  }
  if (keeps_quiet(app)) {
    say_line_str(app, "I'm keeping quiet just now. I'll head home after!");
    return;
  }
  const std::string name(homes::home_kind(app.home ? app.home->kind : 0).lower_name);
  // A character that is stepping out still has the at_home state, but is sent home again instead
  // of being told it is already there.
  if (app.life.m.state == MotionState::at_home && !(app.home && app.home->stepping_out)) {
    if (app.rng.next_unit() < 0.5f)
      say_line(app, "I'm already home! Comfy on my " + name + ".");
    else
      say_line(app, "Already here! Home sweet home.");
    return;
  }
  // Read before everything is stopped, so the plain values describe the moment of the request; the
  // callbacks still see the state at the time they are called.
  const homes::HomeInputs hi = home_inputs(app);
  stop_all_activity(app);
  {
    LifeCall r(app);
    homes::head_home(app.home, r.c, hi);
  }
  // Looked up again because head_home is handed app.home and may have changed it since the first
  // lookup.
  const std::string now_name(homes::home_kind(app.home ? app.home->kind : 0).lower_name);
  // One draw split in thirds: 0.2 gives the first line, 0.5 the second, 0.9 the third.
  const float u = app.rng.next_unit();
  if (u < 1.0f / 3)
    say_line(app, "Okay, heading home to my " + now_name + "!");
  else if (u < 2.0f / 3)
    say_line(app, "Home sweet home, here I come!");
  else
    say_line(app, "Back to my " + now_name + "!");
}

HomeScenePose home_scene_state(const AppState& app) {
  const homes::HomeState* h = app.home ? &*app.home : nullptr;
  const uint64_t kind = h ? h->kind : 0;
  const float t = app.life.m.clock;
  const figure::Pose seated = homes::seat_pose(kind, t);
  // The throwing pose while a lasso is in flight.
  if (auto p = lasso_throw_pose(app, seated)) return {p->pose, p->expression};
  const LocalTime lt = pass_local_time(app);
  // Night runs from 22:00 up to 05:59.
  const bool night = lt.hour < 6 || lt.hour >= 22;
  const life::HomeActivityFrame f =
      life::home_activity_pose(seated, homes::home_kind(kind).stands, night, h ? h->activity : homes::kNoActivity, t,
                               h ? h->activity_started_at : 0);
  return {f.pose, f.expression};
}

void fill_home_draw_inputs(const AppState& app, life::DrawInputs& in) {
  const auto& m = app.life.m;
  // Away from home the draw inputs are left exactly as the caller passed them.
  if (m.state != MotionState::at_home || !app.home) return;
  const homes::HomeState& h = *app.home;
  const float t = m.clock;
  const HomeScenePose f = home_scene_state(app);
  // Flood stage 1 replaces the pose only; the expression still comes from the scene state.
  in.home_seat_pose = h.flood_stage == 1 ? life::roof_flood_pose(t) : f.pose;
  in.home_expression = f.expression;
  // True only when nothing altered the plain seated pose: an activity or a throw that changes it,
  // or sets an expression, turns this off.
  in.seat_on_rest_cycle = h.flood_stage != 1 && f.expression == 255 && f.pose == homes::seat_pose(h.kind, t);
  in.hidden_in_home = homes::character_inside(app.home, m);
  in.home_mode = h.stepping_out ? 1 : 0;
  in.home_leave_time = h.stepped_out_at;
}

namespace homes {

}  // namespace homes

}  // namespace zeppik
