/*
 * Plays a rocket launch as a chain of phases, each with its own clock. Starting picks the pad's
 * place and fills a fresh state; the drive then advances the clock, moves the character and throws
 * particles until the landing has been shown or the act is stopped. From there the tick keeps the
 * particles going while the stage shrinks, then resets the state. Pose, outfit and painting only
 * read phase and clock, so the durations they use have to agree with the drive's.
 */
#include "src/acts/shows/rocket.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/figure/figure.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265f;

// Falls back to the current display when the one stored at the start is no longer in the list,
// which must hold at least one display.
const ScreenRect& show_display(const RocketState& st, const ShowHost& host) {
  const auto& d = host.displays();
  return st.display < d.size() ? d[st.display] : d[std::min(host.current_display(), d.size() - 1)];
}

// Restarting the clock lets a phase measure from its own zero; the drive's local t keeps the old
// value for the rest of the frame.
void next_phase(RocketState& st, uint8_t phase) {
  st.phase = phase;
  st.t = 0;
}

figure::Pose limbs(float l1h, float l1k, float l2h, float l2k, float a1s, float a1e, float a2s, float a2e) {
  figure::Pose p = figure::neutral_pose;
  p.hip_y = 105;
  p.chest = 2;
  p.leg1_hip = l1h, p.leg1_knee = l1k, p.leg2_hip = l2h, p.leg2_knee = l2k;
  p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  return p;
}

}  // namespace

// A number lasts half a second, so ten to zero fills the five seconds of phase 3. With t = 4 and
// dt = 1 the numbers are 2 now and 4 before, so "3..." and "2..." come out, in that order.
std::vector<std::string> rocket_countdown_lines(float t, float dt) {
  // The number shown now and the one of the previous frame; every number from 5 down that fell due in between is
  // said, once each and in order, also after a long frame.
  const int now = 10 - std::min(sat_cast<int>(std::floor(2 * t)), 10);
  const int before = std::max(10 - sat_cast<int>(std::floor(2 * (t - dt))), 0);
  std::vector<std::string> out;
  for (int n = std::min(before - 1, 5); n >= std::max(now, 1); --n) out.push_back(std::to_string(n) + "...");
  return out;
}

// The checks come before the first change, so a refusal leaves the current act and the state as
// they were. The box is copied before that act is stopped, and the feet are set at this earlier x.
bool start_rocket_launch(RocketState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const ScreenRect d = displays[di];
  if (d.usable_bottom - d.usable_top < 400) return false;
  const Vec2 box = host.box();
  // The pad goes 90 points ahead of the character's centre: box.x = 500 facing right gives 665, if
  // that is 140 points clear of both edges.
  const float pad = clamp_safe(box.x + 75 + 90 * host.facing(), d.left + 140, d.right - 140);
  host.stop_current_act();
  host.release_lifted_window();
  st = RocketState{};
  st.idle = false;
  st.display = di;
  st.start_time = host.now();
  st.pad_x = pad;
  st.floor_y = d.usable_bottom - 5;
  host.set_motion(motion::performing, kRocketAct);
  place_feet(host, {box.x + 75, st.floor_y});
  host.say_line("Mission control, we're building a rocket!");
  return true;
}

