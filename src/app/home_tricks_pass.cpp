/*
 * Runs the lasso from the order or idle moment that starts it to the line that reports how it
 * went. An icon throw begins as a hunt, which waits for the icon list and then either becomes a
 * lasso record or falls back to a window; a window throw makes its record at once. The record
 * holds the running job, its time limit and the throw time, and both the pose and the painted rope
 * are derived from it. Hunt and record live in the shared lasso state, and each step advances the
 * hunt first, then the record, and only then considers a spontaneous throw.
 */
#include "src/app/home_tricks_pass.h"
#include "src/app/home_ops.h"
#include "src/app/app_state.h"

#include <chrono>
#include <cmath>

#include "platform/mathx.h"

#include "src/app/home_pass.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/life/life.h"
#include "src/modes/homes/home_life.h"
#include "src/modes/homes/registry.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

using tools::LassoKind;
using tools::LassoRecord;

// How long a move may take past its start before it counts as failed.
constexpr float kMoveLimit = 6;

// Dereferenced without a test, so app.lasso must be set before any of these functions run.
tools::LassoState& lasso_state(AppState& app) { return *app.lasso; }

// Turns a time on the life clock into one on the tools clock, for jobs that time themselves. With
// now at 10 and at 10.5 the result is 500 ms from the present; a time already past gives the
// present.
tools::Clock::time_point at_run_clock(float at, float now) {
  const float ahead = std::max(0.0f, at - now);
  return tools::Clock::now() + std::chrono::milliseconds(sat_cast<int64_t>(double(ahead) * 1000.0));
}

// The near hand of the character seated at home right now, in its plain seated pose.
Vec2 seated_hand(const AppState& app) {
  const uint64_t kind = app.home ? app.home->kind : 0;
  return home_reach_point(app, homes::seat_pose(kind, app.life.m.clock), app.life.m.facing);
}

// The lasso's spontaneous throws stop for any of these; a throw the user orders does not consult
// them.
bool keeps_quiet(const AppState& app) {
  const auto& in = app.life_pass.life_in;
  return app.life.m.quiet.has_value() || app.tasks.focus_session.has_value() || in.meeting_a || in.meeting_b ||
         app.tasks.calendar_meeting;
}

// The motion setting lets the lasso fly: Lively, or not Calm while the desktop does not ask for less motion.
bool motion_allows(const AppState& app) {
  switch (app.block.motion) {
    case MotionChoice::Lively: return true;
    case MotionChoice::Calm: return false;
    case MotionChoice::Follow: return !app.life_pass.reduce_motion;
  }
  return false;
}

// A window lasso in place of an icon; when none can be thrown and the user asked, the line says so.
void window_instead(AppState& app, bool asked) {
  // The throw is tried in either case; asked decides only whether a failure is spoken.
  if (!throw_lasso_at_window(app, std::nullopt) && asked) say_line_str(app, tools::kNothingToLassoLine);
}

