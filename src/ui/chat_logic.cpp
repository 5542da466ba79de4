/*
 * Builds what the chat window shows as plain values, with no drawing: label and status texts, the
 * card list, the transcript's row plan and heights, scroll memory, tab choices and typing dot
 * timing. A card enters through add_chat_card, anchored to a transcript position, and
 * plan_transcript later interleaves cards and lines into rows that hold indices into both lists.
 * TranscriptLayout keeps that plan between frames. It needs refresh first, then rows_to_draw, then
 * measured for the drawn rows, because measured heights are what let later frames skip rows out of
 * view.
 */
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
    // A comma goes in when the digits still to come are a multiple of three: for 1234567 that is
    // at i = 1 (six left) and i = 4 (three left). The i > 0 test keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::vector<Vec2> glyph_arc_points(Vec2 centre, int first, int last) {
  std::vector<Vec2> out;
  if (first > last) return out;
  // The count and the loop run in 64 bits, so a range reaching the largest int neither overflows
  // the subtraction nor the increment past last.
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

// The first true fact wins, so a specific activity hides the general anything_running. The mode
// picks the phrase only when nothing is going on, and any mode from 2 up reads as Play in both
// halves of the line.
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

// Line breaks go between items, not after them, so the fixed text supplies the rest: a done to-do
// "a" and a note "b" give "To-dos\n- [x] a\n\nNotes\n- b\n". Empty lists still leave both
// headings.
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

// Only these two states let add_chat_card update a card in place; a card in another state stays as
// it is and the same key gets a new card.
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
  // The test has to sit in a template: there a missing member makes the condition false, while in
  // an ordinary function it would be a compile error.
  if constexpr (requires { card.time; }) card.time = run_clock;
}
}  // namespace

void add_chat_card(chat::ChatState& chat, std::string_view key, std::string title, std::uint8_t state,
                   std::string detail, float run_clock) {
  const bool by_title = key == "chat_api" || key == "task_api";
  // Searches from the newest card back. The title is compared before it is moved from, and the
  // return right after the update means the moved strings are not used again.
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
  // Drops the oldest cards until kCardCap - 1 remain, leaving room for the new one. This shifts
  // the positions of the cards that stay, so a card index taken earlier may no longer fit.
  if (chat.cards.size() >= kCardCap) chat.cards.erase(chat.cards.begin(), chat.cards.end() - (kCardCap - 1));
  chat.cards.push_back(std::move(c));
}

ChatLastSeen next_chat_last_seen(std::optional<ChatLastSeen> stored, std::uint64_t frame) {
  ChatLastSeen out;
  out.last = frame;
  // A skipped frame counts as coming back to the page: with last = 10, frame 11 keeps the old
  // limit, while frame 12 sets it to 15. Drawing without a gap never extends the limit.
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
  // Cannot wrap below zero, since the step above leaves seen no greater than said. With seen 5 and
  // said 8 the result is 3, and it keeps growing until the view follows the end again.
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
  // Runs one step past the last line so that cards anchored after it get their rows too. A card
  // anchored further than that gets no row.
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
    // The end-of-list test comes first and guards the access to lines[i + 1]. A card splits a
    // group: two user lines with a card between them each start and end their own.
    r.ends_group = i + 1 == lines.size() || lines[i + 1].who != lines[i].who || card_at(i + 1);
    r.space_before = (r.starts_group && i != 0) ? 8 : 0;
    rows.push_back(r);
    after_card = false;
  }
  return rows;
}

namespace {

struct Mix {
  std::uint64_t h = 1469598103934665603ull;
  // Multiplying after each xor makes the result depend on order as well as values, so swapping two
  // cards changes the signature. Unsigned overflow simply wraps.
  void operator()(std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  }
};

// What decides a card row's height, in a few numbers: its state, take-back button and the sizes of its texts.
std::uint64_t card_look(const chat::ChatCard& c) {
  Mix mix;
  mix(c.state);
  mix(c.undo.has_value());
  mix(c.title.size());
  mix(c.detail.size());
  mix(c.answer.size());
  return mix.h;
}

// The cards' places and looks (at most 30 cards).
std::uint64_t cards_signature(const std::vector<chat::ChatCard>& cards) {
  Mix mix;
  mix(cards.size());
  for (const chat::ChatCard& c : cards) {
    mix(c.line_index);
    mix(card_look(c));
  }
  return mix.h;
}

}  // namespace

