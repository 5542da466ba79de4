#include "src/chat/state.h"

#include "src/chat/text.h"

namespace zeppik::chat {

float ChatContext::next_random_state(std::uint64_t& x) { return next_random(x); }

std::int64_t wall_seconds(const WallClock& clock) {
  std::int64_t t = clock.now_unix();
  return t < 0 ? 0 : t;
}

void retain_cards_after_trim(ChatState& chat, std::size_t k) {
  if (k == 0) return;
  std::vector<ChatCard> kept;
  kept.reserve(chat.cards.size());
  for (auto& c : chat.cards) {
    if (c.line_index < k) continue;
    c.line_index -= static_cast<std::uint32_t>(k);
    kept.push_back(std::move(c));
  }
  chat.cards = std::move(kept);
}

void push_chat_line(ChatState& chat, std::uint32_t who, std::string text) {
  std::size_t before = chat.transcript.size();
  chat.transcript.push_back(ChatLine{who, std::move(text)});
  if (before >= kTranscriptCap) {
    std::size_t k = before - (kTranscriptCap - 1);
    chat.transcript.erase(chat.transcript.begin(), chat.transcript.begin() + static_cast<std::ptrdiff_t>(k));
    retain_cards_after_trim(chat, k);
  }
}

void add_kept_card(ChatState& chat, std::string title, std::uint8_t state, std::string detail,
                   std::optional<CardUndo> undo) {
  ChatCard c;
  c.key = "kept";
  c.title = std::move(title);
  c.state = state;
  c.detail = std::move(detail);
  c.line_index = static_cast<std::uint32_t>(chat.transcript.size());  // shown after the lines there are now
  c.undo = std::move(undo);
  chat.cards.push_back(std::move(c));
}

}  // namespace zeppik::chat
