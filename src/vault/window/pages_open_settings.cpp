// The pages of an open vault that keep it: the settings and key pages and moving notes in.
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

// One settings row: title and description at the left, the control at the right.
void settings_row(ui::Ui& ui, std::string_view title, std::string_view description,
                  const std::function<void()>& control) {
  const Colours c = colours();
  // The text keeps clear of the right-hand 190 but gets at least 140, and the control starts 150
  // from the right edge. In a row 600 wide the text wraps at 410 and the control begins at 450. If
  // the text reaches further, the control moves to 8 past it.
  const float col = std::max(ImGui::GetContentRegionAvail().x - 190, 140.0f);
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + col);
  text(ui, title, 13.5f, c.strong);
  if (!description.empty()) text(ui, description, 11.5f, c.weak);
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  ImGui::SameLine();
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX() + 8, ImGui::GetWindowContentRegionMax().x - 150));
  // Called without a test, so unlike the buttons of an item's field row the control must not be
  // empty: an empty std::function throws.
  control();
}

void row_separator(ui::Ui& ui) {
  gap(3);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ui.painter().line_segment({at.x, at.y}, {at.x + ImGui::GetContentRegionAvail().x, at.y}, Stroke{1, colours().line});
  gap(3);
}

// Changes the page and drops the notice, so a message about one page doesn't linger on the next.
void go(VaultWindowState& w, VaultPage p) {
  w.page = p;
  w.notice.reset();
}

}  // namespace

// Draws all the settings in one pass. A button that leads elsewhere just sets the page through go,
// and the rest of this page is still drawn in that frame.
void settings_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side) {
  const Colours c = colours();
  const bool busy = w.busy();
  const bool escape = list_shortcuts().escape;
  if (button(ui, "\xE2\x86\x90 All items") || escape) {
    w.page = VaultPage::ItemList;
    return;
  }
  ImGui::SameLine();
  text(ui, "Vault settings", 16, c.strong, true);
  gap(8);
  typed_chooser(ui, w);
  section_heading(ui, "Backups");
  card(ui, [&] {
    settings_row(ui, "Back up now",
                 "A backup is the encrypted vault file. It opens with the passphrase and recovery key the vault had "
                 "when it was made. Save backups outside this computer when you can (an external drive or USB "
                 "stick): one on the same disk survives Zeppik's data being removed, but not the disk failing.",
                 [&] {
                   if (accent_button(ui, "Back up...", !busy)) start_backup_chooser(w, true);
                 });
    // The line depends on which vault is open and on its generation, so both are passed. Without
    // an open vault the pair stays empty, and an empty line isn't drawn.
    std::optional<std::pair<VaultId, uint32_t>> open;
    if (w.vault) open = std::make_pair(w.vault->header.vault_id, w.vault->header.generation);
    const std::string line = last_backup_line(side.care, open, side.now);
    if (!line.empty()) text(ui, line, 11.5f, c.weak);
  });
  section_heading(ui, "Signing in to websites");
  card(ui, [&] {
    settings_row(ui, "Let Zeppik sign me in to websites",
                 "Zeppik opens a login's website (https only) in your browser and fills in its username and "
                 "password when you ask (\"log me into my bank\", or Sign in on a login). It reads the page "
                 "through the browser's accessibility tree and fills it only on that site; where the browser shows "
                 "no tree, it types them into the browser's window, stopping if you click away. The mouse isn't "
                 "moved.",
                 [&] {
                   // The checkbox works on a local copy because side.signin may be null. It then
                   // shows as off and a click changes nothing. Otherwise the new value is stored
                   // first and the state saved after it, so that the save includes it.
                   bool value = side.signin && *side.signin;
                   if (ImGui::Checkbox("##signin", &value) && side.signin) {
                     *side.signin = value;
                     if (side.save_state) side.save_state();
                     set_notice(w, 1, value ? "Signing in to websites is on." : "Signing in to websites is off.");
                   }
                 });
  });
  gap(4);
  beta(ui);
  section_heading(ui, "Unlocking");
  card(ui, [&] {
    settings_row(ui, "Change passphrase", "Your recovery key keeps working.", [&] {
      if (button(ui, "Change...", !busy)) go(w, VaultPage::ChangePassphrase);
    });
    row_separator(ui);
    settings_row(ui, "Check my recovery key", "Type it in to make sure the copy you kept still works.", [&] {
      if (button(ui, "Check...", !busy)) go(w, VaultPage::CheckRecoveryKey);
    });
    row_separator(ui);
    // There is no separate setting for this: it is on exactly when the open vault's header has a
    // key slot of the device kind.
    const bool on = w.vault && std::any_of(w.vault->header.slots.begin(), w.vault->header.slots.end(),
                                           [](const KeySlot& s) { return s.kind == KeySlotKind::Device; });
    settings_row(ui, on ? "Unlock on this device is on" : "Unlock on this device",
                 "Unlock with the key your login keyring keeps, on this computer only, while you're logged in. It's "
                 "not part of backups.",
                 [&] {
                   if (on) {
                     if (button(ui, "Turn off", !busy)) turn_off_touch_id(w);
                   } else if (accent_button(ui, "Turn on", !busy && !w.current_passphrase_input.empty())) {
                     start_touch_id_on(w);
                   }
                 });
    if (!on) secret_text_field(w, "device-pass", w.current_passphrase_input, "Your vault passphrase, to turn it on",
                               false);
  });
  section_heading(ui, "If something may have leaked");
  card(ui, [&] {
    settings_row(ui, "New keys and recovery key", "If your passphrase or recovery key may be known to someone.", [&] {
      if (danger_button(ui, "Make new keys...", !busy)) go(w, VaultPage::NewKeys);
    });
  });
  section_heading(ui, "More");
  card(ui, [&] {
    settings_row(ui, "Move notes into the vault", "Notes you asked the character to remember.", [&] {
      if (button(ui, "Move...", !busy)) {
        // Both lists are emptied so that the page opens on the plain list of notes, with nothing
        // ticked and without an old offer to delete notes moved earlier.
        w.ticked_notes.clear();
        w.moved_notes.clear();
        go(w, VaultPage::MoveNotes);
      }
    });
    row_separator(ui);
    settings_row(ui, "Restore from a backup", "From a backup file you choose.", [&] {
      if (button(ui, "Restore...", !busy)) go(w, VaultPage::Restore);
    });
    gap(4);
    text(ui, "The vault: " + vault_file_path(w), 11, c.weak);
  });
}

