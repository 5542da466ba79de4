#include "src/tools/tools_commands.h"

namespace zeppik::tools {

// Filled by the sharpshooter's shoot_command.
void shoot(const chat::cmd::Shoot&) {}

// Filled by the gadgets command.
void use_gadget(const chat::cmd::MacJob&) {}

// Filled by the gadgets command's output-volume request ("Done!" at once, even while a gadget runs).
void set_volume(const chat::cmd::SetSound&) {}

// Filled by the gadgets command's display-sleep request ("One gadget at a time!" while one runs).
void sleep_display(const chat::cmd::SleepDisplay&) {}

// Filled by the presentation tool's presentation_command.
void presentation(const chat::cmd::Presentation&) {}

// Filled by the desk items tool's desk_items_command.
void desk_items(const chat::cmd::DeskItems&) {}

// Filled by the sharpshooter's answer_dialog_shot (an answer outside its dialog phase is dropped).
void answer_save_dialog(const chat::cmd::AnswerSaveDialog&) {}

// Filled by the lookout tool's lookout_request.
void lookout(const chat::cmd::Lookout&) {}

// Filled by the lookout (lookout_command).
void lookout_command() {}

}  // namespace zeppik::tools
