/*
 * Plays a chase in which a giant foot stamps after the character along a row of displays until a
 * thrown cookie wins the monster over. kaiju_start picks the row and direction, update_kaiju_show
 * advances numbered phases, and each phase change restarts the timer that the pose and the painter
 * also read. The monster has no continuous walk: a step clock drives the foot up and down, and its
 * position jumps while the foot is out of sight. Ending takes two stages: the ending flag halts
 * the update, then finish_kaiju_fade runs out the fade and resets the state.
 */
#include "src/acts/shows/kaiju.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/stage.h"
#include "src/figure/figure.h"
#include "src/figure/props.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color32 kGreen = Color32::rgb(70, 140, 70), kDark = Color32::rgb(45, 100, 50);

float sstep(float s) {
  s = clamp_safe(s, 0.0f, 1.0f);
  return s * s * (3 - 2 * s);
}

// Looks only within the row chosen at the start, so displays outside it never supply a floor. With
// an empty row it falls back to the character's current display.
const ScreenRect& near_display(const KaijuState& st, const ShowHost& host, float x) {
  const auto& d = host.displays();
  const std::size_t cur = std::min(host.current_display(), d.size() - 1);
  return d[st.row.empty() ? cur : nearest_screen_in_list(d, st.row, x, cur)];
}

// The spot where the run ends, 110 pixels inside the far edge of the row. The row must not be
// empty, which holds once kaiju_start has succeeded.
float edge_of(const KaijuState& st, const ShowHost& host) {
  const auto& d = host.displays();
  return st.dir > 0 ? d[st.row.back()].right - 110 : d[st.row.front()].left + 110;
}

// Advances the step clock, whose cycle lasts 1.4 seconds; s is the direction of travel, so the
// retreat uses the same code with the sign reversed.
void kaiju_step(KaijuState& st, ShowHost& host, float dt, float s) {
  const float before = st.step;
  const float p = st.step + dt;
  const float now = host.now();
  // 0.84 is 60 percent of 1.4, the instant kaiju_foot_lift reaches 0. Keep the two in step, or the
  // thud and footprint will no longer match the foot touching down.
  if (before < 0.84f && p >= 0.84f && st.walking) {
    const float floor = near_display(st, host, st.monster_x).usable_bottom - 5;
    st.footprints.push_back({st.monster_x, floor, now});
    spawn_particle_burst(st.particles, host.rng(), now, 26, 2, {}, st.monster_x, floor, 80, 300, 60, 1.4f);
    host.play_effect("Basso", 0.5f);
    host.startle_until(now + 0.6f);
  }
  st.step = p;
  if (p >= 1.4f) {
    st.step = 0;
    // The foot is fully raised at the end of a cycle, which the painter puts 40 pixels above the
    // display's top, so this 250-pixel jump is not seen.
    if (st.walking) st.monster_x += 250 * s;
    st.walking = true;
  }
}

void stand(ShowHost& host, float cx, float floor) { host.place_box({cx - 75, floor - 170}); }

// Clears the limb angles of the neutral pose, so each phase sets just the ones it needs and the
// rest hang straight.
figure::Pose limbs(float hip, float lean, float energy) {
  figure::Pose p = figure::neutral_pose;
  p.hip_y = hip;
  p.lean = lean;
  p.chest = energy;
  p.leg1_hip = p.leg1_knee = p.leg2_hip = p.leg2_knee = 0;
  p.arm1_shoulder = p.arm1_elbow = p.arm2_shoulder = p.arm2_elbow = 0;
  return p;
}

void cookie_disc(Painter& p, Vec2 c, float r, float chip) {
  p.circle_filled(c, r, Color32::rgb(205, 150, 80));
  const float k = r / 10;
  for (Vec2 o : {Vec2{-4, -3}, Vec2{3.5f, -1}, Vec2{-1, 4}, Vec2{4, 4.5f}})
    p.circle_filled(c + o * k, chip, Color32::rgb(70, 40, 20));
}

}  // namespace

