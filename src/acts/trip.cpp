/*
 * Plays four kinds of journey along a row of displays: by car, plane, swimming or balloon.
 * trip_start fixes the route and duration in a TripRun; after that position, pose, vehicle and
 * events are computed from that run and the time alone, so the driver and the painters of several
 * windows agree without sharing more state. Time 0 is the departure, with 0.9 seconds of lead-in
 * before it and as much lead-out after the duration. drive_trip moves the character and ends the
 * run; paint_trip draws the figure between two vehicle layers.
 */
#include "src/acts/trip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/mathx.h"
#include "src/acts/stage.h"
#include "src/figure/figure.h"
#include "src/weather/paint.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint8_t kTripAct = 12;

float clamp01(float v) { return clamp_safe(v, 0.0f, 1.0f); }
// An S-curve from 0 to 1 that starts and stops with zero speed. It expects k within 0 to 1; beyond
// that it turns back, so callers clamp first.
float smooth(float k) { return (3 - 2 * k) * k * k; }
float frac(float v) { return v - std::floor(v); }
Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::rgb(r, g, b); }
// Alpha is given as 0 to 255 in a float and clamped here, so fading formulas may run below zero
// and simply become invisible.
Color32 rgba(uint8_t r, uint8_t g, uint8_t b, float a) {
  return premultiplied(r, g, b, sat_cast<uint8_t>(clamp_safe(a, 0.0f, 255.0f)));
}
float distance_of(const TripRun& run) { return std::abs(run.to_x - run.from_x); }

// Angles come in the order hip, knee, hip, knee for the legs and shoulder, elbow, shoulder, elbow
// for the arms. Fields not set here keep the Pose defaults.
figure::Pose pose_values(float hip, std::array<float, 4> legs, std::array<float, 4> arms) {
  figure::Pose p;
  for (float* v : {&p.body_x, &p.lean, &p.bend, &p.arm1_shoulder, &p.arm1_elbow, &p.arm2_shoulder, &p.arm2_elbow})
    *v = 0;
  p.hip_y = hip;
  p.chest = 2;
  p.leg1_hip = legs[0], p.leg1_knee = legs[1], p.leg2_hip = legs[2], p.leg2_knee = legs[3];
  p.arm1_shoulder = arms[0], p.arm1_elbow = arms[1], p.arm2_shoulder = arms[2], p.arm2_elbow = arms[3];
  return p;
}
figure::Pose standing_pose() { return pose_values(105, {1.0f, 1.5f, 0.5f, 1.0f}, {2.4f, 0.3f, 2.0f, 0.3f}); }
constexpr std::array<float, 4> kSeatedLegs{1.45f, 0.5f, 1.35f, 0.5f};

// ---- swimming ----

struct Swim {
  // L is the stretch swum between the two dives, c the seconds spent at the slow pace, ts the
  // moment the sprint starts, tfin the moment the fin appears and D the whole duration.
  float L, c, ts, tfin, D;
};
Swim swim_of(const TripRun& run) {
  Swim w{};
  // Each dive covers 60 points, hence the 120. The slow pace takes 35% of the rest: a trip of 1520
  // points gives L = 1400, c = 3.5, ts = 4.2 and tfin = 2.6 seconds.
  w.L = std::max(distance_of(run) - 120, 100.0f);
  w.c = 0.35f * w.L / 140;
  w.ts = 0.7f + w.c;
  w.tfin = w.ts - 1.6f;
  w.D = run.duration;
  return w;
}
// Distance from the start: 60 points in the 0.7-second dive, then 140 points a second, then 322 in
// the sprint, and 60 more while climbing out. The cap at L keeps the middle part from running past
// the start of the last one.
float swim_distance(const Swim& w, float t) {
  if (t < 0.7f) return 60 * std::max(t / 0.7f, 0.0f);
  if (t > w.D - 0.7f) return w.L + 60 + 60 * std::min((t - (w.D - 0.7f)) / 0.7f, 1.0f);
  const float u = t - 0.7f;
  const float s = u < w.c ? 140 * u : 140 * w.c + 322 * (u - w.c);
  return std::min(s, w.L) + 60;
}

// ---- painting helpers ----

struct Frame {
  const StagePainter& sp;
  Vec2 at(float x, float y) const { return sp.local({x, y}); }
  Painter& p() const { return sp.painter; }
};

// A shape given in the plane's own frame (x ahead, y down), turned by `angle` about the centre and mirrored by f.
struct PlaneFrame {
  Vec2 c;
  float f, ca, sa;
  // Mirrors first and rotates second. Callers therefore pass an angle already multiplied by f, so
  // that a positive pitch points the nose down in either direction of travel.
  Vec2 operator()(float ax, float ay) const {
    const float x = ax * f, y = ay;
    return {c.x + x * ca - y * sa, c.y + x * sa + y * ca};
  }
};

// Draws four large orange flames and then four smaller yellow ones over them. The phase offsets
// keep neighbours from flickering together, and s scales the whole fire, so it can grow from
// nothing. `base` is a global point; conversion to the window happens in here.
void fire(const Frame& fr, float s, Vec2 base, float clock, float dir) {
  static constexpr float kPhases[4] = {0, 1.9f, 3.8f, 5.7f};
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < 4; ++i) {
      const float h = (14 + 8 * std::sin(18 * clock + kPhases[i])) * s * (layer ? 0.6f : 1.0f);
      const float w = 5 * s * (layer ? 0.7f : 1.0f);
      const float bx = base.x - dir * (8 * s - 5.0f * s * static_cast<float>(i));
      const Color32 col = layer ? rgba(230, 198, 81, 230) : rgba(220, 104, 26, 220);
      fr.p().convex_polygon({fr.at(bx - w, base.y), fr.at(bx + w, base.y), fr.at(bx, base.y - h)}, col, {});
    }
  }
}

