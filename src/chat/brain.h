#pragma once
// The reply brain and the chat entry: from a typed message to a reply, its commands and the pending reply.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/phrases.h"
#include "src/chat/state.h"

namespace zeppik::chat {

struct BrainReply {
  std::string reply;
  std::vector<Command> commands;
};

BrainReply think_reply(ChatContext& cx, std::string_view message);
// One line of the list, drawn from the shared generator.
std::string pick_random(ChatContext& cx, std::initializer_list<std::string_view> lines);
std::string tell_joke(ChatState& chat);
inline bool has_question_mark(std::string_view text) { return text.find('?') != std::string_view::npos; }

// Small talk of the reply brain, with the scene the host describes and the brain's own riddles.
// `tells`: a joke, riddle, fact or story may be the reply (see SmallTalkScene::tells).
std::optional<BrainReply> small_talk(ChatContext& cx, std::string_view t, std::string_view c, const Words& w,
                                     bool tells = true);
std::optional<std::string> polite_reply(const PersistentBlock& block, const Words& w);
std::optional<std::string> refusal_reply(const Words& w);
std::string reflect_reply(ChatContext& cx, std::string_view c, const Words& w, bool asks);
// "I like ...", "I love ...", "I enjoy ...": a statement about the user, never a request.
bool is_like_statement(std::string_view c);

// The chat entry: takes the chat input and handles it.
void handle_chat_message(ChatContext& cx);
void send_chat_text(ChatContext& cx, std::string_view text);
// 0.48 s plus 0.02 s a byte, at most 2.28 s.
float thinking_delay(std::size_t reply_bytes);
// Takes the pending reply out when it is due.
std::optional<PendingReply> take_due_reply(ChatState& chat, float run_clock);

}  // namespace zeppik::chat
