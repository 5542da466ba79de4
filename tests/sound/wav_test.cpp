/*
 * Checks the way from float samples to a cached WAV file: fading and normalising, conversion to 16
 * bits, the header, and the private folder the files are kept in. The cache tests ask for sounds
 * by name and look at what lands on disk, using a fresh temporary folder each time. The last tests
 * cover what the cache rests on, namely which folders are accepted and how a file is put in place
 * in one step.
 */
#include <gtest/gtest.h>

#include "src/base/text.h"
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "sound/sound_test_util.h"
#include "src/sound/effects.h"
#include "src/sound/wav.h"

namespace zeppik::sound {
namespace {

using testing::i16_at;
using testing::read_bytes;
using testing::TempDir;
using testing::u32_at;

TEST(Wav, HeaderOfOneSampleIsTheCanonicalLayout) {
  std::string b = wav_bytes({-2}, kEffectRate);
  // All numbers are little-endian. The size 38 is 36 plus one 2-byte sample, 0x7d00 is the rate
  // 32000, 0xfa00 is 64000 bytes a second, and the sample -2 is stored as fe ff.
  const unsigned char golden[46] = {'R', 'I', 'F', 'F', 38, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                    16,  0,   0,   0,   1,  0, 1, 0, 0x00, 0x7d, 0, 0, 0x00, 0xfa, 0, 0,
                                    2,   0,   16,  0,   'd', 'a', 't', 'a', 2, 0, 0, 0, 0xfe, 0xff};
  ASSERT_EQ(b.size(), 46u);
  EXPECT_EQ(0, std::memcmp(b.data(), golden, 46));
}

TEST(Wav, SizesFollowTheSampleCountAndRate) {
  for (std::size_t n : {0u, 3u, 1000u}) {
    std::string b = wav_bytes(std::vector<int16_t>(n, 7), kActRate);
    EXPECT_EQ(b.size(), 44 + 2 * n);
    // The RIFF size leaves out its own first 8 bytes: 44 + 2n - 8 = 2n + 36. With no samples the
    // file is the bare 44-byte header.
    EXPECT_EQ(u32_at(b, 4), 2 * n + 36);
    EXPECT_EQ(u32_at(b, 40), 2 * n);
    EXPECT_EQ(u32_at(b, 24), 22050u);
    EXPECT_EQ(u32_at(b, 28), 44100u);
  }
}

TEST(Wav, Pcm16TruncatesAndSaturates) {
  auto p = to_pcm16({0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -3.0f, std::nanf("")});
  // The scale is 32767, so 0.5 gives 16383.5 and is cut towards zero on both sides. -32768 is
  // reached only by saturation, as -1.0 gives -32767; NaN becomes 0.
  EXPECT_EQ(p, (std::vector<int16_t>{0, 32767, -32767, 16383, -16383, 32767, -32768, 0}));
}

TEST(Wav, FadeLengthsAndNormalisation) {
  // A flat buffer of 0.5: ramps of F = min(128, n / 2) samples at both ends, the rest at 0.9 after normalising.
  struct Case {
    std::size_t n, index;
    float expected;
  } cases[] = {
      {1000, 0, 0.0f},    {1000, 1, 0.9f / 128}, {1000, 127, 0.9f * 127 / 128}, {1000, 128, 0.9f},
      {1000, 871, 0.9f},  {1000, 872, 0.9f * 127 / 128}, {1000, 999, 0.0f},
      {100, 1, 0.9f / 49}, {100, 49, 0.9f},     {100, 50, 0.9f},  {100, 99, 0.0f},  // F = 50, never overlapping
      {3, 0, 0.0f},       {3, 1, 0.9f},          {3, 2, 0.0f},  // F = 1
      {2, 0, 0.0f},       {2, 1, 0.0f},
  };
  for (const Case& c : cases) {
    Samples s(c.n, 0.5f);
    // Fading comes before normalising, which the 100-sample case shows: with ramps of 50 the
    // loudest samples reach only 49/50 of 0.5, and scaling those to 0.9 makes sample 1 equal to
    // 0.9 / 49, not 0.9 / 50. With two samples both ends fade to zero and nothing is left to
    // scale.
    ASSERT_TRUE(finish_effect(s));
    EXPECT_NEAR(s[c.index], c.expected, 1e-6f) << c.n << " @ " << c.index;
  }
  Samples one{0.7f};
  ASSERT_TRUE(finish_effect(one));
  EXPECT_EQ(one[0], 0.0f);
  Samples empty;
  // An empty buffer is refused, whereas silence is accepted and stays silent: a peak of zero must
  // not be divided by.
  EXPECT_FALSE(finish_effect(empty));
  Samples zeros(500, 0.0f);
  ASSERT_TRUE(finish_effect(zeros));
  for (float x : zeros) ASSERT_EQ(x, 0.0f);
  Samples withnan(300, 0.25f);
  // A NaN is replaced by 0 and must not upset the peak. Sample 160 lies between the two ramps of
  // 128, so it still reaches exactly 0.9.
  withnan[150] = std::nanf("");
  ASSERT_TRUE(finish_effect(withnan));
  EXPECT_EQ(withnan[150], 0.0f);
  EXPECT_NEAR(withnan[160], 0.9f, 1e-6f);
}

// The leading :: is needed because plain testing means the project's own helper namespace here.
// The framework builds a new fixture for each test, so the cache folder does not exist until a
// test or the code under test makes it.
class EffectCache : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path dir() const { return tmp.path() / "zeppik-sfx-v2"; }
};

TEST_F(EffectCache, MakesThenReusesTheFile) {
  auto p = ensure_effect_wav_in(dir(), "chime");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, dir() / "chime.wav");
  std::string b = read_bytes(*p);
  ASSERT_EQ(b.size(), 44u + 2 * 32960);
  EXPECT_EQ(u32_at(b, 24), 32000u);
  int peak = 0;
  for (std::size_t i = 44; i < b.size(); i += 2) peak = std::max(peak, std::abs(int(i16_at(b, i))));
  // Full level is 0.9 * 32767 = 29490.3, cut to 29490. The first and last samples are 0 because of
  // the fades.
  EXPECT_EQ(peak, 29490);
  EXPECT_EQ(i16_at(b, 44), 0);
  EXPECT_EQ(i16_at(b, b.size() - 2), 0);
  struct stat st {};
  ASSERT_EQ(::stat(dir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(EffectCache, AnythingAtTheFinalNameIsUsedAsItIs) {
  ASSERT_TRUE(make_private_dir(dir()));
  { std::ofstream(dir() / "boing.wav"); }
  // Only the presence of the file counts. It is still empty afterwards, so it was neither checked
  // nor written again.
  auto p = ensure_effect_wav_in(dir(), "boing");
  ASSERT_TRUE(p);
  EXPECT_EQ(fs::file_size(*p), 0u);
}

TEST_F(EffectCache, UnknownNamesMakeNothing) {
  // A name is looked up before anything touches the disk, so "../chime" is just an unknown name
  // and not a path, and even the cache folder is not created.
  for (const char* bad : {"Chime", "chime ", "../chime", "Glass", ""}) {
    EXPECT_FALSE(ensure_effect_wav_in(dir(), bad)) << bad;
  }
  EXPECT_FALSE(fs::exists(dir()));
}

TEST_F(EffectCache, SystemSoundStandInsLiveBesideTheEffects) {
  auto p = ensure_system_sound_wav_in(dir(), "Pop");
  ASSERT_TRUE(p);
  // The "sound-" prefix keeps this file apart from pop.wav, the effect of the same name in the
  // same folder; the two hold different audio, as compared below.
  EXPECT_EQ(p->filename(), "sound-pop.wav");
  // Every stand-in is named by what it is, none by the name it is played by.
  for (std::string_view n : kSystemSoundNames) {
    const std::string_view stem = system_sound_file_stem(n);
    ASSERT_FALSE(stem.empty()) << n;
    // Pop and Purr are left out because their stems may equal their names in lower case. The
    // search further down is case-sensitive, so "sound-pop.wav" does not contain "Pop".
    if (n != "Pop" && n != "Purr") EXPECT_NE(base::to_lower(n), stem) << n;
    auto f = ensure_system_sound_wav_in(dir(), n);
    ASSERT_TRUE(f) << n;
    EXPECT_EQ(f->filename().string(), "sound-" + std::string(stem) + ".wav");
    EXPECT_EQ(f->filename().string().find(n), std::string::npos) << n;
  }
  EXPECT_EQ(ensure_system_sound_wav_in(dir(), "Glass")->filename(), "sound-reminder-chime.wav");
  auto e = ensure_effect_wav_in(dir(), "pop");
  ASSERT_TRUE(e);
  EXPECT_NE(read_bytes(*p), read_bytes(*e));
  EXPECT_FALSE(ensure_system_sound_wav_in(dir(), "Frog"));
  EXPECT_FALSE(ensure_system_sound_wav_in(dir(), "pop"));
}

TEST_F(EffectCache, ARenameFailureReportsNothingAndTheNextCallTriesAgain) {
  ASSERT_TRUE(make_private_dir(dir()));
  fs::create_directory(dir() / "tick.wav");  // a folder in the way: the rename fails
  fs::create_directory(dir() / "tick.wav" / "x");
  // The folder exists at the final name, so it counts as present: the cache never looks inside.
  EXPECT_TRUE(ensure_effect_wav_in(dir(), "tick"));
  // The writer is called directly, since asking the cache again would stop at the existing name
  // and not reach the rename.
  auto r = write_file_atomically(dir(), "tick.wav", "data", "tick");
  EXPECT_FALSE(r);
  fs::remove_all(dir() / "tick.wav");
  auto again = ensure_effect_wav_in(dir(), "tick");
  ASSERT_TRUE(again);
  // With the folder gone the sound is made afresh: 44 + 2 * 640 = 1324 bytes.
  EXPECT_EQ(fs::file_size(*again), 44u + 2 * 640);
}

TEST(PrivateDir, RefusesLinksAndTightensLoosePermissions) {
  TempDir tmp;
  fs::path real = tmp.path() / "real";
  fs::create_directory(real);
  fs::path link = tmp.path() / "link";
  fs::create_directory_symlink(real, link);
  // The link is refused although the folder it points to would do.
  EXPECT_FALSE(make_private_dir(link));

  // The umask strips bits from the mode given to mkdir, so chmod is needed to make the folder
  // really open to everyone.
  fs::path loose = tmp.path() / "loose";
  ::mkdir(loose.c_str(), 0777);
  ::chmod(loose.c_str(), 0777);
  ASSERT_TRUE(make_private_dir(loose));
  struct stat st {};
  ::stat(loose.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  fs::path file = tmp.path() / "file";
  { std::ofstream(file) << "x"; }
  EXPECT_FALSE(make_private_dir(file));

  fs::path deep = tmp.path() / "a" / "b" / "c";
  ASSERT_TRUE(make_private_dir(deep));
  ::stat((tmp.path() / "a").c_str(), &st);
  // Parents made on the way are private too, not just the innermost folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PrivateDir, RefusesAFolderOfAnotherOwner) {
  // Only root can give a folder away, so an ordinary user tests with one that already belongs to
  // somebody else.
  if (::geteuid() != 0) {
    // The root folder belongs to root, never to the test user.
    EXPECT_FALSE(make_private_dir("/"));
    return;
  }
  TempDir tmp;
  // The mode is already 0700, which leaves the owner as the only reason to refuse. The refusal
  // must also reach the caller that wants an effect.
  fs::path theirs = tmp.path() / "theirs";
  ::mkdir(theirs.c_str(), 0700);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(make_private_dir(theirs));
  EXPECT_FALSE(ensure_effect_wav_in(theirs, "tick"));
}

TEST(PrivateDir, RootFollowsTheRuntimeFolder) {
  TempDir tmp;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
  auto root = sound_cache_root();
  // The variable is put back before the assertion, which would leave the function on failure and
  // let the changed value leak into later tests.
  if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(root);
  EXPECT_EQ(*root, tmp.path() / "zeppik");
}

TEST(AtomicWrite, TwoWritersNeverShareATemporaryFile) {
  TempDir tmp;
  ASSERT_TRUE(write_file_atomically(tmp.path(), "a.wav", "first", "a"));
  ASSERT_TRUE(write_file_atomically(tmp.path(), "a.wav", "second", "a"));
  EXPECT_EQ(read_bytes(tmp.path() / "a.wav"), "second");
  // A stale temporary name (or a planted link) is never written through.
  fs::path victim = tmp.path() / "victim";
  // The links all point to a file that does not exist. Writing through one of them would create
  // it, so its absence at the end proves that none was followed, while the real write still
  // succeeds.
  for (int n = 0; n < 60; ++n) {
    fs::path planted = tmp.path() / ("b." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp");
    fs::create_symlink(victim, planted);
  }
  ASSERT_TRUE(write_file_atomically(tmp.path(), "b.wav", "ok", "b"));
  EXPECT_EQ(read_bytes(tmp.path() / "b.wav"), "ok");
  EXPECT_FALSE(fs::exists(victim));
}

}  // namespace
}  // namespace zeppik::sound
