// The pages of an open vault that show and edit one item: the item page with delete and the editor.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "src/base/text.h"
#include "src/vault/recovery.h"
#include "src/vault/window/pieces.h"

namespace zeppik::vault {

namespace win {

namespace {

// A mask of fixed length, so a hidden password doesn't show how long it is.
constexpr const char* kBullets = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
                                 "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// The pointer leads into the vault's own list, so it is good only until that list is changed or
// the vault goes away. Null means that no vault is open or that no item has this id.
const VaultItem* find_item(const VaultWindowState& w, const ItemId& id) {
  if (!w.vault) return nullptr;
  for (const auto& it : w.vault->items)
    if (it.id == id) return &it;
  return nullptr;
}

// One field row of the item card: label over value at the left, buttons at the right.
void field_row(ui::Ui& ui, std::string_view label, std::string_view value, Color32 value_colour, bool mono,
               const std::function<void()>& buttons) {
  const Colours c = colours();
  ImGui::BeginGroup();
  if (!label.empty()) text(ui, label, 11.5f, c.weak);
  // Leaves 130 at the right for the buttons, but gives the text at least 120. With 500 available
  // the value wraps after 370. ImGui takes the wrap position from the window's left edge, hence
  // the cursor position is added.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(ImGui::GetContentRegionAvail().x - 130, 120.0f));
  ui::label(ui, value, 13.5f, value_colour, mono, true);
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  // Rows without buttons pass nullptr, which makes an empty function and tests false here.
  if (buttons) {
    ImGui::SameLine();
    // The larger of the two positions is taken so that the buttons line up at the right edge, yet
    // never slide back over a wide value.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 130));
    buttons();
  }
}

// The toolkit's small button, its place kept under its label like the other controls.
bool small_button(const char* label) {
  // ImGui shows the label up to "##" but makes the ID from all of it. "Copy##user" and
  // "Copy##secret" therefore both read Copy and are still separate buttons in the same card.
  const bool clicked = ImGui::SmallButton(label);
  ui::remember_spot(label, ui::item_rect());
  return clicked;
}

// The line is painted straight onto the screen and takes no room in the layout; the gaps around it
// make the room.
void separator(ui::Ui& ui) {
  gap(2);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float wd = ImGui::GetContentRegionAvail().x;
  ui.painter().line_segment({at.x, at.y}, {at.x + wd, at.y}, Stroke{1, colours().line});
  gap(3);
}

}  // namespace

// Looks the item up by id again each frame, so an item that is gone or a vault that has closed
// leads back to the list. Clicks are noted in flags and in copy_request and dealt with outside the
// card, after it has been drawn, except Back, which leaves before the card.
void item_view_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side) {
  const Colours c = colours();
  const bool busy = w.busy();
  const VaultItem* found = w.selected_item ? find_item(w, *w.selected_item) : nullptr;
  if (!found) {
    w.page = VaultPage::ItemList;
    return;
  }
  // Deleting shifts the elements of the vault's list, so a pointer into it would show another item
  // or none while the id is still being compared.
  const VaultItem item = *found;  // the page works on a copy
  const bool escape = list_shortcuts().escape;
  // While the delete question is open, Esc doesn't leave the page.
  bool back = escape && !w.delete_confirm_open;
  bool edit = false, sign_in = false;
  if (button(ui, "\xE2\x86\x90 All items")) back = true;
  const bool has_target = sign_in_target_of(item).has_value();
  ImGui::SameLine();
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - (has_target ? 150 : 60)));
  if (button(ui, "Edit", !busy)) edit = true;
  if (has_target) {
    ImGui::SameLine();
    // The setting is reached through a pointer that may be null, which counts as off. The button
    // also waits for a sign-in that is already under way.
    const bool setting = side.signin && *side.signin;
    if (accent_button(ui, "Sign in", !busy && setting && !w.sign_in,
                      setting ? "Open the website and sign in with this login"
                              : "Turn on \"Signing in to websites\" in Settings first"))
      sign_in = true;
  }
  if (back) {
    // The flag is shared by the item pages, so it is cleared on the way out.
    w.show_secrets = false;
    w.page = VaultPage::ItemList;
    return;
  }
  gap(8);
  std::optional<SecretText> copy_request;
  const bool note_kind = item.kind == VaultItemKind::SecureNote;
  card(ui, [&] {
    // Heading.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(44, 44));
    letter_avatar(ui.painter(), {at.x + 22, at.y + 22}, 21, item.title.view(), ui::dark_mode_flag());
    ImGui::SameLine();
    ImGui::BeginGroup();
    text(ui, item.title.view(), 16, c.strong, true);
    text(ui, kind_display_name(item.kind), 11.5f, c.weak);
    std::string_view tags = item.tags.view();
    bool first = true;
    // Splits the tags at commas. For "work, bank" the first round gives "work" and moves start to
    // 5, the second finds no comma, gives "bank" after trimming and moves start to 11, past the
    // size of 10. Empty tags, as in "a,,b", are skipped.
    for (std::size_t start = 0; start <= tags.size();) {
      std::size_t comma = tags.find(',', start);
      if (comma == std::string_view::npos) comma = tags.size();
      std::string_view tag = base::trim_unicode(tags.substr(start, comma - start));
      if (!tag.empty()) {
        if (!first) ImGui::SameLine(0, 4);
        ImGui::SameLine(0, 6);
        ui::badge_pill(ui, tag, c.accent, c.selection);
        first = false;
      }
      start = comma + 1;
    }
    ImGui::EndGroup();
    const char* user_label = item.kind == VaultItemKind::ApiKey ? "Account or key id" : "Username";
    const char* secret_label = item.kind == VaultItemKind::ApiKey ? "Key" : "Password";
    if (!note_kind && !item.username.empty()) {
      separator(ui);
      field_row(ui, user_label, item.username.view(), c.strong, false, [&] {
        if (small_button("Copy##user")) copy_request = item.username;
      });
    }
    if (!note_kind && !item.password.empty()) {
      separator(ui);
      // The mask replaces just what is drawn. Copy takes the password from the item, so it works
      // while the password is hidden.
      field_row(ui, secret_label, w.show_secrets ? item.password.view() : std::string_view(kBullets), c.strong, true,
                [&] {
                  if (small_button(w.show_secrets ? "Hide##secret" : "Show##secret"))
                    w.show_secrets = !w.show_secrets;
                  ImGui::SameLine();
                  if (small_button("Copy##secret")) copy_request = item.password;
                });
    }
    if (!item.website.empty()) {
      separator(ui);
      field_row(ui, "Website", item.website.view(), c.accent, false, nullptr);
    }
    if (!item.notes.empty()) {
      separator(ui);
      // For a secure note the text is the secret, so it gets the same hiding and Copy as a
      // password. The notes of other kinds are shown openly.
      if (note_kind) {
        field_row(ui, "Note", w.show_secrets ? item.notes.view() : std::string_view("Hidden"),
                  w.show_secrets ? c.strong : c.weak, false, [&] {
                    if (small_button(w.show_secrets ? "Hide##notes" : "Show##notes"))
                      w.show_secrets = !w.show_secrets;
                    ImGui::SameLine();
                    if (small_button("Copy##notes")) copy_request = item.notes;
                  });
      } else {
        field_row(ui, "Notes", item.notes.view(), c.strong, false, nullptr);
      }
    }
  });
  if (copy_request) {
    if (copy_secret(w, copy_request->view()))
      set_notice(w, 1, kCopiedNotice);
    else
      set_notice(w, 0, "Couldn't copy.");
    // The request holds a second copy of the secret, so it is wiped whether or not the copying
    // worked.
    copy_request->wipe();
  }
  if (w.copied) {
    // The time left is rounded to the nearest second, 12.6 to 13, and a clearing that is overdue
    // shows 0 and not a negative number.
    const double left = std::max(0.0, w.copied->clear_at - w.clock());
    text(ui, "Clipboard clears in " + std::to_string(static_cast<int>(left + 0.5)) + " s", 11.5f, c.weak);
    // Without input nothing would redraw the window and the countdown would stand still, so
    // another frame is asked for in half a second.
    if (ui.ctx()) ui.ctx()->request_repaint_after(0.5);
  }
  gap(8);
  if (!w.delete_confirm_open) {
    // The first click just opens the question; the item is removed by the second button, which
    // takes this one's place from the next frame.
    if (danger_button(ui, "Delete...", !busy)) w.delete_confirm_open = true;
  } else {
    text(ui, "Delete this item for good?", 13.5f, c.error);
    if (danger_button(ui, "Delete", !busy)) {
      w.delete_confirm_open = false;
      if (w.vault) {
        // save_items_now wants the list as it was before the change, so it has to be copied before
        // the erase. If the save fails, the page stays and "Deleted." isn't shown.
        std::vector<VaultItem> before = w.vault->items;
        auto& items = w.vault->items;
        items.erase(std::remove_if(items.begin(), items.end(), [&](const VaultItem& it) { return it.id == item.id; }),
                    items.end());
        if (save_items_now(w, std::move(before))) {
          set_notice(w, 1, "Deleted.");
          w.page = VaultPage::ItemList;
          return;
        }
      }
    }
    ImGui::SameLine();
    if (button(ui, "Keep it")) w.delete_confirm_open = false;
  }
  if (edit) {
    // The editor works on its own copy, and the stored item stays untouched until a save.
    w.editor_draft = item;
    w.editor_is_new = false;
    w.focus_title = false;
    w.page = VaultPage::ItemEditor;
    return;
  }
  if (sign_in) sign_in_with_item(w, side, item.id);
}

