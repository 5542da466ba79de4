/*
 * Computes the figure's pose for an activity purely from its kind, a sub-number and the time t
 * since it began. Nothing is stored between calls, so the same arguments give the same picture and
 * any moment can be drawn directly. activity_pose is the dispatcher; the longer routines have
 * functions of their own, built by blending key poses over time windows. gag_pose and perch_pose
 * also return placement values such as offset, angle, drop and facing, which activity_pose leaves
 * out.
 */
#include <algorithm>
#include <cmath>

#include "src/figure/rest_cycle.h"
#include "src/life/poses.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
using figure::blend_poses;
// The timing below relies on this staying at 0 for inputs under 0 and at 1 above 1. A rise times
// one minus a later rise makes a gesture that comes and goes: s_((t - 2.8) / 0.3) * (1 - s_((t -
// 4) / 0.3)) grows from 2.8 to 3.1, holds until 4 and is gone at 4.3.
float s_(float x) { return figure::smoothstep(x); }

// Builds a pose in one expression: each setter returns the same object, and the result converts to
// Pose by itself. Fields that are not named keep the defaults of Pose, or the values of the base
// passed in. Note that front sets thinking.
struct P {
  Pose p;
  P() = default;
  explicit P(Pose base) : p(base) {}
  P& hip(float v) { p.hip_y = v; return *this; }
  P& bx(float v) { p.body_x = v; return *this; }
  P& lean(float v) { p.lean = v; return *this; }
  P& bend(float v) { p.bend = v; return *this; }
  P& chest(float v) { p.chest = v; return *this; }
  P& legs(float a, float b, float c, float d) {
    p.leg1_hip = a, p.leg1_knee = b, p.leg2_hip = c, p.leg2_knee = d;
    return *this;
  }
  P& arms(float a, float b, float c, float d) {
    p.arm1_shoulder = a, p.arm1_elbow = b, p.arm2_shoulder = c, p.arm2_elbow = d;
    return *this;
  }
  P& eyes(float v) { p.eyes_closed = v; return *this; }
  P& front(float v) { p.thinking = v; return *this; }
  P& pitch(float v) { p.head_pitch = v; return *this; }
  P& hx(float v) { p.head_x = v; return *this; }
  P& hy(float v) { p.head_y = v; return *this; }
  P& hair(float v) { p.hair_up = v; return *this; }
  P& hands(uint8_t a, uint8_t b) { p.hand1_shape = a, p.hand2_shape = b; return *this; }
  operator Pose() const { return p; }
};

// A pose whose unnamed values are all 0 (the key poses of the perch routines).
P zero() {
  Pose z;
  // Clears the fields that a plain Pose would not leave at 0. This includes the hip height, so
  // every key built from zero() has to set hip itself.
  z.hip_y = 0, z.chest = 0, z.arm1_shoulder = 0, z.arm1_elbow = 0, z.arm2_shoulder = 0, z.arm2_elbow = 0;
  return P(z);
}

// Blends through the keys in list order, each starting from the result so far. A window is a start
// and a duration, not a start and an end. Once a window is over its key has fully replaced what
// came before, so the keys must be listed by time. In act 22 at t = 0.4 the first key is complete
// and the second is at (0.4 - 0.3) / 0.25 = 0.4 of its window.
Pose chain(Pose start, std::initializer_list<std::pair<Pose, std::pair<float, float>>> steps, float t) {
  for (const auto& [key, window] : steps) start = blend_poses(start, key, s_((t - window.first) / window.second));
  return start;
}
}  // namespace

Pose ledge_sit_pose(float t) {
  Pose p;
  // Solves hip and knee from a foot target that swings with L: (3, 32.5) at L = 1 and (-3, 41.5)
  // at L = -1. The foot therefore rises as it moves forward.
  auto leg = [&](float L, float& hip, float& knee) {
    const auto sol = figure::solve_limb(true, 0, 0, 3 * L, 37 - 4.5f * L, 28, 28, 2.75f, 1);
    hip = sol.angle;
    knee = sol.bend;
  };
  leg(std::sin(2.3f * t), p.leg1_hip, p.leg1_knee);
  leg(std::sin(2.3f * t + 2.5133f), p.leg2_hip, p.leg2_knee);
  // Three gestures that follow each other without overlap: W from 2.8 to 4.3, Pp from 4.6 to 6.4
  // and H from 6.4 to 8.8. The idle head sway g is faded out under the first two, so they alone
  // control the head.
  const float W = s_((t - 2.8f) / 0.3f) * (1 - s_((t - 4.0f) / 0.3f));
  const float Pp = s_((t - 4.6f) / 0.4f) * (1 - s_((t - 6.0f) / 0.4f));
  const float H = s_((t - 6.4f) / 0.4f) * (1 - s_((t - 8.4f) / 0.4f));
  const float g = 0.5f * std::sin(0.9f * t) + 0.5f * std::sin(2.1f * t);
  p.lean = 0.03f * std::sin(1.6f * t) + 0.14f * Pp;
  p.bend = 0.1f + 0.12f * Pp;
  p.arm1_shoulder = 0.2f + 0.05f * std::sin(1.6f * t) + 2.4f * W;
  p.arm1_elbow = 0.05f + 0.4f * W;
  p.arm2_shoulder = 0.12f;
  p.arm2_elbow = 0.05f;
  p.head_pitch = 0.1f * g * (1 - Pp) * (1 - W) - 0.3f * Pp;
  p.head_x = 3.5f * g * (1 - Pp) * (1 - W) + 1.6f * H * std::sin(6 * t);
  p.head_y = 2.5f * Pp + 0.6f * H * std::fabs(std::sin(6 * t));
  return p;
}

