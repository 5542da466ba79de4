#pragma once
// The small popup menu drawn in its own window: a framed list of rows with optional check marks, separators and
// submenu arrows. The character's right-click menu uses it, and so can any other popup list of choices.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/painter.h"
#include "shell/shell.h"
#include "src/ui/icons.h"
#include "src/ui/menu_view.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// The code of a separator row, and the code reported when nothing was chosen.
inline constexpr std::uint8_t kMenuSeparator = 255;
inline constexpr std::uint8_t kMenuNothing = 255;

// One row, in display order. A row whose code is kMenuSeparator is a separator: no text, never chosen.
struct MenuEntry {
  std::string text;
  bool checked = false;             // shows "✓" before the text
  std::uint8_t code = kMenuSeparator;
  bool submenu = false;             // shows an arrow at the right end; choosing it is the caller's cue to open it
  bool enabled = true;              // a disabled row is drawn faint and never chosen
  bool danger = false;              // drawn in red (the quit row)
  bool operator==(const MenuEntry&) const = default;
};

// Sizes, in points.
inline constexpr float kMenuWidth = 210;
inline constexpr float kMenuMargin = 10;       // the frame's inner margin on every side
inline constexpr float kMenuRowHeight = 28;
inline constexpr float kMenuSeparatorHeight = 9;  // 4 points, the line, 4 points

inline constexpr float kMenuArrowHeight = 20;  // the scroll arrows of a menu taller than its window

// The height of the rows alone, and the window's inner size (the rows inside the frame's margins).
float menu_rows_height(const std::vector<MenuEntry>& entries);
Vec2 menu_window_size(const std::vector<MenuEntry>& entries);
// The same, no taller than `max_height`: a menu that does not fit scrolls inside a window of that height (never
// shorter than its arrows and three rows).
Vec2 menu_window_size(const std::vector<MenuEntry>& entries, float max_height);


// The selectable row after (`step` 1) or before (-1) `from`, going round; the first or last one when there is no
// `from`; nothing when no row is selectable.
std::optional<std::size_t> menu_step(const std::vector<MenuEntry>& entries, std::optional<std::size_t> from,
                                     int step);
// The end (one past the last) of the rows shown from `first` in `rows_height` points.
std::size_t menu_shown_end(const std::vector<MenuEntry>& entries, std::size_t first, float rows_height);
// The first row to show so that `row` is in view, moving as little as possible from `first`.
std::size_t menu_first_showing(const std::vector<MenuEntry>& entries, std::size_t first, std::size_t row,
                               float rows_height);
// The largest first row that still fills the window.
std::size_t menu_last_first(const std::vector<MenuEntry>& entries, float rows_height);

// The keys a menu answers to, read in its window (or in the window of the menu it belongs to).
struct MenuKeys {
  bool up = false, down = false, left = false, right = false, enter = false, escape = false;
  bool any() const { return up || down || left || right || enter || escape; }
};
MenuKeys read_menu_keys();

// Each row's rectangle (a separator's too), stacked from `top` with no spacing, `left` to `right`.
std::vector<Rect> menu_row_rects(const std::vector<MenuEntry>& entries, float left, float top, float right);

// The frame at `outer` and the rows inside its margins, with `hovered` (an index into entries) highlighted when it
// is a selectable row.
void paint_menu(Painter& p, const std::vector<MenuEntry>& entries, Rect outer, std::optional<std::size_t> hovered,
                bool dark);
// The same for a menu shown from its row `first`: when the rows do not all fit, only those that do are drawn,
// between an up and a down arrow (each faint when that end is reached).
void paint_menu(Painter& p, const std::vector<MenuEntry>& entries, Rect outer, std::optional<std::size_t> hovered,
                bool dark, std::size_t first);

// When the menu closes by itself: Escape this frame; more than 20 s after it opened; or more than 0.4 s after it
// opened while its window does not have the keyboard focus (a click elsewhere takes it). The pointer may rest
// anywhere: on the floor the menu opens above the click, away from the pointer.
struct MenuCloseFacts {
  bool escape = false;
  bool focused = false;
  float opened_at = 0;
  float now = 0;
};
bool menu_must_close(const MenuCloseFacts& f);

struct MenuResult {
  std::uint8_t chosen = kMenuNothing;     // the code of the row clicked (or picked with Return) this frame
  bool close = false;                     // the menu closes by itself
  std::optional<std::size_t> hovered;     // the row under the pointer (an index into entries)
  std::optional<Rect> hovered_rect;       // its rectangle in the window, for placing a submenu beside it
  std::optional<std::size_t> open_asked;  // a submenu row asked to open: hovered, clicked, Right or Return on it
  std::optional<Rect> open_rect;          // that row's rectangle in the window
  bool back = false;                      // Left or Escape: a submenu goes back to the menu it came from
  bool pointer_inside = false;            // the pointer is over the window
};

// One frame of a menu's rows in the current toolkit window, from its view: the pointer picks and clicks rows, the
// wheel and the scroll arrows scroll, and `keys` (when given) move the pick, choose it or open its submenu.
// `dt` is the time since the last frame.
MenuResult menu_level(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, MenuView& view,
                      const MenuKeys* keys, float dt);

// The framed box and the rows inside the current toolkit window; the chosen code, kMenuNothing when none.
// A row is chosen by a press and release on it.
std::uint8_t menu_frame(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, MenuResult* detail = nullptr);
std::uint8_t menu_rows(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, Rect area, MenuResult* detail);

// One frame of the menu, inside its window's own context: draws it, reports the choice and whether it closes.
MenuResult show_context_menu(Context& ctx, const std::vector<MenuEntry>& entries, float opened_at, float now,
                             bool dark);
// The same with the menu's view kept by the caller, so that it scrolls and the arrow keys walk it. `keys` are the
// keys read for it (by the caller, in whichever of its windows has them); without them the menu reads its own.
MenuResult show_context_menu(Context& ctx, const std::vector<MenuEntry>& entries, float opened_at, float now,
                             bool dark, MenuView& view, const MenuKeys* keys = nullptr);

}  // namespace zeppik::ui
