/*
 * Applies the rules of a page of to-dos, notes and reminders: it groups and sorts them for
 * display, carries out the one action a frame asks for, and keeps a single delete or forget open
 * to undo. Items are known by their position in the list, so the views hold indices and an action
 * that erases an item also closes editors whose index could now mean another one. The cached views
 * compare keys of the list with those they were built from and rebuild only on a difference.
 * carry_out_tasks_action fills the undo slot, undo_still_shown empties it when its time is up, and
 * undo_pending puts the item back.
 */
#include "src/tasks/page.h"

#include <algorithm>

#include "src/base/text.h"
#include "src/chat/reminders.h"
#include "src/chat/todos.h"
#include "src/web/web_call.h"

namespace zeppik::tasks {

TodoGroup todo_group(const Todo& t, const CalendarDate& today) {
  if (t.done) return kCompletedGroup;
  if (!t.date) return kAnytimeGroup;
  if (chat::date_before(today, *t.date)) return kUpcomingGroup;
  return kTodayGroup;
}

std::vector<std::size_t> todo_group_indices(const std::vector<Todo>& todos, TodoGroup group, const CalendarDate& today) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < todos.size(); ++i)
    if (todo_group(todos[i], today) == group) out.push_back(i);
  return out;
}

void sort_in_todo_order(std::vector<std::size_t>& indices, const std::vector<Todo>& todos) {
  std::stable_sort(indices.begin(), indices.end(),
                   [&](std::size_t a, std::size_t b) { return chat::todo_order(todos[a], todos[b]); });
}

GroupedTodos group_todos(const std::vector<Todo>& todos, const CalendarDate& today) {
  GroupedTodos g;
  for (std::size_t i = 0; i < todos.size(); ++i) {
    const Todo& t = todos[i];
    g.groups[todo_group(t, today)].push_back(i);
    if (!t.done) {
      ++g.open;
      // Overdue to-dos count as due: with today the 10th, open ones dated the 8th and the 10th
      // count and one dated the 11th does not.
      if (t.date && !chat::date_before(today, *t.date)) ++g.due;
    }
  }
  for (auto& members : g.groups) sort_in_todo_order(members, todos);
  return g;
}

const GroupedTodos& GroupCache::get(const std::vector<Todo>& todos, std::uint64_t revision, const CalendarDate& today) {
  const auto placing = [&](std::size_t i) { return Placing{todos[i].done, todos[i].date, todos[i].time}; };
  // A new day regroups even an untouched list, since Today and Upcoming depend on it. With 200
  // to-dos and the same revision a call checks 64 keys, so a change made without a revision is
  // found within four calls. The returned reference shows the new grouping after a rebuild, so
  // indices copied from it earlier may be stale.
  if (day_ == today && seen_.still_same(todos.size(), revision, placing)) return grouped_;
  grouped_ = group_todos(todos, today);
  seen_.remember(todos.size(), revision, placing);
  day_ = today;
  ++rebuilds_;
  return grouped_;
}

std::string tasks_subtitle(std::size_t open, std::size_t due) {
  if (open == 0) return "Nothing to do. Nice!";
  std::string s = std::to_string(open) + " to do";
  if (due > 0) s += " \u00b7 " + std::to_string(due) + " due today";
  return s;
}

std::string undo_strip_text(const PendingTaskUndo& u) {
  if (const Todo* t = std::get_if<Todo>(&u.item)) return "Deleted \"" + t->title + "\"";
  return "Forgot \"" + std::get<std::string>(u.item) + "\"";
}

// The editor works on its own copy, so closing it leaves the to-do as it was; only save_call
// writes the call back. An index past the end also opens a new call, which save_call later drops.
ApiCallEditorState open_api_call_editor(const std::vector<Todo>& todos, std::size_t index) {
  ApiCallEditorState e;
  e.todo_index = index;
  if (index < todos.size() && todos[index].api_call) {
    e.working = clone_api_call(*todos[index].api_call);
  } else {
    e.working = ApiCall{};
    e.working.method = ApiMethod::Post;
  }
  return e;
}

