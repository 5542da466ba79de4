#include "src/tools/tools_commands.h"

namespace zeppik::tools {

// Filled by the sharpshooter's shoot_command.
void shoot(const chat::cmd::Shoot&) {}

// Filled by the sharpshooter's answer_dialog_shot (an answer outside its dialog phase is dropped).
void answer_save_dialog(const chat::cmd::AnswerSaveDialog&) {}

// Filled by the lookout tool's lookout_request.
void lookout(const chat::cmd::Lookout&) {}

// Filled by the lookout (lookout_command).
void lookout_command() {}

}  // namespace zeppik::tools
