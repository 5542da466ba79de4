// The item list of an open vault: its rows, search, kind filter and the start of a new item.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "src/base/text.h"
#include "src/vault/recovery.h"
#include "src/vault/window/pieces.h"

namespace zeppik::vault {

namespace win {

// Starts a new item of a kind (1 Login, 2 Secure note, 3 API key) in the editor.
void start_new_item(VaultWindowState& w, int kind);

namespace {

// Builds the new item completely before it goes into the draft, so a failure on the way leaves the
// draft and the page as they were. The kind is cast without a check, so callers must pass 1 to 3.
// Nothing reaches the vault here: the item lives in editor_draft until the editor saves it.
void start_new_item_here(VaultWindowState& w, int kind) {
  ItemId id{};
  // The random id is what the editor later uses to tell a new item from a stored one, so without
  // random bytes no item is started and the user sees the reason instead.
  if (auto e = random_fill(*w.ctx.rng, id.data(), id.size())) {
    set_notice(w, 0, vault_error_string(*e));
    return;
  }
  VaultItem item;
  item.id = id;
  item.kind = static_cast<VaultItemKind>(kind);
  // A clock set before 1970 gives a negative time, which would become a huge number once unsigned.
  // The floor turns -5 into 0.
  item.created = item.changed = static_cast<uint64_t>(std::max<int64_t>(0, unix_now()));
  w.editor_draft = std::move(item);
  w.editor_is_new = true;
  w.show_secrets = false;
  // The editor clears this flag once it has put the keyboard in the title field.
  w.focus_title = true;
  w.page = VaultPage::ItemEditor;
}

}  // namespace

void start_new_item(VaultWindowState& w, int kind) { start_new_item_here(w, kind); }

namespace {

// Names the current list by a digest, so the cache can tell whether it is stale without comparing
// rows. The parts of fixed size come first and the search text, the one part that varies in
// length, comes last, so two different states can't run together into the same bytes. Anything new
// that changes which rows show has to be added here, or the old rows stay.
Hash32 rows_key(const VaultWindowState& w) {
  // Items change only by a save (a new hash), an unlock or a restore (another vault, another hash); with the item
  // count, the search text and the filter that names the list.
  const uint32_t count = static_cast<uint32_t>(w.vault ? w.vault->items.size() : 0);
  const uint8_t filter = static_cast<uint8_t>(w.kind_filter);
  const Hash32 vault_hash = w.vault ? w.vault->hash : Hash32{};
  const uint8_t* c = reinterpret_cast<const uint8_t*>(&count);
  return sha256_of_parts({std::span<const uint8_t>(vault_hash.data(), vault_hash.size()),
                          std::span<const uint8_t>(c, sizeof count), std::span<const uint8_t>(&filter, 1),
                          as_bytes(w.search_text.view())});
}

}  // namespace

// Returns the rows from the cache and rebuilds them only when the key differs. The reference
// points into w.rows, so it stays usable across calls, but its contents change with the next
// rebuild.
const std::vector<ItemRow>& current_rows(VaultWindowState& w) {
  VaultWindowState::RowsCache& cache = w.rows;
  const Hash32 key = rows_key(w);
  if (!cache.valid || cache.key != key) {
    cache.rows = w.vault ? filter_vault_items(w.vault->items, w.search_text.view(), w.kind_filter)
                         : std::vector<ItemRow>{};
    sort_items_by_title(cache.rows);
    // The counts are taken over the whole vault, not over the filtered rows, so the numbers on the
    // chips don't move while the user types a search.
    cache.counts = {};
    if (w.vault)
      for (const auto& it : w.vault->items) {
        const int k = static_cast<int>(it.kind);
        // The kind is used as an index, so one outside 1 to 3 is left out. Such an item would
        // still count in the "All" number.
        if (k >= 1 && k <= 3) ++cache.counts[static_cast<std::size_t>(k)];
      }
    cache.key = key;
    cache.valid = true;
    ++w.rows_rebuilds;
  }
  return cache.rows;
}

// Draws the list and gathers what was asked for in new_kind, settings_asked and opened. These are
// carried out at the very end, so the page and the selection don't change halfway through drawing.
void item_list_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side) {
  const Colours c = colours();
  const bool busy = w.busy();
  if (!w.vault) {
    w.page = VaultPage::Door;
    return;
  }
  int new_kind = 0;
  bool settings_asked = false;
  std::optional<ItemId> opened;

  // 1. Care reminder.
  const CareDue due = vault_care_due(side.care, w.vault->header.vault_id, w.vault->header.generation,
                                     !w.vault->items.empty(), side.now);
  if (due.backup || due.recovery_check) {
    card(ui, [&] {
      text(ui, "Looking after your vault", 13.5f, c.strong, true);
      std::string t;
      if (due.backup && due.recovery_check)
        t = "It's time for a backup, and to check you can still find your recovery key.";
      else if (due.backup && side.care.last_backup != 0)
        t = "It's been a while since the last backup. Make a fresh one, ideally on a drive kept apart from this "
            "computer.";
      else if (due.backup)
        t = "There's no backup of this vault yet. If this computer's disk failed, a backup on another drive is how "
            "you'd get it back.";
      else
        t = "Can you still find your recovery key? If you forget your passphrase, it's the only way back in: no "
            "one, Zeppik included, can open the vault without one of them.";
      text(ui, t, 12.5f, c.weak);
      if (due.backup) {
        if (accent_button(ui, "Back up now...", !busy)) start_backup_chooser(w, true);
        ImGui::SameLine();
      }
      if (due.recovery_check) {
        if (button(ui, "Check my recovery key...", !busy)) {
          w.page = VaultPage::CheckRecoveryKey;
          w.notice.reset();
        }
        ImGui::SameLine();
      }
      // "Later" just queues an event with the vault's id and generation. This page doesn't write
      // to side.care itself.
      if (button(ui, "Later", !busy, "Remind me in a week"))
        w.events.push_back({4, w.vault->header.generation, w.vault->header.vault_id});
    });
    gap(8);
    typed_chooser(ui, w);
    // A click in the card may have led to another page, and the rest of the list shouldn't then be
    // drawn or take keys in this frame.
    if (w.page != VaultPage::ItemList) return;
  }

  // 3. Keys.
  const ListKeys keys = list_shortcuts();
  if (keys.command && keys.f) w.focus_search = true;
  if (keys.command && keys.n && !busy) new_kind = 1;

  // 4. Header row: search, "+ New", the gear.
  const float avail = ImGui::GetContentRegionAvail().x;
  // Measured before the field is drawn, so that both typing and the clearing by Esc below show up
  // as a change of length.
  const std::size_t length_before = w.search_text.size();
  if (w.focus_search) {
    // ImGui gives the focus to the widget that comes next, so this has to stand right before the
    // search field. The flag is cleared at once, or the field would grab the keyboard again each
    // frame.
    ImGui::SetKeyboardFocusHere();
    w.focus_search = false;
  }
  const SecretFieldResponse search =
      secret_text_field(w, "vault-search", w.search_text, "Search  (Ctrl+F)", true, std::max(avail - 108, 140.0f));
  // Esc clears the search while its field is being edited. An active ImGui text field keeps its
  // own copy of the text, so that state is dropped along with the wiped text, or the old words
  // could come back.
  if (keys.escape && search.active && !w.search_text.empty()) {
    w.search_text.wipe();
    forget_text_edit_state(search.id);
  }
  if (w.search_text.size() != length_before) {
    // After a change of length the selection starts again at the first row, and an emptied search
    // has none. Row 0 may not exist when nothing matches; the code below uses it only when there
    // are rows.
    w.highlighted_row = w.search_text.empty() ? std::nullopt : std::optional<std::size_t>(0);
  }
  ImGui::SameLine();
  ImGui::BeginDisabled(busy);
  if (ui::accent_link_button(ui, busy, "+ New")) ImGui::OpenPopup("new-item-menu");
  ImGui::EndDisabled();
  if (ImGui::BeginPopup("new-item-menu")) {
    if (ImGui::MenuItem("Login")) new_kind = 1;
    if (ImGui::MenuItem("Secure note")) new_kind = 2;
    if (ImGui::MenuItem("API key")) new_kind = 3;
    ImGui::EndPopup();
  }
  ImGui::SameLine();
  {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("##gear", ImVec2(30, 30));
    // The hover patch is painted before the icon so that it lies behind it. The icon sits 5 in
    // from each side of the 30 by 30 button.
    if (ImGui::IsItemHovered()) ui.painter().rect_filled({at.x, at.y}, {at.x + 30, at.y + 30}, 8, c.hover);
    ui::paint_icon(ui.painter(), ui::Rect{{at.x + 5, at.y + 5}, {at.x + 25, at.y + 25}}, ui::IconKind::gear, c.weak);
    ui::tooltip_on_hover("Vault settings");
    ui::remember_spot("Vault settings", ui::item_rect());
    // The gear isn't inside the disabled block above, so a click during a running job has to be
    // ignored here.
    if (clicked && !busy) settings_asked = true;
  }
  gap(6);

  // 6. Chips.
  const std::vector<ItemRow>& rows = current_rows(w);
  const auto& counts = w.rows.counts;
  const int total = static_cast<int>(w.vault->items.size());
  {
    WidgetUi wu = widget_ui(ui);
    bool clicked_any = false;
    const std::string all = "All " + std::to_string(total);
    if (kind_chip(wu, all, w.kind_filter == 0)) {
      w.kind_filter = 0;
      clicked_any = true;
    }
    ui::remember_spot(all, ui::item_rect());
    const char* names[4] = {"", "Logins ", "Notes ", "API keys "};
    for (int k = 1; k <= 3; ++k) {
      if (counts[static_cast<std::size_t>(k)] == 0) continue;
      ImGui::SameLine(0, 6);
      const std::string label = std::string(names[k]) + std::to_string(counts[static_cast<std::size_t>(k)]);
      if (kind_chip(wu, label, w.kind_filter == k)) {
        // Clicking the chip that is already on turns the filter off: with filter 2, a click on
        // chip 2 gives 0 and a click on chip 3 gives 3.
        w.kind_filter = w.kind_filter == k ? 0 : k;
        clicked_any = true;
      }
      ui::remember_spot(label, ui::item_rect());
    }
    // The selection is a position in the list, and the same position means another item once the
    // filter has changed.
    if (clicked_any) w.highlighted_row.reset();
  }
  gap(6);

  // 7. Rows and the keyboard selection (a chip clicked this frame has changed them).
  current_rows(w);
  const std::size_t n = rows.size();
  if (n > 0) {
    // The first press of either arrow selects row 0, and the ends don't wrap. With three rows,
    // Down goes 0, 1, 2 and then stays at 2.
    if (keys.down) w.highlighted_row = w.highlighted_row ? std::min(*w.highlighted_row + 1, n - 1) : 0;
    if (keys.up) w.highlighted_row = w.highlighted_row ? (*w.highlighted_row == 0 ? 0 : *w.highlighted_row - 1) : 0;
    // The list may have become shorter since the selection was made, so the index is brought back
    // into range before it is used on rows.
    if (w.highlighted_row) w.highlighted_row = std::min(*w.highlighted_row, n - 1);
    if (keys.enter && !busy && w.highlighted_row && !search.active) opened = rows[*w.highlighted_row].id;
  }
  if (n > 0) {
    const float h = ImGui::GetMainViewport()->Size.y;
    // The list is as high as its rows, 52 each plus 8, up to a limit of the window height less 190
    // but at least 160. In a window 700 high the limit is 510: 5 rows take 268, while 20 rows
    // would need 1048 and scroll within 510.
    const float list_h = std::min(std::max(h - 190, 160.0f), static_cast<float>(n) * 52 + 8);
    ui::CardFrame frame;
    frame.fill = ui::dark_mode_flag() ? Color32::rgb(0x24, 0x27, 0x2E) : Color32::rgb(255, 255, 255);
    frame.stroke = Stroke{1, c.line};
    frame.rounding = 12;
    frame.margin_lt = frame.margin_rb = {4, 4};
    frame.shadow = false;
    ui::framed(ui, frame, [&] {
      ImGui::BeginChild("##rows", ImVec2(ImGui::GetContentRegionAvail().x, list_h), false);
      {
        ui::PaintLayer layer(ui);
        WidgetUi wu = widget_ui(ui);
        // Only the rows in view are laid out and painted: a long list costs what a short one does.
        ImGuiListClipper clipper;
        // The clipper works out positions from a fixed row height. The same 52 is used for the
        // list height above and the scrolling below, so the three must change together with the
        // height item_rows draws.
        clipper.Begin(static_cast<int>(n), 52);
        while (clipper.Step()) {
          std::vector<ItemRow> slice(rows.begin() + clipper.DisplayStart, rows.begin() + clipper.DisplayEnd);
          std::optional<std::size_t> sel;
          // The selection counts from the start of the list, but item_rows gets just a slice. Row
          // 12 in a slice that starts at 10 is passed as 2, and a selection outside the slice as
          // none.
          if (w.highlighted_row && *w.highlighted_row >= static_cast<std::size_t>(clipper.DisplayStart) &&
              *w.highlighted_row < static_cast<std::size_t>(clipper.DisplayEnd))
            sel = *w.highlighted_row - static_cast<std::size_t>(clipper.DisplayStart);
          // One frame can draw more than one slice, and the start index gives each its own ID
          // scope.
          ImGui::PushID(clipper.DisplayStart);
          if (auto id = item_rows(wu, slice, sel, busy)) opened = *id;
          ImGui::PopID();
        }
        // Scrolls only on an arrow key, so the wheel can still move the list away from the
        // selection. In a list 510 high at scroll 0, row 12 spans 624 to 676, so the scroll
        // becomes 676 - 510 = 166. It must run before EndChild, since it acts on the current
        // window.
        if (w.highlighted_row && keys.down != keys.up) {
          const float y = static_cast<float>(*w.highlighted_row) * 52;
          if (y < ImGui::GetScrollY()) ImGui::SetScrollY(y);
          else if (y + 52 > ImGui::GetScrollY() + list_h) ImGui::SetScrollY(y + 52 - list_h);
        }
      }
      ImGui::EndChild();
    });
    gap(4);
    std::string count_line = static_cast<int>(n) < total
                                 ? std::to_string(n) + " of " + std::to_string(total)
                                 : std::to_string(n) + " item" + (n == 1 ? "" : "s");
    text(ui, count_line, 11.5f, c.weak);
  } else if (total > 0) {
    gap(20);
    WidgetUi wu = widget_ui(ui);
    empty_state(wu, "?", "Nothing matches", "Try another word, or clear the search and the filter.");
  } else {
    gap(24);
    WidgetUi wu = widget_ui(ui);
    empty_state(wu, "+", "Nothing in your vault yet",
                "Add a login, a secure note or an API key. Everything is encrypted on this computer.");
    const float bw = ui::text_size(ui, "+ New login", 13.5f).x + 24;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (ImGui::GetContentRegionAvail().x - bw) * 0.5f));
    if (accent_button(ui, "+ New login", !busy)) new_kind = 1;
  }

  // 10. Actions.
  if (new_kind != 0) {
    start_new_item(w, new_kind);
    return;
  }
  if (settings_asked) {
    w.page = VaultPage::Settings;
    w.notice.reset();
    return;
  }
  if (opened) {
    // An item opens with its secrets hidden and no delete question pending, whatever the last one
    // was left at.
    w.selected_item = *opened;
    w.show_secrets = false;
    w.delete_confirm_open = false;
    w.page = VaultPage::ItemView;
  }
}

}  // namespace win

