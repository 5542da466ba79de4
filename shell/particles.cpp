/*
 * The spawn functions append particles and update_particles moves and removes them, with the
 * randomness drawn from one state the caller passes by reference. The order of the draws is part
 * of the result: reordering them changes what a given state produces. Confetti go through the
 * burst function one piece at a time, so that each gets its own hue.
 */
#include "shell/particles.h"

#include <algorithm>
#include <cmath>

namespace zeppik {

float next_uniform(uint64_t& x) {
  // The state must not start at 0, since shifts and xors keep it 0 and the result would be 0 for
  // ever.
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  // A float holds 24 bits exactly, so the largest result is 16777215/16777216 and never rounds up
  // to 1.
  return static_cast<float>(x >> 40) / 16777216.0f;
}

void spawn_particle_burst(std::vector<Particle>& ps, uint64_t& rng, float now, uint32_t count, uint32_t kind,
                          Color32 color, float x, float y, float speed_min, float speed_max, float lift,
                          float life_scale) {
  constexpr float kTau = 6.2831855f;
  ps.reserve(ps.size() + count);
  for (uint32_t i = 0; i < count; ++i) {
    const float angle = next_uniform(rng) * kTau;
    const float speed = speed_min + next_uniform(rng) * (speed_max - speed_min);
    Particle p;
    p.size = 0.7f + 0.6f * next_uniform(rng);
    p.spin = -6.0f + 12.0f * next_uniform(rng);
    p.life = (0.7f + 0.5f * next_uniform(rng)) * life_scale;
    p.vx = std::cos(angle) * speed;
    // Y grows downwards, so subtracting the lift throws the particle up.
    p.vy = std::sin(angle) * speed - lift;
    p.born = now;
    p.kind = kind;
    p.color = color;
    p.x = x;
    p.y = y;
    ps.push_back(p);
  }
}

uint8_t srgb_byte_from_linear(float l) {
  // Written as a negation so that NaN also gives 0. Further down, a linear 0.2 comes out as 124.
  if (!(l > 0.0f)) return 0;
  if (l <= 0.0031308f) return static_cast<uint8_t>(std::floor(3294.6f * l + 0.5f));
  if (l <= 1.0f) return static_cast<uint8_t>(std::floor(269.025f * std::pow(l, 1.0f / 2.4f) - 14.025f + 0.5f));
  return 255;
}

Color32 confetti_color(float u) {
  u -= std::floor(u);
  const float h = u * 6.0f;
  // A tiny negative u can round to 1 after the wrap, making h 6; the clamp then gives sector 5
  // with f = 1, the same red as u = 0.
  const int sector = std::clamp(static_cast<int>(std::floor(h)), 0, 5);
  const float f = h - static_cast<float>(sector);
  // For u = 0.25, h is 1.5, so sector 1 with f = 0.5 gives q = 0.6 and the linear colour (0.6, 1,
  // 0.2).
  const float p = 0.2f, q = 1.0f - 0.8f * f, t = 1.0f - 0.8f * (1.0f - f);
  float r = 1, g = 1, b = 1;
  switch (sector) {
    case 0: r = 1, g = t, b = p; break;
    case 1: r = q, g = 1, b = p; break;
    case 2: r = p, g = 1, b = t; break;
    case 3: r = p, g = q, b = 1; break;
    case 4: r = t, g = p, b = 1; break;
    default: r = 1, g = p, b = q; break;
  }
  return Color32{srgb_byte_from_linear(r), srgb_byte_from_linear(g), srgb_byte_from_linear(b), 255};
}

void spawn_confetti(std::vector<Particle>& ps, uint64_t& rng, float now, uint32_t count, float x, float y) {
  for (uint32_t i = 0; i < count; ++i) {
    const Color32 c = confetti_color(next_uniform(rng));
    spawn_particle_burst(ps, rng, now, 1, 4, c, x, y, 120.0f, 380.0f, 250.0f, 2.5f);
  }
}

void update_particles(std::vector<Particle>& ps, float now, float dt) {
  for (auto& p : ps) {
    const bool known = p.kind < kParticleKinds;
    const float drag = known ? kParticleDrag[p.kind] : 0.0f;
    const float gravity = known ? kParticleGravity[p.kind] : 0.0f;
    // Without the floor at 0 a long step would turn the velocity round: drag 2.5 over 0.5 s gives
    // 1 - 1.25.
    const float f = std::max(0.0f, 1.0f - drag * dt);
    p.vx = p.vx * f;
    p.vy = (p.vy + gravity * dt) * f;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
  }
  // A particle goes once its age reaches its life exactly.
  ps.erase(std::remove_if(ps.begin(), ps.end(), [now](const Particle& p) { return !(p.life > now - p.born); }),
           ps.end());
}

}  // namespace zeppik
