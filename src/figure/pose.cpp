/*
 * Holds the fixed poses, blends between them, and converts between joint angles and joint
 * positions. Angles are in radians from straight down, y grows downward, and a facing factor
 * mirrors x. Positions come from figure_joints, which the foot planting and the bounds for rolling
 * build on; solve_limb and solve_arm_reach go the other way, from a target point to angles.
 * Blending treats a pose as a plain run of floats followed by the hand shapes, so the layout of
 * Pose matters here.
 */
#include "src/figure/pose.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace zeppik::figure {

// blend_poses copies the first kFloats floats as raw memory. A float added without raising
// kFloats, or another type placed among them, must stop the build here rather than blend the wrong
// bytes.
static_assert(offsetof(Pose, hand1_shape) == Pose::kFloats * sizeof(float), "floats first, packed");

// Fields without a parameter, such as the head, eyes, feet and hand shapes, keep the defaults of
// Pose. Each limb gives its upper joint first, then its bend.
Pose make_pose(float hip_y, float body_x, float lean, float bend, float chest, float l1h, float l1k, float l2h,
               float l2k, float a1s, float a1e, float a2s, float a2e) {
  Pose p;
  p.hip_y = hip_y;
  p.body_x = body_x;
  p.lean = lean;
  p.bend = bend;
  p.chest = chest;
  p.leg1_hip = l1h;
  p.leg1_knee = l1k;
  p.leg2_hip = l2h;
  p.leg2_knee = l2k;
  p.arm1_shoulder = a1s;
  p.arm1_elbow = a1e;
  p.arm2_shoulder = a2s;
  p.arm2_elbow = a2e;
  return p;
}

namespace {
Pose with_tilt(Pose p, float head_pitch) {
  p.head_pitch = head_pitch;
  return p;
}
Pose curled() {
  Pose p = make_pose(128, 0, 0.62f, 0.95f, 0, 1.5f, 2.62f, 1.38f, 2.58f, -0.35f, 1.0f, -0.45f, 1.0f);
  p.eyes_closed = 0.6f;
  p.head_pitch = -0.4f;
  p.head_y = 6;
  p.hand1_shape = p.hand2_shape = 1;
  return p;
}
}  // namespace

