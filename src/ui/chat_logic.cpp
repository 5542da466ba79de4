#include "src/ui/chat_logic.h"

#include <algorithm>
#include <cmath>

#include "src/chat/todos.h"

namespace zeppik::ui {

std::string format_thousands(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::vector<Vec2> glyph_arc_points(Vec2 centre, int first, int last) {
  std::vector<Vec2> out;
  if (first > last) return out;
  out.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(last) - first + 1));
  for (std::int64_t i = first; i <= last; ++i) {
    const float a = 0.32f * static_cast<float>(i) - 0.6f;
    out.push_back({centre.x + 6 * std::cos(a), centre.y + 6 * std::sin(a)});
  }
  return out;
}

std::string_view mode_label(std::uint8_t mode) {
  switch (mode) {
    case 0: return "Companion";
    case 1: return "Work";
    default: return "Play";
  }
}

std::string status_line_text(const StatusFacts& f) {
  std::string_view what;
  if (f.driving) {
    what = "you're driving";
  } else if (f.at_desk) {
    what = "busy at the desk";
  } else if (f.playing_game) {
    what = "playing a game";
  } else if (f.riding) {
    what = "out for a ride";
  } else if (f.anything_running) {
    what = "putting on a show";
  } else if (f.mode == 0) {
    what = "hanging out";
  } else if (f.mode == 1) {
    what = "keeping things quiet";
  } else {
    what = "ready to play";
  }
  std::string out(mode_label(f.mode));
  out += " mode · ";
  out += what;
  return out;
}

std::string copy_tasks_and_notes_text(const std::vector<Todo>& todos, const std::vector<std::string>& notes,
                                      const chat::LocalNow& now) {
  std::string out = "To-dos\n";
  for (std::size_t i = 0; i < todos.size(); ++i) {
    if (i) out += '\n';
    out += "- [";
    out += todos[i].done ? 'x' : ' ';
    out += "] ";
    out += chat::todo_label(todos[i], now);
  }
  out += "\n\nNotes\n";
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (i) out += '\n';
    out += "- ";
    out += notes[i];
  }
  out += '\n';
  return out;
}

bool card_state_open(std::uint8_t state) { return state == 0 || state == 1; }

std::string_view card_state_word(std::uint8_t state) {
  switch (state) {
    case 0: return "Waiting for you";
    case 1: return "Working";
    case 2: return "Done";
    case 3: return "Didn't work";
    case 4: return "Saved";
    case 5: return "Scheduled";
    case 6: return "May have arrived";
    default: return "Undone";
  }
}

namespace {
// Cards carry an update time where the record has one.
template <typename C>
void stamp(C& card, float run_clock) {
  if constexpr (requires { card.time; }) card.time = run_clock;
}
}  // namespace

void add_chat_card(chat::ChatState& chat, std::string_view key, std::string title, std::uint8_t state,
                   std::string detail, float run_clock) {
  const bool by_title = key == "chat_api" || key == "task_api";
  for (std::size_t i = chat.cards.size(); i-- > 0;) {
    auto& c = chat.cards[i];
    if (c.key != key || !card_state_open(c.state)) continue;
    if (by_title && c.title != title) continue;
    c.title = std::move(title);
    c.detail = std::move(detail);
    c.state = state;
    stamp(c, run_clock);
    return;
  }
  chat::ChatCard c;
  c.key = std::string(key);
  c.title = std::move(title);
  c.detail = std::move(detail);
  c.state = state;
  c.line_index = static_cast<std::uint32_t>(chat.transcript.size());
  stamp(c, run_clock);
  if (chat.cards.size() >= kCardCap) chat.cards.erase(chat.cards.begin(), chat.cards.end() - (kCardCap - 1));
  chat.cards.push_back(std::move(c));
}

ChatLastSeen next_chat_last_seen(std::optional<ChatLastSeen> stored, std::uint64_t frame) {
  ChatLastSeen out;
  out.last = frame;
  if (!stored || stored->last + 1 < frame) {
    out.until = frame + 3;
  } else {
    out.until = stored->until;
  }
  return out;
}

std::uint64_t unseen_replies(std::optional<std::uint64_t>& seen, std::uint64_t said, bool follows_end) {
  // A count below the one seen belongs to another conversation state (a reset engine): start from it.
  if (follows_end || !seen || *seen > said) seen = said;
  return said - *seen;
}

std::string new_replies_label(std::uint64_t unseen) {
  return "\u2193 " + std::to_string(unseen) + (unseen == 1 ? " new reply" : " new replies");
}

std::vector<TranscriptRow> plan_transcript(const std::vector<chat::ChatLine>& lines,
                                           const std::vector<chat::ChatCard>& cards) {
  std::vector<TranscriptRow> rows;
  rows.reserve(lines.size() + cards.size());
  auto card_at = [&](std::size_t i) {
    return std::any_of(cards.begin(), cards.end(), [&](const chat::ChatCard& c) { return c.line_index == i; });
  };
  bool after_card = false;
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    for (std::size_t k = 0; k < cards.size(); ++k) {
      if (cards[k].line_index != i) continue;
      TranscriptRow r;
      r.kind = TranscriptRow::Kind::Card;
      r.index = k;
      r.space_before = 6;
      rows.push_back(r);
      after_card = true;
    }
    if (i == lines.size()) break;
    TranscriptRow r;
    r.kind = TranscriptRow::Kind::Line;
    r.index = i;
    r.from_user = lines[i].who == 1;
    r.starts_group = after_card || i == 0 || lines[i].who != lines[i - 1].who;
    r.ends_group = i + 1 == lines.size() || lines[i + 1].who != lines[i].who || card_at(i + 1);
    r.space_before = (r.starts_group && i != 0) ? 8 : 0;
    rows.push_back(r);
    after_card = false;
  }
  return rows;
}

float widest_bubble(float available_width) { return std::max(available_width * 0.76f, 140.0f); }

bool transcript_has_user_line(const std::vector<chat::ChatLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const chat::ChatLine& l) { return l.who == 1; });
}

std::string chat_input_hint(VoiceState v, unsigned send_after_seconds, std::string_view name) {
  switch (v) {
    case VoiceState::Off: return "Message " + std::string(name) + "...";
    case VoiceState::Listening:
      if (send_after_seconds > 0) {
        return "Listening... stop talking for " + std::to_string(send_after_seconds) +
               " s, or click the mic, to send";
      }
      return "Listening... click the mic (or press Return) to send";
    case VoiceState::Sending: return "Sending...";
  }
  return {};
}

bool has_text(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return !(c == ' ' || (c >= 9 && c <= 13)); });
}

std::uint8_t tab_target(std::size_t tab, std::uint8_t page) {
  static constexpr std::uint8_t targets[5] = {0, 1, 2, 5, 6};
  if (tab == 2) return page == 3 ? 3 : 2;
  return targets[std::min<std::size_t>(tab, 4)];
}

bool tab_selected(std::size_t tab, std::uint8_t page) {
  if (tab == 2) return page == 2 || page == 3;
  return tab_target(tab, page) == page;
}

float typing_dot_lift(int k, float t) { return 3.0f * std::max(0.0f, std::sin(6.0f * t - 0.8f * static_cast<float>(k))); }

}  // namespace zeppik::ui