namespace {

template <typename T>
void insert_at(std::vector<T>& list, std::size_t index, T item) {
  // The list may have shrunk since the index was taken, and an iterator past its end is undefined.
  // Index 5 in a list of 2 becomes 2, the end.
  const std::size_t at = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

std::string trimmed(std::string_view s) { return std::string(base::trim_unicode(s)); }

}  // namespace

// An early return leaves acted false, so nothing is saved or repainted for an action that no
// longer fits the lists. Indices are checked here because the action is carried out after the
// frame that asked for it was drawn.
ActionOutcome carry_out_tasks_action(TasksPageState& page, chat::ChatContext& cx, const TasksAction& a) {
  ActionOutcome out;
  if (a.none()) return out;
  std::vector<Todo>& todos = cx.block.todos;
  std::vector<std::string>& notes = cx.block.notes;
  // Holds for the to-do list only; note actions check their index against notes.
  const bool todo_ok = a.index < todos.size();
  switch (a.code) {
    case act::tick:
      if (!todo_ok) return out;
      chat::complete_todo_with_cheer(cx, a.index);
      break;
    case act::untick:
      if (!todo_ok) return out;
      todos[a.index].done = false;
      break;
    case act::remove_todo:
      if (!todo_ok) return out;
      page.api_editor.reset();
      // The copy must be taken before the erase. There is one undo slot, so a second delete or
      // forget within the 8 seconds replaces the first, which can then no longer be undone.
      page.undo = PendingTaskUndo{todos[a.index], a.index, cx.now + 8.0f};
      todos.erase(todos.begin() + static_cast<std::ptrdiff_t>(a.index));
      // The erase moves later to-dos down by one: after removing index 2, an editor open on index
      // 3 would save its text into the wrong to-do.
      page.editor.reset();
      break;
    case act::forget_note:
      if (a.index >= notes.size()) return out;
      page.undo = PendingTaskUndo{notes[a.index], a.index, cx.now + 8.0f};
      notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(a.index));
      page.editor.reset();
      break;
    case act::clear_completed:
      chat::clear_done_todos(todos);
      page.editor.reset();
      // Clearing can shift the remaining to-dos, so both editors close rather than keep an old
      // index.
      page.api_editor.reset();
      break;
    case act::start_edit: {
      const bool note = a.flag == 1;
      if (note ? a.index >= notes.size() : !todo_ok) return out;
      page.editor = TaskEditor{a.index, note, note ? notes[a.index] : todos[a.index].title};
      break;
    }
    case act::save_edit: {
      if (!page.editor) return out;
      // The editor is moved out before the reset, which would destroy its text.
      const TaskEditor e = std::move(*page.editor);
      page.editor.reset();
      const std::string text = trimmed(e.text);
      // Empty text keeps the old title or note; the editor still closes and the action counts as
      // done.
      if (!text.empty()) {
        if (e.note && e.index < notes.size()) notes[e.index] = text;
        if (!e.note && e.index < todos.size()) todos[e.index].title = text;
      }
      break;
    }
    case act::cancel_edit:
      page.editor.reset();
      page.api_editor.reset();
      break;
    case act::open_call:
      if (!todo_ok) return out;
      page.api_editor = open_api_call_editor(todos, a.index);
      break;
    case act::save_call: {
      if (!page.api_editor) return out;
      ApiCallEditorState e = std::move(*page.api_editor);
      page.api_editor.reset();
      // Trimmed before the check, so that what is checked is what gets stored.
      e.working.url = trimmed(e.working.url);
      e.working.url_vault_item = trimmed(e.working.url_vault_item);
      if (e.todo_index >= todos.size()) return out;
      if (std::optional<std::string> problem = web::check_api_call(e.working)) {
        e.message = *problem;
        // A failed check puts the editor back with the trimmed texts and the message. The to-do
        // keeps its old call and no test run is asked for, though acted still becomes true and
        // brings the repaint.
        page.api_editor = std::move(e);
        break;
      }
      todos[e.todo_index].api_call = e.working;
      if (a.flag == 1) out.run_call_of = todos[e.todo_index].title;
      break;
    }
    case act::remove_call:
      if (!todo_ok) return out;
      todos[a.index].api_call.reset();
      page.api_editor.reset();
      break;
    default:
      return out;
  }
  out.acted = true;
  return out;
}

