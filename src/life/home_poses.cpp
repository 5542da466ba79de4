/*
 * Turns a seated or standing home pose into one frame of a short timed activity.
 * home_activity_pose picks the kind, from a live request or else from the idle variant, and works
 * out the seconds into it. target_pose then builds the full pose for that moment on top of the
 * seat pose, using solve_to_head_point where a hand must reach a spot near the head. The result is
 * blended with the seat pose by a weight that rises and falls at the ends, and expression_of adds
 * a face only while that weight is above half. Nothing is stored between calls, so the same inputs
 * and idle variant give the same frame.
 */
#include <algorithm>
#include <cmath>

#include "src/life/poses.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
// Callers pass values below 0 and above 1, such as (pr - 0.7) / 0.3 early on, and rely on the
// result holding at 0 and 1 there.
float s_(float x) { return figure::smoothstep(x); }

// Seconds per kind, indexed by kind. A new kind needs an entry here as well as wider limits in
// home_activity_pose, which stops at 20.
constexpr float kLengths[21] = {4.5f, 3.6f, 3.0f, 2.4f, 5.5f, 4.0f, 2.6f, 2.2f, 7.0f, 2.4f, 3.4f,
                                5.5f, 4.0f, 3.4f, 8.0f, 6.0f, 3.0f, 4.5f, 3.2f, 3.2f, 5.0f};

struct Arm {
  float shoulder, elbow;
};

// The arm solved from the neck toward the head point (a forward, b below the head centre) of pose p.
Arm solve_to_head_point(const Pose& p, float a, float b, bool other_side) {
  // Lean, bend and head_y must be set in p before this call, since the head point is built from
  // them. head_x is not added, so a hand does not follow the head's sideways sway.
  const figure::FigureJoints j = figure::figure_joints(p, figure::SEGMENT_LENGTHS, 1, 0, 0);
  const float up = p.lean + p.bend / 2;
  const Vec2 head{j.shoulder.x + 20 * std::sin(up), j.shoulder.y - 20 * std::cos(up) + p.head_y};
  const float dx = head.x + a - j.shoulder.x, dy = head.y + b - j.shoulder.y;
  // The floor keeps the divisions below from dividing by zero when the target lies on the
  // shoulder.
  const float d = std::max(std::hypot(dx, dy), 1e-4f);
  // Law of cosines for an upper arm of 22 and a forearm of 20. At d = 30, A is about 0.73 and B
  // about 0.82, so the elbow bends by 1.55. Beyond 42 the clamps make both angles 0 and the arm
  // points straight at the target.
  const float A = std::acos(std::clamp((22 * 22 + d * d - 20 * 20) / (2 * 22 * d), -1.0f, 1.0f));
  const float B = std::acos(std::clamp((20 * 20 + d * d - 22 * 22) / (2 * 20 * d), -1.0f, 1.0f));
  // Angles count from straight down, positive forward, hence dx before dy.
  const float base = std::atan2(dx, dy);
  // Mirrors the bend: the hand reaches the same point with the elbow on the opposite side of the
  // line.
  if (other_side) return {base + A, -(A + B)};
  return {base - A, A + B};
}