// Height of the foot from 1 (fully raised) to 0 (on the floor) at step time p. It comes down until
// 0.84, rests until 1.12 and rises until 1.4. At p = 0.42, u is 0.3, the smoothed half-way value
// is 0.5, and the foot is half-way down.
float kaiju_foot_lift(float p) {
  const float u = p / 1.4f;
  if (u < 0.6f) return 1 - sstep(u / 0.6f);
  if (u < 0.8f) return 0;
  return sstep((u - 0.8f) / 0.2f);
}

bool kaiju_start(KaijuState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const std::vector<std::size_t> row = screen_row(displays, di);
  const float l = displays[row.front()].left, r = displays[row.back()].right;
  // The chase needs room: a row narrower than 900 pixels is refused before anything of the host or
  // the state is changed.
  if (r - l < 900) return false;
  const float cx = host.box().x + 75;
  host.stop_current_act();
  host.release_lifted_window();
  host.clear_window_ledge();
  st = KaijuState{};
  st.idle = false;
  st.row = row;
  // The character flees towards the side with more room, and the monster starts 60 pixels beyond
  // the opposite end, where its foot is not yet painted. In a row from 0 to 1920 with the
  // character at 600, dir is 1 and the monster starts at -60.
  if (r - cx > cx - l) {
    st.dir = 1, st.monster_x = l - 60;
  } else {
    st.dir = -1, st.monster_x = r + 60;
  }
  host.set_motion(motion::performing, kKaijuAct);
  host.place_box({host.box().x, displays[di].usable_bottom - 170});
  host.say_casually("Huh? Did the floor just... shake?");
  host.play_effect("Submarine", 0.3f);
  return true;
}

