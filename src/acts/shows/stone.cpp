/*
 * Runs a stone throw whose whole course is worked out at the start. The start simulates the
 * flight, chooses where the crack will be and stores both; after that everything follows from the
 * seconds since the start, with crack_time as the pivot of the timeline. The drive uses it for
 * sounds, the crack pattern and spoken lines, and the pose and overlay read the same moments, so a
 * changed offset has to be changed in all of them. The stone's place at a given second comes from
 * one shared function.
 */
#include "src/acts/shows/stone.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/stage.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265f;

// The display of `list` nearest to x (0 inside); ties keep the earlier one.
std::size_t nearest_in(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& list, float x,
                       std::size_t fallback) {
  return nearest_screen_in_list(displays, list, x, fallback);
}

figure::Pose base_pose() {
  figure::Pose p = figure::neutral_pose;
  p.hip_y = 105;
  p.chest = 2;
  p.leg1_hip = p.leg1_knee = p.leg2_hip = p.leg2_knee = 0;
  p.arm1_shoulder = p.arm1_elbow = p.arm2_shoulder = p.arm2_elbow = 0;
  return p;
}

}  // namespace

// The row, the throw and the crack's place are worked out before the current act is stopped, and
// the refusals come earlier still. The simulated path must hold at least one point, since its last
// one is the landing.
bool stone_start(StoneState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host) || host.perched_on_window()) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const ScreenRect d = displays[di];
  if (d.right - d.left < 500 || d.usable_bottom - d.usable_top < 450) return false;
  const float c = host.box().x + 75;

  const std::vector<std::size_t> row = screen_row(displays, di);
  std::vector<ScreenRect> rects;
  std::size_t a = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    rects.push_back(displays[row[k]]);
    if (row[k] == di) a = k;
  }
  const std::size_t m = row.size();
  const bool hard = draw(host) < 0.45f;
  // The throw goes toward the farther edge of the display, right on a tie. In a row of several
  // displays the first throws right and the last throws left, so the stone heads for the
  // neighbours.
  float dir = d.right - c < c - d.left ? -1.0f : 1.0f;
  if (a == 0 && m > 1) dir = 1;
  if (a > 0 && a + 1 >= m) dir = -1;
  host.set_facing(dir);
  const Vec2 release{c + 18 * dir, d.usable_bottom - 125};
  const float r2 = draw(host), r3 = draw(host);
  // Negative y is up. A hard throw goes 1050 to 1300 points a second sideways and 750 to 850 up, a
  // soft one 200 to 320 sideways and 900 to 1000 up.
  const Vec2 v = hard ? Vec2{dir * (1050 + 250 * r2), -(750 + 100 * r3)} : Vec2{dir * (200 + 120 * r2), -(900 + 100 * r3)};
  StonePath path = simulate_stone_throw(rects, hard ? 4 : 3, release, v);
  const Vec2 landing = path.points.back();
  const std::size_t ld = row.empty() ? di : nearest_in(displays, row, landing.x, di);
  const ScreenRect& l = displays[ld];
  const float r4 = draw(host);
  const float crack_x = clamp_safe(landing.x + dir * (60 + 160 * r4), l.left + 220, l.right - 220);
  const float r5 = draw(host);
  // Between 140 points below the usable top and 300 above the usable bottom; on a display 450
  // points tall that leaves a band of 10.
  const float crack_y = l.usable_top + 140 + (l.usable_bottom - 300 - (l.usable_top + 140)) * r5;
  const float r6 = draw(host), r7 = draw(host);
  host.stop_current_act();

  st = StoneState{};
  st.idle = false;
  st.row = row;
  st.path = std::move(path.points);
  st.hits = std::move(path.events);
  st.start_display = di;
  st.crack_x = crack_x;
  st.crack_y = crack_y;
  st.landing_display = ld;
  // The angles fall in -0.9 to -0.5 and 0.5 to 0.9, so the two strips always slope opposite ways
  // and cross.
  st.tape_angle1 = 0.4f * r6 - 0.9f;
  st.tape_angle2 = 0.4f * r7 + 0.5f;
  st.start_time = host.now();
  // The path holds 60 points a second. The 2.2 is 1.5 seconds of picking up and winding up plus
  // 0.7 of flying at the viewer: 120 points give a crack at 4.2 seconds.
  st.crack_time = static_cast<float>(st.path.size()) / 60 + 2.2f;
  st.hard_throw = hard;
  host.set_motion(motion::performing, kStoneAct);
  host.say_casually("Ooh, a nice flat stone...");
  return true;
}

