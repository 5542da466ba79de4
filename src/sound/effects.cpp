/*
 * Turns a sound name into freshly computed samples. The two synthesize functions compare the name
 * with string literals and call one small recipe. A recipe renders voices from two functions of
 * time in seconds, one for pitch or filter centre and one for loudness, then filters and layers
 * them with add and mix_at. Names that match no effect go on to the ambience code, which renders a
 * longer stretch and passes it through make_loop. The recipes share no changing state, and their
 * random numbers start from fixed seeds, so call order does not matter.
 */
#include "src/sound/effects.h"

#include <algorithm>
#include <cmath>

namespace zeppik::sound {
namespace {

// A constant frequency or envelope.
auto K(float v) {
  // The value is captured by copy, so the returned function stays valid after K has returned. It
  // lets a steady pitch or gain go wherever a function of time is expected.
  return [=](float) { return v; };
}
// A power of a term that may dip a hair below zero at its ends.
float powp(float base, float e) { return std::pow(std::max(base, 0.0f), e); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Runs two low-pass stages in series, which cuts the highs more steeply than one. Each stage has
// its own coefficient, so the pair can be tuned separately.
Samples lp2(const Samples& s, float c1, float c2) { return low_pass(low_pass(s, c1), c2); }

// ---- effects ----

Samples boing() {
  return partial_voice(
      19200, {{1, 1}, {2, 0.35f}, {3, 0.12f}},
      [](float t) {
        // Starts at 350 Hz and settles towards 230 Hz, while an 8 Hz wobble of up to 190 Hz dies
        // away. By the end at 0.6 s the wobble has shrunk to about 31 Hz.
        return 230.0f + 120.0f * std::exp(-9.0f * t) + 190.0f * std::exp(-3.0f * t) * std::sin(kTwoPi * 8.0f * t);
      },
      [](float t) { return decay(5.5f, t); });
}

// The pitch drops from 182 Hz towards 42 Hz for the body of the impact. A short noise burst at
// time zero supplies the contact.
Samples land() {
  Samples s = sine_voice(
      5760, [](float t) { return 42.0f + 140.0f * std::exp(-13.0f * t); }, [](float t) { return decay(20.0f, t); });
  mix_at(s, noise_burst(21, 0.07f, 0.3f, 55.0f), 0.0f, 0.9f);
  return s;
}

// The filter centre climbs from 500 Hz to 2900 Hz at 0.3 s and returns, in step with the loudness
// arch. powp is needed because the arch is raised to a fractional power, which would give NaN for
// a slightly negative value.
Samples whoosh() {
  return band_noise(
      31, secs(0.6f), 1.3f, [](float t) { return 500.0f + 2400.0f * std::sin(kPi * t / 0.6f); },
      [](float t) { return powp(arch(0.6f, t), 1.6f); });
}

// 7680 samples are 0.24 s at 32,000 samples a second, and the formulas divide by that same 0.24.
// Change the count and the divisor together, or the fade ends early or turns negative. Noise
// sweeps from 700 to 4500 Hz over a tone rising from 900 to 3300 Hz.
Samples zip() {
  Samples s = band_noise(
      41, 7680, 1.6f, [](float t) { return 700.0f + 3800.0f * t / 0.24f; },
      [](float t) { return (1.0f - t / 0.24f) * ramp(0.03f, t); });
  add(s, sine_voice(
             7680, [](float t) { return 900.0f + 2400.0f * t / 0.24f; },
             [](float t) { return 0.25f * (1.0f - t / 0.24f); }));
  return s;
}

Samples poof() {
  return low_pass(noise_voice(51, secs(0.45f), [](float t) { return decay(7.0f, t) * attack(150.0f, t); }), 0.18f);
}

Samples sparkle() {
  Samples s = silence_of(0.9f);
  const float freqs[7] = {1319, 1760, 1568, 2349, 2093, 3136, 2637};
  for (int k = 0; k < 7; ++k) {
    Samples ping = partial_voice(9600, {{1, 1}, {2, 0.3f}}, K(freqs[k]), [](float t) { return decay(13.0f, t); });
    // Pings start 70 ms apart. The last starts at 0.42 s and lasts 0.3 s, so it ends at 0.72 s,
    // inside the 0.9 s buffer.
    mix_at(s, ping, static_cast<float>(k) * 0.07f, 0.6f);
  }
  return s;
}

Samples chime() {
  Samples s = bell(659.3f, 0.7f, 6.0f);
  // The second bell ends at 1.03 s, after the first has stopped at 0.7 s, so this relies on mix_at
  // lengthening the buffer.
  mix_at(s, bell(880.0f, 0.9f, 5.0f), 0.13f, 1.0f);
  return s;
}

// Three short notes lead to a held one, starting 0.1 s apart. The last starts at 0.3 s and runs
// for 0.7 s, so the result grows to about one second from its 0.1 s start.
Samples tada() {
  Samples s = silence_of(0.1f);
  const float freq[4] = {523.3f, 659.3f, 784.0f, 1046.5f};
  const float hold[4] = {0.1f, 0.1f, 0.1f, 0.5f};
  for (int k = 0; k < 4; ++k) {
    float h = hold[k];
    Samples note = partial_voice(secs(h + 0.2f), {{1, 1}, {2, 0.4f}, {3, 0.2f}}, K(freq[k]), [=](float t) {
      // The max keeps the exponent at zero until the hold time h has passed, so the note stays at
      // full level and only then dies away. After the 0.2 s tail the level is exp(-1.8), about
      // 0.17.
      return attack(200.0f, t) * std::exp(-9.0f * std::max(0.0f, t - h));
    });
    mix_at(s, note, static_cast<float>(k) * 0.1f, 0.8f);
  }
  return s;
}

Samples sad() {
  Samples s;
  struct Note {
    float f0, f1, T;
    // Start position in samples, whereas T is in seconds. 13440 samples are 0.42 s, which leaves a
    // 20 ms gap after a 0.4 s note.
    std::size_t at;
  };
  const Note notes[3] = {{220, 208, 0.4f, 0}, {196, 185, 0.4f, 13440}, {175, 150, 0.9f, 26880}};
  for (const Note& n : notes) {
    Samples v = saw_voice(
        secs(n.T),
        [=](float t) { return (n.f0 + (n.f1 - n.f0) * t / n.T) * (1.0f + 0.012f * std::sin(kTwoPi * 5.5f * t)); },
        [=](float t) { return std::sqrt(fade(n.T, t)) * attack(40.0f, t); });
    mix_at_sample(s, lp2(v, 0.14f, 0.3f), n.at, 1.0f);
  }
  return s;
}

Samples gasp() {
  return band_noise(
      61, secs(0.32f), 2.0f, [](float t) { return 1100.0f + 1500.0f * t / 0.32f; },
      [](float t) {
        float r = ramp(0.2f, t);
        // The squared ramp swells for the first 0.2 s while the clamp holds the other factor at 1.
        // That factor then falls to zero over the remaining 0.12 s, reaching it at the full 0.32 s
        // length.
        return r * r * (1.0f - clamp01((t - 0.2f) / 0.12f));
      });
}

// Two clashing tones, each pulsing 15 times a second. The second pulse is shifted by 0.03 s, which
// is 0.45 of a cycle, so one tone is loud roughly when the other is quiet.
Samples scared() {
  Samples s = sine_voice(secs(0.7f), K(880.0f), [](float t) {
    return (0.55f + 0.45f * std::sin(kTwoPi * 15.0f * t)) * decay(3.0f, t);
  });
  add(s, sine_voice(secs(0.7f), K(969.28f), [](float t) {
        return (0.55f + 0.45f * std::sin(kTwoPi * 15.0f * (t + 0.03f))) * decay(3.0f, t);
      }));
  return s;
}

Samples dizzy() {
  return partial_voice(
      secs(1.3f), {{1, 1}, {2, 0.25f}},
      [](float t) { return 560.0f + 260.0f * std::sin(kTwoPi * 3.4f * t) - 120.0f * t; },
      [](float t) { return fade(1.3f, t) * attack(30.0f, t); });
}

// The pitch slides from 1780 Hz to about 600 Hz at the end, with a small 9 Hz flutter on top.
Samples fall() {
  return sine_voice(
      secs(1.1f),
      [](float t) { return 280.0f + 1500.0f * std::exp(-1.4f * t) + 8.0f * std::sin(kTwoPi * 9.0f * t); },
      [](float t) { return 0.7f * std::sqrt(fade(1.1f, t)) * ramp(0.05f, t); });
}

Samples grab() {
  Samples s = sine_voice(
      secs(0.14f), [](float t) { return 55.0f + 120.0f * std::exp(-16.0f * t); },
      [](float t) { return decay(24.0f, t); });
  mix_at(s, band_noise_at(71, secs(0.12f), 1.0f, 1400.0f, [](float t) { return decay(35.0f, t); }), 0.0f, 0.5f);
  mix_at(s, noise_burst(72, 0.05f, 0.3f, 60.0f), 0.0f, 0.6f);
  return s;
}

Samples scramble() {
  Samples s = silence_of(0.7f);
  for (uint32_t k = 0; k < 7; ++k) {
    // Each burst gets its own seed, so the noise differs from one to the next. The filter centre
    // cycles through 1600, 1900 and 2200 Hz.
    Samples b = band_noise_at(80 + k, secs(0.06f), 1.1f, 1600.0f + 300.0f * static_cast<float>(k % 3),
                              [](float t) { return decay(55.0f, t); });
    mix_at(s, b, static_cast<float>(k) * 0.095f, 0.7f);
  }
  return s;
}

// Breath noise and a filtered voice share the same arch over 1.6 s, so they swell and fade as one.
// The noise centre sinks from 950 to 450 Hz while the voice sinks from 150 to 95 Hz.
Samples yawn() {
  Samples s = band_noise(
      91, secs(1.6f), 2.2f, [](float t) { return 950.0f - 500.0f * t / 1.6f; },
      [](float t) { return 0.8f * powp(arch(1.6f, t), 1.2f); });
  add(s, lp2(saw_voice(
                 secs(1.6f), [](float t) { return 150.0f - 55.0f * t / 1.6f + 2.0f * std::sin(kTwoPi * 4.0f * t); },
                 [](float t) { return 0.5f * powp(arch(1.6f, t), 1.2f); }),
             0.1f, 0.2f));
  return s;
}

Samples snore() {
  Samples s = band_noise(
      101, secs(0.7f), 1.6f, [](float t) { return 350.0f + 250.0f * t; },
      [](float t) {
        float x = t / 0.7f;
        // Squaring keeps the breath quiet at first and loudest at 0.7 s, exactly where the rumble
        // below is mixed in. Changing this length means moving both 0.7 offsets as well.
        return 0.6f * x * x;
      });
  Samples rumble = low_pass(saw_voice(
                                secs(0.8f), [](float t) { return 62.0f - 8.0f * t; },
                                [](float t) {
                                  return fade(0.8f, t) * attack(25.0f, t) *
                                         (0.55f + 0.45f * std::sin(kTwoPi * 26.0f * t));
                                }),
                            0.09f);
  mix_at(s, rumble, 0.7f, 1.4f);
  mix_at(s, band_noise_at(102, secs(0.8f), 1.0f, 500.0f, [](float t) { return 0.3f * fade(0.8f, t); }), 0.7f, 1.0f);
  return s;
}

Samples bloop() {
  return sine_voice(
      secs(0.16f), [](float t) { return 380.0f + 700.0f * powp(t / 0.16f, 0.7f); },
      [](float t) { return decay(16.0f, t) * attack(250.0f, t); });
}

Samples card() {
  Samples s = sine_voice(
      secs(0.2f), [](float t) { return 300.0f + 520.0f * t / 0.2f; },
      [](float t) { return decay(10.0f, t) * attack(200.0f, t); });
  mix_at(s, bell(1568.0f, 0.5f, 8.0f), 0.15f, 0.7f);
  return s;
}

Samples tick() {
  Samples s = band_noise_at(111, 640, 1.0f, 3000.0f, [](float t) { return decay(250.0f, t); });
  mix_at(s, sine_voice(640, K(1800.0f), [](float t) { return decay(220.0f, t); }), 0.0f, 0.5f);
  return s;
}

Samples dismiss() {
  return sine_voice(
      secs(0.18f), [](float t) { return 900.0f - 640.0f * t / 0.18f; },
      [](float t) { return attack(250.0f, t) * decay(12.0f, t); });
}

Samples clap() {
  Samples s = silence_of(1.4f);
  Xorshift32 rng(2463534242u);
  for (uint32_t k = 0; k < 28; ++k) {
    // Seeds 120 to 147 make each clap distinct, and the filter centre steps through 1800, 1980,
    // 2160, 2340 and 2520 Hz.
    Samples c = band_noise_at(120 + k, secs(0.05f), 0.8f, 1800.0f + 900.0f * static_cast<float>(k % 5) / 5.0f,
                              [](float t) { return decay(55.0f, t); });
    // The start is drawn before the gain, both from one generator. Swapping the two lines or
    // adding a draw changes the whole pattern of claps.
    float start = magnitude_of(rng.draw()) * 1.1f;
    float gain = magnitude_of(rng.draw()) * 0.4f + 0.5f;
    mix_at(s, c, start, gain);
  }
  return s;
}

Samples squeak() {
  Samples s = partial_voice(
      secs(0.2f), {{1, 1}, {2, 0.5f}, {3, 0.25f}},
      [](float t) { return 900.0f + 600.0f * std::sin(kPi * t / 0.2f); },
      [](float t) { return std::sqrt(std::max(0.0f, std::sin(kPi * t / 0.2f))); });
  // The copy keeps s as an unchanged source while mix_at writes into out. The repeat starts at
  // 0.26 s, 60 ms after the first squeak ends.
  Samples out = s;
  mix_at(out, s, 0.26f, 0.8f);
  return out;
}

Samples sigh() {
  return band_noise(
      131, secs(1.1f), 1.8f, [](float t) { return 700.0f - 300.0f * t / 1.1f; },
      [](float t) { return powp(fade(1.1f, t), 1.4f) * ramp(0.2f, t); });
}

// Four syllables start 0.165 s apart, each lower and quieter than the one before. Syllable 3
// glides from 224 to 199 Hz at gain 0.64, against 290 to 265 Hz at gain 1 for syllable 0.
Samples laugh() {
  Samples s;
  for (uint32_t k = 0; k < 4; ++k) {
    float kf = static_cast<float>(k);
    Samples syl = lp2(saw_voice(
                          secs(0.13f), [=](float t) { return (290.0f - 22.0f * kf) - 25.0f * t / 0.13f; },
                          [](float t) { return fade(0.13f, t) * attack(120.0f, t); }),
                      0.25f, 0.4f);
    mix_at(syl, band_noise_at(140 + k, secs(0.13f), 2.0f, 1300.0f, [](float t) { return 0.5f * fade(0.13f, t); }),
           0.0f, 0.5f);
    mix_at(s, syl, kf * 0.165f, 1.0f - 0.12f * kf);
  }
  return s;
}

Samples growl() {
  Samples s = lp2(saw_voice(
                      secs(0.7f), [](float t) { return 78.0f - 12.0f * t; },
                      [](float t) {
                        return fade(0.7f, t) * attack(30.0f, t) * (0.6f + 0.4f * std::sin(kTwoPi * 24.0f * t));
                      }),
                  0.12f, 0.4f);
  mix_at(s, band_noise_at(151, secs(0.6f), 1.2f, 400.0f, [](float t) { return 0.25f * fade(0.6f, t); }), 0.0f, 1.0f);
  return s;
}

// Timed as a sequence: clicks at 0 and 0.09 s, a rising noise sweep at 0.18 s, then two bells at
// 0.3 and 0.42 s that ring into each other.
Samples unlock() {
  Samples s = band_noise_at(161, 640, 1.0f, 2600.0f, [](float t) { return decay(260.0f, t); });
  mix_at(s, band_noise_at(162, 640, 1.0f, 1900.0f, [](float t) { return decay(260.0f, t); }), 0.09f, 0.8f);
  mix_at(s,
         band_noise(
             163, secs(0.3f), 1.5f, [](float t) { return 400.0f + 900.0f * t / 0.3f; },
             [](float t) { return 0.4f * arch(0.3f, t); }),
         0.18f, 1.0f);
  mix_at(s, bell(1318.5f, 0.6f, 6.0f), 0.3f, 0.6f);
  mix_at(s, bell(1760.0f, 0.7f, 5.0f), 0.42f, 0.6f);
  return s;
}

Samples thud() {
  Samples s = sine_voice(
      secs(0.3f), [](float t) { return 34.0f + 95.0f * std::exp(-9.0f * t); },
      [](float t) { return decay(11.0f, t); });
  mix_at(s, noise_burst(22, 0.12f, 0.2f, 30.0f), 0.0f, 1.0f);
  return s;
}

Samples thunder() {
  Samples s = low_pass(noise_voice(301, secs(3.2f),
                                   [](float t) {
                                     return decay(0.9f, t) * attack(30.0f, t) *
                                            (0.7f + 0.3f * std::sin(kTwoPi * 2.6f * t));
                                   }),
                       0.04f);
  // The short bright crack sits at time zero, on top of the start of the long filtered rumble.
  mix_at(s, band_noise_at(302, secs(0.25f), 0.8f, 2200.0f, [](float t) { return decay(18.0f, t); }), 0.0f, 0.9f);
  return s;
}

Samples launch() {
  Samples s = band_noise(
      311, secs(0.8f), 1.4f, [](float t) { return 600.0f + 2600.0f * t / 0.8f; },
      [](float t) { return fade(0.8f, t) * ramp(0.1f, t); });
  add(s, sine_voice(
             secs(0.8f), [](float t) { return 500.0f + 1700.0f * powp(t / 0.8f, 1.4f); },
             [](float t) { return 0.18f * fade(0.8f, t); }));
  return s;
}

Samples boom() {
  Samples s =
      low_pass(noise_voice(321, secs(0.6f), [](float t) { return decay(7.0f, t) * attack(200.0f, t); }), 0.12f);
  mix_at(s,
         sine_voice(
             secs(0.4f), [](float t) { return 40.0f + 90.0f * std::exp(-6.0f * t); },
             [](float t) { return decay(7.0f, t); }),
         0.0f, 0.8f);
  // The grain layer starts 0.12 s in, so it follows the blast instead of blurring its onset.
  mix_at(s, grain_cloud(322, 0.9f, 60.0f, 0.015f, 3000.0f, 7000.0f, 2.5f, 0.15f, 0.5f), 0.12f, 0.6f);
  return s;
}

Samples meteor() {
  return band_noise(
      331, secs(0.9f), 2.0f, [](float t) { return 3600.0f - 2600.0f * t / 0.9f; },
      [](float t) { return 0.8f * powp(arch(0.9f, t), 1.2f); });
}

Samples pop() {
  Samples s = band_noise_at(341, secs(0.12f), 0.7f, 2600.0f, [](float t) { return decay(40.0f, t); });
  mix_at(s,
         sine_voice(
             secs(0.08f), [](float t) { return 150.0f + 700.0f * std::exp(-25.0f * t); },
             [](float t) { return decay(50.0f, t); }),
         0.0f, 0.7f);
  mix_at(s, grain_cloud(342, 0.5f, 40.0f, 0.012f, 3500.0f, 8000.0f, 2.0f, 0.1f, 0.35f), 0.05f, 0.5f);
  return s;
}

Samples bark() {
  Samples s = lp2(saw_voice(
                      secs(0.2f), [](float t) { return 230.0f - 90.0f * powp(t / 0.2f, 0.6f); },
                      [](float t) { return powp(fade(0.2f, t), 0.7f) * attack(300.0f, t); }),
                  0.35f, 0.5f);
  mix_at(s, band_noise_at(401, secs(0.1f), 1.2f, 1100.0f, [](float t) { return decay(28.0f, t); }), 0.0f, 0.6f);
  return s;
}

Samples yip() {
  Samples s = lp2(saw_voice(
                      secs(0.12f), [](float t) { return 520.0f - 150.0f * t / 0.12f; },
                      [](float t) { return fade(0.12f, t) * attack(400.0f, t); }),
                  0.4f, 0.6f);
  mix_at(s, band_noise_at(402, secs(0.06f), 1.5f, 1800.0f, [](float t) { return decay(45.0f, t); }), 0.0f, 0.4f);
  return s;
}

// One sawtooth voice is filtered in two ways and the results are blended over time, so the tone
// colour changes as a mouth opening and closing would change it. The pitch rises from 430 Hz to
// 760 Hz at about 0.29 s, then falls back.
Samples meow() {
  Samples m = saw_voice(
      secs(0.7f),
      [](float t) {
        return (430.0f + 330.0f * std::sin(kPi * powp(t / 0.7f, 0.8f))) * (1.0f + 0.015f * std::sin(kTwoPi * 6.0f * t));
      },
      [](float t) { return (1.0f - clamp01((t - 0.5f) / 0.2f)) * attack(25.0f, t); });
  Samples a = low_pass(m, 0.25f);
  Samples b = low_pass(m, 0.08f);
  // Taking the shorter length keeps the indexing below within both inputs.
  Samples out(std::min(a.size(), b.size()));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The weight goes from 0 to 1 at 0.35 s and back to 0, so the cry begins and ends on b and is
    // purely a in the middle.
    float w = std::sin(kPi * time_of(i) / 0.7f);
    out[i] = (1.0f - w) * b[i] + w * a[i];
  }
  return out;
}

Samples purr() {
  Samples s = lp2(saw_voice(
                      secs(1.6f), [](float t) { return 38.0f + 2.0f * std::sin(kTwoPi * 0.7f * t); }, K(1.0f)),
                  0.15f, 0.3f);
  // The 25 Hz pulse is applied after filtering, so the low-pass cannot smooth it. The noise added
  // next uses the same rate and phase, which keeps both layers pulsing together.
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] *= 0.55f + 0.45f * std::sin(kTwoPi * 25.0f * static_cast<float>(i) / kRate);
  add(s, band_noise_at(411, secs(1.6f), 1.5f, 350.0f, [](float t) {
        return 0.18f * (0.6f + 0.4f * std::sin(kTwoPi * 25.0f * t)) * arch(1.6f, t);
      }));
  const float n = static_cast<float>(s.size());
  // Shapes the finished mix so both layers start and end near silence. The max guards the square
  // root against a tiny negative sine caused by rounding.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] *= std::sqrt(std::max(0.0f, std::sin(kPi * static_cast<float>(i) / n)));
  return s;
}

Samples whine() {
  return sine_voice(
      secs(0.6f),
      [](float t) {
        float g = t / 0.6f;
        // Rises from 600 Hz to about 676 Hz a little before the middle, then the cubic term wins
        // and pulls it down to 450 Hz at the end.
        return 600.0f + 250.0f * g - 400.0f * g * g * g + 14.0f * std::sin(kTwoPi * 7.0f * t);
      },
      [](float t) { return 0.6f * fade(0.6f, t) * attack(30.0f, t); });
}

// ---- ambiences ----

Samples rain_or_storm(float D, bool storm) {
  std::size_t n = secs(D);
  Samples s = band_noise_at(201, n, 0.55f, 4200.0f, [](float t) { return 0.55f * trem(0.25f, 0.09f, t); });
  // Rain and storm use the same seeds and the same hiss. A storm differs in its doubled low rumble
  // and in the higher third argument to grain_cloud.
  mix_at(s, low_pass(noise_voice(202, n, K(0.9f)), 0.05f), 0.0f, storm ? 1.1f : 0.55f);
  add(s, grain_cloud(203, D, storm ? 90.0f : 55.0f, 0.02f, 2500.0f, 7000.0f, 3.0f, 0.25f, 0.7f));
  return s;
}

// Two noise bands drift at different rates, the upper one a radian ahead, so their pitch does not
// move in lockstep. They share one trem term, so gusts still raise both at once. The lower centre
// bottoms out at 40 Hz and so stays positive.
Samples wind(float D) {
  std::size_t n = secs(D);
  Samples s = band_noise(
      211, n, 2.4f, [](float t) { return 420.0f + 380.0f * std::sin(kTwoPi * 0.11f * t); },
      [](float t) { return 0.9f * trem(0.75f, 0.17f, t) * trem(0.6f, 0.083f, t); });
  add(s, band_noise(
             212, n, 1.6f, [](float t) { return 1500.0f + 700.0f * std::sin(kTwoPi * 0.19f * t + 1.0f); },
             [](float t) { return 0.25f * trem(0.75f, 0.17f, t); }));
  return s;
}

Samples fog(float D) {
  std::size_t n = secs(D);
  Samples s = lp2(saw_voice(n, K(55.0f), K(0.5f)), 0.04f, 0.06f);
  // 82.7 Hz lies just above a pure fifth over 55 Hz. The third harmonic of one, 165 Hz, and the
  // second of the other, 165.4 Hz, beat slowly against each other.
  add(s, lp2(saw_voice(n, K(82.7f), K(0.35f)), 0.04f, 0.06f));
  add(s, band_noise_at(221, n, 1.2f, 300.0f, [](float t) { return 0.3f * trem(0.5f, 0.12f, t); }));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] *= 0.6f + 0.4f * std::sin(kTwoPi * 0.12f * static_cast<float>(i) / kRate);
  return s;
}

