#pragma once
// The executor's work for the app window's requests, and the welcome steps on the Home page.
#include <optional>

#include "src/app/app_state.h"
#include "src/ui/reminder_form.h"
#include "src/ui/welcome_steps.h"

namespace zeppik {

namespace ui {
struct HomeModel;
}

// The welcome steps show again, from the first, on the Home page.
void restart_welcome(AppState& app);
// At start: while the welcome is on (a first start, or one not finished), the app window opens on Home, where its
// card is, at its first step.
void open_on_welcome_at_start(AppState& app);
// The welcome ends: it is not shown again until asked for, the modes need no introduction, and the closing line
// is said ("Okay! ..." when it was skipped).
void finish_welcome(AppState& app, bool skipped);

// What the welcome card asked for in one frame.
struct WelcomeFrame {
  std::optional<ui::WelcomeResults> results;
  std::optional<ui::ReminderFormRequests> form;
};
// While the welcome is on: its card goes into the Home page of this frame.
void install_welcome_card(AppState& app, ui::HomeModel& home, WelcomeFrame& frame);
// After the page: the reminder form's requests, then focus, the next step, a chosen mode, keep or skip.
void carry_out_welcome(AppState& app, WelcomeFrame& frame);

}  // namespace zeppik
