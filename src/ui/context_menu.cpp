/*
 * Draws a popup menu with Dear ImGui, one frame per call. show_context_menu opens a window over
 * the whole viewport, lets menu_level work out scrolling, pick and choice, and then asks
 * menu_must_close whether the menu should end. Of the menu's own state, just the caller's MenuView
 * lives on between frames. Rows are submitted as invisible buttons first and painted afterwards,
 * so that the hovered row is known when the frame is drawn. menu_frame is the plainer path, with
 * neither keys nor scrolling. Hit-testing and painting stack rows by the same height constants,
 * and must keep doing so to stay aligned.
 */
#include "src/ui/context_menu.h"

#include <imgui.h>

#include <algorithm>

#include "src/ui/app_window.h"

namespace zeppik::ui {
namespace {

// The casts keep the low byte of each shifted value, so 0x6080FA splits into 0x60, 0x80 and 0xFA.
constexpr Color32 hex(std::uint32_t v) {
  return Color32::rgb(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v));
}

// menu_colours fills these by position and they all have one type, so swapping two fields here
// compiles quietly and swaps the colours on screen.
struct MenuColours {
  Color32 fill, border, hover, text, danger, check, faint, line;
};

MenuColours menu_colours(bool dark) {
  if (dark) return {hex(0x343942), hex(0x24272E), hex(0x273256), hex(0xECEEF2), hex(0xF06E6E), hex(0x6080FA),
                    hex(0x8C93A1), hex(0x4A505C)};
  return {hex(0xE3E7EF), hex(0xFFFFFF), hex(0xEAF0FF), hex(0x1F2533), hex(0xCE4444), hex(0x4F74F0), hex(0x8E95A3),
          hex(0xC4CAD6)};
}

// The separator code has the same value as kMenuNothing, 255, so a real row must not use it: it
// would be drawn as a line and could not be reported as chosen.
bool is_separator(const MenuEntry& e) { return e.code == kMenuSeparator; }
bool selectable(const MenuEntry& e) { return !is_separator(e) && e.enabled; }
// The left and top edges count as inside, the right and bottom ones do not, so a point on the edge
// shared by two touching rectangles belongs to one of them.
bool inside(Rect r, Vec2 p) { return p.x >= r.min.x && p.y >= r.min.y && p.x < r.max.x && p.y < r.max.y; }

}  // namespace

float menu_rows_height(const std::vector<MenuEntry>& entries) {
  float h = 0;
  for (const MenuEntry& e : entries) h += is_separator(e) ? kMenuSeparatorHeight : kMenuRowHeight;
  return h;
}

// Three rows and one separator make 3 * 28 + 9 = 93 points, and with the two margins the window is
// 113 high.
Vec2 menu_window_size(const std::vector<MenuEntry>& entries) {
  return {kMenuWidth, 2 * kMenuMargin + menu_rows_height(entries)};
}

Vec2 menu_window_size(const std::vector<MenuEntry>& entries, float max_height) {
  Vec2 size = menu_window_size(entries);
  // The least height is 20 + 40 + 84 = 144 points. A menu of ten rows wants 300: with a limit of
  // 200 it gets 200, with a limit of 100 it gets 144. A menu of three rows wants 104 and keeps
  // that under a limit of 90, as the inner min stops it growing to 144.
  const float least = 2 * kMenuMargin + 2 * kMenuArrowHeight + 3 * kMenuRowHeight;
  if (size.y > max_height) size.y = std::max(max_height, std::min(size.y, least));
  return size;
}

std::optional<std::size_t> menu_step(const std::vector<MenuEntry>& entries, std::optional<std::size_t> from,
                                     int step) {
  const std::size_t n = entries.size();
  if (n == 0) return std::nullopt;
  // Without a usable `from`, the walk starts one place outside the list, so that the first move
  // lands on the end wanted: n - 1 steps forward to 0, and 0 steps back to n - 1. An index left
  // over from a longer list counts as no `from`.
  std::size_t at = from && *from < n ? *from : (step > 0 ? n - 1 : 0);
  // Going round n times tries each row once and ends on the starting one, so a lone selectable row
  // steps to itself and a list with none ends the loop.
  for (std::size_t k = 0; k < n; ++k) {
    // Adding n before taking 1 away keeps the unsigned index from wrapping below zero.
    at = step > 0 ? (at + 1) % n : (at + n - 1) % n;
    if (selectable(entries[at])) return at;
  }
  return std::nullopt;
}

