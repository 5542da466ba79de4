/*
 * Follows a sound from its name and volume to a running player. Gates decide whether it may play
 * and how loud, the name is turned into a cached wav file, player_command builds the command, and
 * run_player starts it under limits on number and time. Ambience keeps one loop going in state
 * shared by the whole process. Tests that need sound files point the cache at their own temporary
 * folder first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "fakes/fake_platform.h"
#include "platform/process.h"
#include "platform/tools.h"
#include "sound/sound_test_util.h"
#include "src/sound/playback.h"
#include "src/sound/wav.h"

namespace zeppik::sound {
namespace {

using namespace std::chrono_literals;
using testing::i16_at;
using testing::TempDir;

// Volumes as text have two decimals, while paplay takes whole numbers with 65536 as full volume:
// 0.5 gives 32768. A negative volume becomes 0.
TEST(PlayerText, VolumesForThePlayers) {
  EXPECT_EQ(volume_text(0.333f), "0.33");
  EXPECT_EQ(volume_text(0.05f), "0.05");
  EXPECT_EQ(volume_text(1.0f), "1.00");
  EXPECT_EQ(volume_text(0.4f * 1.0f), "0.40");
  EXPECT_EQ(paplay_volume(1.0f), 65536u);
  EXPECT_EQ(paplay_volume(0.5f), 32768u);
  EXPECT_EQ(paplay_volume(-1.0f), 0u);
}

TEST(PlayerCommandTest, PaplayGetsTheVolumeAplayGetsScaledSamples) {
  TempDir tmp;
  // The aplay command is built from the file's contents, so the file must be complete first; the
  // unnamed stream closes at the end of its own statement.
  fs::path wav = tmp.path() / "x.wav";
  { std::ofstream(wav, std::ios::binary) << wav_bytes({1000, -1000, 30000, -32768}, kEffectRate); }

  auto pa = player_command({PlayerKind::paplay, {}}, wav, 0.25f);
  ASSERT_TRUE(pa);
  EXPECT_EQ(pa->argv, (std::vector<std::string>{"paplay", "--volume=16384", wav.string()}));
  EXPECT_FALSE(pa->stdin_text);

  // No volume option here: the samples are scaled beforehand and sent through standard input,
  // which the final "-" stands for. The player's own arguments go in before it.
  auto a = player_command({PlayerKind::aplay, {"-D", "null"}}, wav, 0.5f);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->argv, (std::vector<std::string>{"aplay", "-q", "-D", "null", "-"}));
  ASSERT_TRUE(a->stdin_text);
  const std::string& b = *a->stdin_text;
  // A 44-byte header and four 16-bit samples make 52 bytes; the samples start at 44, and 30000 at
  // half volume is 15000.
  ASSERT_EQ(b.size(), 52u);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(i16_at(b, 44), 500);
  EXPECT_EQ(i16_at(b, 46), -500);
  EXPECT_EQ(i16_at(b, 48), 15000);
  EXPECT_EQ(i16_at(b, 50), -16384);

  // Scaling clamps instead of wrapping: 30000 * 1.6 is 48000, beyond 16 bits, so it ends at 32767
  // and its negative at -32768.
  std::string loud = scale_wav_samples(wav_bytes({30000, -30000}, kEffectRate), 1.6f);
  EXPECT_EQ(i16_at(loud, 44), 32767);
  EXPECT_EQ(i16_at(loud, 46), -32768);

  EXPECT_FALSE(player_command({PlayerKind::none, {}}, wav, 1.0f));
  EXPECT_FALSE(player_command({PlayerKind::aplay, {}}, tmp.path() / "missing.wav", 1.0f));
}

TEST(SoundFiles, OnlyKnownNamesHaveAFile) {
  TempDir tmp;
  set_sound_cache_root(tmp.path());
  EXPECT_TRUE(sound_file_for("tick"));
  EXPECT_TRUE(sound_file_for("Tink"));
  EXPECT_EQ(sound_file_for("Tink")->filename(), "sound-light-tap.wav");
  for (const char* none : {"Frog", "Ping", "tink", "../tick", "/etc/passwd", ""}) EXPECT_FALSE(sound_file_for(none)) << none;
}

// A player started through the Linux runner.
std::function<Result<RunningToolPtr>()> sleeper(const char* seconds) {
  // The lambda keeps only the pointer, so the text must outlive every call of it; the string
  // literals passed in these tests do.
  return [seconds] { return start_tool_process(ToolRequest{{"/bin/sleep", seconds}}); };
}

TEST(PlayerRunner, SeventhPlayerIsDroppedAndTheCounterRecovers) {
  const PlayerLimits limits{6, 3000ms};
  // Declared after limits, which the threads use by reference. When an assertion returns early the
  // futures are destroyed first, and a future from std::async waits for its thread.
  std::vector<std::future<PlayerOutcome>> six;
  for (int i = 0; i < 6; ++i)
    six.push_back(std::async(std::launch::async, [&] { return run_player(sleeper("0.6"), limits); }));
  // The threads start in their own time, so the seventh call has to wait until six players are
  // counted; 2 seconds bound the wait.
  auto until = std::chrono::steady_clock::now() + 2s;
  while (running_players() < 6 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(running_players(), 6u);
  EXPECT_EQ(run_player(sleeper("0.1"), limits), PlayerOutcome::dropped);
  EXPECT_EQ(running_players(), 6u);
  for (auto& f : six) EXPECT_EQ(f.get(), PlayerOutcome::ended);
  EXPECT_EQ(running_players(), 0u);
}

TEST(PlayerRunner, APlayerPastItsDeadlineIsKilledAndAMissingToolNeverStarts) {
  const PlayerLimits limits{6, 300ms};
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(run_player(sleeper("10"), limits), PlayerOutcome::killed);
  auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(took, 300ms);
  // Well under the 10 seconds the tool would sleep, so the call came back because of the 300 ms
  // deadline and not because the tool finished.
  EXPECT_LT(took, 3s);
  EXPECT_EQ(run_player([] { return start_tool_process(ToolRequest{{"/nonexistent/player"}}); }, limits),
            PlayerOutcome::not_started);
  EXPECT_EQ(running_players(), 0u);
}

TEST(PlayerRunner, RealPlaybackThroughAplayToTheNullDevice) {
  if (!find_program("aplay")) GTEST_SKIP() << "aplay is not installed";
  TempDir tmp;
  fs::path wav = tmp.path() / "beep.wav";
  { std::ofstream(wav, std::ios::binary) << wav_bytes(std::vector<int16_t>(3200, 1000), kEffectRate); }
  auto cmd = player_command({PlayerKind::aplay, {"-D", "null"}}, wav, 0.5f);
  ASSERT_TRUE(cmd);
  cmd->time_limit = 5000ms;
  auto out = run_tool_process(*cmd);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->success()) << out->err;
}

// The rows fill SoundRules by position, so reordering its fields changes what they test. Mode 1
// needs the third value to be true, mode 2 does not; in mode 0, each of the last three silences by
// itself.
TEST(SoundRulesTest, EachConditionSilencesGuardedSounds) {
  EXPECT_TRUE(sound_allowed({}));
  struct Case {
    SoundRules r;
    bool allowed;
  } cases[] = {
      {{false, 0, false, false, false, false}, false},
      {{true, 1, false, false, false, false}, false},  // Work mode without work sounds
      {{true, 1, true, false, false, false}, true},
      {{true, 2, false, false, false, false}, true},
      {{true, 0, false, true, false, false}, false},
      {{true, 0, false, false, true, false}, false},
      {{true, 0, false, false, false, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(sound_allowed(c.r), c.allowed);
}

TEST(EffectGate, GapEffectsSwitchAndVolume) {
  SoundRules rules;
  EffectPrefs prefs{true, 1.6f};
  float last = 0.0f;
  EXPECT_FALSE(effect_to_play(rules, prefs, 0.08f, last, "Glass", 0.4f));  // exactly 0.08 after the start
  EXPECT_EQ(last, 0.0f);
  auto glass = effect_to_play(rules, prefs, 1.0f, last, "Glass", 0.4f);
  ASSERT_TRUE(glass);
  EXPECT_EQ(volume_text(glass->volume), "0.40");  // system sounds ignore fx_volume
  EXPECT_EQ(last, 1.0f);
  EXPECT_FALSE(effect_to_play(rules, prefs, 1.0f, last, "chime", 0.3f));   // same frame
  EXPECT_FALSE(effect_to_play(rules, prefs, 1.05f, last, "chime", 0.3f));
  prefs.fx_volume = 0.5f;
  auto chime = effect_to_play(rules, prefs, 1.081f, last, "chime", 0.3f);
  ASSERT_TRUE(chime);
  EXPECT_FLOAT_EQ(chime->volume, 0.15f);

  prefs.sound_fx = false;
  float before = last;
  EXPECT_FALSE(effect_to_play(rules, prefs, 5.0f, last, "boing", 0.3f));
  EXPECT_EQ(last, before);  // untouched, so a system sound right after still plays
  EXPECT_TRUE(effect_to_play(rules, prefs, 5.0f, last, "Pop", 0.3f));
  EXPECT_FALSE(effect_to_play(rules, prefs, 5.0f, last, "Pop", 0.3f));

  // Ambience names are not effects: they pass at their own volume even with effects off.
  auto rain = effect_to_play(rules, prefs, 9.0f, last, "rain", 0.5f);
  ASSERT_TRUE(rain);
  // With fx_volume at 0.5, an effect would have come out at 0.25.
  EXPECT_EQ(rain->volume, 0.5f);

  SoundRules work;
  work.mode = 1;
  float l2 = 0.0f;
  EXPECT_FALSE(effect_to_play(work, {}, 3.0f, l2, "chime", 0.3f));
  EXPECT_EQ(l2, 0.0f);
}

TEST(EffectGate, AListPlaysAtMostItsFirstAllowedEntry) {
  SoundRules rules;
  float last = 0.0f;
  EffectList list{{"step", 0.2f}, {"Tink", 0.1f}, {"boing", 0.3f}};
  auto r = effects_to_play(rules, {}, 2.0f, last, list);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, "step");
  EXPECT_EQ(last, 2.0f);

  // Each try gets a last start of its own: last is now 2.0, so another call at 2.0 would be
  // refused for the gap.
  float l2 = 0.0f;
  auto skip = effects_to_play(rules, {false, 1.0f}, 2.0f, l2, list);  // the effect is skipped, the next one tries
  ASSERT_TRUE(skip);
  EXPECT_EQ(skip->name, "Tink");

  float l3 = 0.0f;
  // An entry without a name ends the list when it is reached, so Tink behind it is not tried.
  EffectList ended{{std::nullopt, 0.5f}, {"Tink", 0.1f}};
  EXPECT_FALSE(effects_to_play(rules, {}, 2.0f, l3, ended));
  EXPECT_FALSE(effects_to_play(rules, {}, 2.0f, l3, {}));
  SoundRules muted;
  muted.sound = false;
  EXPECT_FALSE(effects_to_play(muted, {}, 2.0f, l3, list));
}

TEST(NoveltyVoices, MapToVariantsOfTheEnglishVoice) {
  EXPECT_EQ(novelty_voice("Ralph"), "en-us+croak");
  EXPECT_EQ(novelty_voice("Whisper"), "en-us+whisper");
  EXPECT_EQ(novelty_voice("Bubbles"), "en-us+Tweaky");
  EXPECT_EQ(novelty_voice("Nobody"), "en-us");
  EXPECT_EQ(novelty_voice("ralph"), "en-us");
}

TEST(Ambience, IntervalsAndUnknownNames) {
  // The interval is 0.1 less than the value given, but at least 0.5: 0.4 would give 0.3 and is
  // raised.
  EXPECT_FLOAT_EQ(ambience_interval(12.0f), 11.9f);
  EXPECT_FLOAT_EQ(ambience_interval(8.0f), 7.9f);
  EXPECT_FLOAT_EQ(ambience_interval(0.4f), 0.5f);
}

// One loop at a time with a stand-in player; the loop's file comes from a private temporary cache.
TEST(Ambience, HysteresisRestartsAndStops) {
  TempDir tmp;
  set_sound_cache_root(tmp.path());
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->hold_tools = true;  // each started player keeps running until its loop stops it
  auto wait_for_loops = [](uint32_t n) {
    auto until = std::chrono::steady_clock::now() + 5s;
    while (running_ambience_loops() != n && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    return running_ambience_loops();
  };

  set_ambience(fake, std::nullopt);  // nothing playing: nothing happens
  EXPECT_FALSE(current_ambience());

  // The generation is counted for the whole process, so only its growth from here is checked.
  uint64_t g0 = ambience_generation();
  set_ambience(fake, std::make_pair(std::string("rain"), 0.51f));
  EXPECT_EQ(wait_for_loops(1), 1u);
  EXPECT_EQ(ambience_generation(), g0 + 1);
  set_ambience(fake, std::make_pair(std::string("rain"), 0.50f));  // within 0.02: untouched
  EXPECT_EQ(ambience_generation(), g0 + 1);
  EXPECT_EQ(current_ambience()->second, 0.51f);
  set_ambience(fake, std::make_pair(std::string("rain"), 0.53f));  // restarts
  EXPECT_EQ(ambience_generation(), g0 + 2);
  set_ambience(fake, std::make_pair(std::string("snow"), 0.5f));
  EXPECT_EQ(ambience_generation(), g0 + 3);
  // Lets starts and stops settle, because wait_for_loops returns as soon as it sees 1, even in
  // passing.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(wait_for_loops(1), 1u);  // the stopped loops ended at once
  EXPECT_EQ(current_ambience()->first, "snow");

  // Such a name still stops the running loop but starts none, so the generation stays at g0 + 3.
  set_ambience(fake, std::make_pair(std::string("thunder"), 0.5f));  // an effect, not an ambience
  EXPECT_FALSE(current_ambience());
  EXPECT_EQ(wait_for_loops(0), 0u);
  EXPECT_EQ(ambience_generation(), g0 + 3);
  {
    std::lock_guard<std::mutex> lock(fake->m);
    auto started = [&](const char* name, float volume) {
      for (const auto& r : fake->sound_starts)
        if (r.name == name && r.volume == volume) return true;
      return false;
    };
    EXPECT_TRUE(started("rain", 0.51f));
    EXPECT_TRUE(started("snow", 0.5f));
    for (const auto& t : fake->started) EXPECT_TRUE(t->ended) << "a stopped loop ends its players";
  }
}

TEST(PlaySound, TheNameAndVolumeGoToThePlatformAndTheFileIsMadeOnTheWorker) {
  TempDir tmp;
  set_sound_cache_root(tmp.path());
  fakes::FakePlatform fake;
  play_sound(fake, "Tink", 0.4f);
  ASSERT_EQ(fake.played_sounds(), (std::vector<std::pair<std::string, float>>{{"Tink", 0.4f}}));
  // The platform is handed a function that yields the file, not the file itself. The test calls it
  // below in place of the platform's worker.
  ASSERT_TRUE(fake.played[0].file);
  auto file = fake.played[0].file();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->filename(), "sound-light-tap.wav");
  EXPECT_TRUE(fs::exists(*file));

  SoundRules muted;
  muted.sound = false;
  // Far enough from 10.0 that the gap cannot be what refuses the sound.
  float last = -1;
  play_effect(fake, muted, {}, 10.0f, last, "Tink", 0.5f);
  EXPECT_EQ(fake.played.size(), 1u) << "a muted effect never reaches the player";
}

}  // namespace
}  // namespace zeppik::sound