void paint_driving(const Frame& fr, const TripRun& run, int layer, float t, float x, float clock) {
  const float f = run.facing, D = run.duration;
  // Fades in from -0.9 to -0.5 seconds, and out from 0.36 to 0.9 seconds after arrival.
  const float a = std::min(std::max((t + 0.9f) / 0.4f, 0.0f), 1.0f) *
                  (1 - std::min(std::max((t - D - 0.36f) / 0.54f, 0.0f), 1.0f));
  if (a <= 0) return;
  const float al = std::floor(255 * a);
  auto col = [al](uint8_t r, uint8_t g, uint8_t b) { return rgba(r, g, b, al); };
  // trip_position_at seats the driver 12 points behind the car's centre. Adding them back gives
  // the car its own floor height.
  const float cx = x + 12 * f, g = floor_at(run, cx);
  Painter& p = fr.p();
  if (layer == 0) {
    p.rect_filled(fr.at(std::min(cx - 24 * f, cx - 12 * f), g - 50), fr.at(std::max(cx - 24 * f, cx - 12 * f), g - 20),
                  2, col(70, 40, 30));
    if (t > 0 && t < D)
      for (int k = 0; k < 3; ++k) {
        // The three exhaust puffs run a third of a cycle apart. During its half-second cycle a
        // puff drifts back 30 points, grows from radius 4 to 10 and fades out.
        const float ph = frac(2 * clock + static_cast<float>(k) / 3);
        p.circle_filled(fr.at(cx + f * (-66 - 30 * ph), g - 16 - 8 * ph), 4 + 6 * ph,
                        rgba(160, 160, 165, 120 * (1 - ph) * a));
      }
    return;
  }
  auto P = [&](float dx, float dy) { return fr.at(cx + dx * f, g + dy); };
  p.convex_polygon({P(-62, -8), P(62, -8), P(64, -30), P(56, -38), P(-58, -40), P(-64, -30)}, col(210, 40, 45), {});
  p.convex_polygon({P(14, -38), P(56, -38), P(60, -32), P(18, -32)}, col(180, 30, 35), {});
  p.line_segment(P(16, -38), P(8, -62), {2.5f, col(170, 210, 240)});
  p.line_segment(P(-60, -27), P(60, -27), {1.5f, col(250, 230, 200)});
  p.circle_filled(P(60, -32), 4, col(255, 240, 170));
  p.ellipse(P(4, -50), {3, 8}, 0, {}, {2.5f, col(40, 40, 40)});
  const float pr = D > 0 ? clamp01(std::min(std::max(t, 0.0f), D) / D) : 1;
  // The same mix of steady and eased motion as in trip_position_at. Both must change together, or
  // the wheels would slip.
  const float s = 0.7f * pr + 0.3f * smooth(pr);
  // Distance divided by the wheel radius of 14 gives the roll angle: 140 points travelled turn a
  // wheel by 10 radians. The sign of f makes it roll the right way.
  const float th = distance_of(run) * s / 14 * f;
  for (float wx : {-40.0f, 40.0f}) {
    const Vec2 c = P(wx, -14);
    p.circle_filled(c, 14, col(30, 30, 30));
    p.circle_filled(c, 7, col(190, 190, 190));
    for (int k = 0; k < 3; ++k) {
      const float an = th + static_cast<float>(k) * kPi / 3;
      const Vec2 d{7 * std::cos(an), 7 * std::sin(an)};
      p.line_segment(c - d, c + d, {1.5f, col(90, 90, 90)});
    }
  }
}