std::size_t menu_shown_end(const std::vector<MenuEntry>& entries, std::size_t first, float rows_height) {
  float h = 0;
  std::size_t i = std::min(first, entries.size());
  for (; i < entries.size(); ++i) {
    const float r = is_separator(entries[i]) ? kMenuSeparatorHeight : kMenuRowHeight;
    // A row that fits in part is left out. The 0.01 absorbs float rounding, so rows that fill the
    // height exactly still count as fitting. When not even the first row fits, the result equals
    // `first` and the range is empty.
    if (h + r > rows_height + 0.01f) break;
    h += r;
  }
  return i;
}

// Stacks rows from the bottom up until the next one would not fit. With ten plain rows and 100
// points, three rows take 84 and a fourth would need 112, so the answer is 7. When everything fits
// it is 0.
std::size_t menu_last_first(const std::vector<MenuEntry>& entries, float rows_height) {
  float h = 0;
  std::size_t i = entries.size();
  while (i > 0) {
    const float r = is_separator(entries[i - 1]) ? kMenuSeparatorHeight : kMenuRowHeight;
    if (h + r > rows_height + 0.01f) break;
    h += r;
    --i;
  }
  return i;
}

std::size_t menu_first_showing(const std::vector<MenuEntry>& entries, std::size_t first, std::size_t row,
                               float rows_height) {
  if (row >= entries.size()) return first;
  if (row < first) return row;
  // Scrolls down one row at a time until `row` lies before the shown end. With ten plain rows, 100
  // points, `first` 0 and `row` 5, f stops at 3, where rows 3 to 5 show. Stopping at `row` itself
  // ends the loop even when the height holds no row at all.
  std::size_t f = first;
  while (f < row && menu_shown_end(entries, f, rows_height) <= row) ++f;
  return std::min(f, menu_last_first(entries, rows_height));
}

MenuKeys read_menu_keys() {
  MenuKeys k;
  // Passing true lets a held key repeat, so holding an arrow walks on through the rows. Escape
  // below passes false and reports once per press.
  auto pressed = [](ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); };
  k.up = pressed(ImGuiKey_UpArrow);
  k.down = pressed(ImGuiKey_DownArrow);
  k.left = pressed(ImGuiKey_LeftArrow);
  k.right = pressed(ImGuiKey_RightArrow);
  k.enter = pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter) || pressed(ImGuiKey_Space);
  k.escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
  return k;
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

namespace {

// Whether the rows need the scroll arrows in a window whose frame is `outer`, and where the shown rows start.
struct MenuLayout {
  bool scrolls = false;
  float rows_top = 0, rows_height = 0;
  Rect up, down;  // the arrows, when it scrolls
};

// Decides between the two layouts, and is called by both menu_level and paint_menu, so that the
// clickable rows and the drawn ones agree. The rows get the full inner height when they fit;
// otherwise an arrow strip of 20 points is taken off at each end.
MenuLayout menu_layout(const std::vector<MenuEntry>& entries, Rect outer) {
  MenuLayout l;
  const float left = outer.min.x + kMenuMargin, right = outer.max.x - kMenuMargin;
  const float top = outer.min.y + kMenuMargin, bottom = outer.max.y - kMenuMargin;
  l.scrolls = menu_rows_height(entries) > bottom - top + 0.01f;
  if (!l.scrolls) {
    l.rows_top = top;
    l.rows_height = bottom - top;
    return l;
  }
  l.up = {{left, top}, {right, top + kMenuArrowHeight}};
  l.down = {{left, bottom - kMenuArrowHeight}, {right, bottom}};
  l.rows_top = top + kMenuArrowHeight;
  // Clamped at zero, since a window shorter than its margins and arrows would give the rows a
  // negative height.
  l.rows_height = std::max(0.0f, bottom - top - 2 * kMenuArrowHeight);
  return l;
}

// The rows from `first` to `end`, stacked from the layout's top; the others get an empty rectangle.
std::vector<Rect> shown_row_rects(const std::vector<MenuEntry>& entries, std::size_t first, std::size_t end,
                                  float left, float top, float right) {
  std::vector<Rect> out(entries.size(), Rect{{left, top}, {left, top}});
  // The result has one rectangle per entry, shown or not, so callers can index it with the entry's
  // own index. `end` must not exceed the number of entries, which menu_shown_end ensures.
  float y = top;
  for (std::size_t i = first; i < end; ++i) {
    const float h = is_separator(entries[i]) ? kMenuSeparatorHeight : kMenuRowHeight;
    out[i] = {{left, y}, {right, y + h}};
    y += h;
  }
  return out;
}

}  // namespace

