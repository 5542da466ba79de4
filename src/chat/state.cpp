/*
 * Keeps the chat transcript and its cards bounded and in step, and holds small helpers for the
 * clock, the save dialog and a host without play catalogues. Cards are tied to the transcript by
 * line counts, so a push that trims old lines also renumbers the cards. Kept cards start
 * unwritten, and each save check then settles what they show.
 */
#include "src/chat/state.h"

#include "src/chat/talk_desk.h"
#include "src/chat/talk_play.h"
#include "src/chat/talk_small.h"
#include "src/chat/text.h"

namespace zeppik::chat {

namespace {

// Catalogues that offer nothing: no lines to say and no effect matched by its own phrase test.
class NoCatalogues final : public PlayCatalogues {
 public:
  std::vector<std::string_view> game_lines(std::uint8_t) const override { return {}; }
  std::vector<std::string_view> sport_lines(std::uint8_t) const override { return {}; }
  std::vector<std::string_view> ride_lines(std::uint8_t) const override { return {}; }
  std::vector<std::string_view> weather_lines(std::uint8_t) const override { return {}; }
  bool fireworks_match(std::string_view, const Words&) const override { return false; }
  bool snow_match(std::string_view, const Words&) const override { return false; }
  const std::vector<NamedFeature>& named_features() const override {
    static const std::vector<NamedFeature> none;
    return none;
  }
};

}  // namespace

// The static object lives until the program ends, so callers may hold on to the reference.
const PlayCatalogues& empty_play_catalogues() {
  static const NoCatalogues none;
  return none;
}

// With no dialog waiting, the words are not read at all and the result is empty.
std::optional<SaveDialogAnswer> answer_while_waiting(const ChatHost& host, std::string_view words) {
  if (!host.save_dialog_waiting()) return std::nullopt;
  return answer_save_dialog(words);
}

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
    // A card at index k sat after all the removed lines, so it stays and moves to 0. With k = 1,
    // only cards at 0 go.
    if (c.line_index < k) continue;
    c.line_index -= static_cast<std::uint32_t>(k);
    kept.push_back(std::move(c));
  }
  chat.cards = std::move(kept);
}

void push_chat_line(ChatState& chat, std::uint32_t who, std::string text) {
  std::size_t before = chat.transcript.size();
  chat.transcript.push_back(ChatLine{who, std::move(text)});
  if (who == 0) ++chat.character_lines_said;
  if (who == 1) ++chat.user_lines_sent;
  ++chat.lines_pushed;
  if (before >= kTranscriptCap) {
    // With 300 lines before the push, k is 300 - 299 = 1, which leaves 300 again.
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
  // Leaves the newest 29 so that the push makes 30; the size test keeps the iterator subtraction
  // within the vector.
  if (chat.cards.size() >= kCardCap) chat.cards.erase(chat.cards.begin(), chat.cards.end() - (kCardCap - 1));
  chat.cards.push_back(std::move(c));
}

void cards_follow_save(ChatState& chat, bool saving_fails) {
  constexpr std::uint8_t kSaved = 4, kScheduled = 5, kDidNotWork = 3;
  for (ChatCard& c : chat.cards) {
    if (c.key != "kept") continue;
    if (saving_fails) {
      // A card already changed to "Didn't work" fails this test, so repeated failures don't
      // overwrite its remembered state.
      if (!c.written && (c.state == kSaved || c.state == kScheduled)) {
        c.state_once_saved = c.state;
        c.state = kDidNotWork;
      }
    } else {
      if (c.state_once_saved && c.state == kDidNotWork) c.state = *c.state_once_saved;
      c.state_once_saved.reset();
      // Once written, a card is left alone by later save failures.
      c.written = true;
    }
  }
}

}  // namespace zeppik::chat
