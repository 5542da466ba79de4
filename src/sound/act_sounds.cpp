/*
 * Computes stage sounds sample by sample, stores them as WAV files in a cache folder and plays
 * those files. A recipe adds its layers into one ActBuffer, finish_act_sound scales and fades the
 * sum, and render_act_sounds_in writes it. Playing only looks for the finished file: until
 * rendering has written it, start_act_sound gives null and play_act_sound does nothing. The
 * buffer's noise generator starts from a fixed seed, so the order of the layers and the length
 * decide the samples, and the same request gives the same sound.
 */
#include "src/sound/act_sounds.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "platform/mathx.h"
#include "src/sound/playback.h"
#include "src/sound/wav.h"
#include "src/sound/worker.h"

namespace zeppik::sound {
namespace {

// Fixed sample counts below also rest on this rate (6615 is 0.3 s), and kActRate in the WAV has to
// match it, or pitch and length shift.
constexpr float kSr = 22050.0f;
constexpr float kPiF = 3.14159265358979f;
constexpr float k2Pi = 6.28318530717959f;
// tanh(4) and tanh(3): dividing by them brings an input of 1 back to 1 after the distortion.
const float kTanh4 = 0.9993293f;
const float kTanh3 = 0.9950548f;

// Indexed by the ActSound value, so the order has to follow the enum; the names are also the stems
// of the WAV files.
constexpr std::array<std::string_view, kActSoundCount> kNames{
    "riff", "knee_slide", "drum_solo", "guitar_solo", "dive", "surf",  "back", "encore",
    "plane", "plane_away", "toot",     "squeak",      "shot", "twang", "snap", "shutter"};

// Seconds (or any count of seconds) to samples at 22,050 a second: truncated, 0 when negative.
std::size_t ns(float seconds) {
  float p = seconds * kSr;
  // Written this way round so that NaN also gives 0.
  if (!(p > 0.0f)) return 0;
  return static_cast<std::size_t>(p);
}

float frac(float p) { return p - std::trunc(p); }
float saw(float p) { return 2.0f * frac(p) - 1.0f; }

// The state must not be 0, since shifts and xors would keep it there. draw uses the top 24 bits,
// which a float holds exactly, for a value from 0 up to but not including 1; white spreads it over
// -1 to 1.
struct Xorshift64 {
  uint64_t x;
  float draw() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return static_cast<float>(x >> 40) / 16777216.0f;
  }
  float white() { return 2.0f * draw() - 1.0f; }
};

// Layers are added up and may pass 1 together; finish_act_sound brings the peak down afterwards.
// Each layer's time starts at 0. layer runs the lambda before it returns, so recipes can hand it
// references to local filter state.
struct ActBuffer {
  std::vector<float> s;
  Xorshift64 noise{0x9e3779b97f4a7c15ull};

