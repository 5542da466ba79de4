/*
 * Plays a two-shot cannon act as a phase machine stored in one CannonState. `cannon_start` places
 * the cannon and net at opposite ends of the display row, and `cannon_drive` then steps through
 * the walk, countdown, flight and landing. The dummy's landing sets `loaded`, which sends the
 * character through walk back, climb in, countdown and flight in turn, and finally out of the net.
 * Once `stopped` is set, `cannon_drive` does nothing more and `cannon_tick` lets the scene fade
 * before it resets the state. The pose, tilt, caption and paint functions only read that state.
 */
#include "src/acts/shows/cannon.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/kit/show_geometry.h"
#include "src/acts/stage.h"
#include "src/figure/figure.h"

namespace zeppik::acts {

namespace ph = cannon_phase;

namespace {

constexpr float kPi = 3.14159265f;

// Starts from the neutral pose, so whatever is not a parameter here, such as hand shapes and head
// pitch, keeps its neutral value until the caller changes it.
figure::Pose limbs(float hip, float lean, float l1h, float l1k, float l2h, float l2k, float a1s, float a1e, float a2s,
                   float a2e) {
  figure::Pose p = figure::neutral_pose;
  p.hip_y = hip;
  p.lean = lean;
  p.chest = 2;
  p.leg1_hip = l1h, p.leg1_knee = l1k, p.leg2_hip = l2h, p.leg2_knee = l2k;
  p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  return p;
}

figure::Pose spread_pose() { return limbs(105, 0, 0.4f, 0.2f, -0.4f, 0.2f, 2.4f, 0.3f, -2.2f, 0.3f); }

// Displays of one row can end at different heights, so the floor is taken from the row's display
// nearest to x, 5 points above its usable bottom. The cannon's own ground stands in when the index
// found is outside the list.
float floor_under(const CannonState& st, const std::vector<ScreenRect>& displays, float x) {
  const std::size_t i = nearest_screen_in_list(displays, st.row, x, st.row.empty() ? 0 : st.row.front());
  return i < displays.size() ? displays[i].usable_bottom - 5 : st.cannon_ground;
}

// The barrel's hinge, 48 points above the ground and pushed back against the firing direction by
// the recoil: with the cannon at 150, facing 1 and recoil 22, x is 128.
Vec2 pivot(const CannonState& st) { return {st.cannon_x - st.recoil * st.facing, st.cannon_ground - 48}; }

// Walks the feet along the cannon ground toward x at 160 points a second; true once within 3 points.
bool walk_to(CannonState& st, ShowHost& host, float x, float dt) {
  const float cx = host.box().x + 75;
  const float d = x - cx;
  if (std::abs(d) <= 3) return true;
  host.set_facing(d < 0 ? -1.0f : 1.0f);
  host.set_walk_phase(host.walk_phase() + 10 * dt);
  // The step is capped at the distance left, so a long frame ends on x instead of passing it and
  // turning the character round.
  const float step = std::min(160 * dt, std::abs(d));
  place_feet(host, {cx + (d > 0 ? step : -step), st.cannon_ground});
  return false;
}

// Ends the show normally. Setting `stopped` hands the state over to `cannon_tick` for the fade.
// The shot may have crossed displays, so the current screen is updated before the character
// settles on the floor. `net_flag` with a score of 0 means a miss, which gets a different activity
// from a hit.
void finish(CannonState& st, ShowHost& host) {
  st.stopped = true;
  st.stop_time = host.now();
  host.set_motion(motion::idle);
  host.update_current_screen();
  settle_on_floor(host);
  host.start_motion_activity(st.net_flag && st.score == 0 ? 16 : 3, 0);
}

void fire(CannonState& st, ShowHost& host) {
  const auto& displays = host.displays();
  // Only the speed is taken from this aim; the direction is the barrel's present angle, which the
  // countdown has been turning toward the target.
  const CannonAim aim = aim_cannon(st, displays, st.net_x, st.net_top());
  const float r = draw(host);
  // The draw r spreads the speed around the ideal one. For the character r = 0 gives 0.95 and r =
  // 1 gives 1.05 times the aim; for the dummy the same draws give 0.84 and 1.12, so the test shot
  // strays further.
  const float speed = aim.speed * (st.loaded ? 1 + 0.1f * r - 0.05f : 1 + 0.28f * r - 0.16f);
  const float a = st.barrel, ca = std::cos(a), sa = std::sin(a);
  const Vec2 p = pivot(st);
  // The mouth lies 95 points along the barrel from the hinge. Screen y grows downward, so the sine
  // is subtracted here and in the velocity below.
  const Vec2 muzzle{p.x + 95 * ca * st.facing, st.cannon_ground - 48 - 95 * sa};
  st.shot = projectile::flying;
  st.pos = muzzle;
  st.vel = {ca * st.facing * speed, -sa * speed};
  st.spin = 0;
  st.bounces = 0;
  // Read from `loaded`, which is still false at the first shot and is set when the dummy has
  // landed; so the first shot is the dummy and the second the character.
  st.is_dummy = !st.loaded;
  st.in_net = false;
  // The dummy's result is cleared here, or the character's own first touch would not be scored.
  st.net_flag = false;
  st.score = 0;
  // `cannon_drive` takes this back at 40 points a second, so the barrel is home again after 0.55
  // seconds.
  st.recoil = 22;
  const Vec2 smoke{muzzle.x - 22 * st.facing, muzzle.y};
  const float now = host.now();
  spawn_particle_burst(st.particles, host.rng(), now, 26, 0, {}, smoke.x, smoke.y, 40, 160, 30, 1.6f);
  spawn_particle_burst(st.particles, host.rng(), now, 18, 1, {}, smoke.x, smoke.y, 60, 220, 0, 0.5f);
  spawn_particle_burst(st.particles, host.rng(), now, 20, 3, Color32::rgb(255, 210, 80), smoke.x, smoke.y, 150, 400, 100,
                       0.7f);
  host.play_effect("Submarine", 0.6f);
  st.phase = ph::flight;
  st.t = 0;
  if (st.is_dummy)
    host.say_casually("BOOM!");
  else
    host.say_line("WAHOOOOO!");
}

// Moves the shot until it rests, carries the character's box along on his own shot, and after a
// short rest opens the landed phase. `pos` is the middle of the body, with the feet 65 points
// below it.
void fly(CannonState& st, ShowHost& host, float dt) {
  const auto& displays = host.displays();
  const float now = host.now();
  if (st.shot == projectile::flying) {
    // The shot is kept 60 points inside the outer edges of the row. Meeting that limit turns it
    // round with a fifth of its speed: 500 points a second becomes -100.
    const float lo = displays[st.row.front()].left + 60, hi = displays[st.row.back()].right - 60;
    st.pos.x += st.vel.x * dt;
    if (st.pos.x < lo || st.pos.x > hi) {
      st.pos.x = clamp_safe(st.pos.x, lo, hi);
      st.vel.x = -0.2f * st.vel.x;
    }
    // Gravity is added before the move, so the new speed already counts in this frame's step.
    st.vel.y += 1800 * dt;
    st.pos.y += st.vel.y * dt;
    st.spin += 9 * st.facing * dt;
    const float top = st.net_top();
    const float feet = st.pos.y + 65;
    // The net catches only a falling shot within its half width of 95, with the feet in a band of
    // 30 points below its top. A rising shot passes through, which also lets a bounce leave the
    // net.
    if (std::abs(st.pos.x - st.net_x) < 95 && st.vel.y > 0 && feet >= top && feet < top + 30) {
      // Only the first touch scores; later bounces land elsewhere on the net but leave the result
      // alone.
      if (!st.net_flag) {
        st.net_flag = true;
        st.score = net_score(st.pos.x - st.net_x);
        host.play_effect("Pop", 0.4f);
      }
      st.in_net = true;
      st.pos.y = top - 65;
      st.vel.x *= 0.25f;
      // Rounds the spin to whole turns so the body stands upright in the net: 7 radians is 1.11
      // turns and becomes one turn, 6.28.
      st.spin = std::round(st.spin / (2 * kPi)) * 2 * kPi;
      // Each bounce returns 35 percent of the falling speed, so 600 down becomes 210 up. The shot
      // rests at the third touch, or sooner if it would rise slower than 60.
      st.vel.y *= -0.35f;
      ++st.bounces;
      if (st.bounces >= 3 || std::abs(st.vel.y) < 60) {
        st.shot = projectile::resting;
        st.rest_time = now;
      }
    } else {
      const float floor = floor_under(st, displays, st.pos.x);
      if (st.pos.y + 65 >= floor && st.vel.y > 0) {
        // A shot that touches the floor first is decided with 0 points. One that bounced off the
        // net keeps its score and only loses `in_net`.
        if (!st.net_flag) {
          st.net_flag = true;
          st.score = 0;
        }
        st.in_net = false;
        spawn_particle_burst(st.particles, host.rng(), now, 16, 2, {}, st.pos.x, floor, 60, 200, 40, 1);
        host.play_effect("Basso", 0.4f);
        st.pos.y = floor - 65;
        st.shot = projectile::resting;
        st.rest_time = now;
      }
    }
  }
  if (!st.is_dummy) {
    host.set_facing(st.facing);
    // Puts the feet, 165 points down in the box, at `pos.y` + 65, the same point the net and floor
    // tests use.
    host.place_box({st.pos.x - 75, st.pos.y - 100});
  }
  if (st.shot == projectile::resting && now - st.rest_time > 0.4f) {
    st.phase = ph::landed;
    st.t = 0;
    if (st.is_dummy) {
      // From here on the next countdown is the character's. The dummy's resting place is kept
      // because the second shot overwrites `pos`; its angle is upright in the net and a quarter
      // turn on the floor.
      st.loaded = true;
      st.dummy_x = st.pos.x;
      st.dummy_y = st.pos.y;
      st.dummy_angle = st.in_net ? 0 : st.facing * kPi / 2;
      if (st.score == 0)
        host.say_line("Hmm. The dummy missed. I'll aim better. Probably.");
      else if (st.score >= 9)
        host.say_line("Bullseye! The dummy's a natural. My turn!");
      else
        host.say_line("Close enough! Okay... my turn.");
    } else {
      // Confetti depends on where the shot came to rest, not on the score, since a bounce onto the
      // floor can still have points.
      if (st.in_net) {
        spawn_confetti(st.particles, host.rng(), now, 70, st.net_x, st.net_top() - 120);
        host.play_effect("Hero", 0.3f);
      }
      if (st.score == 0)
        host.say_line("Ow. Missed the net. I meant to do that.");
      else if (st.score == 10)
        host.say_line("BULLSEYE! A perfect ten!");
      else if (st.score >= 7)
        host.say_line("Ha! What a landing!");
      else
        host.say_line("Made it to the net! Ta-da!");
    }
  }
}

}  // namespace

const Look& cannon_dummy_look() {
  // Built at the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const Look look = [] {
    Look l;
    l.skin = {200, 200, 205, 255};
    l.hair_colour = {70, 45, 30, 255};
    l.top_colour = {245, 200, 40, 255};
    l.bottom_colour = {60, 60, 70, 255};
    l.shoe_colour = {60, 60, 70, 255};
    l.jacket_colour = {70, 100, 150, 255};
    l.hair_style = HairStyle::Bald;
    l.height = 1;
    l.gender = static_cast<Gender>(0);
    l.shoe_kind = static_cast<ShoeKind>(0);
    l.bottom_kind = static_cast<BottomKind>(0);
    l.facial_hair = static_cast<FacialHair>(0);
    l.eyes = static_cast<EyeShape>(0);
    l.top_kind = static_cast<TopKind>(0);
    l.jacket_kind = JacketKind::None;
    l.hat = HatKind::None;
    return l;
  }();
  return look;
}

