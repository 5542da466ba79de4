/*
 * Turns a dance number and its elapsed time into a pose, and a pair of successive times into cues
 * such as a spoken line, a tick, a turn or a slide speed. Nothing is stored between frames: poses
 * depend on the time alone, and the cue functions find an event by comparing the previous frame's
 * time with the current one. The caller must therefore pass both. Dance numbers above 2 are
 * treated as 2, the groove, throughout.
 */
#include <algorithm>
#include <cmath>

#include "src/life/poses.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
float s_(float x) { return figure::smoothstep(x); }
uint8_t clamp_dance(uint8_t d) { return std::min<uint8_t>(d, 2); }

Pose bare() {
  Pose p;
  p.chest = 0;
  return p;
}

// The Backslide's section poses at the section's own time x.
Pose backslide_section(int section, float x) {
  Pose p = bare();
  switch (section) {
    case 0:
      p.hip_y = 106;
      p.lean = -0.05f;
      p.leg1_hip = 0.2f, p.leg1_knee = 0.05f, p.leg2_hip = -0.2f, p.leg2_knee = 0.05f;
      p.arm1_shoulder = 2.6f, p.arm1_elbow = 0, p.arm2_shoulder = -0.4f, p.arm2_elbow = 1.2f;
      break;
    case 1: {
      p.hip_y = 104;
      p.arm1_shoulder = 0.2f, p.arm1_elbow = 0.8f, p.arm2_shoulder = -0.1f, p.arm2_elbow = 0.8f;
      // One step cycle per second. Clamping the tripled sine flattens its peaks, so each foot
      // position holds for about 0.39 s and the swap takes about 0.11 s. The legs mirror each
      // other: at e = 1 leg 1 has hip 0.3 and knee 0.75 while leg 2 has -0.12 and 0; at e = 0 they
      // trade places.
      const float e = 0.5f + 0.5f * std::clamp(3 * std::sin(2 * kPi * x), -1.0f, 1.0f);
      p.leg1_hip = -0.12f + 0.42f * e, p.leg1_knee = 0.75f * e;
      p.leg2_hip = 0.3f - 0.42f * e, p.leg2_knee = 0.75f - 0.75f * e;
      break;
    }
    case 2:
      p.hip_y = 104;
      p.leg2_hip = 0.5f, p.leg2_knee = 1.4f;
      p.arm1_shoulder = 0.4f, p.arm1_elbow = 1.6f, p.arm2_shoulder = 0.3f, p.arm2_elbow = 1.6f;
      break;
    case 3:
      p.hip_y = 99;
      p.leg1_hip = 0.04f, p.leg2_hip = -0.04f;
      p.arm1_shoulder = 1.2f, p.arm1_elbow = 1.0f, p.arm2_shoulder = -0.8f, p.arm2_elbow = 1.0f;
      break;
    case 4: {
      // Leans in over 0.6 s, holds, and returns between 1.5 and 2.0 s, just as this two-second
      // section ends. Dividing by 0.35 below turns the lean back into a 0 to 1 amount, so the full
      // lean gives hip_y 108 and body_x 9.
      const float l = 0.35f * s_(x / 0.6f) * (1 - s_(2 * (x - 1.5f)));
      p.hip_y = 105 + 3 * l / 0.35f;
      p.body_x = 9 * l / 0.35f;
      p.lean = l;
      p.leg1_hip = -l, p.leg2_hip = -l;
      p.arm1_shoulder = -l, p.arm1_elbow = 0.05f, p.arm2_shoulder = -l + 0.05f, p.arm2_elbow = 0.05f;
      break;
    }
    case 5:
      p.body_x = -10;
      p.lean = -0.12f;
      p.bend = -0.25f;
      p.leg1_hip = 1.3f, p.leg1_knee = 0.2f, p.leg2_hip = -0.1f, p.leg2_knee = 0.05f;
      p.arm1_shoulder = 2.4f, p.arm1_elbow = 0, p.arm2_shoulder = -0.3f, p.arm2_elbow = 0.2f;
      break;
    default:
      // Drops the bare() start, so the closing pose gets Pose's default chest back.
      p = Pose{};
      p.arm1_shoulder = 2.18f, p.arm1_elbow = 1.2f;
      break;
  }
  return p;
}

// Start of each section in seconds; the last runs to the dance's end at 12. backslide_cue repeats
// several of these times as literals, so they have to change together.
constexpr float kBackslideStarts[7] = {0, 0.8f, 4.8f, 6.0f, 7.2f, 9.2f, 10.8f};

