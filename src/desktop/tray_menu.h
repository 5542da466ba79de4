#pragma once
// The tray icon's menu: what its rows say, which are checked or enabled, and what a click on each one asks for.
// The rows are built once; a refresh keeps their labels, checks and the icon's badge in step with the program.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::desktop {

// What a menu row or a hot key asks the program to do; the value or text says which game, mode, home...
enum class MenuKind : uint8_t {
  toggle_hidden = 0,
  toggle_sound = 1,
  open_chat = 2,
  whats_new = 3,
  open_vault = 4,
  control = 5,
  desk = 6,
  play_game = 7,
  stop_activity = 8,
  set_mode = 9,
  play_sport = 10,
  start_show = 11,
  set_sound = 12,
  start_at_login = 13,
  check_updates = 14,
  set_home = 15,
  quit = 16,
};

struct MenuAction {
  MenuKind kind = MenuKind::toggle_hidden;
  uint8_t value = 0;
  std::string text;
  bool operator==(const MenuAction&) const = default;
};

enum class RowRole : uint8_t {
  separator, submenu, mode, hide, chat, news, vault, control, desk, game, sport, show, home, stop, mute, login,
  update, quit
};

struct MenuRow {
  RowRole role = RowRole::separator;
  std::string label;
  bool check = false;    // a check row (its mark flips on a click)
  bool checked = false;
  bool enabled = true;
  uint8_t value = 0;     // mode, game, sport or act index
  std::string id;        // a home's id
  std::vector<MenuRow> rows;  // a submenu's rows
  bool operator==(const MenuRow&) const = default;
};

// The program's parts that have rows; a part that is not in the program has none.
struct MenuFeatures {
  bool modes = false;
  bool news = false;
  bool vault = false;
  bool control = false;
  bool desk = false;
  std::vector<std::string> games;                        // titles, catalogue order
  std::vector<std::string> sports;                       // ids, catalogue order
  std::vector<std::pair<std::string, uint8_t>> shows;    // label and act index
  std::vector<std::pair<std::string, std::string>> homes;  // name and id, catalogue order
  bool updater = false;
};

// The inputs of a refresh.
struct MenuInputs {
  bool shown = true;
  bool sound_on = true;
  bool something_running = false;
  bool control_on = false;
  bool at_desk = false;
  uint8_t mode = 0;
  uint64_t home_index = 0;  // 0..5 the homes in catalogue order, 6 "Surprise me"
  uint64_t unread_news = 0;
  bool update_known = false;
  bool operator==(const MenuInputs&) const = default;
};

struct TrayMenu {
  std::vector<MenuRow> rows;
  uint8_t refresh_mode = 2;           // 2: the next refresh runs in full and redraws the icon
  std::optional<MenuInputs> last;     // the inputs of the last refresh
  bool login = false;                 // the autostart entry as last read
  bool last_login = false;
  bool badge = false;
};

inline constexpr std::string_view kHideLabel = "Hide companion  (Ctrl+Alt+W)";
inline constexpr std::string_view kShowLabel = "Show companion  (Ctrl+Alt+W)";
inline constexpr std::string_view kMuteLabel = "Mute  (Ctrl+Alt+M)";
inline constexpr std::string_view kUpdateLabel = "Check for Updates…  (version 1.0.110)";

// The menu, top to bottom, for the program's parts, the sound setting, the mode and the autostart entry.
TrayMenu build_tray_menu(const MenuFeatures& features, bool sound_on, uint8_t mode, bool login_enabled);

// A click on the row at `path` (row index, then the index in its submenu): a check row flips its own mark first.
// Nothing for a separator, a submenu, a disabled row or a path that leads nowhere.
std::optional<MenuAction> click_tray_row(TrayMenu& menu, const std::vector<std::size_t>& path);

// Brings labels, checks and enabled states up to date. The autostart entry is read through `read_login` every
// 120th frame and in a full refresh. Returns true when the icon must be drawn again (full refresh or a new badge).
bool refresh_tray_menu(TrayMenu& menu, const MenuInputs& in, uint64_t frame, const std::function<bool()>& read_login);

// The row with a role (first found, submenus included), or nothing.
const MenuRow* find_row(const TrayMenu& menu, RowRole role);

}  // namespace zeppik::desktop