Samples birds(float D) {
  Samples s = band_noise_at(231, secs(D), 0.8f, 900.0f, K(0.07f));
  Xorshift32 rng(777);
  float T = 0.4f;
  // Stopping 0.8 s before the end leaves room for a whole group. Four chirps, for example, take
  // 0.45 s from the first start to the last end.
  while (T < D - 0.8f) {
    float F = uniform_of(rng.draw(), 2600.0f, 4000.0f);
    int chirps = static_cast<int>(std::trunc(magnitude_of(rng.draw()) * 3.0f)) + 2;
    for (int j = 0; j < chirps; ++j) {
      // Chirps alternate between the base pitch and one 12 percent higher, for example 3000 and
      // 3360 Hz.
      float f0 = (j % 2 == 0) ? F : F * 1.12f;
      Samples c = sine_voice(
          2880, [=](float t) { return f0 + 900.0f * t / 0.09f + 120.0f * std::sin(kTwoPi * 40.0f * t); },
          [](float t) { return fade(0.09f, t) * attack(300.0f, t); });
      mix_at(s, c, T + 0.12f * static_cast<float>(j), 0.55f);
    }
    T = T + uniform_of(rng.draw(), 1.2f, 3.4f);
  }
  return s;
}

Samples snow(float D) {
  std::size_t n = secs(D);
  Samples s = band_noise_at(241, n, 0.9f, 650.0f, [](float t) { return 0.5f * trem(0.5f, 0.1f, t); });
  add(s, band_noise_at(242, n, 1.0f, 2400.0f, [](float t) {
        return 0.1f * (0.5f + 0.5f * (0.5f + 0.5f * std::sin(kTwoPi * 0.1f * (t + 3.0f))));
      }));
  return s;
}

