#pragma once
// The Tasks page and the Home page's task cards inside the app window: their models made from the app state, and
// what they asked for carried out right after the window is drawn (one page action per frame, the state file
// written at once after it).
#include <optional>

#include "src/memory/helpers.h"
#include "src/ui/tasks_page.h"

namespace zeppik {

struct AppState;
namespace ui {
struct AppWindowModel;
struct HomeModel;
struct SettingsModel;
}  // namespace ui

// What the pages drawn in one frame asked for.
struct TasksPagesFrame {
  explicit TasksPagesFrame(std::int64_t now) : clock(now) {}
  FixedWallClock clock;
  std::optional<ui::TasksPageRequests> tasks;
  std::optional<ui::QuickActionRequests> quick;
  std::optional<ui::ReminderFormRequests> home_form;
  bool open_tasks = false;
  std::optional<std::size_t> open_call;  // "Open" in the API calls list of the settings
};

// Installs the Tasks page and the Home page's quick actions, reminder form and agenda into this frame's models.
// The Advanced settings get the list of the to-dos' web calls.
void install_tasks_pages(AppState& app, ui::AppWindowModel& m, ui::HomeModel& home, ui::SettingsModel& settings,
                         TasksPagesFrame& frame);
// Carries out what they asked for.
void carry_out_tasks_pages(AppState& app, TasksPagesFrame& frame);

// A reminder form's requests: its sentence said through the chat (what the user was typing there stays), and its
// change and cancel buttons.
void carry_out_reminder_form(AppState& app, tasks::ReminderForm& form, const ui::ReminderFormRequests& r);

// Focus time from the Home page: above 0 starts it for that many seconds, else stops it; said once it is done.
void toggle_focus_time(AppState& app, float seconds);

}  // namespace zeppik
