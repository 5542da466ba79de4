#pragma once
// Where the tray menu's popup opens beside the tray icon.
#include "shell/painter.h"

namespace zeppik::desktop {

// Where the popup opens for a click at `anchor`: below the icon and reaching right when it fits on the display,
// else above or left; always inside the display.
Vec2 popup_position(Vec2 anchor, Vec2 size, float display_left, float display_top, float display_right,
                    float display_bottom);

}  // namespace zeppik::desktop
