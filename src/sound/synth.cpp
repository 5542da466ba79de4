/*
 * Builds sound buffers by layering the header's generators: a filter, a mixer, a loop maker and
 * ready-made blocks such as bells, grains and footsteps. Nothing is kept between calls and noise
 * comes from fixed or passed seeds, so equal arguments give equal samples. Layers are summed
 * without a limit; finish_effect scales an effect before it is stored.
 */
#include "src/sound/synth.h"

namespace zeppik::sound {

Samples low_pass(const Samples& in, float c) {
  Samples out(in.size());
  float y = 0.0f;
  for (std::size_t i = 0; i < in.size(); ++i) {
    y = y + c * (in[i] - y);
    out[i] = y;
  }
  return out;
}

void mix_at_sample(Samples& target, const Samples& source, std::size_t start, float gain) {
  if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
  for (std::size_t k = 0; k < source.size(); ++k) target[start + k] += source[k] * gain;
}

// The last x samples fade out over the first x, so out[0] equals buffer[n - x], the sample that
// followed the loop's last one, and the join has no jump. The fade counts within `seconds`: 2
// seconds of buffer give n = 64000, x = 16000 and a loop of 48000 samples.
Samples make_loop(const Samples& buffer, float seconds) {
  std::size_t n = std::min(buffer.size(), secs(seconds));
  std::size_t x = std::min<std::size_t>(n / 3, 16000);
  Samples out(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n - x));
  const float xf = static_cast<float>(x);
  for (std::size_t j = 0; j < x; ++j) {
    float w = static_cast<float>(j) / xf;
    out[j] = buffer[j] * w + buffer[n - x + j] * (1.0f - w);
  }
  return out;
}

Samples bell(float freq, float seconds, float decay_rate) {
  static const std::vector<Partial> table{{1.0f, 1.0f}, {2.76f, 0.45f}, {5.4f, 0.2f}, {8.9f, 0.08f}};
  return partial_voice(
      secs(seconds), table, [=](float) { return freq; }, [=](float t) { return decay(decay_rate, t); });
}

Samples noise_burst(uint32_t seed, float seconds, float c, float decay_rate) {
  return low_pass(noise_voice(seed, secs(seconds), [=](float t) { return decay(decay_rate, t); }), c);
}

Samples grain_cloud(uint32_t seed, float seconds, float grains_per_second, float grain_seconds, float low_hz,
                    float high_hz, float q, float low_gain, float high_gain) {
  Samples out = silence_of(seconds);
  float countf = std::trunc(grains_per_second * seconds);
  std::size_t count = countf > 0.0f ? static_cast<std::size_t>(countf) : 0;
  std::size_t grain_len = 0;
  {
    float g = std::trunc(grain_seconds * kRate);
    grain_len = g > 0.0f ? static_cast<std::size_t>(g) : 0;
  }
  // Leaves room for a whole grain plus 10 ms; with a negative span secs returns 0 and the grains
  // all start together.
  float span = seconds - grain_seconds - 0.01f;
  // The seed must not be 0, as xorshift32 would then draw only 0.
  Xorshift32 rng(seed);
  for (std::size_t k = 0; k < count; ++k) {
    uint32_t r1 = rng.draw();
    uint32_t r2 = rng.draw();
    float centre = uniform_of(r2, low_hz, high_hz);
    uint32_t grain_seed = seed + 1u + 7u * static_cast<uint32_t>(k);
    Samples grain = band_noise_at(grain_seed, grain_len, q, centre,
                                  [=](float t) { return std::exp(-5.0f * t / grain_seconds); });
    std::size_t start = secs(uniform_of(r1, 0.0f, 1.0f) * span);
    uint32_t r3 = rng.draw();
    float gain = uniform_of(r3, low_gain, high_gain);
    mix_at_sample(out, grain, start, gain);
  }
  return out;
}

// Both noises end within the 3200-sample body, so a step lasts 0.1 seconds; the second starts 3 ms
// late.
Samples footstep(float sweep) {
  Samples body = sine_voice(
      3200, [=](float t) { return 40.0f + sweep * std::exp(-14.0f * t); }, [](float t) { return decay(48.0f, t); });
  mix_at(body, noise_burst(11, 0.06f, 0.35f, 70.0f), 0.0f, 0.8f);
  mix_at_sample(body, band_noise_at(12, 1600, 1.2f, 2200.0f, [](float t) { return decay(90.0f, t); }), 96, 0.2f);
  return body;
}

}  // namespace zeppik::sound
