// Listening for real: the installed recogniser over speech made by espeak-ng, fed through a capture tool's pipe as
// the microphone would feed it (skipped when the model, espeak-ng or sox is missing), and capture tools that fail.
#include "platform/voice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;

// One file stands for the whole model. Tests that need the recogniser skip themselves when it is
// missing.
bool have_model() { return fs::exists(speech_model_folder() / "en-us.lm.bin"); }

// "raw" is 16 kHz mono signed 16-bit speech of `words`, made by espeak-ng and sox.
bool make_speech(const fs::path& raw, const std::string& words) {
  // A missing tool gives false, as a failed run does, and the caller skips the test instead of
  // failing it.
  if (!find_program("espeak-ng") || !find_program("sox")) return false;
  const fs::path wav = raw.parent_path() / "speech.wav";
  // The words go in through standard input, so they can't be mistaken for an option.
  auto spoken = run_process({"espeak-ng", "-w", wav.string(), "--stdin"}, words, std::chrono::seconds(20));
  if (!spoken || !spoken->success()) return false;
  RunOptions options;
  options.timeout = std::chrono::seconds(20);
  // The raw type leaves out the WAV header, so the pipe carries samples and nothing else.
  auto converted = run_process({"sox", wav.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed",
                                "-t", "raw", raw.string()},
                               options);
  return converted && converted->success();
}

// Asks every 50 ms until the session is done or the limit is over. At the limit the last state is
// returned as it is, so callers must check done before they trust the rest.
HeardSpeech wait_done(ListeningSession& s, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  HeardSpeech h = s.heard();
  while (!h.done && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    h = s.heard();
  }
  return h;
}

TEST(Voice, SpeechThroughTheCapturePipeEndsWithATranscript) {
  if (!have_model()) GTEST_SKIP() << "no speech model installed";
  testing::TempDir tmp;
  const fs::path raw = tmp.path() / "speech.raw";
  if (!make_speech(raw, "what time is it")) GTEST_SKIP() << "espeak-ng or sox is missing";
  // The session is declared after tmp and so destroyed before it: the speech file outlives the
  // session that reads it.
  auto session = start_listening_from({"cat", raw.string()}, speech_model_folder());
  ASSERT_TRUE(session) << session.error();
  // The capture ends by itself (as a microphone that is unplugged): the last words are still recognised.
  const HeardSpeech h = wait_done(**session, std::chrono::seconds(120));
  EXPECT_TRUE(h.done);
  EXPECT_TRUE(h.failure.empty());
  // Which words were heard is not compared, so a mishearing doesn't fail the test.
  EXPECT_FALSE(h.text.empty());
  EXPECT_EQ(h.text.find("  "), std::string::npos);
}

TEST(Voice, StoppingClosesTheMicrophoneAndFinishes) {
  if (!have_model()) GTEST_SKIP() << "no speech model installed";
  // A microphone that never ends by itself: silence forever.
  auto session = start_listening_from({"cat", "/dev/zero"}, speech_model_folder());
  ASSERT_TRUE(session) << session.error();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The zeros never run out, so the end seen below can only come from stop(). Without this check a
  // session that had ended by itself could pass.
  EXPECT_FALSE((*session)->heard().done);
  (*session)->stop();
  (*session)->stop();  // once only
  const HeardSpeech h = wait_done(**session, std::chrono::seconds(60));
  EXPECT_TRUE(h.done);
  EXPECT_TRUE(h.failure.empty());
  EXPECT_TRUE(h.text.empty());
}

// Starting succeeds even with a tool that fails at once: the failure only shows later, in heard().
// A tool that exits without a word counts as no microphone, while its message about a busy device
// on standard error is recognised as such.
TEST(Voice, ACaptureToolThatGivesNoSoundIsTheSessionsFailure) {
  if (!have_model()) GTEST_SKIP() << "no speech model installed";
  struct Case {
    std::vector<std::string> capture;
    std::string failure;
  };
  for (const Case& c : std::vector<Case>{
           {{"false"}, "no microphone"},
           {{"sh", "-c", "echo 'audio open error: Device or resource busy' >&2; exit 1"}, "microphone busy"},
       }) {
    auto session = start_listening_from(c.capture, speech_model_folder());
    ASSERT_TRUE(session) << session.error();
    const HeardSpeech h = wait_done(**session, std::chrono::seconds(60));
    EXPECT_TRUE(h.done);
    EXPECT_EQ(h.failure, c.failure);
  }
}

TEST(Voice, MissingPiecesAreNotAvailable) {
  testing::TempDir tmp;
  // cat is there but the folder is empty, so it is the model that is missing. This needs no
  // installed model and runs anywhere.
  EXPECT_TRUE(start_listening_from({"cat"}, tmp.path()).not_available());
  // Without a model the answer would be "not available" whatever the tool, and the check would
  // prove nothing.
  if (have_model()) {
    EXPECT_TRUE(start_listening_from({"no-such-capture-tool-here"}, speech_model_folder()).not_available());
  }
}

TEST(Voice, OnlyEnglishIsUnderstood) {
  // A null pointer means the variable is unset for that case.
  struct Case {
    const char* lc_all;
    const char* lang;
    bool english;
  };
  const char* saved_all = std::getenv("LC_ALL");
  const char* saved_msgs = std::getenv("LC_MESSAGES");
  const char* saved_lang = std::getenv("LANG");
  // Copied because setenv and unsetenv may invalidate what getenv returned. From here on the old
  // pointers are only tested for null.
  const std::string keep_all = saved_all ? saved_all : "", keep_msgs = saved_msgs ? saved_msgs : "",
                    keep_lang = saved_lang ? saved_lang : "";
  ::unsetenv("LC_MESSAGES");
  // LC_ALL outranks LANG: fr_FR over en_US is not English, en_US over de_DE is. LC_MESSAGES ranks
  // between the two, so it is cleared first. With neither set the answer is English, and "eng"
  // shows that beginning with "en" is not enough.
  for (const Case& c : std::vector<Case>{{nullptr, nullptr, true},
                                         {nullptr, "en_GB.UTF-8", true},
                                         {nullptr, "C.UTF-8", true},
                                         {nullptr, "de_DE.UTF-8", false},
                                         {"fr_FR.UTF-8", "en_US.UTF-8", false},
                                         {"en_US.UTF-8", "de_DE.UTF-8", true},
                                         {nullptr, "eng", false}}) {
    if (c.lc_all) ::setenv("LC_ALL", c.lc_all, 1); else ::unsetenv("LC_ALL");
    if (c.lang) ::setenv("LANG", c.lang, 1); else ::unsetenv("LANG");
    // EXPECT, not ASSERT: a failed case must not leave the test before the environment is
    // restored.
    EXPECT_EQ(speech_language_is_english(), c.english) << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
  }
  // A variable that was unset is unset again, not set to an empty string.
  auto restore = [](const char* name, const char* was, const std::string& value) {
    if (was) ::setenv(name, value.c_str(), 1); else ::unsetenv(name);
  };
  restore("LC_ALL", saved_all, keep_all);
  restore("LC_MESSAGES", saved_msgs, keep_msgs);
  restore("LANG", saved_lang, keep_lang);
}

}  // namespace
}  // namespace zeppik
