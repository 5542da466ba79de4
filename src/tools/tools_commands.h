#pragma once
// The executor's calls into the desktop tools: the lookout.
#include "src/chat/command.h"

namespace zeppik::tools {

void lookout(const chat::cmd::Lookout& c);
// The lookout that a stroll starts (under the lookout's own conditions).
void lookout_command();

}  // namespace zeppik::tools
