/*
 * Computes the pose of each gesture from its number and the seconds since it began. There are two
 * separate numberings: act_gesture_pose serves the g_ constants, with their names, durations and
 * faces in matching tables, and gesture_pose serves a plain list from 0 to 12. Both start from
 * base() and overwrite what the gesture needs, setting arms either by joint angles or through
 * reach, which solves them from a hand position. Nothing is kept between calls, so a pose can be
 * asked for at any time and in any order.
 */
#include <algorithm>
#include <cmath>

#include "src/life/poses.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
using figure::fade_window;
float s_(float x) { return figure::smoothstep(x); }
float frac(float x) { return x - std::floor(x); }

// The gesture base: neutral values with torso shift 0 and both arms at rest.
Pose base() {
  Pose p;
  p.chest = 0;
  return p;
}
void arm1(Pose& p, float s, float e) {
  p.arm1_shoulder = s;
  p.arm1_elbow = e;
}
void arm2(Pose& p, float s, float e) {
  p.arm2_shoulder = s;
  p.arm2_elbow = e;
}
void arm1(Pose& p, ArmAngles a) { arm1(p, a.shoulder, a.elbow); }
void arm2(Pose& p, ArmAngles a) { arm2(p, a.shoulder, a.elbow); }
void legs(Pose& p, float a, float b, float c, float d) {
  p.leg1_hip = a;
  p.leg1_knee = b;
  p.leg2_hip = c;
  p.leg2_knee = d;
}
// The shoulder point's offsets from the hip for a lean and spine bend.
void shoulder_offset(float lean, float bend, float& sx, float& sy) {
  // The spine is two pieces of 22, tilted by half the bend either way from the lean. Upright this
  // gives (0, -44): straight above the hip.
  sx = 22 * std::sin(lean - bend / 2) + 22 * std::sin(lean + bend / 2);
  sy = -22 * std::cos(lean - bend / 2) - 22 * std::cos(lean + bend / 2);
}
constexpr uint8_t kFist = 1, kThumbUp = 2, kThumbDown = 3, kPoint = 4, kPeace = 5;
}  // namespace

// Shoulder and elbow angles that bring the hand to (x, y) from the shoulder, y downward, by the
// law of cosines for an upper arm of 22 and a forearm of 20; 84 is 22² - 20². Angle 0 hangs
// straight down. For (12, 14) the distance is 18.4, giving a shoulder of about -0.31 and an elbow
// of 2.24. mirrored bends the elbow the other way.
ArmAngles reach(float x, float y, bool mirrored) {
  // Keeps the distance between the 2 and 42 at which the arm is fully folded or stretched, and
  // away from a division by zero. A target too far off is approached along its own direction.
  const float d = std::clamp(std::hypot(x, y), 3.0f, 41.5f);
  const float a = std::acos(std::clamp((d * d + 84) / (44 * d), -1.0f, 1.0f));
  const float b = std::acos(std::clamp((d * d - 84) / (40 * d), -1.0f, 1.0f));
  const float dir = std::atan2(x, y);
  if (mirrored) return {dir + a, -(a + b)};
  return {dir - a, a + b};
}

// Rows are indexed by gesture number, so their order must follow the g_ constants, as must the
// faces below. A number past the end gives an empty string.
const char* act_gesture_name(uint8_t g) {
  static const char* names[kActGestures] = {
      "clap",   "punch",  "shake_hands", "high_five", "nod",      "shake_head", "thumbs_up", "thumbs_down",
      "wiggle", "scared", "excited",     "super_happy", "stomp",  "bow",        "salute",    "shrug",
      "facepalm", "flex", "point",       "cheer",     "cry",      "angry",      "laugh",     "blow_kiss",
      "cross_arms", "hands_on_hips", "beckon", "dab", "shiver",   "peace"};
  return g < kActGestures ? names[g] : "";
}

// act_gesture_pose reads this as L to time the closing fades of the handshake, nod and head shake,
// so changing those durations moves their fades as well.
float act_gesture_duration(uint8_t g) {
  switch (g) {
    case g_nod:
    case g_shake_head: return 2.4f;
    case g_high_five:
    case g_thumbs_up:
    case g_thumbs_down:
    case g_salute:
    case g_point:
    case g_peace: return 2.8f;
    case g_bow: return 3.2f;
    case g_super_happy:
    case g_cry:
    case g_laugh: return 4.2f;
    default: return 3.4f;
  }
}