std::optional<StoneSighting> stone_flight(const StoneState& st, float e) {
  if (!st.running() || st.path.empty()) return std::nullopt;
  const float n = static_cast<float>(st.path.size());
  const float a = st.crack_time;
  const Vec2 last = st.path.back();
  if (e < 1.5f) return std::nullopt;
  if (e < 1.5f + n / 60) {
    // A fractional index into the path, blended between neighbours so that motion is smooth at any
    // frame rate: 15.5 is halfway between points 15 and 16. Both indices stop at the last point.
    const float f = (e - 1.5f) * 60;
    const std::size_t i = std::min<std::size_t>(sat_cast<uint32_t>(std::floor(f)), st.path.size() - 1);
    const std::size_t j = std::min(i + 1, st.path.size() - 1);
    const Vec2 p = st.path[i] + (st.path[j] - st.path[i]) * (f - std::floor(f));
    return StoneSighting{p, 5};
  }
  if (e < a) {
    // Runs from 0 to 1 over the 0.7 seconds before the crack. The stone grows from 5 to 27 and
    // arcs up to 60 points higher; the next stage begins at size 27, so nothing jumps.
    const float u = (e - 1.5f - n / 60) / 0.7f;
    const float s0 = clamp_safe(u, 0.0f, 1.0f);
    const float s = s0 * s0 * (3 - 2 * s0);
    return StoneSighting{{last.x + (st.crack_x - last.x) * s, last.y + (st.crack_y - last.y) * s - 60 * std::sin(kPi * u)},
                         5 + 22 * u * u};
  }
  if (e <= a + 1) {
    const float w = e - a;
    return StoneSighting{{st.crack_x + 30 * w, st.crack_y + 900 * w * w}, 27 - 14 * w};
  }
  return std::nullopt;
}

void stone_drive(StoneState& st, ShowHost& host) {
  if (!st.running()) return;
  const float now = host.now();
  const float before = st.elapsed;
  const float e = now - st.start_time, a = st.crack_time;
  st.elapsed = e;
  // Every hit that fell due since the last frame sounds, once, in order.
  for (const StoneEvent& h : st.hits) {
    // Hit times count from the throw, which is 1.5 seconds into the act. Excluding the previous
    // frame's time and including this one keeps a hit from sounding twice or being missed.
    const float at = h.time + 1.5f;
    if (at > before && at <= e) host.play_effect(h.kind == 0 ? "Tink" : "Pop", 0.2f);
  }
  if (e < a) {
    if (auto s = stone_flight(st, e)) {
      const float cx = host.box().x + 75;
      // The 24 points of slack stop the character from flipping back and forth while the stone is
      // overhead.
      if (s->at.x > cx + 24) host.set_facing(1);
      if (s->at.x < cx - 24) host.set_facing(-1);
    }
  }
  // An empty crack marks that the glass has not broken yet, so the pattern and its sounds come
  // once.
  if (e >= a && st.crack.empty()) {
    uint64_t& rng = host.rng();
    st.crack = build_crack_pattern([&rng] { return next_uniform(rng); }, {st.crack_x, st.crack_y});
    host.play_effect("Glass", 0.6f);
    host.play_effect("Basso", 0.5f);
    host.startle_until(now + 2);
  }
  static constexpr float kLineAt[4] = {0.3f, 2.6f, 5.3f, 9.1f};
  // A loop, so a long frame says several due lines in order. The count is checked first because it
  // is also the index into the times.
  while (st.lines < 4 && e >= a + kLineAt[st.lines]) {
    switch (st.lines) {
      case 0:
        if (st.landing_display != st.start_display)
          host.say_line("Whoa, it went all the way over THERE?! Uh oh...");
        else
          host.say_line(st.hard_throw ? "Too hard, TOO HARD! Uh oh..." : "Uh oh... That was NOT supposed to happen.");
        break;
      case 1: host.say_line("I-I can fix that! Hold on..."); break;
      case 2: host.say_line("There! Good as new. ...Mostly."); break;
      default: host.say_line("Phew... nobody saw that. Right?"); break;
    }
    ++st.lines;
  }
  // This is when the overlay's fade ends: it starts at 8.9 seconds after the crack and takes 1.5.
  st.finished = e > a + 10.4f;
}

void stone_stop(StoneState& st, ShowHost& host) {
  st = StoneState{};
  if (performs(host, kStoneAct)) host.set_motion(motion::idle);
}