const Pose neutral_pose{};
const Pose idle_base_pose = with_tilt(Pose{}, 0.15f);
// The two climbing poses are one pose with the limbs swapped: leg 1 and arm 1 here hold the
// numbers of leg 2 and arm 2 in the next. Change them together.
const Pose climb_pose_a = make_pose(105, 0, 0, 0, 4, 0.85f, 1.18f, 0.15f, 0.25f, 2.9f, 0.03f, 1.73f, 1.92f);
const Pose climb_pose_b = make_pose(105, 0, 0, 0, 4, 0.15f, 0.25f, 0.85f, 1.18f, 1.73f, 1.92f, 2.9f, 0.03f);
const Pose stoop_pose = make_pose(141, 0, 0.9f, 0, 2, 1.2f, 2.4f, 1.1f, 2.2f, 0.2f, 0, -0.1f, 0.6f);
const Pose kick_windup_pose = make_pose(105, -8, -0.15f, -0.1f, 0, 0.9f, 1.7f, -0.1f, 0.1f, 0.9f, 1.2f, -0.6f, 0.5f);
const Pose kick_pose = make_pose(105, -15, -0.35f, -0.2f, 0, 1.45f, 0, -0.15f, 0.05f, 1.3f, 0.3f, -0.7f, 0.2f);
const Pose crouch_pose = make_pose(118, 0, 0.3f, 0, 0, 0.7f, 1.4f, 0.75f, 1.4f, -0.6f, 0.3f, -0.8f, 0.3f);
const Pose jump_kick_pose = make_pose(105, -15, -0.35f, 0, 0, 1.45f, 0, 0.4f, 1.9f, 1.6f, 0.3f, -0.7f, 0.2f);
const Pose lift_overhead_pose = make_pose(105, 0, -0.05f, 0, 0, 0.12f, 0.1f, -0.12f, 0.1f, 3.0f, 0.1f, 3.05f, 0.1f);
const Pose lift_crouch_pose = make_pose(118, 0, 0.1f, 0, 0, 0.7f, 1.4f, 0.75f, 1.4f, 2.9f, 0.4f, 2.95f, 0.4f);
const Pose lift_press_pose = make_pose(105, 0, -0.05f, 0, 0, 0.3f, 0.5f, -0.1f, 0.3f, 3.05f, 0.05f, 3.1f, 0.05f);
const Pose hop_tuck_pose = make_pose(100, 0, 0.15f, 0, 2, 1.0f, 1.9f, 0.7f, 1.7f, 2.5f, 0.3f, 2.0f, 0.4f);
const Pose dive_pose = make_pose(110, -12, 1.35f, 0, 0, -1.35f, 0.1f, -1.25f, 0.2f, 2.05f, 0, -1.0f, 0.3f);
const Pose look_up_pose = with_tilt(Pose{}, 0.15f);
const Pose drive_seat_pose = make_pose(130, 0, 0.35f, 0, 0, 1.3f, 2.5f, 0.9f, 2.3f, 0.7f, 1.4f, 0.5f, 1.5f);
const Pose drive_jump_high_pose = make_pose(105, 0, 0, 0, 2, 0.7f, 1.3f, -0.2f, 1.3f, 2.7f, 0.2f, 2.3f, 0.2f);
const Pose drive_jump_low_pose = make_pose(105, 0, 0, 0, 2, 0.4f, 0.7f, -0.1f, 0.5f, 1.9f, 0.3f, 1.5f, 0.3f);
const Pose wave_up_pose = make_pose(105, 0, 0, 0, 0, 0, 0, 0, 0, 2.4f, 0.2f, -0.1f, 0.3f);
// A leg angle of minus the lean points the legs exactly opposite to the torso, so with no bend and
// straight knees the body forms one line. The low pose does the same with 1.4.
const Pose push_up_high_pose = make_pose(137.2f, -8.5f, 1.17f, 0, 0, -1.17f, 0, -1.17f, 0, -0.3f, 0.86f, -0.3f, 0.86f);
const Pose push_up_low_pose = make_pose(149.5f, -8.5f, 1.4f, 0, 0, -1.4f, 0, -1.4f, 0, -0.81f, 2.34f, -0.81f, 2.34f);
const Pose curl_pose = curled();

// Input outside 0 to 1 is held at the ends, and the slope is zero there, so motions start and stop
// softly. For example 0.25 gives 0.15625.
float smoothstep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// A product, so if the fall starts before the rise has ended the peak stays below 1. Both lengths
// must be above zero, since a zero one gives 0 / 0 at its own start.
float fade_window(float t, float in_len, float out_start, float out_len) {
  return smoothstep(t / in_len) * (1 - smoothstep((t - out_start) / out_len));
}

// t is not clamped, so values outside 0 to 1 carry the floats beyond either pose.
Pose blend_poses(const Pose& a, const Pose& b, float t) {
  float fa[Pose::kFloats], fb[Pose::kFloats], out[Pose::kFloats];
  std::memcpy(fa, &a, sizeof fa);
  std::memcpy(fb, &b, sizeof fb);
  for (std::size_t i = 0; i < Pose::kFloats; ++i) out[i] = fa[i] + (fb[i] - fa[i]) * t;
  Pose r = (t < 0.5f) ? a : b;  // NaN compares false: the hands then come from b
  // Overwrites just the leading floats; the hand shapes behind them cannot be mixed and stay those
  // of the pose picked above.
  std::memcpy(static_cast<void*>(&r), out, sizeof out);
  return r;
}

// The height of the lower foot in the neutral pose with the hip at 105, worked out on the first
// call and kept.
float rest_foot_line() {
  static const float line = [] {
    const FigureJoints j = figure_joints(neutral_pose, SEGMENT_LENGTHS, 1, 75, 105);
    return std::max(j.foot1.y, j.foot2.y);
  }();
  return line;
}

// Raises the hip when a foot would sink below the resting line, and leaves a pose whose feet are
// above it alone, so jumps are not pulled down. Foot height follows hip height one to one: a foot
// 4 too low takes 4 off hip_y and lands on the line.
Pose plant_feet(const Pose& pose) {
  const float rest = rest_foot_line();
  const FigureJoints j = figure_joints(pose, SEGMENT_LENGTHS, 1, 75, pose.hip_y);
  float lower;
  // A NaN foot is passed over in favour of the other. If both are NaN, d is NaN, the test below
  // fails and the pose comes back unchanged.
  if (std::isnan(j.foot1.y))
    lower = j.foot2.y;
  else if (std::isnan(j.foot2.y))
    lower = j.foot1.y;
  else
    lower = std::max(j.foot1.y, j.foot2.y);
  const float d = lower - rest;
  Pose out = pose;
  if (d > 0) out.hip_y -= d;
  return out;
}