// Finds the greatest usable top in the row. As y grows downward, that is the lowest ceiling the
// arc may meet on its way across the displays. Indices outside the list are skipped, and 0 is used
// if none is left.
CannonAim aim_cannon(const CannonState& st, const std::vector<ScreenRect>& displays, float tx, float ty) {
  float top = -1e9f;
  for (std::size_t i : st.row)
    if (i < displays.size()) top = std::max(top, displays[i].usable_top);
  if (top < -1e8f) top = 0;
  return aim_cannon_at(st.cannon_ground, top, pivot(st).x, st.facing, {tx, ty});
}

// Every check comes before the first change, so a refusal leaves both the state and the character
// as they were. The new state is built aside and stored only after the current act has been
// stopped.
bool cannon_start(CannonState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const std::vector<std::size_t> row = screen_row(displays, di);
  const float l = displays[row.front()].left, r = displays[row.back()].right;
  if (r - l < 900) return false;
  const float c = host.box().x + 75;
  CannonState s;
  s.idle = false;
  s.row = row;
  // The cannon goes to the end nearer the character. In a row from 0 to 2000 with him at 600, the
  // cannon stands at 150, the net at 1810, and the shot goes right.
  if (r - c > c - l) {
    s.cannon_x = l + 150, s.net_x = r - 190, s.facing = 1;
  } else {
    s.cannon_x = r - 150, s.net_x = l + 190, s.facing = -1;
  }
  auto ground = [&](float x) { return displays[nearest_screen_in_list(displays, row, x, di)].usable_bottom - 5; };
  s.cannon_ground = ground(s.cannon_x);
  s.net_ground = ground(s.net_x);
  host.stop_current_act();
  host.release_lifted_window();
  host.clear_window_ledge();
  s.start_time = host.now();
  st = std::move(s);
  host.set_motion(motion::performing, kCannonAct);
  host.place_box({host.box().x, displays[di].usable_bottom - 170});
  host.say_line("Step right up! The human cannonball! But first... a test shot. For science.");
  return true;
}

