#include "src/app/lookout_pass.h"
#include "src/app/lookout_ops.h"

#include <cmath>

#include "src/acts/stage.h"
#include "src/app/act_checks.h"
#include "src/app/home_ops.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/modes/homes/home_life.h"
#include "src/tools/lookout.h"
#include "src/tools/lookout_drawing.h"
#include "src/tools/lasso.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

constexpr float kGlanceLookout = 11;  // the glance event's kind that announces a lookout

float now_of(const AppState& app) { return app.life.m.clock; }

bool quiet_now(const AppState& app) { return is_quiet(app) || app.life.m.quiet.has_value(); }

// The seat point of the current home and the seated pose at this time (the first home when none is placed).
struct HomeSeat {
  figure::Pose pose;
  Vec2 seat;
};
HomeSeat home_seat(const AppState& app) {
  life::DrawInputs in;
  fill_home_draw_inputs(app, in);
  const homes::HomeKind& k = homes::home_kind(app.home ? app.home->kind : 0);
  return {in.home_seat_pose,
          homes::home_seat_point(app.home, app.life, app.life_pass.life_in, k.seat_point.x, k.seat_point.y)};
}

std::vector<ScreenRect> current_row(const AppState& app) {
  const auto& displays = app.life_pass.displays;
  std::vector<ScreenRect> row;
  for (std::size_t i : acts::screen_row(displays, app.life.m.screen_index)) row.push_back(displays[i]);
  return row;
}

void retire_textures(AppState& app, tools::LookoutState& l) {
  for (uint64_t t : l.textures)
    if (t != 0) app.lookout->retired_textures.push_back(t);
  l.textures.clear();
}

void end_lookout(AppState& app) {
  if (!app.lookout->run) return;
  const bool away = app.lookout->run->away_from_home;
  retire_textures(app, *app.lookout->run);
  app.lookout->run.reset();
  auto& m = app.life.m;
  if (away && (life::in_activity(m, life::lookout_a) || life::in_activity(m, life::lookout_b)))
    set_motion(m, MotionState::idle);
}

bool glance_for_lookout(AppState& app) {
  const auto& m = app.life.m;
  return life::queue_glance(app.life.runtime, app.life.glance, m.x + 75 + 200 * m.facing, m.y + 40, kGlanceLookout,
                            m.clock, app.life_pass.life_in.liveliness);
}

bool capture_allowed(const AppState& app, bool ask) {
  return app.platform && app.platform->screen_capture_access(ask);
}

// The telescope when a roll says so and the screen may be read without asking; else the flashlight.
bool roll_telescope(AppState& app) { return app.rng.next_unit() < 0.5f && capture_allowed(app, false); }

}  // namespace

bool lasso_under_way(const AppState& app) { return app.lasso->busy(); }

bool sits_at_home(const AppState& app) {
  const auto& m = app.life.m;
  return m.state == MotionState::at_home && m.timer >= 0.85f && app.home && !app.home->stepping_out &&
         app.home->flood_stage == 0;
}

void lookout_request(AppState& app, bool telescope) {
  if (app.lookout->run || lasso_under_way(app)) return;
  if (!sits_at_home(app)) {
    say_line_str(app, telescope ? "My telescope's at home! Say \"go home\" and ask me again."
                                : "I keep my flashlight at home! Say \"go home\" and ask me again.");
    return;
  }
  if (telescope && !capture_allowed(app, false) && !capture_allowed(app, true)) {
    say_line_str(app,
                 "I need permission to see the screen through my telescope: allow Zeppik to read the screen, then ask "
                 "me again.");
    return;
  }
  start_lookout(app, telescope, false);
}

void start_lookout(AppState& app, bool telescope, bool away) {
  const auto& m = app.life.m;
  Vec2 tool;
  if (away) {
    tool = telescope ? Vec2{m.x + 75 + 12, m.y + 50} : Vec2{m.x + 75 + 24, m.y + 74};
  } else {
    const HomeSeat hs = home_seat(app);
    tool = tools::home_hand_point(hs.pose, hs.seat);
  }
  tools::LookoutState l =
      tools::plan_lookout(telescope, tool, current_row(app), app.life_pass.windows, [&app] { return app.rng.next_unit(); });
  if (telescope) l.capture_job = tools::start_lookout_capture(app.platform, l.targets);
  l.started_at = now_of(app);
  l.away_from_home = away;
  if (app.lookout->run) retire_textures(app, *app.lookout->run);
  app.lookout->run = std::move(l);
  app.lookout->last_lookout_time = now_of(app);
  say_casually(app, tools::lookout_start_line(*app.lookout->run));
}

void start_lookout_with_click(AppState& app, bool telescope) {
  start_lookout(app, telescope, true);
  if (!app.lookout->run) return;
  auto& m = app.life.m;
  m.facing = app.lookout->run->facing;
  set_motion(m, MotionState::activity);
  m.kind = telescope ? life::lookout_b : life::lookout_a;
  play_effect(app, "click", 0.3f);
}

