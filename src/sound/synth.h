#pragma once
// The synthesis kernel: sample buffers at 32,000 samples a second, the xorshift32 noise source, five voice
// generators, buffer operations, the composite blocks and the loop seam. All arithmetic is 32-bit float.
// Every generator counts time from its own first sample (t = i / 32000).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zeppik::sound {

using Samples = std::vector<float>;

inline constexpr float kRate = 32000.0f;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

// Seconds to samples: multiplied in float and truncated toward zero; negative or NaN gives 0.
inline std::size_t secs(float seconds) {
  float p = seconds * kRate;
  if (!(p > 0.0f)) return 0;
  return static_cast<std::size_t>(p);
}

inline float time_of(std::size_t i) { return static_cast<float>(i) / kRate; }

// Marsaglia's xorshift32. A draw replaces the state and returns it.
struct Xorshift32 {
  uint32_t x;
  explicit Xorshift32(uint32_t seed) : x(seed) {}
  uint32_t draw() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

inline float unit_of(uint32_t r) { return 2.3283064e-10f * static_cast<float>(r); }
inline float noise_of(uint32_t r) { return 2.0f * unit_of(r) - 1.0f; }
inline float uniform_of(uint32_t r, float a, float b) { return (noise_of(r) * 0.5f + 0.5f) * (b - a) + a; }
inline float magnitude_of(uint32_t r) { return std::fabs(noise_of(r)); }

// Envelope terms.
inline float decay(float d, float t) { return std::exp(-d * t); }
inline float attack(float k, float t) { return 1.0f - std::exp(-k * t); }
inline float fade(float T, float t) { return std::max(0.0f, 1.0f - t / T); }
inline float ramp(float A, float t) { return std::min(t / A, 1.0f); }
inline float arch(float L, float t) { return std::sin(kPi * t / L); }
inline float trem(float depth, float rate, float t) {
  return (1.0f - depth) + depth * (0.5f + 0.5f * std::sin(kTwoPi * rate * t));
}

// Band-passed white noise (a Chamberlin state-variable filter), with the fixed output factor 0.7.
template <typename Fc, typename Env>
Samples band_noise(uint32_t seed, std::size_t n, float q, Fc fc, Env env) {
  Samples out(n);
  Xorshift32 rng(seed);
  float low = 0.0f, band = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float t = time_of(i);
    float c = std::clamp(static_cast<float>(fc(t)), 20.0f, 14400.0f);
    float f = 2.0f * std::sin(kPi * c / kRate);
    float w = noise_of(rng.draw());
    low = low + f * band;
    float high = w - low - band / q;
    band = band + f * high;
    out[i] = env(t) * band * 0.7f;
  }
  return out;
}

// Same with a constant centre.
template <typename Env>
Samples band_noise_at(uint32_t seed, std::size_t n, float q, float centre, Env env) {
  Samples out(n);
  Xorshift32 rng(seed);
  float low = 0.0f, band = 0.0f;
  float c = std::clamp(centre, 20.0f, 14400.0f);
  float f = 2.0f * std::sin(kPi * c / kRate);
  for (std::size_t i = 0; i < n; ++i) {
    float t = time_of(i);
    float w = noise_of(rng.draw());
    low = low + f * band;
    float high = w - low - band / q;
    band = band + f * high;
    out[i] = env(t) * band * 0.7f;
  }
  return out;
}

template <typename F, typename Env>
Samples saw_voice(std::size_t n, F freq, Env env) {
  Samples out(n);
  float phase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float t = time_of(i);
    phase = phase + static_cast<float>(freq(t)) / kRate;
    phase = phase - std::trunc(phase);
    out[i] = env(t) * (2.0f * phase - 1.0f);
  }
  return out;
}

template <typename F, typename Env>
Samples sine_voice(std::size_t n, F freq, Env env) {
  Samples out(n);
  float phase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float t = time_of(i);
    phase = phase + kTwoPi * static_cast<float>(freq(t)) / kRate;
    out[i] = env(t) * std::sin(phase);
  }
  return out;
}

struct Partial {
  float ratio;
  float amp;
};

template <typename F, typename Env>
Samples partial_voice(std::size_t n, const std::vector<Partial>& table, F freq, Env env) {
  Samples out(n);
  std::vector<float> phase(table.size(), 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    float t = time_of(i);
    float step = kTwoPi * static_cast<float>(freq(t)) / kRate;
    float sum = 0.0f;
    for (std::size_t k = 0; k < table.size(); ++k) {
      phase[k] = phase[k] + table[k].ratio * step;
      sum = sum + table[k].amp * std::sin(phase[k]);
    }
    out[i] = env(t) * sum;
  }
  return out;
}

template <typename Env>
Samples noise_voice(uint32_t seed, std::size_t n, Env env) {
  Samples out(n);
  Xorshift32 rng(seed);
  for (std::size_t i = 0; i < n; ++i) out[i] = env(time_of(i)) * noise_of(rng.draw());
  return out;
}

// One-pole low-pass: y_i = y_(i-1) + c (x_i - y_(i-1)), y before the first sample 0.
Samples low_pass(const Samples& in, float c);

// Mixes source into target from sample `start`, growing the target with zeros when needed.
void mix_at_sample(Samples& target, const Samples& source, std::size_t start, float gain);
// The same with the offset in seconds.
inline void mix_at(Samples& target, const Samples& source, float offset_seconds, float gain) {
  mix_at_sample(target, source, secs(offset_seconds), gain);
}
inline void add(Samples& target, const Samples& source) { mix_at_sample(target, source, 0, 1.0f); }

inline Samples silence_of(float seconds) { return Samples(secs(seconds), 0.0f); }

// The seamless loop of an ambience rendered for its period plus a tail.
Samples make_loop(const Samples& buffer, float seconds);

Samples bell(float freq, float seconds, float decay_rate);
Samples noise_burst(uint32_t seed, float seconds, float c, float decay_rate);
Samples grain_cloud(uint32_t seed, float seconds, float grains_per_second, float grain_seconds, float low_hz,
                    float high_hz, float q, float low_gain, float high_gain);
Samples footstep(float sweep);

}  // namespace zeppik::sound
