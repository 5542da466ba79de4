#pragma once
// Answers for messages the character cannot, or need not, act on: polite requests to change saved items, things
// it never does and half-said requests, and the reflective last resort.
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/brain.h"
#include "src/chat/state.h"

namespace zeppik::chat {

// W: the words of the message with only letters, digits, apostrophes and white space left.
std::optional<std::string> polite_edit_reply(const PersistentBlock& block, const Words& w);
std::optional<std::string> refusal_line(const Words& w);
// C: that text; asks: the lower-cased message holds "?". Always gives a line; may set the pending question.
std::string reflection_line(ChatContext& cx, std::string_view c, const Words& w, bool asks);
// As above, echoing only words that stand in the lower-cased typed text as they are.
std::string reflection_line(ChatContext& cx, std::string_view c, const Words& w, bool asks, std::string_view typed);

bool item_named_in(std::string_view padded_phrase, std::string_view item);
bool add_to_list_tail(const Words& words, std::size_t n);
std::string swap_person(std::string_view word);
std::string swap_persons(std::string_view text);

}  // namespace zeppik::chat
