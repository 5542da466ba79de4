/*
 * Chooses how the character looks at this moment: state_pose gives the body and pick_expression
 * the face, both computed from the life state and the drawing inputs without changing either. Most
 * moves are chains of blends, where each stage starts from the result of the one before and takes
 * over as its own progress reaches 1. Several timings repeat those of the motion code, through
 * m.timer and m.f or as plain constants, so the pose and the position drift apart if only one side
 * is changed.
 */
#include <algorithm>
#include <cmath>

#include "src/figure/rest_cycle.h"
#include "src/life/draw.h"
#include "src/life/poses.h"
#include "src/life/walk_picture_name.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
using figure::blend_poses;
using figure::fade_window;
// Callers pass raw progress such as t / 0.2 without clamping it, so the chains of blends depend on
// this staying at 0 before a stage and at 1 after it.
float s_(float x) { return figure::smoothstep(x); }

Pose keyframe(float hip, float lean, float bend, float chest, float l1h, float l1k, float l2h, float l2k, float a1s,
              float a1e, float a2s, float a2e) {
  Pose p = figure::make_pose(hip, 0, lean, bend, chest, l1h, l1k, l2h, l2k, a1s, a1e, a2s, a2e);
  return p;
}
// The fixed poses are built on first use and then shared by reference, so a caller that wants a
// variation has to blend or copy.
const Pose& jump_rise() {
  static const Pose p = [] {
    Pose q = keyframe(100, 0.1f, -0.3f, 2.5f, 0.95f, 1.55f, -0.5f, 0.55f, 2.5f, 0.4f, -0.55f, 0.3f);
    q.head_pitch = 0.35f;
    return q;
  }();
  return p;
}
const Pose& jump_top() {
  static const Pose p = [] {
    Pose q = keyframe(114, 0.24f, 0.26f, 2, 1.4f, 1.95f, 1.05f, 1.9f, 1.55f, 0.6f, 1.1f, 0.7f);
    q.head_y = 1;
    return q;
  }();
  return p;
}
const Pose& jump_fall() {
  static const Pose p = [] {
    Pose q = keyframe(102, 0.04f, -0.1f, 2, 0.55f, 0.5f, 0.2f, 0.2f, 0.95f, 0.5f, 0.5f, 0.45f);
    q.head_pitch = -0.15f;
    return q;
  }();
  return p;
}
// Finds the hip and knee angles that bring the foot to (tx, ty), seen from the hip. Both segments
// are 28 long, so a straight leg reaches 56.
void solve_leg(float hx, float hy, float tx, float ty, float& hip, float& knee) {
  const auto sol = figure::solve_limb(true, hx, hy, tx, ty, 28, 28, 2.75f, 1);
  hip = sol.angle;
  knee = sol.bend;
}
const Pose& brace() {
  static const Pose p = [] {
    Pose q = keyframe(119, 0.18f, 0, 3, 0, 0, 0, 0, 1.0f, 0.4f, 0.7f, 0.4f);
    // The hip height of 119 plus 42 puts the feet at 161, the same level as a standing hip at 105
    // with straight legs of 56. Lowering the hip here means shortening the reach by as much.
    solve_leg(0, 0, 9, 42, q.leg1_hip, q.leg1_knee);
    solve_leg(0, 0, -3, 42, q.leg2_hip, q.leg2_knee);
    return q;
  }();
  return p;
}

// The legs run half a cycle apart on a, while the arms wave on c. The max keeps the knees from
// bending backward.
Pose flailing(float a, float c) {
  Pose p = keyframe(105, 0, 0, 2, 0.5f * std::sin(a), 0.9f * std::max(std::cos(a), 0.0f), 0.5f * std::sin(a + kPi),
                    0.9f * std::max(std::cos(a + kPi), 0.0f), 2.4f + 0.4f * std::sin(12 * c), 0.3f,
                    2.4f + 0.4f * std::sin(12 * c + 1.5f), 0.3f);
  return p;
}

// Calling an empty std::function throws, so a hook that is not set gives the neutral pose.
Pose hook_or_neutral(const std::function<Pose(float)>& f, float t) { return f ? f(t) : Pose{}; }

