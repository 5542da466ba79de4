#include <gtest/gtest.h>

#include "src/modes/driving.h"

namespace zeppik::modes {
namespace {

// One 1440 by 900 display whose floor (usable bottom) is at 870; the character's box is 150 by 170 with its feet
// at y + 165.
struct Road {
  life::LifeState s;
  life::LifeInputs in;
  uint64_t rng = 7;
  life::LifeEvents ev;
  DriveState d;
  static constexpr float kFloorY = 870 - 170;  // the box's y standing on the floor

  Road() {
    in.screens = {ScreenRect{0, 1440, 0, 25, 900, 870}};
    s.m.state = life::st::driving;
    s.m.x = 600;
    s.m.y = kFloorY;
    s.m.facing = 1;
  }
  life::Ctx ctx() { return life::Ctx{s, in, rng, ev}; }
  // Frames of 1/60 s with the keys held; pressed keys count in the first frame only.
  void drive(float seconds, DriveState keys) {
    const int n = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i) {
      d.left = keys.left, d.right = keys.right, d.down = keys.down, d.shift = keys.shift, d.option = keys.option;
      d.up = i == 0 && keys.up;
      d.space = i == 0 && keys.space;
      s.m.clock += 1.0f / 60;
      if (s.m.state == life::st::hopping) {
        auto c = ctx();
        life::physics_frame(c, 1.0f / 60);
        if (s.m.state == life::st::idle) s.m.state = life::st::driving;
        continue;
      }
      auto c = ctx();
      driving_rule(c, d, 1.0f / 60);
    }
  }
  float centre() const { return s.m.x + 75; }
  bool played(const std::string& name) const {
    for (const auto& e : ev.effects)
      if (e.name == name) return true;
    return false;
  }
};

DriveState keys(bool left, bool right) {
  DriveState k;
  k.left = left;
  k.right = right;
  return k;
}

TEST(Driving, SpeedsByKeys) {
  const struct {
    const char* name;
    DriveState keys;
    float facing_before, speed, facing_after;
    bool running;
  } cases[] = {
      {"walk right", keys(false, true), 1, 65, 1, false},
      {"run right", [] { auto k = keys(false, true); k.shift = true; return k; }(), 1, 170, 1, true},
      {"Alt walks backwards", [] { auto k = keys(true, false); k.option = true; return k; }(), 1, -40, 1, false},
      {"crouch walk", [] { auto k = keys(false, true); k.down = true; k.shift = true; return k; }(), 1, 28, 1, false},
      {"both arrows stand still", keys(true, true), -1, 0, -1, false},
  };
  for (const auto& c : cases) {
    Road r;
    r.s.m.facing = c.facing_before;
    r.drive(1, c.keys);
    EXPECT_NEAR(r.d.speed, c.speed, 0.01) << c.name;
    EXPECT_EQ(r.s.m.facing, c.facing_after) << c.name;
    EXPECT_EQ(r.s.m.run, c.running) << c.name;
    EXPECT_NEAR(r.s.m.y, Road::kFloorY, 0.01) << c.name;
  }
}

TEST(Driving, RunMovesFurtherThanWalk) {
  Road walk, run;
  walk.drive(1, keys(false, true));
  auto k = keys(false, true);
  k.shift = true;
  run.drive(1, k);
  EXPECT_GT(run.centre() - 675, walk.centre() - 675 + 60);
  EXPECT_GT(walk.centre(), 675 + 40);
}

TEST(Driving, UpClimbsOntoTheWindowTopAbove) {
  Road r;
  r.in.windows = {WindowInfo{"Editor", 5, 500, 500, 400, 300}};
  DriveState up;
  up.up = true;
  r.drive(2, up);
  ASSERT_TRUE(r.s.m.ledge.has_value());
  EXPECT_FLOAT_EQ(r.s.m.ledge->top, 500);
  EXPECT_NEAR(r.s.m.y, 500 - 165, 0.5);
  EXPECT_EQ(r.s.m.state, life::st::driving);
  EXPECT_TRUE(r.played("Pop"));
}

TEST(Driving, UpWithNothingInReachJumps) {
  Road r;
  // A window top 370 points up, but 235 points off to the side (more than the 90 points the reach allows).
  r.in.windows = {WindowInfo{"Far", 5, 1000, 500, 300, 300}};
  DriveState up;
  up.up = true;
  r.drive(0.1f, up);
  EXPECT_TRUE(r.d.airborne);
  EXPECT_LT(r.s.m.y, Road::kFloorY - 10);
  r.drive(2, DriveState{});
  EXPECT_FALSE(r.d.airborne);
  EXPECT_NEAR(r.s.m.y, Road::kFloorY, 0.5);
  EXPECT_TRUE(r.played("Tink"));  // the landing
}

TEST(Driving, DownAndSpaceDropsThroughToTheTopBelow) {
  Road r;
  // Two windows, one above the other; the character stands on the upper one.
  r.in.windows = {WindowInfo{"Upper", 1, 400, 300, 500, 100}, WindowInfo{"Lower", 2, 300, 600, 700, 200}};
  r.s.m.ledge = life::Ledge{400, 900, 300};
  r.s.m.y = 300 - 165;
  DriveState drop;
  drop.down = true;
  drop.space = true;
  r.drive(0.05f, drop);
  EXPECT_EQ(r.d.drop_mode, 1);
  for (int i = 0; i < 180 && r.d.airborne; ++i) r.drive(1.0f / 60, DriveState{});
  ASSERT_FALSE(r.d.airborne);
  ASSERT_TRUE(r.s.m.ledge.has_value());
  EXPECT_FLOAT_EQ(r.s.m.ledge->top, 600);  // passed through its own top, landed on the next
  EXPECT_NEAR(r.s.m.y, 600 - 165, 0.5);
  EXPECT_EQ(r.d.drop_mode, 0);
  EXPECT_GE(r.d.crouch, 0.45f);  // the landing squat
  r.drive(1, DriveState{});
  EXPECT_EQ(r.d.crouch, 0);  // risen back
}

TEST(Driving, WalkingOffAWindowTopFallsToTheFloor) {
  Road r;
  r.in.windows = {WindowInfo{"Small", 1, 560, 600, 120, 200}};
  r.s.m.ledge = life::Ledge{560, 680, 600};
  r.s.m.y = 600 - 165;
  r.s.m.x = 620 - 75;
  r.drive(3, keys(false, true));
  EXPECT_FALSE(r.s.m.ledge.has_value());
  EXPECT_NEAR(r.s.m.y, Road::kFloorY, 0.5);
}

TEST(Driving, AMovingWindowCarriesTheCharacter) {
  Road r;
  r.in.windows = {WindowInfo{"Editor", 1, 400, 500, 500, 300}};
  r.s.m.ledge = life::Ledge{400, 900, 500};
  r.s.m.y = 500 - 165;
  r.in.windows[0].y = 530;  // moved down by 30
  r.drive(1, DriveState{});
  ASSERT_TRUE(r.s.m.ledge.has_value());
  EXPECT_NEAR(r.s.m.y, 530 - 165, 0.5);
}

TEST(FreeLedges, WindowsInFrontCutTheTopsBehind) {
  const ScreenRect d{0, 1440, 0, 25, 900, 870};
  const WindowList w{WindowInfo{"Front", 1, 500, 100, 200, 600}, WindowInfo{"Back", 2, 300, 400, 800, 300}};
  const auto ledges = free_ledges(w, d);
  ASSERT_EQ(ledges.size(), 3u);
  EXPECT_FLOAT_EQ(ledges[1].left, 300);
  EXPECT_FLOAT_EQ(ledges[1].right, 500);
  EXPECT_FLOAT_EQ(ledges[2].left, 700);
  EXPECT_FLOAT_EQ(ledges[2].right, 1100);
  // A ledge narrower than 60 points is no place to climb to.
  EXPECT_FALSE(nearest_climb_ledge({life::Ledge{600, 650, 500}}, 865, 625).has_value());
  // The lowest of those in reach wins.
  const auto best = nearest_climb_ledge({life::Ledge{500, 800, 300}, life::Ledge{500, 800, 600}}, 865, 650);
  ASSERT_TRUE(best.has_value());
  EXPECT_FLOAT_EQ(best->top, 600);
}

}  // namespace
}  // namespace zeppik::modes