// Must be called only while a hunt is set, as it is dereferenced at once.
void icon_hunt_step(AppState& app) {
  tools::LassoState& s = lasso_state(app);
  tools::IconHunt& hunt = *s.hunt;
  const float now = app.life.m.clock;
  std::optional<Result<DesktopIconList>> answer;
  if (hunt.icons) answer = hunt.icons->try_recv();
  if (!answer) {
    // With no answer yet, the hunt is dropped silently if it has no job, the character is no
    // longer settled, or the limit has passed. Otherwise it waits for the next step.
    if (!hunt.icons || !settled_at_home(app) || now - hunt.started >= tools::kIconHuntLimit) s.hunt.reset();
    return;
  }
  // Moved out before the reset, since the reset destroys what the reference points to and the
  // fields are still needed below.
  const tools::IconHunt h = std::move(hunt);
  s.hunt.reset();
  if (!settled_at_home(app)) return;  // a late answer after the character left home starts nothing
  if (!*answer) {
    const std::string error = answer->error();
    // A request for icons by name gets an answer about icons. Any other hunt quietly turns to a
    // window instead.
    if (h.icons_asked) {
      bool thrown = false;
      // Only the "sorted" error, and not an unavailable list, leads to a window throw here; the
      // spoken line is told whether that throw succeeded.
      if (!answer->not_available() && error == "sorted") thrown = throw_lasso_at_window(app, std::nullopt);
      say_line(app, tools::icon_hunt_error_line(error, answer->not_available(), thrown));
      return;
    }
    // Remembered in the saved block so that later unspecific and spontaneous throws skip icons. A
    // later lasso result may set it again.
    if (tools::icons_refused(error)) app.block.icons_lassoed = false;
    window_instead(app, h.asked);
    return;
  }
  const Vec2 hand = seated_hand(app);
  const auto& displays = app.life_pass.displays;
  const std::optional<DesktopIcon> icon = tools::find_named_window_target(**answer, h.word, displays,
                                                                          app.life_pass.windows, hand, app.rng.next_unit());
  if (!icon) {
    if (h.icons_asked) {
      say_line(app, h.word ? tools::no_icon_in_reach_line(*h.word) : std::string(tools::kNoIconInReachLine));
      return;
    }
    window_instead(app, h.asked);
    return;
  }
  const ScreenRect current = life::current_screen(app.life, app.life_pass.life_in);
  const Vec2 at{icon->x, icon->y};
  const Vec2 drop = tools::icon_drop_point(displays, current, at, [&app] { return app.rng.next_unit(); });
  // The job starts when the rope is due to pull, not when it leaves the hand, so the icon moves in
  // step with the drawing.
  const float start = now + tools::kLassoPullAt;
  LassoRecord r;
  r.kind = LassoKind::icon;
  // The path is worked out up front and given to the job whole, from the icon's present place to
  // the drop point.
  r.job = tools::start_icon_move_job(app.platform, *icon, tools::rope_path_points({at.x, at.y}, {drop.x, drop.y}),
                                     at_run_clock(start, now));
  // 15 points out at 0.04 s, the pause of 2.5 s and 13 points back, with room to spare.
  r.job_limit = start + 28 * 0.04f + 2.5f + kMoveLimit;
  r.drop = drop;
  r.target = icon->name;
  r.target_point = at;
  r.throw_time = now;
  // The throw faces the target's side of the hand; a target straight above or below counts as
  // left.
  r.direction = at.x > hand.x ? 1.0f : -1.0f;
  s.lasso = std::move(r);
  s.last_lasso_time = now;
  say_casually(app, tools::kLassoThrowLine);
}

void spontaneous_lasso_step(AppState& app) {
  tools::LassoState& s = lasso_state(app);
  const float now = app.life.m.clock;
  // At least 600 s must have passed since the last lasso, on top of the setting, motion, Work mode
  // and quiet tests.
  if (!settled_at_home(app) || s.busy() || !app.block.lasso_windows || !motion_allows(app) ||
      app.block.mode == AppMode::Work || keeps_quiet(app) || !(now - s.last_lasso_time > 600) || !(now > s.next_check))
    return;
  // Set before the idle test and the dice, so a failed try also waits 15 s. At a 0.2 chance per
  // try, an idle user sees one start after about 75 s on average once the other conditions hold.
  s.next_check = now + 15;
  if (!(app.life_pass.life_in.user_idle > 20)) return;
  if (!(app.rng.next_unit() < 0.2f)) return;
  const Vec2 at = character_position(app);
  // The character looks up before throwing; if the glance cannot be queued, this try is given up.
  if (!life::queue_glance(app.life.runtime, app.life.glance, at.x + 75, at.y + 60, 11, now,
                          app.life_pass.life_in.liveliness))
    return;
  if (app.block.icons_lassoed && app.rng.next_unit() < 0.5f) {
    start_icon_lasso(app, std::nullopt, false, false);
    // Stamped here because the hunt may end without a throw, and the 600 s wait should still
    // apply. The window throw stamps the time itself, and only when it succeeds.
    s.last_lasso_time = now;
  } else {
    throw_lasso_at_window(app, std::nullopt);
  }
}

}  // namespace

