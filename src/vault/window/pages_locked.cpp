// The pages before a vault is open and those that give it keys: the door, create, the recovery-key unlock, the
// new recovery key, restore; the backup chooser and the printing of the recovery kit.
#include <imgui.h>

#include <algorithm>
#include <ctime>
#include <thread>

#include "src/base/text.h"
#include "src/vault/recovery.h"
#include "src/vault/window/pieces.h"

namespace zeppik::vault {

namespace win {

namespace {

// A typed passphrase handed to a job: copied out of its field, the field wiped.
SecretText take_text(SecretText& field) {
  // The copy has to be made before the wipe, because view() reads the field's own characters.
  SecretText copy(field.view());
  field.wipe();
  return copy;
}

// Moves the typed passphrase into a job, so the field is already empty while the job runs. If the
// passphrase turns out to be wrong, the user types it again.
void start_passphrase_unlock(VaultWindowState& w) {
  SecretText pass = take_text(w.passphrase_input);
  // This flag is shared: the recovery page sets it to true before its own job, and the restore
  // page uses it as the state of its radio buttons. It has to be cleared here or a choice left
  // from either page would carry over.
  w.unlocking_with_recovery_key = false;
  // The job gets its own copy of the context and the passphrase by move, so the lambda holds no
  // reference to the window state.
  VaultContext c = w.ctx;
  start_vault_job(w, "Unlocking...",
                  [c, pass = std::move(pass)]() mutable { return passphrase_unlock_job(c, std::move(pass)); });
}

void how_it_works(ui::Ui& ui) {
  const Colours c = colours();
  text(ui, "How it works", 13.5f, c.strong, true);
  gap(4);
  // Adjacent literals join into one string, so the commas mark the steps: three entries here,
  // matching the fixed count of the loop below. Adding a step means changing both.
  const char* steps[] = {
      "You choose a passphrase to unlock it.",
      "You get a recovery key to write down and keep somewhere safe: the only way back in if you forget the "
      "passphrase. Zeppik (and its support) can't recover a vault without one of them.",
      "Add logins, secure notes and API keys. Notes you ask the character to remember are ordinary notes, not "
      "encrypted: keep passwords here instead.",
  };
  for (int i = 0; i < 3; ++i) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Dummy reserves a 20 by 20 square in the layout; the painter then draws over it without
    // moving the cursor. The circle's centre is at +10, +10 with radius 10, so it just fills the
    // square.
    ImGui::Dummy(ImVec2(20, 20));
    ui.painter().circle_filled({at.x + 10, at.y + 10}, 10, c.selection);
    ui.painter().text({at.x + 10, at.y + 10}, TextAlign::CenterCenter, std::to_string(i + 1), 11.5f, c.accent);
    ImGui::SameLine();
    ImGui::BeginGroup();
    text(ui, steps[i], 12.5f, c.weak);
    ImGui::EndGroup();
    gap(2);
  }
}

// Gives the id of the first device slot in the header. An empty result is normal for a vault
// without one, and the door page then leaves out its device button.
std::optional<SlotId> device_slot(const VaultHeader& h) {
  for (const auto& s : h.slots)
    if (s.kind == KeySlotKind::Device) return s.id;
  return std::nullopt;
}

}  // namespace

// Asks door_status again on each draw and shows one of three layouts: no vault file, a file that
// can be unlocked, or a file that can't be opened. Buttons either switch w.page or start a job.
void door_page(ui::Ui& ui, VaultWindowState& w, VaultAppSide&) {
  const Colours c = colours();
  const bool busy = w.busy();
  const DoorStatus status = door_status(w);
  switch (status.kind) {
    case DoorStatus::Kind::NoFile:
      page_header(ui, 19, "Your vault",
                  "Keep logins, secure notes and API keys here, encrypted on this computer. The vault itself is "
                  "never sent anywhere: a login goes only to its own website when you sign in with it, and a key "
                  "only to the API call you use it in.");
      card(ui, [&] { how_it_works(ui); });
      gap(6);
      beta(ui);
      gap(8);
      if (accent_button(ui, "Create a vault", !busy)) {
        w.page = VaultPage::Create;
        w.notice.reset();
      }
      ImGui::SameLine();
      if (button(ui, "Restore from a backup...", !busy)) {
        w.page = VaultPage::Restore;
        w.notice.reset();
      }
      return;
    case DoorStatus::Kind::Readable: {
      page_header(ui, 19, "Unlock your vault", "With your passphrase.");
      // Set inside the card by either the field or the button, and acted on once after the card,
      // so both ways of submitting lead to a single start of the job.
      bool submitted = false;
      card(ui, [&] {
        // The passphrase field takes the keyboard while nothing else is in use, so the user can type at once.
        if (!busy && w.passphrase_input.empty() && !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
        // SetKeyboardFocusHere applies to the next widget, so nothing may be drawn between that
        // call and this field.
        const SecretFieldResponse f = secret_text_field(w, "unlock", w.passphrase_input, "Passphrase", w.show_secrets);
        if (!busy && f.submitted) submitted = true;
        checkbox("Show the passphrase", w.show_secrets);
        gap(4);
        if (wide_accent_button(ui, "Unlock", !busy && !w.passphrase_input.empty())) submitted = true;
        gap(2);
        // The file's device slot opens with the device key that the login keyring keeps.
        std::optional<SlotId> slot = status.header ? device_slot(*status.header) : std::nullopt;
        // The slot is tested first, so without a device slot the button isn't drawn at all. A slot
        // also implies that status.header is set, which makes the dereference in the call below
        // valid.
        if (slot && wide_button(ui, "Unlock on this device", !busy,
                                "With the key your login keyring keeps (it opens when you log in)"))
          start_touch_id_unlock(w, status.header->vault_id, *slot);
      });
      if (submitted) start_passphrase_unlock(w);
      gap(8);
      // Asks w.busy() again instead of using the value from the top of the page, because an unlock
      // may have been started a few lines above in this same draw.
      if (link(ui, "Forgot your passphrase?", !w.busy())) {
        w.page = VaultPage::RecoveryUnlock;
        w.notice.reset();
      }
      ImGui::SameLine();
      if (link(ui, "Restore from a backup...", !w.busy())) {
        w.page = VaultPage::Restore;
        w.notice.reset();
      }
      return;
    }
    case DoorStatus::Kind::CannotOpen:
      page_header(ui, 19, "The vault can't be opened", "It's been left exactly as it is.");
      card(ui, [&] {
        text(ui, status.error ? vault_error_string(*status.error) : std::string(), 13.5f, c.error);
        text(ui, "File: " + vault_file_path(w), 11.5f, c.weak);
      });
      gap(6);
      if (button(ui, "Restore from a backup or an earlier version...", !busy)) w.page = VaultPage::Restore;
      return;
  }
}

// Collects a passphrase and the consent tick, then hands the passphrase to the creating job.
// Cancel is handled before a submit, so it wins if both happen in one draw.
void create_page(ui::Ui& ui, VaultWindowState& w) {
  page_header(ui, 19, "Create your vault",
              "Choose a passphrase: at least 12 characters. A few random words is strong and easy to type.");
  bool submitted = false;
  card(ui, [&] { submitted = passphrase_form(ui, w); });
  gap(6);
  beta(ui);
  checkbox("I understand, and choose to use the vault", w.consent_ticked);
  gap(4);
  if (button(ui, "Cancel", !w.busy())) {
    // Leaving the page must not leave typed secrets behind in the shared fields, which other pages
    // also draw.
    forget_secret_fields(w);
    w.page = VaultPage::Door;
    return;
  }
  if (!submitted) return;
  // Checked before take_text, so a missing tick costs the user nothing: the passphrase is still in
  // its fields when the notice appears.
  if (!w.consent_ticked) {
    set_notice(w, 0, "Tick \"I understand\" first (under the beta note).");
    return;
  }
  SecretText pass = take_text(w.passphrase_input);
  // take_text clears only the first field; the repeated passphrase is a second copy and needs its
  // own wipe.
  w.confirm_input.wipe();
  VaultContext c = w.ctx;
  start_vault_job(w, "Creating your vault...",
                  [c, pass = std::move(pass)]() mutable { return create_vault_job(c, std::move(pass)); });
}

// One page with two stages, told apart by w.vault. While it's empty the page asks for the recovery
// key and starts the checking job; once a vault is open it asks for a new passphrase instead, and
// submitting that starts the change of keys.
void recovery_unlock_page(ui::Ui& ui, VaultWindowState& w) {
  const bool busy = w.busy();
  if (w.vault) {
    page_header(ui, 19, "Choose a new passphrase",
                "The vault gets new keys and a new recovery key: your old passphrase and old recovery key stop "
                "working on it.");
    bool submitted = false;
    card(ui, [&] { submitted = passphrase_form(ui, w); });
    // The passphrase isn't taken out of its field here: start_new_keys_job is given the whole
    // window state with the typed text still in it.
    if (submitted) start_new_keys_job(w, std::nullopt);
    return;
  }
  page_header(ui, 19, "Use your recovery key",
              "The 55-character key you saved when you made the vault (11 groups of five).");
  bool submitted = false;
  card(ui, [&] {
    secret_text_field(w, "recovery", w.recovery_key_input, "XXXXX-XXXXX-...", true);
    gap(4);
    // Trimmed first, so a field holding nothing but spaces doesn't enable the button.
    const bool has = !base::trim_unicode(w.recovery_key_input.view()).empty();
    if (accent_button(ui, "Check recovery key", !busy && has)) submitted = true;
  });
  if (submitted) {
    ParsedRecoveryKey parsed = parse_recovery_key(w.recovery_key_input.view());
    if (!parsed.ok) {
      // The field is left as typed, so a mistyped key can be corrected rather than entered again.
      set_notice(w, 0, parsed.message);
    } else {
      w.unlocking_with_recovery_key = true;
      // Wiped only after parsing has succeeded; from here on the job's lambda carries the key.
      w.recovery_key_input.wipe();
      VaultContext c = w.ctx;
      start_vault_job(w, "Checking the recovery key...", [c, key = std::move(parsed.key)]() mutable {
        return recovery_key_unlock_job(c, std::move(key));
      });
    }
  }
  gap(6);
  // The busy state is read afresh because the check above may have just started a job, and leaving
  // in the middle of it has to be blocked.
  if (button(ui, "Back", !w.busy())) {
    forget_secret_fields(w);
    w.page = VaultPage::Door;
  }
}

// Shows the prepared vault's recovery key in numbered groups and asks for two of them back. The
// vault is committed only when the saved box is ticked and both groups match; until then
// w.prepared holds everything, and Cancel drops it.
void new_recovery_key_page(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  // With no prepared vault there's no key to show. Finish also empties w.prepared when it starts
  // saving, so a later draw of this page can leave by this route.
  if (!w.prepared) {
    w.page = w.vault ? VaultPage::ItemList : VaultPage::Door;
    return;
  }
  const bool busy = w.busy();
  // Formatted anew on each draw and wiped before the buttons are acted on, so the readable key
  // doesn't stay in this variable between draws.
  SecretText key = format_recovery_key(w.prepared->vault.recovery);
  // These are views into key, not copies: they're valid only until key is wiped, so every use of
  // them has to come before that.
  std::vector<std::string_view> groups;
  // Splits at dashes. For "ABCDE-FGHIJ" (size 11) the first dash is at 5, giving characters 0 to
  // 4, and start becomes 6. No dash follows, so dash is set to 11, the second group is taken, and
  // start becomes 12, which ends the loop.
  for (std::size_t start = 0; start <= key.size();) {
    std::size_t dash = key.view().find('-', start);
    if (dash == std::string_view::npos) dash = key.size();
    groups.push_back(key.view().substr(start, dash - start));
    start = dash + 1;
  }
  page_header(ui, 19, "Your recovery key",
              "Write it down (or print it) and keep it somewhere safe, away from this computer: paper in a drawer "
              "or a safe is good.");
  card(ui, [&] {
    // A tile is 66 wide with a gap of 6, so each takes 72 and the last needs no gap, hence the
    // added 6. With 354 available, (354 + 6) / 72 gives 5 tiles. The minimum of 1 keeps the modulo
    // below from dividing by zero in a very narrow window.
    const int per_row = std::max(1, static_cast<int>((ImGui::GetContentRegionAvail().x + 6) / 72));
    WidgetUi wu = widget_ui(ui);
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (i % static_cast<std::size_t>(per_row) != 0) ImGui::SameLine(0, 6);
      const ImVec2 at = ImGui::GetCursorScreenPos();
      ImGui::Dummy(ImVec2(66, 40));
      ui.painter().add(RectShape{{at.x, at.y}, {at.x + 66, at.y + 40}, 8, c.cell, Stroke{1, c.line}});
      ui.painter().text({at.x + 8, at.y + 5}, TextAlign::LeftTop, std::to_string(i + 1), 10, c.weak);
      ui.painter().text({at.x + 8, at.y + 18}, TextAlign::LeftTop, std::string(groups[i]), 15, c.strong, true);
    }
    (void)wu;
    gap(6);
    text(ui,
         "Anyone with this key and a copy of your vault can open it. If you forget your passphrase, it's the only "
         "way back in: Zeppik can't recover your vault for you.",
         12, c.weak);
    // A newly created vault has no earlier key, so the text about replacing one is left out for
    // it.
    if (w.prepared->purpose.kind != PreparedPurpose::Kind::Created)
      text(ui,
           "This replaces your old recovery key for this vault. Backups made before now still open with their old "
           "passphrase and old recovery key.",
           12, c.weak);
    gap(4);
    // Disabled while w.print_answer is set, that is, until the answer to the previous print has
    // been collected.
    if (button(ui, "Print a recovery kit...", !busy && !w.print_answer,
               "One page: this key and what to do with it, to keep somewhere safe"))
      w.print_kit_requested = true;
  });
  gap(8);
  // Zero-based indexes into groups; the labels add 1 to match the numbers drawn on the tiles.
  const int a = w.confirm_groups[0], b = w.confirm_groups[1];
  card(ui, [&] {
    checkbox("I've saved my recovery key somewhere safe", w.key_saved_ticked);
    text(ui,
         "To check, type group " + std::to_string(a + 1) + " and group " + std::to_string(b + 1) +
             " from your copy:",
         12, c.weak);
    text(ui, "Group " + std::to_string(a + 1), 12, c.weak);
    ImGui::SameLine();
    ImGui::PushID("group-a");
    secret_text_field(w, "group-a", w.group_inputs[0], "", true, 80);
    ImGui::PopID();
    ImGui::SameLine();
    text(ui, "Group " + std::to_string(b + 1), 12, c.weak);
    ImGui::SameLine();
    secret_text_field(w, "group-b", w.group_inputs[1], "", true, 80);
  });
  // Worked out before the key is wiped, since it compares against the views. Negative indexes
  // leave it false, which keeps Finish disabled.
  bool matched = false;
  if (a >= 0 && b >= 0 && static_cast<std::size_t>(b) < groups.size()) {
    // Typed text is put into normal form before it's compared. The result is a plain string
    // holding part of the key, so it's overwritten with zeros after use, as is the second one.
    std::string na = normalise_key_group(w.group_inputs[0].view());
    if (na == groups[static_cast<std::size_t>(a)]) {
      std::string nb = normalise_key_group(w.group_inputs[1].view());
      matched = nb == groups[static_cast<std::size_t>(b)];
      std::fill(nb.begin(), nb.end(), '\0');
    }
    std::fill(na.begin(), na.end(), '\0');
  }
  gap(6);
  const bool finish = accent_button(ui, "Finish", !busy && w.key_saved_ticked && matched);
  ImGui::SameLine();
  const bool cancel = button(ui, "Cancel", !busy);
  // Shown only when both fields have text, so the error doesn't appear before the user has started
  // on the second group.
  if (!matched && !w.group_inputs[0].empty() && !w.group_inputs[1].empty())
    text(ui, "Those groups don't match the key above. Check your copy.", 11.5f, c.error);
  // The last use of groups is above this line.
  key.wipe();
  if (cancel) {
    // Read before the reset below, which destroys the purpose along with the payload.
    const bool created = w.prepared->purpose.kind == PreparedPurpose::Kind::Created;
    w.prepared.reset();
    forget_secret_fields(w);
    set_notice(w, 1, "Cancelled: nothing was changed.");
    w.page = w.vault ? VaultPage::Settings : VaultPage::Door;
    // No vault is open and this wasn't a creation, so the vault is locked again. The notice is set
    // once more afterwards, so it's the last one written whatever locking does to it.
    if (!w.vault && !created) {
      lock_vault(w, std::nullopt);
      set_notice(w, 1, "Cancelled: nothing was changed.");
    }
    return;
  }
  if (finish) {
    PreparedPayload p = std::move(*w.prepared);
    w.prepared.reset();
    for (auto& g : w.group_inputs) g.wipe();
    VaultContext c2 = w.ctx;
    // Shared between the job and this function: if the job doesn't start, the payload can still be
    // taken back out of the holder. Moving it straight into the lambda would lose the new key in
    // that case.
    auto holder = std::make_shared<PreparedPayload>(std::move(p));
    if (!start_vault_job(w, "Saving...", [c2, holder]() { return commit_prepared_vault_job(c2, std::move(*holder)); }))
      w.prepared = std::move(*holder);  // nothing started: the key stays on the page
  }
}

// Uses the system's file chooser when there is one, run as a job. Otherwise it only opens the
// typed-path form, which typed_chooser draws from the next use of that state.
void start_backup_chooser(VaultWindowState& w, bool save) {
  if (!w.ctx.system->file_chooser_available()) {
    // This optional carries two facts: having a value means the form is open, and the value says
    // whether it's for saving (true) or restoring (false).
    w.typed_chooser_save = save;
    w.typed_chooser_path.clear();
    return;
  }
  VaultContext c = w.ctx;
  if (save)
    start_vault_job(w, "Choose where to save the backup...", [c]() { return choose_backup_destination_job(c); },
                    nullptr, true);
  else
    start_vault_job(w, "Choose a backup...", [c]() { return choose_backup_source_job(c); }, nullptr, true);
}

void typed_chooser(ui::Ui& ui, VaultWindowState& w) {
  if (!w.typed_chooser_save) return;
  const Colours c = colours();
  // Copied out because the buttons below reset the optional while save is still needed.
  const bool save = *w.typed_chooser_save;
  card(ui, [&] {
    text(ui, save ? "Save the backup as (a full path, for example on another drive):"
                  : "The backup file to restore (a full path to a .zpk file):",
         12, c.weak);
    char buf[1024];
    // ImGui edits a fixed buffer, so at most 1023 bytes are copied in and one is kept for the
    // terminator. The stored path is replaced only when the user edits the field.
    const std::size_t n = std::min(w.typed_chooser_path.size(), sizeof buf - 1);
    std::copy_n(w.typed_chooser_path.data(), n, buf);
    buf[n] = '\0';
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::InputTextWithHint("##typed-path", "/media/...", buf, sizeof buf)) w.typed_chooser_path = buf;
    gap(4);
    const std::string path(base::trim_unicode(w.typed_chooser_path));
    // Only a full path is accepted, judged after trimming: "  /media/a.zpk " counts, while "a.zpk"
    // leaves the button disabled.
    const bool absolute = !path.empty() && path.front() == '/';
    if (accent_button(ui, save ? "Save the backup here" : "Use this file", absolute && !w.busy())) {
      // The form is closed before the path is used. path is a separate copy, so clearing the field
      // doesn't affect it.
      w.typed_chooser_save.reset();
      w.typed_chooser_path.clear();
      choose_backup_path(w, path, save);
    }
    ImGui::SameLine();
    if (button(ui, "Cancel##typed")) {
      w.typed_chooser_save.reset();
      w.typed_chooser_path.clear();
    }
  });
  gap(6);
}

