#pragma once
// The Tasks page ("My tasks"): the add area with its preview, the to-dos grouped into Today, Upcoming, Anytime and
// Completed, the undo strip, the reminders with the reminder form and the notes; and the Home page's quick
// actions and agenda. Drawing only: every change comes back as a request the program carries out after the page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/chat/state.h"
#include "src/memory/block.h"
#include "src/memory/helpers.h"
#include "src/tasks/page.h"
#include "src/ui/reminder_form.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

struct TasksPageModel {
  PersistentBlock& block;  // to-dos and notes (read while drawing; the typed texts live in `page`)
  tasks::TasksPageState& page;
  const std::vector<chat::Reminder>& reminders;
  bool reply_pending = false;
  const std::vector<chat::ChatLine>& transcript;
  const WallClock& clock;
  float run_clock = 0;
  std::vector<std::string> vault_titles{};  // sorted; empty while the vault is locked
  bool vault_unlocked = false;
};

struct TasksPageRequests {
  tasks::TasksAction action;
  std::optional<std::size_t> cancel_reminder;
  bool undo = false;
  bool add_todo = false;  // the previewed to-do is to be added
  bool add_note = false;
  ReminderFormRequests form;
  bool repaint_soon = false;  // the undo strip is shown: look again in 0.25 s
};

inline constexpr std::string_view kTasksExample = "pay rent friday 5pm";
inline constexpr std::string_view kChatExample = "remind me to call Mom tomorrow";

TasksPageRequests show_tasks_tab(Ui& ui, TasksPageModel& m);

// The web-call editor under a to-do's row; the report is the page action it asks for (close 7, save 9, remove 10).
struct ApiCallEditorModel {
  const Todo& todo;
  tasks::ApiCallEditorState& editor;
  const std::vector<std::string>& vault_titles;
  bool vault_unlocked = false;
};
tasks::TasksAction api_call_editor(Ui& ui, const ApiCallEditorModel& m);
void pick_vault_item(Ui& ui, std::string_view id, std::string& title, const std::vector<std::string>& titles,
                     bool unlocked);
// The "API calls" section of the Advanced settings: the index of a to-do whose call is to be opened.
std::optional<std::size_t> api_calls_section(Ui& ui, const std::vector<Todo>& todos, const chat::LocalNow& now);

// The Home page's quick actions and agenda.
struct QuickActionRequests {
  std::optional<std::uint8_t> open_page;
  bool focus_add = false;
  std::optional<float> focus_seconds;  // 1,500 to start focus time, 0 to stop it
};
QuickActionRequests home_quick_actions(Ui& ui, bool quiet, float quiet_until, float run_clock);
// True when "Open Tasks" was clicked.
bool show_home_agenda(Ui& ui, const std::vector<Todo>& todos, const std::vector<chat::Reminder>& reminders,
                      const chat::LocalNow& now, const WallClock& clock);

}  // namespace zeppik::ui
