#pragma once
// A small particle system for sparks, smoke, splashes and confetti: records kept by value in a caller's list,
// spawned from the app's xorshift64 generator and moved once per frame under per-kind gravity and drag.
#include <cstdint>
#include <vector>

#include "shell/painter.h"

namespace zeppik {

struct Particle {
  uint32_t kind = 0;  // 0..6
  Color32 color{};    // 8-bit sRGB; used by kinds 3, 4 and 5
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float born = 0;  // run-clock seconds
  float life = 0;  // seconds
  float size = 1;  // 0.7 .. 1.3
  float spin = 0;  // radians per second, -6 .. 6
};

inline constexpr uint32_t kParticleKinds = 7;
// Points per second squared (positive pulls downwards) and fraction of velocity removed per second.
inline constexpr float kParticleGravity[kParticleKinds] = {-40, -120, 40, 500, 260, -30, 260};
inline constexpr float kParticleDrag[kParticleKinds] = {1.6f, 2.5f, 2.5f, 0.6f, 2.2f, 1.0f, 2.2f};

// One xorshift64 step of the app's generator, then a uniform number in [0, 1) from the top 24 bits.
float next_uniform(uint64_t& rng);

// Appends `count` particles at (x, y); five draws per particle. `now` is the run clock.
void spawn_particle_burst(std::vector<Particle>& particles, uint64_t& rng, float now, uint32_t count, uint32_t kind,
                          Color32 color, float x, float y, float speed_min, float speed_max, float lift,
                          float life_scale);
// Appends `count` confetti pieces (kind 4) with random rainbow hues; six draws per piece.
void spawn_confetti(std::vector<Particle>& particles, uint64_t& rng, float now, uint32_t count, float x, float y);
// One physics step of `dt` seconds, then removal (in place, order kept) of particles whose life is over at `now`.
// A kind out of range moves without gravity or drag.
void update_particles(std::vector<Particle>& particles, float now, float dt);

// The confetti colour of a hue draw u in [0, 1): saturation 0.8, value 1, as 8-bit sRGB, opaque.
Color32 confetti_color(float u);
// Linear-light 0..1 to an 8-bit sRGB value.
uint8_t srgb_byte_from_linear(float l);

}  // namespace zeppik