void paint_flying(const Frame& fr, const TripRun& run, int layer, float t, float x, float y, float clock) {
  const float f = run.facing, D = run.duration, tf = flight_end(run), th = 0.5f * tf;
  // Holds the plane at its starting point during the lead-in.
  const float m = std::min(std::max(t, 0.0f), D + 0.9f);
  const PlanePoint P = plane_at(run, m);
  const float u = clamp01((t + 0.9f) / 0.4f);
  const float crash = plane_crash_time(run);
  const bool crashed = m > crash;
  const PlaneFrame pf{{P.x, P.y}, f, std::cos(f * P.angle), std::sin(f * P.angle)};
  auto at = [&](float ax, float ay) { const Vec2 g = pf(ax, ay); return fr.at(g.x, g.y); };
  Painter& p = fr.p();
  if (layer == 0) {
    if (m > th)
      for (int i = 0; i <= 25; ++i) {
        const float b = 0.08f * static_cast<float>(i);
        // The trail reaches back through the plane's past positions in steps of 0.08 seconds and
        // stops at the moment the trouble began, since there was no smoke before it.
        if (m - b < th || m - b < 0) break;
        const PlanePoint Q = plane_at(run, std::min(m - b, crash));
        p.circle_filled(fr.at(Q.x - 40 * f - 20 * f * b, Q.y + 2 - 30 * b), 10 + 22 * b / 1.9f,
                        rgba(45, 43, 42, 190 * (1 - b / 1.9f)));
      }
    if (crashed)
      for (int i = 0; i < 10; ++i) {
        // Ten puffs spaced evenly over a 160-point column. Each climbs it in two seconds, fading
        // to nothing at the top before it starts again at the wreck.
        const float h = 160 * frac(static_cast<float>(i) / 10 + (m - crash) / 2);
        p.circle_filled(fr.at(P.x + 6 * std::sin(1.7f * static_cast<float>(i) + clock), P.y - h), 10 + 0.15f * h,
                        rgba(60, 58, 56, 150 * (1 - h / 160)));
      }
    // The canopy starts to open 0.3 seconds after the bail-out and is full 0.6 seconds later.
    if (t > tf && t <= D + 0.27f)
      paint_parachute(fr.sp, rgb(240, 240, 240), rgb(40, 120, 220), {x, y - 105}, clamp01((t - tf - 0.3f) / 0.6f),
                      0.1f * std::sin(1.5f * clock));
    if (!crashed) p.convex_polygon({at(-6, -4), at(14, -4), at(4, -24), at(-12, -24)}, rgba(170, 40, 40, 255 * u), {});
    return;
  }
  const float trouble = clamp01((m - th) / 0.8f);
  if (!crashed) {
    const float A = 255 * u;
    p.convex_polygon({at(-62, -2), at(-40, -9), at(30, -11), at(58, -6), at(58, 6), at(30, 10), at(-40, 5)},
                     rgba(240, 200, 50, A), {});
    p.convex_polygon({at(-58, -3), at(-50, -3), at(-44, -26), at(-56, -26)}, rgba(210, 50, 50, A), {});
    p.convex_polygon({at(-60, 0), at(-38, 0), at(-40, 4), at(-62, 4)}, rgba(210, 50, 50, A), {});
    p.convex_polygon({at(-8, 2), at(16, 2), at(8, 16), at(-14, 16)}, rgba(210, 50, 50, A), {});
    p.line_segment(at(50, -9), at(50, 9), {3, rgba(90, 90, 90, A)});
    p.line_segment(at(8, 8), at(4, 22), {2, rgba(60, 60, 60, A)});
    p.circle_filled(at(4, 24), 5, rgba(35, 35, 35, A));
    const bool sputter = trouble > 0 && frac(3 * clock) < 0.3f;
    // With the engine in trouble, the propeller shows as a short stub for three tenths of each
    // cycle, three times a second.
    const float half = sputter ? 4.0f : 16 * std::sin(40 * clock);
    p.line_segment(at(60, -half), at(60, half), {3, rgba(38, 38, 38, A)});
    if (trouble > 0) {
      // Uses pf rather than `at`, because fire expects global points and would otherwise convert
      // them twice.
      const Vec2 b = pf(-44, -6);
      fire(fr, trouble, b, clock, f);
    }
    return;
  }
  p.convex_polygon({at(-50, -4), at(40, -10), at(46, 6), at(-44, 8)}, rgb(70, 60, 45), {});
  fire(fr, 1.4f, {P.x, P.y - 6}, clock, f);
  const float d = m - crash;
  if (d < 0.8f) {
    // The fireball lasts 0.8 seconds, growing from radius 20 to 92 as it fades.
    const float e = 1 - d / 0.8f, r = 20 + 90 * d;
    p.circle_filled(fr.at(P.x, P.y), r, rgba(255, 140, 40, 220 * e));
    p.circle_filled(fr.at(P.x, P.y), 0.6f * r, rgba(255, 230, 120, 230 * e));
  }
}

void paint_swimming(const Frame& fr, const ScreenRect& d, const TripRun& run, int layer, float t, float x, float y,
                    float clock) {
  // The water has to cover the swimmer, so everything is painted in the front layer.
  if (layer == 0) return;
  const Swim w = swim_of(run);
  const float f = run.facing, D = w.D;
  const float F = d.usable_bottom - 170 + 165;
  // The water level rises during the lead-in and drains during the lead-out. At full height it
  // stands 52 points above the floor, the same figure from which trip_position_at derives the
  // swimming height.
  const float v = t < 0 ? clamp01((t + 0.9f) / 0.9f) : t > D ? 1 - clamp01((t - D) / 0.9f) : 1;
  if (v <= 0) return;
  const float surface = F - 52 * v;
  Painter& p = fr.p();
  weather::paint_water_body(
      p, [&](Vec2 q) { return fr.sp.local(q); },
      [&](float X) { return surface + 3 * std::sin(0.03f * X + 2 * clock); }, d.left, d.right, F + 6, clock);
  if (t > 0.7f && t < D - 0.7f) {
    // Splashes run 2.2 times as fast and high once the sprint has begun.
    const float k = t - 0.7f < w.c ? 1.0f : 2.2f;
    for (int i = 0; i < 6; ++i) {
      const float ph = frac(static_cast<float>(i) / 6 + 3 * k * clock);
      p.circle_filled(fr.at(x - 60 * f + 5 * (static_cast<float>(i) - 2.5f) - 10 * f * ph, y - 65 - 14 * k * std::sin(kPi * ph)),
                      2.5f, rgba(235, 245, 255, 220 * (1 - ph)));
    }
  }
  if (t < w.tfin) return;
  auto fin = [&](float sx, float h) {
    // The left edge counts as inside and the right edge as outside, so a fin exactly on the border
    // of two adjoining displays is drawn by one of them.
    if (sx < d.left || sx >= d.right) return;
    p.ellipse(fr.at(sx - 20 * f, surface + 18), {70, 13}, 0, rgba(30, 50, 80, 120 * h), {});
    p.convex_polygon({fr.at(sx - 14 * f, surface + 2), fr.at(sx + 14 * f, surface + 2), fr.at(sx - 6 * f, surface - 30)},
                     rgba(95, 105, 120, 255 * h), {});
    p.convex_polygon({fr.at(sx - 6 * f, surface - 30), fr.at(sx + 14 * f, surface + 2), fr.at(sx + 4 * f, surface + 2)},
                     rgba(75, 85, 100, 255 * h), {});
  };
  const float here = run.from_x + swim_distance(w, t) * f;
  if (t <= D - 0.7f) {
    // The fin closes in from 380 to 75 points behind the swimmer over 1.6 seconds, then swings
    // between 70 and 120 points behind during the sprint.
    const float behind = t < w.ts ? 380 - 305 * (t - w.tfin) / 1.6f : 95 + 25 * std::sin(2.2f * (t - 0.7f));
    fin(here - behind * f, std::min((t - w.tfin) / 0.4f, 1.0f));
    return;
  }
  // The shark's leap starts together with the swimmer's climb out and takes 0.9 seconds; e runs
  // from 0 to 1 over it.
  const float e = (t - (D - 0.7f)) / 0.9f;
  const float x_end = run.from_x + swim_distance(w, D - 0.7f) * f;
  if (e >= 1) {
    // After the leap the fin turns round and swims back the way it came, fading out 0.6 seconds
    // later.
    fin(x_end + 30 * f - 330 * f * (e - 1), std::max(1 - 1.5f * (e - 1), 0.0f));
    return;
  }
  const float sx = x_end - 30 * f + 60 * f * e;
  if (sx < d.left || sx >= d.right) return;
  // The arc starts and ends 10 points under the surface and peaks 60 points above it.
  const float sy = surface - (std::sin(kPi * e) * 70 - 10);
  // Runs from 0.7 to -0.7 radians, so the shark leaves the water nose up and enters it nose down.
  const float turn = (0.5f - e) * 1.4f;
  const PlaneFrame sf{{sx, sy}, f, std::cos(-f * turn), std::sin(-f * turn)};
  auto at = [&](float ax, float ay) { const Vec2 g = sf(ax, ay); return fr.at(g.x, g.y); };
  const Color32 body = rgb(105, 115, 130);
  p.convex_polygon({at(-60, 0), at(-30, -14), at(20, -16), at(55, -6), at(60, 2), at(20, 14), at(-30, 10)}, body, {});
  p.convex_polygon({at(-30, 6), at(20, 8), at(50, 4), at(20, 14), at(-30, 10)}, rgb(235, 238, 242), {});
  p.convex_polygon({at(-8, -14), at(10, -15), at(-12, -40)}, body, {});
  p.convex_polygon({at(-58, 0), at(-80, -22), at(-74, 2), at(-82, 20)}, body, {});
  p.convex_polygon({at(42, 4), at(62, 2), at(50, 10)}, rgb(150, 40, 50), {});
  p.circle_filled(at(40, -6), 2.5f, rgb(20, 20, 20));
  // The ring of drops shows near the take-off and again near the plunge, not while the shark is
  // high in the air.
  if (e < 0.3f || e > 0.75f)
    for (int i = 0; i < 8; ++i) {
      const float an = static_cast<float>(i) * kPi / 7;
      p.circle_filled(fr.at(sx + 70 * std::cos(an) * 0.9f, surface - 6 - 26 * std::sin(an)), 3, rgba(184, 192, 200, 200));
    }
}