namespace {

// The card of the change-passphrase and new-keys pages (the current passphrase, then the new one) and their Back
// button. True when the form was submitted with a current passphrase; the page may have been left (Back).
bool current_and_new_passphrase(ui::Ui& ui, VaultWindowState& w, std::string_view current_salt) {
  bool submitted = false;
  card(ui, [&] {
    text(ui, "Current passphrase", 12, colours().weak);
    // The two pages pass different names, "old" and "rekey-old", for this field, though both type
    // into the same text.
    secret_text_field(w, current_salt, w.current_passphrase_input, "", false);
    gap(4);
    submitted = passphrase_form(ui, w);
  });
  // Back wins over a form submitted in the same frame: the typed secrets are forgotten and the
  // caller is told that nothing was submitted.
  if (button(ui, "Back", !w.busy())) {
    forget_secret_fields(w);
    w.page = VaultPage::Settings;
    return false;
  }
  // A form sent without the current passphrase is ignored, so callers needn't test for that
  // themselves.
  return submitted && !w.current_passphrase_input.empty();
}

}  // namespace

void change_passphrase_page(ui::Ui& ui, VaultWindowState& w) {
  page_header(ui, 19, "Change passphrase", "Your recovery key stays the same.");
  note(ui,
       "The vault and its automatic snapshots open only with the new passphrase. Backups you saved before now still "
       "open with the old one; if someone may know it, use \"New keys and recovery key\" instead.");
  const bool submitted = current_and_new_passphrase(ui, w, "old");
  if (submitted && w.vault) {
    // From here on the page works with what it took and with the typed texts, and doesn't look at
    // w.vault again.
    TakenVault taken = take_open_vault(w);
    // The passphrases are copied out before the inputs are wiped, and the confirmation is wiped
    // with them, so that none stays in the form while the job runs.
    SecretText current(w.current_passphrase_input.view()), fresh(w.passphrase_input.view());
    w.current_passphrase_input.wipe();
    w.passphrase_input.wipe();
    w.confirm_input.wipe();
    VaultContext cx = w.ctx;
    start_vault_job(
        w, "Changing your passphrase...",
        [cx, taken, current = std::move(current), fresh = std::move(fresh)]() mutable {
          return change_passphrase_job(cx, vault_from(taken), std::move(current), std::move(fresh));
        },
        taken);
  }
}

void new_keys_page(ui::Ui& ui, VaultWindowState& w) {
  page_header(ui, 19, "New keys and recovery key",
              "Everything is encrypted again under new keys, with a new recovery key (and, if you like, a new "
              "passphrase).");
  note(ui,
       "Your old recovery key and passphrase stop working on this vault. Backups made before now still open with "
       "their old passphrase and key, and passwords someone may already have seen should be changed on their "
       "websites. The new passphrase may be the same as now.");
  const bool submitted = current_and_new_passphrase(ui, w, "rekey-old");
  if (submitted) {
    // Only the current passphrase is taken out of the form and wiped here. The new one stays in
    // the window state, which start_new_keys_job receives.
    SecretText current(w.current_passphrase_input.view());
    w.current_passphrase_input.wipe();
    start_new_keys_job(w, std::move(current));
  }
}