Samples water(float D) {
  std::size_t n = secs(D);
  Samples s = band_noise_at(251, n, 0.7f, 700.0f, [](float t) { return 0.7f * trem(0.3f, 0.15f, t); });
  mix_at(s, low_pass(noise_voice(252, n, K(0.7f)), 0.06f), 0.0f, 0.7f);
  // With the 12.5 s that ambience passes in, 87.5 is cut to 87 bubbles.
  int bubbles = static_cast<int>(std::trunc(7.0f * D));
  Xorshift32 rng(555);
  for (int b = 0; b < bubbles; ++b) {
    // The first draw sets the position and the second the pitch. Their order is part of the fixed
    // pattern, so keep it.
    uint32_t r1 = rng.draw();
    uint32_t r2 = rng.draw();
    float f0 = uniform_of(r2, 250.0f, 750.0f);
    Samples bub = sine_voice(
        2240, [=](float t) { return f0 + 700.0f * t / 0.07f; },
        [](float t) { return decay(35.0f, t) * attack(400.0f, t); });
    mix_at(s, bub, uniform_of(r1, 0.0f, 1.0f) * (D - 0.2f), 0.35f);
  }
  return s;
}

Samples leaves() {
  // The length is fixed instead of passed in: 400000 samples are 12.5 s, the 12 s period plus the
  // extra half second. If the period of leaves or that extra changes, this count and the 12.5
  // below must follow.
  Samples s = band_noise_at(261, 400000, 1.2f, 3800.0f, [](float t) { return 0.35f * trem(0.8f, 0.14f, t); });
  add(s, grain_cloud(262, 12.5f, 22.0f, 0.05f, 3000.0f, 6500.0f, 2.2f, 0.2f, 0.6f));
  return s;
}