bool settled_at_home(const AppState& app) {
  // The 0.85 s keeps a throw from starting just as the character arrives, and any flood stage but
  // 0 rules it out.
  const auto& m = app.life.m;
  return m.state == MotionState::at_home && m.timer >= 0.85f && app.home && !app.home->stepping_out &&
         app.home->flood_stage == 0;
}

void lasso_command(AppState& app, const chat::LassoOrder& order) {
  tools::LassoState& s = lasso_state(app);
  if (s.busy() || !settled_at_home(app)) return say_line_str(app, tools::kLassoFromHomeLine);
  if (order.icons) return start_icon_lasso(app, order.target, true, true);
  // With no target named, four in ten orders hunt for an icon if icons have not been refused.
  // Passing icons_asked as false lets that hunt fall back to a window.
  if (!order.target && app.block.icons_lassoed && app.rng.next_unit() < 0.4f)
    return start_icon_lasso(app, std::nullopt, false, true);
  if (throw_lasso_at_window(app, order.target)) return;
  if (order.target)
    say_line(app, tools::no_window_in_reach_line(*order.target));
  else
    say_line_str(app, tools::kNoWindowToLassoLine);
}

bool throw_lasso_at_window(AppState& app, const std::optional<std::string>& word) {
  const Vec2 hand = seated_hand(app);
  const std::optional<tools::WindowTarget> t = tools::pick_act_window_target(
      app.life_pass.windows, word.value_or(""), app.life_pass.displays, hand.x, hand.y);
  // Nothing has been changed at this point, so a caller may try something else or speak its own
  // line.
  if (!t) return false;
  const float now = app.life.m.clock;
  const float start = now + tools::kLassoPullAt;
  LassoRecord r;
  r.kind = LassoKind::window;
  r.job = tools::start_lasso_window_job(app.platform, t->window, t->pull, at_run_clock(start, now));
  // The limit counts from the start of the pull, with 6 s allowed beyond the pull's own length.
  r.job_limit = start + tools::kLassoPullSeconds + kMoveLimit;
  r.target = t->window.owner_name;
  r.target_point = {t->edge_x, t->grab_y};
  r.pull = t->pull;
  r.throw_time = now;
  r.direction = t->edge_x > hand.x ? 1.0f : -1.0f;
  tools::LassoState& s = lasso_state(app);
  s.lasso = std::move(r);
  s.last_lasso_time = now;
  play_effect(app, "zip", 0.25f);
  say_casually(app, tools::kLassoThrowLine);
  return true;
}

void start_icon_lasso(AppState& app, const std::optional<std::string>& word, bool icons_asked, bool asked) {
  tools::IconHunt h;
  // Only starts the listing; the answer is collected by icon_hunt_step, which measures its limit
  // from the start time set below.
  h.icons = tools::start_icon_list_job(app.platform);
  h.word = word;
  h.started = app.life.m.clock;
  h.icons_asked = icons_asked;
  h.asked = asked;
  lasso_state(app).hunt = std::move(h);
}

void lasso_step(AppState& app) {
  tools::LassoState& s = lasso_state(app);
  if (s.hunt || !s.lasso) return;
  LassoRecord& r = *s.lasso;
  const float now = app.life.m.clock;
  if (r.job) {
    // An answer that has arrived is taken even if the limit has also passed. An empty error means
    // the move worked.
    if (auto a = r.job->try_recv()) {
      r.job.reset();
      r.answered = true;
      r.error = *a;
    } else if (now > r.job_limit) {
      r.job.reset();
      r.answered = true;
      r.error = "timed out";
    }
  }
  if (!settled_at_home(app)) {
    s.lasso.reset();  // leaving home drops the rope without a word
    return;
  }
  // Both must hold: a quick answer waits for the rope to finish its flight, and a slow one keeps
  // the rope up until it comes or times out.
  if (now - r.throw_time < tools::kLassoReportAt || !r.answered) return;
  // Worked out before the reset, because r refers into the record that the reset destroys.
  const tools::LassoOutcome o = tools::lasso_outcome(r.kind, r.target, r.error);
  s.lasso.reset();
  if (o.smile) app.life.m.smile_until = now + 2;
  if (o.icons_work) app.block.icons_lassoed = *o.icons_work;
  if (o.ask_accessibility) app.life_pass.accessibility_hint_until = now + 60;
  if (o.casual)
    say_casually(app, o.line);
  else
    say_line(app, o.line);
}

