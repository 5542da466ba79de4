#pragma once
// The tray menu's popup: its layout (row places and the window size) and its drawing on a painter, with the rows'
// labels, check marks, disabled rows greyed and the row under the pointer lit.
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "shell/painter.h"
#include "src/desktop/tray_menu.h"

namespace zeppik::desktop {

inline constexpr float kPopupRowHeight = 24;
inline constexpr float kPopupSeparatorHeight = 9;
inline constexpr float kPopupPadding = 5;
inline constexpr float kPopupTextSize = 13;

struct PopupLayout {
  Vec2 size;
  std::vector<float> row_top;  // one per row
};

// `text_width` measures a label at kPopupTextSize.
PopupLayout layout_popup(const std::vector<MenuRow>& rows, const std::function<float(const std::string&)>& text_width);

// The row under a point of the popup (a separator is no row).
std::optional<std::size_t> popup_row_at(const std::vector<MenuRow>& rows, const PopupLayout& layout, Vec2 p);

// Where the popup opens for a click at `anchor`: below and right of it when it fits on the display, else above or
// left, always inside the display.
Vec2 popup_position(Vec2 anchor, Vec2 size, float display_left, float display_top, float display_right,
                    float display_bottom);

void paint_popup(Painter& p, const std::vector<MenuRow>& rows, const PopupLayout& layout,
                 std::optional<std::size_t> hovered);

}  // namespace zeppik::desktop
