/*
 * Checks the fixed facts about the six homes: their ids and sizes, weather lines, the way they
 * face, the pose on the seat and which points of a scene count as drawn. Everything is asked by
 * home index and the answers depend only on the arguments, so the tests need no setup and no
 * order. Expected values are mostly kept in tables, and the edge cases are unknown ids, indexes
 * past the table and points just off a drawn part.
 */
#include <gtest/gtest.h>

#include "src/figure/rest_cycle.h"

#include <cmath>
#include <string>

#include "src/modes/homes/registry.h"

namespace zeppik::homes {
namespace {

// Ids match exactly: a capital, a trailing space or an empty text finds nothing. "surprise_me" is
// a choice the user can save but not a home, so it has no index.
TEST(HomeIndex, KnowsTheSixIdsExactly) {
  const struct {
    const char* id;
    std::optional<uint64_t> index;
  } cases[] = {{"bench", 0}, {"hut", 1},       {"tower", 2},        {"campfire", 3}, {"moon", 4},
               {"balloon", 5}, {"Bench", std::nullopt}, {"surprise_me", std::nullopt}, {"", std::nullopt},
               {"bench ", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(home_index(c.id), c.index) << c.id;
}

TEST(HomeKind, AnIndexPastTheTableAnswersAsTheBench) {
  for (uint64_t i : {6ull, 7ull, ~0ull}) {
    EXPECT_EQ(home_kind(i).id, "bench");
    EXPECT_EQ(hit_test(i, false, 30, 100), hit_test(0, false, 30, 100));
  }
  for (const auto& k : registry()) EXPECT_EQ(k.ground_line, k.scene_size.y - 6) << k.id;
}

// The home's own line comes first, then the general one for that weather; "hail" is in neither, so
// there is no line. The last check shows that the bench has no rain line of its own, so "Umbrella
// time!" is the general one.
TEST(WeatherLines, TheHomesOwnLineElseTheGeneralOne) {
  const struct {
    uint64_t home;
    const char* weather;
    const char* line;  // null: none
  } cases[] = {
      {0, "rain", "Umbrella time!"},
      {1, "snow", "Snow! Brrr, so cozy here."},
      {1, "rain", "Good thing I've got a roof!"},
      {2, "storm", "Good thing there's a roof up here!"},
      {0, "wind", "Whoa, hold on to the bench!"},
      {3, "sunny", "A campfire in the sunshine. Why not!"},
      {4, "fog", "Lost in the clouds up here."},
      {5, "flood", "Uh oh, the water's rising! Good thing I'm home."},
      {2, "hail", nullptr},
  };
  for (const auto& c : cases) {
    auto line = weather_line_or_general(c.home, c.weather);
    if (!c.line) {
      EXPECT_FALSE(line) << c.weather;
    } else {
      ASSERT_TRUE(line) << c.home << " " << c.weather;
      EXPECT_EQ(*line, c.line);
    }
  }
  EXPECT_FALSE(weather_line(0, "rain"));
}

// The turn flips the facing passed in: at 22.4 seconds the hut's 1 becomes -1 and the balloon's -1
// becomes 1.
TEST(FacingAt, TurningHomesLookTheOtherWayNowAndThen) {
  EXPECT_EQ(facing_at(1, 0, 1), 1);
  EXPECT_EQ(facing_at(1, 22.4f, 1), -1);
  EXPECT_EQ(facing_at(0, 22.4f, 1), 1);  // the bench does not turn
  EXPECT_EQ(facing_at(5, 22.4f, -1), 1);
}

TEST(SeatPose, SeatedAtTimeZeroAndStandingAtTheRail) {
  const figure::Pose p = seat_pose(0, 0);
  EXPECT_FLOAT_EQ(p.lean, -0.1f);
  EXPECT_FLOAT_EQ(p.bend, 0.28f);
  EXPECT_FLOAT_EQ(p.leg1_knee, 1.45f);
  EXPECT_FLOAT_EQ(p.chest, 0);
  const figure::Pose s = seat_pose(2, 0);
  EXPECT_FLOAT_EQ(s.lean, 0.22f);
  EXPECT_FLOAT_EQ(s.chest, 4);
  EXPECT_FLOAT_EQ(s.arm2_elbow, 1.15f);
}

TEST(SeatPose, TheSeatMovesOnlyFromRestStepToRestStepAndComesBackEachCycle) {
  // Two moments of one rest step: the same pose, swinging legs and all.
  const figure::Pose a = seat_pose(0, 12.31f), b = seat_pose(0, 12.37f);
  // The whole pose is compared exactly, so time has to be cut to steps before any part of the pose
  // is worked out; one part using the raw time would break this.
  EXPECT_EQ(a, b);
  // The next step drifts on, the legs swing on.
  const figure::Pose c = seat_pose(0, 12.41f);
  EXPECT_NE(a.lean, c.lean);
  EXPECT_NE(a.head_x, c.head_x);
  EXPECT_NE(a.leg1_knee, c.leg1_knee);
  EXPECT_NE(a.leg2_knee, c.leg2_knee);
  // A rest cycle on, and many, the same pose again.
  EXPECT_EQ(seat_pose(0, 12.31f + figure::kRestCycle), a);
  // Exact equality after 40 cycles needs the time folded back into one cycle. The moment lies
  // inside a step, so a little rounding in the sum does not matter.
  EXPECT_EQ(seat_pose(0, 12.31f + 40 * figure::kRestCycle), a);
  // Standing at the rail, nothing moves between steps: the same picture until the next.
  const figure::Pose s1 = seat_pose(2, 12.31f), s2 = seat_pose(2, 12.37f), s3 = seat_pose(2, 12.41f);
  EXPECT_EQ(s1.lean, s2.lean);
  EXPECT_EQ(s1.head_x, s2.head_x);
  EXPECT_EQ(s1.head_pitch, s2.head_pitch);
  EXPECT_NE(s1.head_x, s3.head_x);
}

// Points are in scene coordinates. The flag adds the seated character to the drawn parts, as at
// (80, 40) on the bench, which is empty until someone sits there.
TEST(HitTest, DrawnPartsOnlyAndTheSeatedCharacterWhereItCounts) {
  const struct {
    uint64_t home;
    bool at_home;
    float x, y;
    bool inside;
  } cases[] = {
      // hut
      {1, false, 100, 10, false}, {1, false, 100, 20, true}, {1, false, 200, 180, false},
      {1, false, 200, 200, true}, {1, false, 250, 200, false},
      // balloon
      {5, false, 63, 11, true}, {5, false, 10, 62, false}, {5, false, 110, 300, true}, {5, false, 60, 300, false},
      // campfire
      {3, false, 50, 0, false}, {3, true, 50, 0, true}, {3, false, 100, 120, true}, {3, false, 130, 90, false},
      {3, false, 150, 80, true},
      // moon
      {4, false, 60, 100, false}, {4, true, 60, 100, true},
      // bench
      {0, false, 30, 100, true}, {0, false, 80, 40, false}, {0, true, 80, 40, true}, {0, false, 120, 80, true},
      // tower: the seated character adds nothing
      {2, false, 50, 100, true}, {2, true, 3, 5, false}, {2, false, 114, 300, true}, {2, false, 120, 300, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hit_test(c.home, c.at_home, c.x, c.y), c.inside) << c.home << " (" << c.x << ", " << c.y << ")";
}

// The half width is measured from the middle at x 63. At y 62 it is 52, so the left edge is at 11
// and the hit test above finds x 10 just outside. It shrinks to about 35.4 at y 84 and 14 at y
// 110.
TEST(EnvelopeHalfWidth, NarrowsToTheMouth) {
  EXPECT_EQ(envelope_half_width(10), 0);
  EXPECT_FLOAT_EQ(envelope_half_width(62), 52);
  EXPECT_NEAR(envelope_half_width(110), 14, 1e-4);
  EXPECT_NEAR(63 - envelope_half_width(84), 27.63f, 0.01f);
}

}  // namespace
}  // namespace zeppik::homes
