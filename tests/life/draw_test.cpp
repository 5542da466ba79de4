#include <gtest/gtest.h>

#include "life/world.h"
#include "src/life/draw.h"

namespace zeppik::life {
namespace {

TEST(DrawCharacter, CrossFadesAndRedrawsTheSameFrameAlike) {
  testing::World w;
  DrawInputs in;
  DrawMemory mem;
  Painter p;
  w.s.m.clock = 1;
  draw_character(w.s, in, mem, p, {0, 0});
  const figure::Pose walk = *mem.last_pose;
  w.s.m.state = st::activity;
  w.s.m.kind = wave;
  w.s.m.timer = 1;
  w.s.m.clock = 1.1f;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_TRUE(mem.fade_from);
  const figure::Pose mid = *mem.last_pose;
  EXPECT_NE(mid, state_pose(w.s, in));
  draw_character(w.s, in, mem, p, {0, 0});  // the same frame again
  EXPECT_EQ(*mem.last_pose, mid);
  w.s.m.clock = 1.4f;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_EQ(*mem.last_pose, state_pose(w.s, in));
  EXPECT_FALSE(mem.fade_from);
  (void)walk;
  EXPECT_GT(p.size(), 0u);
}

TEST(DrawCharacter, ThrownFaceAndHiddenWhileCarriedAway) {
  testing::World w;
  DrawInputs in;
  w.s.m.state = st::thrown;
  EXPECT_EQ(pick_expression(w.s, in), 6);
  DrawMemory mem;
  Painter p;
  w.s.m.state = st::carried;
  w.s.m.timer = 3;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_EQ(p.size(), 0u);
  w.s.m.timer = 5.5f;
  w.s.m.clock = 1;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_GT(p.size(), 0u);
}

TEST(DrawCharacter, DizzyStarsAreAdded) {
  testing::World w;
  DrawInputs in;
  DrawMemory m1, m2;
  Painter plain, dizzy_p;
  w.s.m.state = st::activity;
  w.s.m.kind = stumble;
  w.s.m.timer = 1;
  draw_character(w.s, in, m1, plain, {0, 0});
  w.s.m.kind = dizzy;
  draw_character(w.s, in, m2, dizzy_p, {0, 0});
  EXPECT_GE(dizzy_p.size(), plain.size() + 30);  // three stars of ten triangles
}

}  // namespace
}  // namespace zeppik::life
