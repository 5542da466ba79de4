#pragma once
// What the voice input keeps between passes: the recognition session and its words.
#include <optional>
#include <string>

#include "platform/voice.h"

namespace zeppik {

// The one session, while it exists.
struct RecognitionSession {
  ListeningSessionPtr session;
  std::optional<float> stopped_at;  // run-clock time of stop_listening; none while the microphone is open
  float started_at = 0;
};

struct VoiceInputState {
  std::optional<RecognitionSession> listening;
  std::string voice_prefix;     // the typed text, trimmed, when listening started
  std::string last_heard_text;  // the transcript seen on the frame before
  float last_heard_change = 0;  // when that last changed: the silence clock
};

}  // namespace zeppik