// Works in three stages, each held in the window state: no chosen_backup means pick a file, no
// checked_backup means prove it opens, and with both set the page offers the restore. Back clears
// both, so the next visit starts from the first stage.
void restore_page(ui::Ui& ui, VaultWindowState& w) {
  const Colours c = colours();
  const bool busy = w.busy();
  page_header(ui, 10, "Restore from a backup",
              "Bring back a vault from a backup file (or an earlier version saved on this computer).");
  note(ui, "The backup itself is never changed. The vault here, if there is one, is kept as an earlier version.");
  if (button(ui, "\xE2\x86\x90 Back", !busy)) {
    w.chosen_backup.reset();
    w.checked_backup.reset();
    w.typed_chooser_save.reset();
    forget_secret_fields(w);
    w.page = w.vault ? VaultPage::Settings : VaultPage::Door;
    return;
  }
  gap(6);
  if (!w.chosen_backup) {
    typed_chooser(ui, w);
    card(ui, [&] {
      if (accent_button(ui, "Choose a backup file...", !busy)) start_backup_chooser(w, false);
      auto snaps = list_snapshots(w.ctx.store);
      if (snaps.empty()) return;
      gap(6);
      text(ui, "Or an earlier version saved on this computer (kept automatically when the vault changes):", 12,
           c.weak);
      // Shows at most the first ten, in the order list_snapshots returns them.
      for (std::size_t i = 0; i < snaps.size() && i < 10; ++i) {
        std::string name = snaps[i].stem().string();
        // Strips every "vault-" from the shown name, so a file called vault-17.zpk is listed as
        // "17". The real path is still used for reading.
        for (std::size_t at; (at = name.find("vault-")) != std::string::npos;) name.erase(at, 6);
        // ImGui tells widgets apart by label, so the index keeps links apart even if two shortened
        // names are equal.
        ImGui::PushID(static_cast<int>(i));
        if (link(ui, name, !busy)) {
          auto bytes = read_backup_file(snaps[i]);
          if (!bytes) {
            set_notice(w, 0, vault_error_string(bytes.error()));
          } else {
            w.chosen_backup = ChosenBackup{snaps[i].string(), std::move(*bytes)};
            // An earlier check belongs to an earlier file; keeping it would skip the check of this
            // one.
            w.checked_backup.reset();
          }
        }
        ImGui::PopID();
      }
    });
    return;
  }
  text(ui, "From: " + w.chosen_backup->path, 12, c.weak);
  text(ui, "To: " + vault_file_path(w), 12, c.weak);
  if (!w.checked_backup) {
    bool submitted = false;
    card(ui, [&] {
      if (ImGui::RadioButton("Its passphrase", !w.unlocking_with_recovery_key)) w.unlocking_with_recovery_key = false;
      ImGui::SameLine();
      if (ImGui::RadioButton("Its recovery key", w.unlocking_with_recovery_key)) w.unlocking_with_recovery_key = true;
      text(ui, "The passphrase or recovery key the vault had when this backup was made.", 12, c.weak);
      if (w.unlocking_with_recovery_key)
        secret_text_field(w, "restore-key", w.recovery_key_input, "XXXXX-XXXXX-...", true);
      else
        secret_text_field(w, "restore-pass", w.passphrase_input, "Passphrase", false);
      gap(4);
      if (accent_button(ui, "Check the backup", !busy)) submitted = true;
    });
    if (submitted) {
      // A copy, because chosen_backup has to keep its bytes: after a wrong passphrase the page is
      // still on this file and the user can try again.
      Bytes bytes = w.chosen_backup->bytes;
      VaultContext cx = w.ctx;
      if (w.unlocking_with_recovery_key) {
        ParsedRecoveryKey parsed = parse_recovery_key(w.recovery_key_input.view());
        if (!parsed.ok) {
          set_notice(w, 0, parsed.message);
        } else {
          start_vault_job(w, "Checking the backup...",
                          [cx, bytes = std::move(bytes), key = std::move(parsed.key)]() mutable {
                            return check_backup_with_recovery_key_job(cx, std::move(bytes), std::move(key));
                          });
        }
      } else {
        SecretText pass = take_text(w.passphrase_input);
        start_vault_job(w, "Checking the backup...", [cx, bytes = std::move(bytes), pass = std::move(pass)]() mutable {
          return check_backup_with_passphrase_job(cx, std::move(bytes), std::move(pass));
        });
      }
    }
    return;
  }
  // Counts a vault as present if either test says so, so a file that exists but can't be opened
  // still needs the replace tick.
  const bool vault_present = door_status(w).kind != DoorStatus::Kind::NoFile || vault_exists(w.ctx.store);
  const bool by_key = w.checked_backup->secret_kind == 1;
  card(ui, [&] {
    const std::size_t n = w.checked_backup->backup.items.size();
    text(ui, "The backup opened: " + std::to_string(n) + " item" + (n == 1 ? "" : "s") + ".", 13.5f, c.strong, true);
    // Stays empty when the current file is missing or unreadable, and both cases then get the
    // first message below.
    std::optional<VaultHeader> here;
    if (const DoorStatus& ds = door_status(w); ds.kind == DoorStatus::Kind::Readable) here = ds.header;
    const VaultHeader& bh = w.checked_backup->backup.header;
    std::string relation;
    if (!here) relation = "There's no vault on this computer now.";
    else if (here->vault_id != bh.vault_id) relation = "It's a different vault from the one on this computer.";
    else if (here->generation == bh.generation) relation = "It's a backup of the vault on this computer, with the same keys.";
    else
      relation = "It's an earlier backup of the vault on this computer, made before its keys were last changed.";
    text(ui, relation, 12, c.weak);
    if (vault_present)
      checkbox("Replace the vault on this computer with it (the current one is kept as an earlier version)",
               w.replace_current_vault);
    if (by_key)
      text(ui,
           "Opened with its recovery key: choose a new passphrase. The restored vault gets new keys and a new "
           "recovery key (the backup keeps its old ones).",
           12, c.weak);
  });
  const bool allowed = !vault_present || w.replace_current_vault;
  gap(6);
  // A backup opened by recovery key goes through a job that gives it new keys under a new
  // passphrase. One opened by passphrase is restored below as it is, with its old secrets still
  // working.
  if (by_key) {
    bool submitted = false;
    card(ui, [&] { submitted = passphrase_form(ui, w); });
    if (submitted && allowed) {
      auto backup = std::make_shared<OpenedVault>(std::move(w.checked_backup->backup));
      w.checked_backup.reset();
      SecretText pass = take_text(w.passphrase_input);
      w.confirm_input.wipe();
      VaultContext cx = w.ctx;
      start_vault_job(w, "Restoring with new keys...", [cx, backup, pass = std::move(pass)]() mutable {
        return restore_with_new_keys_job(cx, std::move(*backup), std::move(pass));
      });
    }
    return;
  }
  if (accent_button(ui, "Restore", allowed && !busy)) restore_checked_backup_now(w);
}

}  // namespace win