// Returns the first problem found, or nothing when the draft may be saved. A title of spaces alone
// counts as none. The "tag" in the loop is a field number, not one of the item's tags, and the
// limit is in bytes, so accented letters use it up faster.
std::optional<std::string> editor_problem(const VaultItem& d) {
  if (base::trim_unicode(d.title.view()).empty()) return std::string("Give it a title.");
  for (int tag = 1; tag <= 6; ++tag)
    if (d.field(tag).size() > kMaxFieldBytes) return std::string("A field is too long (64 KB at most).");
  return std::nullopt;
}

void item_editor_page(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  const bool busy = w.busy();
  if (!w.editor_draft) {
    w.page = VaultPage::ItemList;
    return;
  }
  // The draft is taken out of the window state for the length of the frame and put back on the
  // last line. Any return in between therefore drops it, which is how cancelling and a finished
  // save get rid of it.
  VaultItem draft = std::move(*w.editor_draft);
  w.editor_draft.reset();
  // This pointer leads into the vault's list and is used only for the comparisons just below. It
  // must not be read after the save has replaced or added an item.
  const VaultItem* stored = find_item(w, draft.id);
  const std::optional<std::string> problem = editor_problem(draft);
  // Like the problem above, this is judged on the draft as the frame began, before the fields
  // below can change it. An item that isn't in the vault yet counts as changed even when nothing
  // was typed.
  const bool changed = !stored || *stored != draft;
  const EditorKeys keys = editor_shortcuts();
  bool save = false, leave = false, generate = false;
  // Esc never drops typed changes: with unsaved changes it is taken out of this frame's input, so a field being
  // edited keeps its text too (the toolkit would revert it).
  const bool unsaved = item_has_unsaved_changes(editor_fields_of(draft), stored, w.editor_is_new);
  if (keys.escape && unsaved) {
    const int esc = ImGui::GetKeyIndex(ImGuiKey_Escape);
    ImGuiIO& io = ImGui::GetIO();
    // The index is negative when no key is mapped to Escape. A duration of -1 is how ImGui marks a
    // key that isn't held, so later widgets don't see a press. The page itself read keys.escape
    // earlier and still knows of it.
    if (esc >= 0 && esc < IM_ARRAYSIZE(io.KeysDown)) {
      io.KeysDown[esc] = false;
      io.KeysDownDuration[esc] = -1.0f;
    }
  }

  // Header row.
  {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(40, 40));
    letter_avatar(ui.painter(), {at.x + 20, at.y + 20}, 19, draft.title.view(), ui::dark_mode_flag());
    ImGui::SameLine();
    ImGui::BeginGroup();
    text(ui, w.editor_is_new ? "New item" : "Edit item", 16, c.strong, true);
    text(ui, kind_display_name(draft.kind), 11.5f, c.weak);
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 140));
    // Cancel leaves even with unsaved changes, unlike Esc.
    if (button(ui, "Cancel", true, "Esc")) leave = true;
    ImGui::SameLine();
    if (accent_button(ui, "Save", !busy && !problem && changed, "Ctrl+S")) save = true;
  }
  gap(8);
  const bool note_kind = draft.kind == VaultItemKind::SecureNote;
  auto field_label = [&](std::string_view s) {
    gap(4);
    text(ui, s, 11.5f, c.weak);
  };
  card(ui, [&] {
    ImGui::PushID("editor-main");
    field_label("Title");
    if (w.focus_title) {
      ImGui::SetKeyboardFocusHere();
      w.focus_title = false;
    }
    secret_text_field(w, "vault-edit-title", draft.title, "", true);
    if (!note_kind) {
      const bool api = draft.kind == VaultItemKind::ApiKey;
      field_label(api ? "Account or key id" : "Username or email");
      secret_text_field(w, "username", draft.username, "", true);
      field_label(api ? "Key" : "Password");
      const float width = std::max(ImGui::GetContentRegionAvail().x - 150, 120.0f);
      secret_text_field(w, "edit-secret", draft.password, "", w.show_secrets, width);
      ImGui::SameLine();
      if (button(ui, w.show_secrets ? "Hide" : "Show")) w.show_secrets = !w.show_secrets;
      // Generate and the strength row are for the passwords of logins; an API key is issued
      // elsewhere and just pasted in.
      if (!api) {
        ImGui::SameLine();
        if (accent_button(ui, "Generate", true, "A strong random password")) generate = true;
        strength_row(ui, draft.password.view());
      }
      field_label("Website");
      secret_text_field(w, "website", draft.website, "https://...", true);
    }
    ImGui::PopID();
  });
  gap(6);
  card(ui, [&] {
    ImGui::PushID("editor-notes");
    field_label(note_kind ? "Note" : "Notes");
    // A new note is being written and shows as typed; a stored one stays hidden until shown.
    if (note_kind && !w.show_secrets && !w.editor_is_new && !draft.notes.empty()) {
      // A secure note's text is hidden here as on its page until shown.
      text(ui, "Hidden", 13.5f, c.weak);
      if (button(ui, "Show##note")) w.show_secrets = true;
    } else {
      // Room for 7 lines of 17 plus 14, which is 133, when the note is the main content, and for 3
      // lines, 65, otherwise.
      secret_text_area(w, "notes", draft.notes, note_kind ? 7 * 17.0f + 14 : 3 * 17.0f + 14);
      if (note_kind && w.show_secrets && button(ui, "Hide##note")) w.show_secrets = false;
    }
    field_label("Tags");
    secret_text_field(w, "tags", draft.tags, "work, banking", true);
    ImGui::PopID();
  });
  if (generate) {
    auto p = generate_password(PasswordOptions{20, true, true}, *w.ctx.rng);
    if (p) {
      // The draft takes its own copy, then the generated one is wiped. The new password is shown,
      // as the user has never seen it. On failure the old password stays in the draft.
      draft.password.assign(p->view());
      p->wipe();
      w.show_secrets = true;
    } else {
      set_notice(w, 0, vault_error_string(p.error()));
    }
  }
  if (problem) {
    gap(6);
    text(ui, *problem, 11.5f, c.weak);
  } else if (keys.command && keys.s && !busy && changed) {
    save = true;
  }
  if (keys.escape && !leave && !unsaved) leave = true;
  if (leave) {
    w.show_secrets = false;
    // A cancelled new item has no page of its own to go back to, so it leads to the list; a stored
    // one leads to its item page.
    w.page = w.editor_is_new ? VaultPage::ItemList : VaultPage::ItemView;
    if (!w.editor_is_new) w.selected_item = draft.id;
    return;  // the draft is dropped, its texts wiped
  }
  if (save && w.vault) {
    draft.changed = static_cast<uint64_t>(std::max<int64_t>(0, unix_now()));
    // Copied before the list is touched, because save_items_now takes the earlier list.
    std::vector<VaultItem> before = w.vault->items;
    bool replaced = false;
    for (auto& it : w.vault->items)
      if (it.id == draft.id) {
        it = draft;
        replaced = true;
        break;
      }
    // An id not found in the list belongs to a new item, which goes to the end. An edited one
    // keeps its place.
    if (!replaced) w.vault->items.push_back(draft);
    if (save_items_now(w, std::move(before))) {
      set_notice(w, 1, "Saved.");
      w.show_secrets = false;
      w.selected_item = draft.id;
      w.page = VaultPage::ItemView;
      return;
    }
  }
  // Reached when nothing was saved or when the save failed, so what was typed is still there in
  // the next frame and can be tried again.
  w.editor_draft = std::move(draft);
}

}  // namespace win

}  // namespace zeppik::vault
