#pragma once
// What voice input offers the chat row: the microphone button's action and what the row shows.
#include <cstdint>

namespace zeppik {

struct VoiceInputState;
struct AppState;
namespace ui {
enum class VoiceState : std::uint8_t;
}

// The microphone button's action (also Send and Return while listening).
void toggle_voice_input(AppState& app);
// What the chat row shows.
ui::VoiceState voice_input_state(const VoiceInputState& v);

}  // namespace zeppik
