#pragma once
// How the character behaves: the Companion, Work and Play modes, snoozing the last reminder, quiet mode, focus
// sessions, speaking aloud, and calm versus playful.
#include <string_view>

#include "src/chat/talk_common.h"

namespace zeppik::chat {

StepResult mode_switch_step(std::string_view text, const Words& words);
StepResult snooze_step(std::string_view text, const Words& words);
StepResult quiet_mode_step(std::string_view text, const Words& words);
StepResult focus_step(std::string_view text, const Words& words);
StepResult talking_step(std::string_view text, const Words& words);
StepResult sound_step(std::string_view text, const Words& words);
StepResult calm_step(std::string_view text, const Words& words);
// The settings by everyday words: the speaking speed ("slow down when you talk"), the dark or light look ("go
// dark", "the dark theme"), the sound up or down, and where the settings are.
StepResult settings_words_step(std::string_view text, const Words& words);
StepResult playful_step(std::string_view text, const Words& words);

}  // namespace zeppik::chat
