#pragma once
// The executor's calls into the desktop tools: the sharpshooter and the lookout.
#include "src/chat/command.h"

namespace zeppik::tools {

void shoot(const chat::cmd::Shoot& c);
void answer_save_dialog(const chat::cmd::AnswerSaveDialog& c);
void lookout(const chat::cmd::Lookout& c);
// The lookout that a stroll starts (under the lookout's own conditions).
void lookout_command();

}  // namespace zeppik::tools
