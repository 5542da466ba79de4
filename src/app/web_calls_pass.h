#pragma once
// The web calls in the executor: the chat's web-call command carried out, and the answer shown under a chat card.
// The queue, its host and the helper tick's web-call step are what the web calls offer the other passes
// (web_calls_ops.h).
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/command.h"

namespace zeppik {

struct AppState;

// Carries out the chat's web-call command.
void run_chat_web_call_command(AppState& app, const chat::WebCallRequest& request);

// The answer shown under the newest card with this key and title, if it has one.
std::optional<std::string> web_card_answer(const AppState& app, std::string_view key, std::string_view title);

}  // namespace zeppik
