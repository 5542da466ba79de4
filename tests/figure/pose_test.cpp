/*
 * Checks the pose arithmetic and the geometry built on it by numbers alone, with nothing painted.
 * The first tests blend, ease and plant poses; the later ones turn poses into joint positions,
 * solve limbs back from target points, and compare bounds and hold positions. Lengths and the
 * standing hip line at y = 105 recur throughout: two leg bones of 28 put the feet at 161, and
 * results that depend on this change together if the proportions do.
 */
#include "src/figure/pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zeppik::figure {
namespace {

// Reads float number i of a pose by copying its leading bytes, so Pose must keep its floats first
// and without gaps. The copy avoids reading the struct through a float pointer.
float slot(const Pose& p, int i) {
  float f[Pose::kFloats];
  std::memcpy(f, &p, sizeof f);
  return f[i];
}

// Builds a pose in which float i holds base + i, so that a field that is skipped or swapped in a
// blend shows up. The loop's 21 must match Pose::kFloats, because the whole array is copied into
// the pose.
Pose numbered(float base, uint8_t hand) {
  Pose p;
  float f[Pose::kFloats];
  for (int i = 0; i < 21; ++i) f[i] = base + static_cast<float>(i);
  std::memcpy(static_cast<void*>(&p), f, sizeof f);
  p.hand1_shape = hand;
  p.hand2_shape = static_cast<uint8_t>(hand + 1);
  return p;
}

TEST(PoseBlend, EndsHalfwayAndHandSwitch) {
  const Pose a = numbered(0, 1), b = numbered(100, 4);
  EXPECT_EQ(blend_poses(a, b, 0), a);
  EXPECT_EQ(blend_poses(a, b, 1), b);
  const Pose h = blend_poses(a, b, 0.5f);
  // Halfway between i and 100 + i is 50 + i.
  for (int i = 0; i < 21; ++i) EXPECT_FLOAT_EQ(slot(h, i), 50 + i) << i;
  // Hand shapes are not numbers to mix: they switch from a to b once the weight reaches 0.5, and
  // 0.4999 still gives those of a.
  EXPECT_EQ(h.hand1_shape, 4);
  EXPECT_EQ(h.hand2_shape, 5);
  const Pose e = blend_poses(a, b, 0.4999f);
  EXPECT_EQ(e.hand1_shape, 1);
  EXPECT_EQ(e.hand2_shape, 2);
  // Not clamped: extrapolates.
  EXPECT_FLOAT_EQ(blend_poses(a, b, 2).hip_y, 200);
  EXPECT_EQ(blend_poses(neutral_pose, neutral_pose, 0.37f), neutral_pose);
  // A NaN weight takes the hands from b.
  EXPECT_EQ(blend_poses(a, b, NAN).hand1_shape, 4);
}

TEST(PoseBlend, ClimbTwinsMeetHalfway) {
  // Halfway through the climb both arms pass through the same shoulder angle.
  const Pose m = blend_poses(climb_pose_a, climb_pose_b, 0.5f);
  EXPECT_NEAR(m.arm1_shoulder, 2.315f, 1e-5);
  EXPECT_NEAR(m.arm2_shoulder, 2.315f, 1e-5);
  EXPECT_NEAR(m.arm1_elbow, 0.975f, 1e-5);
  EXPECT_NEAR(m.leg1_hip, 0.5f, 1e-5);
  EXPECT_NEAR(m.leg2_knee, 0.715f, 1e-5);
}

TEST(PoseEase, SmoothstepAndFadeWindow) {
  EXPECT_EQ(smoothstep(-1), 0);
  EXPECT_EQ(smoothstep(2), 1);
  EXPECT_FLOAT_EQ(smoothstep(0.5f), 0.5f);
  const float d = 5;
  EXPECT_FLOAT_EQ(fade_window(0, 0.8f, d - 0.8f, 0.8f), 0);
  // Fully on from the end of the rise at 0.8 to the start of the fall at 4.2, both ends included.
  for (float t : {0.8f, 2.0f, d - 0.8f}) EXPECT_FLOAT_EQ(fade_window(t, 0.8f, d - 0.8f, 0.8f), 1) << t;
  EXPECT_FLOAT_EQ(fade_window(d, 0.8f, d - 0.8f, 0.8f), 0);
}

TEST(PosePlanting, RaisesOnlyWhenTheLowerFootSinks) {
  EXPECT_FLOAT_EQ(rest_foot_line(), 161);
  EXPECT_EQ(plant_feet(neutral_pose), neutral_pose);
  Pose low = neutral_pose;
  low.hip_y = 110;
  // A hip at 110 puts straight legs' feet at 166, 5 below the line, so the hip rises by 5.
  EXPECT_NEAR(plant_feet(low).hip_y, 105, 1e-4);
  Pose high = neutral_pose;
  high.hip_y = 100;
  // Feet above the line are left in the air; planting never pulls a figure down.
  EXPECT_EQ(plant_feet(high).hip_y, 100);
  // One thigh raised: judged by the straight leg.
  Pose raised = neutral_pose;
  raised.hip_y = 108;
  raised.leg1_hip = 1.2f;
  // The straight leg reaches 108 + 56 = 164 and sets the correction of 3; the raised foot is only
  // at about 128.
  EXPECT_NEAR(plant_feet(raised).hip_y, 105, 1e-4);
  // A NaN leg is ignored in favour of the other.
  Pose nan_leg = low;
  nan_leg.leg2_hip = NAN;
  EXPECT_NEAR(plant_feet(nan_leg).hip_y, 105, 1e-4);
}

TEST(PoseWave, RisesHoldsAndFalls) {
  EXPECT_EQ(pose_for_drawing(0), neutral_pose);
  EXPECT_EQ(pose_for_drawing(1.3f), neutral_pose);
  EXPECT_EQ(pose_for_drawing(7), neutral_pose);
  // At 0.6 the arm is fully raised, and by 1.3 the pose is exactly neutral again.
  const Pose up = pose_for_drawing(0.6f);
  EXPECT_FLOAT_EQ(up.arm1_shoulder, 2.4f);
  EXPECT_FLOAT_EQ(up.arm1_elbow, 0.2f);
  EXPECT_FLOAT_EQ(up.chest, 0);
}

TEST(FigureGeometry, NeutralJoints) {
  const FigureJoints j = figure_joints(neutral_pose, SEGMENT_LENGTHS, 1, 75, 105);
  auto near = [](Vec2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, 0.01);
    EXPECT_NEAR(p.y, y, 0.01);
  };
  near(j.hip, 75, 105);
  near(j.knee1, 75, 133);
  near(j.foot1, 75, 161);
  near(j.knee2, 75, 133);
  near(j.foot2, 75, 161);
  near(j.mid_torso, 76, 83);
  near(j.shoulder, 77, 61);
  // Angles run from straight down and add up along the arm. 0.1 rad on 22 moves the elbow by
  // (2.20, 21.89); 0.3 more on 20 moves the hand by (7.79, 18.42).
  near(j.elbow1, 79.20f, 82.89f);
  near(j.hand1, 86.98f, 101.31f);
  near(j.elbow2, 74.80f, 82.89f);
  near(j.hand2, 78.78f, 102.49f);
}

