/*
 * Maps chat messages to commands that change how the character behaves, with one step function for
 * each topic. A step returns nullopt when the message is not its own, and otherwise an answer with
 * a command, where the text may be empty. The steps keep no state but their words overlap, so the
 * order in which they are tried matters: "quiet mode" also satisfies sound_step, and "turn up the
 * sound" satisfies both sound_step and settings_words_step with different commands.
 */
#include "src/chat/talk_modes.h"

#include <algorithm>
#include <cmath>

#include "src/chat/time_words.h"

namespace zeppik::chat {
namespace {

// The numbers carried by cmd::SetMode.
constexpr std::uint8_t kCompanion = 0, kWork = 1, kPlay = 2;
constexpr float kOneDay = 86400.0f;

// "don't" and "not" are left out on purpose of meaning: "don't disturb" and "do not disturb" are
// requests to switch quiet mode on and would otherwise switch it off.
bool off_words(const Words& words) {
  return any_word_of(words, {"off", "stop", "end", "no", "cancel", "done", "over"});
}

// A duration found in the words is limited to one day, so 172800 becomes 86400. The fallback is
// returned as given when no duration is found.
float capped_amount(const Words& words, float fallback) {
  auto d = duration_in_words(words);
  return d ? std::min(*d, kOneDay) : fallback;
}

}  // namespace

StepResult mode_switch_step(std::string_view text, const Words& words) {
  // None of these has an accepted word before "mode", so this test matters when a message names
  // one of them beside a mode of the character, as in "work mode and dark mode". Such a message is
  // left alone.
  if (has_any_phrase(text, {"dark mode", "light mode", "quiet mode", "focus mode", "airplane mode", "low power mode",
                            "sleep mode"}))
    return std::nullopt;
  auto it = std::find(words.begin(), words.end(), std::string_view("mode"));
  // Rejects a message that begins with "mode" as well as one without it, since the next test reads
  // the word in front. Only the first "mode" is looked at.
  if (it == words.end() || it == words.begin()) return std::nullopt;
  if (!word_in_list(*(it - 1), {"fun", "out", "work", "play", "normal", "working", "playing", "hangout", "default",
                                "companion"}))
    return std::nullopt;
  bool off = any_word_of(words, {"exit", "leave", "stop", "end", "quit"}) || word_in_list("off", words);
  std::uint8_t mode;
  // The mode is chosen from the whole message, not just from the word before "mode", and work is
  // tested first. "out" is accepted above only to let "hang out mode" through; without "hang" it
  // ends in the final nullopt.
  if (word_in_list("work", words) || word_in_list("working", words)) mode = kWork;
  else if (word_in_list("play", words) || word_in_list("playing", words) || word_in_list("fun", words)) mode = kPlay;
  else if (word_in_list("companion", words) || word_in_list("hangout", words) || has_phrase(text, "hang out") ||
           word_in_list("normal", words) || word_in_list("default", words))
    mode = kCompanion;
  else
    return std::nullopt;
  // Leaving any mode means going back to Companion, so "stop work mode" first picks kWork and is
  // then replaced.
  if (off) mode = kCompanion;
  return answer("", cmd::SetMode{mode});
}

StepResult snooze_step(std::string_view text, const Words& words) {
  bool snooze;
  if (word_in_list("postpone", words)) {
    // Longer sentences need a sign that a reminder is meant. "postpone the meeting" is refused,
    // "postpone it by an hour" is accepted through "it", and with one or two words "postpone" is
    // enough.
    if (words.size() >= 3 && !any_word_of(words, {"reminder", "it"}))
      snooze = any_word_of(words, {"that", "snooze"}) || has_phrase(text, "remind me again");
    else
      snooze = true;
  } else {
    snooze = word_in_list("snooze", words) || has_phrase(text, "remind me again");
  }
  if (!snooze) return std::nullopt;
  // Ten minutes unless the message gives a duration.
  return answer("", cmd::SnoozeReminder{capped_amount(words, 600.0f)});
}

StepResult quiet_mode_step(std::string_view text, const Words& words) {
  if (!has_any_phrase(text, {"quiet mode", "do not disturb", "don't disturb"}) && !word_in_list("dnd", words))
    return std::nullopt;
  return answer("", cmd::SetQuietMode{!off_words(words)});
}

StepResult focus_step(std::string_view text, const Words& words) {
  bool cant = any_word_of(words, {"can't", "cant", "cannot", "couldn't", "unable"}) || has_phrase(text, "hard to");
  if (!any_word_of(words, {"focus", "focusing", "concentrate"}) || word_in_list("window", words)) return std::nullopt;
  // Tested before cant, so "i can't focus, stop" still ends the session. A length of 0 is the stop
  // signal in StartFocus.
  if (off_words(words)) return answer("Focus time stopped.", cmd::StartFocus{0.0f});
  // "i can't concentrate" is a complaint and must not start a session.
  if (cant) return std::nullopt;
  float seconds = capped_amount(words, 1500.0f);
  // Only the sentence uses rounded minutes; the command keeps the exact seconds. The default 1500
  // reads as 25, and 90 seconds would be 1.5 and read as 2.
  long minutes = std::lround(seconds / 60.0f);
  return answer("Focus mode for " + std::to_string(minutes) +
                    " minutes. I'll stay quiet, and nudge you if you wander off.",
                cmd::StartFocus{seconds});
}

StepResult talking_step(std::string_view text, const Words& words) {
  // Comes before the tests that switch the voice on, so a sentence with both "stop talking" and
  // "talk again" silences it.
  if (has_any_phrase(text, {"stop talking", "stop speaking", "quit talking", "no more talking", "stop talking out loud",
                            "stop saying things out loud", "stop reading out loud", "stop reading aloud"}))
    return answer("Shh... I'll be quiet.", cmd::SetTalking{false});
  // The voice by its own name: "turn your voice off", "voice on", "mute your voice".
  if (any_word_of(words, {"voice", "speech"}) && !any_word_of(words, {"input", "typing", "mic", "microphone", "dictation"})) {
    const bool off = any_word_of(words, {"off", "mute", "disable", "stop", "no"});
    const bool on = any_word_of(words, {"on", "unmute", "enable", "back", "again"});
    // Acts only when the words point one way. "turn your voice back off" has "back" on one side
    // and "off" on the other, so neither branch takes it.
    if (off && !on) return answer("Shh... I'll be quiet.", cmd::SetTalking{false});
    if (on && !off) return answer("Okay, I'm talking again!", cmd::SetTalking{true});
  }
  // "talk to me again", "talk out loud again", "speak again": the voice back, unless the sentence stops it.
  const bool again = any_word_of(words, {"talk", "speak", "talking", "speaking"}) && word_in_list("again", words) &&
                     !any_word_of(words, {"stop", "don't", "dont", "never", "not", "no", "off", "quiet"});
  if (again || has_phrase(text, "talk again") || has_phrase(text, "start talking"))
    return answer("Okay, I'm talking again!", cmd::SetTalking{true});
  return std::nullopt;
}

StepResult sound_step(std::string_view text, const Words& words) {
  if (!any_word_of(words, {"mute", "unmute", "quiet", "sound", "sounds", "noise", "volume"})) return std::nullopt;
  // "on" counts only without "off", whereas "unmute" or "turn up" is enough alone.
  bool on = word_in_list("unmute", words) || (word_in_list("on", words) && !word_in_list("off", words)) ||
            has_phrase(text, "turn up");
  // A mere mention, such as "what a noise", gives no direction and is passed over.
  if (!any_word_of(words, {"mute", "quiet", "off"}) && !has_phrase(text, "no sound") && !on) return std::nullopt;
  // "mute" wins over "on": "mute the sound on my mac" must silence, although "on" has set the
  // flag. "unmute" is a different word and does not block this branch.
  if (on && !word_in_list("mute", words)) return answer("Sound on! Hee-hee!", cmd::SetTalking{true});
  return answer("Shh... I'll be quiet.", cmd::SetTalking{false});
}

StepResult settings_words_step(std::string_view text, const Words& words) {
  const bool talk = any_word_of(words, {"talk", "talking", "speak", "speaking", "speech", "voice"});
  if (talk && !any_word_of(words, {"stop", "don't", "dont", "never"})) {
    // Slower is tested first, so "speak slower, not faster" slows the voice. The option value is
    // false for slower and true for quicker.
    if (any_word_of(words, {"slower", "slowly"}) || has_any_phrase(text, {"slow down", "less fast", "less quickly"}))
      return answer("Okay, I'll talk more slowly.", cmd::SetHelperOption{"voice_speed", false});
    if (any_word_of(words, {"quicker", "faster", "quickly"}) || has_any_phrase(text, {"speed up", "hurry up"}))
      return answer("Okay, I'll talk a bit quicker.", cmd::SetHelperOption{"voice_speed", true});
  }
  // Guards the two look changes only; "no dark theme" must not turn the lights down.
  const bool no = any_word_of(words, {"don't", "dont", "off", "no", "not"});
  if (!no && has_any_phrase(text, {"dark look", "dark theme", "night mode", "go dark", "dark colours", "dark colors",
                                   "dark appearance", "darker look", "dark scheme", "dark side"}))
    return answer("Changing the lights!", cmd::SetDarkMode{1});
  if (!no && has_any_phrase(text, {"light look", "light theme", "go light", "day mode", "light colours",
                                   "light colors", "light appearance", "lighter look", "bright theme"}))
    return answer("Changing the lights!", cmd::SetDarkMode{0});
  const bool sound = any_word_of(words, {"sound", "sounds", "volume"});
  const bool turn = any_word_of(words, {"turn", "put", "crank", "bring"});
  // The separate word test catches "turn the sound up", where other words stand between the verb
  // and the direction. The first number of SetSound is 0 for up and 1 for down.
  if (has_any_phrase(text, {"sound up", "volume up"}) || (sound && turn && any_word_of(words, {"up", "louder"})))
    return answer("Done!", cmd::SetSound{0, 0});
  if (has_any_phrase(text, {"sound down", "volume down"}) || (sound && turn && any_word_of(words, {"down", "quieter"})))
    return answer("Done!", cmd::SetSound{1, 0});
  if (any_word_of(words, {"settings", "preferences"}) &&
      (any_word_of(words, {"where", "what", "which", "show", "see", "find", "list"}) ||
       has_phrase(text, "how do i change")))
    return answer("", cmd::FetchDockApp{"Settings"});
  return std::nullopt;
}

// Has to be tried before playful_step: "stop the random stuff" contains "random stuff" too and
// would be answered there as a wish for more silliness.
StepResult calm_step(std::string_view text, const Words&) {
  if (!has_any_phrase(text, {"be calm", "calm down", "no random", "stop the random"})) return std::nullopt;
  return answer("Okay, I'll just walk nicely.", cmd::SetCalm{false});
}

StepResult playful_step(std::string_view text, const Words&) {
  if (!has_any_phrase(text, {"be playful", "be silly", "random stuff", "be fun", "be lively", "be more lively", "liven up",
                              "be more playful", "be more fun"})) return std::nullopt;
  return answer("Yay! Time to be silly again.", cmd::SetCalm{true});
}

}  // namespace zeppik::chat