// Half-open test: when each frame passes the last frame's t as prev, a mark fires once, even if no
// frame lands exactly on it.
bool crossed(float prev, float t, float mark) { return prev < mark && t >= mark; }
}  // namespace

Pose backslide_pose(float t) {
  int sec = 0;
  for (int i = 6; i >= 1; --i)
    if (t >= kBackslideStarts[i]) {
      sec = i;
      break;
    }
  if (sec == 0) return backslide_section(0, t);
  const float x = t - kBackslideStarts[sec];
  // The outgoing section keeps running on its own clock while it fades over 0.2 s, so its motion
  // doesn't freeze. At t = 4.9, section 2 is at 0.1 s and section 1 at 4.1 s, mixed half and half.
  const float prev_x = t - kBackslideStarts[sec - 1];
  return figure::blend_poses(backslide_section(sec - 1, prev_x), backslide_section(sec, x), s_(x / 0.2f));
}

DanceCue backslide_cue(float prev, float t) {
  DanceCue c;
  if (t >= 0.8f && t < 4.8f) c.slide_speed = -60;
  // Ticks when the frame enters a new 0.12 s step, at most once per call.
  if (t >= 4.8f && t < 6.0f && std::floor(t / 0.12f) != std::floor(prev / 0.12f)) c.tick = true;
  if (crossed(prev, t, 6.1f)) c.line = "Woo!";
  if (crossed(prev, t, 9.4f)) c.line = "Smooth!";
  return c;
}

Pose arm_shuffle_pose(float t) {
  // Beats at two per second after a 0.2 s lead-in, which the max holds at beat 0. f is the beat
  // within a 16-beat round, p the fraction of that beat and g the round: t = 8.7 gives b = 17, so
  // f = 1, p = 0, g = 1.
  const float b = std::max(0.0f, 2 * (t - 0.2f));
  const int f = static_cast<int>(std::floor(std::fmod(b, 16.0f)));
  const float p = b - std::floor(b);
  const int g = static_cast<int>(std::floor(b / 16));
  struct K {
    float s, e;
  };
  const K keys[7] = {{0, 0}, {1.57f, 0}, {1.45f, 0.15f}, {0.32f, 2.92f}, {2.65f, 1.83f}, {-0.02f, 0.58f},
                     {-0.19f, -0.13f}};
  // Later rounds start from the last key, where the previous round left both arms, so the rounds
  // join without a jump.
  const K near0 = g == 0 ? K{0.1f, 0.3f} : K{-0.19f, -0.13f};
  const K far0 = g == 0 ? K{-0.1f, 0.3f} : K{-0.19f, -0.13f};
  // Near beats 0, 2 ... 10 and far beats 1, 3 ... 11 both map to keys 1 to 6, so the far arm
  // repeats each move one beat later.
  auto near_target = [&](int beat) { return keys[(beat + 2) / 2]; };
  auto far_target = [&](int beat) { return keys[(beat + 1) / 2]; };
  Pose out = bare();
  K n{}, fr{};
  if (f <= 11) {
    // the near arm moves on even beats, the far arm on odd beats
    auto held = [&](bool near_arm, int beat) -> K {
      // the last target reached before this beat
      for (int k = beat - 1; k >= 0; --k) {
        // For the near arm at beat 5 this stops at k = 4 and returns key 3; with no earlier beat
        // of its own, an arm is still at its start position.
        if (near_arm && k % 2 == 0) return near_target(k);
        if (!near_arm && k % 2 == 1) return far_target(k);
      }
      return near_arm ? near0 : far0;
    };
    // The move fills the first 0.3 of a beat, 0.15 s; the arm then holds.
    const float w = s_(p / 0.3f);
    if (f % 2 == 0) {
      const K from = held(true, f), to = near_target(f);
      n = {from.s + (to.s - from.s) * w, from.e + (to.e - from.e) * w};
      fr = held(false, f);
    } else {
      const K from = held(false, f), to = far_target(f);
      fr = {from.s + (to.s - from.s) * w, from.e + (to.e - from.e) * w};
      n = held(true, f);
    }
  } else {
    n = fr = {-0.19f, -0.13f};
  }
  out.arm1_shoulder = n.s, out.arm1_elbow = n.e, out.arm2_shoulder = fr.s, out.arm2_elbow = fr.e;
  if (f == 12 || f == 13) {
    // Two full swings per beat, back at zero on the beat's edges, so the neighbouring beats meet
    // without a jump.
    const float w = std::sin(4 * kPi * p);
    out.hip_y = 105;
    out.body_x = 5 * w;
    out.lean = -0.08f * w;
    out.bend = 0.18f * w;
  } else if (f == 14) {
    const float j = std::sin(kPi * p);
    out.hip_y = 105 - 14 * j;
    out.leg1_hip = 0.4f * j, out.leg1_knee = 0.9f * j, out.leg2_hip = 0.3f * j, out.leg2_knee = 0.8f * j;
  } else {
    const float j = std::sin(kPi * p);
    out.hip_y = 105 + 2 * j;
    out.leg1_knee = out.leg2_knee = 0.12f * j;
  }
  return out;
}