  // Runs value(j, t) for a layer of `count` samples from `offset`, cut at the buffer end.
  template <typename V>
  void layer(std::size_t offset, std::size_t count, V value) {
    if (offset >= s.size()) return;
    // Samples past the end are not computed and draw no noise, so another length can change the
    // noise of the layers that follow.
    std::size_t end = std::min(s.size(), offset + count);
    for (std::size_t i = offset; i < end; ++i) {
      std::size_t j = i - offset;
      s[i] += value(j, static_cast<float>(j) / kSr);
    }
  }
  template <typename V>
  void layer_at(float seconds, std::size_t count, V value) {
    layer(ns(seconds), count, value);
  }
  std::size_t n() const { return s.size(); }
};

// ---- building blocks ----

void kick(ActBuffer& b, std::size_t at, float g) {
  // The pitch factor falls from 150 towards 50 Hz, and the level is down to about 3% (e to the
  // -3.6) when the layer ends at 0.3 s.
  b.layer(at, 6615, [=](std::size_t, float t) {
    return std::sin((100.0f * std::exp(-30.0f * t) + 50.0f) * k2Pi * t) * std::exp(-12.0f * t) * g;
  });
}
void snare(ActBuffer& b, std::size_t at, float g) {
  float s = 0.0f;
  b.layer(at, 4410, [&](std::size_t, float t) {
    float w = b.noise.white();
    // s follows the noise slowly; w - s leaves the fast part, the hiss over the 190 Hz tone.
    s = s + (w - s) * 0.6f;
    return (0.4f * std::sin(k2Pi * 190.0f * t) + 0.7f * (w - s)) * std::exp(-22.0f * t) * g;
  });
}
void tom(ActBuffer& b, std::size_t at, float f, float g) {
  b.layer(at, 7717, [=](std::size_t, float t) {
    return std::sin(f * (1.0f + 0.4f * std::exp(-25.0f * t)) * k2Pi * t) * std::exp(-9.0f * t) * g;
  });
}
void hihat(ActBuffer& b, std::size_t at, float g) {
  float prev = 0.0f;
  b.layer(at, 1323, [&](std::size_t, float t) {
    float w = b.noise.white();
    // Subtracting the previous draw weakens the low tones; crash takes off only half of it and so
    // keeps more body.
    float v = (w - prev) * std::exp(-70.0f * t) * g;
    prev = w;
    return v;
  });
}
void crash(ActBuffer& b, std::size_t at, float g) {
  float prev = 0.0f;
  b.layer(at, 35280, [&](std::size_t, float t) {
    float w = b.noise.white();
    float v = (w - 0.5f * prev) * std::exp(-2.5f * t) * std::min(t / 0.003f, 1.0f) * g * 0.6f;
    prev = w;
    return v;
  });
}
void power_chord(ActBuffer& b, std::size_t at, std::size_t count, float f, float D, float g) {
  float s = 0.0f;
  // 1.4983 is the tempered fifth. The small offsets of 1.002 and 0.998 keep the voices from
  // locking together, so they beat.
  const float fifth = 1.002f * 1.4983f * f;
  const float octave = 0.998f * 2.0f * f;
  b.layer(at, count, [&](std::size_t, float t) {
    float x = saw(f * t) + saw(fifth * t) + 0.6f * saw(octave * t);
    // D is the time at which the level is down to e to the -3, about 5%; callers keep it above 0,
    // as it is a divisor. The filter in the next line softens the edges tanh makes.
    float y = std::tanh(4.0f * 0.5f * x) / kTanh4 * std::min(t / 0.004f, 1.0f) * std::exp(-3.0f * t / D);
    s = s + (y - s) * 0.35f;
    return s * g;
  });
}
void bass_pulse(ActBuffer& b, std::size_t at, std::size_t count, float f, float g) {
  b.layer(at, count, [=](std::size_t, float t) {
    return (0.7f * std::sin(k2Pi * f * t) + 0.3f * saw(f * t)) * std::min(t / 0.005f, 1.0f) * std::exp(-4.0f * t) * g;
  });
}
template <typename F, typename A>
void lead_voice(ActBuffer& b, std::size_t at, std::size_t count, F f, float depth, A env, float g) {
  b.layer(at, count, [&](std::size_t, float t) {
    float p = (1.0f + depth * std::sin(k2Pi * 6.0f * t)) * f(t) * t;
    return std::tanh(3.0f * (0.7f * saw(p) + 0.3f * std::sin(k2Pi * p))) / kTanh3 * env(t) * g;
  });
}

int beats_of(float length) {
  // Beats last half a second: 2.25 s gives 4.5, rounded to 5.
  float b = std::round(2.0f * length);  // halves away from zero
  return b > 0.0f ? static_cast<int>(b) : 0;
}

void drum_beat(ActBuffer& b, int beats, float x) {
  for (int i = 0; i < beats; ++i) {
    float T = static_cast<float>(i) * 0.5f;
    if (i % 2 == 1) snare(b, ns(T), 0.45f * x);
    else kick(b, ns(T), 0.7f * x);
    // Four beats put kicks at 0, 1.0 and 1.25 s and snares at 0.5 and 1.5 s.
    if (i % 4 == 2) kick(b, ns(T + 0.25f), 0.5f * x);
    hihat(b, ns(T), 0.16f * x);
    hihat(b, ns(T + 0.25f), 0.1f * x);
  }
}

void crowd_cheer(ActBuffer& b, uint64_t seed, float S, float L, float g) {
  float s1 = 0.0f, s2 = 0.0f;
  b.layer(ns(S), ns(L), [&](std::size_t, float t) {
    float w = b.noise.white();
    s1 = s1 + (w - s1) * 0.25f;
    s2 = s2 + (s1 - s2) * 0.3f;
    // Rises over the first 0.25 s, falls to 0 over the last 0.4 s and sways slowly throughout.
    float A = std::min(4.0f * t, 1.0f) * (1.0f - std::clamp((t - L + 0.4f) / 0.4f, 0.0f, 1.0f)) *
              (0.8f + 0.2f * std::sin(k2Pi * 0.7f * t));
    return (s1 - 0.5f * s2) * A * g * 2.0f;
  });
  // Whistles use their own generator, so their times and pitches do not depend on how much noise
  // has been drawn. The two draws per whistle have to keep their order, or the sound changes.
  Xorshift64 y{seed * 7919ull + 305419896ull};
  float wf = std::trunc(2.0f * L);
  int whistles = wf > 0.0f ? static_cast<int>(wf) : 0;
  for (int k = 0; k < whistles; ++k) {
    float u1 = y.draw();
    float onset = u1 * std::max(L - 0.4f, 0.0f) + S;
    float u2 = y.draw();
    float f = 500.0f + 300.0f * u2;
    b.layer(ns(onset), 7717, [=](std::size_t, float t) {
      return std::sin((t / 0.35f * 0.6f + 1.0f) * f * k2Pi * t) * std::sin(kPiF * t / 0.35f) * g * 0.12f;
    });
  }
}

void prop_engine(ActBuffer& b, bool away, float L) {
  float p1 = 0.0f, p2 = 0.0f, s = 0.0f;
  b.layer(0, ns(L), [&](std::size_t, float t) {
    float m = t / L;
    float f = 58.0f * (1.0f + 0.015f * std::sin(k2Pi * 0.4f * t));
    if (away) f *= (1.0f - 0.1f * m);
    float w = b.noise.white();
    // The pitch changes, so the phase is summed step by step; wrapping it to 0-1 keeps the float
    // precise over a long sound, and whole harmonics do not notice the wrap.
    p1 = frac(p1 + f / kSr);
    p2 = frac(p2 + 1.5f * f / kSr);
    s = s + (w - s) * 0.08f;
    float H = 0.0f;
    for (int k = 1; k <= 6; ++k) H += std::sin(static_cast<float>(2 * k) * kPiF * p1) / static_cast<float>(k);
    // With away the level falls with the square of the time left; otherwise it rises over 2.5 s
    // and then holds.
    float A = away ? (1.0f - m) * (1.0f - m) : std::min(t / 2.5f, 1.0f);
    return (0.7f * s + 0.5f * H * (0.6f + 0.4f * std::fabs(std::sin(kPiF * p2)))) * A;
  });
}

void toot_voice(ActBuffer& b, float L, float f, float c, float breath) {
  float phi = 0.0f, s = 0.0f, gate = 1.0f;
  b.layer(0, ns(L), [&](std::size_t, float t) {
    float m = t / L;
    phi = frac(phi + (1.0f + 0.12f * std::sin(k2Pi * 3.0f * t) - 0.3f * m * m) * f / kSr);
    float v = std::tanh(3.0f * (0.4f * std::sin(k2Pi * phi) + 0.6f * saw(phi))) / kTanh3;
    float w = b.noise.white();
    s = s + (w - s) * 0.25f;
    float A = (1.0f - 0.4f * m) * std::min(t / 0.03f, 1.0f);
    // In the last third the tone sputters: at counts divisible by 600, about 27 ms apart, the gate
    // is drawn anew, shut with a chance of 0.4, and holds until the next draw.
    if (m > 0.66f) {
      float at = t * kSr;  // the sample count as the time gives it back, truncated
      if (static_cast<std::size_t>(at) % 600 == 0) gate = b.noise.draw() < 0.4f ? 0.0f : 1.0f;
      A *= gate;
    }
    float T = 0.55f + 0.45f * std::fabs(std::sin((1.0f + 0.2f * m) * kPiF * c * t));
    return (breath * s + v * T) * A;
  });
}

// ---- recipes ----

void riff(ActBuffer& b, float length) {
  static const float N[16] = {82.41f, 82.41f, 82.41f, 82.41f, 98, 98, 110, 110, 82.41f, 82.41f, 82.41f, 82.41f,
                              73.42f, 73.42f, 123.47f, 123.47f};
  int B = beats_of(length);
  for (int k = 0; k < 2 * B; ++k) {
    float at = static_cast<float>(k) * 0.25f;
    float f = N[k % 16];
    // Steps 0 to 3 of each eight are short; 4 to 7 last 0.42 s and ring into the next step, 0.25 s
    // later.
    float L = (k & 4) == 0 ? 0.16f : 0.42f;
    power_chord(b, ns(at), ns(L), f, std::max(L, 0.05f), 0.34f);
    bass_pulse(b, ns(at), 5236, f / 2.0f, 0.3f);
  }
  drum_beat(b, B, 1.0f);
  crash(b, 0, 0.5f);
}

void knee_slide(ActBuffer& b, float length) {
  power_chord(b, 0, b.n(), 82.41f, std::max(length, 0.05f), 0.4f);
  crash(b, 0, 0.6f);
  // The glide starts at sample 4410 (0.2 s), so M is its length and m runs from 0 to 1. With 0.2 s
  // or less its sample count is 0 and M is not used as a divisor.
  const float M = length - 0.2f;
  b.layer(4410, ns(length - 0.2f), [=](std::size_t, float t) {
    float m = t / M;
    return std::sin((1.0f + 0.01f * std::sin(k2Pi * 5.0f * t)) * 1320.0f * (1.0f + 0.25f * m) * k2Pi * t) *
           std::min(t / 0.3f, 1.0f) * (1.0f - m * m) * 0.08f;
  });
}

void drum_solo(ActBuffer& b, float) {
  // The times are fixed and the length only cuts: toms up to 2 s, kick and snare up to 4 s, a
  // swelling roll up to 6 s, then hits at 6.0 and 6.5 s (132300 and 143325).
  for (int k = 0; k < 16; ++k) {
    float pitch = k < 4 ? 220.0f : k < 8 ? 165.0f : k < 12 ? 120.0f : 90.0f;
    tom(b, ns(static_cast<float>(k) * 0.125f), pitch, 0.6f);
  }
  for (int k = 0; k < 16; ++k) {
    std::size_t at = ns(2.0f + static_cast<float>(k) * 0.125f);
    if (k % 2 == 0) kick(b, at, 0.75f);
    else snare(b, at, 0.5f);
  }
  for (int k = 0; k < 32; ++k) snare(b, ns(4.0f + static_cast<float>(k) / 16.0f), 0.15f + static_cast<float>(k) / 64.0f);
  for (std::size_t at : {std::size_t{132300}, std::size_t{143325}}) {
    kick(b, at, 0.9f);
    snare(b, at, 0.6f);
    crash(b, at, 0.6f);
  }
}

void guitar_solo(ActBuffer& b, float length) {
  static const float scale[7] = {329.63f, 392.0f, 440.0f, 493.88f, 587.33f, 659.25f, 783.99f};
  static const int D[6] = {-2, -1, -1, 1, 1, 2};
  int B = beats_of(length);
  // Four notes a beat up to the last two beats, which the held note takes: 8 s gives B = 16, 56
  // notes and a held note from 7 s.
  int melody = 4 * std::max(B - 2, 0);
  Xorshift64 y{0x5eed1234ull};
  int q = 3;
  for (int k = 0; k < melody; ++k) {
    float u = y.draw();
    // Steps run from -2 to 2 without 0, so a pitch repeats only where clamp holds q at an end of
    // the scale.
    int step = D[std::min(static_cast<int>(std::trunc(6.0f * u)), 5)];
    q = std::clamp(q + step, 0, 6);
    float f = scale[q];
    lead_voice(
        b, ns(static_cast<float>(k) * 0.125f), 2756, [=](float) { return f; }, 0.0f,
        [](float t) { return std::min(t / 0.006f, 1.0f) * std::exp(-6.0f * t); }, 0.2f);
  }
  float T0 = static_cast<float>(std::max(B - 2, 0)) * 0.5f;
  float L = length - T0;
  lead_voice(
      b, ns(T0), ns(L), [](float t) { return 659.25f * (1.0f - 0.06f * std::exp(-8.0f * t)); }, 0.012f,
      [=](float t) {
        float r = t / L;
        return std::min(t / 0.006f, 1.0f) * (1.0f - r * r * r);
      },
      0.24f);
  // One chord a second, rounded up: B = 5 gives three, at 0, 1 and 2 s.
  int chords = (B + 1) / 2;
  for (int k = 0; k < chords; ++k) {
    power_chord(b, ns(static_cast<float>(k)), 19845, 82.41f, 0.9f, 0.16f);
    bass_pulse(b, ns(static_cast<float>(k)), 19845, 41.205f, 0.25f);
  }
  drum_beat(b, B, 1.0f);
}

void dive(ActBuffer& b, float length) {
  crash(b, 0, 0.7f);
  crowd_cheer(b, 0, 0.0f, length, 0.5f);
}

void surf(ActBuffer& b, float length) {
  int B = beats_of(length);
  crowd_cheer(b, 1, 0.0f, length, 0.45f);
  drum_beat(b, B, 0.45f);
  for (int k = 0; k < 2 * B; ++k) bass_pulse(b, ns(static_cast<float>(k) * 0.25f), 4961, 41.205f, 0.2f);
}

void back(ActBuffer& b, float length) {
  const std::size_t at[6] = {0, 2756, 5512, 8268, 11025, 13781};
  const float pitch[6] = {200, 200, 150, 150, 110, 110};
  for (int k = 0; k < 6; ++k) tom(b, at[k], pitch[k], 0.5f);
  crowd_cheer(b, 2, 0.0f, length, 0.3f);
}

void encore(ActBuffer& b, float length) {
  kick(b, 0, 0.9f);
  crash(b, 0, 0.8f);
  power_chord(b, 0, b.n(), 82.41f, std::max(length, 0.05f), 0.42f);
  const float W = 0.8f * length;
  lead_voice(
      b, 0, ns(W), [](float t) { return 659.25f * (1.0f - 0.06f * std::exp(-8.0f * t)); }, 0.012f,
      [=](float t) {
        float r = t / W;
        return std::min(t / 0.006f, 1.0f) * (1.0f - r * r * r);
      },
      0.12f);
  kick(b, 11025, 0.8f);
  crash(b, 11025, 0.5f);
  crowd_cheer(b, 3, 0.5f, length - 0.5f, 0.45f);
}

void shot(ActBuffer& b, float length) {
  b.layer(0, b.n(), [&](std::size_t, float t) { return b.noise.white() * std::exp(-t / 0.035f); });
  b.layer(0, b.n(), [](std::size_t, float t) {
    return std::sin((95.0f - 120.0f * t) * k2Pi * t) * 0.9f * std::exp(-t / 0.09f);
  });
  // Repeats the burst 0.11 s later at a quarter of the level.
  b.layer(2425, ns(length - 0.11f), [&](std::size_t, float t) { return b.noise.white() * 0.25f * std::exp(-t / 0.035f); });
  b.layer(2425, ns(length - 0.11f), [](std::size_t, float t) {
    return std::sin((95.0f - 120.0f * t) * k2Pi * t) * 0.225f * std::exp(-t / 0.09f);
  });
  float s = 0.0f;
  b.layer(0, b.n(), [&](std::size_t, float t) {
    float w = b.noise.white();
    s = s + (w - s) * 0.05f;
    return s * 0.8f * std::exp(-t / 0.14f);
  });
}

void twang(ActBuffer& b, float length) {
  b.layer(0, b.n(), [](std::size_t, float t) {
    return std::sin(k2Pi * 105.0f * t + 0.6f * std::sin(k2Pi * 9.0f * t)) * 0.7f * std::exp(-t / 0.12f);
  });
  b.layer(0, 441, [&](std::size_t, float t) { return b.noise.white() * 0.5f * std::exp(-t / 0.004f); });
  float s = 0.0f;
  b.layer(661, ns(length - 0.03f), [&](std::size_t, float t) {
    float w = b.noise.white();
    s = s + (w - s) * 0.12f;
    return s * 0.35f * std::min(t / 0.08f, 1.0f) * std::exp(-t / 0.15f);
  });
}

void snap(ActBuffer& b, float) {
  b.layer(0, b.n(), [](std::size_t, float t) {
    return std::sin((900.0f - 1800.0f * t) * k2Pi * t) * 0.8f * std::exp(-t / 0.025f);
  });
  b.layer(0, b.n(), [&](std::size_t, float t) { return b.noise.white() * 0.5f * std::exp(-t / 0.012f); });
  // The absolute value of a 23 Hz sine gives 46 pulses a second, a rattle.
  b.layer(0, b.n(), [](std::size_t, float t) {
    return std::sin(k2Pi * 180.0f * t) * 0.35f * std::fabs(std::sin(k2Pi * 23.0f * t)) * std::exp(-t / 0.12f);
  });
}

void shutter(ActBuffer& b, float length) {
  b.layer(0, 661, [&](std::size_t, float t) { return b.noise.white() * std::exp(-t / 0.006f); });
  b.layer(0, 661, [](std::size_t, float t) { return std::sin(k2Pi * 1800.0f * t) * 0.6f * std::exp(-t / 0.004f); });
  // The second click comes 0.07 s after the first at 0.7 of its level, and the whirr follows from
  // 0.14 s.
  b.layer(1543, 661, [&](std::size_t, float t) { return b.noise.white() * 0.7f * std::exp(-t / 0.006f); });
  b.layer(1543, 661, [](std::size_t, float t) { return std::sin(k2Pi * 1800.0f * t) * 0.42f * std::exp(-t / 0.004f); });
  float phi = 0.0f;
  b.layer(3087, ns(length - 0.14f), [&](std::size_t, float t) {
    phi = frac(phi + (140.0f + 60.0f * t) / kSr);
    float w = b.noise.white();
    return (saw(phi) + 0.3f * w) * 0.25f * std::min(t / 0.05f, 1.0f) * std::max(1.0f - t / 0.36f, 0.0f);
  });
}

}  // namespace