bool TranscriptLayout::refresh(const std::vector<chat::ChatLine>& lines, const std::vector<chat::ChatCard>& cards,
                               std::uint64_t lines_pushed, float width) {
  const Key key{lines_pushed, lines.size(), cards_signature(cards), width};
  if (key_ && *key_ == key) return false;
  // The rows kept from the last plan keep their heights (without the space before them, which a row's neighbours
  // decide): a line is known by its number among all lines pushed, a card by the number of the line it sits under
  // and what it shows.
  struct KeptCard {
    std::uint64_t line;
    std::uint64_t look;
    float height;
  };
  std::vector<float> kept_lines(lines.size(), 0.0f);
  std::vector<KeptCard> kept_cards;
  // The number of the oldest line still held, which ties row indices to lines when old ones drop
  // off. With 100 pushed and 40 held it is 60; after one more push and one drop it is 61, so the
  // line at old index 1 is found at new index 0. The min stops the subtraction from wrapping.
  const std::uint64_t new_first = lines_pushed - std::min<std::uint64_t>(lines_pushed, lines.size());
  // Another width wraps text differently, and a push count that went back means the numbers belong
  // to another transcript; in either case every height is learned again.
  if (key_ && key_->width == width && lines_pushed >= key_->lines_pushed && last_cards_.size() == rows_.size()) {
    const std::uint64_t old_first = key_->lines_pushed - std::min<std::uint64_t>(key_->lines_pushed, key_->lines);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (heights_[r] <= 0) continue;
      const float body = heights_[r] - rows_[r].space_before;
      if (rows_[r].kind == TranscriptRow::Kind::Card) {
        kept_cards.push_back({old_first + last_cards_[r].line, last_cards_[r].look, body});
        continue;
      }
      const std::uint64_t number = old_first + rows_[r].index;
      // The first test must come before the subtraction, which would wrap for a line that has been
      // dropped.
      if (number >= new_first && number - new_first < lines.size()) kept_lines[number - new_first] = body;
    }
  }
  key_ = key;
  rows_ = plan_transcript(lines, cards);
  heights_.assign(rows_.size(), 0.0f);
  last_cards_.assign(rows_.size(), CardLook{});
  unknown_ = 0;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    float body = 0;
    if (rows_[r].kind == TranscriptRow::Kind::Line) {
      body = kept_lines[rows_[r].index];
    } else {
      const chat::ChatCard& c = cards[rows_[r].index];
      last_cards_[r] = CardLook{c.line_index, card_look(c)};
      for (auto it = kept_cards.begin(); it != kept_cards.end(); ++it) {
        if (it->line == new_first + c.line_index && it->look == last_cards_[r].look) {
          body = it->height;
          // Each kept height is used once, so two cards alike under the same line take theirs in
          // order.
          kept_cards.erase(it);
          break;
        }
      }
    }
    if (body > 0) heights_[r] = rows_[r].space_before + body;
    else ++unknown_;
  }
  offsets_stale_ = true;
  has_user_line_ = transcript_has_user_line(lines);
  ++rebuilds_;
  return true;
}

// Sums the heights only when an offset is asked for after a change, so a run of measured() calls
// costs one pass.
void TranscriptLayout::fix_offsets() {
  if (!offsets_stale_) return;
  offsets_.assign(rows_.size() + 1, 0.0f);
  for (std::size_t r = 0; r < rows_.size(); ++r) offsets_[r + 1] = offsets_[r] + heights_[r];
  offsets_stale_ = false;
}

float TranscriptLayout::offset(std::size_t row) {
  fix_offsets();
  return offsets_[std::min(row, rows_.size())];
}

