#pragma once
// The executor's calls into the window jobs on other applications' windows, the Dock, the file search and the accessibility settings.
#include "src/chat/command.h"

namespace zeppik::desktop {

void fetch_dock_app(const chat::cmd::FetchDockApp& c);
void peek_window(const chat::cmd::PeekWindow& c);
void climb_window(const chat::cmd::ClimbWindow& c);
void hop_windows(const chat::cmd::HopWindows& c);
void push_window(const chat::cmd::PushWindow& c);
void dock_prank(const chat::cmd::DockPrank& c);
void lasso(const chat::cmd::Lasso& c);
void window_kick(const chat::cmd::WindowKick& c);
void lift_window(const chat::cmd::LiftWindow& c);
void lift_all_the_way(const chat::cmd::LiftAllTheWay& c);
void find_file(const chat::cmd::FindFile& c);
void open_found_file(const chat::cmd::OpenFoundFile& c);
void open_accessibility_settings(const chat::cmd::OpenAccessibilitySettings& c);
// A window peek, a window climb and a hop tour end, and a lifted window is let go (before a run or a walk).
void end_window_jobs();

}  // namespace zeppik::desktop