Pose target_pose(const Pose& seat, bool standing, uint8_t kind, float t, float len) {
  // Fields a case leaves alone keep their seat values. Cases using += move relative to the seat;
  // those using = replace it.
  Pose p = seat;
  const float pr = t / len;
  switch (kind) {
    case 0:
      p.head_x = 5 * std::sin(1.4f * t);
      p.head_pitch = 0.15f + 0.3f * std::max(0.0f, std::sin(0.9f * t));
      break;
    case 1:
      p.arm1_shoulder = 2.75f + 0.12f * std::sin(2 * t), p.arm1_elbow = 0.15f;
      p.arm2_shoulder = 3.35f - 0.12f * std::sin(2 * t), p.arm2_elbow = 0.2f;
      p.hand1_shape = p.hand2_shape = 1;
      p.lean = -0.06f, p.bend = -0.45f, p.chest = 0, p.eyes_closed = 0.9f, p.head_pitch = 0.35f, p.head_y = -1;
      break;
    case 2: {
      p.head_pitch = 0.25f, p.head_x = -1.5f;
      const Arm a = solve_to_head_point(p, 3.5f + 1.5f * std::sin(14 * t), -9, false);
      p.arm1_shoulder = a.shoulder, p.arm1_elbow = a.elbow;
      break;
    }
    case 3:
      p.lean += -0.06f + 0.04f * std::sin(11 * t);
      p.head_y = 0.8f * std::sin(11 * t);
      if (!standing) {
        // nine points forward of and 14 above the hip, as a head point of this pose
        const figure::FigureJoints j = figure::figure_joints(p, figure::SEGMENT_LENGTHS, 1, 0, 0);
        const float up = p.lean + p.bend / 2;
        const Vec2 head{j.shoulder.x + 20 * std::sin(up), j.shoulder.y - 20 * std::cos(up) + p.head_y};
        // The solver adds the head position back, so subtracting it here pins the hand to a fixed
        // point while the body shakes. The lean and head_y changes above must come first.
        const Arm a = solve_to_head_point(p, 9 - head.x, -14 - head.y, false);
        p.arm1_shoulder = a.shoulder, p.arm1_elbow = a.elbow;
      }
      break;
    case 4: {
      // The absolute value gives 2.2 beats a second, while head_x uses the signed sine and so
      // swings to alternate sides on successive beats.
      const float a = std::fabs(std::sin(2.2f * kPi * t));
      if (standing)
        p.arm1_elbow += 0.12f * a;
      else
        p.leg1_knee += 0.25f * a;
      p.head_x = 1.8f * std::sin(2.2f * kPi * t);
      p.head_y = 0.8f * a;
      p.eyes_closed = 0.3f;
      break;
    }
    case 5:
      p.eyes_closed = 1, p.head_pitch = 0.2f;
      p.lean += -0.05f - 0.03f * std::sin(1.6f * t);
      break;
    case 6: {
      p.head_pitch = -0.45f, p.head_y = 2.5f;
      const Arm a = solve_to_head_point(p, 16.5f, 30, false);
      p.arm1_shoulder = a.shoulder, p.arm1_elbow = a.elbow;
      break;
    }
    case 7:
      p.arm1_shoulder = 1.25f + 0.06f * std::sin(6 * t), p.arm1_elbow = 1.15f, p.hand1_shape = 2;
      break;
    case 8: {
      const float o = s_(std::min(1.0f, pr / 0.6f));
      // After 88 percent, about 6.2 of the 7 seconds, the slow droop ends abruptly with open eyes
      // and a quick head shake. expression_of changes the face at the same 0.88, so the two must
      // move together.
      if (pr < 0.88f) {
        p.eyes_closed = o, p.bend += 0.4f * o, p.lean += 0.05f * o;
        p.head_y = 3.5f * o + 0.6f * o * std::max(0.0f, std::sin(1.3f * t));
      } else {
        p.eyes_closed = 0, p.bend += 0.4f * o - 0.15f, p.lean += 0.05f * o;
        p.head_y = -1, p.head_x = 1.5f * std::sin(20 * t);
      }
      break;
    }
    case 9: p.arm1_shoulder = 2.55f + 0.35f * std::sin(10 * t), p.arm1_elbow = 0.45f; break;
    case 10: {
      const float y = s_(std::min(1.0f, pr / 0.3f)) * (1 - s_((pr - 0.7f) / 0.3f));
      p.head_y = -1.5f * y, p.bend -= 0.3f * y, p.lean -= 0.05f * y, p.eyes_closed = y, p.head_pitch = 0.4f * y;
      if (!standing) {
        const Arm a = solve_to_head_point(p, 9.5f, 9, false);
        // The arm has its own slower envelope and is mixed with the seat angles instead of
        // replacing them, so it leaves and returns smoothly within the activity.
        const float w = s_(pr / 0.35f) * (1 - s_((pr - 0.65f) / 0.35f));
        p.arm1_shoulder += (a.shoulder - p.arm1_shoulder) * w;
        p.arm1_elbow += (a.elbow - p.arm1_elbow) * w;
      }
      if (pr > 0.85f) p.head_x = 1.5f * std::sin(22 * t);
      break;
    }
    case 11:
      p.lean += 0.06f + 0.02f * std::sin(1.1f * t), p.bend += 0.25f;
      p.head_pitch = -0.3f, p.head_x = -3, p.head_y = 2.5f;
      if (!standing) p.thinking = s_(4 * pr) * (1 - s_(4 * (pr - 0.75f)));
      break;
    case 12:
      p.leg1_knee += 0.5f * std::sin(9 * t), p.leg2_knee += 0.5f * std::sin(9 * t + 1.6f);
      p.arm1_shoulder = 1.15f, p.arm1_elbow = 1.2f, p.arm2_shoulder = 1.05f, p.arm2_elbow = 1.25f;
      p.lean += -0.04f + 0.03f * std::sin(4 * kPi * t);
      p.head_x = 2 * std::sin(3 * t), p.head_y = std::fabs(std::sin(4 * kPi * t));
      p.hand1_shape = p.hand2_shape = 0;
      break;
    case 13:
      p.arm1_shoulder = 1.35f, p.arm1_elbow = 0.8f + 0.25f * std::sin(9 * t);
      // The hand shape switches on the same sine that drives the elbow, so shape 4 goes with the
      // more bent half of each stroke.
      p.hand1_shape = std::sin(9 * t) > 0 ? 4 : 1;
      p.lean += 0.2f * s_(4 * pr) * (1 - s_(4 * (pr - 0.75f)));
      p.head_pitch = 0, p.head_y = 1;
      break;
    case 14: {
      const float c = s_(pr / 0.15f) * (1 - s_((pr - 0.85f) / 0.15f));
      if (!standing) p.thinking = c;
      p.eyes_closed = 0.35f * c, p.head_pitch = 0.6f * c, p.head_x = 2 * c * std::sin(0.5f * t);
      p.head_y = -0.5f * c, p.lean -= 0.04f * c;
      break;
    }
    case 15: {
      p.lean -= 0.14f, p.eyes_closed = 0.4f, p.head_pitch = 0.3f;
      // Both hands go behind the head centre with mirrored elbows. The lean is changed before
      // solving so the hands stay with the tilted head.
      const Arm a1 = solve_to_head_point(p, -3.5f, -2, true), a2 = solve_to_head_point(p, -5.5f, -1, true);
      p.arm1_shoulder = a1.shoulder, p.arm1_elbow = a1.elbow, p.arm2_shoulder = a2.shoulder, p.arm2_elbow = a2.elbow;
      break;
    }
    case 16: p.leg1_knee += 0.55f * std::sin(7 * t), p.leg2_knee += 0.55f * std::sin(7 * t + 1.6f); break;
    case 17: {
      p.head_x = 4 * std::sin(0.9f * t), p.head_pitch = 0.15f;
      const Arm a = solve_to_head_point(p, 10.5f, -6, false);
      p.arm1_shoulder = a.shoulder, p.arm1_elbow = a.elbow;
      break;
    }
    case 18:
      p.arm1_shoulder = 1.75f + 0.05f * std::sin(3 * t), p.arm1_elbow = 0.05f, p.hand1_shape = 4;
      p.head_pitch = 0.2f;
      break;
    case 19:
      p.arm1_elbow -= 0.1f * std::max(0.0f, std::sin(16 * t));
      // The 1.5 radian offset makes the two forearms move in turn, and the max lets each elbow
      // open only from its seat angle, never bend past it.
      p.arm2_elbow -= 0.1f * std::max(0.0f, std::sin(16 * t + 1.5f));
      p.head_pitch -= 0.1f;
      break;
    case 20: {
      p.head_x = 3 * std::sin(0.7f * t), p.head_pitch = 0.1f;
      const Arm a1 = solve_to_head_point(p, 12.5f, 0, false), a2 = solve_to_head_point(p, 11.5f, 2, false);
      p.arm1_shoulder = a1.shoulder, p.arm1_elbow = a1.elbow, p.arm2_shoulder = a2.shoulder, p.arm2_elbow = a2.elbow;
      p.hand1_shape = p.hand2_shape = 1;
      break;
    }
    default: break;
  }
  return p;
}