float TranscriptLayout::total_height() { return offset(rows_.size()); }

// The result is a buffer that the next call overwrites; measured() leaves it alone, so it can be
// called while walking the rows.
const std::vector<std::size_t>& TranscriptLayout::rows_to_draw(float top, float bottom) {
  to_draw_.clear();
  std::size_t first = rows_.size(), end = rows_.size();
  if (unknown_ == 0) {
    // Both searches need rising offsets. Rows of 20, 30 and 40 give 0, 20, 50, 90; a view from 20
    // to 50 finds first = 1 and end = 2, so rows that merely touch an edge are left out.
    fix_offsets();
    // The first row that ends below the view's top, up to the first that starts below its bottom.
    first = static_cast<std::size_t>(std::upper_bound(offsets_.begin() + 1, offsets_.end(), top) - (offsets_.begin() + 1));
    end = static_cast<std::size_t>(std::lower_bound(offsets_.begin(), offsets_.end() - 1, bottom) - offsets_.begin());
    first = std::min(first, rows_.size());
    end = std::max(first, std::min(end, rows_.size()));
    for (std::size_t r = first; r < end; ++r) to_draw_.push_back(r);
    return to_draw_;
  }
  // Heights to learn: those rows, and the rows in view by the heights known so far (an unknown one counts as none).
  fix_offsets();
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (heights_[r] <= 0 || (offsets_[r + 1] > top && offsets_[r] < bottom)) to_draw_.push_back(r);
  return to_draw_;
}

void TranscriptLayout::measured(std::size_t row, float height) {
  if (row >= heights_.size()) return;
  // Must run before the height is stored, since the old value tells whether the row was unknown.
  // When the count reaches zero, rows_to_draw can switch to its search.
  if (heights_[row] <= 0 && height > 0 && unknown_ > 0) --unknown_;
  // Differences up to 0.01 are ignored, so rounding noise does not force the offsets to be summed
  // again.
  if (std::abs(heights_[row] - height) > 0.01f) {
    heights_[row] = height;
    offsets_stale_ = true;
  }
}

// A width of 500 gives 380. Below about 184 the floor of 140 takes over, which can exceed the
// width itself.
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
  // Only a space and the control characters 9 to 13 count as blank; bytes of non-ASCII characters
  // count as text.
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return !(c == ' ' || (c >= 9 && c <= 13)); });
}

std::uint8_t tab_target(std::size_t tab, std::uint8_t page) {
  static constexpr std::uint8_t targets[5] = {0, 1, 2, 5, 6};
  // The third tab stands for two pages, so clicking it while on page 3 stays there. Tab numbers
  // past the last are treated as the last.
  if (tab == 2) return page == 3 ? 3 : 2;
  return targets[std::min<std::size_t>(tab, 4)];
}

bool tab_selected(std::size_t tab, std::uint8_t page) {
  if (tab == 2) return page == 2 || page == 3;
  return tab_target(tab, page) == page;
}

// Each dot rises to 3 and rests for half of a cycle of about 1.05 s, because the negative half of
// the sine is cut off. Each next dot trails by 0.8 / 6, about 0.13 s.
float typing_dot_lift(int k, float t) { return 3.0f * std::max(0.0f, std::sin(6.0f * t - 0.8f * static_cast<float>(k))); }

float typing_dots_time(float t) {
  if (!std::isfinite(t)) return 0;
  // Rounds down to a twelfth of a second: 0.30 gives floor(3.6) / 12 = 0.25, and the next step is
  // then about 0.033 s away.
  return std::floor(t * kTypingDotSteps) / kTypingDotSteps;
}

float typing_dots_next_step_in(float t) {
  if (!std::isfinite(t)) return 1.0f / kTypingDotSteps;
  // The lower bound keeps the wait positive when float rounding puts the next step at or before t.
  return std::max(0.001f, typing_dots_time(t) + 1.0f / kTypingDotSteps - t);
}

}  // namespace zeppik::ui
