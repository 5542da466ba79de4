#pragma once
// Taking back what the chat did: the Undo of a kept card, and "undo", "cancel that", "scratch that" typed in the chat.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/state.h"

namespace zeppik::chat {

// The title of a card once its action was taken back.
std::string taken_back_title(std::string title);
inline constexpr std::string_view kNothingToTakeBack =
    "Nothing to take back: it had already gone (done, cancelled, changed or deleted).";
// Takes back what the card at `index` did and rewrites the card (its detail says when nothing was left to take
// back); false when there was no such card or it had no action. The lists it changes are saved by the save check.
bool take_back_card(ChatContext& cx, std::size_t index);

// The newest card that can still be taken back, if any.
std::optional<std::size_t> newest_undoable_card(const ChatState& chat);
// What taking that card back does, in the character's words: "the reminder \"move the laundry\"".
std::string undo_description(const CardUndo& undo);

// "undo", "undo that", "cancel that", "scratch that", "never mind", "take that back": a request to take back the
// chat's last action.
bool is_undo_request(std::string_view lower_text);

}  // namespace zeppik::chat
