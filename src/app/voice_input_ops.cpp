/*
 * Derives the chat row's voice state from the session alone: no session is Off, a set stopped_at
 * is Sending, otherwise Listening.
 */
#include "src/app/voice_input_ops.h"

#include "src/app/voice_state.h"
#include "src/ui/chat_logic.h"

namespace zeppik {

ui::VoiceState voice_input_state(const VoiceInputState& v) {
  if (!v.listening) return ui::VoiceState::Off;
  return v.listening->stopped_at ? ui::VoiceState::Sending : ui::VoiceState::Listening;
}

}  // namespace zeppik