// Puts the checked backup's own bytes in place of the vault file and opens the result at once,
// with no second passphrase prompt. It does nothing without a checked backup.
void restore_checked_backup_now(VaultWindowState& w) {
  if (!w.checked_backup) return;
  // Moved into a local first, because the state it came from is cleared before the save.
  CheckedBackup backup = std::move(*w.checked_backup);
  w.checked_backup.reset();
  w.vault.reset();
  w.chosen_backup.reset();
  // Both failures end the same way: locked, with the reason shown. The notice comes after
  // lock_vault so that it's the last one set.
  auto fail = [&](const VaultError& e) {
    lock_vault(w, std::nullopt);
    set_notice(w, 0, "Nothing was changed: " + vault_error_string(e));
  };
  // Describes the vault file as it is just before the save, which takes it together with a check
  // built from the backup's master key.
  auto hash = vault_file_hash(w.ctx.store);
  if (!hash) return fail(hash.error());
  auto saved = save_vault_atomically(w.ctx.store, backup.bytes, *hash, verify_decrypts(backup.backup.master));
  if (!saved) return fail(saved.error());
  // The items are moved while the header and master key are copied. The hash comes from the save,
  // so it belongs to the file just written rather than the one it replaced.
  UnlockedVault v{backup.backup.header, std::move(backup.backup.items), backup.backup.master, saved->hash};
  // Has to come before v is moved into w.vault, because it reads v.header.
  w.events.push_back({0, v.header.generation, v.header.vault_id});
  w.vault = std::move(v);
  w.page = VaultPage::ItemList;
  set_notice(w, 1, "Restored. It opens with the passphrase and recovery key it had when the backup was made.");
}