TEST(FigureGeometry, FacingLeftMirrorsAboutTheHip) {
  const Pose p = kick_pose;
  const FigureJoints r = figure_joints(p, SEGMENT_LENGTHS, 1, 75, 105);
  const FigureJoints l = figure_joints(p, SEGMENT_LENGTHS, -1, 75, 105);
  // Walks 11 points as an array starting at knee1, so those members must stay consecutive Vec2
  // values.
  const Vec2* a = &r.knee1;
  const Vec2* b = &l.knee1;
  for (int i = 0; i < 11; ++i) {
    EXPECT_NEAR(a[i].x - 75, -(b[i].x - 75), 1e-4) << i;
    EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
  }
}

TEST(FigureGeometry, TwoBoneSolver) {
  struct Case {
    float tx, ty;
    bool reached;
    float bend;
  };
  // Root at (0, 0), lengths 28 + 28, max bend 2.75.
  for (const Case& c : {Case{0, 56, true, 0}, Case{0, 80, false, 0}, Case{0, 56.005f, true, 0}}) {
    // Full stretch is 28 + 28 = 56. A target 0.005 beyond still counts as reached, while 80 leaves
    // the limb straight and short.
    const LimbSolution s = solve_limb(false, 0, 0, c.tx, c.ty, 28, 28, 2.75f, 1);
    EXPECT_EQ(s.reached, c.reached) << c.ty;
    EXPECT_FLOAT_EQ(s.bend, c.bend);
    EXPECT_NEAR(s.angle, 0, 1e-6);
  }
  // Distance 0: folds to the max bend and cannot reach.
  const LimbSolution z = solve_limb(false, 0, 0, 0, 0, 28, 28, 2.75f, 1);
  EXPECT_FLOAT_EQ(z.bend, 2.75f);
  EXPECT_FALSE(z.reached);
  // In reach: the solved limb's end lands on the target, for both fold directions and facings.
  for (bool flip : {false, true}) {
    for (float s : {1.0f, -1.0f}) {
      // The target is about 36.06 away, which needs a bend of about 1.74 rad, well under the
      // limit.
      const LimbSolution r = solve_limb(flip, 10, 10, 30, 40, 28, 28, 2.75f, s);
      EXPECT_TRUE(r.reached);
      // Rebuilds the limb from the solution: facing mirrors x only, and flip decides whether the
      // bend is added or subtracted.
      const float kx = 10 + s * 28 * std::sin(r.angle), ky = 10 + 28 * std::cos(r.angle);
      const float b2 = flip ? r.angle - r.bend : r.angle + r.bend;
      const float ex = kx + s * 28 * std::sin(b2), ey = ky + 28 * std::cos(b2);
      EXPECT_NEAR(ex, 30, 0.01) << flip << s;
      EXPECT_NEAR(ey, 40, 0.01) << flip << s;
    }
  }
}