// The 110 and 113.5 Hz tones beat 3.5 times a second. The rates used here fit whole cycles into
// the 8 s period, such as 908 cycles of 113.5 Hz and 2 of the slowest wobble, so keep that in mind
// when retuning.
Samples ufo(float D) {
  std::size_t n = secs(D);
  Samples s = sine_voice(n, K(110.0f), K(0.5f));
  add(s, sine_voice(n, K(113.5f), K(0.5f)));
  add(s, sine_voice(
             n, [](float t) { return 440.0f + 18.0f * std::sin(kPi * t); },
             [](float t) { return 0.12f * (0.6f + 0.4f * std::sin(kTwoPi * 6.0f * t)); }));
  add(s, sine_voice(
             n, [](float t) { return 880.0f + 40.0f * std::sin(kPi * t / 2.0f); },
             [](float t) { return 0.05f * (0.5f + 0.5f * std::sin(kTwoPi * 3.0f * t)); }));
  return s;
}

Samples quake(float D) {
  Samples s = low_pass(noise_voice(271, secs(D), K(1.0f)), 0.03f);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] *= 0.6f + 0.4f * std::sin(kTwoPi * 8.5f * static_cast<float>(i) / kRate);
  mix_at(s, grain_cloud(272, D, 18.0f, 0.04f, 200.0f, 900.0f, 1.5f, 0.3f, 0.8f), 0.0f, 0.5f);
  return s;
}

