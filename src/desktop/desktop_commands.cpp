#include "src/desktop/desktop_commands.h"

namespace zeppik::desktop {

// Filled by the app fetch from the dock or taskbar (start_dock_fetch, after the activity winds down).
void fetch_dock_app(const chat::cmd::FetchDockApp&) {}

// Filled by the window peek (start_window_peek).
void peek_window(const chat::cmd::PeekWindow&) {}

// Filled by the window climb (start_window_climb).
void climb_window(const chat::cmd::ClimbWindow&) {}

// Filled by the window hop tour (start_window_hopping).
void hop_windows(const chat::cmd::HopWindows&) {}

// Filled by the window push (start_window_push; a refusal gets "Hang on, I'm in the middle of something!").
void push_window(const chat::cmd::PushWindow&) {}

// Filled by the dock-icon prank (start_dock_icon_prank; a refusal gets "Not right now, I'm busy!").
void dock_prank(const chat::cmd::DockPrank&) {}

// Filled by the lasso from home (lasso_command).
void lasso(const chat::cmd::Lasso&) {}

// Filled by the window peek (start_window_peek with no application named).
void start_window_peek() {}

// Filled by the window climb (start_window_climb with the application's name).
void start_window_climb(std::string_view) {}

// Filled by the window push (the kicked window moves at the impact time).
void push_kicked_window(float, float, float, float, std::uint8_t) {}

// Filled by the window lift (start_window_lift).
void lift_window(const chat::cmd::LiftWindow&) {}

// Filled by the window-job step's up request for a lifted window.
void lift_all_the_way(const chat::cmd::LiftAllTheWay&) {}

// Filled by the window jobs (cancel_window_climb, cancel_window_hopping, release_lifted_window, the peek record).
void end_window_jobs() {}

}  // namespace zeppik::desktop