std::string_view act_sound_name(ActSound sound) {
  auto i = static_cast<std::size_t>(sound);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::vector<float> act_sound_samples(ActSound sound, float length) {
  ActBuffer b;
  // A zero, negative or NaN length gives an empty buffer, in which layer returns at once.
  b.s.assign(ns(length), 0.0f);
  switch (sound) {
    case ActSound::riff: riff(b, length); break;
    case ActSound::knee_slide: knee_slide(b, length); break;
    case ActSound::drum_solo: drum_solo(b, length); break;
    case ActSound::guitar_solo: guitar_solo(b, length); break;
    case ActSound::dive: dive(b, length); break;
    case ActSound::surf: surf(b, length); break;
    case ActSound::back: back(b, length); break;
    case ActSound::encore: encore(b, length); break;
    case ActSound::plane: prop_engine(b, false, length); break;
    case ActSound::plane_away: prop_engine(b, true, length); break;
    case ActSound::toot: toot_voice(b, length, 92.0f, 28.0f, 0.35f); break;
    case ActSound::squeak: toot_voice(b, length, 420.0f, 45.0f, 0.08f); break;
    case ActSound::shot: shot(b, length); break;
    case ActSound::twang: twang(b, length); break;
    case ActSound::snap: snap(b, length); break;
    case ActSound::shutter: shutter(b, length); break;
  }
  return std::move(b.s);
}

std::vector<int16_t> finish_act_sound(std::vector<float> s) {
  const std::size_t n = s.size();
  // The floor keeps silence from dividing by 0; NaN samples are left out here and become 0 below.
  float peak = 1e-6f;
  for (float x : s)
    if (!std::isnan(x)) peak = std::max(peak, std::fabs(x));
  const float gain = 0.85f / peak;
  const std::size_t F = std::min<std::size_t>(n, 441);
  std::vector<int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    float x = s[i] * gain;
    // Fades the last 441 samples (20 ms) so that the end does not click; the final sample keeps
    // 1/441. The first of them is left alone, as its factor would be 1.
    if (i > n - F) x *= static_cast<float>(n - i) / static_cast<float>(F);
    x = std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
    out[i] = sat_cast<int16_t>(x * 32767.0f);
  }
  return out;
}