std::optional<Samples> ambience(std::string_view name) {
  std::optional<float> period = ambience_period(name);
  if (!period) return std::nullopt;
  // Renders half a second more than the period, 12.5 s for 12 s or 8.5 s for 8 s, and make_loop
  // receives this longer length.
  const float D = *period + 0.5f;
  Samples s;
  if (name == "rain") s = rain_or_storm(D, false);
  else if (name == "storm") s = rain_or_storm(D, true);
  else if (name == "wind") s = wind(D);
  else if (name == "fog") s = fog(D);
  else if (name == "birds") s = birds(D);
  else if (name == "snow") s = snow(D);
  else if (name == "water") s = water(D);
  else if (name == "leaves") s = leaves();
  else if (name == "ufo") s = ufo(D);
  else s = quake(D);
  return make_loop(s, D);
}

// ---- system-sound stand-ins: short sounds in the spirit of their names ----

Samples glass() {
  Samples s = bell(1760.0f, 0.9f, 6.0f);
  mix_at(s, bell(2637.0f, 0.6f, 9.0f), 0.0f, 0.35f);
  return s;
}

Samples tink() { return bell(3136.0f, 0.18f, 28.0f); }

Samples basso() {
  Samples s = lp2(saw_voice(secs(0.55f), K(98.0f), [](float t) { return decay(5.0f, t) * attack(80.0f, t); }), 0.12f,
                  0.3f);
  // Adds a sine one octave below the filtered 98 Hz sawtooth, at half level, to give it weight.
  add(s, sine_voice(secs(0.55f), K(49.0f), [](float t) { return 0.5f * decay(6.0f, t) * attack(80.0f, t); }));
  return s;
}

