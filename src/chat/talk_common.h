#pragma once
// Shared pieces of the phrase families: the step result, line picks from stored lists, and word filters that
// drop the words which cannot name an application.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/command.h"
#include "src/chat/phrases.h"
#include "src/chat/text.h"

namespace zeppik::chat {

// A step's answer: a reply with at most one command, or nothing when the step declines.
using StepResult = std::optional<ParsedMessage>;

template <std::size_t N>
std::string pick_from(const std::array<std::string_view, N>& lines, float r) {
  return std::string(lines[pick_index(N, r)]);
}
inline std::string pick_from(const std::vector<std::string_view>& lines, float r) {
  if (lines.empty()) return {};
  return std::string(lines[pick_index(lines.size(), r)]);
}

inline StepResult answer(std::string reply, std::optional<Command> command = std::nullopt) {
  return make_parsed_message(std::move(reply), std::move(command));
}

// The words that are not in the list, in order.
std::vector<std::string_view> words_without(const Words& words, WordList drop);
std::string join_words(const std::vector<std::string_view>& words);

// Filters of the window and app names.
inline const WordList kPushFilter = {"a", "my", "it", "to", "the", "app", "can", "you", "one", "push", "that",
                                         "this", "over", "away", "left", "side", "some", "shove", "nudge", "budge",
                                         "slide", "aside", "right", "please", "window", "across", "windows"};
inline const WordList kLiftFilter = {"a", "up", "my", "it", "the", "app", "all", "way", "can", "you",
                                         "lift", "pick", "that", "this", "raise", "hoist", "please", "window",
                                         "higher", "windows"};
inline const WordList kClimbFilter = {"a", "up", "on", "my", "to", "of", "go", "the", "app", "top",
                                          "can", "you", "and", "onto", "look", "climb", "scale", "window",
                                          "please", "around", "clamber", "windows", "climbing"};
inline const WordList kFetchFilter = {"a", "my", "up", "me", "it", "the", "app", "for", "please", "application"};

}  // namespace zeppik::chat
