/*
 * Follows the act sounds from recipe to playback: float samples at 22,050 a second, finishing into
 * 16-bit samples, WAV files in a cache folder, and a player started through the platform. The
 * recipe and finish tests stay in memory. The play tests must point the cache root at a temporary
 * directory before they render or start anything, and they use a fake platform that records what
 * it was asked to play.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

#include <cmath>
#include <cstring>

#include "sound/sound_test_util.h"
#include "src/sound/act_sounds.h"
#include "src/sound/wav.h"

namespace zeppik::sound {
namespace {

using testing::read_bytes;
using testing::TempDir;
using testing::u32_at;

// The lengths the acts ask for.
const std::pair<ActSound, float> kRequests[] = {
    {ActSound::riff, 8},         {ActSound::knee_slide, 1.8f}, {ActSound::drum_solo, 7},  {ActSound::guitar_solo, 6},
    {ActSound::dive, 0.9f},      {ActSound::surf, 5},          {ActSound::back, 0.8f},    {ActSound::encore, 3.5f},
    {ActSound::plane_away, 4},   {ActSound::toot, 0.95f},      {ActSound::squeak, 0.5f},  {ActSound::shot, 0.6f},
    {ActSound::twang, 0.6f},     {ActSound::snap, 0.25f},      {ActSound::shutter, 0.5f},
};

float peak_of(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}
// Peak of the half-open range from a to b, with b cut to the buffer's size. A range past the end
// gives 0, which would satisfy any "less than" check, so the buffer must be long enough.
float peak_between(const std::vector<float>& s, std::size_t a, std::size_t b) {
  float p = 0;
  for (std::size_t i = a; i < std::min(b, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

TEST(ActSoundRecipes, LengthsAreFiniteAudibleAndRepeatBitForBit) {
  for (auto [sound, length] : kRequests) {
    auto a = act_sound_samples(sound, length);
    // The count is truncated: 0.25 s is 5512.5 samples and gives 5512.
    EXPECT_EQ(a.size(), static_cast<std::size_t>(length * 22050.0f)) << act_sound_name(sound);
    for (float x : a) ASSERT_TRUE(std::isfinite(x)) << act_sound_name(sound);
    EXPECT_GT(peak_of(a), 0.01f) << act_sound_name(sound);
    auto b = act_sound_samples(sound, length);
    // Compares bits, so even a rounding difference between two runs fails.
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << act_sound_name(sound);
  }
  EXPECT_EQ(act_sound_samples(ActSound::riff, 8).size(), 176400u);
  EXPECT_TRUE(act_sound_samples(ActSound::riff, -1).empty());
  EXPECT_TRUE(act_sound_samples(ActSound::shot, 0).empty());
}

TEST(ActSoundRecipes, NamesAreTheFileStems) {
  EXPECT_EQ(act_sound_name(ActSound::riff), "riff");
  EXPECT_EQ(act_sound_name(ActSound::plane_away), "plane_away");
  EXPECT_EQ(act_sound_name(ActSound::shutter), "shutter");
  // A value that names no sound gives an empty name.
  EXPECT_EQ(act_sound_name(static_cast<ActSound>(16)), "");
}

TEST(ActSoundRecipes, LateHitsAddNothingToShortSounds) {
  // drum_solo: toms only before 2 s; the hits at 6 and 6.5 s fall past a 5-second buffer.
  auto short_solo = act_sound_samples(ActSound::drum_solo, 1.5f);
  auto long_solo = act_sound_samples(ActSound::drum_solo, 7.0f);
  ASSERT_EQ(short_solo.size(), 33075u);
  // The short sound must be an exact prefix of the long one: its 1.5 s are 33,075 samples.
  EXPECT_EQ(0, std::memcmp(short_solo.data(), long_solo.data(), short_solo.size() * sizeof(float)));
}

TEST(ActSoundRecipes, PlaneAwayEndsInSilenceAndPlaneSwellsIn) {
  auto away = act_sound_samples(ActSound::plane_away, 4);
  EXPECT_LT(peak_between(away, away.size() - 200, away.size()), 0.01f);
  EXPECT_GT(peak_between(away, 0, 22050), 0.3f);
  auto plane = act_sound_samples(ActSound::plane, 6);
  // Compares the first tenth of a second with the last full second.
  EXPECT_LT(peak_between(plane, 0, 2205), peak_between(plane, 5 * 22050, 6 * 22050) * 0.2f);
}

TEST(ActSoundRecipes, ShortGuitarSoloIsOneFinalNote) {
  // Below 1.25 s there is no melody: the final note starts at 0 and fills the sound.
  auto g = act_sound_samples(ActSound::guitar_solo, 1.0f);
  ASSERT_EQ(g.size(), 22050u);
  // Looks only at the first tenth of a second, where a note that started late would leave silence.
  EXPECT_GT(peak_between(g, 100, 2000), 0.05f);
}

TEST(ActSoundFinish, NormalisesAndFadesTheTail) {
  std::vector<float> s(1000, 0.5f);
  // Makes the peak 2.0, so everything is scaled by 0.85 / 2 = 0.425: -2.0 becomes -0.85 and 0.5
  // becomes 0.2125, or 6962 as a 16-bit sample.
  s[10] = -2.0f;
  auto p = finish_act_sound(s);
  ASSERT_EQ(p.size(), 1000u);
  EXPECT_EQ(p[10], static_cast<int16_t>(-0.85f * 32767.0f));
  EXPECT_EQ(p[0], static_cast<int16_t>(0.2125f * 32767.0f));
  // 1000 - 441 = 559 is the first index of the fade and still has the full level. The last sample
  // keeps 1/441 of it, about 15 against 6962.
  EXPECT_EQ(p[559], p[0]);           // the fade covers the last 441 samples only
  EXPECT_LT(p[999], p[0] / 100);     // one 441st of the level
  EXPECT_TRUE(finish_act_sound({}).empty());
}

TEST(ActSoundRender, WritesEachSoundOnceAndKeepsItWhateverTheLength) {
  TempDir tmp;
  fs::path dir = tmp.path() / "zeppik-band-v1";
  // The folder doesn't exist yet. Snap is asked for twice and the first length wins; a length of 0
  // still writes a file.
  render_act_sounds_in(dir, {{ActSound::snap, 0.25f}, {ActSound::snap, 1.0f}, {ActSound::twang, 0.0f}});
  std::string snap = read_bytes(dir / "snap.wav");
  // A 44-byte header and 5512 samples of two bytes each.
  ASSERT_EQ(snap.size(), 44u + 2 * 5512);
  EXPECT_EQ(u32_at(snap, 24), 22050u);
  // In a WAV header the bytes from 28 hold the byte rate: 22,050 samples of two bytes on one
  // channel make 44,100.
  EXPECT_EQ(u32_at(snap, 28), 44100u);
  std::string twang = read_bytes(dir / "twang.wav");
  EXPECT_EQ(twang.size(), 44u);
  // The size of the sample data is stored at byte 40, so this file is a header with no sound.
  EXPECT_EQ(u32_at(twang, 40), 0u);
  render_act_sounds_in(dir, {{ActSound::snap, 2.0f}});
  // The third length, 2 s, is ignored because the file is already there.
  EXPECT_EQ(read_bytes(dir / "snap.wav"), snap);
  int files = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2);  // no temporary file left behind
}

TEST(ActSoundPlay, MissingFileGivesNoPlayerAndStoppingAnEmptySlotIsFine) {
  TempDir tmp;
  set_sound_cache_root(tmp.path());
  fakes::FakePlatform fake;
  // Nothing was rendered under this root, so there is no file and the platform must not be asked
  // at all.
  PlayerSlot slot = start_act_sound(fake, ActSound::riff, 0.45f);
  EXPECT_FALSE(slot);
  EXPECT_TRUE(fake.sound_starts.empty());
  stop_player(slot);
  EXPECT_FALSE(slot);
}

TEST(ActSoundPlay, ARenderedSoundGoesToThePlatformsPlayerAndStoppingEndsIt) {
  TempDir tmp;
  set_sound_cache_root(tmp.path());
  render_act_sounds({{ActSound::riff, 0.5f}});
  auto path = act_sound_path(ActSound::riff);
  ASSERT_TRUE(path);
  fakes::FakePlatform fake;
  // Keeps the fake player going, so that it can be seen running before stop_player ends it.
  fake.hold_tools = true;
  PlayerSlot slot = start_act_sound(fake, ActSound::riff, 0.45f);
  ASSERT_TRUE(slot);
  ASSERT_EQ(fake.sound_starts.size(), 1u);
  EXPECT_EQ(fake.sound_starts[0].file, *path);
  EXPECT_FLOAT_EQ(fake.sound_starts[0].volume, 0.45f);
  EXPECT_TRUE(slot->running());
  stop_player(slot);
  EXPECT_FALSE(slot);
  // stop_player empties the slot, so the fake's own record is used to see that the player was
  // ended.
  ASSERT_EQ(fake.started.size(), 1u);
  EXPECT_TRUE(fake.started[0]->stopped) << "the held player is ended, not left running";
}

}  // namespace
}  // namespace zeppik::sound
