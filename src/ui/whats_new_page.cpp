/*
 * Lays out the news items as a column of cards and hands the link of a pressed button back to the
 * caller. The page opens a child window with a paint layer in it, then builds one card per item:
 * an icon tile at the left, and header, title, body and button grouped at the right. A press
 * travels back up through the row as a bool, and the page turns it into that item's link. The kind
 * of an item picks its word, colour and icon through three switches with a shared fallback.
 */
#include "src/ui/whats_new_page.h"

#include "src/ui/account_page.h"

#include <imgui.h>

#include <algorithm>
#include <ctime>

namespace zeppik::ui {

namespace {

void news_item_icon(Ui& ui, online::NewsKind kind) {
  // Saved before Dummy moves the cursor: the tile and icon are painted at this point, while Dummy
  // reserves their 44 by 44 in the layout.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(44, 44));
  Painter& p = ui.painter();
  p.rect_filled({at.x, at.y}, {at.x + 44, at.y + 44}, 10, news_kind_colour(kind));
  paint_icon(p, rect_centred({at.x + 22, at.y + 22}, {24, 24}), news_kind_icon(kind), Color32::rgb(255, 255, 255));
}

void news_item_header(Ui& ui, const online::NewsItem& item, bool is_new) {
  label(ui, news_kind_word(item.kind), 11.5f, news_kind_colour(item.kind), true);
  ImGui::SameLine();
  label(ui, "\u00b7 " + news_date_text(item.date), 11.5f, pal(kFaintText));
  if (is_new) {
    ImGui::SameLine();
    badge_pill(ui, "New", Color32::rgb(255, 255, 255),
               dark_mode_flag() ? Color32::rgb(0xF0, 0x6E, 0x6E) : Color32::rgb(0xCE, 0x44, 0x44));
  }
}

// True when the item's button was pressed.
bool news_item_text(Ui& ui, const online::NewsItem& item, bool is_new) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 3));
  news_item_header(ui, item, is_new);
  label(ui, item.title, 14, pal(kText), true, true);
  if (!item.body.empty()) label(ui, item.body, 12.5f, pal(kMutedText), false, true);
  bool clicked = false;
  if (item.action) {
    space(4);
    // The link doubles as the tooltip, so hovering shows where the button leads.
    clicked = accent_text(ui, item.action->label, item.action->link);
  }
  ImGui::PopStyleVar();
  return clicked;
}

bool news_item_row(Ui& ui, const online::NewsItem& item, bool is_new) {
  news_item_icon(ui, item.kind);
  ImGui::SameLine(0, 12);
  ImGui::BeginGroup();
  // A wrap position is an x inside the window, hence cursor plus remaining width. The labels below
  // pick it up instead of wrapping at the window's edge.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(1.0f, ImGui::GetContentRegionAvail().x));
  const bool clicked = news_item_text(ui, item, is_new);
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  return clicked;
}

}  // namespace

std::string_view news_kind_word(online::NewsKind kind) {
  switch (kind) {
    case online::NewsKind::plugin: return "NEW PLUGIN";
    case online::NewsKind::tip: return "TIP";
    default: return "NEWS";
  }
}

Color32 news_kind_colour(online::NewsKind kind) {
  const bool dark = dark_mode_flag();
  switch (kind) {
    case online::NewsKind::plugin: return dark ? Color32::rgb(0xFF, 0x96, 0x5A) : Color32::rgb(0xE8, 0x70, 0x2E);
    case online::NewsKind::tip: return dark ? Color32::rgb(0x3E, 0xC0, 0x8E) : Color32::rgb(0x1E, 0x96, 0x69);
    default: return dark ? Color32::rgb(0x60, 0x80, 0xFA) : Color32::rgb(0x4F, 0x74, 0xF0);
  }
}

// Icons are picked by number, so reordering IconKind changes what is drawn here.
IconKind news_kind_icon(online::NewsKind kind) {
  switch (kind) {
    case online::NewsKind::plugin: return static_cast<IconKind>(2);
    case online::NewsKind::tip: return static_cast<IconKind>(6);
    default: return static_cast<IconKind>(21);
  }
}

std::string news_date_text(std::int64_t unix_seconds) {
  // Years the calendar functions cannot hold give no date.
  constexpr std::int64_t kLimit = 253402300799;  // the last second of the year 9999
  // Tested before the cast, so a value outside the range never reaches time_t. In a UTC zone,
  // 86400 gives "Jan 2", the day without a leading zero.
  if (unix_seconds < -62135596800 || unix_seconds > kLimit) return {};
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (local.tm_mon < 0 || local.tm_mon > 11) return {};
  return std::string(kMonths[local.tm_mon]) + " " + std::to_string(local.tm_mday);
}

std::optional<std::string> show_whats_new_page(Ui& ui, const std::vector<online::NewsItem>& items,
                                               const std::vector<std::string>& snapshot) {
  std::optional<std::string> clicked;
  ImGui::BeginChild("whats_new", ImVec2(0, 0));
  {
    // The layer binds to the current window's draw list, so it must open after BeginChild and,
    // through the inner braces, close before EndChild.
    PaintLayer layer(ui);
    page_title(ui, "What's new", "News, new plugins and tips from Zeppik.");
    if (items.empty()) {
      empty_state(ui, "", "Nothing new just now", "News and new plugins show up here when you're online.");
    }
    for (const online::NewsItem& item : items) {
      const bool is_new = std::find(snapshot.begin(), snapshot.end(), item.id) != snapshot.end();
      // Buttons take their ImGui ID from their text; without the item's id around them, equal
      // labels on two cards would clash.
      ImGui::PushID(item.id.c_str());
      bool pressed = false;
      section(ui, [&] { full_width([&] { pressed = news_item_row(ui, item, is_new); }); });
      ImGui::PopID();
      if (pressed && item.action) clicked = item.action->link;
      space(8);
    }
  }
  ImGui::EndChild();
  return clicked;
}

}  // namespace zeppik::ui