// Collects the typed key, tests its form at once and leaves the comparison with the vault to a
// job. Leaving by either button wipes the key that was typed.
void check_recovery_key_page(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  const bool busy = w.busy();
  if (button(ui, "\xE2\x86\x90 All items", !busy)) {
    w.recovery_key_input.wipe();
    forget_secret_fields(w);
    w.page = VaultPage::ItemList;
    return;
  }
  gap(6);
  page_header(ui, 19, "Check your recovery key",
              "Type it in from the copy you kept (the printed kit or your note). It's only checked against this "
              "vault: nothing changes.");
  bool submitted = false;
  card(ui, [&] {
    secret_text_field(w, "check-recovery", w.recovery_key_input, "XXXXX-XXXXX-...", true);
    gap(4);
    // Spaces alone don't count as a key, so the button stays disabled for them.
    const bool has = !base::trim_unicode(w.recovery_key_input.view()).empty();
    if (accent_button(ui, "Check", !busy && has)) submitted = true;
  });
  gap(8);
  card(ui, [&] {
    text(ui, "Can't find it, or it's been seen by someone?", 13.5f, c.strong, true);
    text(ui,
         "Make new keys while you still know your passphrase: you'll get a new recovery key (and can print a kit), "
         "and the old one stops working on this vault.",
         12, c.weak);
    if (button(ui, "New keys and recovery key...", !busy)) {
      w.recovery_key_input.wipe();
      go(w, VaultPage::NewKeys);
    }
  });
  if (!submitted) return;
  // A key that can't be parsed is turned down before any job is started. The input isn't wiped in
  // that case, so a mistyped character can be corrected.
  ParsedRecoveryKey parsed = parse_recovery_key(w.recovery_key_input.view());
  if (!parsed.ok) {
    set_notice(w, 0, parsed.message);
    return;
  }
  if (!w.vault) {
    // The parsed key is a secret of its own, apart from the input, and has to be wiped when there
    // is no vault to check it against.
    parsed.key.wipe();
    return;
  }
  TakenVault taken = take_open_vault(w);
  w.recovery_key_input.wipe();
  VaultContext cx = w.ctx;
  start_vault_job(
      w, "Checking the recovery key...",
      [cx, taken, key = std::move(parsed.key)]() mutable { return check_recovery_key_job(cx, vault_from(taken), std::move(key)); },
      taken);
}

// Shows one of two things. After a checked move moved_notes isn't empty and the page offers just
// to delete or keep the plain copies; otherwise it lists the notes to tick.
void move_notes_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide& side) {
  const Colours c = colours();
  const bool busy = w.busy();
  if (button(ui, "\xE2\x86\x90 Settings")) {
    w.page = VaultPage::Settings;
    return;
  }
  page_header(ui, 17, "Move notes into the vault",
              "Notes the character remembers are kept as ordinary text in Zeppik's settings file. Choose any with "
              "something secret in them: each becomes a secure note here.");
  if (!w.moved_notes.empty()) {
    card(ui, [&] {
      text(ui, std::to_string(w.moved_notes.size()) + " moved into the vault, and checked.", 13.5f, c.strong, true);
      text(ui,
           "They're still in the ordinary notes too. Delete them there? (Copies in backups of your computer aren't "
           "affected; nothing can take back a copy already made.)",
           12, c.weak);
      if (accent_button(ui, "Delete them from the notes", !busy)) {
        delete_moved_notes(w, side);
      } else {
        // In the frame where Delete is clicked this button isn't drawn, since the list it would
        // clear is already empty. Keeping the notes clears that list and brings back the ticking
        // page, with the notes untouched.
        ImGui::SameLine();
        if (button(ui, "Keep them there")) w.moved_notes.clear();
      }
    });
    return;
  }
  // A lasting empty list for the reference to point to when there are no notes to reach. Otherwise
  // the reference is to the real list, without a copy.
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& notes = side.notes ? *side.notes : kNone;
  if (notes.empty()) {
    text(ui, "There are no notes.", 13.5f, c.weak);
    return;
  }
  card(ui, [&] {
    for (std::size_t i = 0; i < notes.size(); ++i) {
      // Cuts by code points and not by bytes, so no character is split. A note of 61 letters shows
      // 60 and "...", one of 60 shows whole.
      std::string label(base::first_code_points(notes[i], 60));
      if (label.size() < notes[i].size()) label += "...";
      bool ticked = note_ticked(w, notes[i]);
      // Notes that begin alike get the same label, and ImGui makes IDs from labels. The index
      // keeps their checkboxes apart.
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Checkbox(label.c_str(), &ticked)) set_note_ticked(w, notes[i], ticked);
      ImGui::PopID();
    }
  });
  // Counted after the checkboxes, so the number on the button already includes a tick made in this
  // frame.
  const std::size_t n = ticked_count(w, notes);
  gap(6);
  if (accent_button(ui, "Move " + std::to_string(n) + " into the vault", n > 0 && !busy)) move_ticked_notes(w, notes);
}

}  // namespace win

