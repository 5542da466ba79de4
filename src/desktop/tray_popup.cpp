#include "src/desktop/tray_popup.h"

#include <algorithm>

namespace zeppik::desktop {

Vec2 popup_position(Vec2 anchor, Vec2 size, float left, float top, float right, float bottom) {
  // Clear of the icon under the click: a tray icon is rarely taller than 48 points, the click near its middle.
  constexpr float kClear = 24;
  float x = anchor.x, y = anchor.y + kClear;
  if (x + size.x > right) x = anchor.x - size.x;
  if (y + size.y > bottom) y = anchor.y - kClear - size.y;
  x = std::clamp(x, left, std::max(left, right - size.x));
  y = std::clamp(y, top, std::max(top, bottom - size.y));
  return {x, y};
}

}  // namespace zeppik::desktop