void update_kaiju_show(KaijuState& st, ShowHost& host, float dt) {
  if (!st.running() || st.ending) return;
  const float now = host.now();
  const float before = st.timer;
  st.timer += dt;
  update_particles(st.particles, now, dt);
  std::erase_if(st.footprints, [now](const Footprint& f) { return now - f.birth > 7; });
  float cx = host.box().x + 75;
  // Looked up again each frame, so the character takes on the floor height of whichever display it
  // is running across.
  const ScreenRect& home = near_display(st, host, cx);
  const float floor = home.usable_bottom - 5;
  switch (st.phase) {
    case 0:
      stand(host, cx, floor);
      // The rumble sounds when the whole part of 1.2 * timer changes, about every 0.83 seconds,
      // independent of the frame rate.
      if (std::floor(1.2f * st.timer) != std::floor(1.2f * before)) host.play_effect("Submarine", 0.25f);
      if (st.timer > 3) {
        st.phase = 1;
        st.walking = true;
        st.step = 0;
        st.timer = 0;
        host.say_line("MONSTER! RUN!");
      }
      break;
    case 1:
    case 2: {
      kaiju_step(st, host, dt, st.dir);
      if (st.phase == 1) {
        host.set_facing(st.dir);
        const float edge = edge_of(st, host);
        const float dist = std::abs(edge - cx);
        // Limiting the move to the remaining distance keeps the character from running past the
        // edge and turning back. At 210 pixels a second it outruns the monster, which averages 250
        // / 1.4, or about 179.
        cx += (edge > cx ? 1.0f : -1.0f) * std::min(210 * dt, dist);
        host.set_walk_phase(host.walk_phase() + 13 * dt);
        stand(host, cx, floor);
        if (std::floor(0.4f * st.timer) != std::floor(0.4f * before)) {
          static constexpr const char* kLines[3] = {"AAAH!", "It's HUGE!", "Somebody do something!"};
          // The index is capped at 2, so a draw of exactly 1 would still pick a valid line.
          host.say_casually(kLines[std::min<std::size_t>(sat_cast<uint32_t>(std::floor(3 * draw(host))), 2)]);
        }
        if (dist < 2) {
          st.phase = 2;
          st.timer = 0;
          host.say_line("Nowhere left to run...!");
        }
      } else {
        host.set_facing(-st.dir);
        stand(host, cx, floor);
      }
      const bool up = !st.walking || kaiju_foot_lift(st.step) > 0.95f;
      // Waits for a moment when the foot is near the top, because clearing walking makes it
      // disappear at once. The lift is also near 1 just after a cycle begins, and the test on step
      // rules that out. The 380-pixel reach covers a span of 760, so steps of 250 cannot leap over
      // it.
      if (st.phase == 2 && std::abs(st.monster_x - cx) < 380 && st.step > 1.19f && up) {
        st.phase = 3;
        st.walking = false;
        st.timer = 0;
        // The head will come down on the monster's side of the character, 200 pixels away.
        st.mouth = {cx - 200 * st.dir, home.usable_top + 150};
        host.say_line("Wait... maybe it's just HUNGRY! Here, have a cookie!");
      }
      break;
    }
    case 3:
      host.set_facing(-st.dir);
      stand(host, cx, floor);
      // A zero cookie_v means the cookie has not been thrown yet. The velocity keeps its value
      // after landing, so there is no second throw.
      if (st.timer > 1 && !st.cookie_flying && st.cookie_v == Vec2{}) {
        st.cookie = host.box() + Vec2{75, 45};
        // Aims for a flight of one second. Gravity of 1800 adds 900 pixels of fall in that time,
        // and the 900 taken off the vertical speed cancels it, leaving exactly the offset to the
        // mouth.
        st.cookie_v = {st.mouth.x - st.cookie.x, st.mouth.y - st.cookie.y - 900};
        st.cookie_flying = true;
        host.play_effect("Pop", 0.3f);
      } else if (st.cookie_flying) {
        st.cookie_v.y += 1800 * dt;
        st.cookie = st.cookie + st.cookie_v * dt;
      }
      {
        const Vec2 d = st.cookie - st.mouth;
        const bool near = st.cookie_flying && std::sqrt(d.x * d.x + d.y * d.y) < 30;
        // The throw comes at 1 second and should arrive near 2; the limit of 2.2 moves the show on
        // even if coarse frames carry the cookie past the 30-pixel radius.
        if (near || st.timer > 2.2f) {
          st.cookie_flying = false;
          st.phase = 4;
          st.timer = 0;
          spawn_particle_burst(st.particles, host.rng(), now, 14, 3, Color32::rgb(200, 150, 80), st.mouth.x,
                               st.mouth.y, 40, 140, 20, 0.8f);
          host.say_line("...it ate it! It LIKES me!");
          host.play_effect("Purr", 0.5f);
        }
      }
      break;
    case 4:
      stand(host, cx, floor);
      if (st.timer > 3) {
        st.phase = 5;
        st.walking = true;
        // Starts the retreat with the foot resting on the floor. Being past 0.84, this step leaves
        // no thud or print; the foot rises from 1.12 and the monster moves at 1.4.
        st.step = 0.98f;
        st.timer = 0;
      }
      break;
    case 5:
      stand(host, cx, floor);
      kaiju_step(st, host, dt, -st.dir);
      if (st.timer > 4) {
        st.phase = 6;
        st.walking = false;
        st.timer = 0;
        host.say_line("Phew! Everybody loves cookies.");
      }
      break;
    default:
      if (st.timer > 1.5f) {
        // The character is released here, but the state stays alive so that footprints and
        // particles can fade.
        st.ending = true;
        st.end_time = now;
        host.set_motion(motion::idle);
        host.update_current_screen();
        host.settle_to_ground();
        host.start_motion_activity(3, 0);
      }
      break;
  }
}

// Does nothing until ending is set, while the update does nothing afterwards, so the two never
// move the particles in the same state.
void finish_kaiju_fade(KaijuState& st, ShowHost& host, float dt) {
  if (!st.running() || !st.ending) return;
  update_particles(st.particles, host.now(), dt);
  if (host.now() - st.end_time > 0.9f) st = KaijuState{};
}

// Starts the same fade as a normal end. The character is set falling only if it still performs
// this act, and a second call during the fade does not restart it.
void kaiju_stop(KaijuState& st, ShowHost& host) {
  if (!st.running() || st.ending) return;
  st.ending = true;
  st.end_time = host.now();
  if (performs(host, kKaijuAct)) {
    host.set_motion(motion::falling);
    host.update_current_screen();
  }
}