void drive_rocket_launch(RocketState& st, ShowHost& host, float dt) {
  if (!st.running() || st.finished) return;
  const float now = host.now();
  // The clock before this frame. Comparing floor(3 * t) with floor(3 * before) tells whether a
  // third of a second was crossed, which keeps the rate independent of the frame rate.
  const float before = st.t;
  st.t += dt;
  const float t = st.t;
  update_particles(st.particles, now, dt);
  const float b = st.pad_x - 70;
  const ScreenRect d = show_display(st, host);
  auto burst = [&](uint32_t n, uint32_t kind, Vec2 at, float lo, float hi, float lift, float life) {
    spawn_particle_burst(st.particles, host.rng(), now, n, kind, {}, at.x, at.y, lo, hi, lift, life);
  };
  switch (st.phase) {
    case 0: {
      const float cx = host.box().x + 75;
      const float delta = b - cx;
      // Within 3 points counts as arrived, but building waits until 0.9 seconds after the start,
      // when the pad and gantry have fully risen.
      if (std::abs(delta) < 3) {
        if (now - st.start_time > 0.9f) next_phase(st, 1);
      } else {
        host.set_facing(delta < 0 ? -1.0f : 1.0f);
        host.set_walk_phase(host.walk_phase() + 10 * dt);
        const float step = std::min(150 * dt, std::abs(delta));
        place_feet(host, {cx + (delta > 0 ? step : -step), st.floor_y});
      }
      break;
    }
    case 1:
      host.set_facing(1);
      place_feet(host, {b, st.floor_y});
      if (std::floor(3 * t) != std::floor(3 * before)) {
        host.play_effect("Tink", 0.15f);
        const float h = 85 * std::min(t / 5.5f, 1.0f);
        burst(3, 2, {st.pad_x - 26, st.floor_y - 12 - h - 20}, 20, 80, 40, 0.6f);
      }
      if (t > 6.1f) {
        host.say_line("Done! Fins, check. Window, check. Snacks, check. Climbing in!");
        next_phase(st, 2);
      }
      break;
    case 2: {
      const float u = std::min(t / 0.9f, 1.0f);
      // Y grows downward: the feet move 70 points right and 105.5 up, to the height of the
      // gantry's arm, while the sine adds a hop of 60. At u = 0.5 they are 112.75 points above the
      // floor.
      place_feet(host, {b + 70 * u, st.floor_y - 105.5f * u + 60 * std::sin(-kPi * u)});
      if (t > 1.2f) {
        host.say_line("T-minus ten...");
        next_phase(st, 3);
      }
      break;
    }
    case 3: {
      // Comes before the liftoff test, so a long frame that passes t = 5 still says the numbers it
      // skipped.
      for (const std::string& line : rocket_countdown_lines(t, dt)) host.say_line(line);
      if (t > 2.5f && std::floor(8 * t) != std::floor(8 * before)) {
        const float u = draw(host);
        burst(2, 0, {st.pad_x + 80 * u - 40, st.floor_y - 12}, 40, 140, 10, 2.2f);
      }
      if (t >= 5) {
        host.say_line("IGNITION! LIFTOFF!");
        host.play_effect("Submarine", 0.6f);
        next_phase(st, 4);
      }
      break;
    }
    case 4: {
      if (t > 1) {
        st.climb += 520 * dt;
        st.altitude += st.climb * dt;
      }
      const float base = st.floor_y - 12 - st.altitude;
      burst(3, 1, {st.pad_x, base}, 20, 90, -250, 0.6f);
      burst(2, 0, {st.pad_x, base + 10}, 60, 200, 0, 2.5f);
      // The hull is 170 points tall, so its base is by now more than 30 points above the display's
      // top, and the fins, 4 points lower, are out of view too.
      if (base - 170 < d.top - 200) next_phase(st, 5);
      break;
    }
    case 5:
      if (t > 3) {
        const float u = draw(host);
        st.chute_x = clamp_safe(st.pad_x + 300 * u - 150, d.left + 80, d.right - 80);
        st.chute_y = d.top - 80;
        host.say_line("Mission control... I'm coming home!");
        next_phase(st, 6);
      }
      break;
    case 6:
      host.set_facing(1);
      // This is a sideways speed, not a position: up to 15 points a second either way, in time
      // with the tilt of the painted parachute.
      st.chute_x += 15 * std::sin(0.8f * now) * dt;
      st.chute_y += 90 * dt;
      host.place_box({st.chute_x - 75, st.chute_y - 100});
      // The feet are 165 points below the box's top, hence 65 below chute_y. Placing the box at
      // floor_y - 165 takes back whatever the last frame fell too far.
      if (st.chute_y + 65 >= st.floor_y) {
        host.place_box({st.chute_x - 75, st.floor_y - 165});
        burst(8, 2, {st.chute_x, st.floor_y}, 40, 120, 20, 0.8f);
        host.say_line("I went to the moon! And I brought back a rock!");
        host.play_effect("Hero", 0.3f);
        next_phase(st, 7);
      }
      break;
    default:
      if (t > 2.8f) {
        st.finished = true;
        st.finish_time = now;
        host.set_motion(motion::idle);
        settle_on_floor(host);
        host.start_motion_activity(3, 0);
      }
      break;
  }
}