// Rises until 0.35, holds the raised arm until 0.9 and is back to neutral from 1.3 on.
Pose pose_for_drawing(float t) {
  const float w = smoothstep(t / 0.35f) * (1 - smoothstep((t - 0.9f) / 0.4f));
  return blend_poses(neutral_pose, wave_up_pose, w);
}

// Walks outward from the hip, each joint placed from the one before. The hip height is the
// argument, not p.hip_y, while body_x is still taken from the pose.
FigureJoints figure_joints(const Pose& p, const LimbLengths& L, float s, float hip_x, float hip_y) {
  FigureJoints j;
  j.hip = {hip_x + p.body_x * s, hip_y};
  // The bend is split evenly about the lean. With lean 0.62 and bend 0.95 the lower torso stands
  // at 0.145 and the upper at 1.095.
  const float a1 = p.lean - p.bend / 2, a2 = p.lean + p.bend / 2;
  j.mid_torso = j.hip + Vec2{s * (L.lower_torso * std::sin(a1) + p.chest / 2), -L.lower_torso * std::cos(a1)};
  j.shoulder = j.mid_torso + Vec2{s * (L.upper_torso * std::sin(a2) + p.chest / 2), -L.upper_torso * std::cos(a2)};
  // The knee bend is subtracted where the elbow bend below is added, so positive values fold shins
  // back and forearms forward. Hip 1.2 with knee 2.4 sends the thigh 1.2 forward and the shin 1.2
  // back.
  auto leg = [&](float h, float k, Vec2& knee, Vec2& foot) {
    knee = j.hip + Vec2{s * L.thigh * std::sin(h), L.thigh * std::cos(h)};
    foot = knee + Vec2{s * L.shin * std::sin(h - k), L.shin * std::cos(h - k)};
  };
  auto arm = [&](float a, float e, Vec2& elbow, Vec2& hand) {
    elbow = j.shoulder + Vec2{s * L.upper_arm * std::sin(a), L.upper_arm * std::cos(a)};
    hand = elbow + Vec2{s * L.forearm * std::sin(a + e), L.forearm * std::cos(a + e)};
  };
  leg(p.leg1_hip, p.leg1_knee, j.knee1, j.foot1);
  leg(p.leg2_hip, p.leg2_knee, j.knee2, j.foot2);
  arm(p.arm1_shoulder, p.arm1_elbow, j.elbow1, j.hand1);
  arm(p.arm2_shoulder, p.arm2_elbow, j.elbow2, j.hand2);
  return j;
}

// Finds the angles that bring the end of a two-part limb, a then b, from root r to target t. The
// bend is returned as a positive amount on either side: with flip set it suits the subtracting
// knee of figure_joints, without it the adding elbow.
LimbSolution solve_limb(bool flip, float rx, float ry, float tx, float ty, float a, float b, float max_bend,
                        float s) {
  constexpr float kPi = 3.14159265358979f;
  LimbSolution r;
  // The tiny floor keeps the divisions by d below from meeting zero when the target lies on the
  // root.
  const float d = std::max(std::hypot(tx - rx, ty - ry), 0.0001f);
  const float base = std::atan2((tx - rx) * s, ty - ry);
  if (d >= a + b) {
    r.angle = base;
    r.bend = 0;
    r.reached = d <= a + b + 0.01f;
    return r;
  }
  // The shortest reach, by the law of cosines with the joint at max_bend. For a = 22, b = 20 and a
  // quarter turn it is the root of 884, about 29.7.
  const float m = std::sqrt(std::max(0.0f, a * a + b * b - 2 * a * b * std::cos(kPi - max_bend)));
  // Too close: the limb folds as far as it may and still aims at the target, but its end stops m
  // from the root, so it counts as reached only within 0.01.
  if (d <= m) {
    const float A = std::acos(std::clamp((a * a + m * m - b * b) / (2 * a * m), -1.0f, 1.0f));
    r.angle = flip ? base + A : base - A;
    r.bend = max_bend;
    r.reached = d >= m - 0.01f;
    return r;
  }
  const float A = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f));
  const float E = std::acos(std::clamp((a * a + b * b - d * d) / (2 * a * b), -1.0f, 1.0f));
  r.angle = flip ? base + A : base - A;
  r.bend = std::clamp(kPi - E, 0.0f, max_bend);
  r.reached = true;
  return r;
}