void cannon_drive(CannonState& st, ShowHost& host, float dt) {
  if (!st.running() || st.stopped) return;
  const float now = host.now();
  // `t` is the time spent in the current phase, so each change of phase has to set it back to 0.
  st.t += dt;
  st.recoil = std::max(st.recoil - 40 * dt, 0.0f);
  update_particles(st.particles, now, dt);
  switch (st.phase) {
    case ph::to_cannon: {
      // His place for the test shot is 140 points in front of the cannon on the net's side. He
      // waits 0.9 seconds before walking there, the time `paint_cannon` takes to raise the
      // scenery.
      bool there = std::abs(st.cannon_x + 140 * st.facing - (host.box().x + 75)) <= 3;
      if (now - st.start_time >= 0.9f && !there) there = walk_to(st, host, st.cannon_x + 140 * st.facing, dt);
      if (there && st.t > 2.6f) {
        host.set_facing(st.facing);
        st.target_angle = aim_cannon(st, host.displays(), st.net_x, st.net_top()).angle;
        st.phase = ph::countdown;
        st.t = 0;
        host.say_line("Dummy loaded! Three... two... one...");
      }
      break;
    }
    case ph::countdown: {
      const float step = 0.9f * dt;
      // Turns by at most 0.9 radians a second either way. From 0.15 to a target of 0.8 takes about
      // 0.7 seconds, well inside the 3.2 seconds before the shot.
      st.barrel += clamp_safe(st.target_angle - st.barrel, -step, step);
      if (st.loaded) place_feet(host, {st.cannon_x, st.cannon_ground});
      if (st.t > 3.2f) fire(st, host);
      break;
    }
    case ph::flight: fly(st, host, dt); break;
    case ph::landed:
      if (st.is_dummy) {
        if (st.t > 2) {
          st.barrel = 0.15f;
          st.phase = ph::walk_back;
          st.t = 0;
        }
      } else {
        place_feet(host, {st.pos.x, st.pos.y + 65});
        if (st.t > 2.5f) {
          st.phase = ph::climb_out;
          st.t = 0;
          st.climb_from = st.pos + Vec2{0, 65};
        }
      }
      break;
    case ph::walk_back:
      if (walk_to(st, host, st.cannon_x, dt)) {
        st.phase = ph::climb_in;
        st.t = 0;
        host.say_casually("Helmet on. Here goes nothing...");
      }
      break;
    case ph::climb_in:
      // A half sine gives a hop that peaks at 70 points after 0.4 seconds and is back on the
      // ground at 0.8. The ratio is capped at 1, so he stays down until the phase ends.
      place_feet(host, {st.cannon_x, st.cannon_ground - 70 * std::sin(kPi * std::min(st.t / 0.8f, 1.0f))});
      if (st.t > 1) {
        st.target_angle = aim_cannon(st, host.displays(), st.net_x, st.net_top()).angle;
        st.phase = ph::countdown;
        st.t = 0;
        host.say_line("Three... two... one...");
      }
      break;
    default: {
      // Climbing out takes 0.6 seconds and ends 135 points from the net's middle, clear of its
      // 95-point half width. After a miss there is nothing to climb from and the show finishes at
      // once.
      if (st.in_net && st.t < 0.6f) {
        const float u = st.t / 0.6f;
        const float x = st.climb_from.x + (st.net_x + 135 * st.facing - st.climb_from.x) * u;
        const float y = st.climb_from.y + (st.net_ground - st.climb_from.y) * u - 40 * std::sin(kPi * u);
        place_feet(host, {x, y});
        break;
      }
      // The last frame overshoots the 0.6 seconds by some amount, so the feet are set on the exact
      // end point before finishing.
      if (st.in_net) place_feet(host, {st.net_x + 135 * st.facing, st.net_ground});
      finish(st, host);
      break;
    }
  }
}

