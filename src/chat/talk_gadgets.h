#pragma once
// Gadget requests (recent files, colour picker, finding the pointer, screenshots, keeping the computer awake,
// stepping away) and the name reader shared by the name steps.
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/talk_common.h"

namespace zeppik::chat {

// Gadget job kinds carried by MacJob.
enum class GadgetKind : std::uint8_t {
  KeepAwake = 0,
  KeepAwakeFor = 1,
  Screenshot = 2,
  LetSleep = 4,
  SteppingAway = 5,
  FindCursor = 6,
  RecentFiles = 8,
  PickColour = 9,
};

std::optional<GadgetJob> parse_gadget_phrases(std::string_view text, const Words& words);
bool contains_any_word(const Words& words, WordList list);
// The name after the first usable lead-in phrase, taken from the typed message with its capitals; `extra` holds
// the characters besides letters and digits that a name may contain.
std::optional<std::string> name_after_phrase(std::string_view typed, std::string_view lower, WordList phrases,
                                             std::string_view extra);

}  // namespace zeppik::chat
