#pragma once
// The executor's calls into the window jobs on other applications' windows, the Dock, and the Dock.
#include <cstdint>
#include <string_view>

#include "src/chat/command.h"

namespace zeppik::desktop {

void fetch_dock_app(const chat::cmd::FetchDockApp& c);
void peek_window(const chat::cmd::PeekWindow& c);
void climb_window(const chat::cmd::ClimbWindow& c);
void hop_windows(const chat::cmd::HopWindows& c);
void push_window(const chat::cmd::PushWindow& c);
void dock_prank(const chat::cmd::DockPrank& c);
void lasso(const chat::cmd::Lasso& c);
void lift_window(const chat::cmd::LiftWindow& c);
void lift_all_the_way(const chat::cmd::LiftAllTheWay& c);
// Desktop life's own starts of the window acts: a peek at any window (the stroll), a climb of the named
// application's window (the climb-back and left-window memories).
void start_window_peek();
void start_window_climb(std::string_view app_name);
// The window that a kick struck at (x, y) is pushed by dx at the impact time `at` (run clock); kind 1 is the flying
// kick.
void push_kicked_window(float x, float y, float dx, float at, std::uint8_t kind);
// A window peek, a window climb and a hop tour end, and a lifted window is let go (before a run or a walk).
void end_window_jobs();

}  // namespace zeppik::desktop