Pose activity_state_pose(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  const float t = m.timer;
  switch (m.kind) {
    case lookout_a:
    case lookout_b: return hook_or_neutral(in.telescope_pose, t);
    case signboard: return blend_poses(Pose{}, figure::solve_arm_reach(false, t, 10), fade_window(t, 0.8f, 9.2f, 0.8f));
    case quick_wave: return figure::pose_for_drawing(t);
    case trip_and_fall:
    case sky_then_dig:
    case sneeze:
    case pick_up_look: return idle_act_pose(m.kind, t);
    case roll_gag: return gag_pose(m.sub, t).pose;
    // The cap sends routine numbers above 4 to the last routine.
    case perch_gag: return perch_pose(std::min<uint8_t>(m.sub, 4), t, ledge_sit_pose(t), 50).pose;
    default: {
      // Sitting down and falling asleep, and the rests themselves, move from rest step to rest step, as a standing
      // figure does; the rest's own swing goes round the figure's cycle on the clock, so its pictures come back
      // within one sit or sleep.
      const bool rest = m.kind == sit || m.kind == sleep;
      const float u = rest ? figure::rest_stepped_timer(t, m.clock) : t;
      const Pose P = activity_pose(m.kind, m.sub, rest ? figure::figure_cycle_time(m.clock) : u);
      const float D = activity_duration(m.kind, m.sub);
      // The closing fade takes the last 0.8 s of the duration, so the figure is back in the
      // neutral pose when the activity ends.
      const Pose p = blend_poses(Pose{}, P, fade_window(u, 0.8f, D - 0.8f, 0.8f));
      // Sitting on a ledge is left out because its feet hang free and need no ground under them.
      return m.kind == ledge_sit ? p : figure::plant_feet(p);
    }
  }
}
}  // namespace

Pose walking_pose(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  float a = m.walk_phase;
  // Deep water without a perch replaces walking with a swimming stroke. The arms circle half a
  // turn apart and the legs kick faster, at 2.2 times the phase against 0.7.
  if (!s.perch && in.flood_level > 35) {
    const float p = 0.7f * a, h = 0.25f * std::sin(2.2f * a);
    Pose q = keyframe(105, 1.05f, 0, 0, h - 1.25f, 0.15f, -1.25f - h, 0.15f, 0, 0, 0, 0);
    q.body_x = -6;
    // Brings the growing phase into 0 to 2 * pi. fmod keeps the sign of its input, so -1 needs the
    // added turn and becomes about 5.28.
    auto wrap = [](float v) {
      v = std::fmod(v, 2 * kPi);
      return v < 0 ? v + 2 * kPi : v;
    };
    q.arm1_shoulder = wrap(p);
    q.arm1_elbow = 0.25f + 0.35f * std::max(std::sin(p), 0.0f);
    q.arm2_shoulder = wrap(p + kPi);
    q.arm2_elbow = 0.25f + 0.35f * std::max(std::sin(p + kPi), 0.0f);
    q.head_pitch = 0.5f;
    return q;
  }
  const float lean = m.facing < 0 ? in.weather_lean : -0.4f * in.weather_lean;
  a = stride_step(a, stride_cycle(m)).phase();  // drawn at its step of the stride
  // The idle test matters because the driving state also draws through this function and must not
  // skip along.
  if (m.hurry_until > m.clock && m.state == st::idle) {
    const float r = 7 * std::fabs(std::sin(a));
    Pose q = keyframe(105 - r, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0);
    // A foot swinging forward lifts by up to 15, and the other one rises with the hip by r. At a =
    // 0 the first foot is 41 below the hip and the second, on the ground, 56.
    auto lift = [&](float ph) { return std::cos(ph) > 0 ? 15 * std::cos(ph) : r; };
    solve_leg(0, 0, 13 * std::sin(a), 56 + r - lift(a), q.leg1_hip, q.leg1_knee);
    solve_leg(0, 0, 13 * std::sin(a + kPi), 56 + r - lift(a + kPi), q.leg2_hip, q.leg2_knee);
    q.arm1_shoulder = 0.12f * std::fabs(std::sin(a)) + 0.6f * std::sin(a + kPi);
    q.arm1_elbow = 0.5f + 0.15f * std::max(std::sin(a + kPi), 0.0f);
    q.arm2_shoulder = 0.12f * std::fabs(std::sin(a)) + 0.6f * std::sin(a);
    q.arm2_elbow = 0.5f + 0.15f * std::max(std::sin(a), 0.0f);
    return q;
  }
  return locomotion_pose(m.walk_style == 1 ? 1 : 0, a, lean);
}