Pose long_seat_pose(float t) {
  Pose p = P().hip(140).bx(-4).lean(-0.78f + 0.012f * std::sin(1.3f * t)).bend(0.22f).chest(0)
               .legs(1.35f + 0.05f * std::max(0.0f, std::sin(0.9f * t)), 0.25f, 1.28f, 0.32f)
               .arms(3.55f, 2.35f, 3.45f, 2.4f).pitch(0.1f);
  // From 9 seconds on, the first arm comes down and goes back once every 28 seconds. The gesture
  // fills the first 3.2 seconds of each round and its weight is 0 at both ends, so entering or
  // leaving this branch causes no jump.
  if (t >= 9) {
    const float e = std::fmod(t - 9, 28.0f);
    if (e <= 3.2f) {
      const float w = s_(e / 0.7f) * (1 - s_((e - 2.5f) / 0.7f));
      p.arm1_shoulder = 3.55f - 2.6f * w;
      p.arm1_elbow = 2.35f - 0.3f * w;
      p.lean += 0.12f * w;
    }
  }
  return p;
}

// Kinds 21, 24, 26 and 28 go on for as long as they are asked for. Kinds 22, 23, 25 and 27 play
// once and settle in the neutral pose, at 4.85, 8.55, 2.2 and 2.6 seconds, so a caller that lets
// them run longer sees the figure standing still.
Pose idle_act_pose(uint8_t kind, float t) {
  const float sn = std::sin(11 * t);
  switch (kind) {
    case 21:
      return P().hip(131).bx(-6).lean(1.2f).chest(0).legs(1.56f, 1.42f, 0, 1.57f)
          .arms(-0.1f + 0.15f * sn, 0, -0.52f - 0.15f * sn, 0.66f);
    case 24: return P().arms(2.45f, 1.24f + 0.15f * std::sin(16 * t), -0.1f, 0.3f).pitch(0.6f);
    case 26: return P().lean(0.1f).chest(0).arms(0.31f, 2.1f, -0.1f, 0.3f).pitch(-0.3f);
    case 28:
      return P().hip(109).lean(-0.15f + 0.12f * std::sin(7 * t)).chest(0).legs(0.35f, 0.45f, -0.3f, 0.35f)
          .arms(0.35f + 0.35f * std::sin(18 * t), 1.5f, 1.25f + 0.1f * std::sin(3 * t), 0.7f);
    case 22: {
      const float s14 = std::sin(14 * t);
      Pose stoop = figure::stoop_pose;
      stoop.arm2_elbow = 0.6f;
      // The keys are rebuilt on each call with sines of t, so a key can keep moving while it is
      // held. The neutral key in the middle ends at 2.7, exactly where the next one begins.
      return chain(Pose{},
                   {{P().lean(0.55f).chest(0).legs(0.6f, 0.3f, -0.7f, 0.9f).arms(2.2f, 0.3f, 1.6f, 0.6f), {0, 0.25f}},
                    {P().hip(151).bx(-12).lean(1.5f).chest(0).legs(-1.43f, 0.05f, -1.4f, 0.1f)
                         .arms(-0.81f, 2.34f, -0.81f, 2.34f), {0.3f, 0.25f}},
                    {stoop, {1.3f, 0.4f}},
                    {P().lean(0.35f).chest(0).arms(0.35f + 0.3f * s14, 0.4f, 0.25f - 0.3f * s14, 0.4f), {1.75f, 0.3f}},
                    {Pose{}, {2.35f, 0.35f}},
                    {P().hip(108).lean(0.3f).chest(0).legs(0.2f, 0.35f, -0.15f, 0.35f).arms(0.5f, 0.3f, 0.4f, 0.3f)
                         .pitch(0.3f), {2.7f, 0.2f}},
                    {P().hip(102).lean(0.15f).chest(0).arms(0.9f, 0.3f, 0.8f, 0.3f).pitch(0.6f), {3.0f, 0.08f}},
                    {P().lean(0.1f).chest(0).arms(2.05f, 2.5f, -0.75f + 0.35f * std::sin(13 * t), 0.3f),
                     {3.45f, 0.25f}},
                    {Pose{}, {4.45f, 0.4f}}},
                   t);
    }
    case 23: {
      const float s5 = std::sin(5 * t), s15 = std::sin(15 * t);
      return chain(Pose{},
                   {{P().lean(0.12f + 0.06f * s5).chest(0).arms(-0.35f, 0.5f, -0.45f, 0.5f).pitch(0.1f), {0, 0.25f}},
                    {P().hip(101).lean(0.28f).chest(0).legs(0.1f, 0.1f, -0.25f, 0.4f).arms(0.7f, 0.4f, 0.6f, 0.4f)
                         .pitch(0.5f), {1.48f, 0.12f}},
                    {P().lean(0.03f * s5 - 0.06f).chest(0).arms(-0.6f, 1.5f, -0.7f, 1.5f).pitch(0.85f),
                     {1.95f, 0.3f}},
                    {P().hip(112).lean(0.5f).chest(0).legs(0.45f, 0.6f, -0.2f, 0.5f)
                         .arms(1.2f + 0.45f * s15, 0.4f, 0.9f - 0.45f * s15, 0.5f).pitch(-0.4f), {4.4f, 0.3f}},
                    {Pose{}, {8.1f, 0.45f}}},
                   t);
    }
    case 25:
      // Both keys close the eyes, so they stay shut through the sudden 0.08 second lunge at 1.3
      // and open only with the return to neutral.
      return chain(Pose{},
                   {{P().lean(-0.22f).chest(0).arms(0.6f, 1.4f, 0.2f, 0.6f).eyes(1).pitch(0.8f), {0, 0.9f}},
                    {P().lean(0.5f).chest(4).legs(0.15f, 0.2f, -0.1f, 0.1f).arms(1.1f, 1.6f, 0.4f, 0.5f).eyes(1)
                         .pitch(0), {1.3f, 0.08f}},
                    {Pose{}, {1.6f, 0.6f}}},
                   t);
    case 27: {
      Pose stoop = figure::stoop_pose;
      stoop.arm1_shoulder = 0.27f, stoop.arm1_elbow = 0.04f, stoop.arm2_shoulder = -0.2f, stoop.arm2_elbow = 0.4f;
      return chain(Pose{},
                   {{stoop, {0, 0.45f}},
                    {P().chest(0).arms(2.2f, 0.9f, -0.1f, 0.3f).pitch(0.4f), {0.85f, 0.4f}},
                    {Pose{}, {2.2f, 0.4f}}},
                   t);
    }
    default: return Pose{};
  }
}