uint8_t act_gesture_expression(uint8_t g) {
  static const uint8_t faces[kActGestures] = {5, 10, 5, 5, 0, 0, 5, 9,  5, 8,  5, 11, 10, 0,  0,
                                              3, 9,  2, 0, 11, 9, 10, 11, 4, 10, 2, 2,  2,  3, 5};
  return g < kActGestures ? faces[g] : 0;
}

// An unknown number returns a default Pose{}, not base(), which differs in setting the chest shift
// to zero.
Pose act_gesture_pose(uint8_t g, float t) {
  Pose p = base();
  const float L = act_gesture_duration(g);
  switch (g) {
    case g_clap: {
      // Peaks three times a second. Shoulder and elbow change by opposite amounts, so their sum
      // stays 2.05 on both arms and the forearms keep their slant while the hands part and meet.
      const float v = std::fabs(std::sin(3 * kPi * t));
      p.hip_y = 105 - v;
      p.bend = 0.05f;
      arm1(p, 1.15f + 0.32f * v, 0.9f - 0.32f * v);
      arm2(p, 1.15f - 0.32f * v, 0.9f + 0.32f * v);
      break;
    }
    case g_punch: {
      // One punch lasts 1 / 2.2, about 0.45 s, and the whole part of 2.2 * t picks the arm by
      // parity: at 0.7 s it is 1, so arm 2 strikes. Squaring o eases the fist out of the guard and
      // back into it.
      const float o = std::sin(kPi * frac(2.2f * t));
      p.lean = 0.08f;
      p.bend = 0.18f;
      p.chest = 4 + 3 * o * o;
      legs(p, 0.25f, 0.15f, -0.25f, 0.15f);
      const ArmAngles guard = reach(14.88f, -7.71f);
      arm1(p, guard);
      arm2(p, guard);
      const float w = o * o;
      const float ps = guard.shoulder + (1.55f - guard.shoulder) * w, pe = guard.elbow + (0 - guard.elbow) * w;
      if (static_cast<int>(std::floor(2.2f * t)) % 2 == 0)
        arm1(p, ps, pe);
      else
        arm2(p, ps, pe);
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    }
    case g_shake_hands:
      p.lean = 0.05f;
      p.chest = 3;
      arm1(p, 0.95f + 0.12f * std::sin(9 * t) * fade_window(t, 0.9f, L - 0.9f, 0.9f), 0.55f);
      arm2(p, -0.1f, 0.3f);
      break;
    case g_high_five:
      p.chest = 1;
      // Between 1 and 1.35 s the arm dips from 2.55 to 2.10 and returns; act_pose_span samples the
      // middle of this swing.
      arm1(p, 2.55f + 0.45f * std::sin(-kPi * std::clamp((t - 1) / 0.35f, 0.0f, 1.0f)), 0.25f);
      arm2(p, -0.1f, 0.3f);
      break;
    case g_nod: {
      // Cutting off the negative half of the sine leaves a pause between nods instead of tipping
      // the head back.
      const float f = std::max(std::sin(6 * t), 0.0f) * fade_window(t, 0.5f, L - 0.5f, 0.5f);
      p.lean = 0.03f * f;
      p.chest = 2;
      arm1(p, 0.1f, 0.3f);
      arm2(p, -0.1f, 0.3f);
      p.head_pitch = -0.2f * f;
      p.head_y = 3.5f * f;
      break;
    }
    case g_shake_head:
      p.chest = 2;
      arm1(p, 0.1f, 0.3f);
      arm2(p, -0.1f, 0.3f);
      p.head_x = 3 * std::sin(9 * t) * fade_window(t, 0.5f, L - 0.5f, 0.5f);
      break;
    case g_thumbs_up:
      p.chest = 2;
      arm1(p, 1.25f + 0.06f * std::sin(6 * t), 1.15f);
      arm2(p, -0.1f, 0.3f);
      p.hand1_shape = kThumbUp;
      break;
    case g_thumbs_down:
      p.lean = 0.04f;
      p.chest = 2;
      arm1(p, 1, 0.15f);
      arm2(p, -0.1f, 0.3f);
      p.head_pitch = -0.2f;
      p.hand1_shape = kThumbDown;
      break;
    case g_wiggle: {
      // One sine drives hips, torso, legs and arms, keeping them in step; the lean has the
      // opposite sign to the sideways shift, so the torso tilts back against it.
      const float f = std::sin(8 * t);
      p.body_x = 6 * f;
      p.lean = -0.12f * f;
      p.bend = 0.2f * f;
      legs(p, 0.12f * f, 0.2f, -0.12f * f, 0.2f);
      arm1(p, 2.45f + 0.35f * f, 0.6f);
      arm2(p, 2.45f - 0.35f * f, 0.6f);
      break;
    }
    case g_scared:
      p.hip_y = 112;
      p.body_x = 1.2f * std::sin(40 * t);
      p.lean = 0.18f;
      p.bend = 0.5f;
      legs(p, 0.3f, 0.6f, 0.05f, 0.55f);
      arm1(p, reach(19.84f, -14.18f));
      arm2(p, reach(17.84f, -9.18f));
      break;
    case g_excited: {
      const float g2 = std::fabs(std::sin(7 * t));
      p.hip_y = 105 - 6 * g2;
      p.bend = -0.12f;
      p.chest = 1;
      legs(p, 0.15f * g2, 0.3f * g2, -0.1f * g2, 0.3f * g2);
      arm1(p, 2.3f + 0.3f * std::sin(14 * t), 1.2f);
      arm2(p, 2.3f - 0.3f * std::sin(14 * t), 1.2f);
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    }
    case g_super_happy: {
      // The same value lifts the hip and folds the legs, so the feet come up with each jump.
      const float F = std::fabs(std::sin(4.6f * t));
      p.hip_y = 105 - 11 * F;
      p.lean = -0.1f;
      p.bend = -0.32f - 0.1f * F;
      legs(p, 0.5f * F, F, 0.35f * F, 0.9f * F);
      arm1(p, 2.45f + 0.12f * F, 0.15f);
      arm2(p, 2.3f - 0.12f * F, 0.15f);
      break;
    }
    case g_stomp: {
      // Two half-waves half a cycle apart, so one foot is raised while the other stays down.
      const float a = std::max(std::sin(5 * t), 0.0f), b = std::max(std::sin(5 * t + kPi), 0.0f);
      p.hip_y = 105 + 1.5f * (a + b);
      p.lean = 0.1f;
      p.bend = 0.15f;
      p.chest = 1;
      legs(p, a, 1.6f * a, b, 1.6f * b);
      arm1(p, 0.25f, 0.35f);
      arm2(p, -0.15f, 0.35f);
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    }
    case g_bow: {
      // These times are written out instead of taken from L, so a new duration for the bow needs
      // them adjusted too.
      const float gw = fade_window(t, 1, 2.2f, 1);
      p.body_x = -7 * gw;
      p.lean = 0.95f * gw;
      p.bend = 0.5f * gw;
      float sx, sy;
      shoulder_offset(p.lean, p.bend, sx, sy);
      // Hand positions here are measured from the hip; subtracting the shoulder offset converts
      // them for reach. The hands then hold their place on the body while the torso folds. The
      // laugh does the same to keep them on the belly as it rocks.
      arm1(p, reach(10 - sx, -14 - sy));
      arm2(p, reach(-10 - sx, -6 - sy, true));
      if (gw > 0.8f) p.eyes_closed = 1;
      break;
    }
    case g_salute:
      p.lean = -0.02f;
      p.bend = -0.14f;
      arm1(p, reach(8.70f, -25.92f));
      arm2(p, -0.1f, 0.3f);
      break;
    case g_shrug:
      p.hip_y = 104;
      p.bend = 0.12f;
      arm1(p, 0.25f, 1.45f);
      arm2(p, -0.2f, 1.75f);
      p.head_pitch = 0.25f;
      p.head_x = 2;
      break;
    case g_facepalm:
      p.lean = 0.1f;
      p.bend = 0.4f;
      arm1(p, reach(15.41f, -18.11f));
      arm2(p, -0.1f, 0.3f);
      p.eyes_closed = 1;
      p.head_x = 1.2f * std::sin(3 * t);
      p.head_y = 2;
      break;
    case g_flex: {
      const float a = std::sin(5 * t);
      p.lean = -0.06f;
      p.bend = -0.22f;
      arm1(p, 1.6f, 1.35f + 0.12f * a);
      arm2(p, 1.35f, 1.55f - 0.12f * a);
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    }
    case g_point:
      p.chest = 1;
      arm1(p, 1.9f, 0.05f);
      arm2(p, -0.1f, 0.3f);
      p.head_pitch = 0.2f;
      p.hand1_shape = kPoint;
      break;
    case g_cheer: {
      const float f = std::sin(7 * t);
      p.hip_y = 105 - 3 * std::fabs(f);
      p.bend = -0.3f - 0.06f * f;
      arm1(p, 2.95f + 0.15f * f, 0.1f);
      arm2(p, 2.85f - 0.15f * f, 0.1f);
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    }
    case g_cry:
      p.body_x = 0.8f * std::sin(18 * t);
      p.lean = 0.12f;
      p.bend = 0.45f;
      arm1(p, reach(16.26f, 1.5f * std::sin(6 * t) - 16.32f));
      arm2(p, -0.1f, 0.3f);
      p.head_y = 1.5f;
      p.hand1_shape = kFist;
      break;
    case g_angry:
      p.body_x = 0.8f * std::sin(30 * t);
      p.lean = 0.12f;
      p.bend = 0.3f;
      p.chest = 3;
      legs(p, 0.2f, 0.1f, -0.2f, 0.1f);
      arm1(p, 0.35f, 0.45f);
      arm2(p, -0.3f, 0.45f);
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    case g_laugh: {
      const float o = std::sin(9 * t);
      p.lean = 0.08f * o - 0.06f;
      p.bend = 0.34f * o - 0.1f;
      float sx, sy;
      shoulder_offset(p.lean, p.bend, sx, sy);
      arm1(p, reach(9 - sx, -16 - sy));
      arm2(p, reach(7 - sx, -10 - sy));
      p.head_y = o;
      break;
    }
    case g_blow_kiss: {
      p.bend = -0.1f;
      p.chest = 1;
      const ArmAngles a = reach(12.50f, -13.98f);
      // Blends the joint angles from the hand at the face to the outstretched arm between 1.3 and
      // 1.7 s. The eyes open at the moment it starts.
      const float w = s_((t - 1.3f) / 0.4f);
      arm1(p, a.shoulder + (2.0f - a.shoulder) * w, a.elbow + (0.25f - a.elbow) * w);
      arm2(p, -0.1f, 0.3f);
      if (t < 1.3f) p.eyes_closed = 1;
      break;
    }
    case g_cross_arms:
      p.lean = -0.04f;
      p.bend = 0.08f;
      // Only the positive half of the sine moves the leg, which makes a foot tap with rests
      // between.
      legs(p, 0.18f + 0.06f * std::max(std::sin(7 * t), 0.0f), 0.12f, -0.05f, 0.05f);
      arm1(p, reach(12, 14));
      arm2(p, reach(14, 11));
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    case g_hands_on_hips:
      p.lean = -0.04f;
      p.bend = -0.2f;
      legs(p, 0.15f, 0, -0.15f, 0);
      // Unlike the bow's, these targets are fixed from the shoulder, so a change to the lean or
      // bend above also shifts the hands relative to the hips.
      arm1(p, reach(6.75f, 39.75f));
      arm2(p, reach(-1.25f, 39.75f));
      p.hand1_shape = p.hand2_shape = kFist;
      break;
    case g_beckon:
      p.chest = 1;
      arm1(p, 1.2f, 0.6f + 0.8f * std::max(std::sin(5 * t), 0.0f));
      arm2(p, -0.1f, 0.3f);
      break;
    case g_dab:
      p.lean = 0.22f;
      p.bend = 0.3f;
      legs(p, 0.2f, 0.1f, -0.15f, 0.1f);
      arm1(p, reach(24.73f, -26.65f));
      arm2(p, -2.35f, 0);
      p.eyes_closed = 1;
      p.head_y = 2;
      break;
    case g_shiver:
      p.hip_y = 107;
      p.body_x = std::sin(45 * t);
      p.lean = 0.1f;
      p.bend = 0.35f;
      legs(p, 0.08f, 0.25f, 0.02f, 0.25f);
      arm1(p, reach(9, 12));
      arm2(p, reach(7, 16));
      break;
    case g_peace:
      arm1(p, reach(17.5f, -20));
      arm2(p, -0.1f, 0.3f);
      p.head_x = 1.5f;
      p.hand1_shape = kPeace;
      break;
    default: return Pose{};
  }
  return p;
}

