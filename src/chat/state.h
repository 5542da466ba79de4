#pragma once
// The chat engine's state record (transcript, cards, pending reply, conversation memory), the live reminders, and
// the context every chat and task operation works in. The app state embeds one `ChatEngineState`; what belongs to
// other parts of the program is reached through `ChatHost`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/chat/command.h"
#include "src/memory/block.h"
#include "src/memory/helpers.h"

namespace zeppik::chat {

class PlayCatalogues;
struct SmallTalkScene;

struct ChatLine {
  std::uint32_t who = 0;  // 0 the character, 1 the user
  std::string text;
  friend bool operator==(const ChatLine&, const ChatLine&) = default;
};

inline constexpr std::size_t kTranscriptCap = 300;
// The chat keeps at most this many cards; a new one pushes out the oldest.
inline constexpr std::size_t kCardCap = 30;

// What the Undo of a kept card takes back.
struct UndoRemoveTodo { std::string title; };
struct UndoRestoreTodo { Todo before; Todo after; };
struct UndoRemoveNote { std::string text; };
struct UndoCancelReminder { std::string text; std::int64_t due = 0; };
struct UndoRestoreReminders { std::vector<SavedReminder> reminders; };
using CardUndo = std::variant<UndoRemoveTodo, UndoRestoreTodo, UndoRemoveNote, UndoCancelReminder, UndoRestoreReminders>;

struct ChatCard {
  std::string key;
  std::string title;
  std::string detail;
  std::uint8_t state = 0;
  std::uint32_t line_index = 0;  // the number of transcript lines before it (it is drawn after that many)
  std::optional<CardUndo> undo;
  std::string answer;  // a web call's answer, shown under the card; empty for none
  // A kept card ("Saved", "Scheduled") whose item has not reached the file yet: while saving fails it shows
  // "Didn't work", and its own state comes back once a save lands.
  bool written = false;
  std::optional<std::uint8_t> state_once_saved;
};

struct PendingReply {
  std::string text;
  float due = 0;
  std::vector<Command> commands;
};

struct AwaitingWhosThere {};
struct AwaitingNameWho { std::uint32_t joke = 0; };
struct UserKnocked {};
struct UserGaveName { std::string name; };
using KnockKnockState = std::variant<std::monostate, AwaitingWhosThere, AwaitingNameWho, UserKnocked, UserGaveName>;

struct PendingRiddle {
  std::uint32_t index = 0;
  bool tried = false;
};

// The kinds of question the character asks and waits on a yes or no for (the kind byte of PendingQuestion).
namespace question_kinds {
enum QuestionKind : std::uint8_t {
  mood = 0,            // how the user feels: the answer is a mood entry
  gratitude = 1,       // what the user is grateful for: the answer goes into the gratitude journal
  reveal_file = 2,     // show a file in the file manager (the path in `text`)
  meeting_link = 3,    // open a meeting link (the link in `text`)
  busy_command = 4,    // run a command after all, though the character is busy (the boxed `command`)
  happy_dance = 6,     // a happy dance
  break_reminder = 7,  // a reminder to take a break in 10 minutes
  joke = 8,            // a joke
  trick = 9,           // a trick (the window kick)
  which_window = 10,   // which of two programs a window command meant (the names in `choices`)
};
}  // namespace question_kinds
using question_kinds::QuestionKind;

// A question the character asked.
struct PendingQuestion {
  std::uint8_t kind = question_kinds::mood;  // a QuestionKind
  std::string text;                       // the path or the link of kinds 2 and 3
  std::optional<BoxedCommand> command;    // kind 4
  // Kind 10: the programs' names, and for each the command that acts on that program's window alone.
  std::vector<std::string> choices{};
  std::vector<BoxedCommand> choice_commands{};
};

struct ChatState {
  std::vector<ChatLine> transcript;
  std::uint64_t character_lines_said = 0;  // every line of the character's ever pushed, kept or trimmed since
  std::uint64_t user_lines_sent = 0;       // the same for the user's lines
  std::uint64_t lines_pushed = 0;          // every line ever pushed, kept or trimmed since
  std::vector<ChatCard> cards;
  std::optional<PendingReply> pending_reply;
  std::string input;
  bool input_focus_request = false;
  std::string last_message;
  bool hold_still = false;
  float talk_until = 0;
  float quiet_after_talk = 0;
  float smile_until = 0;
  KnockKnockState game;
  std::optional<PendingRiddle> riddle;
  std::optional<PendingQuestion> question;
  std::uint32_t joke_counter = 0;
  std::uint32_t fact_counter = 0;  // the next fun fact, for as long as the program runs
  std::vector<Command> last_commands;
};

enum class ReminderKind : std::uint8_t { Plain = 0, Work = 1, Break = 2 };

struct Reminder {
  std::string text;
  std::int64_t due = 0;  // wall clock, Unix seconds
  float start = 0;       // run clock
  float end = 0;         // run clock
  ReminderKind kind = ReminderKind::Plain;
  // Set for a clock time ("at 3 pm"): it falls due when the wall clock reaches `due`. A timer ("in 10 minutes", the
  // work cycle) falls due when the run clock, which counts a suspend, reaches `end`, whatever the wall clock does.
  bool at_clock_time = false;
  friend bool operator==(const Reminder&, const Reminder&) = default;
};

struct FollowUp {
  std::uint8_t kind = 0;
  std::uint8_t sub = 0;
  friend bool operator==(const FollowUp&, const FollowUp&) = default;
};

struct ReminderState {
  std::vector<Reminder> reminders;
  std::optional<std::string> last_fired_reminder;
  std::optional<std::string> waiting_sign_text;
  std::vector<FollowUp> follow_up_activities;
  float last_water_nudge = 0;
  float last_stand_nudge = 0;
  bool reminders_restored = false;
};

struct ChatEngineState {
  ChatState chat;
  ReminderState reminders;
};

// What the chat and the tasks need of the rest of the program. Every operation is the host's to carry out: a host
// that leaves one out does not compile, so no part of the chat does nothing in silence.
class ChatHost {
 public:
  virtual ~ChatHost() = default;
  // Bubble, transcript line (who 0) and speech.
  virtual void say_line(std::string_view text) = 0;
  // Bubble and speech only, when the character is shown and not quiet.
  virtual void say_casually(std::string_view text) = 0;
  // A system sound, unconditionally.
  virtual void play_sound(std::string_view name, float volume) = 0;
  // A sound effect under the program's sound rules.
  virtual void play_effect(std::string_view name, float volume) = 0;
  virtual bool focus_session() const = 0;
  virtual bool meeting() const = 0;
  // Carry a fired reminder to the window in use, or at least out of the desk or home.
  virtual void bring_character_to_user() = 0;
  // A quirk of this kind (10: the jump of joy) when the character is free for one.
  virtual void play_quirk(std::uint8_t kind) = 0;
  // Chat entry.
  virtual void sign_in_from_chat(std::string_view site) = 0;
  virtual void open_vault_window() = 0;
  virtual void desk_screen_text(std::string_view text, bool user) = 0;
  virtual void stop_driving() = 0;
  // A reply was scheduled with this thinking delay: settle the current activity and the idle timers.
  virtual void reply_scheduled(float delay) = 0;
  // Reply brain.
  // The Sharpshooter waits at a save-changes dialog for the user's answer.
  virtual bool save_dialog_waiting() const = 0;
  // The answer a message gives that dialog (answer_while_waiting gives the usual one).
  virtual std::optional<SaveDialogAnswer> save_dialog_answer(std::string_view words) = 0;
  virtual std::optional<WebCallRequest> parse_api_call_phrase(std::string_view message,
                                                              const std::vector<std::string>& titles) = 0;
  virtual std::string add_mood_entry(std::uint8_t mood) = 0;
  virtual void add_journal_entry(std::string_view text) = 0;
  // Runs the system's open tool with these arguments ("-R" and a path reveals it), without waiting; false when it
  // could not be started or the target was refused.
  virtual bool open_with_system(const std::vector<std::string>& args) = 0;
  // The names of the saved window setups.
  virtual std::vector<std::string> setup_names() const = 0;
  // What the games, sports, rides and weather catalogues offer the chat.
  virtual const PlayCatalogues& play_catalogues() const = 0;
  // What small talk may say about the screen and the character right now.
  virtual SmallTalkScene small_talk_scene() const = 0;
};

// The usual answer to the save-changes dialog: while the host says one waits, the message's words read as an answer.
std::optional<SaveDialogAnswer> answer_while_waiting(const ChatHost& host, std::string_view words);

// Everything a chat or task operation works on, for one call.
struct ChatContext {
  ChatEngineState& engine;
  PersistentBlock& block;
  std::uint64_t& rng;
  float now;  // run clock
  const WallClock& clock;
  ChatHost& host;

  ChatState& chat() { return engine.chat; }
  ReminderState& rem() { return engine.reminders; }
  float draw() { return next_random_state(rng); }
  static float next_random_state(std::uint64_t& x);
};

// Wall clock in Unix seconds, 0 before 1970.
std::int64_t wall_seconds(const WallClock& clock);

// Appends a line and keeps the transcript at 300, dropping the cards of removed lines.
void push_chat_line(ChatState& chat, std::uint32_t who, std::string text);
void retain_cards_after_trim(ChatState& chat, std::size_t removed);
// A kept card after the transcript lines there are now.
void add_kept_card(ChatState& chat, std::string title, std::uint8_t state, std::string detail, std::optional<CardUndo> undo);
// After each save check: the kept cards say what the file really holds.
void cards_follow_save(ChatState& chat, bool saving_fails);

}  // namespace zeppik::chat