void paint_ballooning(const Frame& fr, const TripRun& run, int layer, float t, float x, float y, float clock) {
  const float D = run.duration;
  const float u_in = std::max((t + 0.9f) / 0.9f, 0.0f), u_out = std::max((t - D) / 0.9f, 0.0f);
  if (std::min(u_in, 1.0f) * (1 - std::min(u_out, 1.0f)) <= 0) return;
  // trip_position_at lifts the passenger 4 points; adding them back sets the basket's bottom on
  // the floor at the start and end.
  const Vec2 B{x, y + 4};
  const float T = B.y - 165;
  Painter& p = fr.p();
  if (layer == 0) {
    const float R = 70 * (0.35f + 0.65f * smooth(std::min(u_in, 1.0f)));
    // The centre is measured up from the fixed mouth T, so the envelope inflates upwards from 35%
    // to full size while the basket and ropes stay put.
    const Vec2 C{x, T - 1.3f * R};
    p.circle_filled(fr.at(C.x, C.y), R, rgb(230, 70, 60));
    p.ellipse(fr.at(C.x, C.y), {0.75f * R, R}, 0, rgb(250, 210, 60), {});
    p.ellipse(fr.at(C.x, C.y), {0.5f * R, R}, 0, rgb(60, 140, 220), {});
    p.ellipse(fr.at(C.x, C.y), {0.25f * R, R}, 0, rgb(230, 70, 60), {});
    p.convex_polygon({fr.at(x - 0.8f * R, C.y + 0.55f * R), fr.at(x + 0.8f * R, C.y + 0.55f * R), fr.at(x + 16, T),
                      fr.at(x - 16, T)},
                     rgb(230, 70, 60), {});
    p.line_segment(fr.at(x - 14, T), fr.at(x - 24, B.y - 48), {1.2f, rgb(90, 90, 90)});
    p.line_segment(fr.at(x + 14, T), fr.at(x + 24, B.y - 48), {1.2f, rgb(90, 90, 90)});
    // The burner fires for about 0.4 seconds in every 1.4.
    if (t > -0.3f && frac(0.7f * clock) < 0.3f)
      p.convex_polygon({fr.at(x - 6, T + 4), fr.at(x + 6, T + 4), fr.at(x, T - (18 + 6 * std::abs(std::sin(30 * clock))))},
                       rgb(255, 170, 60), {});
    return;
  }
  p.rect_filled(fr.at(x - 26, B.y - 48), fr.at(x + 26, B.y), 4, rgb(170, 120, 60));
  for (int k = 1; k <= 4; ++k) {
    const float h = B.y - 48 + 9.6f * static_cast<float>(k);
    p.line_segment(fr.at(x - 26, h), fr.at(x + 26, h), {1, rgb(130, 90, 40)});
  }
  p.rect_filled(fr.at(x - 28, B.y - 51), fr.at(x + 28, B.y - 46), 2, rgb(120, 80, 35));
}

}  // namespace