Pose state_pose(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  const float t = m.timer, c = m.clock, a = m.walk_phase;
  switch (m.state) {
    case st::idle: {
      const float stand = m.talk_blend;
      float w, A;
      // This curve overshoots before it settles. An eased value of 0 gives w = 1 + 1.1 - 2.1 = 0
      // and an eased value of 1 gives 1, but at about 0.65 w is already near 1.04, which tips the
      // figure slightly past the standing pose.
      if (in.settle_until > c && in.character_free) {
        const float x = s_(stand) - 1;
        w = 1 + 1.1f * x * x + 2.1f * x * x * x;
        A = 1;
      } else {
        w = s_(stand);
        A = 0.6f;
      }
      Pose p = blend_poses(walking_pose(s, in), idle_sway(figure::idle_base_pose, c, in.liveliness), w);
      // Cold starts to show at 0.35 and is complete at 0.85. The arms move toward fixed angles in
      // proportion to k, so they join smoothly from any pose beneath.
      const float k = std::clamp((in.chill_level - 0.35f) * 2, 0.0f, 1.0f);
      if (k > 0) {
        p.arm1_shoulder += (0.95f - p.arm1_shoulder) * k;
        p.arm1_elbow += (2.05f - p.arm1_elbow) * k;
        p.arm2_shoulder += (0.75f - p.arm2_shoulder) * k;
        p.arm2_elbow += (2.2f - p.arm2_elbow) * k;
        p.hip_y += 1.5f * k;
        p.body_x += 0.9f * k * std::sin(44 * c);
        p.lean += 0.05f * k;
        p.bend += 0.38f * k;
      }
      // Runs from 0 to 1 over the 1.2 s before shake_until. The sine envelope is zero at both
      // ends, so the shaking begins and stops without a jump.
      const float g = 1 - (in.shake_until - c) / 1.2f;
      if (g >= 0 && g < 1) {
        const float mm = std::sin(kPi * g);
        if (mm > 0) {
          const float q = 0.45f * std::sin(30 * c);
          p.hip_y += 1.2f * mm;
          p.body_x += 2.6f * mm * std::sin(40 * c);
          p.bend += 0.15f * mm;
          p.head_x += 2.8f * mm * std::sin(52 * c);
          p.arm1_shoulder += (0.9f + q - p.arm1_shoulder) * mm;
          p.arm1_elbow += (0.5f - p.arm1_elbow) * mm;
          p.arm2_shoulder += (0.7f - q - p.arm2_shoulder) * mm;
          p.arm2_elbow += (0.5f - p.arm2_elbow) * mm;
        }
      }
      const float d = std::min(1.0f, std::max((in.wetness - 0.3f) * 2, 0.0f));
      if (d > 0) {
        p.bend += 0.18f * d;
        p.head_y += 1.2f * d;
      }
      // Heat gestures are skipped when cold is showing, as both would steer the first arm. Within
      // each 9 s cycle there is one gesture from 0 to 1.5 s and a waving one from 4.5 to 6.3 s.
      if (k == 0) {
        const float b = std::clamp((in.heat_level - 0.5f) / 0.4f, 0.0f, 1.0f);
        if (b > 0) {
          const float e = std::fmod(c, 9.0f);
          if (e < 1.5f) {
            const float v = std::sin(kPi * e / 1.5f) * b;
            p.arm1_shoulder += (2.4f - p.arm1_shoulder) * v;
            p.arm1_elbow += (1.95f - p.arm1_elbow) * v;
          } else if (e >= 4.5f && e < 6.3f) {
            const float v = std::sin((e - 4.5f) * kPi / 1.8f) * b;
            p.arm1_shoulder += (2.15f + 0.3f * std::sin(13 * c) - p.arm1_shoulder) * v;
            p.arm1_elbow += (1.95f - p.arm1_elbow) * v;
            p.head_x -= 0.8f * v;
          }
        }
      }
      if (m.landing) {
        // The landing record stays in place afterwards, so this 0.3 s window is what ends the
        // crouch.
        const float f = (c - m.landing->time) / 0.3f;
        if (f >= 0 && f < 1) {
          // A landing at 450 gives half the crouch, 900 or more the full one, and slow landings
          // still get 0.3.
          const float strength = std::min(std::max(m.landing->speed / 900, 0.3f), 1.0f);
          const float env = f < 0.3f ? s_(f / 0.3f) : 1 - s_((f - 0.3f) / 0.7f);
          p = blend_poses(p, brace(), env * strength);
        }
      }
      // jump_windup holds the moment of takeoff, and the crouch deepens over the 0.14 s leading up
      // to it.
      if (m.jump_windup) p = blend_poses(p, brace(), 0.85f * s_(1 - (*m.jump_windup - c) / 0.14f));
      // Sways most halfway between walking and standing and is zero at both ends.
      p.lean += 0.07f * A * std::sin(kPi * stand);
      return p;
    }
    case st::jumping: {
      // The speed picks the picture: -520 or faster upward is the rise, 0 the peak and 520 or
      // faster downward the fall. Jumps of different heights therefore need no timing of their
      // own.
      const float u = std::clamp((t + 520) / 1040, 0.0f, 1.0f);
      if (u < 0.5f) return blend_poses(jump_rise(), jump_top(), s_(2 * u));
      return blend_poses(jump_top(), jump_fall(), s_(2 * u - 1));
    }
    case st::held:
    case st::falling:
    case st::carried:
    case st::thrown: return flailing(a, c);
    case st::pull_up:
      return blend_poses(figure::climb_pose_a, figure::climb_pose_b,
                         0.5f + 0.5f * std::sin(10 * t * (m.kind ? 0.8f : -0.8f)));
    case st::hanging: {
      const float T = m.f[0];
      // The first arm lets go over 0.25 s, starting 0.6 s before the grip time in f[0] ends, just
      // when physics_frame speaks its warning. The second arm holds on.
      const float k = s_((t - (T - 0.6f)) * 4);
      Pose p;
      p.hip_y = 105;
      p.chest = 0;
      p.lean = 0.04f * std::sin(2.6f * t) - 0.06f * k;
      p.leg1_hip = 0.35f * std::sin(9 * t), p.leg1_knee = 0.5f + 0.3f * std::sin(9 * t);
      p.leg2_hip = -0.35f * std::sin(9 * t), p.leg2_knee = 0.5f - 0.3f * std::sin(9 * t);
      const float a1 = 2.86f + 0.04f * std::sin(3 * t);
      p.arm1_shoulder = a1 + (1.2f + 0.6f * std::sin(14 * t) - a1) * k;
      p.arm1_elbow = 0.06f + 0.54f * k;
      p.arm2_shoulder = 3.4f + 0.04f * std::sin(3 * t);
      p.arm2_elbow = 0.06f;
      p.head_pitch = 0.35f;
      p.hand1_shape = k > 0.5f ? 0 : 1;
      p.hand2_shape = 1;
      return p;
    }
    case st::at_dock_icon: {
      Pose p = blend_poses(Pose{}, figure::stoop_pose, fade_window(t, 0.35f, 1.4f, 0.4f));
      // The sine has a period of 0.4 s and its negative half is cut off, so the forearm taps
      // twice.
      if (t >= 0.4f && t < 1.2f) p.arm1_elbow = 0.9f * std::max(std::sin((t - 0.4f) * 2 * kPi / 0.4f), 0.0f);
      return p;
    }
    case st::activity: return activity_state_pose(s, in);
    case st::kicking:
      if (m.kind) {
        Pose p = blend_poses(Pose{}, figure::crouch_pose, s_(t / 0.2f));
        p = blend_poses(p, figure::jump_kick_pose, s_((t - 0.25f) / 0.4f));
        p = blend_poses(p, figure::crouch_pose, s_((t - 0.93f) / 0.12f));
        return blend_poses(p, Pose{}, s_((t - 1.05f) / 0.3f));
      } else {
        Pose p = blend_poses(Pose{}, figure::kick_windup_pose, s_(t / 0.2f));
        p = blend_poses(p, figure::kick_pose, s_((t - 0.25f) / 0.15f));
        return blend_poses(p, Pose{}, s_((t - 0.6f) / 0.3f));
      }
    case st::lifting: {
      const float u = m.f[0];
      const Pose end = m.kind ? Pose{} : figure::lift_overhead_pose;
      Pose p = blend_poses(Pose{}, figure::lift_crouch_pose, s_(t / 0.2f));
      if (u < 20) {
        p = blend_poses(p, figure::lift_overhead_pose, s_((t - 0.2f) / 0.15f));
        return m.kind ? blend_poses(p, end, s_((t - 0.35f) / 0.25f)) : p;
      }
      // Time to rise u points and fall back under a gravity of 1800, plus the 0.2 s crouch. For u
      // = 100 that is 2 * 0.333 + 0.2, about 0.87 s; the figure crouches again in the last 0.1 s.
      const float T = 2 * std::sqrt(2 * u / 1800) + 0.2f;
      p = blend_poses(p, figure::lift_press_pose, s_((t - 0.2f) / 0.15f));
      p = blend_poses(p, figure::lift_crouch_pose, s_((t - (T - 0.1f)) / 0.1f));
      return blend_poses(p, end, s_((t - T) / 0.25f));
    }
    case st::holding_up: {
      Pose p = keyframe(105, -0.12f, 0, 0, 0.12f, 0.1f, -0.12f, 0.1f, 3 + 0.03f * std::sin(14 * c), 0.1f,
                        3.05f - 0.03f * std::sin(14 * c), 0.1f);
      return p;
    }
    case st::springing_up: {
      Pose p = blend_poses(Pose{}, figure::lift_crouch_pose, s_(t / 0.2f));
      return blend_poses(p, figure::lift_press_pose, s_((t - 0.2f) / 0.15f));
    }
    case st::rising: return blend_poses(figure::climb_pose_a, figure::climb_pose_b, 0.5f + 0.5f * std::sin(t));
    case st::pulling_up: {
      // Shares its stages with the pulling_up case in physics_frame: crouched when the climb ends
      // at 0.5 s, upright when the sideways move ends at 0.9 s.
      Pose p = blend_poses(figure::climb_pose_a, figure::crouch_pose, s_(2 * t));
      return blend_poses(p, Pose{}, s_((t - 0.5f) / 0.4f));
    }
    case st::hopping: {
      // The moment of touchdown, which is the flight time in f[1] plus the 0.2 s crouch. The
      // landing crouch fills the 0.2 s before it and straightening up the 0.2 s after it, when
      // physics_frame returns to idle.
      const float D = m.f[1] + 0.2f;
      Pose p = blend_poses(Pose{}, figure::crouch_pose, s_(t / 0.2f));
      p = blend_poses(p, figure::hop_tuck_pose, s_((t - 0.2f) * 4));
      p = blend_poses(p, figure::crouch_pose, s_((t - (D - 0.2f)) / 0.2f));
      return blend_poses(p, Pose{}, s_((t - D) / 0.2f));
    }
    case st::whooshing_across: return blend_poses(Pose{}, figure::dive_pose, fade_window(t, 0.35f, m.f[0] - 0.4f, 0.4f));
    case st::riding: return hook_or_neutral(in.ride_pose, c);
    case st::playing_sport: return hook_or_neutral(in.sport_pose, t);
    case st::playing_game: return hook_or_neutral(in.game_pose, t);
    case st::dock_icon_prank: {
      // Three tugs within 1.6 s, one for each hump of the absolute sine, and still after that.
      const float g = t < 1.6f ? std::fabs(std::sin(3 * kPi * t / 1.6f)) : 0;
      Pose pull = keyframe(141 - 6 * g, 0.9f - 0.35f * g, 0, 2, 1.2f, 2.4f, 1.1f, 2.2f, 0.45f, 0.05f, 0.35f, 0.1f);
      Pose heave = keyframe(105, -0.1f, 0, 0, 0.15f, 0.1f, -0.15f, 0.1f, 2.95f, 0.2f, 2.8f, 0.2f);
      Pose thr = keyframe(105, 0.25f, 0, 2, 0.35f, 0.2f, -0.3f, 0.1f, 1.2f, 0.1f, 0.6f, 0.3f);
      Pose bounce = keyframe(105 - 2 * std::fabs(std::sin(14 * t)), 0, 0, 2, 0, 0, 0, 0, 0.1f, 0.3f, -0.1f, 0.3f);
      bounce.head_pitch = 0.5f;
      Pose p = blend_poses(Pose{}, pull, s_(t / 0.3f));
      p = blend_poses(p, heave, s_((t - 1.6f) / 0.3f));
      p = blend_poses(p, thr, s_((t - 2.45f) / 0.12f));
      return blend_poses(p, bounce, s_((t - 3) / 0.4f));
    }
    case st::pushing: return Pose{};
    case st::driving: return walking_pose(s, in);
    case st::at_desk: return hook_or_neutral(in.desk_pose, t);
    case st::at_home: {
      Pose base;
      if (in.home_mode == 2 || in.home_sub == 0) {
        base = in.home_seat_pose;
      } else if (in.home_sub == 2) {
        base = keyframe(105, 0.05f, 0, 0, 0.3f * std::sin(1.6f * c), 0.5f, -0.3f * std::sin(1.6f * c), 0.5f, 1.2f,
                        0.5f, 1.0f, 0.6f);
      } else {
        base = hook_or_neutral(in.home_second_pose, c);
      }
      if (in.home_mode == 1)
        return blend_poses(base, Pose{}, s_(std::min(2 * std::min((c - in.home_leave_time) / 0.85f, 1.0f), 1.0f)));
      // Arrival holds the neutral pose for about 0.47 s and settles into the base pose by 0.85 s.
      if (t < 0.85f) return blend_poses(Pose{}, base, s_((t / 0.85f - 0.55f) / 0.45f));
      return base;
    }
    case st::performing_act: return hook_or_neutral(in.act_pose, t);
    default: return Pose{};
  }
}

