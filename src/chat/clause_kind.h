#pragma once
// What kind of clause a message is, read before any feature word may act on it: a request ("make it snow", "can
// you dance", "let's play golf", a bare feature name), a refusal ("i dont want any snow"), a question about a thing
// ("will it rain on sunday") or a statement about the user, other people, the past or the world ("i can't stand
// fog", "my son plays golf", "we saw fireworks last night", "it's pouring outside"). Only a request may reach the
// chain's action steps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/command.h"

namespace zeppik::chat {

enum class ClauseKind : std::uint8_t { Request, Refusal, Question, Statement };
// Who the clause speaks of: nobody named (an imperative, a bare name), the user, the character, other people, the
// world around (the weather, things, "it", "there").
enum class ClauseSubject : std::uint8_t { None, User, Character, Others, World };
enum class ClauseTime : std::uint8_t { Now, Past, Future };

struct ClauseReading {
  ClauseKind kind = ClauseKind::Request;
  ClauseSubject subject = ClauseSubject::None;
  ClauseTime time = ClauseTime::Now;
  // The words a negation covers: "snow" of "i dont want any snow", "dance" of "dont dance"; empty when none.
  std::string negated;
  // The negated words are an action of the character's ("dance", "jump") rather than a thing ("snow").
  bool negated_is_action = false;
  // A first-person obligation ("i've got to call the plumber"): a to-do, with its text.
  std::optional<std::string> obligation;
  // The clause asks in so many words: an imperative verb, "let's", "can you", "i want", "how about", ...
  bool marked_request = false;
  // The request stops or takes away a running thing ("stop the snow", "turn off the fireworks", "no more rain").
  bool stops = false;
  // A message of several clauses of which only some ask ("i dont want any snow, make it rain"; "i'll putt, let's
  // golf"): the asking clauses, which alone go on to the chain. Absent when the whole message is one reading.
  std::optional<std::string> request_part;
};

// Reads one clause, lower-cased (any case is folded first).
ClauseReading read_clause(std::string_view text);
std::string_view clause_kind_name(ClauseKind k);

// The commands that only answer (a list, a description, a page of this program, a glance at the watch): they may
// follow a question. Every other command changes something and needs a request.
bool is_answer_only(const Command& c);

// The short reply to a refusal: "Okay, no snow.", "Okay, I won't dance.", "Okay, I won't."
std::string refusal_ack(const ClauseReading& r);

}  // namespace zeppik::chat
