#pragma once
// The character's right-click menu: its rows from the app state, its place beside the pointer, its window in the
// pass and what each row does.
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/ui/context_menu.h"

namespace zeppik {

struct AppState;
class PassHost;

// The action of each row.
enum MenuAction : std::uint8_t {
  kMenuCompanionMode = 0, kMenuWorkMode = 1, kMenuPlayMode = 2, kMenuOpenChat = 3, kMenuTasks = 4,
  kMenuRemindMe = 5, kMenuStartTimer = 6, kMenuFocus = 7, kMenuStopShow = 9, kMenuSettings = 10, kMenuHide = 11,
  kMenuQuit = 12,
};

// What the rows depend on.
struct ContextMenuFacts {
  std::uint8_t mode = 0;        // 0 Companion, 1 Work, 2 Play
  bool modes = false;           // the mode rows are offered
  bool show_running = false;    // an act with an act card runs
  bool tasks_page = false;      // the app window has its Tasks page
  bool settings_page = false;   // and its Settings page
};
ContextMenuFacts context_menu_facts(const AppState& app);
std::vector<ui::MenuEntry> context_menu_entries(const ContextMenuFacts& f);

// The window's top-left on display `d` for a click at `click`: 4 points inside the left and right edges and the
// usable top, and 4 points above the bottom edge; a display smaller than the menu keeps it at its left or top.
Vec2 context_menu_position(Vec2 click, const ScreenRect& d, Vec2 menu_size);

// While the menu is open: declares the "Zeppik menu" window, and carries out the row chosen in it. True when the
// chosen row quits the program (the state file is written and the root window asked to close).
bool context_menu_step(AppState& app, PassHost& host);

// Carries out a chosen row; true when it quits the program.
bool carry_out_menu_action(AppState& app, PassHost& host, std::uint8_t action);

inline constexpr const char* kContextMenuTitle = "Zeppik menu";
inline constexpr const char* kRemindMePrefix = "remind me to ";

}  // namespace zeppik