bool undo_pending(TasksPageState& page, PersistentBlock& block) {
  if (!page.undo) return false;
  // Emptying the slot before the insert makes an undo work once. The expiry is not looked at here;
  // undo_still_shown is what ends the offer.
  PendingTaskUndo u = std::move(*page.undo);
  page.undo.reset();
  if (Todo* t = std::get_if<Todo>(&u.item))
    insert_at(block.todos, u.index, std::move(*t));
  else
    insert_at(block.notes, u.index, std::move(std::get<std::string>(u.item)));
  return true;
}

bool undo_still_shown(TasksPageState& page, float run_clock) {
  if (!page.undo) return false;
  // The run clock must be the one cx.now is read from, since the expiry was stamped with it. A
  // delete at 100 is still offered at 108 and dropped after that.
  if (run_clock > page.undo->expires) {
    page.undo.reset();
    return false;
  }
  return true;
}

AddPreview add_preview(std::string_view typed, const chat::LocalNow& now) {
  AddPreview p;
  // The same parser as in add_previewed_todo, so for the same text and time the preview shows the
  // to-do that will be added. The hint stands in both when nothing parses and when the to-do has
  // no due text.
  p.todo = chat::todo_from_text(typed, now);
  std::optional<std::string> due;
  if (p.todo) due = chat::describe_todo_due(*p.todo, now);
  if (due) {
    p.line = "Due " + *due + ".";
  } else {
    p.line = std::string(kAddHintLine);
  }
  return p;
}

bool add_previewed_todo(std::vector<Todo>& todos, std::string& add_text, const chat::LocalNow& now) {
  std::optional<Todo> t = chat::todo_from_text(add_text, now);
  // A failed parse leaves the typed text in the field.
  if (!t) return false;
  todos.push_back(std::move(*t));
  add_text.clear();
  return true;
}

bool add_note_from_field(std::vector<std::string>& notes, std::string& note_text) {
  if (base::trim_unicode(note_text).empty()) return false;
  std::string text = std::move(note_text);
  // A moved-from string has no specified content, so the field is cleared explicitly. It is empty
  // from here on even when add_note returns false.
  note_text.clear();
  return chat::add_note(notes, base::trim_unicode(text));
}

std::optional<std::string> cancel_reminder_at(std::vector<chat::Reminder>& reminders, std::size_t index,
                                              const WallClock& clock) {
  if (index >= reminders.size()) return std::nullopt;
  // The label is read before the erase, which would leave the index on another reminder or past
  // the end.
  const std::string label = chat::describe_due_time(reminders[index], clock).first;
  reminders.erase(reminders.begin() + static_cast<std::ptrdiff_t>(index));
  return "Cancelled: " + label;
}

std::vector<std::size_t> reminders_by_due(const std::vector<chat::Reminder>& reminders) {
  std::vector<std::size_t> order(reminders.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return reminders[a].due < reminders[b].due; });
  return order;
}

const std::vector<std::size_t>& ReminderOrder::get(const std::vector<chat::Reminder>& reminders, std::uint64_t revision) {
  // Only due times are compared, so editing a reminder's text keeps the order already made.
  const auto due = [&](std::size_t i) { return reminders[i].due; };
  if (dues_.still_same(reminders.size(), revision, due)) return order_;
  order_ = reminders_by_due(reminders);
  dues_.remember(reminders.size(), revision, due);
  ++rebuilds_;
  return order_;
}

// A past date is overdue whatever its time; today's date needs a time strictly before now. At
// 15:00:00 exactly, a to-do for 15:00 is not overdue yet, and one for today without a time does
// not become overdue until tomorrow.
bool todo_overdue(const Todo& t, const chat::LocalNow& now) {
  if (t.done || !t.date) return false;
  if (chat::date_before(*t.date, now.date)) return true;
  if (!(*t.date == now.date) || !t.time) return false;
  return t.time->seconds < now.time.seconds || (t.time->seconds == now.time.seconds && t.time->nanos < now.time.nanos);
}

}  // namespace zeppik::tasks
