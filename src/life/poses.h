#pragma once
// Pose producers of the character's activities, gestures, dances, perch routines, homes and gaits. Each is a pure
// function of its arguments.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::life {

using figure::Pose;

// ---- dances ----
struct DanceCue {
  std::optional<std::string> line;
  float slide_speed = 0;
  bool turn = false;
  bool tick = false;
};
inline constexpr uint8_t kDanceCount = 3;
// Sub-kinds above 2 play the groove.
const char* dance_title(uint8_t dance);
float dance_length(uint8_t dance);
Pose dance_pose(uint8_t dance, float t);
DanceCue dance_beat(uint8_t dance, float previous, float t);
bool dance_goes_backward(uint8_t dance);
std::vector<std::string> dance_keywords(uint8_t dance);
std::vector<std::string> dance_lines(uint8_t dance);
void dance_dress(uint8_t dance, Look& look);
Pose backslide_pose(float t);
DanceCue backslide_cue(float previous, float t);
Pose arm_shuffle_pose(float t);
DanceCue arm_shuffle_cue(float previous, float t);

// ---- gestures ----
inline constexpr uint8_t kActGestures = 30;
enum ActGesture : uint8_t {
  g_clap = 0, g_punch, g_shake_hands, g_high_five, g_nod, g_shake_head, g_thumbs_up, g_thumbs_down, g_wiggle,
  g_scared, g_excited, g_super_happy, g_stomp, g_bow, g_salute, g_shrug, g_facepalm, g_flex, g_point, g_cheer,
  g_cry, g_angry, g_laugh, g_blow_kiss, g_cross_arms, g_hands_on_hips, g_beckon, g_dab, g_shiver, g_peace
};
const char* act_gesture_name(uint8_t g);
float act_gesture_duration(uint8_t g);
Pose act_gesture_pose(uint8_t g, float t);
uint8_t act_gesture_expression(uint8_t g);
float act_pose_span(uint8_t g);
// The script gestures of shows, guests and the friend (0 wave .. 12 serve).
Pose gesture_pose(uint8_t g, float t);
// Hand at (x, y) from the shoulder, upper arm 22 and forearm 20: shoulder and elbow angles.
struct ArmAngles {
  float shoulder = 0, elbow = 0;
};
ArmAngles reach(float x, float y, bool mirrored = false);

// ---- activities ----
struct RollGagFrame {
  float angle = 0, offset = 0, side = -1, weight = 0;
  Pose pose;
};
struct PerchFrame {
  float facing = 0;
  float drop = 50;
  Pose pose;
};
Pose activity_pose(uint8_t kind, uint8_t sub, float t);
Pose idle_act_pose(uint8_t kind, float t);
Pose long_seat_pose(float t);
RollGagFrame gag_pose(uint8_t n, float t);
PerchFrame perch_pose(uint8_t routine, float t, const Pose& ledge_sit, float seat_drop = 50);
// The ledge_sit pose at t.
Pose ledge_sit_pose(float t);
Pose roof_flood_pose(float t);

// ---- homes and gaits ----
Pose idle_sway(Pose pose, float t, float strength);
Pose locomotion_pose(int gait, float phase, float chest_offset);
struct HomeActivityFrame {
  Pose pose;
  uint8_t expression = 255;
};
struct HomeVariant {
  uint8_t kind = 255;
  float into = 0;
};
HomeVariant home_idle_variant(bool standing, bool night, float t);
// The pose at home: a requested activity (255 none) while it lasts, else the slot's variant, eased in and out.
HomeActivityFrame home_activity_pose(const Pose& seat, bool standing, bool night, uint8_t requested, float t,
                                     float request_start);
// Bits 40..63 of the slot hash as a number in [0, 1).
float slot_hash(uint64_t k, uint64_t constant);

}  // namespace zeppik::life
