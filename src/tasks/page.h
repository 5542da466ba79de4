#pragma once
// The Tasks page's own records and rules: the groups a to-do falls in, the one action a frame asks for and how it
// is carried out, the undo of a delete or forget, the inline editor and the web-call editor's state. Drawing lives
// in src/ui/tasks_page.*; everything here runs on the interface thread.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/chat/dates.h"
#include "src/chat/state.h"
#include "src/memory/todo.h"
#include "src/tasks/reminder_form.h"

namespace zeppik::tasks {

enum TodoGroup : std::uint8_t { kTodayGroup = 0, kUpcomingGroup = 1, kAnytimeGroup = 2, kCompletedGroup = 3 };
inline constexpr std::string_view kTodoGroupNames[4] = {"Today", "Upcoming", "Anytime", "Completed"};

// Completed when done; else Anytime without a date, Upcoming after today, Today otherwise (overdue included).
TodoGroup todo_group(const Todo& t, const CalendarDate& today);
// The indices of the group's to-dos, ascending.
std::vector<std::size_t> todo_group_indices(const std::vector<Todo>& todos, TodoGroup group, const CalendarDate& today);
// Stable sort into the to-do order: by date (undated first), all-day before timed, then by time.
void sort_in_todo_order(std::vector<std::size_t>& indices, const std::vector<Todo>& todos);

struct GroupedTodos {
  std::array<std::vector<std::size_t>, 4> groups;  // each in the to-do order
  std::size_t open = 0;                            // not done
  std::size_t due = 0;                             // open with a date on or before today
};
GroupedTodos group_todos(const std::vector<Todo>& todos, const CalendarDate& today);

// What a cached view of a list was made from, one key an item, and how it is checked a frame: in full when the
// list's revision, length or day moved; otherwise a slice of the keys a frame, so that a change made without a
// revision is still found within a few frames while an unchanged list costs the same whatever its length.
template <typename Key>
class ListKeys {
 public:
  static constexpr std::size_t kSlice = 64;
  // True when the keys still match: `key(i)` is item i's key now.
  template <typename KeyOf>
  bool still_same(std::size_t size, std::uint64_t revision, const KeyOf& key) {
    if (!valid_ || size != keys_.size()) return false;
    if (revision != revision_) {
      for (std::size_t i = 0; i < size; ++i)
        if (!(keys_[i] == key(i))) return false;
      revision_ = revision;
      return true;
    }
    for (std::size_t n = 0; n < std::min(kSlice, size); ++n) {
      if (next_ >= size) next_ = 0;
      if (!(keys_[next_] == key(next_))) return false;
      ++next_;
    }
    return true;
  }
  template <typename KeyOf>
  void remember(std::size_t size, std::uint64_t revision, const KeyOf& key) {
    keys_.clear();
    keys_.reserve(size);
    for (std::size_t i = 0; i < size; ++i) keys_.push_back(key(i));
    revision_ = revision;
    next_ = 0;
    valid_ = true;
  }
  void forget() { valid_ = false; }

 private:
  std::vector<Key> keys_;
  std::uint64_t revision_ = 0;
  std::size_t next_ = 0;
  bool valid_ = false;
};

// The grouping of the last list seen: regrouped and resorted only when the list or the day changed. `revision` is
// the list's revision (raised by the operations that change it).
class GroupCache {
 public:
  const GroupedTodos& get(const std::vector<Todo>& todos, std::uint64_t revision, const CalendarDate& today);
  std::uint64_t rebuilds() const { return rebuilds_; }