DanceCue arm_shuffle_cue(float prev, float t) {
  DanceCue c;
  const float a = std::floor(2 * (prev - 0.2f)), b = std::floor(2 * (t - 0.2f));
  // Beat 14 of the first and second rounds, at 7.2 and 15.2 s. The tick below counts half beats:
  // 29 and 61 are the middle of those same beats, where the pose's hip_y is furthest from 105.
  if (a != b && (b == 14 || b == 30)) c.line = "Hey!";
  const float h0 = std::floor(4 * (prev - 0.2f)), h1 = std::floor(4 * (t - 0.2f));
  if (h0 != h1 && (h1 == 29 || h1 == 61)) c.tick = true;
  return c;
}

const char* dance_title(uint8_t d) {
  static const char* titles[3] = {"the Backslide", "the Arm Shuffle", "the groove"};
  return titles[clamp_dance(d)];
}

float dance_length(uint8_t d) {
  static const float lengths[3] = {12, 16.6f, 6};
  return lengths[clamp_dance(d)];
}

Pose dance_pose(uint8_t d, float t) {
  switch (clamp_dance(d)) {
    case 0: return backslide_pose(t);
    case 1: return arm_shuffle_pose(t);
    default: {
      // The legs swing at twice the rate of the lean and bend. Taking the positive part of a and
      // of -a bends one knee at a time.
      const float a = std::sin(6 * t), b = std::sin(3 * t);
      Pose p = bare();
      p.hip_y = 105 - 5 * std::fabs(a);
      p.lean = 0.15f * b;
      p.bend = -0.3f * b;
      p.leg1_hip = 0.35f * a, p.leg1_knee = 0.7f * std::max(a, 0.0f);
      p.leg2_hip = -0.35f * a, p.leg2_knee = 0.7f * std::max(-a, 0.0f);
      p.arm1_shoulder = 2.6f + 0.5f * a, p.arm1_elbow = 0.7f;
      p.arm2_shoulder = 2.6f - 0.5f * a, p.arm2_elbow = 0.7f;
      return p;
    }
  }
}

DanceCue dance_beat(uint8_t d, float prev, float t) {
  switch (clamp_dance(d)) {
    case 0: return backslide_cue(prev, t);
    case 1: return arm_shuffle_cue(prev, t);
    default: {
      DanceCue c;
      // Turns at 1.2, 2.4, 3.6 and 4.8 s; the limit of 6, the groove's length, leaves out a turn
      // at the very end.
      c.turn = t < 6 && std::floor(t / 1.2f) != std::floor(prev / 1.2f);
      return c;
    }
  }
}

bool dance_goes_backward(uint8_t d) { return clamp_dance(d) == 0; }

std::vector<std::string> dance_keywords(uint8_t d) {
  switch (clamp_dance(d)) {
    case 0: return {"backslide", "back slide", "backsliding", "slide backwards"};
    case 1: return {"arm shuffle", "arm dance", "shuffle dance"};
    default: return {"dance", "dancing", "groove", "boogie", "music"};
  }
}

std::vector<std::string> dance_lines(uint8_t d) {
  switch (clamp_dance(d)) {
    case 0: return {"Watch me slide!", "Smooth moves, coming up!", "Backslide time!"};
    case 1: return {"Arms out... and shuffle!", "Hands, shoulders, hips, hop!"};
    default: return {"Let's dance!", "Watch these moves!", "Party time!"};
  }
}

void dance_dress(uint8_t d, Look& look) {
  if (clamp_dance(d) == 0) {
    look.hat = HatKind::Fedora;
    look.backpack.reset();
  }
}

}  // namespace zeppik::life
