#pragma once
// The sub-parsers of the message interpreter for reminders, timers, to-dos, notes and the day helpers, and the
// vault and sign-in readers that keep secrets out of the chat.
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/command.h"
#include "src/chat/dates.h"
#include "src/chat/text.h"

namespace zeppik::chat {

// A reply (may be empty) and at most one command.
struct ParsedMessage {
  std::string reply;
  std::optional<Command> command;
  friend bool operator==(const ParsedMessage&, const ParsedMessage&) = default;
};
ParsedMessage make_parsed_message(std::string reply, std::optional<Command> command);

// Vault and sign-in.
enum class VaultAnswer : std::uint8_t { Vault = 0, Secret = 1, Neither = 2 };
std::optional<std::string> website_sign_in_request(std::string_view text);
VaultAnswer vault_phrase_kind(std::string_view text);
// Vault requests that carry more than opening it: locking it, a new login for a site ("save my bank login"), and
// one secret asked for ("what's the code for the alarm"), which opens the vault on a search and is never said.
std::optional<ParsedMessage> vault_request_phrase(std::string_view text);
bool looks_like_secret(std::string_view text);
// The one secret test of the chat: a message that must never be kept anywhere (transcript, notes, likes, file).
bool message_holds_secret(std::string_view text);
inline constexpr std::string_view kVaultOpenLine = "Your vault's open, in its own window.";
inline constexpr std::string_view kSecretLine =
    "That looks like a password or a secret, so I haven't put it in my notes (they're not encrypted). I've opened "
    "your vault: save it there.";

// Timers and reminders.
std::optional<ParsedMessage> parse_timer_phrases(std::string_view text, const Words& words);
std::optional<ParsedMessage> clock_time_reminder(std::string_view text, const Words& words, const WallClock& clock);
std::optional<std::string> subject_before_in(std::string_view text);
// A reminder's own words without what is said around them: leading "to", "about", "that", trailing "please",
// "pls", "thanks", "thank you" and punctuation.
std::string tidy_reminder_text(std::string_view text);
// What a reminder is about: the words after its first "to" once every time word (amounts, clock times, days, parts
// of the day, repeats) is taken out; empty when nothing is left.
std::string reminder_subject(std::string_view text);
// True when every word of the text names a time ("next wednesday at noon", "in 5", "tomorrow morning").
bool only_time_words(std::string_view text);
// "in 5" with no unit after it: minutes, as people say them to a reminder.
struct BareMinutes {
  float seconds = 0;
  std::size_t first = 0, end = 0;  // the words "in" and the number
};
std::optional<BareMinutes> bare_minutes(const Words& words);
// A reminder, timer or alarm whose time cannot be: "There's no 25:00 on the clock!", "February has no 30th.",
// "I can't set a reminder in the past."; or one whose time cannot be read: "When should I remind you?". Nothing is
// set for any of them.
std::optional<ParsedMessage> reminder_time_problem(std::string_view text, const Words& words, const WallClock& clock);
std::optional<std::string> drop_duration_target(std::optional<std::string> target);

// To-do list.
std::string clean_item(std::string_view text);
std::string added_to_list_reply(std::string_view item, const WallClock& clock);
std::optional<ParsedMessage> todo_marker_phrase(std::string_view text, const WallClock& clock);
std::optional<ParsedMessage> add_to_my_list_phrase(std::string_view text, const WallClock& clock);
std::optional<ParsedMessage> remind_me_to_phrase(std::string_view text, const WallClock& clock);

// Day helpers.
std::optional<ParsedMessage> day_helper_phrases(std::string_view text, const Words& words, float r,
                                                const WallClock& clock);
std::optional<std::string> tick_off_target(std::string_view rest);
std::optional<std::string> forget_target(std::string_view rest);
std::optional<std::string> text_after_first_phrase(std::string_view text, WordList phrases);
std::optional<std::string_view> strip_first_prefix_after_please(std::string_view text, WordList prefixes);

}  // namespace zeppik::chat