 private:
  // What the groups were made from: of each to-do, what decides its group and its place (its text does not).
  struct Placing {
    bool done = false;
    std::optional<CalendarDate> date;
    std::optional<TimeOfDay> time;
    bool operator==(const Placing&) const = default;
  };
  ListKeys<Placing> seen_;
  CalendarDate day_{};
  GroupedTodos grouped_;
  std::uint64_t rebuilds_ = 0;
};

// "Nothing to do. Nice!", "3 to do", "3 to do · 2 due today".
std::string tasks_subtitle(std::size_t open, std::size_t due);

// The one action a frame's widgets ask of the page; carried out after the page is drawn.
struct TasksAction {
  std::uint8_t code = 255;  // 255: nothing
  std::uint8_t flag = 0;
  std::size_t index = 0;
  bool none() const { return code == 255; }
  friend bool operator==(const TasksAction&, const TasksAction&) = default;
};
namespace act {
inline constexpr std::uint8_t tick = 0, untick = 1, remove_todo = 2, forget_note = 3, clear_completed = 4,
                              start_edit = 5, save_edit = 6, cancel_edit = 7, open_call = 8, save_call = 9,
                              remove_call = 10;
}

struct TaskEditor {
  std::size_t index = 0;
  bool note = false;
  std::string text;
  bool focus_taken = false;  // the field took the keyboard focus when it opened
};

struct PendingTaskUndo {
  std::variant<Todo, std::string> item;  // a deleted to-do or a forgotten note
  std::size_t index = 0;
  float expires = 0;  // run clock
};
// "Deleted "pay rent"" or "Forgot "the key is under the mat"".
std::string undo_strip_text(const PendingTaskUndo& u);

// The web-call editor of one to-do.
struct ApiCallEditorState {
  ApiCall working;
  std::size_t todo_index = 0;
  std::string message;  // the last failed check
};
// A copy of the to-do's call, or a new POST call with every text empty.
ApiCallEditorState open_api_call_editor(const std::vector<Todo>& todos, std::size_t index);

// Row heights of a long group, so rows out of sight are stepped over in one go.
struct RowHeights {
  std::vector<float> height;  // per row of the group
  std::vector<float> prefix;  // prefix[i]: the height of rows before i (separators included)
  bool dirty = true;
};

// The reminders in due order, sorted again only when their due times change.
class ReminderOrder {
 public:
  const std::vector<std::size_t>& get(const std::vector<chat::Reminder>& reminders, std::uint64_t revision);
  std::uint64_t rebuilds() const { return rebuilds_; }

 private:
  ListKeys<std::int64_t> dues_;  // the due times the order was made from, in list order
  std::vector<std::size_t> order_;
  std::uint64_t rebuilds_ = 0;
};

// Everything the page keeps for the run (nothing of it is saved).
struct TasksPageState {
  std::optional<TaskEditor> editor;
  std::optional<PendingTaskUndo> undo;
  std::optional<ApiCallEditorState> api_editor;
  std::string add_text;
  std::string note_text;
  bool focus_add = false;             // put the typing cursor in the add field
  bool focus_add_next = false;        // again after an add, in the next frame
  bool focus_note_next = false;
  ReminderForm tasks_form;
  ReminderForm home_form;
  std::optional<float> home_focus_request;  // seconds: toggle focus time with it
  GroupCache groups;
  std::array<RowHeights, 4> rows;
  ReminderOrder reminder_order;
  RowHeights reminder_rows;
  RowHeights note_rows;
};

// What carrying out an action left for the program to do.
struct ActionOutcome {
  bool acted = false;                       // the state file is written at once and a repaint asked for
  std::optional<std::string> run_call_of;   // the title of a to-do whose call runs now as a test
};

// Carries out the frame's action over the to-dos and notes. `cx` gives the cheer of a tick-off and the date.
ActionOutcome carry_out_tasks_action(TasksPageState& page, chat::ChatContext& cx, const TasksAction& a);
// Undo of the pending delete or forget: back at its old index (at the end when the list got shorter).
bool undo_pending(TasksPageState& page, PersistentBlock& block);
// Drops an undo whose time is up; true while one is shown.
bool undo_still_shown(TasksPageState& page, float run_clock);

// The add field's preview: the to-do the typed words give and its "Due ..." line (or the hint).
struct AddPreview {
  std::optional<Todo> todo;
  std::string line;
};
inline constexpr std::string_view kAddHintLine =
    "Days, times and repeats are understood: \"every monday\", \"tomorrow 3pm\".";
AddPreview add_preview(std::string_view typed, const chat::LocalNow& now);
// Appends the previewed to-do and empties the field; false when there is nothing to add.
bool add_previewed_todo(std::vector<Todo>& todos, std::string& add_text, const chat::LocalNow& now);
// Takes the note text out of the field and keeps it; false for white space only.
bool add_note_from_field(std::vector<std::string>& notes, std::string& note_text);

// Cancelling a reminder from the page: removed, and the line to say ("Cancelled: " and its label).
std::optional<std::string> cancel_reminder_at(std::vector<chat::Reminder>& reminders, std::size_t index,
                                              const WallClock& clock);
// The reminders' indices by due time, earliest first; equal times keep list order.
std::vector<std::size_t> reminders_by_due(const std::vector<chat::Reminder>& reminders);

// Overdue: not done, dated before today, or today with a time earlier than now.
bool todo_overdue(const Todo& t, const chat::LocalNow& now);

}  // namespace zeppik::tasks