// Curls up, rolls n turns away, peeks out, rolls n turns back and finishes with raised arms. The
// phases last 0.45, 0.8 n, 0.7, 0.8 n and 0.9 seconds, together 6.85 for n = 3. Each phase
// subtracts its length from el, so the order of the blocks matters. With n = 0 both rolls are
// skipped.
RollGagFrame gag_pose(uint8_t n, float t) {
  RollGagFrame f;
  const float D = figure::roll_distance_per_turn();
  const float nf = n;
  auto rolling = [&](float el, bool back) {
    const float d = std::clamp(el / 0.8f, 0.0f, nf);
    // Whole turns are capped at n - 1, so the end of the last turn counts as that turn completed
    // and not as the start of another. For n = 3 and el = 1.2, d is 1.5, k is 1 and p is 0.5: half
    // a turn of angle and an offset of -1.5 D.
    const float k = std::min(std::floor(d), std::max(nf - 1, 0.0f));
    const float fr = std::clamp(d - k, 0.0f, 1.0f);
    // The 15% linear share keeps the figure creeping forward between turns, where the eased part
    // alone would come to a stop.
    const float p = 0.15f * (d - k) + 0.85f * s_(fr);
    f.pose = figure::curl_pose;
    f.weight = 1;
    if (!back) {
      f.angle = -2 * kPi * p;
      f.offset = std::max(-(k + p) * D, -nf * D);
      f.side = -1;
    } else {
      f.angle = 2 * kPi * p;
      f.offset = std::min((k + p) * D - nf * D, 0.0f);
      f.side = 1;
    }
  };
  float el = t;
  if (el < 0.45f) {
    const float w = s_(el / 0.45f);
    f.pose = blend_poses(Pose{}, figure::curl_pose, w);
    f.side = -1;
    f.weight = w;
    return f;
  }
  el -= 0.45f;
  if (el < 0.8f * nf) {
    rolling(el, false);
    return f;
  }
  el -= 0.8f * nf;
  if (el < 0.7f) {
    const float d = el / 0.7f;
    const float w = s_(d / 0.35f) * (1 - s_((d - 0.65f) / 0.35f));
    Pose peek;
    peek.hip_y = 120, peek.lean = 0.45f, peek.bend = 0.2f;
    peek.leg1_hip = 1, peek.leg1_knee = 1.5f, peek.leg2_hip = 0.8f, peek.leg2_knee = 1.3f;
    peek.arm1_shoulder = 1.3f, peek.arm1_elbow = 0.4f, peek.arm2_shoulder = 1.2f, peek.arm2_elbow = 0.4f;
    f.pose = blend_poses(figure::curl_pose, peek, w);
    f.offset = -nf * D;
    // The side changes at the middle of the peek, where the weight is 0, so the switch falls while
    // the figure is fully uncurled.
    f.side = d < 0.5f ? -1.0f : 1.0f;
    f.weight = 1 - w;
    return f;
  }
  el -= 0.7f;
  if (el < 0.8f * nf) {
    rolling(el, true);
    return f;
  }
  el -= 0.8f * nf;
  // Held at 1 once the time is up, so later calls keep returning the neutral pose.
  const float d = std::min(el / 0.9f, 1.0f);
  Pose tada;
  tada.hip_y = 104, tada.lean = -0.05f;
  tada.arm1_shoulder = 2.5f, tada.arm1_elbow = 0.2f, tada.arm2_shoulder = 2.35f, tada.arm2_elbow = 0.2f;
  tada.head_pitch = 0.15f;
  f.pose = blend_poses(blend_poses(figure::curl_pose, tada, s_(d / 0.45f)), Pose{}, s_((d - 0.7f) / 0.3f));
  f.side = 1;
  f.weight = 1 - s_(d / 0.45f);
  return f;
}

