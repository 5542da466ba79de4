#pragma once
// The app window's pure pieces: texts it builds, the chat card list rules, take back, the Chat page's scroll
// memory rule and the plan of the transcript rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/painter.h"
#include "src/chat/dates.h"
#include "src/chat/state.h"
#include "src/chat/undo.h"
#include "src/memory/todo.h"

namespace zeppik::ui {

// "1,234,567".
std::string format_thousands(std::uint64_t n);

// Points of the circular-arrow glyph: one per step i in [first, last], at angle 0.32 i - 0.6 on radius 6.
std::vector<Vec2> glyph_arc_points(Vec2 centre, int first, int last);

// What the header's status line is made from.
struct StatusFacts {
  std::uint8_t mode = 0;  // 0 Companion, 1 Work, 2 Play
  bool driving = false;
  bool at_desk = false;
  bool anything_running = false;
  bool playing_game = false;  // a game of the games catalogue is on
  bool riding = false;        // a board ride is on
};
std::string_view mode_label(std::uint8_t mode);
std::string status_line_text(const StatusFacts& f);

// The text "Copy my tasks and notes" puts on the clipboard.
std::string copy_tasks_and_notes_text(const std::vector<Todo>& todos, const std::vector<std::string>& notes,
                                      const chat::LocalNow& now);

using chat::kCardCap;  // the chat's limit on cards

// Card states.
bool card_state_open(std::uint8_t state);
std::string_view card_state_word(std::uint8_t state);

// Adds a card, or updates the newest open card of the same key (for chat_api and task_api, of the same title
// too). New cards sit after the current number of transcript lines; the list keeps the newest 30.
void add_chat_card(chat::ChatState& chat, std::string_view key, std::string title, std::uint8_t state,
                   std::string detail, float run_clock);

// A card's Undo is the chat's own take-back, the same one "undo" typed in the chat uses.
using chat::kNothingToTakeBack;
using chat::take_back_card;
using chat::taken_back_title;

// The Chat page's scroll memory: the last frame it was drawn and the frame up to which it sticks to the end.
struct ChatLastSeen {
  std::uint64_t last = 0;
  std::uint64_t until = 0;
  bool operator==(const ChatLastSeen&) const = default;
};
ChatLastSeen next_chat_last_seen(std::optional<ChatLastSeen> stored, std::uint64_t frame);

// The character's lines said out of sight: `seen` is how many it had said when the view last stood at the end of
// the transcript (none yet: all of them count as seen). A view that follows the end sees them all. Returns how
// many came since.
std::uint64_t unseen_replies(std::optional<std::uint64_t>& seen, std::uint64_t said, bool follows_end);
// The sign over the transcript's foot that says so: "↓ 1 new reply", "↓ 3 new replies".
std::string new_replies_label(std::uint64_t unseen);

// One row of the transcript as drawn: a card (by card index) or a line (by line index).
struct TranscriptRow {
  enum class Kind : std::uint8_t { Card, Line } kind = Kind::Line;
  std::size_t index = 0;
  bool from_user = false;
  bool starts_group = false;
  bool ends_group = false;
  float space_before = 0;
  bool operator==(const TranscriptRow&) const = default;
};
std::vector<TranscriptRow> plan_transcript(const std::vector<chat::ChatLine>& lines,
                                           const std::vector<chat::ChatCard>& cards);
// The transcript's rows as last laid out, kept while the lines, the cards and the width stay the same, so that a
// frame draws only the rows in view and steps over the others by their heights. The plan is made anew only when
// the transcript or a card changes (a line pushed or dropped, a card added, updated or taken back) or the width
// does; the heights of the lines that stay are kept across that, and a row drawn at another height than the one
// kept corrects it.
class TranscriptLayout {
 public:
  // Makes the plan anew when its inputs changed; true when it did. `lines_pushed` counts every line ever pushed.
  bool refresh(const std::vector<chat::ChatLine>& lines, const std::vector<chat::ChatCard>& cards,
               std::uint64_t lines_pushed, float width);
  const std::vector<TranscriptRow>& rows() const { return rows_; }
  bool has_user_line() const { return has_user_line_; }
  // The rows to draw, in order, for a view from `top` to `bottom` (offsets from the transcript's start): those in
  // view and every row whose height is not known yet.
  const std::vector<std::size_t>& rows_to_draw(float top, float bottom);
  // The row's offset from the transcript's start and the height kept for it (space before it included); 0 until
  // it has been drawn once.
  float offset(std::size_t row);
  float height(std::size_t row) const { return heights_[row]; }
  float total_height();
  // The height a row was drawn at.
  void measured(std::size_t row, float height);

  // What the frames did: plans made, and rows drawn in the last frame (`frame_started` starts the count).
  std::uint64_t rebuilds() const { return rebuilds_; }
  std::size_t rows_drawn() const { return rows_drawn_; }
  void frame_started() { rows_drawn_ = 0; }
  void row_drawn() { ++rows_drawn_; }

 private:
  struct Key {
    std::uint64_t lines_pushed = 0;
    std::size_t lines = 0;
    std::uint64_t cards = 0;
    float width = 0;
    bool operator==(const Key&) const = default;
  };
  void fix_offsets();
  std::optional<Key> key_;
  std::vector<TranscriptRow> rows_;
  std::vector<float> heights_;
  std::vector<float> offsets_;  // offsets_[i] is row i's offset, offsets_[rows] the whole height
  bool offsets_stale_ = true;
  std::size_t unknown_ = 0;     // rows whose height is not known yet
  std::vector<std::size_t> to_draw_;
  struct CardLook {
    std::uint32_t line = 0;  // the card's line index
    std::uint64_t look = 0;
  };
  std::vector<CardLook> last_cards_;  // by row, for the card rows
  bool has_user_line_ = false;
  std::uint64_t rebuilds_ = 0;
  std::size_t rows_drawn_ = 0;
};

// The widest bubble: 0.76 of the width, at least 140.
float widest_bubble(float available_width);
bool transcript_has_user_line(const std::vector<chat::ChatLine>& lines);

// The chat input's hint.
enum class VoiceState : std::uint8_t { Off, Listening, Sending };
std::string chat_input_hint(VoiceState v, unsigned send_after_seconds, std::string_view name);
// Whether the field has something to send.
bool has_text(std::string_view s);

// The tab strip.
struct TabEntry {
  std::string_view label;
  std::uint8_t icon;
};
inline constexpr TabEntry kTabs[5] = {{"Home", 0}, {"Chat", 1}, {"Fun", 2}, {"Tasks", 3}, {"Customize", 4}};
// The page a tab sets when clicked, and whether it is selected on `page`.
std::uint8_t tab_target(std::size_t tab, std::uint8_t page);
bool tab_selected(std::size_t tab, std::uint8_t page);

// Dots of the typing bubble: how far dot k is raised at time t.
float typing_dot_lift(int k, float t);
// The typing dots move in steps, this many a second (smooth to the eye at their three-point lift): the time their
// picture is drawn at, and how long it stands until the next step.
inline constexpr float kTypingDotSteps = 12;
float typing_dots_time(float t);
float typing_dots_next_step_in(float t);

}  // namespace zeppik::ui
