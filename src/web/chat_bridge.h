#pragma once
// Between the chat engine's web-call command and the web-call queue. Header-only: included by the program's core,
// which links both the chat engine and the web calls.
#include <optional>
#include <string_view>
#include <vector>

#include "src/chat/command.h"
#include "src/web/chat_call.h"
#include "src/web/queue.h"

namespace zeppik::web {

// What the chat's command carries for a recognised phrase (an unmatched name becomes the line to say).
inline std::optional<chat::WebCallRequest> chat_web_call_request(std::string_view message,
                                                                 const std::vector<Todo>& todos,
                                                                 bool with_titles) {
  const std::vector<std::string> titles = with_titles ? callable_todo_titles(todos) : std::vector<std::string>{};
  auto phrase = parse_api_call_phrase(message, titles);
  if (!phrase) return std::nullopt;
  if (auto* t = std::get_if<ApiCallPhrase::Typed>(&phrase->value)) return chat::WebCallRequest{t->call};
  if (auto* b = std::get_if<ApiCallPhrase::ByTitle>(&phrase->value))
    return chat::WebCallRequest{chat::WebCallByName{b->title}};
  return chat::WebCallRequest{
      chat::WebCallMessage{unmatched_call_line(std::get<ApiCallPhrase::Unmatched>(phrase->value).name, todos)}};
}

// Runs the chat's web-call command.
inline void run_chat_web_call(WebCallQueue& q, WebCallHost& host, const std::vector<Todo>& todos,
                              const chat::WebCallRequest& request) {
  if (auto* call = std::get_if<ApiCall>(&request)) {
    api_call_from_chat(q, host, todos, ApiCallPhrase{ApiCallPhrase::Typed{*call}});
  } else if (auto* by = std::get_if<chat::WebCallByName>(&request)) {
    api_call_from_chat(q, host, todos, ApiCallPhrase{ApiCallPhrase::ByTitle{by->title}});
  } else {
    host.say_line(std::get<chat::WebCallMessage>(request).text);
  }
}

}  // namespace zeppik::web
