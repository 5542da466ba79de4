/*
 * Checks the synthesiser from the bottom up: first the sample-level building blocks on inputs
 * small enough to work out by hand, then the finished sounds that are asked for by name. The
 * recipe tests compare each sound with a table of lengths and with a second rendering of itself,
 * so a change in seed use, timing or level shows up here. Sample counts assume 32000 samples a
 * second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "src/sound/effects.h"
#include "src/sound/synth.h"

namespace zeppik::sound {
namespace {

TEST(SynthKernel, MixAtPastTheEndLeavesAGapOfZeros) {
  Samples target(10, 1.0f);
  Samples source(5, 2.0f);
  // The source starts at sample 20 of a 10-sample target, so the target grows to 20 + 5 = 25.
  // Samples 10 to 19 must be filled with zeros, and the mixed ones are 2.0 * 0.5 = 1.0.
  mix_at_sample(target, source, 20, 0.5f);
  ASSERT_EQ(target.size(), 25u);
  for (std::size_t i = 10; i < 20; ++i) EXPECT_EQ(target[i], 0.0f) << i;
  for (std::size_t i = 20; i < 25; ++i) EXPECT_EQ(target[i], 1.0f) << i;
  EXPECT_EQ(target[0], 1.0f);
}

TEST(SynthKernel, SecondsToSamplesTruncatesAndFloorsNegativesAtZero) {
  EXPECT_EQ(secs(0.1f), 3200u);
  EXPECT_EQ(secs(-1.0f), 0u);
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast; it
  // counts as zero length.
  EXPECT_EQ(secs(std::nanf("")), 0u);
  // Two and a half sample periods give 2, which tells truncation from rounding up.
  EXPECT_EQ(secs(1.0f / 32000.0f * 2.5f), 2u);
}

TEST(SynthKernel, XorshiftFollowsMarsaglia) {
  Xorshift32 r(1);
  // 1 -> x ^= x<<13 (8193) -> x ^= x>>17 (8193) -> x ^= x<<5 (270369)
  EXPECT_EQ(r.draw(), 270369u);
  // A draw of 0 lands on the lower end of the noise range. In the next check 0x80000000 is half of
  // 2^32, so it lands halfway between 2 and 4.
  EXPECT_FLOAT_EQ(noise_of(0), -1.0f);
  EXPECT_FLOAT_EQ(uniform_of(0x80000000u, 2.0f, 4.0f), 3.0f);
}

TEST(SynthKernel, GrainCloudBelowOneGrainIsSilence) {
  // Half a second at 1.9 grains a second is 0.95 of a grain, which makes none. The buffer still
  // has its full 0.5 * 32000 = 16000 samples.
  Samples s = grain_cloud(5, 0.5f, 1.9f, 0.02f, 1000, 2000, 1, 0.5f, 1);
  ASSERT_EQ(s.size(), 16000u);
  for (float x : s) ASSERT_EQ(x, 0.0f);
}

TEST(SynthKernel, GrainCloudNeverGrowsBeyondItsLength) {
  for (uint32_t seed : {1u, 99u, 4000000000u}) {
    Samples s = grain_cloud(seed, 0.3f, 400, 0.05f, 3000, 7000, 2, 0.2f, 0.6f);
    // Grains that start near the end would run past it; they must be cut there instead of
    // lengthening the buffer. The sum below makes sure the cloud is not simply empty.
    EXPECT_EQ(s.size(), secs(0.3f)) << seed;
    float sum = 0;
    for (float x : s) sum += std::fabs(x);
    EXPECT_GT(sum, 0.0f);
  }
}

TEST(SynthKernel, CentreOutsideTheFilterRangeActsAsTheLimit) {
  auto env = [](float) { return 1.0f; };
  // Equality is bit for bit. The sizes are compared first, so memcmp does not read past the
  // shorter buffer.
  auto same = [](const Samples& a, const Samples& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
  };
  EXPECT_TRUE(same(band_noise_at(7, 500, 1.2f, 5.0f, env), band_noise_at(7, 500, 1.2f, 20.0f, env)));
  // The upper limit is 14400 Hz, 0.45 of the sample rate; the lower one is 20 Hz.
  EXPECT_TRUE(same(band_noise_at(7, 500, 1.2f, 20000.0f, env), band_noise_at(7, 500, 1.2f, 14400.0f, env)));
  EXPECT_TRUE(same(band_noise(7, 500, 1.2f, [](float) { return -100.0f; }, env), band_noise_at(7, 500, 1.2f, 20.0f, env)));
  // The counter-check: 21 Hz lies inside the range and must sound different, or the equalities
  // above would also hold for a filter that ignores its centre.
  EXPECT_FALSE(same(band_noise_at(7, 500, 1.2f, 21.0f, env), band_noise_at(7, 500, 1.2f, 20.0f, env)));
}

TEST(SynthKernel, PhaseAdvancesBeforeTheFirstSample) {
  // 8000 Hz is 8000 / 32000 = 0.25 of a turn per sample. The saw below reads 2 * 0.25 - 1 = -0.5
  // at that phase; starting from phase 0 would give 0 and -1 instead.
  Samples s = sine_voice(2, [](float) { return 8000.0f; }, [](float) { return 1.0f; });
  EXPECT_NEAR(s[0], 1.0f, 1e-6f);  // a quarter turn already at sample 0
  Samples w = saw_voice(1, [](float) { return 8000.0f; }, [](float) { return 1.0f; });
  EXPECT_NEAR(w[0], -0.5f, 1e-6f);
}

TEST(SynthKernel, MakeLoopBlendsTheHeadWithTheTail) {
  Samples tiny{0.5f, -0.25f};
  EXPECT_EQ(make_loop(tiny, 1.0f), tiny);

  Samples b(90);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(i);
  // The requested second of overlap is far longer than the buffer, so it is cut to a third, 30
  // samples, and the loop keeps 90 - 30 = 60.
  Samples loop = make_loop(b, 1.0f);  // n = 90, X = 30
  ASSERT_EQ(loop.size(), 60u);
  EXPECT_EQ(loop[0], 60.0f);  // all tail at the seam
  // Halfway through the overlap, head sample 15 and tail sample 60 + 15 = 75 weigh the same,
  // giving 45.
  EXPECT_FLOAT_EQ(loop[15], 15.0f * 0.5f + 75.0f * 0.5f);
  EXPECT_EQ(loop[30], 30.0f);
  EXPECT_EQ(loop[59], 59.0f);  // runs straight into buffer[60] == loop[0]
}

// Lengths are in samples: 3200 is 0.1 seconds, 384000 is 12 seconds. A recipe whose duration
// changes needs its entry changed too.
const std::map<std::string, std::size_t>& expected_lengths() {
  static const std::map<std::string, std::size_t> m{
      {"step", 3200},     {"step2", 3200},    {"boing", 19200},   {"land", 5760},     {"whoosh", 19200},
      {"zip", 7680},      {"poof", 14400},    {"sparkle", 28800}, {"chime", 32960},   {"tada", 32000},
      {"sad", 55680},     {"gasp", 10240},    {"scared", 22400},  {"dizzy", 41600},   {"fall", 35200},
      {"grab", 4480},     {"scramble", 22400}, {"yawn", 51200},   {"snore", 48000},   {"bloop", 5120},
      {"card", 20800},    {"click", 640},     {"dismiss", 5760},  {"clap", 44800},    {"squeak", 14720},
      {"sigh", 35200},    {"laugh", 20000},   {"growl", 22400},   {"unlock", 35840},  {"thud", 9600},
      {"tick", 640},      {"thunder", 102400}, {"launch", 25600}, {"boom", 32640},    {"meteor", 28800},
      {"pop", 17600},     {"bark", 6400},     {"yip", 3840},      {"meow", 22400},    {"purr", 51200},
      {"whine", 19200},   {"rain", 384000},   {"storm", 384000},  {"wind", 384000},   {"fog", 384000},
      {"birds", 384000},  {"snow", 384000},   {"water", 384000},  {"leaves", 384000}, {"ufo", 256000},
      {"quake", 256000}};
  return m;
}

TEST(Recipes, EveryNameHasItsLengthIsFiniteAndRepeatsBitForBit) {
  // A map silently drops a repeated key, so the count catches a name entered twice.
  ASSERT_EQ(expected_lengths().size(), 51u);
  for (auto name : kEffectNames) EXPECT_TRUE(expected_lengths().count(std::string(name))) << name;
  for (auto name : kAmbienceNames) EXPECT_TRUE(expected_lengths().count(std::string(name))) << name;
  for (const auto& [name, length] : expected_lengths()) {
    auto a = synthesize_effect(name);
    ASSERT_TRUE(a) << name;
    EXPECT_EQ(a->size(), length) << name;
    float peak = 0;
    // Finiteness is tracked on its own because std::max keeps the old peak when it is handed a
    // NaN, which would hide it.
    bool finite = true;
    for (float x : *a) {
      finite = finite && std::isfinite(x);
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_TRUE(finite) << name;
    EXPECT_GT(peak, 0.01f) << name;  // nothing silent
    EXPECT_LT(peak, 8.0f) << name;   // nominal levels, nothing runaway
    auto b = synthesize_effect(name);
    ASSERT_TRUE(b);
    EXPECT_EQ(0, std::memcmp(a->data(), b->data(), a->size() * sizeof(float))) << name;
  }
}

TEST(Recipes, NamesMatchByteForByte) {
  // These cover case, stray blanks, a longer word that begins with a known name, and a name from
  // the system sound set.
  for (const char* bad : {"Chime", "chime ", " tick", "STEP", "", "thunderstorm", "Glass"})
    EXPECT_FALSE(synthesize_effect(bad)) << bad;
  EXPECT_EQ(*synthesize_effect("tick"), *synthesize_effect("click"));
}

TEST(Recipes, RainAndStormShareTheirHissButStormIsBusier) {
  Samples rain = *synthesize_effect("rain");
  Samples storm = *synthesize_effect("storm");
  ASSERT_EQ(rain.size(), storm.size());
  EXPECT_NE(rain, storm);
  double er = 0, es = 0;
  for (std::size_t i = 0; i < rain.size(); ++i) {
    // The energies are summed in double, since 384000 small squares added up in float would lose
    // precision.
    er += double(rain[i]) * rain[i];
    es += double(storm[i]) * storm[i];
  }
  EXPECT_GT(es, er);
}

TEST(Recipes, AmbienceLoopSeamHasNoJump) {
  for (auto name : kAmbienceNames) {
    Samples s = *synthesize_effect(name);
    // Looped playback goes from the last sample straight to the first, so that step is held to the
    // largest step found inside the sound.
    float last = s.back(), first = s.front();
    // Consecutive samples inside the loop bound what a seamless join may differ by.
    float max_step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) max_step = std::max(max_step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(first - last), max_step + 1e-6f) << name;
  }
}

TEST(Recipes, SystemSoundStandInsExistOnlyForTheKnownNames) {
  for (auto name : kSystemSoundNames) {
    auto s = synthesize_system_sound(name);
    ASSERT_TRUE(s) << name;
    // The bounds are about 31 milliseconds and 1.5 seconds, or 48000 samples.
    EXPECT_GT(s->size(), 1000u) << name;
    EXPECT_LT(s->size(), secs(1.5f)) << name;
    for (float x : *s) ASSERT_TRUE(std::isfinite(x)) << name;
    EXPECT_EQ(*s, *synthesize_system_sound(name));
  }
  for (const char* bad : {"Ping", "glass", "Frog", "Tink "}) EXPECT_FALSE(synthesize_system_sound(bad)) << bad;
}

}  // namespace
}  // namespace zeppik::sound