void home_tricks_step(AppState& app) {
  // Comes first so that a hunt answered in this step can hand its new record to lasso_step
  // straight away.
  if (app.lasso->hunt) icon_hunt_step(app);
  lasso_step(app);
  if (!app.lasso->busy()) spontaneous_lasso_step(app);
}

Vec2 home_reach_point(const AppState& app, const figure::Pose& p, float facing) {
  const homes::HomeKind& k = homes::home_kind(app.home ? app.home->kind : 0);
  const Vec2 s = homes::home_seat_point(app.home, app.life, app.life_pass.life_in, k.seat_point.x, k.seat_point.y);
  // Angles of the two spine halves, then the upper arm and the forearm, each measured from the
  // vertical. The bend is shared equally between the halves around the lean.
  const float a1 = p.lean - p.bend / 2, a2 = p.lean + p.bend / 2, th = p.arm1_shoulder, ph = th + p.arm1_elbow;
  // Adds up the limbs from the hip: two 22-long spine halves going up, then 22 and 20 of arm
  // hanging down. With all angles zero the hand is at s.y + hip_y - 107, from -105 - 44 + 42.
  // Facing mirrors the horizontal part only.
  return {s.x + facing * (p.body_x + p.chest + 22 * std::sin(a1) + 22 * std::sin(a2) + 22 * std::sin(th) + 20 * std::sin(ph)),
          s.y + (p.hip_y - 105) - 22 * std::cos(a1) - 22 * std::cos(a2) + 22 * std::cos(th) + 20 * std::cos(ph)};
}

std::optional<tools::ThrowPose> lasso_throw_pose(const AppState& app, const figure::Pose& seated) {
  if (!app.lasso->lasso) return std::nullopt;
  const LassoRecord& r = *app.lasso->lasso;
  // A recorded error changes the pose as soon as it is known, before the result is spoken.
  return tools::lasso_throw_pose(seated, app.life.m.clock - r.throw_time, r.error.has_value());
}

void paint_home_scene(const AppState& app, Painter& p, const ScreenRect& d, Vec2 origin) {
  if (!app.lasso->lasso) return;
  const LassoRecord& r = *app.lasso->lasso;
  const uint64_t kind = app.home ? app.home->kind : 0;
  // Has a value here, as lasso_throw_pose returns none only when there is no lasso, which was
  // ruled out above.
  const auto pose = lasso_throw_pose(app, homes::seat_pose(kind, app.life.m.clock));
  const float f = app.life.m.clock - r.throw_time;
  const Vec2 hand = home_reach_point(app, pose->pose, app.life.m.facing);
  Vec2 target = r.target_point;
  // The window is moving while the rope holds it, so the rope's end follows the pull; an icon's
  // rope gets its fixed starting point.
  if (r.kind == LassoKind::window) target.x += r.pull * tools::lasso_pull_progress(f);
  // Hand and target are screen points, and subtracting the origin brings them into the painter's
  // own coordinates.
  tools::paint_lasso(p, f, hand - origin, target - origin, d.right - d.left);
}

// The chat's requests carried out here: the lasso.
void carry_out(AppState& app, ChatSide&, const chat::cmd::Lasso& a) { lasso_command(app, a.request); }

}  // namespace zeppik