namespace {
struct Placed {
  FigureJoints j;
  Vec2 head;
};
Placed place_for_bounds(const Pose& pose, float s, float box_w) {
  Placed pl;
  pl.j = figure_joints(pose, SEGMENT_LENGTHS, s, box_w / 2 + pose.body_x * s, pose.hip_y);
  Vec2 dir = pl.j.shoulder - pl.j.mid_torso;
  const float len = std::hypot(dir.x, dir.y);
  // When shoulder and mid torso coincide the direction stays zero, which avoids a division by zero
  // and leaves the head at the shoulder plus head_y.
  if (len > 0) dir = dir * (1 / len);
  pl.head = pl.j.shoulder + dir * 20 + Vec2{0, pose.head_y};
  return pl;
}
}  // namespace

// The centre is the plain average of eight joints, and the radius reaches the farthest of them
// plus an allowance for the body's thickness there. Elbows and hands are left out, so a stretched
// arm may stick out of the circle.
FigureBounds figure_bounds(const Pose& pose, float s, float box_w, float box_h) {
  const Placed pl = place_for_bounds(pose, s, box_w);
  const FigureJoints& j = pl.j;
  const Vec2 pts[8] = {j.knee1, j.knee2, j.foot1, j.foot2, j.hip, j.mid_torso, j.shoulder, pl.head};
  Vec2 c{0, 0};
  for (const Vec2& p : pts) c = c + p;
  c = c * (1.0f / 8);
  auto dist = [&](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y); };
  float r = dist(j.hip) + 9;
  r = std::max(r, dist(j.mid_torso) + 10);
  r = std::max(r, dist(j.shoulder) + 9);
  r = std::max(r, dist(pl.head) + 13);
  for (Vec2 p : {j.knee1, j.knee2, j.foot1, j.foot2}) r = std::max(r, dist(p) + 6);
  return {c.x, c.y, r};
}

// The shift that keeps a turning figure centred in its box with its lowest part on the floor,
// faded by the weight. A weight that is zero, negative or NaN gives no shift. With the lowest part
// at 180, the floor at 170 and weight 0.5, dy is -5.
Vec2 tumble_offset(const Pose& pose, const RollRotation& rot, float box_w, float box_h, float floor_y) {
  if (!(rot.weight > 0)) return {0, 0};
  const FigureBounds b = figure_bounds(pose, rot.x_scale, box_w, box_h);
  const Placed pl = place_for_bounds(pose, rot.x_scale, box_w);
  const float cx0 = box_w / 2, c = std::cos(rot.angle), sn = std::sin(rot.angle);
  // The height of a point after turning about (box_w / 2, 100), the pivot of the figure's tilt.
  // The allowances added below repeat those in figure_bounds and should change with them.
  auto ry = [&](Vec2 p) { return (p.y - 100) * c + (p.x - cx0) * sn + 100; };
  const FigureJoints& j = pl.j;
  float lowest = ry(j.foot1) + 6;
  lowest = std::max(lowest, ry(j.foot2) + 6);
  lowest = std::max(lowest, ry(j.knee1) + 6);
  lowest = std::max(lowest, ry(j.knee2) + 6);
  lowest = std::max(lowest, ry(j.hip) + 9);
  lowest = std::max(lowest, ry(j.mid_torso) + 10);
  lowest = std::max(lowest, ry(j.shoulder) + 9);
  lowest = std::max(lowest, ry(pl.head) + 13);
  // The bracket is how far the turn carries the centre of the bounds sideways from the box centre;
  // negating it brings the centre back.
  const float dx = -((b.cx - cx0) * c - (b.cy - 100) * sn) * rot.weight;
  const float dy = (floor_y - lowest) * rot.weight;
  return {dx, dy};
}

// The circumference of a circle with 0.9 of the curled pose's radius, so a full turn matches the
// ground covered.
float roll_distance_per_turn() {
  return figure_bounds(curl_pose, 1, 150, 170).radius * 0.9f * 2 * 3.14159265358979f;
}

