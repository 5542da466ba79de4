/*
 * Checks the pose functions at chosen instants against known joint angles and heights. Gestures,
 * dances, activities, gaits and perch routines are asked for a pose by kind and time, while
 * state_pose chooses one from the motion record, whose timer means seconds or speed depending on
 * the state. Cue functions take the previous and the current time and report what falls between
 * them, so a line is spoken once however the frames are spaced.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/world.h"
#include "src/life/draw.h"
#include "src/life/poses.h"

namespace zeppik::life {
namespace {
constexpr float kPi = 3.14159265358979f;

// Reads a Pose as kFloats consecutive floats starting at hip_y. This relies on hip_y coming first
// and on nothing else lying in between; a float placed outside that run would go unchecked. The
// hand shapes are compared separately.
void expect_pose_near(const Pose& a, const Pose& b) {
  const float* fa = &a.hip_y;
  const float* fb = &b.hip_y;
  for (std::size_t i = 0; i < Pose::kFloats; ++i) EXPECT_NEAR(fa[i], fb[i], 1e-4f) << "value " << i;
  EXPECT_EQ(a.hand1_shape, b.hand1_shape);
  EXPECT_EQ(a.hand2_shape, b.hand2_shape);
}

TEST(Gestures, HighFiveAndPunchTiming) {
  // 1.175 s is midway between 1.0 and 1.35: the arm dips from 2.55 to 2.1 for the slap and is back
  // at 2.55.
  EXPECT_NEAR(act_gesture_pose(g_high_five, 1.175f).arm1_shoulder, 2.1f, 1e-3f);
  EXPECT_NEAR(act_gesture_pose(g_high_five, 1.0f).arm1_shoulder, 2.55f, 1e-4f);
  EXPECT_NEAR(act_gesture_pose(g_high_five, 1.35f).arm1_shoulder, 2.55f, 1e-4f);
  const ArmAngles guard = reach(14.88f, -7.71f);
  EXPECT_NEAR(guard.shoulder, 0.996f, 2e-3f);
  EXPECT_NEAR(guard.elbow, 2.326f, 2e-3f);
  // At 0.2 s the punching arm has gone sin²(0.44π) = 0.965 of the way from guard to 1.55, about
  // 1.53. By 0.7 s it is back at guard and the other arm is striking.
  const float w = std::pow(std::sin(0.44f * kPi), 2.0f);
  EXPECT_NEAR(act_gesture_pose(g_punch, 0.2f).arm1_shoulder, guard.shoulder + (1.55f - guard.shoulder) * w, 1e-3f);
  EXPECT_NEAR(act_gesture_pose(g_punch, 0.7f).arm1_shoulder, guard.shoulder, 1e-4f);
  EXPECT_GT(act_gesture_pose(g_punch, 0.7f).arm2_shoulder, guard.shoulder + 0.1f);
}

TEST(Gestures, ReachAnglesOfTheTable) {
  // The rows fit an arm of 22 and 20 units, angles measured from straight down and y growing
  // downwards. For (12, 14): 22 sin(-0.312) + 20 sin(1.925) = 12 and 22 cos(-0.312) + 20
  // cos(1.925) = 14.
  struct Case {
    float x, y, s, e;
  } cases[] = {{8.70f, -25.92f, 2.010f, 1.727f}, {12, 14, -0.312f, 2.237f}, {17.5f, -20, 1.594f, 1.774f}};
  for (const auto& c : cases) {
    const ArmAngles a = reach(c.x, c.y);
    EXPECT_NEAR(a.shoulder, c.s, 2e-3f);
    EXPECT_NEAR(a.elbow, c.e, 2e-3f);
  }
}

TEST(Gestures, BowEyesAndSpan) {
  EXPECT_EQ(act_gesture_pose(g_bow, 1.6f).eyes_closed, 1);
  EXPECT_EQ(act_gesture_pose(g_bow, 0.5f).eyes_closed, 0);
  EXPECT_NEAR(act_gesture_pose(g_bow, 0).lean, 0, 1e-6f);
  EXPECT_NEAR(act_gesture_pose(g_bow, 3.2f).lean, 0, 1e-6f);
  // The span is twice the reach to one side, taken from the middle of the body: 2 * (1 + 20.82 +
  // 18.58) = 80.8.
  EXPECT_NEAR(act_pose_span(g_point), 2 * (1 + 22 * std::sin(1.9f) + 20 * std::sin(1.95f)), 1e-3f);
  EXPECT_NEAR(act_pose_span(g_point), 80.8f, 0.1f);
  EXPECT_EQ(act_gesture_duration(40), 3.4f);
}

TEST(Dances, GrooveTurnsAndCatalogue) {
  EXPECT_TRUE(dance_beat(2, 1.1f, 1.25f).turn);
  // A long frame, from 1.1 to 2.5 s, must still report the turn that a short one catches.
  EXPECT_TRUE(dance_beat(2, 1.1f, 2.5f).turn);
  EXPECT_FALSE(dance_beat(2, 5.9f, 6.05f).turn);
  EXPECT_STREQ(dance_title(7), "the groove");
  Look look = default_look();
  // The backpack is put on first so that its removal by the first dance can be seen. The second
  // dance must leave the look untouched.
  look.backpack = Colour{1, 2, 3, 255};
  dance_dress(0, look);
  EXPECT_EQ(look.hat, HatKind::Fedora);
  EXPECT_FALSE(look.backpack);
  Look other = default_look();
  dance_dress(1, other);
  EXPECT_EQ(other, default_look());
}

TEST(Dances, BackslideAndArmShuffle) {
  const Pose a = backslide_pose(1.0f);
  EXPECT_NEAR(a.leg1_hip, 0.3f, 1e-4f);
  EXPECT_NEAR(a.leg1_knee, 0.75f, 1e-4f);
  EXPECT_NEAR(a.leg2_hip, -0.12f, 1e-4f);
  EXPECT_NEAR(a.leg2_knee, 0, 1e-4f);
  const Pose b = backslide_pose(8.0f);
  EXPECT_NEAR(b.hip_y, 108, 1e-3f);
  EXPECT_NEAR(b.body_x, 9, 1e-3f);
  EXPECT_NEAR(b.lean, 0.35f, 1e-4f);
  // The line belongs to the frame that passes its moment; the following interval starts after it
  // and stays silent.
  EXPECT_EQ(backslide_cue(6.05f, 6.15f).line.value_or(""), "Woo!");
  EXPECT_FALSE(backslide_cue(6.15f, 6.25f).line);
  EXPECT_EQ(backslide_cue(1, 1.1f).slide_speed, -60);
  // The shuffle starts at 0.2 s and runs at two beats a second, so beat b falls at 0.2 + b / 2.
  // Passing beat 14 calls out, passing beat 46 does not.
  EXPECT_NEAR(arm_shuffle_pose(0.2f + 14.5f / 2).hip_y, 91, 1e-3f);
  EXPECT_EQ(arm_shuffle_cue(0.2f + 13.9f / 2, 0.2f + 14.1f / 2).line.value_or(""), "Hey!");
  EXPECT_FALSE(arm_shuffle_cue(0.2f + 45.9f / 2, 0.2f + 46.1f / 2).line);
}

TEST(ActivityPoses, EdgeCases) {
  EXPECT_NEAR(activity_pose(window_wobble, 0, 0).arm1_shoulder, 1.2f, 1e-6f);
  EXPECT_NEAR(activity_pose(window_wobble, 0, 0).arm2_shoulder, -1.2f, 1e-6f);
  EXPECT_EQ(activity_pose(push_ups, 0, 1.3f), figure::push_up_low_pose);
  EXPECT_EQ(activity_pose(push_ups, 0, 1.8f), figure::push_up_high_pose);
  EXPECT_EQ(activity_pose(push_ups, 0, 2.0f), figure::push_up_high_pose);
  const float plain = 3.55f;
  EXPECT_NEAR(activity_pose(lounge, 0, 8.5f).arm1_shoulder, plain, 1e-6f);
  // The arm movement comes round 28 s later: 1.5 s into it the arm is well down, and by 3.5 s it
  // is back at the plain angle.
  EXPECT_NEAR(activity_pose(lounge, 0, 9 + 28 + 3.5f).arm1_shoulder, plain, 1e-6f);
  EXPECT_LT(activity_pose(lounge, 0, 9 + 28 + 1.5f).arm1_shoulder, plain - 1);
}

TEST(PerchRoutines, DropsAndFacing) {
  const Pose seat = ledge_sit_pose(2.3f);
  const PerchFrame r2 = perch_pose(2, 2.3f, seat);
  EXPECT_NEAR(r2.pose.lean, -0.12f, 1e-3f);
  EXPECT_NEAR(r2.pose.arm1_shoulder, 2.7f, 1e-3f);
  EXPECT_NEAR(r2.facing, -1, 1e-4f);
  EXPECT_NEAR(r2.drop, 0, 1e-4f);
  // A positive drop puts the figure below its seat on the edge. Routine 1 hangs at 50 throughout
  // with the gripping hand shape, and routine 4 goes negative at 3.4 s, in the air, before it
  // stands at 0.
  for (float t = 0; t < 9; t += 0.5f) {
    const PerchFrame r1 = perch_pose(1, t, ledge_sit_pose(t));
    EXPECT_EQ(r1.drop, 50);
    EXPECT_EQ(r1.pose.hand1_shape, 1);
  }
  EXPECT_NEAR(perch_pose(3, 4.0f, ledge_sit_pose(4.0f)).drop, 145.77f, 0.05f);
  const PerchFrame r4 = perch_pose(4, 4.5f, ledge_sit_pose(4.5f));
  EXPECT_NEAR(r4.drop, 0, 1e-4f);
  EXPECT_NEAR(r4.pose.hip_y, 124, 1e-4f);
  EXPECT_EQ(r4.pose.hair_up, 1);
  EXPECT_NEAR(perch_pose(4, 3.4f, ledge_sit_pose(3.4f)).drop, -12.8f, 0.3f);
  EXPECT_EQ(perch_pose(0, 0.8f, ledge_sit_pose(0.8f)).drop, 0);
}

TEST(RoofPose, Values) {
  const Pose a = roof_flood_pose(0);
  EXPECT_NEAR(a.lean, -0.1f, 1e-6f);
  EXPECT_NEAR(a.bend, 0.28f, 1e-6f);
  EXPECT_NEAR(a.leg1_knee, 1.45f, 1e-6f);
  EXPECT_NEAR(a.leg2_knee, 1.339f, 1e-3f);
  EXPECT_NEAR(a.head_pitch, 0.08f, 1e-6f);
  EXPECT_NEAR(a.head_x, 2.524f, 1e-3f);
  EXPECT_NEAR(roof_flood_pose(0.5f).leg1_knee, 1.583f, 1e-3f);
  EXPECT_EQ(roof_flood_pose(3.7f), roof_flood_pose(3.7f));
}

TEST(Gait, ReferenceValuesAndSymmetry) {
  const Pose p0 = locomotion_pose(0, 0, 0);
  EXPECT_NEAR(p0.hip_y, 105.21f, 0.02f);
  EXPECT_NEAR(p0.chest, 2.35f, 0.01f);
  EXPECT_NEAR(p0.leg1_hip, 0.230f, 0.003f);
  EXPECT_NEAR(p0.leg1_knee, 1.074f, 0.003f);
  EXPECT_NEAR(locomotion_pose(0, kPi / 2, 0).hip_y, 108.87f, 0.02f);
  EXPECT_NEAR(locomotion_pose(1, 0, 0).hip_y, 112.13f, 0.02f);
  EXPECT_NEAR(locomotion_pose(2, 0, 0).hip_y, 110.47f, 0.02f);
  // Half a gait cycle later the legs have swapped roles while the hip is at the same height.
  const Pose a = locomotion_pose(0, 0.7f, 0), b = locomotion_pose(0, 0.7f + kPi, 0);
  EXPECT_NEAR(a.hip_y, b.hip_y, 1e-3f);
  EXPECT_NEAR(a.leg1_hip, b.leg2_hip, 1e-3f);
}

TEST(Sway, StrengthIsClamped) {
  const Pose n{};
  // Strength is held between 0.4 and 1.8, so even a strength of 0 leaves a slight sway.
  EXPECT_EQ(idle_sway(n, 2.3f, 5), idle_sway(n, 2.3f, 1.8f));
  EXPECT_EQ(idle_sway(n, 2.3f, 0), idle_sway(n, 2.3f, 0.4f));
}

TEST(HomeVariants, WaveHelloIsNeverPicked) {
  // Samples 0.77 s apart cover about 3080 s, several in each nine-second slot. Kind 9 is the wave,
  // which must come only by request.
  for (int i = 0; i < 4000; ++i) {
    EXPECT_NE(home_idle_variant(false, i % 2 == 0, i * 0.77f).kind, 9);
    EXPECT_NE(home_idle_variant(true, false, i * 0.77f).kind, 9);
  }
}

TEST(StatePose, JumpHangAndPlanting) {
  testing::World w;
  DrawInputs in;
  w.s.m.state = st::jumping;
  struct Case {
    float speed;
    float hip;
  } cases[] = {{-520, 100}, {0, 114}, {520, 102}};
  for (const auto& c : cases) {
    // In a jump, timer is the vertical speed: -520 rising, 0 at the top, 520 coming down.
    w.s.m.timer = c.speed;
    EXPECT_NEAR(state_pose(w.s, in).hip_y, c.hip, 1e-3f) << c.speed;
  }
  w.s.m.state = st::hanging;
  w.s.m.f[0] = 3;
  w.s.m.timer = 2.0f;
  EXPECT_EQ(state_pose(w.s, in).hand1_shape, 1);
  w.s.m.timer = 2.6f;
  EXPECT_EQ(state_pose(w.s, in).hand1_shape, 0);
  // a ledge seat is not planted; a sit is raised to the foot line
  w.s.m.state = st::activity;
  w.s.m.kind = ledge_sit;
  w.s.m.timer = 3;
  EXPECT_EQ(state_pose(w.s, in).hip_y, ledge_sit_pose(3).hip_y);
  w.s.m.kind = sit;
  EXPECT_LE(state_pose(w.s, in).hip_y, 143);
}

TEST(StatePose, LiftTossTiming) {
  testing::World w;
  DrawInputs in;
  w.s.m.state = st::lifting;
  w.s.m.kind = 1;
  w.s.m.f[0] = 225;
  w.s.m.timer = 1.05f;
  expect_pose_near(state_pose(w.s, in), figure::lift_press_pose);
  w.s.m.timer = 1.45f;
  expect_pose_near(state_pose(w.s, in), Pose{});
}

}  // namespace
}  // namespace zeppik::life

namespace zeppik::life {
namespace {

TEST(HomeActivity, RequestedKindThenTheVariantPicker) {
  const Pose seat = figure::make_pose(140, 0, 0, 0, 2, 1.5f, 1.5f, 1.4f, 1.4f, 0.3f, 0.4f, 0.2f, 0.4f);
  // a requested wave while it lasts
  const HomeActivityFrame a = home_activity_pose(seat, false, false, 9, 101.2f, 100);
  EXPECT_NE(a.pose.arm1_shoulder, seat.arm1_shoulder);
  EXPECT_EQ(a.expression, 5);
  // after its length the picker answers for the same clock
  const HomeActivityFrame b = home_activity_pose(seat, false, false, 9, 103, 100);
  const HomeActivityFrame c = home_activity_pose(seat, false, false, 255, 103, 0);
  EXPECT_EQ(b.pose, c.pose);
  EXPECT_EQ(b.expression, c.expression);
  // slots without a variant give the seat back unchanged
  int empty = 0;
  for (int k = 0; k < 200; ++k) {
    const float t = 9.0f * k + 0.01f;
    if (home_idle_variant(false, false, t).kind == 255) {
      const HomeActivityFrame f = home_activity_pose(seat, false, false, 255, t, 0);
      EXPECT_EQ(f.pose, seat);
      EXPECT_EQ(f.expression, 255);
      ++empty;
    }
  }
  // Without this check the loop would pass even if no slot were ever empty.
  EXPECT_GT(empty, 0);
}

}  // namespace
}  // namespace zeppik::life