std::optional<std::filesystem::path> act_sound_dir() {
  auto root = sound_cache_root();
  if (!root) return std::nullopt;
  // Existing files are not rendered again, so a changed recipe is heard only once this folder name
  // changes or the old files are gone.
  return *root / "zeppik-band-v1";
}

std::optional<std::filesystem::path> act_sound_path(ActSound sound) {
  auto dir = act_sound_dir();
  if (!dir) return std::nullopt;
  return *dir / (std::string(act_sound_name(sound)) + ".wav");
}

void render_act_sounds_in(const std::filesystem::path& dir, ActSoundRequests requests) {
  (void)make_private_dir(dir);  // a failure shows in the writes below
  for (const auto& [sound, length] : requests) {
    std::string stem(act_sound_name(sound));
    if (stem.empty()) continue;
    struct stat st {};
    // Presence alone decides; the length is not part of the name, so a file made with another
    // length stays.
    if (::stat((dir / (stem + ".wav")).c_str(), &st) == 0) continue;
    std::string bytes = wav_bytes(finish_act_sound(act_sound_samples(sound, length)), kActRate);
    (void)write_file_atomically(dir, stem + ".wav", bytes, stem);
  }
}

void render_act_sounds(ActSoundRequests requests) {
  auto dir = act_sound_dir();
  if (!dir) return;
  render_act_sounds_in(*dir, std::move(requests));
}

