#include "shell/particles.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

uint64_t advance(uint64_t seed, int steps) {
  for (int i = 0; i < steps; ++i) next_uniform(seed);
  return seed;
}

TEST(Particles, UniformTakesTheTop24BitsOfTheNewState) {
  uint64_t x = 1;
  const float u = next_uniform(x);
  uint64_t y = 1;
  y ^= y << 13;
  y ^= y >> 7;
  y ^= y << 17;
  EXPECT_EQ(x, y);
  EXPECT_FLOAT_EQ(u, static_cast<float>(y >> 40) / 16777216.0f);
  for (int i = 0; i < 1000; ++i) {
    const float v = next_uniform(x);
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
}

TEST(Particles, BurstUsesFiveDrawsPerParticleAndConfettiSix) {
  std::vector<Particle> ps;
  uint64_t rng = 0x1234567;
  spawn_particle_burst(ps, rng, 3.0f, 0, 1, {}, 0, 0, 10, 20, 0, 1);
  EXPECT_TRUE(ps.empty());
  EXPECT_EQ(rng, 0x1234567u);
  spawn_particle_burst(ps, rng, 3.0f, 4, 2, {}, 5, 6, 10, 20, 30, 2);
  EXPECT_EQ(rng, advance(0x1234567, 20));
  ASSERT_EQ(ps.size(), 4u);
  for (const auto& p : ps) {
    EXPECT_EQ(p.kind, 2u);
    EXPECT_EQ(p.born, 3.0f);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_GE(p.size, 0.7f);
    EXPECT_LE(p.size, 1.3f);
    EXPECT_GE(p.spin, -6.0f);
    EXPECT_LE(p.spin, 6.0f);
    EXPECT_GE(p.life, 1.4f);
    EXPECT_LE(p.life, 2.4f);
  }
  const uint64_t before = rng;
  spawn_confetti(ps, rng, 3.0f, 3, 0, 0);
  EXPECT_EQ(rng, advance(before, 18));
  ASSERT_EQ(ps.size(), 7u);
  for (std::size_t i = 4; i < 7; ++i) {
    EXPECT_EQ(ps[i].kind, 4u);
    EXPECT_EQ(ps[i].color.a, 255);
    EXPECT_GE(ps[i].life, 1.75f - 1e-5f);
    EXPECT_LE(ps[i].life, 3.0f + 1e-5f);
  }
}

TEST(Particles, BurstFollowsTheDrawOrder) {
  uint64_t rng = 99, copy = 99;
  std::vector<Particle> ps;
  spawn_particle_burst(ps, rng, 0, 1, 0, {}, 0, 0, 100, 200, 50, 1);
  const float u1 = next_uniform(copy), u2 = next_uniform(copy), u3 = next_uniform(copy), u4 = next_uniform(copy),
              u5 = next_uniform(copy);
  const float speed = 100 + u2 * 100;
  EXPECT_FLOAT_EQ(ps[0].vx, std::cos(u1 * 6.2831855f) * speed);
  EXPECT_FLOAT_EQ(ps[0].vy, std::sin(u1 * 6.2831855f) * speed - 50);
  EXPECT_FLOAT_EQ(ps[0].size, 0.7f + 0.6f * u3);
  EXPECT_FLOAT_EQ(ps[0].spin, -6 + 12 * u4);
  EXPECT_FLOAT_EQ(ps[0].life, 0.7f + 0.5f * u5);
}

TEST(Particles, ConfettiColours) {
  // Sector 2 at f = 0 is (0.2, 1, 0.2) in linear light; sector 3 at f = 0 is (0.2, 1, 1).
  EXPECT_EQ(confetti_color(1.0f / 3.0f), (Color32{124, 255, 124, 255}));
  EXPECT_EQ(confetti_color(0.5f), (Color32{124, 255, 255, 255}));
  EXPECT_EQ(confetti_color(0.0f), (Color32{255, 124, 124, 255}));
  EXPECT_EQ(srgb_byte_from_linear(0.0f), 0);
  EXPECT_EQ(srgb_byte_from_linear(1.0f), 255);
  EXPECT_EQ(srgb_byte_from_linear(2.0f), 255);
  EXPECT_EQ(srgb_byte_from_linear(0.001f), 3);
}

TEST(Particles, UpdateMovesWithGravityAndDragThenDropsExpired) {
  std::vector<Particle> ps(3);
  ps[0].kind = 3;
  ps[0].vx = 10;
  ps[0].vy = 0;
  ps[0].life = 5;
  ps[1].kind = 1;  // drag 2.5: a step of 1 s stops it dead
  ps[1].vx = 100;
  ps[1].vy = 100;
  ps[1].life = 5;
  ps[2].kind = 0;
  ps[2].life = 1;  // exactly its life old at now = 1
  update_particles(ps, 1.0f, 1.0f);
  ASSERT_EQ(ps.size(), 2u);
  const float f = 1 - 0.6f;
  EXPECT_FLOAT_EQ(ps[0].vx, 10 * f);
  EXPECT_FLOAT_EQ(ps[0].vy, 500 * f);
  EXPECT_FLOAT_EQ(ps[0].x, 10 * f);
  EXPECT_FLOAT_EQ(ps[0].y, 500 * f);
  EXPECT_EQ(ps[1].vx, 0.0f);
  EXPECT_EQ(ps[1].vy, 0.0f);
  EXPECT_EQ(ps[1].x, 0.0f);
  EXPECT_EQ(ps[1].y, 0.0f);
}

}  // namespace
}  // namespace zeppik