// A tick belongs to a note's text, not to its place in the list. It survives a change of order, is
// lost when the text changes, and is shared by two notes with the same text.
bool note_ticked(const VaultWindowState& w, const std::string& note) {
  return std::find(w.ticked_notes.begin(), w.ticked_notes.end(), note) != w.ticked_notes.end();
}

// Adds the text at most once, so a single erase is enough to untick it. Asking for the state a
// note already has changes nothing.
void set_note_ticked(VaultWindowState& w, const std::string& note, bool ticked) {
  auto it = std::find(w.ticked_notes.begin(), w.ticked_notes.end(), note);
  if (ticked && it == w.ticked_notes.end()) w.ticked_notes.push_back(note);
  if (!ticked && it != w.ticked_notes.end()) w.ticked_notes.erase(it);
}

// Goes through the notes and not the ticks: a tick whose note is gone isn't counted, and two equal
// notes under one tick count as 2, just as the move makes an item for each.
std::size_t ticked_count(const VaultWindowState& w, const std::vector<std::string>& notes) {
  std::size_t n = 0;
  for (const auto& note : notes) n += note_ticked(w, note) ? 1 : 0;
  return n;
}

// Builds all the items first, adds them in one save, then checks the file. The plain notes aren't
// touched here; at the end moved_notes merely allows the page to offer their deletion.
void move_ticked_notes(VaultWindowState& w, const std::vector<std::string>& notes) {
  std::vector<VaultItem> fresh;
  std::vector<std::string> texts;
  const uint64_t now = static_cast<uint64_t>(std::max<int64_t>(0, unix_now()));
  for (const auto& note : notes) {
    if (!note_ticked(w, note)) continue;
    VaultItem item;
    if (auto e = random_fill(*w.ctx.rng, item.id.data(), item.id.size())) {
      set_notice(w, 0, vault_error_string(*e));
      // A failure at any note gives up the whole move before the vault has been changed, so there
      // is never half a move to undo.
      return;
    }
    item.kind = VaultItemKind::SecureNote;
    item.created = item.changed = now;
    // The title is just the first 40 code points, while the notes field below takes the full text.
    item.title.assign(base::first_code_points(note, 40));
    item.notes.assign(note);
    fresh.push_back(std::move(item));
    texts.push_back(note);
  }
  if (!w.vault || fresh.empty()) return;
  std::vector<VaultItem> before = w.vault->items;
  // Copied and not moved, because fresh is needed again to compare with what comes back from the
  // file.
  for (const auto& it : fresh) w.vault->items.push_back(it);
  if (!save_items_now(w, std::move(before))) return;
  set_notice(w, 1, "Moved into the vault.");
  // Read the file back and find every new item in it, as saved: only then is deleting the plain copies offered.
  auto file = read_vault_file(w.ctx.store);
  // A return from here on leaves the saved items in the vault but doesn't set moved_notes, so no
  // deletion is offered for a move that couldn't be confirmed.
  if (!file || !file->has_value() || !w.vault) return;
  auto header = parse_vault_file(**file);
  if (!header) return;
  auto items = open_vault_payload(*header, **file, w.vault->master);
  if (!items) return;
  for (const auto& it : fresh) {
    // One item missing from the file, or differing from what was built, is enough to stop. The
    // next line asks the same of the open vault.
    if (std::find(items->begin(), items->end(), it) == items->end()) return;
    if (std::find(w.vault->items.begin(), w.vault->items.end(), it) == w.vault->items.end()) return;
  }
  // Set only after all items were found. The texts are kept and not positions, as the list of
  // notes may change before the user answers.
  w.moved_notes = std::move(texts);
  w.ticked_notes.clear();
}

void delete_moved_notes(VaultWindowState& w, VaultAppSide& side) {
  std::vector<std::string> moved;
  // Swapping empties moved_notes at once, so the offer disappears even when there is no list to
  // delete from.
  moved.swap(w.moved_notes);
  if (!side.notes) return;
  remove_moved_notes(*side.notes, moved);
  // Both callbacks are optional. They run after the removal, so that each sees the list without
  // the moved notes.
  if (side.notes_changed) side.notes_changed();
  if (side.save_state) side.save_state();
  w.ticked_notes.clear();
  set_notice(w, 1, "Deleted from the ordinary notes.");
}

}  // namespace zeppik::vault
