#pragma once
// Listening: the microphone's sound recognised on this computer by pocketsphinx and its US English model. The
// voice never leaves the machine and nothing of it is kept.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace zeppik {

// What a listening session has heard so far.
struct HeardSpeech {
  std::string text;   // the best transcript so far, words joined by single spaces
  bool done = false;  // the recogniser has given its final text (or could not go on)
  // Why nothing could be heard at all: "no microphone" or "microphone busy"; empty otherwise.
  std::string failure;
  bool operator==(const HeardSpeech&) const = default;
};

// One session: the microphone is open until stop(); the recogniser then finishes and marks the text done.
// Destroying the session closes everything at once.
class ListeningSession {
 public:
  virtual ~ListeningSession() = default;
  // A copy of what was heard, taken under the session's lock.
  virtual HeardSpeech heard() = 0;
  // Closes the microphone (once; later calls do nothing).
  virtual void stop() = 0;
};
using ListeningSessionPtr = std::unique_ptr<ListeningSession>;

// The failure words of starting a session (the Result's error text).
inline constexpr const char* kVoiceNoLanguage = "language not supported";

// Recognises 16 kHz mono 16-bit speech fed to it in pieces: one utterance after another (the recogniser finds the
// pauses), joined by spaces.
class SpeechDecoder {
 public:
  // Loads the recogniser from a model folder holding en-us/, en-us.lm.bin and cmudict-en-us.dict; takes a second or
  // more, so never on the interface thread.
  static Result<std::unique_ptr<SpeechDecoder>> open(const std::filesystem::path& model_folder);
  ~SpeechDecoder();
  SpeechDecoder(const SpeechDecoder&) = delete;
  SpeechDecoder& operator=(const SpeechDecoder&) = delete;

  void feed(const int16_t* samples, std::size_t count);
  // The utterances finished so far and the best guess at the one under way.
  std::string text();
  // Ends the utterance under way; the final text.
  std::string finish();

 private:
  struct Impl;
  explicit SpeechDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Where the installed model lives (/usr/share/pocketsphinx/model/en-us).
std::filesystem::path speech_model_folder();
// True when the user's language (LC_ALL, LC_MESSAGES, LANG; unset, C and POSIX count as English) is English, the
// one language the installed model knows.
bool speech_language_is_english();

// Starts a session whose sound comes from `capture` (a tool writing raw 16 kHz mono 16-bit samples to its standard
// output, e.g. arecord) and is recognised with the model in `model_folder`. Fails at once when the model or the tool
// is missing (not available); a capture tool that ends before giving any sound shows as the session's failure.
Result<ListeningSessionPtr> start_listening_from(const std::vector<std::string>& capture,
                                                 const std::filesystem::path& model_folder);

// The microphone through ALSA's arecord (also reaching PulseAudio and PipeWire through their ALSA plugins).
std::vector<std::string> microphone_capture_command();

}  // namespace zeppik