// The position in this array is the kind number that the switches in this file test: 0 driving, 1
// flying, 2 swimming, 3 ballooning. Reordering the entries would pair lines and phrases with the
// wrong vehicle. The array is static, so references and text views into it outlive a run.
const std::array<TripKindInfo, kTripKinds>& trip_catalogue() {
  static const std::array<TripKindInfo, kTripKinds> c{{
      {"driving", 1.0f, "Beep beep! Coming through!", "Parked! Back to walking.",
       {"drive", "car trip", "car ride", "road trip", "spin in the car", "go for a spin", "go for a drive",
        "drive somewhere", "car journey", "take the car", "a spin in the car", "drive around", "out for a spin", "roadtrip",
        "the car out for a spin", "a drive"}},
      {"flying", 1.0f, "Chocks away! Off we fly!", "Phew! I'm okay! ...The plane, not so much.",
       {"plane trip", "plane ride", "flight", "airplane trip", "aeroplane trip", "airplane ride",
        "on holiday", "a holiday", "on vacation", "a vacation", "fly somewhere", "fly somewhere nice", "catch a flight",
        "on an aeroplane", "on a plane", "on an airplane", "on a trip", "take a trip", "a trip somewhere",
        "go travelling", "go traveling", "go abroad", "somewhere sunny"}},
      {"swimming", 0.8f, "Last one in's a soggy sock! Splash!", "Phew! Out-swam a shark! ...Towel, please.",
       {"swimming trip", "swim trip", "long swim", "swim across", "go for a swim", "go swimming", "a swim",
        "a dip", "go for a dip", "have a swim", "go for a paddle", "a paddle", "go to the beach",
        "a day at the beach", "trip to the beach", "to the seaside"}},
      {"ballooning", 0.8f, "All aboard the balloon! Up we go!", "What a view! Back on solid ground.",
       {"balloon ride", "balloon trip", "hot air balloon ride", "hot air balloon trip", "balloon flight",
        "up in a balloon", "up in a hot air balloon", "up in a hot-air balloon", "go ballooning", "ballooning"}},
  }};
  return c;
}

float trip_duration_for(uint8_t kind, float d) {
  switch (kind) {
    case 0: return d / 240;
    // The last 6.5 seconds belong to the parachute descent and the last 260 points are left out of
    // the flight. For 1560 points this gives 1300 / 260 + 6.5 = 11.5 seconds.
    case 1: return std::max(d - 260, 100.0f) / 260 + 6.5f;
    case 2: {
      const float L = std::max(d - 120, 100.0f);
      // Must stay in step with swim_of: 65% of the stretch at 322 points a second, 35% at 140, and
      // two dives of 0.7 seconds.
      return 0.65f * L / 322 + 0.35f * L / 140 + 1.4f;
    }
    default: return d / 120 + 3;
  }
}

float floor_at(const TripRun& run, float x) {
  const auto& sp = run.spans;
  if (sp.empty()) return 0;
  std::size_t i = sp.size();
  for (std::size_t k = 0; k < sp.size(); ++k)
    if (sp[k].left <= x && x < sp[k].right) {
      i = k;
      break;
    }
  // Positions beyond either end of the row use the floor of the outermost display on that side.
  if (i == sp.size()) i = x < sp.front().left ? 0 : sp.size() - 1;
  const float y = sp[i].floor_y;
  // Within 60 points of a seam the floor eases towards the neighbour's, and both sides meet
  // halfway, so nothing jumps at the border. With floors at 1000 and 900 it is 984.4 at 30 points
  // before the seam and 950 on it.
  auto blend = [&](float d, float other) {
    const float e = clamp_safe(0.5f - d / 120, 0.0f, 0.5f);
    return y + (3 - 2 * e) * e * e * (other - y);
  };
  if (i + 1 < sp.size() && sp[i].right - x < 60) return blend(sp[i].right - x, sp[i + 1].floor_y);
  if (i > 0 && x - sp[i].left < 60) return blend(x - sp[i].left, sp[i - 1].floor_y);
  return y;
}

// Undoes the 6.5 seconds added by trip_duration_for, but allows at least one second of flight for
// very short rows.
float flight_end(const TripRun& run) { return std::max(run.duration - 6.5f, 1.0f); }

PlanePoint plane_at(const TripRun& run, float t) {
  const float f = run.facing, tf = flight_end(run), th = 0.5f * tf;
  if (t > tf) {
    // This calls itself just once, because t equal to tf takes the level-flight path below. From
    // there the empty plane moves on at 120 points a second and drops as 40d + 330d², until it
    // rests 12 points above the floor.
    const PlanePoint b = plane_at(run, tf);
    const float d = t - tf, px = b.x + 120 * f * d;
    return {px, std::min(b.y + 40 * d + 330 * d * d, floor_at(run, px) - 12), std::min(0.3f + 0.9f * d, 1.1f)};
  }
  const float tc = std::min(t, tf), q3 = clamp01(tc / tf);
  // Three quarters steady and one quarter accelerating. The flight covers all but 260 points of
  // the route, which are left for the descent.
  const float px = run.from_x + (distance_of(run) - 260) * f * (0.75f * q3 + 0.25f * q3 * q3);
  const float ground = floor_at(run, px) - 18;
  // Rolls on the ground for half a second, then climbs for 2.6 seconds.
  const float climb = smooth(clamp01((t - 0.5f) / 2.6f));
  // y grows downwards, so the smaller value is the higher one; on a low display the cruising
  // height can't fall beneath the ground line.
  const float cruise = std::min(run.sky_top + 113, ground);
  const float trouble = clamp01((t - th) / 0.8f);
  const float sink = 70 * clamp01((tc - th) / th) * trouble;
  return {px, ground + climb * (cruise - ground) + sink, (0.05f + 0.06f * std::sin(13 * t)) * trouble};
}