void cannon_tick(CannonState& st, ShowHost& host, float dt) {
  if (!st.running() || !st.stopped) return;
  update_particles(st.particles, host.now(), dt);
  // The wait equals the 0.9-second fade in `paint_cannon`; a shorter one would cut the scenery
  // off. Storing a fresh state also makes the act idle, so it can start again.
  if (host.now() - st.stop_time > 0.9f) st = CannonState{};
}

// An early end from outside. The character is dropped only if he still performs this act, so a
// motion that has already replaced it is left alone.
void cannon_stop(CannonState& st, ShowHost& host) {
  if (!st.running() || st.stopped) return;
  st.stopped = true;
  st.stop_time = host.now();
  if (performs(host, kCannonAct)) {
    host.set_motion(motion::falling);
    host.update_current_screen();
  }
}

figure::Pose cannon_pose(const CannonState& st, float w, Vec2 box) {
  if (!st.running()) return figure::neutral_pose;
  const bool flying = !st.is_dummy && st.shot != projectile::none &&
                      ((st.phase == ph::countdown && st.loaded) || st.phase == ph::flight);
  if (st.phase == ph::countdown && st.loaded) return limbs(105, 1.3f, 0.1f, 0.1f, 0.25f, 0.2f, 2.9f, 0, 2.7f, 0);
  if (flying) return limbs(105, 1.3f, 0.1f, 0.1f, 0.25f, 0.2f, 2.9f, 0, 2.7f, 0);
  const float cx = box.x + 75;
  // Uses the same 3-point limit as `walk_to`, so the legs stop swinging on the frame the walk
  // ends.
  const bool walking = (st.phase == ph::to_cannon && std::abs(st.cannon_x + 140 * st.facing - cx) > 3) ||
                       (st.phase == ph::walk_back && std::abs(st.cannon_x - cx) > 3);
  if (walking) {
    const float s = std::sin(w), c = std::cos(w);
    return limbs(105, 0, 0.6f * s, 1.1f * std::max(c, 0.0f), -0.6f * s, 1.1f * std::max(-c, 0.0f), -0.5f * s, 0.5f,
                 0.5f * s, 0.5f);
  }
  if (st.phase == ph::climb_in) {
    figure::Pose p = limbs(105, 0, 1.2f, 1.6f, 0.3f, 0.6f, 2.4f, 0.3f, 2.0f, 0.3f);
    p.hand1_shape = p.hand2_shape = 1;
    return p;
  }
  if ((st.phase == ph::landed && !st.is_dummy) || st.phase == ph::climb_out) {
    if (!st.in_net) return limbs(125, 0.2f, 0.8f, 1.4f, 0.4f, 1.0f, 0.6f, 0.8f, 0.4f, 0.8f);
    figure::Pose p = limbs(105, 0, 0, 0, 0, 0, 2.7f, 0.2f, 2.5f, 0.2f);
    p.head_pitch = 0.4f;
    return p;
  }
  figure::Pose p = limbs(105, 0, 0, 0, 0, 0, 0.3f, 1.9f, 0.2f, 1.9f);
  p.head_pitch = 0.3f;
  return p;
}

