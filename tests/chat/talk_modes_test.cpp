/*
 * Checks the steps that change how the companion behaves: modes, snoozing, quiet, focus, talking,
 * sound and mood. Each step takes the same two arguments, so one table can hold the step itself
 * beside a sentence and the expected outcome. The loop calls each step directly and not as part of
 * a chain, so a row shows what that step accepts on its own, whatever other steps would make of
 * the sentence.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_modes.h"

namespace zeppik::chat {
namespace {

using Step = StepResult (*)(std::string_view, const Words&);

// One row of the table. A null reply means the reply is not compared, while an empty string means
// it must be empty.
struct Expect {
  Step step;
  const char* text;
  std::optional<Command> command;  // nullopt: the step declines
  const char* reply;
};

TEST(TalkModes, StepsTable) {
  // Times are in seconds and have defaults: a plain "snooze" is 600 and a plain "focus" is 1500,
  // or 25 minutes. Long snoozes are capped at a day, so 30 hours, which is 108000, becomes 86400.
  // The focus reply rounds to whole minutes: 90 seconds is announced as 2. A focus of 0 means
  // stop. The talking and sound steps share the SetTalking command and differ in their replies
  // when switching it on.
  const Expect cases[] = {
      {mode_switch_step, "work mode", cmd::SetMode{1}, ""},
      {mode_switch_step, "exit work mode", cmd::SetMode{0}, ""},
      {mode_switch_step, "play mode off", cmd::SetMode{0}, ""},
      {mode_switch_step, "fun mode", cmd::SetMode{2}, ""},
      {mode_switch_step, "hang out mode", cmd::SetMode{0}, ""},
      {mode_switch_step, "turn on dark mode", std::nullopt, nullptr},
      {mode_switch_step, "focus mode", std::nullopt, nullptr},
      {mode_switch_step, "mode", std::nullopt, nullptr},
      {mode_switch_step, "my mode", std::nullopt, nullptr},
      {snooze_step, "snooze", cmd::SnoozeReminder{600}, ""},
      {snooze_step, "snooze it for 5 minutes", cmd::SnoozeReminder{300}, ""},
      {snooze_step, "remind me again in 30 hours", cmd::SnoozeReminder{86400}, ""},
      {snooze_step, "postpone it", cmd::SnoozeReminder{600}, ""},
      {snooze_step, "postpone", cmd::SnoozeReminder{600}, ""},
      {snooze_step, "postpone my dentist appointment", std::nullopt, nullptr},
      {quiet_mode_step, "do not disturb", cmd::SetQuietMode{true}, ""},
      {quiet_mode_step, "turn off do not disturb", cmd::SetQuietMode{false}, ""},
      {quiet_mode_step, "dnd", cmd::SetQuietMode{true}, ""},
      {focus_step, "focus", cmd::StartFocus{1500},
       "Focus mode for 25 minutes. I'll stay quiet, and nudge you if you wander off."},
      {focus_step, "focus for 45 minutes", cmd::StartFocus{2700}, nullptr},
      {focus_step, "focus for 90 seconds", cmd::StartFocus{90},
       "Focus mode for 2 minutes. I'll stay quiet, and nudge you if you wander off."},
      {focus_step, "stop focus", cmd::StartFocus{0}, "Focus time stopped."},
      {focus_step, "focus off", cmd::StartFocus{0}, "Focus time stopped."},
      {focus_step, "i can't focus", std::nullopt, nullptr},
      {focus_step, "i can't focus, stop it", cmd::StartFocus{0}, "Focus time stopped."},
      {focus_step, "focus on this window", std::nullopt, nullptr},
      {talking_step, "stop talking", cmd::SetTalking{false}, "Shh... I'll be quiet."},
      {talking_step, "start talking", cmd::SetTalking{true}, "Okay, I'm talking again!"},
      {talking_step, "talk again", cmd::SetTalking{true}, "Okay, I'm talking again!"},
      {sound_step, "mute", cmd::SetTalking{false}, "Shh... I'll be quiet."},
      {sound_step, "be quiet", cmd::SetTalking{false}, "Shh... I'll be quiet."},
      {sound_step, "unmute", cmd::SetTalking{true}, "Sound on! Hee-hee!"},
      {sound_step, "sound on", cmd::SetTalking{true}, "Sound on! Hee-hee!"},
      {sound_step, "volume", std::nullopt, nullptr},
      {calm_step, "please calm down", cmd::SetCalm{false}, "Okay, I'll just walk nicely."},
      {playful_step, "be funny", cmd::SetCalm{true}, "Yay! Time to be silly again."},
      {playful_step, "be serious", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    std::string t = to_lower(c.text);
    // The lowered text needs a name of its own because the step gets it both whole and as words.
    auto res = c.step(t, split_message_words(t));
    // An empty expected command means that the step must return nothing, so there is no command or
    // reply to look at.
    if (!c.command) {
      EXPECT_FALSE(res) << c.text;
      continue;
    }
    ASSERT_TRUE(res) << c.text;
    // A step may answer without a command, so this is checked apart from the answer itself before
    // the next line reads it.
    ASSERT_TRUE(res->command) << c.text;
    EXPECT_EQ(*res->command, *c.command) << c.text;
    if (c.reply) {
      EXPECT_EQ(res->reply, c.reply) << c.text;
    }
  }
}

}  // namespace
}  // namespace zeppik::chat