Samples system_pop() {
  Samples s = sine_voice(
      secs(0.09f), [](float t) { return 260.0f + 900.0f * std::exp(-40.0f * t); },
      [](float t) { return decay(45.0f, t) * attack(600.0f, t); });
  mix_at(s, noise_burst(501, 0.03f, 0.4f, 120.0f), 0.0f, 0.3f);
  return s;
}

Samples system_purr() {
  Samples s = lp2(saw_voice(
                      secs(0.7f), [](float t) { return 44.0f + 3.0f * std::sin(kTwoPi * 0.9f * t); },
                      [](float t) { return arch(0.7f, t) * (0.55f + 0.45f * std::sin(kTwoPi * 22.0f * t)); }),
                  0.15f, 0.3f);
  return s;
}

Samples funk() {
  Samples s;
  const float notes[2] = {233.1f, 174.6f};
  for (int k = 0; k < 2; ++k) {
    float f = notes[k];
    Samples n = lp2(saw_voice(secs(0.22f), K(f), [](float t) { return decay(9.0f, t) * attack(300.0f, t); }), 0.2f,
                    0.35f);
    mix_at(s, n, static_cast<float>(k) * 0.12f, 1.0f);
  }
  return s;
}

// Same hold-then-release shape as tada, but with filtered sawtooth notes. The first two hold for
// 0.08 s and the last for 0.4 s, and their tails overlap because starts are only 0.1 s apart.
Samples hero() {
  Samples s;
  const float freq[3] = {392.0f, 523.3f, 784.0f};
  const float hold[3] = {0.08f, 0.08f, 0.4f};
  for (int k = 0; k < 3; ++k) {
    float h = hold[k];
    Samples note = lp2(saw_voice(secs(h + 0.25f), K(freq[k]),
                                 [=](float t) { return attack(150.0f, t) * std::exp(-7.0f * std::max(0.0f, t - h)); }),
                       0.3f, 0.5f);
    mix_at(s, note, static_cast<float>(k) * 0.1f, 1.0f);
  }
  return s;
}