float cannon_tilt(const CannonState& st, float character_facing) {
  if (!st.running() || st.phase != ph::flight || st.shot != projectile::flying || st.is_dummy) return 0;
  // Leans the body along its path: at equal speeds sideways and upward the angle is -0.79 radians,
  // mirrored by the facing. The spin adds a slow wobble of at most 0.3.
  return std::atan2(st.vel.y, std::abs(st.vel.x)) * character_facing + 0.3f * std::sin(st.spin / 4);
}

void cannon_look(Look& look) {
  look.cape = Colour{200, 40, 50, 255};
  look.hat = HatKind::Cap;
  look.glasses = false;
}

// Hides the figure while he is inside the barrel. Firing changes the phase to flight, which shows
// him again without a further step.
bool cannon_hides_figure(const CannonState& st) {
  return st.running() && st.phase == ph::countdown && st.loaded;
}

std::string cannon_caption_detail(const CannonState& st) {
  // Counts whole seconds down and holds at 1: 0.5 seconds shows 3, 1.2 shows 2, and everything
  // from 2 to the shot at 3.2 shows 1.
  if (st.phase == ph::countdown)
    return std::to_string(3 - std::min(sat_cast<int>(std::floor(st.t)), 2)) + "...";
  if (!st.net_flag) return {};
  if (st.score == 10) return "BULLSEYE! 10";
  if (st.score == 0) return "Missed the net!";
  std::string text = "Score ";
  text += std::to_string(st.score);
  return text;
}