TEST(FigureGeometry, BoundsAndTumble) {
  const FigureBounds b = figure_bounds(neutral_pose, 1, 150, 170);
  EXPECT_NEAR(b.cx, 75.74, 0.01);
  EXPECT_NEAR(b.cy, 109.75, 0.01);
  EXPECT_NEAR(b.radius, 81.77, 0.01);
  const Vec2 off = tumble_offset(neutral_pose, {0, 1, 1}, 150, 170, 170);
  // Moves the bounds' centre from 75.74 to 75, the middle of the 150 width.
  EXPECT_NEAR(off.x, -0.74, 0.01);
  EXPECT_NEAR(off.y, 3, 0.01);
  const Vec2 none = tumble_offset(neutral_pose, {1, 1, 0}, 150, 170, 170);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_NEAR(figure_bounds(curl_pose, 1, 150, 170).radius, 50.79, 0.01);
  // One turn matches a circle of 0.9 times the curled radius: 2 pi * 45.71 = 287.2.
  EXPECT_NEAR(roll_distance_per_turn(), 287.2, 0.1);
}

TEST(FigureGeometry, SignboardHold) {
  const SignboardHold r = arm_path_point(true, 3, 10);
  EXPECT_NEAR(r.back_grip.x, -13, 1e-4);
  EXPECT_NEAR(r.back_grip.y, -81.5, 1e-4);
  EXPECT_NEAR(r.front_grip.x, 13, 1e-4);
  EXPECT_NEAR(r.anchor.y, -179.5, 1e-3);
  EXPECT_FLOAT_EQ(r.hip_y, 102);
  EXPECT_FLOAT_EQ(r.scale, 1);
  EXPECT_FLOAT_EQ(r.weight, 1);
  const SignboardHold start = arm_path_point(false, 0, 4);
  EXPECT_FLOAT_EQ(start.weight, 0);
  EXPECT_FLOAT_EQ(start.scale, 0.7f);
  // The weight returns to zero at the end of the hold, so the pose can join what follows without a
  // jump.
  EXPECT_NEAR(arm_path_point(false, 4, 4).weight, 0, 1e-6);
  // The solved arms put both hands on the grips.
  const Pose p = solve_arm_reach(true, 3, 10);
  EXPECT_EQ(p.hand1_shape, 1);
  EXPECT_EQ(p.hand2_shape, 1);
  EXPECT_NEAR(p.foot1_angle, -0.25f, 1e-5);
  // The hip is placed at x = 0, so hand positions can be compared with the grips directly. The
  // pose's own hip is at 102, not 105, and the arms must make up for that difference.
  const FigureJoints j = figure_joints(p, SEGMENT_LENGTHS, 1, 0, p.hip_y);
  EXPECT_NEAR(j.hand1.x, 13, 0.05);
  // Grips are measured from the standing hip line (y 105).
  EXPECT_NEAR(j.hand1.y, 105 - 81.5f, 0.05);
  EXPECT_NEAR(j.hand2.y, 105 - 81.5f, 0.05);
  EXPECT_NEAR(j.hand2.x, -13, 0.05);
}

}  // namespace
}  // namespace zeppik::figure
