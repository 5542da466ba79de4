#pragma once
// The say family: a line goes to the speech bubble and the chat transcript (and is spoken aloud).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/painter.h"
#include "src/chat/state.h"
#include "src/app/say_state.h"


namespace zeppik {

struct AppState;

inline constexpr std::size_t kTranscriptLines = chat::kTranscriptCap;

// The one transcript: the chat engine's, which its cards index into.
const std::vector<chat::ChatLine>& transcript(const AppState& app);
// Appends a line to the chat transcript, which keeps its last 300 lines and drops the cards of removed lines.
void push_chat_line(AppState& app, uint8_t who, std::string text);

// Says a line: bubble for 2.5 s + 0.06 s per byte, the talking timers, and the transcript.
void say_line_str(AppState& app, std::string_view text);
void say_line(AppState& app, std::string text);
// As say_line_str, but the line stays out of the transcript.
void say_line_unlogged(AppState& app, std::string_view text);
// A passing remark: spoken and in the bubble for 2 s + 0.05 s per byte; never in the transcript, never touching
// the talking timers; nothing during a focus session or a meeting, nor in Work mode away from the desk.
void say_casually(AppState& app, std::string_view text);
// A remark about music or dancing.
void show_dance_line(AppState& app, std::string_view text);

}  // namespace zeppik
