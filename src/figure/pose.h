#pragma once
// The pose record: joint angles, offsets and drawing switches of one figure, the fixed poses,
// blending and foot planting, and the skeleton geometry built from a pose.
#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/painter.h"

namespace zeppik::figure {

enum class HandShape : uint8_t { Open = 0, Fist = 1, ThumbUp = 2, ThumbDown = 3, Point = 4, Peace = 5 };

// 21 floats followed by two hand bytes, in this order.
struct Pose {
  float hip_y = 105;
  float body_x = 0;
  float lean = 0;
  float bend = 0;
  float chest = 2;
  float leg1_hip = 0;
  float leg1_knee = 0;
  float leg2_hip = 0;
  float leg2_knee = 0;
  float arm1_shoulder = 0.1f;
  float arm1_elbow = 0.3f;
  float arm2_shoulder = -0.1f;
  float arm2_elbow = 0.3f;
  float eyes_closed = 0;
  float thinking = 0;
  float head_pitch = 0;
  float head_x = 0;
  float head_y = 0;
  float foot1_angle = 0;
  float foot2_angle = 0;
  float hair_up = 0;
  uint8_t hand1_shape = 0;
  uint8_t hand2_shape = 0;

  static constexpr std::size_t kFloats = 21;
  bool operator==(const Pose&) const = default;
};

// Segment lengths of the skeleton: thigh, shin, upper arm, forearm, lower torso, upper torso,
// and two values the joints do not use.
struct LimbLengths {
  float thigh = 28, shin = 28, upper_arm = 22, forearm = 20, lower_torso = 22, upper_torso = 22;
  float extra_a = 2.75f, extra_b = 2.7f;
};
inline constexpr LimbLengths SEGMENT_LENGTHS{};

struct FigureJoints {
  Vec2 knee1, foot1, knee2, foot2, elbow1, hand1, elbow2, hand2, hip, mid_torso, shoulder;
};

struct LimbSolution {
  float angle = 0;
  float bend = 0;
  bool reached = false;
};

struct FigureBounds {
  float cx = 0, cy = 0, radius = 0;
};

struct RollRotation {
  float angle = 0;
  float x_scale = 1;
  float weight = 0;
};

struct SignboardHold {
  Vec2 back_grip, front_grip, anchor;
  float hip_y = 105, body_x = 0, tilt = 0, scale = 1, weight = 0;
};

// Fixed poses. Every value not named equals the neutral pose.
Pose make_pose(float hip_y, float body_x, float lean, float bend, float chest, float l1h, float l1k, float l2h,
               float l2k, float a1s, float a1e, float a2s, float a2e);
extern const Pose neutral_pose;
extern const Pose idle_base_pose;
extern const Pose climb_pose_a;
extern const Pose climb_pose_b;
extern const Pose stoop_pose;
extern const Pose kick_windup_pose;
extern const Pose kick_pose;
extern const Pose crouch_pose;
extern const Pose jump_kick_pose;
extern const Pose lift_overhead_pose;
extern const Pose lift_crouch_pose;
extern const Pose lift_press_pose;
extern const Pose hop_tuck_pose;
extern const Pose dive_pose;
extern const Pose look_up_pose;
extern const Pose drive_seat_pose;
extern const Pose drive_jump_high_pose;
extern const Pose drive_jump_low_pose;
extern const Pose wave_up_pose;
extern const Pose push_up_high_pose;
extern const Pose push_up_low_pose;
extern const Pose curl_pose;

// x clamped to 0..1, then x²(3 − 2x).
float smoothstep(float x);
// Rises over in_len seconds, falls over out_len seconds from out_start.
float fade_window(float t, float in_len, float out_start, float out_len);
// Every float lerped by t (not clamped); both hand bytes from a while t < 0.5, else from b.
Pose blend_poses(const Pose& a, const Pose& b, float t);
// The lower foot of the neutral pose standing at hip y 105: 161. Computed once.
float rest_foot_line();
// Raises the hip when the lower foot would sink below the rest foot line.
Pose plant_feet(const Pose& pose);
// The quick wave: neutral toward wave_up_pose over a 0.35 s rise, held to 0.9 s, down by 1.3 s.
Pose pose_for_drawing(float t);

FigureJoints figure_joints(const Pose& pose, const LimbLengths& lengths, float x_scale, float hip_x, float hip_y);
LimbSolution solve_limb(bool flip, float root_x, float root_y, float target_x, float target_y, float first_len,
                        float second_len, float max_bend, float x_scale);
FigureBounds figure_bounds(const Pose& pose, float x_scale, float box_w, float box_h);
Vec2 tumble_offset(const Pose& pose, const RollRotation& rot, float box_w, float box_h, float floor_y);
float roll_distance_per_turn();
SignboardHold arm_path_point(bool resting, float t, float duration);
Pose solve_arm_reach(bool resting, float t, float duration);

}  // namespace zeppik::figure