// The words, the filter and the focus are set even when the list can't be shown yet. The page
// changes only with an open vault and no draft, so someone in the middle of editing stays in the
// editor. The filter goes back to 0 so that the search covers all kinds.
void search_from_chat(VaultWindowState& w, std::string_view words) {
  w.search_text.assign(words);
  w.kind_filter = 0;
  w.focus_search = true;
  if (w.vault && !w.editor_draft) w.page = VaultPage::ItemList;
}

void new_login_from_chat(VaultWindowState& w, std::string_view site) {
  if (!w.vault) {
    // With no vault open the site is put aside with a deadline three minutes ahead on the window's
    // clock.
    w.pending_new_login = std::string(site);
    w.pending_new_login_until = w.clock() + 180;
    return;
  }
  w.pending_new_login.reset();
  win::start_new_item(w, static_cast<int>(VaultItemKind::Login));
  if (!w.editor_draft) return;
  std::string title(site);
  // Capitalises a plain a to z letter only: "example.org" gets the title "Example.org", while the
  // website keeps the text as given. A first byte outside that range, such as the start of an
  // accented letter, stays as it is.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') title[0] = static_cast<char>(title[0] - 'a' + 'A');
  w.editor_draft->title.assign(title);
  w.editor_draft->website.assign(site);
}

}  // namespace zeppik::vault
