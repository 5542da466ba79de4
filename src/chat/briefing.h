#pragma once
// The morning briefing: one spoken paragraph with the day's to-dos and how yesterday went.
#include <string>

#include "src/chat/state.h"

namespace zeppik::chat {

// The briefing's text for now (it also sets the day key of the last briefing).
std::string morning_briefing_text(ChatContext& cx);
// Says the briefing, chimes and waves after it.
void morning_briefing(ChatContext& cx);

}  // namespace zeppik::chat
