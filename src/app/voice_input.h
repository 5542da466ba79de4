#pragma once
// Voice input: the microphone button of the chat row opens a listening session; what is heard shows live in the
// chat field after what was typed, and is sent as a chat message when the user clicks again (or Send, or Return),
// after `voice_send_after` seconds of silence once something was heard, or after 55 seconds.
#include <optional>
#include <string>
#include <string_view>

#include "platform/voice.h"
#include "src/ui/chat_logic.h"

namespace zeppik {

struct AppState;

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

inline constexpr float kListeningCap = 55;     // seconds a session may stay open
inline constexpr float kFinalTextWait = 1.5f;  // how long a stopped session waits for the recogniser's last word

// The microphone button's action (also Send and Return while listening).
void toggle_voice_input(AppState& app);
// Once per frame, right after the speaker's turn.
void voice_input_step(AppState& app);
// Ends a running session at once (closing the app, stopping everything).
void end_voice_input(AppState& app);
// What the chat row shows.
ui::VoiceState voice_input_state(const VoiceInputState& v);
// Whether a message would sign in to a website, open the vault or make a web call (in any of its requests): heard,
// such a message waits in the chat field for the user to send it.
bool message_reaches_vault_or_web(const AppState& app, std::string_view text);
// The line said when a session cannot start or cannot hear; empty for an unknown failure word.
std::string voice_failure_line(const std::string& failure, bool not_available);

}  // namespace zeppik