// Twice the horizontal reach of hand 1 from the figure's origin, summed along spine, chest, upper
// arm and forearm. That is the spacing at which two mirrored figures bring these hands together.
// The high five is taken at 1.17 s, mid-swing, where the span comes to about 68.
float act_pose_span(uint8_t g) {
  const Pose p = act_gesture_pose(g, g == g_high_five ? 1.17f : 1.5f);
  return 2 * (p.body_x + 22 * std::sin(p.lean - p.bend / 2) + 22 * std::sin(p.lean + p.bend / 2) + p.chest +
              22 * std::sin(p.arm1_shoulder) + 20 * std::sin(p.arm1_shoulder + p.arm1_elbow));
}

Pose gesture_pose(uint8_t g, float t) {
  // Shared by the cases below: a is a steady swing, b a ramp finished after 0.4 s and e one
  // finished after 0.5 s. Values multiplied by a ramp grow from rest, while the others take their
  // place at once.
  const float a = std::sin(9 * t), b = s_(t / 0.4f), e = s_(2 * t);
  Pose p = base();
  auto neutral_body = [&] { p.chest = 2; };
  switch (g) {
    case 0:
      neutral_body();
      arm1(p, 2.6f + 0.4f * a, 0.5f + 0.3f * a);
      arm2(p, 0.15f, 0.2f);
      break;
    case 1:
      p.hip_y = 105 + 2 * std::fabs(a);
      p.chest = 2;
      arm1(p, 2.9f, 0.1f + 0.1f * a);
      arm2(p, 2.8f, 0.1f - 0.1f * a);
      break;
    case 2:
      p.lean = 0.9f * e;
      p.chest = 4;
      arm1(p, 0.3f, 0.2f);
      arm2(p, 0.2f, 0.2f);
      break;
    case 3:
      neutral_body();
      arm1(p, 1.55f, 0.05f);
      arm2(p, 0.15f, 0.2f);
      p.hand1_shape = kPoint;
      break;
    case 4:
      neutral_body();
      arm1(p, 2.2f, 2.0f);
      arm2(p, 0.2f, 0.2f);
      p.head_pitch = 0.4f;
      break;
    case 5:
      neutral_body();
      arm1(p, 1.3f + 0.2f * a, 1.0f);
      arm2(p, 1.2f - 0.2f * a, 1.0f);
      break;
    case 6:
      // The cosine runs a quarter cycle off the sway, so the hip is lowest as the body passes the
      // middle and highest at either side.
      p.hip_y = 105 + 3 * std::fabs(std::cos(9 * t));
      p.body_x = 3 * a;
      p.chest = 2;
      arm1(p, 2 + 0.8f * a, 0.6f);
      arm2(p, 2 - 0.8f * a, 0.6f);
      break;
    case 7: {
      const float k = s_(t / 0.6f);
      // The hip sinks by 12 as the knees bend, all on one 0.6 s ramp, so the figure goes down in a
      // single movement and stays there.
      p.hip_y = 105 + 12 * k;
      p.lean = 0.25f * k;
      p.chest = 2 * k;
      legs(p, 0.55f * k, 1.1f * k, -0.15f * k, 0.9f * k);
      arm1(p, 0.9f * k, 0.4f);
      arm2(p, 0.5f * k, 0.4f);
      break;
    }
    case 8:
      p.lean = 0.15f * b;
      p.chest = 2;
      arm1(p, 2.7f * b, 2.2f * b);
      arm2(p, 0.2f, 0.2f);
      break;
    case 9: {
      const float f = std::sin(3 * t);
      p.hip_y = 105 + 2 * std::fabs(std::cos(6 * t));
      p.body_x = 4 * f;
      p.chest = 2;
      legs(p, 0.28f * f, 0.25f, -0.28f * f, 0.25f);
      arm1(p, 1.4f, 0.4f);
      arm2(p, 1.1f, 0.5f);
      break;
    }
    case 10: return Pose{};
    case 11:
      p.lean = -0.12f * e;
      p.chest = -2 * e;
      arm1(p, 2.4f * e, 0.3f);
      arm2(p, 0.9f * e + 0.1f * std::sin(5 * t), 1.7f * e);
      p.head_pitch = 0.6f * e;
      break;
    case 12:
      arm1(p, 1.5f * b, 1.4f * b);
      arm2(p, 0.3f, 0.2f);
      break;
    default: return Pose{};
  }
  return p;
}

}  // namespace zeppik::life