// Does nothing until the drive or a stop has set finished. The 0.9 seconds match the painter's
// shrinking stage; a shorter time would cut it off, and a new launch is refused until the reset.
void rocket_tick(RocketState& st, ShowHost& host, float dt) {
  if (!st.running() || !st.finished) return;
  update_particles(st.particles, host.now(), dt);
  if (host.now() - st.finish_time > 0.9f) st = RocketState{};
}

// Calling it twice does no harm to the fade: a launch already finished keeps its finish time.
void rocket_stop(RocketState& st, ShowHost& host) {
  if (!st.running()) return;
  if (!st.finished) {
    st.finished = true;
    st.finish_time = host.now();
  }
  if (performs(host, kRocketAct)) {
    host.set_motion(motion::falling);
    const auto& d = host.displays();
    const float top = d[std::min(host.current_display(), d.size() - 1)].usable_top;
    const Vec2 box = host.box();
    // The parachute starts with the box 180 points above the display's top; bringing it down to
    // the usable top lets the fall begin in view.
    host.place_box({box.x, std::max(box.y, top)});
  }
}

figure::Pose rocket_pose(const RocketState& st, float w) {
  if (!st.running()) return figure::neutral_pose;
  const float s = std::sin(w), c = std::cos(w);
  switch (st.phase) {
    // The legs swing in opposition, and a knee bends during its own half of the cycle: at w = 0
    // the cosine is 1, so knee 1 bends by 1.1 while knee 2 stays straight.
    case 0: return limbs(0.6f * s, 1.1f * std::max(c, 0.0f), -0.6f * s, 1.1f * std::max(-c, 0.0f), 0.1f, 0.3f, -0.1f, 0.3f);
    case 1: {
      figure::Pose p = limbs(0, 0, 0, 0, 1.9f + 0.7f * std::sin(6 * kPi * st.t), 0.4f, 1.1f, 0.8f);
      p.lean = 0.1f;
      p.hand1_shape = 1;
      return p;
    }
    case 2: {
      figure::Pose p = limbs(1.0f, 1.6f, 0.6f, 1.2f, 2.6f, 0.3f, 2.3f, 0.3f);
      p.hand1_shape = p.hand2_shape = 1;
      return p;
    }
    case 6: return limbs(0.15f, 0.1f, 0, 0.1f, 2.6f, 0.5f, 2.5f, 0.5f);
    case 7: {
      figure::Pose p = limbs(0, 0, 0, 0, 2.5f, 0.2f, 0.3f, 0.4f);
      p.head_pitch = 0.3f;
      return p;
    }
    default: return figure::neutral_pose;
  }
}

bool rocket_hides_figure(const RocketState& st) { return st.running() && st.phase >= 3 && st.phase <= 5; }

void dress_for_rocket(const RocketState& st, Look& look) {
  if (!st.running()) return;
  if (st.phase <= 1) {
    look.hat = HatKind::Cap;
    return;
  }
  look.hat = HatKind::None;
  look.glasses = false;
  look.jacket_kind = JacketKind::Puffer;
  look.jacket_colour = Colour{240, 240, 245, 255};
  look.bottom_kind = BottomKind::Long;
  look.bottom_colour = Colour{225, 225, 232, 255};
}

void paint_moon_rock(const RocketState& st, Painter& p, Vec2 h) {
  if (!st.running() || (st.phase != 6 && st.phase != 7)) return;
  p.circle_filled({h.x, h.y - 4}, 6.5f, Color32::rgb(160, 160, 168));
  p.circle_filled({h.x - 2, h.y - 6}, 1.5f, Color32::rgb(120, 120, 128));
  p.circle_filled({h.x + 2.5f, h.y - 2}, 1.2f, Color32::rgb(120, 120, 128));
}

