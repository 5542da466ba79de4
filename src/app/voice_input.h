#pragma once
// Voice input: the microphone button of the chat row opens a listening session; what is heard shows live in the
// chat field after what was typed, and is sent as a chat message when the user clicks again (or Send, or Return),
// after `voice_send_after` seconds of silence once something was heard, or after 55 seconds.
#include <optional>
#include <string>
#include <string_view>

#include "platform/voice.h"
#include "src/ui/chat_logic.h"
#include "src/app/voice_state.h"

namespace zeppik {

struct AppState;

inline constexpr float kListeningCap = 55;     // seconds a session may stay open
inline constexpr float kFinalTextWait = 1.5f;  // how long a stopped session waits for the recogniser's last word

// Once per frame, right after the speaker's turn.
void voice_input_step(AppState& app);
// Ends a running session at once (closing the app, stopping everything).
void end_voice_input(AppState& app);
// Whether a message would sign in to a website, open the vault or make a web call (in any of its requests): heard,
// such a message waits in the chat field for the user to send it.
bool message_reaches_vault_or_web(const AppState& app, std::string_view text);
// The line said when a session cannot start or cannot hear; empty for an unknown failure word.
std::string voice_failure_line(const std::string& failure, bool not_available);

}  // namespace zeppik