figure::Pose kaiju_pose(const KaijuState& st, float t, float w) {
  if (!st.running()) return figure::neutral_pose;
  figure::Pose p = limbs(105, 0, 2);
  auto arms = [&p](float a1s, float a1e, float a2s, float a2e) {
    p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  };
  switch (st.phase) {
    case 0:
      arms(0.6f, 1.4f, 0.4f, 1.4f);
      p.head_pitch = 0.3f * std::sin(2 * t);
      break;
    case 1:
      p = limbs(105, 0.25f, 10);
      // The legs swing half a cycle apart, and each knee bends only while its cosine is positive,
      // which gives a running gait.
      p.leg1_hip = 0.9f * std::sin(w), p.leg1_knee = 1.6f * std::max(std::cos(w), 0.0f);
      p.leg2_hip = 0.9f * std::sin(w + kPi), p.leg2_knee = 1.6f * std::max(std::cos(w + kPi), 0.0f);
      arms(2.8f + 0.3f * std::sin(w), 0.2f, 2.6f - 0.3f * std::sin(w), 0.2f);
      break;
    case 2:
      p = limbs(130, 0.6f + 0.05f * std::sin(40 * t), 2);
      p.leg1_hip = 1.6f, p.leg1_knee = 2.6f, p.leg2_hip = 1.5f, p.leg2_knee = 2.6f;
      arms(2.7f, 1.6f, 2.5f, 1.6f);
      p.eyes_closed = 1;
      break;
    case 3:
      // The arm swings up at 1 second, the same moment at which the update launches the cookie.
      if (st.timer < 1) {
        arms(1.4f, 0.5f, 0.3f, 0.3f);
        p.head_pitch = 0.4f;
      } else {
        arms(2.9f, 0.1f, 0.3f, 0.3f);
        p.head_pitch = 0.8f;
      }
      break;
    case 4:
    case 5:
      arms(2.5f, 0.2f, 0.2f, 0.3f);
      p.head_pitch = 0.7f;
      break;
    default: arms(2.4f, 2.4f, 0, 0.3f); break;
  }
  return p;
}

void paint_kaiju_cookie_in_hand(const KaijuState& st, Painter& p, Vec2 hand) {
  // Shows the cookie in the hand only before the throw; from then on paint_kaiju_view draws it in
  // flight, so it never appears twice.
  if (!st.running() || st.phase != 3 || st.cookie_flying || st.cookie_v != Vec2{}) return;
  cookie_disc(p, hand - Vec2{0, 6}, 9, 1.44f);
}

