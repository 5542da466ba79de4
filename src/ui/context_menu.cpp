#include "src/ui/context_menu.h"

#include <imgui.h>

#include <algorithm>

#include "src/ui/app_window.h"

namespace zeppik::ui {
namespace {

constexpr Color32 hex(std::uint32_t v) {
  return Color32::rgb(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v));
}

struct MenuColours {
  Color32 fill, border, hover, text, danger, check, faint, line;
};

MenuColours menu_colours(bool dark) {
  if (dark) return {hex(0x343942), hex(0x24272E), hex(0x273256), hex(0xECEEF2), hex(0xF06E6E), hex(0x6080FA),
                    hex(0x8C93A1), hex(0x4A505C)};
  return {hex(0xE3E7EF), hex(0xFFFFFF), hex(0xEAF0FF), hex(0x1F2533), hex(0xCE4444), hex(0x4F74F0), hex(0x8E95A3),
          hex(0xC4CAD6)};
}

bool is_separator(const MenuEntry& e) { return e.code == kMenuSeparator; }
bool selectable(const MenuEntry& e) { return !is_separator(e) && e.enabled; }

}  // namespace

float menu_rows_height(const std::vector<MenuEntry>& entries) {
  float h = 0;
  for (const MenuEntry& e : entries) h += is_separator(e) ? kMenuSeparatorHeight : kMenuRowHeight;
  return h;
}

Vec2 menu_window_size(const std::vector<MenuEntry>& entries) {
  return {kMenuWidth, 2 * kMenuMargin + menu_rows_height(entries)};
}

std::vector<Rect> menu_row_rects(const std::vector<MenuEntry>& entries, float left, float top, float right) {
  std::vector<Rect> out;
  out.reserve(entries.size());
  float y = top;
  for (const MenuEntry& e : entries) {
    const float h = is_separator(e) ? kMenuSeparatorHeight : kMenuRowHeight;
    out.push_back({{left, y}, {right, y + h}});
    y += h;
  }
  return out;
}

void paint_menu(Painter& p, const std::vector<MenuEntry>& entries, Rect outer, std::optional<std::size_t> hovered,
                bool dark) {
  const MenuColours c = menu_colours(dark);
  // The frame: rounded 4 at the top and 6 at the bottom, a 1-point border inside the window's edge.
  const Rect frame{{outer.min.x + 0.5f, outer.min.y + 0.5f}, {outer.max.x - 0.5f, outer.max.y - 0.5f}};
  std::vector<Vec2> outline = rounded_rect_points(frame, 4, 4, 6, 6);
  p.convex_polygon(outline, c.fill, Stroke{1, c.border});

  const float left = outer.min.x + kMenuMargin, right = outer.max.x - kMenuMargin;
  const std::vector<Rect> rows = menu_row_rects(entries, left, outer.min.y + kMenuMargin, right);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    const Rect r = rows[i];
    const float cy = r.centre().y;
    if (is_separator(e)) {
      p.line_segment({r.min.x, cy}, {r.max.x, cy}, Stroke{1, c.line});
      continue;
    }
    if (hovered == i && selectable(e)) p.rect_filled({r.min.x + 2, r.min.y}, {r.max.x - 2, r.max.y}, 6, c.hover);
    Color32 text = e.danger ? c.danger : c.text;
    if (!e.enabled) text = c.faint;
    p.text({r.min.x + 26, cy}, TextAlign::LeftCenter, e.text, 13.5f, text);
    if (e.checked) p.text({r.min.x + 12, cy}, TextAlign::CenterCenter, "\u2713", 12, c.check);
    if (e.submenu) {
      const float x = r.max.x - 12;
      p.line({{x - 3, cy - 4}, {x + 1, cy}, {x - 3, cy + 4}}, Stroke{1.5f, e.enabled ? c.text : c.faint});
    }
  }
}

bool menu_must_close(const MenuCloseFacts& f) {
  const float open_for = f.now - f.opened_at;
  if (f.escape) return true;
  if (open_for > 20) return true;
  return open_for > 0.4f && !f.focused;
}

std::uint8_t menu_rows(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, Rect area, MenuResult* detail) {
  std::uint8_t chosen = kMenuNothing;
  const std::vector<Rect> rows = menu_row_rects(entries, area.min.x, area.min.y, area.max.x);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    ImGui::SetCursorScreenPos(im2(rows[i].min));
    if (is_separator(e)) {
      ImGui::Dummy(ImVec2(rows[i].width(), rows[i].height()));
      continue;
    }
    ImGui::PushID(static_cast<int>(i));
    // InvisibleButton reports a press and release on the same row.
    const bool clicked = ImGui::InvisibleButton("##row", ImVec2(rows[i].width(), rows[i].height()));
    ImGui::PopID();
    if (ImGui::IsItemHovered() && detail) {
      detail->hovered = i;
      detail->hovered_rect = rows[i];
    }
    if (clicked && selectable(e)) chosen = e.code;
  }
  ImGui::PopStyleVar();
  return chosen;
}

std::uint8_t menu_frame(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, MenuResult* detail) {
  MenuResult local;
  MenuResult& d = detail ? *detail : local;
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  const Rect outer{{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}};
  const Rect area{{outer.min.x + kMenuMargin, outer.min.y + kMenuMargin},
                  {outer.max.x - kMenuMargin, outer.max.y - kMenuMargin}};
  const std::uint8_t chosen = menu_rows(ui, entries, dark, area, &d);
  paint_menu(ui.painter(), entries, outer, d.hovered, dark);
  if (d.hovered && selectable(entries[*d.hovered])) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  d.chosen = chosen;
  return chosen;
}

MenuResult show_context_menu(Context& ctx, const std::vector<MenuEntry>& entries, float opened_at, float now,
                             bool dark) {
  MenuResult out;
  Ui ui(&ctx);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##menu", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  {
    PaintLayer layer(ui);
    menu_frame(ui, entries, dark, &out);
  }
  ImGui::End();

  MenuCloseFacts f;
  f.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
  const std::optional<ViewportInfo> info = ctx.viewport_info();
  f.focused = info && info->focused.value_or(false);
  f.opened_at = opened_at;
  f.now = now;
  out.close = menu_must_close(f);
  return out;
}

}  // namespace zeppik::ui
