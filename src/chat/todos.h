#pragma once
// To-dos and notes as the chat asks for them, with their kept cards, and the small text pieces around them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/dates.h"
#include "src/chat/state.h"

namespace zeppik::chat {

std::optional<Todo> todo_from_text(std::string_view words, const LocalNow& now);
void add_todo(ChatContext& cx, std::string_view words);
void save_todo_from_chat(ChatContext& cx, std::size_t index);
std::optional<std::string> tick_off_todo(ChatContext& cx, std::string_view words);
void complete_todo_with_cheer(ChatContext& cx, std::size_t index);
// A list said aloud names at most this many items; a longer one is said as its count and its first three
// (`long_list_line`), and the Tasks page shows it whole.
inline constexpr std::size_t kListSaidWhole = 5;
inline constexpr std::size_t kListFirstItems = 3;
// "<count words>; the first three are <items> — the Tasks page has them all."
std::string long_list_line(std::string_view count_words, const std::vector<std::string>& first_items);
std::string list_todos_reply(const std::vector<Todo>& todos, const LocalNow& now);
std::string due_soon_reply(const std::vector<Todo>& todos, const LocalNow& now);
// False when nothing was kept (an empty note).
bool add_note(std::vector<std::string>& notes, std::string_view text);
std::string list_notes_reply(const std::vector<std::string>& notes);
bool forget_note(std::vector<std::string>& notes, std::string_view words);

// What the executor does for the to-do and note commands, with their lines and cards.
void run_add_todo(ChatContext& cx, std::string_view words);
void run_tick_off_todo(ChatContext& cx, std::string_view words);
void run_add_note(ChatContext& cx, std::string_view text);
void run_forget_note(ChatContext& cx, std::string_view words);
// Takes back what a kept card did.
void apply_card_undo(ChatContext& cx, const CardUndo& undo);

// The list's everyday wording, read from a lower-case clause. Each gives the item's words as typed (not yet
// cleaned), or none.
// "add X to my list", "stick X on the to-do list", "add to my tasks: X", "to my list add X".
std::optional<std::string> todo_add_words(std::string_view text);
// "cross X off", "strike X off my list", "tick off X", "mark X as done", "i've finished X".
std::optional<std::string> todo_tick_words(std::string_view text);
// "remove X from my list", "get rid of X on my list", "take X off my to-dos".
std::optional<std::string> todo_removal_words(std::string_view text);
// "X is done", "X's finished": a statement that counts only when X is on the list.
std::optional<std::string> todo_done_statement_words(std::string_view text);
// "what's left on my list", "what do i have on today", "show me my to-dos".
bool asks_for_todo_list(std::string_view text);
// The words of a clause without the courtesy around them ("please", "thanks", "for me") and closing marks.
std::string_view without_courtesy(std::string_view text);
// The open to-do that a removal or a statement names, by its index in the list.
std::optional<std::size_t> open_todo_named(const std::vector<Todo>& todos, std::string_view words);

// Small pieces.
std::string printable_prefix(std::string_view text, std::size_t n);
std::string suggest_add_to_list(std::string_view typed);
// The reminder form's sentence: 0 "in 20 minutes", 1 "in 1 hour", otherwise "at 5pm".
std::string remind_me_text(std::string_view what, unsigned when_choice);
std::vector<std::string> todo_labels(const std::vector<std::size_t>& indices, const std::vector<Todo>& todos,
                                     const LocalNow& now);
std::optional<std::size_t> find_todo_by_words(const std::vector<std::size_t>& indices, const std::vector<Todo>& todos,
                                              std::string_view words);
std::vector<std::string> collect_upcoming_todos(const std::vector<Todo>& todos, const LocalNow& now);
void clear_done_todos(std::vector<Todo>& todos);
std::string count_with_commas(std::uint64_t count);
std::vector<std::string> numbered_item_lines(const std::vector<std::string>& paths, std::uint64_t first);

}  // namespace zeppik::chat
