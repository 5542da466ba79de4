/*
 * Plays a ball sport as a chain of phases: walk to the spot, shoot, pause to react, then the next
 * shot or the end. start_sport builds a session and stores it in host.games().sport, and
 * sport_step advances it, ball first and phase second. What differs between sports is asked of the
 * Sport entry chosen by the session's index. If the session has an aim, the user shoots:
 * apply_aim_report turns a drag into a pending shot, which run_phase launches after the wind-up.
 * The paint, pose and prop functions read the stored session between steps.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mathx.h"
#include "src/games/arcade.h"
#include "src/games/games_state.h"
#include "src/games/running.h"
#include "src/games/sport.h"

namespace zeppik::games {

[[noreturn]] void sport_state_fault() {
  std::fputs("internal fault: a sport's own state\n", stderr);
  std::abort();
}

void default_react(const Sport& sport, GameHost& host, bool hit) {
  const std::vector<std::string_view> lines = sport.reaction_lines(hit);
  const float r = host.random();
  if (!lines.empty()) {
    // Scales the random draw to an index: with 4 lines, 0.6 gives 2.4 and so index 2. The cap at
    // size - 1 covers a draw that reaches or rounds up to 1, which would index past the end.
    const std::size_t i = std::min(static_cast<std::size_t>(sat_cast<uint32_t>(r * static_cast<float>(lines.size()))),
                                   lines.size() - 1);
    if (!lines[i].empty()) host.say_casually(std::string(lines[i]));
  }
  if (hit)
    host.play_effect("Hero", 0.3f);
  else
    host.play_effect("Basso", 0.15f);
}

namespace {

float centre_x(const GameHost& host) { return host.box().x + 75; }

// The user's turn begins: no press, no drag, no pending shot.
SportAim fresh_turn() {
  SportAim a;
  a.turn_started = true;
  return a;
}

void end_sport_quietly(GameHost& host) {
  host.games().sport.reset();
  if (host.motion_state() == motion::sport) host.set_motion(motion::idle, 0);
}

// Moves the ball by one time step, velocity before position. The sport's hooks get the session and
// may end the ball, so ball_state is tested again after after_move and on_floor_hit before the
// ball is changed further.
void ball_step(GameHost& host, const Sport& sport, SportSession& s, const ScreenRect& d, float dt, Effects& fx) {
  const float r = sport.ball_radius();
  const Vec2 previous{s.ball_x, s.ball_y};
  s.ball_vy += kSportGravity * dt;
  s.ball_x += s.ball_vx * dt;
  s.ball_y += s.ball_vy * dt;
  // A wall counts only while the ball moves towards it, so a ball already turned back is not
  // reversed again. A rebound keeps half the sideways speed: 200 to the right becomes 100 to the
  // left.
  if ((s.ball_vx < 0 && s.ball_x - r < d.left) || (s.ball_vx > 0 && s.ball_x + r > d.right)) {
    if (sport.lost_at_side()) {
      s.ball_state = BallState::none;
      return;
    }
    s.ball_vx = -0.5f * s.ball_vx;
    s.ball_x = clamp_safe(s.ball_x, d.left + r, d.right - r);
  }
  sport.after_move(host, s, fx, previous);
  bool on_floor = false;
  // A rising ball is let through, so one that has just bounced can climb away without being caught
  // a second time.
  if (s.ball_state != BallState::none && s.ball_y + r >= s.floor_y && s.ball_vy >= 0) {
    s.ball_y = s.floor_y - r;
    sport.on_floor_hit(s, fx);
    if (s.ball_state != BallState::none) {
      // Above 140 the ball bounces: at 300, a damping of 0.6 would send it up at 180. At 140 or
      // less it rolls instead, which cuts off an endless run of ever smaller hops.
      if (s.ball_vy > 140) {
        s.ball_vy = -s.ball_vy * sport.bounce_damping();
      } else {
        s.ball_vy = 0;
        s.ball_vx = sport.roll_slowdown(s.ball_vx, dt);
        on_floor = true;
      }
    }
  }
  if (s.ball_state != BallState::none) s.ball_spin += s.ball_vx / r * dt;
  sport.ball_tick(host, s, on_floor, fx);
}

// Returns false when the sport has ended.
bool run_phase(GameHost& host, const Sport& sport, SportSession& s, const ScreenRect& d) {
  const float now = host.now();
  switch (s.phase) {
    case SportPhase::walk_to_spot: {
      const float cx = centre_x(host);
      // Within 5 of the spot counts as arrived. After 12 seconds the shot starts from wherever the
      // figure is, so a walk that gets stuck cannot hold up the match.
      if (now - s.phase_started_at > 12 || std::abs(s.spot_x - cx) < 5) {
        host.set_facing(s.side);
        // The outcome is drawn before the shot and kept in the session that the sport's hooks
        // receive. Every shot enters through this branch, so stage and verdict are cleared here.
        s.planned_success = sport.own_success_chance() > host.random();
        s.shot_stage = ShotStage::waiting;
        s.verdict = Verdict::pending;
        sport.prepare_shot(host, s);
        s.phase = SportPhase::shooting;
        host.set_motion(motion::sport, 0);
      } else {
        host.set_facing(s.spot_x < cx ? -1.0f : 1.0f);
        host.clear_running();
      }
      break;
    }
    case SportPhase::shooting: {
      const float t = host.motion_state() == motion::sport ? host.motion_timer() : 0.0f;
      if (!s.aim) {
        if (s.shot_stage == ShotStage::waiting && t >= sport.wind_up(s)) {
          s.shot_stage = ShotStage::released;
          s.released_at = now;
          ++s.shots_taken;
          sport.take_own_shot(host, s);
        }
      } else if (s.aim->pending_shot) {
        if (s.shot_stage == ShotStage::waiting && t >= sport.wind_up(s)) {
          const PendingShot shot = *s.aim->pending_shot;
          s.shot_stage = ShotStage::released;
          s.released_at = now;
          ++s.shots_taken;
          s.aim->pending_shot.reset();
          sport.launch(host, s, shot.x, shot.y, shot.vx, shot.vy);
        }
      } else if (s.shot_stage == ShotStage::waiting) {
        // The user has not shot yet. Putting the timer back to the hold point in each step keeps
        // the wind-up from running on until a pending shot arrives.
        host.set_motion(motion::sport, sport.hold_progress());
      }
      if (s.verdict == Verdict::pending && s.shot_stage == ShotStage::released && now - s.released_at > 4.5f)
        s.verdict = Verdict::miss;
      // Runs once per shot, because the phase leaves shooting in the same step; a hit cannot be
      // scored twice.
      if (s.verdict != Verdict::pending) {
        const bool hit = s.verdict == Verdict::hit;
        if (hit && sport.hit_scores()) ++s.score;
        sport.react(host, s, hit);
        s.last_hit = hit;
        s.phase = SportPhase::pausing;
        s.phase_started_at = now;
      }
      break;
    }
    case SportPhase::pausing:
      if (now - s.phase_started_at > sport.pause_after(s, s.last_hit)) {
        if (sport.match_over(s)) {
          host.say_line(sport.result_line(s));
          if (host.motion_state() == motion::sport) host.set_motion(motion::idle, 0);
          s.phase = SportPhase::finished;
        } else {
          sport.next_shot(host, s, d);
          host.set_motion(motion::idle, 0);
          s.phase = SportPhase::walk_to_spot;
        }
        s.phase_started_at = now;
      }
      break;
    case SportPhase::finished:
      // Has to last as long as the 1.2 second fade in paint_sport, or the scene would disappear
      // before it had faded out.
      if (now - s.phase_started_at > 1.2f) return false;
      break;
  }
  return true;
}

}  // namespace

bool opens_sport(std::size_t k, std::string_view line) {
  const Sport& sport = sport_entry(k);
  if (line == sport.sport_intro_line()) return true;
  const auto lines = sport.sport_chat_lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Refuses without changing anything unless the motion is idle or activity, no window job is
// pending and a display exists. Otherwise it ends the current act, game and sport, and stores the
// new session only after set_up is done with it.
bool start_sport(GameHost& host, std::size_t k, SportOpening opening) {
  const uint8_t m = host.motion_state();
  if ((m != motion::idle && m != motion::activity) || host.window_job_pending() || host.displays().empty())
    return false;
  host.stop_current_act();
  host.games().game.reset();
  host.games().sport.reset();
  host.clear_running();
  const Sport& sport = sport_entry(k);
  const std::size_t current = std::min(host.current_display(), host.displays().size() - 1);
  const ScreenRect& d = host.displays()[current];
  const float L = d.left, R = d.right, B = d.usable_bottom;
  const float c = centre_x(host);
  const float room_right = R - c, room_left = c - L;
  // Limits the distance to 80% of the width between the 110 margins, but never below 100. On a
  // display from 0 to 1000, a distance of 700 becomes 0.8 * 780 = 624.
  const float dist = std::max(std::min(sport.target_distance(), 0.8f * ((R - 110) - (L + 110))), 100.0f);
  SportSession s;
  // The shot goes towards the side with more room, and the spot is moved back until the target
  // fits. With that display, a distance of 624 and a centre of 400, the spot becomes 266 and the
  // target 890, right on the margin.
  if (room_right > room_left) {
    s.side = 1;
    s.spot_x = clamp_safe(c, L + 110, std::max(R - 110 - dist, L + 110));
  } else {
    s.side = -1;
    s.spot_x = clamp_safe(c, std::min(L + 110 + dist, R - 110), R - 110);
  }
  s.target_x = s.spot_x + s.side * dist;
  s.floor_y = B - 5;
  s.display = current;
  const float now = host.now();
  s.phase_started_at = s.started_at = now;
  s.own = sport.new_own_state();
  s.sport = static_cast<uint8_t>(k);
  sport.set_up(host, s);
  host.games().sport = std::move(s);
  host.set_motion(motion::idle, 0);
  if (opening == SportOpening::say_intro) host.say_line(std::string(sport.sport_intro_line()));
  return true;
}

bool start_sport_your_turn(GameHost& host, std::size_t k, SportOpening opening) {
  if (!start_sport(host, k, opening)) return false;
  host.games().sport->aim = fresh_turn();
  host.say_line(kYourTurnLine);
  return true;
}

// Forces its way in: after a first refusal it stops the act, drops the window jobs, goes idle and
// tries again. The busy line is said only if the second try fails too.
void play_sport_from_menu(GameHost& host, std::size_t k) {
  end_game(host);
  host.stop_running_exclusive_acts();
  if (!start_sport(host, k)) {
    host.stop_current_act();
    host.drop_window_jobs();
    host.set_motion(motion::idle, 0);
    if (!start_sport(host, k)) {
      host.say_line(kBusyLine);
      return;
    }
  }
  host.games().sport->aim = fresh_turn();
  host.say_line(kYourTurnLine);
}

// The session is moved into a local for the whole step, so host.games().sport is empty while the
// hooks run. Each return after that move ends the sport, because the session is not put back.
void sport_step(GameHost& host, float dt) {
  GamesState& gs = host.games();
  if (!gs.sport) return;
  SportSession s = std::move(*gs.sport);
  gs.sport.reset();
  const uint8_t m = host.motion_state();
  // Another motion, a change of display or a display that is gone ends the sport. A finished
  // session may stay through a change of display, since it is only fading out.
  if ((m != motion::idle && m != motion::sport) ||
      (s.phase != SportPhase::finished && host.current_display() != s.display) || s.display >= host.displays().size()) {
    if (m == motion::sport) host.set_motion(motion::idle, 0);
    return;
  }
  const Sport& sport = sport_entry(s.sport);
  const ScreenRect d = host.displays()[s.display];
  Effects fx;
  sport.update(host, s, d, dt);
  if (s.ball_state == BallState::flying) ball_step(host, sport, s, d, dt, fx);
  for (const Effect& e : fx) host.play_effect(e.name, e.volume);
  if (!run_phase(host, sport, s, d)) return;
  // A sport started during this step takes precedence, and the old session is dropped.
  if (!gs.sport) gs.sport = std::move(s);
}

float sport_lift(GameHost& host) {
  const GamesState& gs = host.games();
  if (!gs.sport || gs.sport->phase != SportPhase::shooting || host.motion_state() != motion::sport) return 0;
  return sport_entry(gs.sport->sport).jump_height(*gs.sport, host.motion_timer());
}

bool sport_holding(const SportSession& s) {
  const Sport& sport = sport_entry(s.sport);
  if (s.phase == SportPhase::walk_to_spot) return !sport.dribbles();
  return s.phase == SportPhase::shooting && s.shot_stage == ShotStage::waiting;
}

// Shoots opposite to the drag, like a slingshot. A press at (300, 300) dragged to (180, 390) gives
// (120, -90) with length 150: direction (0.8, -0.6), up and to the right, and power 150 / 240 =
// 0.625. Drags under 12 give nothing, which also keeps 0 out of the division; the negated test
// rejects NaN as well.
std::optional<Pull> drag_pull_vector(Vec2 press, Vec2 drag) {
  const Vec2 d = press - drag;
  const float len = std::hypot(d.x, d.y);
  if (!(len >= 12)) return std::nullopt;
  return Pull{d * (1 / len), std::min(len / 240, 1.0f)};
}

// A stop overrides the rest of the report. Otherwise a pointer or press that is absent leaves the
// earlier value in place, so a release can still be judged by the last known position.
void apply_aim_report(GameHost& host, const AimReport& r) {
  GamesState& gs = host.games();
  if (!gs.sport || !gs.sport->aim) return;
  if (r.stop) {
    end_sport_quietly(host);
    host.say_line(kGoodGameLine);
    return;
  }
  SportSession& s = *gs.sport;
  SportAim& aim = *s.aim;
  aim.turn_started = false;
  if (r.pointer) aim.drag = r.pointer;
  if (r.press) aim.press = r.press;
  if (!r.released) return;
  std::optional<Pull> pull;
  if (aim.press && aim.drag) pull = drag_pull_vector(*aim.press, *aim.drag);
  // Cleared before the checks, so a release that is too short or comes at the wrong moment still
  // ends the drag and the user must press again.
  aim.press.reset();
  if (!pull || s.phase != SportPhase::shooting || s.shot_stage != ShotStage::waiting || aim.pending_shot) return;
  const Sport& sport = sport_entry(s.sport);
  const float speed = pull->power * sport.top_speed(s);
  const Vec2 v = sport.rolls_along_ground(s) ? Vec2{speed * s.side, 0} : pull->direction * speed;
  const Vec2 start = sport.launch_point(host, s);
  aim.pending_shot = PendingShot{v.x, v.y, start.x, start.y};
}

ViewportId aim_window_id() { return viewport_id("sport aim"); }

ViewportSettings aim_window_settings(const ScreenRect& d) { return play_window_settings("Zeppik aim", d); }

// Returns true only when a usable drag is drawn. Readiness, speed and launch point are worked out
// as in apply_aim_report, so the two must change together for the preview to match the shot.
bool paint_sport_aim(Painter& p, GameHost& host, Vec2 content_min, Vec2 content_size, Vec2 origin,
                     const std::function<Vec2(std::string_view, float)>& measure) {
  const GamesState& gs = host.games();
  if (!gs.sport || !gs.sport->aim) return false;
  const SportSession& s = *gs.sport;
  const SportAim& aim = *s.aim;
  const Sport& sport = sport_entry(s.sport);
  auto at = [&](Vec2 q) { return q - origin + content_min; };
  p.rect_filled(content_min, content_min + content_size, 0, Color32::rgba_premultiplied(0, 0, 0, 18));
  const bool ready = s.phase == SportPhase::shooting && s.shot_stage == ShotStage::waiting && !aim.pending_shot;
  std::string hint;
  if (s.phase == SportPhase::walk_to_spot)
    hint = "Getting ready...";
  else if (ready)
    hint = aim.press ? "Let go to shoot (drag further for more power)" : "Drag back from anywhere, then let go to shoot!";
  if (!hint.empty()) {
    const std::string text = hint + "   (Esc to stop)";
    const Vec2 ts = measure(text, 15);
    const Vec2 c{content_min.x + content_size.x / 2, content_min.y + 30};
    const Vec2 half{ts.x / 2 + 11, ts.y / 2 + 6};
    p.rect_filled(c - half, c + half, 10, Color32::from_rgba_unmultiplied(16, 19, 31, 200));
    p.text(c, TextAlign::CenterCenter, text, 15, Color32::rgb(255, 255, 255));
  }
  if (!ready || !aim.press || !aim.drag) return false;
  const std::optional<Pull> pull = drag_pull_vector(*aim.press, *aim.drag);
  if (!pull) return false;
  const float pw = pull->power;
  const bool rolled = sport.rolls_along_ground(s);
  const Vec2 dir = rolled ? Vec2{s.side, 0} : pull->direction;
  const float speed = pw * sport.top_speed(s);
  const Vec2 start = sport.launch_point(host, s);
  const Color32 colour = Color32::rgb(255, sat_cast<uint8_t>(clamp_safe(220 - 160 * pw, 0.0f, 255.0f)), 60);
  const Vec2 tip = start + dir * (40 + 90 * pw);
  p.line_segment(at(start), at(tip), {4, colour});
  const Vec2 back = tip - dir * 14, across{-dir.y * 8, dir.x * 8};
  p.convex_polygon({at(tip), at(back + across), at(back - across)}, colour, {});
  if (rolled) {
    if (auto x = sport.predict_stop(s, start.x, start.y, speed * s.side, 0)) {
      p.circle_stroke(at({*x, s.floor_y}), 7, {2, Color32::rgb(255, 255, 255)});
      p.line_segment(at({*x, s.floor_y - 12}), at({*x, s.floor_y + 2}), {2, Color32::rgb(255, 255, 255)});
    }
  } else {
    float x = start.x, y = start.y, vx = dir.x * speed, vy = dir.y * speed;
    // Previews at most 28 * 0.045 = 1.26 seconds of flight, velocity before position as in
    // ball_step. Adding 81 per step amounts to 1800 per second squared, written here separately
    // from kSportGravity, so changing one does not change the other. Side walls are not
    // considered.
    for (int k = 0; k < 28; ++k) {
      vy += 81;
      y += vy * 0.045f;
      x += vx * 0.045f;
      if (y > s.floor_y) break;
      if (k % 2 == 0) {
        const uint8_t a = sat_cast<uint8_t>(230.0f - 7.0f * static_cast<float>(k));
        p.circle_filled(at({x, y}), 2.6f, Color32::rgba_premultiplied(a, a, a, a));
      }
    }
  }
  const Vec2 bar = at(*aim.drag) + Vec2{18, -6};
  p.rect_filled(bar, bar + Vec2{70, 10}, 4, Color32::rgba_premultiplied(0, 0, 0, 140));
  p.rect_filled(bar, bar + Vec2{70 * pw, 10}, 4, colour);
  return true;
}

void paint_sport(Painter& p, GameHost& host, const ScreenRect& d, Vec2 origin,
                 const std::function<Vec2(std::string_view, float)>& measure) {
  const GamesState& gs = host.games();
  if (!gs.sport || gs.sport->display >= host.displays().size()) return;
  const SportSession& s = *gs.sport;
  if (!(host.displays()[s.display] == d)) return;
  const Sport& sport = sport_entry(s.sport);
  const float now = host.now();
  const float a = s.phase == SportPhase::finished ? 1 - smoothstep01((now - s.phase_started_at) / 1.2f)
                                                  : smoothstep01(2 * (now - s.started_at));
  SceneBrush b{p, origin, a};
  const ScoreLabel score = sport.paint_scene(b, s, now);
  const float r = sport.ball_radius();
  if (s.ball_state != BallState::none) {
    sport.paint_ball(p, b.at({s.ball_x, s.ball_y}), r, s.ball_spin, a);
  } else if (sport.dribbles() && s.phase == SportPhase::walk_to_spot) {
    const Vec2 hand = host.hand_point();
    const float x = hand.x + 3 * host.facing();
    const float floor = s.floor_y - r;
    // The absolute sine reaches 0 about every 0.48 seconds, which gives the sharp turn at the
    // floor; its peak is near the hand. The max keeps the ball on the floor when the hand is
    // lower.
    const float y = floor - std::max(floor - (hand.y + 9), 0.0f) * std::abs(std::sin(6.5f * now));
    sport.paint_ball(p, b.at({x, y}), r, 0, a);
  }
  const Vec2 ts = measure(score.text, 13);
  const Vec2 c = b.at(score.anchor), half{ts.x / 2 + 6, ts.y / 2 + 3};
  p.rect_filled(c - half, c + half, 6, Color32::rgba_premultiplied(225, 225, 225, 225).gamma_multiply(a));
  p.text(c, TextAlign::CenterCenter, score.text, 13, Color32::rgb(30, 30, 40).gamma_multiply(a));
}

std::optional<figure::Pose> sport_pose(GameHost& host, float timer) {
  const GamesState& gs = host.games();
  if (!gs.sport) return std::nullopt;
  const SportSession& s = *gs.sport;
  const Sport& sport = sport_entry(s.sport);
  if (s.phase != SportPhase::pausing) return sport.shot_pose(s, timer);
  const float dt = host.now() - s.phase_started_at;
  // The reaction comes in over 0.25 seconds, holds until 1.2 and is gone at 1.5, after which only
  // the shot pose is left.
  const float w = smoothstep01(4 * dt) * (1 - smoothstep01((dt - 1.2f) / 0.3f));
  // Asking for at least 5 seconds keeps the early part of the shot from showing under the reaction
  // when the motion timer is small.
  figure::Pose reaction = sport.shot_pose(s, std::max(timer, 5.0f));
  if (s.last_hit) {
    reaction.arm1_shoulder = 2.9f, reaction.arm1_elbow = 0.2f, reaction.arm2_shoulder = 2.7f,
    reaction.arm2_elbow = 0.2f, reaction.hip_y = 103;
    reaction.hand1_shape = reaction.hand2_shape = 1;
  } else {
    reaction.arm1_shoulder = 2.4f, reaction.arm1_elbow = 2.0f, reaction.arm2_shoulder = 2.3f,
    reaction.arm2_elbow = 2.0f, reaction.bend = 0.3f, reaction.hip_y = 107;
  }
  return figure::blend_poses(sport.shot_pose(s, std::max(timer, 5.0f)), reaction, w);
}

int32_t sport_held_prop(GameHost& host) {
  const GamesState& gs = host.games();
  if (!gs.sport) return -1;
  return sport_entry(gs.sport->sport).held_prop(*gs.sport, sport_holding(*gs.sport));
}

}  // namespace zeppik::games