void lookout_command(AppState& app) {
  if (app.lookout->run || lasso_under_way(app)) return;
  if (app.block.mode == AppMode::Work || quiet_now(app) || !is_lively(app)) return;
  const float gap = app.block.mode == AppMode::Play ? 50.0f : 150.0f;
  if (now_of(app) - app.lookout->last_lookout_time < gap) return;
  const bool telescope = roll_telescope(app);
  if (!glance_for_lookout(app)) return;
  start_lookout_with_click(app, telescope);
}

void lookout_step(AppState& app) {
  auto& m = app.life.m;
  const float now = now_of(app);
  if (app.lookout->run) {
    tools::LookoutState& l = *app.lookout->run;
    if (l.away_from_home && l.telescope)
      m.facing = tools::lookout_facing(false, app.lookout->run, m.x, m.facing, now).value_or(m.facing);
    const bool doing = l.away_from_home
                           ? (life::in_activity(m, life::lookout_a) || life::in_activity(m, life::lookout_b))
                           : sits_at_home(app);
    const tools::LookoutTick tick = tools::lookout_tick(l, now, doing, [&app] { return app.rng.next_unit(); });
    if (tick.ended) {
      end_lookout(app);
    } else if (tick.line) {
      if (tick.casual) {
        say_casually(app, *tick.line);
      } else {
        say_line_str(app, *tick.line);
        if (tick.startle) m.alarmed_until = now + 0.8f;
      }
    }
    return;
  }
  // The spontaneous lookout at home.
  if (!sits_at_home(app) || lasso_under_way(app) || !app.block.lasso_windows || !app.block.desktop_life) return;
  if (!is_lively(app) || app.block.mode == AppMode::Work || quiet_now(app)) return;
  if (now - app.lookout->last_lookout_time <= 900 || now < app.lookout->next_lookout_check) return;
  app.lookout->next_lookout_check = now + 20;
  if (!(app.life_pass.life_in.user_idle > 20) || !(app.rng.next_unit() < 0.25f)) return;
  const bool telescope = roll_telescope(app);
  if (!glance_for_lookout(app)) return;
  start_lookout(app, telescope, false);
}

std::optional<float> home_lookout_facing(const AppState& app) {
  if (!app.lookout->run || app.lookout->run->away_from_home) return std::nullopt;
  return tools::lookout_facing(false, app.lookout->run, app.life.m.x, app.life.m.facing, now_of(app));
}

namespace {

Vec2 tool_point(const AppState& app, float facing) {
  const tools::LookoutState& l = *app.lookout->run;
  if (l.away_from_home) return tools::away_tool_point(l, character_position(app), facing);
  const HomeSeat hs = home_seat(app);
  Vec2 tool = tools::home_hand_point(hs.pose, hs.seat);
  tools::lookout_home_pose(app.lookout->run, now_of(app), hs.pose, hs.seat, facing, &tool);
  return tool;
}

}  // namespace

void fill_lookout_draw_inputs(const AppState& app, life::DrawInputs& in) {
  if (!app.lookout->run) return;
  const float facing = tools::lookout_facing(false, app.lookout->run, app.life.m.x, app.life.m.facing, now_of(app))
                           .value_or(app.life.m.facing);
  if (app.lookout->run->away_from_home) {
    const Vec2 at = character_position(app);
    in.telescope_pose = [&app, at, facing](float) {
      return tools::telescope_pose(app.lookout->run, now_of(app), at, facing);
    };
    return;
  }
  if (app.life.m.state != MotionState::at_home || !app.home) return;
  const HomeSeat hs = home_seat(app);
  in.home_seat_pose = tools::lookout_home_pose(app.lookout->run, now_of(app), in.home_seat_pose, hs.seat, facing);
}

bool lookout_on_overlay(const AppState& app) { return app.lookout->run.has_value() || !app.lookout->retired_textures.empty(); }

void paint_lookout(AppState& app, Context* ctx, Painter& p, const ScreenRect& d) {
  if (ctx) {
    for (uint64_t t : app.lookout->retired_textures) ctx->free_texture(t);
  }
  app.lookout->retired_textures.clear();
  if (!app.lookout->run) return;
  tools::LookoutState& l = *app.lookout->run;
  if (ctx) {
    tools::upload_lookout_textures(l, [ctx](const RegionCapture& c, const std::string&) {
      return ctx->load_texture(c.pixels, c.width, c.height);
    });
  }
  tools::LookoutView v;
  v.now = now_of(app);
  v.clock = static_cast<float>(app.life.m.clock);
  v.facing = tools::lookout_facing(false, app.lookout->run, app.life.m.x, app.life.m.facing, v.now)
                 .value_or(app.life.m.facing);
  v.tool = tool_point(app, v.facing);
  v.display = d;
  v.origin = {d.left, d.top};
  tools::paint_lookout_scene(p, l, v);
}

// The chat's requests carried out here: the lookout.
void carry_out(AppState& app, ChatSide&, const chat::cmd::Lookout& a) { lookout_request(app, a.tool != 0); }

}  // namespace zeppik