// Plays one of five routines that begin seated on an edge; numbers above 4 run as the last one. A
// drop of 50 means seated and 0 means standing. Routine 1 stays at seat_drop, while the others
// write 50 themselves, so that number and the one passed by activity_pose have to change together.
// The legs and the sideways head sway come from ls; lean, bend, arms and the rest of the head are
// reset.
PerchFrame perch_pose(uint8_t routine, float t, const Pose& ls, float seat_drop) {
  PerchFrame out;
  out.drop = seat_drop;
  out.facing = 0;
  Pose seat = ls;
  seat.lean = 0.03f * std::sin(1.6f * t);
  seat.bend = 0.1f;
  seat.arm1_shoulder = 0.2f, seat.arm1_elbow = 0.05f, seat.arm2_shoulder = 0.12f, seat.arm2_elbow = 0.05f;
  seat.head_pitch = 0, seat.head_y = 0;
  switch (routine) {
    case 0: {
      const float u = s_(t / 0.7f);
      out.drop = 50 * (1 - u);
      const float J = s_((t - 0.9f) / 0.3f) * (1 - s_((t - 4.4f) / 0.2f));
      // Starts at 0 when the arm movement does, so the arms leave their resting place smoothly. A
      // full swing takes 0.72 seconds, and the two arms move in opposite directions.
      const float c = kPi * (t - 0.9f) / 0.36f;
      Pose stance = zero().hip(105).chest(2).arms(0.55f + 0.16f * J * std::sin(c), 1.45f,
                                                   0.55f - 0.16f * J * std::sin(c), 1.45f);
      Pose p = blend_poses(seat, stance, u);
      const float U = s_((t - 4.6f) / 0.4f) * (1 - s_((t - 5.75f) / 0.15f));
      p.head_pitch = 0.9f * U;
      p.head_y -= 2 * U;
      const float K = s_((t - 5.9f) / 0.1f) * (1 - s_((t - 6.6f) / 0.4f));
      p.head_x += 3 * std::sin(7 * t) * K;
      p.lean += 0.06f * std::sin(5 * t) * K;
      p.head_y += 3 * s_((t - 5.9f) / 0.05f) * (1 - s_((t - 5.95f) / 0.3f));
      p = blend_poses(p, zero().hip(105).chest(2).arms(0.9f, 1.4f, 0.9f, 1.4f).hy(-1.5f),
                      s_(4 * (t - 7)) * (1 - s_(4 * (t - 7.65f))));
      p = blend_poses(p, zero().hip(105).lean(0.75f).bend(0.3f).chest(2).arms(0.3f, 0.2f, -0.3f, 0.4f)
                             .pitch(-0.3f).hy(2),
                      s_((t - 7.9f) / 0.35f) * (1 - s_((t - 8.6f) / 0.4f)));
      out.pose = p;
      break;
    }
    case 1: {
      Pose p = seat;
      p.hand1_shape = 1;
      const float Y = s_((t - 0.2f) / 0.4f) * (1 - s_((t - 5.6f) / 0.4f));
      // Two short dips of the raised arm, at 0.55 to 0.9 and at 4.95 to 5.3 seconds.
      const float Q = (1 - s_((t - 0.72f) / 0.18f)) * s_((t - 0.55f) / 0.16f) +
                      (1 - s_((t - 5.12f) / 0.18f)) * s_((t - 4.95f) / 0.16f);
      const float F = s_((t - 2.15f) / 0.15f) * (1 - s_((t - 2.35f) / 0.2f));
      const float A = s_((t - 2.8f) / 0.3f) * (1 - s_((t - 4.5f) / 0.3f));
      p.arm1_shoulder = 0.2f + 1.05f * Y + 0.25f * F - 0.3f * Q +
                        A * (1.3f + 0.25f * std::sin(2 * kPi * (t - 2.8f) / 1.8f));
      p.arm1_elbow = 0.05f + 0.85f * Y - 0.6f * A;
      const float R = s_((t - 5.9f) / 0.45f) * (1 - s_((t - 6.9f) / 0.4f));
      p.arm2_shoulder = 0.12f + 2.33f * R;
      p.arm2_elbow = 0.05f + 2.5f * R;
      const float B = s_((t - 5.78f) / 0.08f) * (1 - s_((t - 5.9f) / 0.3f));
      p.head_pitch = 0.4f * B;
      p.head_y = -3 * B;
      p.head_x += 2.5f * std::sin(7 * t) * s_((t - 5.8f) / 0.1f) * (1 - s_((t - 6.6f) / 0.3f));
      const float w = s_((t - 7.2f) / 0.3f) * (1 - s_((t - 8.1f) / 0.3f));
      // Draws both arms from wherever the gestures above have left them to one common position and
      // back again. It has to follow those gestures, because it works on their result.
      p.arm1_shoulder += (0.85f - p.arm1_shoulder) * w;
      p.arm1_elbow += (1.35f - p.arm1_elbow) * w;
      p.arm2_shoulder += (0.85f - p.arm2_shoulder) * w;
      p.arm2_elbow += (1.35f - p.arm2_elbow) * w;
      out.pose = p;
      break;
    }
    case 2: {
      const float St = s_(t / 0.6f) * (1 - s_(2 * (t - 5.4f)));
      out.drop = 50 * (1 - St);
      out.facing = -s_(2 * (t - 0.3f)) * (1 - s_((t - 5.8f) / 0.6f));
      const float F = s_((t - 0.6f) / 0.3f) * (1 - s_((t - 1.9f) / 0.15f));
      // The standing action is composed on its own and only then mixed with the seat by St. Rising
      // and sitting down thus need no keys of their own, and the drop follows the same weight.
      Pose body = Pose{};
      body = blend_poses(body, zero().hip(105).chest(2).arms(1 + 0.12f * std::sin(9 * t) * F, 1.5f,
                                                             0.95f - 0.12f * std::sin(9 * t) * F, 1.55f)
                                   .pitch(-0.4f).hands(4, 4),
                         F);
      body = blend_poses(body, zero().hip(105).lean(-0.12f).chest(2).arms(2.7f, 0.9f, 0.6f, 0.4f),
                         s_((t - 1.9f) / 0.32f) * (1 - s_((t - 2.3f) / 0.3f)));
      body = blend_poses(body, zero().hip(105).lean(0.25f).chest(2).legs(0.35f, 0.2f, -0.3f, 0.1f)
                                   .arms(1.35f, 0.1f, -0.5f, 0.3f),
                         s_((t - 2.3f) / 0.34f) * (1 - s_((t - 2.75f) / 0.55f)));
      Pose watch = Pose{};
      watch.head_pitch = 0.35f;
      watch.head_x = -2;
      body = blend_poses(body, watch, s_((t - 3.2f) / 0.4f) * (1 - s_((t - 5.3f) / 0.1f)));
      Pose p = blend_poses(seat, body, St);
      const float H = s_((t - 5.4f) / 0.08f) * (1 - s_((t - 5.6f) / 0.4f));
      p.lean -= 0.25f * H;
      p.head_y -= 3 * H;
      p.head_x += 3 * std::sin(7 * t) * s_((t - 5.4f) / 0.1f) * (1 - s_((t - 6.2f) / 0.4f));
      const float cw = s_((t - 6) / 0.3f) * (1 - s_((t - 7.9f) / 0.4f));
      p.arm1_shoulder += (2.75f + 0.08f * std::sin(8 * t) - p.arm1_shoulder) * cw;
      p.arm1_elbow += (2.2f - p.arm1_elbow) * cw;
      out.pose = p;
      break;
    }
    case 3: {
      const float D = s_((t - 0.2f) / 1.8f) * (1 - s_((t - 2.2f) / 0.15f));
      const float N = s_((t - 1.15f) / 0.03f) * (1 - s_((t - 1.2f) / 0.15f));
      Pose doze = seat;
      doze.lean += 0.25f * D;
      doze.bend += 0.2f * D;
      doze.head_y = 6 * D - 3 * N;
      doze.eyes_closed = D * (1 - N);
      const float k6 = std::sin(6.5f * t);
      Pose hang = zero().hip(105).lean(0.05f).chest(2)
                      .legs(0.25f + 0.35f * k6, 0.4f + 0.3f * std::max(0.0f, k6), 0.2f - 0.35f * k6,
                            0.4f + 0.3f * std::max(0.0f, -k6))
                      .arms(kPi - 0.12f, 0.08f, kPi - 0.12f, 0.08f).pitch(0.6f).hands(1, 1);
      Pose pull = zero().hip(105).lean(0.25f).chest(2).legs(0.9f, 1.3f, 0.1f, 0.3f)
                      .arms(kPi - 0.6f, -1.9f, kPi - 0.6f, -1.9f).pitch(0.3f).hands(1, 1);
      Pose p;
      // Only two poses are mixed at a time. The cuts are seamless because each mix has finished
      // before the next starts: the hang is complete at 2.65 and the pull at 5.9.
      if (t < 5.3f)
        p = blend_poses(doze, hang, s_((t - 2.2f) / 0.45f));
      else if (t < 5.9f)
        p = blend_poses(hang, pull, s_((t - 5.3f) / 0.6f));
      else
        p = blend_poses(pull, seat, s_((t - 5.9f) / 0.6f));
      const float G = s_((t - 6.6f) / 0.3f) * (1 - s_((t - 8.7f) / 0.3f));
      p.head_x += t < 7.8f ? -4 * G : 4 * G;
      out.facing = 0.4f * std::sin(2.6f * t) * s_((t - 2.7f) / 0.3f) * (1 - s_((t - 5.1f) / 0.3f));
      if (t >= 2.2f) {
        // Works out where the hands are: from the hip up two trunk halves of 22, then along arm
        // parts of 22 and 20, with y growing downwards. The drop h puts the higher hand at 165, so
        // the hands stay in place while the body swings and pulls up. In the hang the shoulder is
        // at about 61 and the hands at 19, which gives a drop of about 146.
        const float ys = p.hip_y - 22 * std::cos(p.lean + p.bend / 2) - 22 * std::cos(p.lean - p.bend / 2);
        const float y1 = ys + 22 * std::cos(p.arm1_shoulder) + 20 * std::cos(p.arm1_shoulder + p.arm1_elbow);
        const float y2 = ys + 22 * std::cos(p.arm2_shoulder) + 20 * std::cos(p.arm2_shoulder + p.arm2_elbow);
        const float h = 165 - std::min(y1, y2);
        // Uses the same windows as the pose mixes above, so body and hands travel together when
        // the figure slips down and sits again.
        out.drop = t < 5.9f ? 50 + s_((t - 2.2f) / 0.45f) * (h - 50) : h + s_((t - 5.9f) / 0.6f) * (50 - h);
      }
      out.pose = p;
      break;
    }
    default: {
      const float L = s_(2 * (t - 2.4f));
      Pose s2 = seat;
      s2.head_pitch += 0.15f * L;
      s2.head_x += 3.5f * L;
      const float k22 = std::sin(22 * t);
      Pose fright = zero().hip(105).chest(2).legs(0.15f, 0.25f, -0.15f, 0.25f)
                        .arms(kPi - 0.55f + 0.25f * k22, 0.5f + 0.3f * k22, kPi - 0.55f - 0.25f * k22,
                              0.5f - 0.3f * k22)
                        .hx(2.2f * std::sin(31 * t)).hair(1);
      Pose crouch = zero().hip(124).lean(0.45f).chest(2).legs(1.0f, 1.7f, 0.85f, 1.6f)
                        .arms(-0.5f, 0.4f, -0.7f, 0.4f).hair(1);
      Pose p = blend_poses(blend_poses(s2, fright, s_((t - 3.2f) / 0.22f)), crouch, s_((t - 4.15f) / 0.35f));
      // Stands up in 0.22 seconds with a hop of up to 14 on top, so the drop is briefly negative
      // and the figure is above the edge.
      out.drop = 50 * (1 - s_((t - 3.2f) / 0.22f)) - 14 * s_((t - 3.2f) / 0.15f) * (1 - s_((t - 3.4f) / 0.3f));
      out.pose = p;
      break;
    }
  }
  return out;
}

