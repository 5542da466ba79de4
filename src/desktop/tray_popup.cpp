#include "src/desktop/tray_popup.h"

#include <algorithm>

namespace zeppik::desktop {

namespace {

constexpr Color32 kBackground = Color32::rgb(34, 37, 44);
constexpr Color32 kFrame = Color32::rgb(70, 76, 90);
constexpr Color32 kText = Color32::rgb(236, 238, 242);
constexpr Color32 kDisabled = Color32::rgb(118, 124, 138);
constexpr Color32 kHover = Color32::rgb(58, 99, 186);
constexpr Color32 kRule = Color32::rgb(64, 69, 80);
constexpr float kCheckColumn = 22;
constexpr float kArrowColumn = 18;

}  // namespace

PopupLayout layout_popup(const std::vector<MenuRow>& rows, const std::function<float(const std::string&)>& text_width) {
  PopupLayout l;
  float y = kPopupPadding, widest = 120;
  for (const auto& r : rows) {
    l.row_top.push_back(y);
    if (r.role == RowRole::separator) {
      y += kPopupSeparatorHeight;
      continue;
    }
    y += kPopupRowHeight;
    widest = std::max(widest, text_width ? text_width(r.label) : 7.0f * static_cast<float>(r.label.size()));
  }
  l.size = {std::ceil(kCheckColumn + widest + kArrowColumn + 2 * kPopupPadding + 8), y + kPopupPadding};
  return l;
}

std::optional<std::size_t> popup_row_at(const std::vector<MenuRow>& rows, const PopupLayout& layout, Vec2 p) {
  if (p.x < 0 || p.x >= layout.size.x) return std::nullopt;
  for (std::size_t i = 0; i < rows.size() && i < layout.row_top.size(); ++i) {
    if (rows[i].role == RowRole::separator) continue;
    if (p.y >= layout.row_top[i] && p.y < layout.row_top[i] + kPopupRowHeight) return i;
  }
  return std::nullopt;
}

Vec2 popup_position(Vec2 anchor, Vec2 size, float left, float top, float right, float bottom) {
  float x = anchor.x, y = anchor.y;
  if (x + size.x > right) x = anchor.x - size.x;
  if (y + size.y > bottom) y = anchor.y - size.y;
  x = std::clamp(x, left, std::max(left, right - size.x));
  y = std::clamp(y, top, std::max(top, bottom - size.y));
  return {x, y};
}

void paint_popup(Painter& p, const std::vector<MenuRow>& rows, const PopupLayout& layout,
                 std::optional<std::size_t> hovered) {
  p.rect_filled({0, 0}, layout.size, 6, kBackground);
  p.rect_stroke({0.5f, 0.5f}, {layout.size.x - 0.5f, layout.size.y - 0.5f}, 6, Stroke{1, kFrame});
  for (std::size_t i = 0; i < rows.size() && i < layout.row_top.size(); ++i) {
    const MenuRow& r = rows[i];
    const float top = layout.row_top[i];
    if (r.role == RowRole::separator) {
      const float y = top + kPopupSeparatorHeight / 2;
      p.line_segment({kPopupPadding + 4, y}, {layout.size.x - kPopupPadding - 4, y}, Stroke{1, kRule});
      continue;
    }
    const bool lit = hovered && *hovered == i && r.enabled;
    if (lit) p.rect_filled({kPopupPadding, top}, {layout.size.x - kPopupPadding, top + kPopupRowHeight}, 4, kHover);
    const Color32 c = r.enabled ? kText : kDisabled;
    const float mid = top + kPopupRowHeight / 2;
    if (r.check && r.checked) {
      // A tick in the check column.
      const float x = kPopupPadding + 6;
      p.line({{x, mid}, {x + 4, mid + 4}, {x + 11, mid - 5}}, Stroke{2, c});
    }
    p.text({kPopupPadding + kCheckColumn, mid}, TextAlign::LeftCenter, r.label, kPopupTextSize, c);
    if (r.role == RowRole::submenu) {
      const float x = layout.size.x - kPopupPadding - 12;
      p.convex_polygon({{x, mid - 4}, {x + 5, mid}, {x, mid + 4}}, c, {});
    }
  }
}

}  // namespace zeppik::desktop