void paint_rocket_stage(const RocketState& st, const StagePainter& sp, const ScreenRect& display, float now, Vec2 box,
                        const Look& look) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  const float a = clamp_safe((now - st.start_time) / 0.9f, 0.0f, 1.0f);
  const float b = st.finished ? 1 - clamp_safe((now - st.finish_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  // The smaller of the rising and falling ramps, so stopping during the rise causes no jump. It
  // scales heights, not opacity.
  const float g = figure::smoothstep(clamp_safe(std::min(a, b), 0.0f, 1.0f));
  const float x = st.pad_x, f = st.floor_y;
  const Color32 steel = Color32::rgb(200, 90, 40);
  p.rect_filled(at(x - 70, f - 12 * g), at(x + 70, f), 2, Color32::rgb(150, 150, 158));
  const float top = f - 12 - 210 * g;
  p.line_segment(at(x + 56, f - 12), at(x + 56, top), {2.5f, steel});
  p.line_segment(at(x + 68, f - 12), at(x + 68, top), {2.5f, steel});
  for (float y = f - 30; y > top; y -= 18) p.line_segment(at(x + 56, y), at(x + 68, y - 18), {1.5f, steel});
  if (st.phase <= 3)
    p.line_segment(at(x + 62, f - 105.5f), at(x + 28, f - 105.5f), {4, steel});
  else
    p.line_segment(at(x + 62, f - 105.5f), at(x + 82, f - 135.5f), {4, steel});
  if (st.phase >= 1 && st.phase <= 4) {
    // Building progress: the hull grows until 0.6 (3.3 seconds), the nose until 0.75, then the
    // fins appear, and after 0.88 (about 4.8 seconds) the porthole. The later phases show the
    // finished rocket.
    const float d = st.phase == 1 ? std::min(st.t / 5.5f, 1.0f) : 1.0f;
    if (d > 0) {
      const float u = x + (st.phase == 4 && st.t < 1 ? 2.5f * std::sin(60 * now) : 0.0f);
      const float w = f - 12 - st.altitude;
      const float v = w - 170 * std::min(d / 0.6f, 1.0f);
      p.rect_filled(at(u - 26, v), at(u + 26, w), 3, Color32::rgb(214, 180, 130));
      for (float y : {w - 42.5f, w - 85.0f, w - 127.5f})
        if (y > v) p.line_segment(at(u - 26, y), at(u + 26, y), {1, Color32::rgb(180, 145, 100)});
      const Color32 red = Color32::rgb(220, 60, 60);
      if (d > 0.6f)
        p.convex_polygon({at(u - 26, v), at(u + 26, v), at(u, v - 46 * std::min((d - 0.6f) / 0.15f, 1.0f))}, red, {});
      if (d > 0.75f) {
        p.convex_polygon({at(u - 26, w - 44), at(u - 48, w + 4), at(u - 26, w)}, red, {});
        p.convex_polygon({at(u + 26, w - 44), at(u + 48, w + 4), at(u + 26, w)}, red, {});
      }
      if (d > 0.88f) {
        p.circle_filled(at(u, w - 105.4f), 11, Color32::rgb(90, 90, 100));
        p.circle_filled(at(u, w - 105.4f), 8, Color32::rgb(150, 210, 250));
        if (st.phase == 3 || st.phase == 4) p.circle_filled(at(u + 1, w - 104.4f), 4, figure::to_color(look.skin));
        p.text(at(u, w - 51), TextAlign::CenterCenter, "W-1", 12, Color32::rgb(60, 50, 40));
      }
    }
  }
  paint_particles(st.particles, sp, now);
  if (st.phase == 3) {
    // The same formula as in the countdown lines, so banner and voice agree; at zero the number is
    // left empty.
    const int n = 10 - sat_cast<int>(std::floor(2 * st.t));
    paint_title_banner(sp, "T-minus", n > 0 ? std::to_string(n) : "", {x, f - 302});
  } else if (st.phase == 4 || st.phase == 5) {
    paint_title_banner(sp, "We have liftoff!", "", {x, display.usable_top + 120});
  } else if (st.phase == 6) {
    paint_parachute(sp, Color32::rgb(250, 250, 250), Color32::rgb(240, 120, 30), {box.x + 75, box.y + 60}, 1,
                    0.1f * std::sin(0.8f * now));
  }
}

}  // namespace zeppik::acts