float plane_crash_time(const TripRun& run) {
  const float tf = flight_end(run);
  const PlanePoint b = plane_at(run, tf);
  // The floor is sampled 120 points past the bail-out, as far as the plane gets in one second of
  // falling.
  const float drop = std::max(floor_at(run, b.x + 120 * run.facing) - 12 - b.y, 0.0f);
  // Solves 40d + 330d² = drop for d. A drop of 650 points gives (927.2 - 40) / 660, about 1.34
  // seconds after the bail-out.
  return tf + (std::sqrt(drop * 1320 + 1600) - 40) / 660;
}

// Gives the point where the character's feet are placed, plus a tilt. Both callers clamp t to the
// run's duration, so the character waits at either end during lead-in and lead-out.
TripPoint trip_position_at(const TripRun& run, float t) {
  const float f = run.facing, D = run.duration;
  switch (run.kind) {
    case 0: {
      const float bounce = t > 0 && t < D ? 1.5f * std::sin(14 * t) : 0.0f;
      const float p = D > 0 ? clamp01(t / D) : 1;
      const float s = 0.7f * p + 0.3f * smooth(p);
      const float x = run.from_x + (run.to_x - run.from_x) * s - 12 * f;
      return {x, floor_at(run, x + 12 * f) + 14 + bounce, 0};
    }
    case 1: {
      const float tf = flight_end(run);
      if (t <= tf) {
        const PlanePoint P = plane_at(run, t);
        return {P.x - 6 * f, P.y + 30, f * P.angle};
      }
      const float d = t - tf, p = clamp01(d / 6.5f);
      const PlanePoint b = plane_at(run, tf);
      // The jumper starts 40 points above the plane's bail-out position and eases down to the
      // floor over the 6.5 seconds left by flight_end.
      const float x = b.x + 220 * f * p, start = b.y - 40;
      return {x, start + smooth(p) * (floor_at(run, x) - start), 0.06f * std::sin(2 * d)};
    }
    case 2: {
      const Swim w = swim_of(run);
      const float x = run.from_x + swim_distance(w, t) * f;
      const float g = floor_at(run, x), wl = g - 52 + 4 + 65, half = f * kPi / 2;
      if (t < 0.7f) {
        const float p = clamp01(t / 0.7f);
        // A straight move from the floor to the swimming height with a 50-point hop on top, while
        // the body turns a quarter circle to lie flat.
        return {x, g + (wl - g) * p - 50 * std::sin(kPi * p), half * smooth(p)};
      }
      if (t > D - 0.7f) {
        const float p = clamp01((t - (D - 0.7f)) / 0.7f);
        return {x, wl + (g - wl) * p - 30 * std::sin(kPi * p), half * (1 - smooth(p))};
      }
      return {x, wl + 2 * std::sin(5 * t), half};
    }
    default: {
      const float span = D - 2.4f;
      // Sideways travel waits 1.2 seconds after departure and finishes 1.2 seconds before arrival,
      // so the balloon lifts off and lands nearly upright. The other branch avoids dividing by a
      // zero span.
      const float m = span != 0 ? clamp_safe((t - 1.2f) / span * D, 0.0f, D) : (t >= 1.2f ? D : 0.0f);
      const float p = D > 0 ? std::min(m / D, 1.0f) : 1;
      const float s = 0.7f * p + 0.3f * smooth(p);
      const float x = run.from_x + (run.to_x - run.from_x) * s + 4 * std::sin(0.9f * t);
      // Takes three seconds to rise and three to sink. The minimum lets the descent take over even
      // on a trip too short to reach full height.
      const float h = std::min(smooth(std::min(t / 3, 1.0f)), smooth(clamp01((D - t) / 3)));
      const float g = floor_at(run, x), cruise = std::min(run.sky_top + 332, g - 40);
      return {x, g + h * (cruise - g) - 4, 0};
    }
  }
}

// Takes the unclamped time, unlike trip_position_at, because lead-in and lead-out have standing or
// diving poses of their own.
figure::Pose trip_pose_at(const TripRun& run, float t) {
  const float D = run.duration;
  switch (run.kind) {
    case 0:
      if (t < 0 || t > D) return standing_pose();
      return pose_values(125, kSeatedLegs, {1.25f, 0.55f, 1.1f, 0.65f});
    case 1: {
      if (t < 0 || t > D) return standing_pose();
      const float tf = flight_end(run), th = 0.5f * tf;
      if (t > tf) return pose_values(105, {0.15f, 0.1f, 0, 0.1f}, {2.6f, 0.5f, 2.5f, 0.5f});
      // The pilot starts waving both arms 0.4 seconds after the trouble begins, when it has grown
      // past half.
      if (clamp01((t - th) / 0.8f) > 0.5f) {
        const float w = 0.4f * std::sin(4.18879f * t);
        return pose_values(125, kSeatedLegs, {2.6f + w, 0.3f, 2.6f - w, 0.3f});
      }
      if (frac(0.4f * t) < 0.35f) return pose_values(125, kSeatedLegs, {2.6f + 0.3f * std::sin(9 * t), 0.2f, 1.1f, 0.6f});
      return pose_values(125, kSeatedLegs, {1.2f, 0.6f, 1.1f, 0.6f});
    }
    case 2: {
      if (t < 0) {
        figure::Pose p = pose_values(105, {0, 0, 0, 0}, {2.9f, 0.1f, 2.8f, 0.1f});
        p.lean = 0.2f;
        return p;
      }
      if (t < 0.7f) return pose_values(105, {0, 0, 0, 0}, {3.05f, 0, 3.0f, 0});
      if (t > D - 0.7f) return pose_values(105, {0.9f, 1.3f, 0.3f, 0.6f}, {2.6f, 0.3f, 2.3f, 0.3f});
      const bool sprint = t - 0.7f >= swim_of(run).c;
      const float a = sprint ? 14.0f : 6.0f, k = sprint ? 24.0f : 14.0f;
      const float kick = 0.3f * std::sin(k * t);
      // Keeps the ever-growing stroke angle within one turn. The arms run half a turn apart, as in
      // front crawl.
      auto wrap = [](float v) { return v - 2 * kPi * std::floor(v / (2 * kPi)); };
      return pose_values(105, {kick, 0.1f, -kick, 0.1f}, {wrap(a * t), 0.15f, wrap(a * t + kPi), 0.15f});
    }
    default: {
      if (t < 0 || t > D) return standing_pose();
      const bool wave = frac(0.3f * t) < 0.3f;
      figure::Pose p =
          pose_values(105, {0, 0, 0, 0}, {wave ? 2.6f + 0.3f * std::sin(9 * t) : 0.7f, wave ? 0.2f : 1.0f, 0.6f, 1.0f});
      p.head_pitch = 0.3f;
      return p;
    }
  }
}