void paint_kaiju_view(const KaijuState& st, const StagePainter& sp, const ScreenRect& d, float now, Vec2 box) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  const float fade = st.ending ? 1 - clamp_safe((now - st.end_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  for (const Footprint& f : st.footprints) {
    if (!(d.left <= f.x && f.x < d.right)) continue;
    const uint8_t a = sat_cast<uint8_t>(clamp_safe((1 - (now - f.birth) / 7) * 220 * fade, 0.0f, 255.0f));
    for (int k = 0; k < 6; ++k) {
      const float ang = static_cast<float>(k) * kPi / 5;
      const Vec2 u{std::cos(ang), -std::sin(ang)};
      const Vec2 o{f.x, f.y};
      p.line({sp.local(o), sp.local(o + u * 35.36f - Vec2{0, 4}), sp.local(o + u * 80)},
             {2, premultiplied(60, 50, 40, a)});
    }
  }
  const float x = st.monster_x, dir = st.dir;
  if (st.walking && d.left <= x && x < d.right) {
    const float f = d.usable_bottom - 5;
    const float top = d.top;
    const float c = kaiju_foot_lift(st.step);
    // At c = 0 the sole is on the floor; at c = 1 it is 40 pixels above the display's top. On a
    // display with top 0 and floor 1000, c = 0.5 gives 1000 - 520 = 480.
    const float yf = f - c * (f - top + 40);
    p.ellipse(at(x, f), {(1.2f - 0.4f * c) * 125, 12}, 0,
              premultiplied(0, 0, 0, sat_cast<uint8_t>(clamp_safe(fade * (1 - 0.6f * c) * 90, 0.0f, 255.0f))), {});
    p.rect_filled(at(x - 85, top - 10), at(x + 85, yf - 38), 10, kGreen);
    // The shaded strip lies on the trailing side. Min and max keep the corners in order for both
    // directions: x - 85 to x - 38.25 for dir 1, x + 38.25 to x + 85 for dir -1.
    p.rect_filled(at(std::min(x - 85 * dir, x - 38.25f * dir), top - 10), at(std::max(x - 85 * dir, x - 38.25f * dir), yf - 38),
                  10, kDark);
    int row = 0;
    for (float y = yf - 74; y > top - 20; y -= 34, ++row) {
      // Every other row shifts by half the 51-pixel spacing, so the spots are staggered.
      const float o = row % 2 == 0 ? 0.0f : 25.5f;
      for (float k : {-51.0f, 0.0f, 51.0f}) p.ellipse(at(x + k + o, y), {13, 8}, 0, kDark, {});
    }
    p.ellipse(at(x, yf - 42), {99, 22}, 0, kGreen, {});
    p.rect_filled(at(x - 125, yf - 48), at(x + 125, yf), 22, kGreen);
    p.rect_filled(at(x - 125, yf - 10), at(x + 125, yf), 6, kDark);
    for (float ty : {yf - 10, yf - 25, yf - 40}) {
      const float tx = x + 107 * dir;
      p.circle_filled(at(tx, ty), 15, kGreen);
      p.convex_polygon({at(tx + 8 * dir, ty - 6), at(tx + 8 * dir, ty + 6), at(tx + 30 * dir, ty + 4)},
                       Color32::rgb(245, 240, 225), {});
    }
  }
  // How far the head is lowered. It is down after 0.8 seconds of phase 3, before the cookie is
  // thrown, stays through phase 4 and withdraws during the first second of phase 5.
  float a = 0;
  if (st.phase == 3) a = std::min(st.timer / 0.8f, 1.0f);
  if (st.phase == 4) a = 1;
  if (st.phase == 5) a = 1 - std::min(st.timer, 1.0f);
  const float mx = st.mouth.x;
  if (a > 0 && d.left <= mx && mx < d.right) {
    const float top = d.top;
    const float yh = top + (st.mouth.y - top) * a - 200 * (1 - a);
    p.rect_filled(at(mx - 110, top - 20), at(mx + 110, yh + 20), 60, kGreen);
    for (float k : {-80.0f, -40.0f, 0.0f, 40.0f, 80.0f})
      p.convex_polygon({at(mx + k - 12, top + 4), at(mx + k + 12, top + 4), at(mx + k, top - 24 + 30 * a)}, kDark, {});
    float mouth_h = 18;
    const Vec2 chest = box + Vec2{75, 85};
    for (float ex : {mx - 45, mx + 45}) {
      const Vec2 eye{ex, yh - 70};
      p.circle_filled(sp.local(eye), 22, Color32::rgb(255, 255, 255));
      if (st.phase >= 4) {
        const Vec2 h = sp.local(eye + Vec2{0, 2});
        figure::draw_circle_pair(p, Color32::rgb(230, 50, 90), h.x, h.y, 18 + 3 * std::sin(6 * now));
      } else {
        Vec2 to = chest - eye;
        const float len = std::sqrt(to.x * to.x + to.y * to.y);
        // The pupil moves 9 pixels towards the character. With its own radius of 9 it reaches 18,
        // inside the 22-pixel eye; the length test avoids dividing by zero.
        if (len > 0) to = to * (9 / len);
        p.circle_filled(sp.local(eye + to), 9, Color32::rgb(30, 30, 30));
      }
    }
    if (st.phase >= 4) mouth_h = std::abs(std::sin(10 * now)) * 8;
    p.rect_filled(at(mx - 60, yh - 6), at(mx + 60, yh + mouth_h), 6, Color32::rgb(120, 30, 40));
    for (float tx : {-50.0f, -30.0f, -10.0f, 10.0f, 30.0f, 50.0f})
      p.convex_polygon({at(mx + tx - 6, yh - 6), at(mx + tx + 6, yh - 6), at(mx + tx, yh + 4)},
                       Color32::rgb(255, 255, 255), {});
    if (st.phase == 4)
      // Beside the head, clear of its eye.
      p.text(at(mx + 118, yh - 60), TextAlign::LeftCenter, "NOM NOM", 22, Color32::rgb(255, 230, 120));
  }
  if (st.cookie_flying && d.left <= st.cookie.x && st.cookie.x < d.right) cookie_disc(p, sp.local(st.cookie), 10, 1.6f);
  paint_particles(st.particles, sp, now);
}

}  // namespace zeppik::acts