// The order of the tests is the priority. An activity with a face for this moment wins, and one
// without falls through to being thrown or hanging, then to the flee, alarm and smile deadlines,
// then to home and the defaults of the state.
uint8_t pick_expression(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  const float t = m.timer, c = m.clock;
  if (m.state == st::activity) {
    switch (m.kind) {
      case window_wobble: return (static_cast<int>(std::floor(3 * t)) % 2) ? 6 : 3;
      case ledge_sit:
        if ((t >= 2.9f && t < 4.2f) || (t >= 6.5f && t < 8.7f)) return 5;
        break;
      case dizzy: return 7;
      case act_gesture: {
        const float until = m.sub <= 2 ? 3.0f : act_gesture_duration(m.sub) - 0.4f;
        if (t < until) return act_gesture_expression(m.sub);
        break;
      }
      case perch_gag:
        switch (m.sub) {
          case 1: return t < 5.6f ? 5 : t < 5.8f ? 6 : t < 6.8f ? 7 : 3;
          case 2: return t < 4.2f ? 5 : t < 5.4f ? 6 : t < 6.6f ? 7 : 2;
          case 3:
            // Leaves both switches, so until 2.3 s the deadlines further down decide the face.
            if (t < 2.3f) break;
            return t < 5.4f ? 8 : t < 6.6f ? 3 : 2;
          case 4: return t < 2.6f ? 5 : t < 3.2f ? 8 : 6;
          default: return t < 4.6f ? 5 : t < 5.9f ? 6 : t < 7 ? 7 : t < 7.9f ? 3 : 2;
        }
        break;
      default: break;
    }
  }
  if (m.state == st::thrown) return 6;
  if (m.state == st::hanging) return t >= m.f[0] - 0.6f ? 6 : 8;
  if (c < s.flee_until) return 8;
  if (c < m.alarmed_until) return 6;
  if (c < m.smile_until) return 5;
  if (m.state == st::at_home && t >= 0.85f && in.home_mode == 0 && in.home_sub == 0)
    return in.home_expression == 255 ? 0 : in.home_expression;
  switch (m.state) {
    // Shows face 11 for 1.5 s out of every 6 s on the clock; the offset only shifts where in the
    // cycle that falls.
    case st::whooshing_across: return std::fmod(c + 2.22f, 6.0f) < 1.5f ? 11 : 5;
    case st::riding: return std::fmod(c + 4.07f, 11.0f) < 2 ? 2 : 5;
    case st::playing_sport:
    case st::playing_game: return std::fmod(c + 3.33f, 9.0f) < 2 ? 2 : 0;
    default: return 0;
  }
}

}  // namespace zeppik::life