figure::Pose stone_pose(const StoneState& st, float now, Vec2 box) {
  if (!st.running()) return figure::neutral_pose;
  const float e = now - st.start_time, a = st.crack_time;
  figure::Pose p = base_pose();
  auto limbs = [&p](float l1h, float l1k, float l2h, float l2k, float a1s, float a1e, float a2s, float a2e) {
    p.leg1_hip = l1h, p.leg1_knee = l1k, p.leg2_hip = l2h, p.leg2_knee = l2k;
    p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  };
  if (e < 0.9f) {
    const float s = std::sin(kPi * e / 0.9f);
    p.hip_y = 105 + 14 * s;
    p.lean = 0.9f * s;
    limbs(0.6f * s, 1.2f * s, 0.2f * s, 0.9f * s, 0.4f, 0.2f, 0.1f, 0.3f);
  } else if (e < 1.5f) {
    const float v = (e - 0.9f) / 0.6f;
    p.lean = 0.4f * v - 0.15f;
    // The arm winds back from -1.6 to -2.3 over 70% of the time, then whips forward to 2.7 in the
    // remaining 0.18 seconds; both parts meet at -2.3.
    const float w = v < 0.7f ? -1.6f - v : 5 * (v - 0.7f) / 0.3f - 2.3f;
    limbs(0.5f, 0.2f, -0.4f, 0.2f, w, 0.3f, 0.8f, 0.4f);
  } else if (e < a + 0.2f) {
    limbs(0.3f, 0.15f, -0.3f, 0.15f, 1.2f, 0.5f, 0.6f, 0.4f);
    if (auto s = stone_flight(st, e)) {
      const float h = clamp_safe((s->at.x - (box.x + 75)) / 260, -1.0f, 1.0f);
      // Dividing by a negative number makes a stone above the head positive, as y grows downward.
      const float v = clamp_safe((s->at.y - (box.y + 41)) / -260, -1.0f, 1.0f);
      const float up = std::max(v, 0.0f), down = std::max(-v, 0.0f);
      p.lean = 0.1f + 0.06f * down - 0.1f * up;
      p.head_pitch = 0.6f * up - 0.35f * down;
      p.head_x = 3 * h;
      p.head_y = 3 * down - 2.5f * up;
    } else {
      p.lean = 0.1f;
    }
  } else if (e < a + 4.2f) {
    const float q = 0.04f * std::sin(10 * e);
    limbs(0, 0, 0, 0, 2.9f + q, 2.6f, 2.8f - q, 2.6f);
    p.head_pitch = 0.4f;
    p.hand1_shape = p.hand2_shape = 1;
  } else if (e < a + 5.6f) {
    const float q = 0.2f * std::sin(12 * e);
    limbs(0, 0, 0, 0, 2.7f + q, 0.2f, 2.5f - q, 0.2f);
    p.head_pitch = 0.8f;
  } else if (e <= a + 8.9f) {
    limbs(0, 0, 0, 0, 2.0f, 0.4f, -0.2f, 0.3f);
  } else {
    limbs(0, 0, 0, 0, 0.3f, 2.2f, 0.2f, 2.2f);
    p.head_pitch = 0.2f * std::sin(4 * e);
  }
  return p;
}

void paint_stone_overlay(const StoneState& st, const StagePainter& sp, std::size_t display, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  const float e = now - st.start_time, a = st.crack_time;
  const float fade = 1 - clamp_safe((e - (a + 8.9f)) / 1.5f, 0.0f, 1.0f);
  auto alpha = [](float v) { return sat_cast<uint8_t>(clamp_safe(v, 0.0f, 255.0f)); };
  const Vec2 c{st.crack_x, st.crack_y};
  if (display == st.landing_display && !st.crack.empty()) {
    if (e - a < 0.15f) p.circle_filled(sp.local(c), 60, premultiplied(255, 255, 255, alpha(120 * (1 - (e - a) / 0.15f))));
    const Color32 shadow = premultiplied(0, 0, 0, alpha(110 * fade));
    const Color32 glass = premultiplied(240, 248, 255, alpha(235 * fade));
    for (const CrackSegment& s : st.crack) {
      // The wider, shifted dark line goes first, so the pale one stays visible on a light desktop.
      p.line_segment(sp.local({s.x0 + 1, s.y0 + 1}), sp.local({s.x1 + 1, s.y1 + 1}), {s.width + 1.6f, shadow});
      p.line_segment(sp.local({s.x0, s.y0}), sp.local({s.x1, s.y1}), {s.width, glass});
    }
    p.circle_filled(sp.local(c), 10, premultiplied(235, 240, 250, alpha(120 * fade)));
  }
  if (display == st.landing_display && e > a + 5) {
    // A strip grows from its centre to 300 points long within a quarter of a second.
    const float g = clamp_safe(4 * (e - a - 5), 0.0f, 1.0f);
    auto strip = [&](float angle) {
      const Vec2 u{std::cos(angle), std::sin(angle)}, n{-u.y, u.x};
      const Vec2 l = u * (150 * g), w = n * 17;
      fill_polygon(sp, {c - l - w, c + l - w, c + l + w, c - l + w}, premultiplied(200, 195, 175, alpha(215 * fade)));
      const Stroke edge{1, premultiplied(160, 155, 135, alpha(200 * fade))};
      p.line_segment(sp.local(c - l - w), sp.local(c + l - w), edge);
      p.line_segment(sp.local(c - l + w), sp.local(c + l + w), edge);
    };
    strip(st.tape_angle1);
    // The growth is already complete at this moment, so the second strip appears at full length,
    // together with the "Good as new" line.
    if (e >= a + 5.3f) strip(st.tape_angle2);
  }
  if (auto s = stone_flight(st, e)) {
    const float z = s->size;
    p.circle_filled(sp.local(s->at), z, Color32::rgb(120, 115, 110));
    p.circle_filled(sp.local(s->at + Vec2{-0.3f * z, -0.3f * z}), 0.35f * z, Color32::rgb(160, 155, 150));
    p.circle_filled(sp.local(s->at + Vec2{0.3f * z, 0.2f * z}), 0.18f * z, Color32::rgb(90, 85, 80));
  }
}

}  // namespace zeppik::acts