// Rendering runs on a worker so that the caller does not wait for it; the lambda is mutable
// because it gives its requests away.
void start_act_sound_rendering(ActSoundRequests requests) {
  (void)start_worker([r = std::move(requests)]() mutable { render_act_sounds(std::move(r)); });
}

// The caller keeps the returned player and can end it with stop_player; null means that the file
// is missing or the player failed to start.
PlayerSlot start_act_sound(Platform& platform, ActSound sound, float volume) {
  auto path = act_sound_path(sound);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0) return nullptr;
  auto child = platform.start_sound(SoundRequestFile{path->stem().string(), *path, volume});
  if (!child) return nullptr;
  return std::move(*child);
}

// The caller gets no player to stop: the worker holds it until the sound ends or ten minutes pass,
// and the captured shared pointer keeps the platform alive meanwhile.
void play_act_sound(std::shared_ptr<Platform> platform, ActSound sound, float volume) {
  auto path = act_sound_path(sound);
  struct stat st {};
  if (!platform || !path || ::stat(path->c_str(), &st) != 0) return;
  (void)start_worker([platform, p = *path, volume] {
    auto child = platform->start_sound(SoundRequestFile{p.stem().string(), p, volume});
    if (!child) return;
    // Act sounds run to their end; the longest is the 90-second plane.
    (void)(*child)->wait(std::chrono::minutes(10));
  });
}

void stop_player(PlayerSlot& slot) {
  if (!slot) return;
  // The slot is emptied before stop runs, so a second call finds it null and returns.
  PlayerSlot child = std::move(slot);
  child->stop();
}

}  // namespace zeppik::sound
