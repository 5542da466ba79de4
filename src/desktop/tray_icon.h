#pragma once
// The tray icon: a 22 by 22 point stick figure at two pixels a point, with a badge dot when there is news or an
// update.
#include <cstdint>
#include <vector>

namespace zeppik::desktop {

inline constexpr int kTrayIconSize = 44;

// 44 x 44 RGBA, rows top to bottom: black with the figure in the alpha channel (one-pixel soft edges).
std::vector<uint8_t> draw_tray_icon(bool badge);

// The icon for a tray: the figure in a light colour with a dark rim one pixel wide, so it reads on dark and on
// light panels alike (trays do not tint icons). Straight (not premultiplied) RGBA.
std::vector<uint8_t> tray_icon_for_panel(const std::vector<uint8_t>& mask);

}  // namespace zeppik::desktop