// Overwrites the look it is given, so it must get a copy such as the one paint_trip makes;
// otherwise the character would keep the swimwear.
void trip_tweak_look(uint8_t kind, Look& look) {
  if (kind == 1) {
    look.scarf = Colour{255, 255, 255, 255};
    look.glasses = true;
    return;
  }
  if (kind != 2) return;
  look.scarf.reset();
  look.glove = false;
  look.cape.reset();
  look.glasses = look.specs = false;
  look.backpack.reset();
  look.mask = false;
  look.jacket_kind = JacketKind::None;
  look.hat = HatKind::None;
  look.top_kind = TopKind::Tank;
  // Skin-coloured shoes pass for bare feet, and below, skin-coloured clothing passes for bare skin
  // in the same way.
  look.shoe_colour = look.skin;
  if (look.gender == Gender::Male) {
    look.top_colour = look.skin;
    look.bottom_colour = Colour{40, 120, 220, 255};
    look.bottom_kind = BottomKind::Shorts;
  } else {
    look.top_colour = Colour{230, 70, 110, 255};
    look.bottom_colour = look.skin;
    look.bottom_kind = BottomKind::Long;
  }
}

std::optional<TripEvent> trip_mid_event(const TripRun& run, float prev, float t) {
  // The interval excludes prev and includes t, so consecutive frames can't report one moment
  // twice. Only one event is returned per call: a step spanning two moments reports the one tested
  // first.
  auto at = [&](float T) { return prev < T && T <= t; };
  if (run.kind == 1) {
    const float tf = flight_end(run), th = 0.5f * tf;
    if (at(th)) return TripEvent{"Uh oh... is that smoke?!", "Basso"};
    // The call for help fits only when the second half of the flight lasts longer than 1.6
    // seconds, so a flight of 3.2 seconds or less leaves it out.
    if (th + 1.6f < tf && at(th + 1.6f)) return TripEvent{"MAYDAY! MAYDAY! She's going down!", ""};
    if (at(tf)) return TripEvent{"Bailing out! Geronimooo!", "Pop"};
    if (at(plane_crash_time(run))) return TripEvent{"KABOOM! ...Bye, little plane.", "Submarine"};
  } else if (run.kind == 2) {
    const Swim w = swim_of(run);
    if (at(w.tfin)) return TripEvent{"Hmm? What's that fin...?", ""};
    if (at(w.ts - 0.2f)) return TripEvent{"SHARK!!! Swim swim swim!", "Funk"};
    if (at(w.D - 0.4f)) return TripEvent{"AAAH! Missed me!", "Pop"};
  }
  return std::nullopt;
}

void trip_paint_vehicle(const StagePainter& sp, const ScreenRect& display, const TripRun& run, int layer, float t,
                        float x, float y, float clock) {
  const Frame fr{sp};
  switch (run.kind) {
    case 0: paint_driving(fr, run, layer, t, x, clock); break;
    case 1: paint_flying(fr, run, layer, t, x, y, clock); break;
    case 2: paint_swimming(fr, display, run, layer, t, x, y, clock); break;
    default: paint_ballooning(fr, run, layer, t, x, y, clock); break;
  }
}

// Walks the weights until the share is used up. They add up to 3.6, so r = 0.6 gives 2.16, then
// 1.16, 0.16 and -0.64, which picks kind 2.
uint8_t trip_kind_for_fraction(float r) {
  const auto& c = trip_catalogue();
  float total = 0;
  for (const auto& k : c) total += k.weight;
  float x = total * r;
  for (std::size_t i = 0; i < c.size(); ++i) {
    x -= c[i].weight;
    if (x <= 0) return static_cast<uint8_t>(i);
  }
  return 0;
}

// The reverse of trip_kind_for_fraction: returns the middle of the kind's share, far from the
// borders where rounding could tip it into a neighbour. Kind 2 gives 2.4 / 3.6, about 0.667. A
// kind past the end counts as the last.
float trip_fraction_for_kind(uint8_t kind) {
  const auto& c = trip_catalogue();
  const std::size_t k = std::min<std::size_t>(kind, c.size() - 1);
  float total = 0, base = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    total += c[i].weight;
    if (i < k) base += c[i].weight;
  }
  return (base + 0.5f * c[k].weight) / total;
}

std::optional<float> pick_next_trip(ShowHost& host) {
  const auto& c = trip_catalogue();
  float total = 0;
  for (const auto& k : c) total += k.weight;
  if (total <= 0) return std::nullopt;
  float x = total * draw(host);
  std::size_t picked = c.size() - 1;
  for (std::size_t i = 0; i < c.size(); ++i) {
    x -= c[i].weight;
    if (x <= 0) {
      picked = i;
      break;
    }
  }
  // Hands back a fraction instead of the kind, because that is what trip_start accepts; with
  // `forced` set it resolves to the same kind.
  return trip_fraction_for_kind(static_cast<uint8_t>(picked));
}

