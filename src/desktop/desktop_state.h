#pragma once
// What the desktop integration keeps between frames: the tray menu and its popup, the keys from anywhere, the
// file search and its found files.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/desktop/tray_menu.h"
#include "src/ui/menu_view.h"

namespace zeppik::desktop {

// The tray menu's popup while it is open: where it opens and which submenu is unfolded.
struct MenuPopup {
  PointF anchor;                      // the click on the icon (shared space)
  std::optional<std::size_t> open_submenu;
  std::optional<std::vector<std::size_t>> hovered;
  std::chrono::steady_clock::time_point opened{};  // the run clock stands still while the character is hidden
  bool pointer_was_over = false;
  std::optional<float> left_at;  // seconds after opening when the pointer left it
  ui::MenuView view;             // the menu's scroll and the row picked in it
  ui::MenuView sub_view;         // the same for the open submenu
  float submenu_top = 0;         // the top of the submenu's row in the menu's window
  bool keys_in_submenu = false;  // the arrow keys walk the submenu (it was opened with Right or Return)
  float last_frame = 0;          // seconds after opening of the last frame
};

struct DesktopState {
  std::optional<TrayMenu> menu;       // absent until built
  bool menu_tried = false;            // the build is tried once
  float next_update_check = 0;
  std::optional<std::string> known_update_version;
  bool tray_shown = false;            // the icon was handed to the desktop
  std::optional<MenuPopup> popup;
  std::vector<MenuAction> pending;    // actions of the popup's rows, handled by the next logic pass
  // The file search.
  std::vector<std::string> found_files;
  ChannelPtr<std::vector<std::string>> file_search;
};

}  // namespace zeppik::desktop