void paint_menu(Painter& p, const std::vector<MenuEntry>& entries, Rect outer, std::optional<std::size_t> hovered,
                bool dark) {
  paint_menu(p, entries, outer, hovered, dark, 0);
}

void paint_menu(Painter& p, const std::vector<MenuEntry>& entries, Rect outer, std::optional<std::size_t> hovered,
                bool dark, std::size_t first) {
  const MenuColours c = menu_colours(dark);
  // The frame: rounded 4 at the top and 6 at the bottom, a 1-point border inside the window's edge.
  const Rect frame{{outer.min.x + 0.5f, outer.min.y + 0.5f}, {outer.max.x - 0.5f, outer.max.y - 0.5f}};
  std::vector<Vec2> outline = rounded_rect_points(frame, 4, 4, 6, 6);
  p.convex_polygon(outline, c.fill, Stroke{1, c.border});

  const float left = outer.min.x + kMenuMargin, right = outer.max.x - kMenuMargin;
  const MenuLayout layout = menu_layout(entries, outer);
  // A `first` left from a time when the menu had to scroll would hide the top rows of a menu that
  // now fits.
  if (!layout.scrolls) first = 0;
  const std::size_t end = layout.scrolls ? menu_shown_end(entries, first, layout.rows_height) : entries.size();
  if (layout.scrolls) {
    const float ux = layout.up.centre().x, uy = layout.up.centre().y, dy = layout.down.centre().y;
    p.convex_polygon({{ux - 5, uy + 3}, {ux, uy - 3}, {ux + 5, uy + 3}}, first > 0 ? c.text : c.faint, Stroke{});
    p.convex_polygon({{ux - 5, dy - 3}, {ux + 5, dy - 3}, {ux, dy + 3}}, end < entries.size() ? c.text : c.faint,
                     Stroke{});
  }
  const std::vector<Rect> rows = shown_row_rects(entries, first, end, left, layout.rows_top, right);
  for (std::size_t i = first; i < end; ++i) {
    const MenuEntry& e = entries[i];
    const Rect r = rows[i];
    const float cy = r.centre().y;
    if (is_separator(e)) {
      p.line_segment({r.min.x, cy}, {r.max.x, cy}, Stroke{1, c.line});
      continue;
    }
    // An empty `hovered` equals no index, so nothing is highlighted then.
    if (hovered == i && selectable(e)) p.rect_filled({r.min.x + 2, r.min.y}, {r.max.x - 2, r.max.y}, 6, c.hover);
    Color32 text = e.danger ? c.danger : c.text;
    // Comes after the danger colour on purpose: a disabled danger row is drawn faint, not red.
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
  // The 0.4 s of grace gives a new window time to receive the focus. Opened at 10.0 and without
  // focus, the menu stays at 10.3 and closes at 10.5.
  return open_for > 0.4f && !f.focused;
}

namespace {

// Row i's invisible button over ROW, with clicked set when a press and release fell on it (InvisibleButton reports
// only those); false for a separator, which gets a blank of its size instead.
bool menu_row_button(const MenuEntry& e, std::size_t i, Rect row, bool& clicked) {
  ImGui::SetCursorScreenPos(im2(row.min));
  if (is_separator(e)) {
    ImGui::Dummy(ImVec2(row.width(), row.height()));
    return false;
  }
  // The button label is the same for each row, so the pushed index is what gives each its own
  // ImGui ID. Without it the rows would share hover and click state.
  ImGui::PushID(static_cast<int>(i));
  clicked = ImGui::InvisibleButton("##row", ImVec2(row.width(), row.height()));
  ImGui::PopID();
  return true;
}

}  // namespace

std::uint8_t menu_rows(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, Rect area, MenuResult* detail) {
  std::uint8_t chosen = kMenuNothing;
  const std::vector<Rect> rows = menu_row_rects(entries, area.min.x, area.min.y, area.max.x);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& e = entries[i];
    bool clicked = false;
    // Separators are skipped here, so they are reported neither as hovered nor as chosen. Disabled
    // rows can be hovered, but the test on the click keeps them from being chosen.
    if (!menu_row_button(e, i, rows[i], clicked)) continue;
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
  // menu_rows sets the hovered row but does not clear an old one, so the caller should hand in a
  // fresh MenuResult each frame.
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

MenuResult menu_level(Ui& ui, const std::vector<MenuEntry>& entries, bool dark, MenuView& view,
                      const MenuKeys* keys, float dt) {
  MenuResult d;
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  const Rect outer{{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}};
  const MenuLayout layout = menu_layout(entries, outer);
  const float left = outer.min.x + kMenuMargin, right = outer.max.x - kMenuMargin;
  const std::size_t last_first = layout.scrolls ? menu_last_first(entries, layout.rows_height) : 0;
  if (!layout.scrolls) view.first = 0;
  // The entries or the window's size may have changed since the last frame, so the kept scroll
  // position is brought back into range before anything uses it. The kept pick is checked next and
  // dropped if its row is gone or can no longer be selected.
  view.first = std::min(view.first, last_first);
  if (view.highlighted && (*view.highlighted >= entries.size() || !selectable(entries[*view.highlighted])))
    view.highlighted.reset();

  const ImGuiIO& io = ImGui::GetIO();
  const Vec2 mouse{io.MousePos.x, io.MousePos.y};
  d.pointer_inside = ImGui::IsMousePosValid() && inside(outer, mouse);
  const bool moved = io.MouseDelta.x != 0 || io.MouseDelta.y != 0;

  // Scrolling: the wheel, and the pointer resting on an arrow (a row every 0.08 s).
  if (layout.scrolls) {
    if (d.pointer_inside && io.MouseWheel != 0) {
      const long step = io.MouseWheel > 0 ? -3 : 3;
      // Signed arithmetic lets the step go below zero before it is clamped: from row 1, a wheel
      // step up gives -2 and ends at 0.
      const long f = static_cast<long>(view.first) + step;
      view.first = static_cast<std::size_t>(std::clamp<long>(f, 0, static_cast<long>(last_first)));
    }
    const bool on_up = d.pointer_inside && inside(layout.up, mouse) && view.first > 0;
    const bool on_down = d.pointer_inside && inside(layout.down, mouse) && view.first < last_first;
    if (on_up || on_down) {
      // Time adds up across frames and each 0.08 s is spent on one row, which makes the speed
      // independent of the frame rate. A frame of 0.2 s moves two rows and leaves 0.04 s for the
      // next. Leaving the arrow or reaching the end clears the rest.
      view.arrow_rest += dt;
      while (view.arrow_rest >= 0.08f) {
        view.arrow_rest -= 0.08f;
        if (on_up && view.first > 0) --view.first;
        if (on_down && view.first < last_first) ++view.first;
      }
    } else {
      view.arrow_rest = 0;
    }
  }

  // The keys move the pick and keep it in view.
  if (keys) {
    if (keys->down) view.highlighted = menu_step(entries, view.highlighted, 1);
    if (keys->up) view.highlighted = menu_step(entries, view.highlighted, -1);
    if ((keys->up || keys->down) && view.highlighted && layout.scrolls)
      view.first = menu_first_showing(entries, view.first, *view.highlighted, layout.rows_height);
  }

  // Worked out after the wheel, arrows and keys have moved view.first, so the buttons and the
  // painting below use the same rows in this very frame.
  const std::size_t end = layout.scrolls ? menu_shown_end(entries, view.first, layout.rows_height) : entries.size();
  const std::vector<Rect> rows = shown_row_rects(entries, view.first, end, left, layout.rows_top, right);
  // Turns screen coordinates into ones relative to the window's corner, the form in which
  // MenuResult reports rectangles.
  const auto in_window = [&](Rect r) { return Rect{{r.min.x - pos.x, r.min.y - pos.y}, {r.max.x - pos.x, r.max.y - pos.y}}; };
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  for (std::size_t i = view.first; i < end; ++i) {
    const MenuEntry& e = entries[i];
    bool clicked = false;
    if (!menu_row_button(e, i, rows[i], clicked)) continue;
    if (ImGui::IsItemHovered()) {
      d.hovered = i;
      d.hovered_rect = in_window(rows[i]);
      // The pointer picks the row it moves onto; one resting still leaves the keyboard's pick alone.
      if ((moved || !view.highlighted) && selectable(e)) view.highlighted = i;
      if (e.submenu && e.enabled) {
        d.open_asked = i;
        d.open_rect = in_window(rows[i]);
      }
    }
    if (clicked && selectable(e)) {
      if (e.submenu) {
        d.open_asked = i;
        d.open_rect = in_window(rows[i]);
      } else {
        d.chosen = e.code;
      }
    }
  }
  ImGui::PopStyleVar();
  // The pick is selectable at this point: stale ones were dropped above, menu_step returns
  // selectable rows alone, and the pointer's pick is tested. Return opens a submenu row and
  // chooses any other; Right acts on submenu rows alone.
  if (keys && view.highlighted) {
    const MenuEntry& e = entries[*view.highlighted];
    if (e.submenu && (keys->right || keys->enter)) {
      d.open_asked = *view.highlighted;
      d.open_rect = in_window(rows[*view.highlighted]);
    } else if (keys->enter && !e.submenu) {
      d.chosen = e.code;
    }
  }
  if (keys && (keys->left || keys->escape)) d.back = true;
  // The kept pick wins over the row under a resting pointer, so arrow keys visibly move the
  // highlight even while the mouse lies on the menu.
  paint_menu(ui.painter(), entries, outer, view.highlighted ? view.highlighted : d.hovered, dark, view.first);
  if (d.hovered && selectable(entries[*d.hovered])) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return d;
}

MenuResult show_context_menu(Context& ctx, const std::vector<MenuEntry>& entries, float opened_at, float now,
                             bool dark) {
  // A new view for each call means neither the scroll position nor the keyboard's pick lasts to
  // the next frame. Callers that want those use the overload taking a view.
  MenuView view;
  return show_context_menu(ctx, entries, opened_at, now, dark, view);
}

MenuResult show_context_menu(Context& ctx, const std::vector<MenuEntry>& entries, float opened_at, float now,
                             bool dark, MenuView& view, const MenuKeys* keys) {
  MenuResult out;
  Ui ui(&ctx);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  // The window itself is transparent and has no padding or border, as paint_menu draws the rounded
  // frame. ImGui reads these styles in Begin, so they are pushed before it and popped right after,
  // which keeps them off the menu's contents.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##menu", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  const MenuKeys own = read_menu_keys();
  // The same keys serve menu_level and the Escape test below, so a caller that supplies keys also
  // decides whether Escape closes the menu.
  const MenuKeys& k = keys ? *keys : own;
  {
    PaintLayer layer(ui);
    out = menu_level(ui, entries, dark, view, &k, ImGui::GetIO().DeltaTime);
  }
  // ImGui needs End after Begin whatever Begin returned. The block above ends the paint layer's
  // life first.
  ImGui::End();

  MenuCloseFacts f;
  f.escape = k.escape;
  const std::optional<ViewportInfo> info = ctx.viewport_info();
  // A missing viewport or an unknown focus state counts as unfocused, so the menu then closes once
  // the 0.4 s have passed.
  f.focused = info && info->focused.value_or(false);
  f.opened_at = opened_at;
  f.now = now;
  out.close = menu_must_close(f);
  return out;
}

}  // namespace zeppik::ui
