#pragma once
// Web calls asked for in the chat: a typed call ("POST https://... with key Deploy key") or the call of a to-do
// named by its title ("run the deploy hook"). Pure functions of the message and the to-do titles.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/memory/todo.h"

namespace zeppik::web {

struct ApiCallPhrase {
  struct Typed {
    ApiCall call;
    friend bool operator==(const Typed&, const Typed&) = default;
  };
  struct ByTitle {
    std::string title;  // as stored
    friend bool operator==(const ByTitle&, const ByTitle&) = default;
  };
  struct Unmatched {
    std::string name;  // normalised
    friend bool operator==(const Unmatched&, const Unmatched&) = default;
  };
  std::variant<Typed, ByTitle, Unmatched> value;
  friend bool operator==(const ApiCallPhrase&, const ApiCallPhrase&) = default;
};

// `titles`: the titles of the to-dos that are not done and carry a call, in list order.
std::optional<ApiCallPhrase> parse_api_call_phrase(std::string_view message, const std::vector<std::string>& titles);

std::string normalise_call_name(std::string_view text);
bool is_not_filler_word(std::string_view word);
// The titles of every to-do that carries a call, each in double quotes, in list order.
std::vector<std::string> known_call_names(const std::vector<Todo>& todos);
// The titles the chat offers to parse_api_call_phrase: to-dos not done that carry a call.
std::vector<std::string> callable_todo_titles(const std::vector<Todo>& todos);
// What the character says for a name that matches no call.
std::string unmatched_call_line(std::string_view name, const std::vector<Todo>& todos);

// The three replies to a recognised call, picked at random by the chat.
inline constexpr const char* kCallReplies[3] = {"Calling it now!", "On it!", "Ringing it up!"};

}  // namespace zeppik::web