SignboardHold arm_path_point(bool resting, float t, float d) {
  constexpr float kPi = 3.14159265358979f;
  float sway = 0, bob = 0.5f, wobble = 1;
  if (!resting) {
    const float f = 2 * kPi * t;
    bob = 0.5f - 0.5f * std::cos(1.15f * f);
    sway = std::sin(f / 2);
    const float w = std::max(0.0f, std::sin(f / 3.4f));
    wobble = 1 + 0.6f * w * w;
  }
  const float rise = smoothstep(std::clamp(2 * t, 0.0f, 1.0f));
  const float fall = smoothstep(std::clamp((t - (d - 0.45f)) / 0.45f, 0.0f, 1.0f));
  SignboardHold h;
  h.tilt = 0.12f * sway * wobble;
  h.hip_y = 105 - 6 * bob;
  h.body_x = 3 * sway;
  // The sine adds a swell on the way from 0.7 to 1, 0.92 at the halfway point, without passing 1.
  h.scale = 0.7f + 0.3f * rise + 0.07f * std::sin(kPi * rise);
  h.weight = rise * (1 - fall);
  const float g = -76 - 11 * bob;
  const float half = 64 * h.scale + 34;
  const float c = std::cos(h.tilt), s = std::sin(h.tilt);
  // Turns a point about (0, g), midway between the grips, then adds the body's sway. Heights are
  // measured from the standing hip level of 105.
  auto turn = [&](Vec2 p) {
    const float dx = p.x, dy = p.y - g;
    return Vec2{dx * c - dy * s + h.body_x, g + dx * s + dy * c};
  };
  h.back_grip = turn({-13, g});
  h.front_grip = turn({13, g});
  // The anchor rides 46 lower at weight 0 and climbs into place as the weight reaches 1.
  h.anchor = turn({0, g - half + 46 * (1 - h.weight)});
  return h;
}

// Places the body from the hold, then solves each arm to its grip. The torso is kept upright
// because the arm solving counts on the shoulder being straight above the hip.
Pose solve_arm_reach(bool resting, float t, float duration) {
  const SignboardHold h = arm_path_point(resting, t, duration);
  Pose p{};
  p.hip_y = h.hip_y;
  p.body_x = h.body_x;
  p.lean = p.bend = p.chest = 0;
  p.leg1_hip = p.leg1_knee = p.leg2_hip = p.leg2_knee = 0;
  p.arm1_shoulder = p.arm1_elbow = p.arm2_shoulder = p.arm2_elbow = 0;
  p.head_pitch = 0.2f;
  p.foot1_angle = p.foot2_angle = -(105 - p.hip_y) / 12;
  p.hand1_shape = p.hand2_shape = 1;
  auto solve = [&](Vec2 grip, bool near_arm, float& shoulder, float& elbow) {
    // The grip relative to the shoulder, taken as 44 above the hip. At rest the front grip (13,
    // -81.5) with the hip at 102 gives (13, -34.5), about 36.9 away.
    const float dx = grip.x - h.body_x, dy = grip.y - (h.hip_y - 105) + 44;
    // The arm parts are 22 and 20 long, so distances from 2 to 42 can be reached. The limits stay
    // inside that and keep the divisions by r clear of zero.
    const float r = std::clamp(std::hypot(dx, dy), 3.0f, 41.5f);
    const float base = std::atan2(dx, dy);
    const float A = std::acos(std::clamp((r * r + 22 * 22 - 20 * 20) / (44 * r), -1.0f, 1.0f));
    const float B = std::acos(std::clamp((r * r + 20 * 20 - 22 * 22) / (40 * r), -1.0f, 1.0f));
    // Both branches reach the same kind of point with mirrored elbows. The front arm at rest comes
    // out near 3.26 at the shoulder and -1.0 at the elbow.
    if (near_arm) {
      shoulder = base + A;
      elbow = -(A + B);
    } else {
      shoulder = base - A;
      elbow = A + B;
    }
  };
  solve(h.front_grip, true, p.arm1_shoulder, p.arm1_elbow);
  solve(h.back_grip, false, p.arm2_shoulder, p.arm2_elbow);
  return p;
}

}  // namespace zeppik::figure