void paint_cannon(const CannonState& st, const StagePainter& sp, const ScreenRect& display, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  const float fade = st.stopped ? 1 - (now - st.stop_time) / 0.9f : 1.0f;
  // Takes the smaller of rise and fade, so a show stopped while the scenery is still rising goes
  // down without first jumping to full height.
  const float a0 = clamp_safe(std::min((now - st.start_time) / 0.9f, fade), 0.0f, 1.0f);
  const float a = figure::smoothstep(a0);
  const float top = st.net_ground - 75 * a;
  for (float side : {-1.0f, 1.0f})
    p.rect_filled(at(st.net_x + 95 * side - 4, top), at(st.net_x + 95 * side + 4, st.net_ground), 2,
                  Color32::rgb(120, 125, 140));
  float sag = 0;
  if (st.shot != projectile::none && st.in_net) {
    sag = st.shot == projectile::resting && now - st.rest_time >= 0.5f ? 10 : 14 * std::abs(std::sin(20 * now));
  }
  std::vector<Vec2> net;
  for (int i = 0; i <= 16; ++i) {
    const float u = static_cast<float>(i) / 16;
    // A parabola that is 0 at both posts and the full sag in the middle: a sag of 10 gives 7.5 a
    // quarter of the way along.
    net.push_back(at(st.net_x - 95 + 190 * u, top + 4 * sag * u * (1 - u)));
  }
  p.add(PathShape{std::move(net), true, {}, {5, Color32::rgb(230, 230, 235)}});
  const float low = top + sag;
  p.rect_filled(at(st.net_x - 36, low - 2), at(st.net_x + 36, low + 3), 1, Color32::rgb(220, 50, 50));
  p.rect_filled(at(st.net_x - 24, low - 2), at(st.net_x + 24, low + 3), 1, Color32::rgb(255, 255, 255));
  p.rect_filled(at(st.net_x - 12, low - 2), at(st.net_x + 12, low + 3), 1, Color32::rgb(220, 50, 50));

  const Vec2 pv{st.cannon_x - st.recoil * st.facing, st.cannon_ground - 48 * a};
  // `n` is the barrel's direction turned by a right angle and gives the barrel and its bands their
  // width at any angle.
  const Vec2 axis{std::cos(st.barrel) * st.facing, -std::sin(st.barrel)}, n{-axis.y, axis.x};
  const Vec2 breech = pv - axis * 22, muzzle = pv + axis * (95 * a);
  fill_polygon(sp, {breech + n * 17, muzzle + n * 13, muzzle - n * 13, breech - n * 17}, Color32::rgb(60, 60, 75));
  for (float k : {0.35f, 0.7f}) {
    const Vec2 c = pv + axis * (95 * a * k);
    p.line_segment(sp.local(c - n * 15), sp.local(c + n * 15), {3, Color32::rgb(210, 170, 60)});
  }
  p.circle_filled(sp.local(muzzle), 12 * a, Color32::rgb(25, 25, 30));
  p.rect_filled(at(pv.x - 32, st.cannon_ground - 30 * a), at(pv.x + 32, st.cannon_ground - 8), 4,
                Color32::rgb(170, 40, 45));
  for (float side : {-1.0f, 1.0f}) {
    p.circle_filled(at(pv.x + 22 * side, st.cannon_ground - 14), 14 * a, Color32::rgb(110, 75, 45));
    p.circle_filled(at(pv.x + 22 * side, st.cannon_ground - 14), 5 * a, Color32::rgb(210, 170, 60));
  }
  if (a > 0.8f)
    p.text(at(pv.x, st.cannon_ground - 19), TextAlign::CenterCenter, "BOOM", 11, Color32::rgb(255, 230, 150));

  figure::FigureParams params{cannon_dummy_look()};
  params.facing = st.facing;
  params.time = now;
  params.flutter = 0.15f;
  params.ground_shadow = 0;
  // `is_dummy` stays set until the second shot, so this branch draws the dummy at `pos` through
  // the walk back and the second countdown. After that the saved place and angle take over.
  const bool dummy_shot = st.is_dummy && st.shot != projectile::none;
  if (dummy_shot) {
    params.tilt = st.spin;
    params.expression = 6;
    const Vec2 b = at(st.pos.x - 75, st.pos.y + 65 - 165);
    figure::draw_figure(p, spread_pose(), params, b.x, b.y, 150);
  } else if (st.loaded) {
    params.tilt = st.dummy_angle;
    params.expression = 7;
    const Vec2 b = at(st.dummy_x - 75, st.dummy_y + 65 - 165);
    figure::draw_figure(p, spread_pose(), params, b.x, b.y, 150);
  } else if (st.phase == ph::to_cannon && a > 0.9f) {
    const Vec2 b = at(pv.x - 75, pv.y - 10 - 165);
    figure::draw_figure(p, limbs(128, 0, 1.5f, 1.5f, 1.4f, 1.5f, 0.1f, 0.3f, -0.1f, 0.3f), params, b.x, b.y, 150);
  }
  paint_particles(st.particles, sp, now);
  // Just the display that holds the net's x draws the banner. The right edge is excluded, so a net
  // on the border of two displays does not get two.
  if (!st.stopped && a > 0.6f && display.left <= st.net_x && st.net_x < display.right) {
    // `loaded` is already true when the dummy lies landed, so those two phases are excluded to
    // keep the dummy's title up until the character climbs in.
    const bool own = st.loaded && st.phase != ph::walk_back && !(st.phase == ph::landed && st.is_dummy);
    paint_title_banner(sp, own ? "The Human Cannonball" : "Test shot: the dummy", cannon_caption_detail(st),
                       {st.net_x, st.net_ground - 245});
  }
}

}  // namespace zeppik::acts