// Builds the kit text here and prints it on a separate thread, so a slow printer doesn't hold up
// the window. collect_print_answer later picks up the result; a second call before then does
// nothing.
void start_printing_kit(VaultWindowState& w, int64_t now) {
  if (!w.prepared || w.print_answer) return;
  std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  char date[64] = "";
  // %e pads a one-digit day with a space, which the trim below removes: " 5 March 2025" becomes "5
  // March 2025". If the conversion fails, the date stays empty and the kit is still printed.
  if (localtime_r(&t, &local)) std::strftime(date, sizeof date, "%e %B %Y", &local);
  std::string day(base::trim_ascii(date));
  SecretText key = format_recovery_key(w.prepared->vault.recovery);
  // Shared so that whichever side ends up with it can wipe it: the thread after printing, or the
  // catch block when the thread can't be started.
  auto kit = std::make_shared<SecretText>(recovery_kit_text(key.view(), w.prepared->vault.header.vault_id, day));
  key.wipe();
  auto answer = make_channel<std::optional<std::string>>(1);
  auto system = w.ctx.system;
  try {
    spawn_job_thread(w, [answer, kit, system]() {
      auto r = system->print_text(kit->view());
      kit->wipe();
      answer->send(std::move(r));
    });
  } catch (const std::system_error& e) {
    kit->wipe();
    set_notice(w, 0, "Couldn't print: " + e.code().message() + ". Write the key down instead.");
    return;
  }
  // Set only once the thread has started. Setting it earlier would leave the print button disabled
  // after a failed start, with no answer ever coming.
  w.print_answer = answer;
  w.last_use = w.clock();
}

// Polls without waiting: while the thread is still printing it returns and leaves the channel in
// place for the next call.
void collect_print_answer(VaultWindowState& w) {
  if (!w.print_answer) return;
  auto r = w.print_answer->try_recv();
  if (!r) return;
  // Lets the kit be printed again, whether this attempt worked or not.
  w.print_answer.reset();
  // There are two optionals here: the outer one says an answer arrived, the inner one holds an
  // error text and is empty when printing succeeded.
  if (*r)
    set_notice(w, 0, "Couldn't print: " + **r + ". Write the key down instead.");
  else
    set_notice(w, 1, "Sent to the printer. Check the page printed clearly, then type the two groups below from it.");
}

}  // namespace zeppik::vault