Samples blow() {
  return band_noise(
      511, secs(0.55f), 3.0f, [](float t) { return 520.0f + 120.0f * t; },
      [](float t) { return powp(arch(0.55f, t), 0.8f); });
}

Samples bottle() {
  Samples s = sine_voice(secs(0.4f), K(415.0f), [](float t) { return decay(7.0f, t) * attack(120.0f, t); });
  // The noise is centred on the tone's own 415 Hz, so the breath blends with the note instead of
  // standing apart from it.
  mix_at(s, band_noise_at(521, secs(0.15f), 4.0f, 415.0f, [](float t) { return 0.6f * fade(0.15f, t); }), 0.0f, 0.5f);
  return s;
}

Samples sosumi() {
  Samples s = bell(1046.5f, 0.35f, 10.0f);
  mix_at(s, bell(1318.5f, 0.5f, 7.0f), 0.12f, 0.9f);
  return s;
}

Samples submarine() {
  Samples s = sine_voice(secs(1.0f), K(523.3f), [](float t) { return decay(3.5f, t) * attack(300.0f, t); });
  mix_at(s, sine_voice(secs(1.0f), K(1046.5f), [](float t) { return 0.15f * decay(5.0f, t); }), 0.0f, 1.0f);
  return s;
}

Samples morse() {
  // Beeps start at 0, 0.12 and 0.24 s and last 0.06 s each. The buffer runs to 0.36 s, so the last
  // beep is followed by the same 60 ms of silence as the others.
  Samples s = silence_of(0.36f);
  for (int k = 0; k < 3; ++k) {
    Samples beep = sine_voice(secs(0.06f), K(740.0f), [](float t) { return ramp(0.004f, t) * fade(0.06f, t * 0.5f); });
    mix_at(s, beep, static_cast<float>(k) * 0.12f, 1.0f);
  }
  return s;
}

}  // namespace