Pose roof_flood_pose(float t) {
  // The first two factors vary slowly and the last one swings the knee, so the swinging swells and
  // dies down. Each factor peaks at 1, which limits J1 to 0.42 either way. J2 is the same formula
  // with shifted phases, so the legs do not move in step.
  const float J1 = 0.42f * (0.6f + 0.4f * std::sin(0.071f * t)) * (0.5f + 0.5f * std::sin(0.23f * t)) *
                   (0.8f * std::sin(2.3f * t) + 0.2f * std::sin(3.7f * t));
  const float J2 = 0.42f * (0.6f + 0.4f * std::sin(0.071f * t + 1.7f)) * (0.5f + 0.5f * std::sin(0.23f * t + 5.27f)) *
                   (0.8f * std::sin(2.3f * t + 8.5f) + 0.2f * std::sin(3.7f * t + 3.4f));
  Pose p;
  p.hip_y = 105;
  p.body_x = 0;
  p.lean = -0.1f + 0.012f * std::sin(1.3f * t);
  p.bend = 0.28f + 0.036f * std::sin(1.3f * t);
  p.chest = 0;
  p.leg1_hip = 1.45f;
  p.leg1_knee = 1.45f + J1;
  p.leg2_hip = 1.32f;
  p.leg2_knee = 1.32f + J2;
  p.arm1_shoulder = -0.38f, p.arm1_elbow = 0.06f;
  p.arm2_shoulder = -0.5f, p.arm2_elbow = 0.06f;
  p.eyes_closed = 0, p.thinking = 0;
  // The head lifts only while the sine is above 0.6, roughly 14 of every 48 seconds, and by no
  // more than 0.25 * 0.4 = 0.1.
  p.head_pitch = 0.08f + 0.25f * std::max(0.0f, std::sin(0.13f * t) - 0.6f);
  p.head_x = 3 * std::sin(0.09f * t + 1);
  p.head_y = 0, p.foot1_angle = 0, p.foot2_angle = 0, p.hair_up = 0;
  p.hand1_shape = p.hand2_shape = 0;
  return p;
}

