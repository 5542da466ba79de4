#pragma once
// The executor's calls into the desktop tools: the sharpshooter, gadgets, presentations, desk items and the lookout.
#include "src/chat/command.h"

namespace zeppik::tools {

void shoot(const chat::cmd::Shoot& c);
void use_gadget(const chat::cmd::MacJob& c);
void set_volume(const chat::cmd::SetSound& c);
void sleep_display(const chat::cmd::SleepDisplay& c);
void presentation(const chat::cmd::Presentation& c);
void desk_items(const chat::cmd::DeskItems& c);
void answer_save_dialog(const chat::cmd::AnswerSaveDialog& c);
void lookout(const chat::cmd::Lookout& c);
// The lookout that a stroll starts (under the lookout's own conditions).
void lookout_command();

}  // namespace zeppik::tools