bool trip_start(ShowHost& host, TripState& s, bool on_ledge, bool forced, float fraction) {
  const uint8_t m = host.motion_state();
  if (s.run || (m != motion::idle && m != motion::activity) || on_ledge || host.window_job_pending()) return false;
  const auto& displays = host.displays();
  if (displays.empty()) return false;
  const uint8_t kind = trip_kind_for_fraction(forced ? fraction : draw(host));
  TripRun run;
  run.kind = kind;
  run.row = screen_row(displays, host.current_display());
  // Starts below any real value, so the loop ends with the lowest usable top of the row and the
  // cruising heights suit all its displays.
  run.sky_top = -std::numeric_limits<float>::max();
  for (std::size_t i : run.row) {
    const ScreenRect& d = displays[i];
    run.spans.push_back({d.left, d.right, d.usable_bottom - 170 + 165});
    run.sky_top = std::max(run.sky_top, d.usable_top);
  }
  if (run.spans.empty()) return false;
  const float left = run.spans.front().left, right = run.spans.back().right;
  const float c = host.box().x + 75;
  // The trip runs towards the farther end but always covers the whole row. On a row from 0 to 1920
  // with the character at 600, it goes from 70 to 1850, not from 600.
  if (right - c > c - left) {
    run.from_x = left + 70, run.to_x = right - 70, run.facing = 1;
  } else {
    run.from_x = right - 70, run.to_x = left + 70, run.facing = -1;
  }
  run.duration = trip_duration_for(kind, std::abs(run.to_x - run.from_x));
  // trip_act_stop clears s.run, so whatever was going on has to be stopped before the new run is
  // stored.
  host.stop_current_act();
  const float now = host.now();
  // Adding the duration makes the 60-second pause begin at arrival rather than at departure.
  s.cooldown_until = now + 60 + run.duration;
  run.start = now;
  run.prev_t = -0.9f;
  // Copied out first, since the run is moved into the state on the next line.
  const float facing = run.facing;
  s.run = std::move(run);
  host.set_motion(motion::performing, kTripAct);
  host.set_facing(facing);
  host.say_casually(std::string(trip_catalogue()[kind].start_line));
  return true;
}

void take_trip_chance(ShowHost& host, TripState& s, bool edge_chance, bool may_take, bool on_ledge) {
  if (!edge_chance || s.run || host.now() < s.cooldown_until || !may_take) return;
  if (draw(host) >= 0.4f) return;
  if (const auto fraction = pick_next_trip(host)) trip_start(host, s, on_ledge, true, *fraction);
}

void drive_trip(ShowHost& host, TripState& s) {
  if (!s.run) {
    host.set_motion(motion::idle);
    return;
  }
  TripRun& run = *s.run;
  const float t = trip_time(run, host.now());
  // Has to be computed before prev_t is advanced below, or the interval would be empty and no
  // event would ever fire.
  const auto ev = trip_mid_event(run, run.prev_t, t);
  const TripPoint p = trip_position_at(run, clamp_safe(t, 0.0f, run.duration));
  // Keeps a position that is not a finite number from reaching the window placement; the character
  // then stays where it was for that frame.
  if (std::isfinite(p.x - 75) && std::isfinite(p.y - 165)) host.place_box({p.x - 75, p.y - 165});
  run.prev_t = t;
  if (ev) {
    host.say_casually(std::string(ev->line));
    if (!ev->sound.empty()) host.play_effect(ev->sound, 0.35f);
  }
  if (t > run.duration + 0.9f) {
    const std::string_view end = trip_catalogue()[run.kind].end_line;
    // These values are copied because the reset destroys the run that `run` refers to. The closing
    // line can stay a view, as it points into the static catalogue.
    const float to_x = run.to_x, facing = run.facing;
    s.run.reset();
    host.set_motion(motion::idle);
    // The order matters: the character first moves sideways to the arrival point, then the current
    // display is updated, and only then is ground_y asked for that display's floor.
    host.place_box({to_x - 75, host.box().y});
    host.update_current_screen();
    host.place_box({to_x - 75, host.ground_y()});
    host.set_facing(-facing);
    host.say_casually(std::string(end));
  }
}

void trip_act_stop(ShowHost& host, TripState& s) {
  s.run.reset();
  // The motion is changed only if the character still performs this trip, so another act that has
  // taken over is left alone.
  if (performs(host, kTripAct)) host.set_motion(motion::falling);
}

void paint_trip(const StagePainter& sp, const ScreenRect& display, const TripRun& run, float clock,
                const TripFigure& fig) {
  const float t = trip_time(run, clock);
  const TripPoint p = trip_position_at(run, clamp_safe(t, 0.0f, run.duration));
  trip_paint_vehicle(sp, display, run, 0, t, p.x, p.y, clock);
  Look look = fig.look;
  trip_tweak_look(run.kind, look);
  const figure::Pose pose = trip_pose_at(run, t);
  figure::FigureParams params{look};
  // Halfway through the lead-out the figure turns to face back along the row, matching the facing
  // that drive_trip sets at the end.
  params.facing = t > run.duration + 0.45f ? -run.facing : run.facing;
  params.time = clock;
  params.tilt = p.tilt;
  params.flutter = 0.15f;
  params.expression = fig.smiling ? 5 : 0;
  const Vec2 box = sp.local({p.x - 75, p.y - 165});
  figure::draw_figure(sp.painter, pose, params, box.x, box.y, 150);
  // The second layer goes over the figure, so the car body, fuselage, water or basket hides its
  // lower part.
  trip_paint_vehicle(sp, display, run, 1, t, p.x, p.y, clock);
}

}  // namespace zeppik::acts
