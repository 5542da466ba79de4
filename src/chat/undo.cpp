/*
 * Undoes what a kept card did and recognises typed requests for it. newest_undoable_card finds the
 * card, undo_description words its action and take_back_card carries it out through
 * apply_card_undo. They share the card's `undo`, which is used up once taken back, so a
 * description has to be made before take_back_card runs.
 */
#include "src/chat/undo.h"

#include <variant>

#include "src/chat/text.h"
#include "src/chat/todos.h"

namespace zeppik::chat {

namespace {
// Cards carry an update time where the record has one.
template <typename C>
void stamp(C& card, float run_clock) {
  // Decided at compile time: for a card type without `time` the assignment is dropped instead of
  // failing to build.
  if constexpr (requires { card.time; }) card.time = run_clock;
}
}  // namespace

std::string taken_back_title(std::string title) {
  // The replacements can run in turn because none of the new endings contains a later search text.
  title = replace_all(title, " saved", " taken back");
  title = replace_all(title, " scheduled", " taken back");
  title = replace_all(title, " ticked off", " back on your list");
  title = replace_all(title, " cancelled", " put back");
  return title;
}

bool take_back_card(ChatContext& cx, std::size_t index) {
  auto& cards = cx.chat().cards;
  if (index >= cards.size() || !cards[index].undo) return false;
  // The action leaves the card before it runs, so a second call for the same card stops at the
  // check above.
  const CardUndo undo = std::move(*cards[index].undo);
  cards[index].undo.reset();

  const bool put_back = std::holds_alternative<UndoRestoreReminders>(undo);
  const auto todos_before = cx.block.todos;
  const auto notes_before = cx.block.notes;
  const auto reminders_before = cx.rem().reminders;
  apply_card_undo(cx, undo);
  // Success is judged by comparing with the copies made before the undo: restored reminders must
  // make their list longer, while for other kinds a difference in one of the three lists is
  // enough.
  const bool ok = put_back ? cx.rem().reminders.size() > reminders_before.size()
                           : (cx.block.todos != todos_before || cx.block.notes != notes_before ||
                              cx.rem().reminders != reminders_before);

  if (index < cx.chat().cards.size()) {
    auto& c = cx.chat().cards[index];
    c.title = taken_back_title(std::move(c.title));
    if (ok) {
      c.detail = std::string(put_back ? "Put back" : "Taken back") + ": " + c.detail;
    } else {
      c.detail = std::string(kNothingToTakeBack);
    }
    stamp(c, cx.now);
    c.state = 7;
  }
  return true;
}

std::optional<std::size_t> newest_undoable_card(const ChatState& chat) {
  // Testing before the decrement lets the unsigned index reach 0 without wrapping; an empty list
  // gives none.
  for (std::size_t i = chat.cards.size(); i-- > 0;)
    if (chat.cards[i].undo) return i;
  return std::nullopt;
}

std::string undo_description(const CardUndo& undo) {
  if (const auto* u = std::get_if<UndoRemoveTodo>(&undo)) return "the to-do \"" + u->title + "\"";
  if (const auto* u = std::get_if<UndoRestoreTodo>(&undo)) return "the tick: \"" + u->before.title + "\" is back on your list";
  if (const auto* u = std::get_if<UndoRemoveNote>(&undo)) return "the note \"" + u->text + "\"";
  if (const auto* u = std::get_if<UndoCancelReminder>(&undo)) {
    // The reminder's sign says "Time to <task>!": the task is what was asked for.
    std::string_view task = u->text;
    // 8 is the length of "Time to ", so "Time to stretch!" is described as "stretch".
    if (task.starts_with("Time to ")) task.remove_prefix(8);
    while (!task.empty() && task.back() == '!') task.remove_suffix(1);
    return "the reminder \"" + std::string(task) + "\"";
  }
  return "the cancelling: your reminders are back";
}

bool is_undo_request(std::string_view lower_text) {
  std::string t = to_lower(lower_text);
  Words w = split_message_words(t);
  std::size_t s = 0, e = w.size();
  while (s < e && word_in_list(w[s], {"oops", "no", "oh", "actually", "please", "ok", "okay", "wait", "sorry", "hey",
                                      "zeppik", "um", "erm", "ah", "damn", "whoops"}))
    ++s;
  while (e > s && word_in_list(w[e - 1], {"please", "thanks", "sorry", "now", "zeppik", "again"})) --e;
  // What is left must equal a whole phrase: "oops cancel that please" becomes "cancel that" and
  // matches, but "cancel that meeting" does not. Filler words alone leave an empty core, which
  // matches nothing.
  std::string core;
  for (std::size_t i = s; i < e; ++i) core += (core.empty() ? "" : " ") + std::string(w[i]);
  for (std::string_view p : {"undo", "undo that", "undo it", "undo the last one", "undo the last thing", "cancel that",
                             "cancel it", "cancel the last one", "cancel the last thing", "scratch that", "scrap that",
                             "never mind", "nevermind", "never mind that", "take that back", "take it back",
                             "forget that", "forget i said that", "ignore that", "delete that", "remove that",
                             "i didn't mean that", "i didnt mean that", "didn't mean that", "didnt mean that",
                             "that was a mistake", "reverse that", "revert that", "go back"})
    if (core == p) return true;
  return false;
}

}  // namespace zeppik::chat