bool is_effect_name(std::string_view name) {
  return std::find(kEffectNames.begin(), kEffectNames.end(), name) != kEffectNames.end();
}
bool is_ambience_name(std::string_view name) {
  return std::find(kAmbienceNames.begin(), kAmbienceNames.end(), name) != kAmbienceNames.end();
}
bool is_system_sound_name(std::string_view name) {
  return std::find(kSystemSoundNames.begin(), kSystemSoundNames.end(), name) != kSystemSoundNames.end();
}

std::optional<float> ambience_period(std::string_view name) {
  // This check comes first because the line below gives 12 s to whatever is not ufo or quake,
  // which would include unknown names.
  if (!is_ambience_name(name)) return std::nullopt;
  return (name == "ufo" || name == "quake") ? 8.0f : 12.0f;
}

// Matching is exact and case-sensitive, and does not consult kEffectNames, so a new effect needs
// both a list entry and a branch here. An unmatched name is tried as an ambience, and an unknown
// one gives an empty optional.
std::optional<Samples> synthesize_effect(std::string_view name) {
  if (name == "step") return footstep(120.0f);
  if (name == "step2") return footstep(150.0f);
  if (name == "boing") return boing();
  if (name == "land") return land();
  if (name == "whoosh") return whoosh();
  if (name == "zip") return zip();
  if (name == "poof") return poof();
  if (name == "sparkle") return sparkle();
  if (name == "chime") return chime();
  if (name == "tada") return tada();
  if (name == "sad") return sad();
  if (name == "gasp") return gasp();
  if (name == "scared") return scared();
  if (name == "dizzy") return dizzy();
  if (name == "fall") return fall();
  if (name == "grab") return grab();
  if (name == "scramble") return scramble();
  if (name == "yawn") return yawn();
  if (name == "snore") return snore();
  if (name == "bloop") return bloop();
  if (name == "card") return card();
  if (name == "click" || name == "tick") return tick();
  if (name == "dismiss") return dismiss();
  if (name == "clap") return clap();
  if (name == "squeak") return squeak();
  if (name == "sigh") return sigh();
  if (name == "laugh") return laugh();
  if (name == "growl") return growl();
  if (name == "unlock") return unlock();
  if (name == "thud") return thud();
  if (name == "thunder") return thunder();
  if (name == "launch") return launch();
  if (name == "boom") return boom();
  if (name == "meteor") return meteor();
  if (name == "pop") return pop();
  if (name == "bark") return bark();
  if (name == "yip") return yip();
  if (name == "meow") return meow();
  if (name == "purr") return purr();
  if (name == "whine") return whine();
  return ambience(name);
}

// Kept apart from synthesize_effect because some names differ only by their capital: Pop and Purr
// here are other recipes than pop and purr there. Unknown names give an empty optional, with no
// fall-through to the ambiences.
std::optional<Samples> synthesize_system_sound(std::string_view name) {
  if (name == "Glass") return glass();
  if (name == "Tink") return tink();
  if (name == "Basso") return basso();
  if (name == "Pop") return system_pop();
  if (name == "Purr") return system_purr();
  if (name == "Funk") return funk();
  if (name == "Hero") return hero();
  if (name == "Blow") return blow();
  if (name == "Bottle") return bottle();
  if (name == "Sosumi") return sosumi();
  if (name == "Submarine") return submarine();
  if (name == "Morse") return morse();
  return std::nullopt;
}

}  // namespace zeppik::sound
