#pragma once
// The web call of a to-do: the rules a call must pass before it is saved or sent, and the labels it is shown by.
// The record itself (ApiCall) lives with the to-do in src/memory/todo.h.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src/memory/todo.h"

namespace zeppik::web {

using HttpMethod = ApiMethod;

// True when the call takes its address or its key from the vault.
bool api_call_uses_vault(const ApiCall& call);
bool method_sends_body(HttpMethod m);

std::optional<std::string> check_api_call(const ApiCall& call);
std::optional<std::string> check_api_address(std::string_view trimmed_address);
bool is_local_http_address(std::string_view address);

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;
// The (name, value) pairs in the order written, or the message of the first bad line.
std::variant<HeaderPairs, std::string> check_api_headers(std::string_view headers);
bool is_header_name(std::string_view text);

std::string api_call_short_label(const ApiCall& call);
std::string api_call_chat_label(const ApiCall& call);
std::string describe_api_call(const ApiCall& call);

}  // namespace zeppik::web