uint8_t expression_of(uint8_t kind, float pr, float len) {
  switch (kind) {
    case 1: return (pr >= 0.3f && pr < 0.75f) ? 12 : 255;
    case 3: return 11;
    case 4:
    case 5:
    case 7:
    case 9:
    case 15:
    case 16:
    case 20: return 5;
    case 8: return pr >= 0.88f ? 6 : 255;
    case 10: return (pr >= 0.18f && pr < 0.82f) ? 12 : 255;
    case 11: return pr >= 0.6f ? 3 : 4;
    // Alternates by quarters: 11, 5, 11, 5, one second each over the 4 second length.
    case 12: return (static_cast<int>(std::floor(pr * 4)) % 2 == 0) ? 11 : 5;
    case 13: return 2;
    case 14: return (pr >= 0.15f && pr < 0.92f) ? 5 : 255;
    case 18: return pr >= 0.45f ? 5 : 6;
    default: (void)len; return 255;
  }
}
}  // namespace

HomeActivityFrame home_activity_pose(const Pose& seat, bool standing, bool night, uint8_t requested, float t,
                                     float request_start) {
  uint8_t kind = 255;
  float tau = 0;
  // The range test must stay first because it guards the kLengths index. A request that has run
  // out, or starts later than t, falls through to the idle variant.
  if (requested <= 20 && t - request_start >= 0 && t - request_start < kLengths[requested]) {
    kind = requested;
    tau = t - request_start;
  } else {
    const HomeVariant v = home_idle_variant(standing, night, t);
    kind = v.kind;
    tau = v.into;
  }
  // An idle variant without an activity leaves the seat pose untouched.
  if (kind > 20) return {seat, 255};
  const float len = kLengths[kind];
  // Fades in over the first 0.6 seconds and out over the last. Kind 7, the shortest at 2.2
  // seconds, is at full weight from 0.6 to 1.6; a length under 1.2 would make the fades overlap
  // and never reach it.
  const float w = s_(tau / 0.6f) * (1 - s_((tau - (len - 0.6f)) / 0.6f));
  HomeActivityFrame f;
  f.pose = figure::blend_poses(seat, target_pose(seat, standing, kind, tau, len), w);
  f.expression = w > 0.5f ? expression_of(kind, tau / len, len) : 255;
  return f;
}

}  // namespace zeppik::life