// Chooses the pose by kind; unknown kinds, and 12 and 13, give the neutral pose. sub matters only
// to kinds 2, 31, 32 and 33.
Pose activity_pose(uint8_t kind, uint8_t sub, float t) {
  const float sn = std::sin(9 * t);
  switch (kind) {
    // The swinging leg of the sit and the breathing of the sleep run on harmonics of the figure's cycle (every 2 s
    // and every 4 s), so a rest comes back to the same pictures before it ends.
    case 0:
      return P().hip(143).bx(-8).lean(-0.12f).chest(0)
          .legs(1.55f, 0.6f + 0.2f * std::max(0.0f, std::sin(figure::figure_harmonic(2) * t)), 1.45f, 0.5f)
          .arms(0.3f, 0.3f, 0.25f, 0.3f);
    case 1:
      return P().hip(152 + 0.8f * std::sin(figure::figure_harmonic(1) * t)).bx(18).lean(-kPi / 2).chest(0)
          .legs(2.2f, 1.9f, 2.1f, 1.8f).arms(1.4f, 0, 1.5f, 0.1f).eyes(1);
    case 2: return dance_pose(sub, t);
    case 3: return P().arms(2.6f + 0.35f * sn, 0.5f, -0.1f, 0.3f);
    case 4:
      return P().hip(103).lean(-0.1f).bend(-0.5f).chest(0)
          .arms(3 + 0.1f * std::sin(3 * t), 0, 3 - 0.1f * std::sin(3 * t), 0).eyes(1);
    case 5:
      return P().hip(107).bx(-3).lean(-0.15f + 0.01f * std::sin(1.5f * t)).chest(0).legs(0.35f, 0.15f, 0.15f, 0)
          .arms(0.15f, 1.75f, 0.93f, 2.59f).front(1);
    case 6: return P().lean(-0.06f).chest(0).arms(-0.69f, 0.85f, -0.6f, 0.8f);
    case 7:
      return P().hip(101).bx(3 * std::sin(2.2f * t)).lean(-0.04f).bend(-0.18f).chest(0)
          .arms(1.93f, 1.5f, -0.6f, 0.8f).pitch(1).hx(1.5f * std::sin(2.2f * t));
    case 8:
      return P().hip(103).lean(-0.05f).chest(0).arms(1.93f, 1.5f, -0.6f, 0.8f).pitch(0.3f)
          .hx(1.5f * std::sin(2 * t));
    case 9:
      return P().lean(0.08f * sn).chest(0).legs(0.15f, 0.2f, -0.15f, 0.2f)
          .arms(1.5f + 0.25f * sn, 0.1f, -1.5f + 0.25f * sn, 0.1f);
    case 10: {
      const float E = s_(t / 0.2f) * (1 - s_((t - 1.35f) / 0.35f));
      const float w = std::sin(5.5f * t);
      return P().hip(105 + 7 * E).lean(0.2f * E * w).bend(-0.1f * E).chest(2 * E * w)
          .legs(0.3f * E, 0.5f * E, -0.3f * E, 0.5f * E)
          .arms(1.2f + 1.2f * E * std::sin(11 * t), 0.15f, -1.2f + 1.2f * E * std::sin(11 * t + 2.5f), 0.15f)
          .pitch(-0.3f * E).hx(2.5f * E * w);
    }
    case 11: {
      const float F = s_(t / 0.45f);
      // A landing bounce that fades to nothing at 0.9 seconds. The absolute value keeps it on one
      // side, so the hip only ever moves up from its height.
      const float h = t < 0.9f ? 3 * (1 - t / 0.9f) * std::fabs(sn) : 0;
      Pose p = P().hip(105 - h).lean(0.02f * std::sin(2.2f * t) + 0.06f * F).bend(-0.05f * F).chest(F)
                   .legs(0.18f * F, 0.1f, -0.12f * F, 0.1f)
                   .arms(0.1f + 1.45f * F + 0.07f * std::sin(2.2f * t), 0.1f + 0.05f * F, 0.1f + 0.25f * F,
                         0.2f + 1.7f * F)
                   .pitch(0.12f * F).hx(2.5f * F);
      p.hand2_shape = 1;
      return p;
    }
    case 12:
    case 13: return Pose{};
    case 14: return ledge_sit_pose(t);
    // Holds the high position for 0.8 seconds, then repeats every 1.2: down for 0.5, up for 0.5
    // and a rest of 0.2. At t = 2.5 the remainder of 1.7 is 0.5, the lowest point.
    case 15: {
      if (t < 0.8f) return figure::push_up_high_pose;
      const float v = std::fmod(t - 0.8f, 1.2f);
      if (v < 0.5f) return blend_poses(figure::push_up_high_pose, figure::push_up_low_pose, s_(2 * v));
      if (v < 1.0f) return blend_poses(figure::push_up_high_pose, figure::push_up_low_pose, 1 - s_(2 * (v - 0.5f)));
      return figure::push_up_high_pose;
    }
    case 16: {
      const float s4 = std::sin(4 * t);
      return P().bx(4 * s4).lean(-0.15f * s4).chest(0).legs(0.2f, 0.15f, -0.2f, 0.15f)
          .arms(1.2f + 0.3f * s4, 0.4f, -1 + 0.3f * s4, 0.4f);
    }
    case 17: return figure::solve_arm_reach(false, t, 10);
    case 18: {
      const float s5 = std::sin(5 * t);
      return P().hip(141).lean(0.9f).legs(1.2f, 2.4f, 1.1f, 2.2f).arms(0.9f + 0.35f * s5, 0.6f, 0.9f - 0.35f * s5, 0.6f);
    }
    case 19: return figure::pose_for_drawing(t);
    case 20: return P().hip(109).lean(0.12f).chest(0).legs(0.3f, 0.55f, 0.25f, 0.5f).arms(0.6f, 2.2f, 0.5f, 2.2f);
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28: return idle_act_pose(kind, t);
    case 29: return P().chest(0).arms(2.18f, 2.46f, -0.4f, 1.2f);
    case 30: return long_seat_pose(t);
    case 31: return act_gesture_pose(sub, t);
    // Here sub is the number of turns. Only the pose is passed on, so a caller that also has to
    // move and rotate the figure needs the frame from gag_pose itself; the same holds for
    // perch_pose and its drop and facing.
    case 32: return gag_pose(sub, t).pose;
    case 33: return perch_pose(std::min<uint8_t>(sub, 4), t, ledge_sit_pose(t), 50).pose;
    default: return Pose{};
  }
}

}  // namespace zeppik::life
