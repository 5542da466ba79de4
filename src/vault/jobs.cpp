/*
 * Carries out vault operations as jobs and folds their answers back into the window's state. A job
 * function gets the context and its secrets as arguments, doesn't touch the window, and returns
 * one VaultJobResult, which apply_vault_job_result collects and Applier turns into state changes.
 * New keys, creation and restore take two steps: a job prepares the new file in memory, and
 * commit_prepared_vault_job later writes it. A job that needs the open vault can take it out of
 * the window, so its result has to bring it back. Locking raises an epoch number, and a result
 * from another epoch isn't applied.
 */
#include "src/vault/jobs.h"

#include <algorithm>

#include "platform/job_runner.h"

namespace zeppik::vault {

namespace fs = std::filesystem;

namespace {

std::string text_of(const VaultError& e) { return vault_error_string(e); }

// Passing the vault in v returns it to the window along with the message; a job that took the open
// vault and failed without it would leave the window with none.
job::Failed failed(const VaultError& e, std::optional<UnlockedVault> v = std::nullopt) {
  return job::Failed{text_of(e), std::move(v)};
}

const char* kTouchIdMismatch =
    "Unlock on this device doesn't match this vault any more. Use your passphrase (then turn it on again in "
    "Settings).";
const char* kNotThisRecoveryKey =
    "That isn't this vault's recovery key (it may be an older one). If you can't find the right one, make new keys "
    "below while you still know your passphrase.";

// The first match is enough, because check_slot_set allows at most one device slot.
std::optional<SlotId> device_slot_of(const VaultHeader& h) {
  for (const auto& s : h.slots)
    if (s.kind == KeySlotKind::Device) return s.id;
  return std::nullopt;
}

// A keyed BLAKE2b hash. It lets the clipboard be compared with a copied secret later without
// keeping the secret itself.
Hash32 keyed_digest(const Key32& key, std::string_view text) {
  Hash32 d{};
  crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), key.data(),
                     key.size());
  return d;
}

}  // namespace

std::string keychain_error_text(KeychainError e) {
  switch (e) {
    case KeychainError::NotFound:
      return "Unlock on this device isn't set up on this computer any more. Unlock with your passphrase (you can turn "
             "it on again in the vault's settings).";
    case KeychainError::Cancelled: return "Cancelled. Unlock with your passphrase instead, or try again.";
    case KeychainError::AuthFailed:
      return "Your login keyring is locked or didn't accept that. Unlock with your passphrase instead.";
    case KeychainError::NotAvailable:
      return "Unlock on this device needs the desktop's secret storage (secret-tool and a keyring such as GNOME "
             "Keyring or KeePassXC), and it isn't here. Your passphrase and recovery key work as always.";
    case KeychainError::Other: break;
  }
  return "The secret storage couldn't be used just now. Unlock with your passphrase instead.";
}

namespace {

// Where the way back is, for a vault file that can't be opened: the backups the user saved and the earlier
// versions the store keeps (or that there are none yet).
std::string way_back(const VaultStore& store, bool earlier_versions) {
  if (earlier_versions)
    return "restore your latest backup or an earlier version with \"Restore from a backup...\" (the earlier versions "
           "are kept in " +
           snapshots_folder(store).string() + ").";
  return "restore your latest backup with \"Restore from a backup...\" (from wherever you saved it; no earlier "
         "versions are kept on this computer yet).";
}

std::string secret_right_but_damaged(const char* secret, const VaultStore& store, const std::string& detail,
                                    bool earlier_versions) {
  return std::string("Your ") + secret + " is right, but the vault file is damaged" + (detail.empty() ? "" : " (" + detail + ")") +
         ", so it can't be opened. It was left as it is: " + way_back(store, earlier_versions);
}

// A secret that opened the key but not the contents was right: the damage is past the key slot. The file's layout
// being readable tells the two apart (a layout fault is found before any secret is tried).
std::optional<std::string> damaged_unlock_text(const char* secret, const VaultStore& store, const VaultError& e) {
  // No text for other kinds of error: the callers then fall back to the error's own words.
  if (e.kind != VaultErrorKind::Damaged) return std::nullopt;
  const bool earlier = !list_snapshots(store).empty();
  auto file = read_vault_file(store);
  // Three things must hold: the file could be read, it exists, and its layout parses. Otherwise
  // the secret can't be called right, and the plain damage text is used.
  const bool layout_read = file && file->has_value() && static_cast<bool>(parse_vault_file(**file));
  if (layout_read) return secret_right_but_damaged(secret, store, e.detail, earlier);
  return vault_error_string(e) + " To get it back, " + way_back(store, earlier);
}

}  // namespace

VaultJobResult passphrase_unlock_job(const VaultContext& c, SecretText passphrase) {
  auto v = unlock_with_secret(c.store, SlotSecret::of_passphrase(passphrase.view()));
  if (!v && v.error().kind == VaultErrorKind::WrongSecret) {
    // A passphrase that opens the newest snapshot is the right one: then it is the vault file that is damaged (its
    // key slot), and saying "doesn't unlock" would send the user looking for another passphrase.
    const std::vector<fs::path> snapshots = list_snapshots(c.store);
    // At most two snapshots are tried, since each try repeats the passphrase's key derivation. One
    // that can't be read is skipped, so a bad snapshot doesn't hide a good one.
    for (std::size_t i = 0; i < snapshots.size() && i < 2; ++i) {
      auto bytes = read_whole_file(snapshots[i], kMaxFileBytes);
      if (!bytes) continue;
      if (open_vault(*bytes, SlotSecret::of_passphrase(passphrase.view()))) {
        passphrase.wipe();
        return job::Failed{secret_right_but_damaged("passphrase", c.store, "", true), std::nullopt};
      }
    }
  }
  // Wiped only now because the snapshot check above still needs it.
  passphrase.wipe();
  if (!v) {
    if (auto text = damaged_unlock_text("passphrase", c.store, v.error())) return job::Failed{*text, std::nullopt};
    return failed(v.error());
  }
  return job::Unlocked{std::move(*v)};
}

// Unlike the passphrase job, this one doesn't try the snapshots: a key that opens no slot is
// reported as wrong straight away.
VaultJobResult recovery_key_unlock_job(const VaultContext& c, RecoveryKey key) {
  auto v = unlock_with_secret(c.store, SlotSecret::of_recovery(key));
  key.wipe();
  if (!v) {
    if (auto text = damaged_unlock_text("recovery key", c.store, v.error())) return job::Failed{*text, std::nullopt};
    return failed(v.error());
  }
  return job::Unlocked{std::move(*v)};
}

VaultJobResult touch_id_unlock_job(const VaultContext& c, VaultId vault, SlotId slot) {
  auto read = c.system->read_device_key(vault, slot);
  if (auto* e = std::get_if<KeychainError>(&read)) return job::Failed{keychain_error_text(*e), std::nullopt};
  DeviceKey dk{slot, std::get<Key32>(read)};
  // dk has its own copy by now, so the one left in the keyring's answer is wiped before the slow
  // part.
  std::get<Key32>(read).wipe();
  auto v = unlock_with_secret(c.store, SlotSecret::of_device(dk));
  if (!v) {
    // The user typed nothing here, so a "wrong secret" text would make no sense; the message says
    // the device's key no longer fits and points to the passphrase.
    if (v.error().kind == VaultErrorKind::WrongSecret) return job::Failed{kTouchIdMismatch, std::nullopt};
    return failed(v.error());
  }
  return job::Unlocked{std::move(*v)};
}

// Writes nothing to the store. The new vault, at generation 1 and without items, comes back as
// Prepared and reaches the disk through commit_prepared_vault_job.
VaultJobResult create_vault_job(const VaultContext& c, SecretText passphrase) {
  if (auto e = check_passphrase(passphrase.view())) return failed(*e);
  if (vault_exists(c.store)) return failed(VaultError::of(VaultErrorKind::AlreadyExists));
  VaultId id{};
  if (auto e = random_fill(*c.rng, id.data(), id.size())) return failed(*e);
  // The std::nullopt stands where the other two preparing jobs pass the hash of the file they mean
  // to replace: here there is no earlier file.
  auto nv = create_vault_file(id, 1, {}, passphrase.view(), c.new_cost, std::nullopt, *c.rng);
  passphrase.wipe();
  if (!nv) return failed(nv.error());
  return job::Prepared{PreparedPayload{std::move(*nv), false, {PreparedPurpose::Kind::Created, std::nullopt}}};
}

VaultJobResult new_keys_job(const VaultContext& c, UnlockedVault vault, SecretText new_passphrase,
                            std::optional<SecretText> current, std::optional<SlotId> device_slot) {
  // Moves the vault into the result, so it can be used once, and the job must return right after
  // it.
  auto fail = [&](const VaultError& e) -> VaultJobResult { return failed(e, std::move(vault)); };
  if (current) {
    if (auto e = read_and_unwrap(c.store, vault, current->view())) return fail(*e);
    current->wipe();
  }
  if (auto e = check_passphrase(new_passphrase.view())) return fail(*e);
  // The next generation would wrap to 0, so a vault at the last number is refused rather than
  // numbered backwards.
  if (vault.header.generation == 0xFFFFFFFFu) return fail(VaultError::of(VaultErrorKind::TooLarge));
  // A copy, not a move: if the steps below fail, the vault handed back must still have its items.
  std::vector<VaultItem> items = vault.items;
  const PassphraseCost cost = cost_of_passphrase_slot(vault.header, c.new_cost);
  auto nv = create_vault_file(vault.header.vault_id, vault.header.generation + 1, items, new_passphrase.view(), cost,
                              vault.hash, *c.rng);
  new_passphrase.wipe();
  if (!nv) return fail(nv.error());
  // On success the old open vault isn't handed back; the result holds the prepared one. The old
  // device slot travels along so that the commit can delete its keyring entry once the new file is
  // in place.
  return job::Prepared{PreparedPayload{std::move(*nv), true, {PreparedPurpose::Kind::NewKeys, device_slot}}};
}

VaultJobResult restore_with_new_keys_job(const VaultContext& c, OpenedVault backup, SecretText new_passphrase) {
  // Taken before the slow key work and carried with the prepared vault, so the commit can tell
  // which file it was meant to replace.
  auto hash = vault_file_hash(c.store);
  if (!hash) return failed(hash.error());
  if (auto e = check_passphrase(new_passphrase.view())) return failed(*e);
  if (backup.header.generation == 0xFFFFFFFFu) return failed(VaultError::of(VaultErrorKind::TooLarge));
  std::vector<VaultItem> items = backup.items;
  const PassphraseCost cost = restore_cost(backup.header, c.new_cost);
  // The restored vault keeps the backup's id and takes the backup's generation plus one: a backup
  // at generation 7 is prepared as 8, whatever the present file has.
  auto nv = create_vault_file(backup.header.vault_id, backup.header.generation + 1, items, new_passphrase.view(),
                              cost, *hash, *c.rng);
  new_passphrase.wipe();
  if (!nv) return failed(nv.error());
  return job::Prepared{PreparedPayload{std::move(*nv), false, {PreparedPurpose::Kind::Restored, std::nullopt}}};
}

// The one step that puts a prepared vault on disk. Everything after the save depends on its
// success: a failure returns before snapshots or keyring entries are touched, which is what makes
// "Nothing was changed" true.
VaultJobResult commit_prepared_vault_job(const VaultContext& c, PreparedPayload p) {
  auto saved = save_vault_atomically(c.store, p.vault.file, p.vault.expected,
                                     verify_same_items(p.vault.master, p.vault.items));
  if (!saved) return job::Failed{"Nothing was changed: " + text_of(saved.error()), std::nullopt};
  // Takes the hash from the save, not from the preparation, because later jobs compare it with the
  // file on disk.
  UnlockedVault v{p.vault.header, p.vault.items, p.vault.master, saved->hash};
  if (p.remove_old_snapshots) rewrap_snapshots(c.store, v, std::nullopt, *c.rng);
  std::string message;
  switch (p.purpose.kind) {
    case PreparedPurpose::Kind::Created:
      message = "Your vault is ready. Add a login, a secure note or an API key, and make a backup (Settings).";
      break;
    case PreparedPurpose::Kind::NewKeys:
      // The old device key goes last. Deleted before the save, it would be lost even when the old
      // vault stayed in force.
      if (p.purpose.old_device_slot) c.system->delete_device_key(v.header.vault_id, *p.purpose.old_device_slot);
      message = "Done: new passphrase and recovery key. Make a fresh backup now (Settings): older backups still use "
                "the old ones.";
      break;
    case PreparedPurpose::Kind::Restored:
      message = "Restored, with your new passphrase and recovery key. Make a fresh backup (Settings).";
      break;
  }
  // A warning comes with a save that succeeded, so it is added to the message and doesn't turn the
  // result into a failure.
  if (saved->warning) message += " " + text_of(*saved->warning);
  return job::Saved{std::move(v), std::move(message)};
}

VaultJobResult check_backup_with_passphrase_job(const VaultContext&, Bytes bytes, SecretText passphrase) {
  auto o = open_vault(bytes, SlotSecret::of_passphrase(passphrase.view()));
  passphrase.wipe();
  if (!o) return failed(o.error());
  // The last number becomes CheckedBackup's secret kind: 0 for a passphrase, 1 in the recovery key
  // job below. The raw bytes go back with the opened contents.
  return job::BackupChecked{std::move(bytes), std::move(*o), 0};
}

VaultJobResult check_backup_with_recovery_key_job(const VaultContext&, Bytes bytes, RecoveryKey key) {
  auto o = open_vault(bytes, SlotSecret::of_recovery(key));
  key.wipe();
  if (!o) return failed(o.error());
  return job::BackupChecked{std::move(bytes), std::move(*o), 1};
}

VaultJobResult check_recovery_key_job(const VaultContext& c, UnlockedVault vault, RecoveryKey key) {
  auto file = read_vault_file(c.store);
  if (!file) return failed(file.error(), std::move(vault));
  if (!file->has_value()) return failed(VaultError::of(VaultErrorKind::NoVault), std::move(vault));
  // The key must be tried on the very file this window opened. After a change from elsewhere, a
  // match or a mismatch would say nothing about the open vault.
  if (sha256_bytes(**file) != vault.hash)
    return failed(VaultError::of(VaultErrorKind::ChangedElsewhere), std::move(vault));
  auto h = parse_vault_file(**file);
  if (!h) return failed(h.error(), std::move(vault));
  auto master = unwrap_slot(*h, SlotSecret::of_recovery(key));
  key.wipe();
  if (!master) {
    if (master.error().kind == VaultErrorKind::WrongSecret) return job::Failed{kNotThisRecoveryKey, std::move(vault)};
    return failed(master.error(), std::move(vault));
  }
  // Opening the slot isn't enough: the key inside must equal the open vault's master key, or the
  // recovery key belongs to other keys.
  if (!master->same_as(vault.master)) return job::Failed{kNotThisRecoveryKey, std::move(vault)};
  return job::RecoveryKeyChecked{std::move(vault)};
}

// First half of turning on device unlock: it proves the passphrase and puts a fresh secret in the
// keyring. The vault file has no slot for it yet; Applier adds that when it receives
// DeviceKeyStored.
VaultJobResult turn_on_touch_id_job(const VaultContext& c, UnlockedVault vault, SecretText passphrase) {
  if (auto e = read_and_unwrap(c.store, vault, passphrase.view())) return failed(*e, std::move(vault));
  passphrase.wipe();
  Key32 secret;
  SlotId slot{};
  // random_fill returns an error when it fails, so a true value here means failure, and the slot
  // id isn't drawn if the secret couldn't be.
  if (random_fill(*c.rng, secret.data(), 32) || random_fill(*c.rng, slot.data(), slot.size()))
    return failed(VaultError::of(VaultErrorKind::NoRandom), std::move(vault));
  if (auto e = c.system->store_device_key(vault.header.vault_id, slot, secret)) {
    secret.wipe();
    return job::Failed{keychain_error_text(*e), std::move(vault)};
  }
  return job::DeviceKeyStored{std::move(vault), std::move(secret), slot};
}

// Replaces one key slot and leaves the master key, id and generation as they are, so the recovery
// key and a device key go on opening the vault. The steps are ordered so that the file is written
// only after the new passphrase has opened the new bytes.
VaultJobResult change_passphrase_job(const VaultContext& c, UnlockedVault vault, SecretText current,
                                     SecretText new_passphrase) {
  // Like the helper in new_keys_job, this moves the vault away. h below refers into that vault, so
  // neither may be used after a call.
  auto fail = [&](const VaultError& e) -> VaultJobResult {
    return job::Failed{"Not changed: " + text_of(e), std::move(vault)};
  };
  if (auto e = check_passphrase(new_passphrase.view())) return fail(*e);
  if (auto e = read_and_unwrap(c.store, vault, current.view())) return fail(*e);
  current.wipe();
  const auto& h = vault.header;
  auto slot = wrap_slot(KeySlotKind::Passphrase, h.vault_id, h.generation, vault.master,
                        SlotSecret::of_passphrase(new_passphrase.view()), cost_of_passphrase_slot(h, c.new_cost),
                        *c.rng, std::nullopt);
  if (!slot) return fail(slot.error());
  std::vector<KeySlot> slots = h.slots;
  for (auto& s : slots)
    if (s.kind == KeySlotKind::Passphrase) s = *slot;
  auto bytes = seal_vault(h.vault_id, h.generation, vault.master, slots, vault.items, *c.rng);
  if (!bytes) return fail(bytes.error());
  // A rehearsal in memory: a slot that the new passphrase can't open is found here, while the old
  // file is still in place.
  auto check = open_vault(*bytes, SlotSecret::of_passphrase(new_passphrase.view()));
  new_passphrase.wipe();
  if (!check || !check->master.same_as(vault.master))
    return fail(VaultError::damaged("the new passphrase didn't check out"));
  // A failed save leaves the vault as it was: work on a copy and keep it only on success.
  UnlockedVault next = vault;
  auto saved = write_vault_file(c.store, next, *bytes);
  if (!saved) return fail(saved.error());
  // Done after the write, so a failed save leaves the snapshots with the old passphrase slot,
  // matching the vault.
  rewrap_snapshots(c.store, next, *slot, *c.rng);
  std::string message = "Your passphrase is changed.";
  if (saved->warning) message += " " + text_of(*saved->warning);
  return job::PassphraseChanged{std::move(next), std::move(message)};
}

VaultJobResult choose_backup_destination_job(const VaultContext& c) {
  auto path = c.system->choose_backup_file(true);
  // No path can mean that the user cancelled or that there is no file chooser. The second case is
  // marked so that the window can ask for a typed path instead.
  const bool none = !path && !c.system->file_chooser_available();
  return job::FileChosen{std::move(path), true, none};
}

VaultJobResult choose_backup_source_job(const VaultContext& c) {
  auto path = c.system->choose_backup_file(false);
  const bool none = !path && !c.system->file_chooser_available();
  return job::FileChosen{std::move(path), false, none};
}

// A spawn function set on the window takes the place of the program's own job runner.
void spawn_job_thread(const VaultWindowState& w, std::function<void()> body) {
  if (w.spawn) {
    w.spawn(std::move(body));
    return;
  }
  program_jobs().start(std::move(body));
}

std::string job_start_failure_text(const std::system_error& e) {
  return "Couldn't start that just now (" + e.code().message() + "). Nothing was changed: try again.";
}

// Moves the vault into a shared cell. std::function needs a copyable closure, and through the
// shared pointer its copies all refer to one vault instead of duplicating the secrets.
TakenVault take_open_vault(VaultWindowState& w) {
  auto taken = std::make_shared<std::optional<UnlockedVault>>();
  if (w.vault) {
    *taken = std::move(*w.vault);
    // A moved-from optional still counts as filled, so without the reset the window would look
    // open with an emptied vault.
    w.vault.reset();
  }
  return taken;
}

// Gives the vault out once; a second call, or an empty cell, yields a default vault.
UnlockedVault vault_from(const TakenVault& taken) {
  UnlockedVault v;
  if (taken && *taken) {
    v = std::move(**taken);
    taken->reset();
  }
  return v;
}

VaultWindowState::VaultWindowState(VaultContext context) : ctx(std::move(context)) {
  // clock() counts from here on the monotonic clock, so changes to the computer's date don't move
  // the idle or clipboard timers.
  created_at = ctx.system->monotonic_seconds();
}

double VaultWindowState::clock() const { return ctx.system->monotonic_seconds() - created_at; }

void set_notice(VaultWindowState& w, int kind, std::string text) { w.notice = Notice{kind, std::move(text)}; }

std::optional<std::array<int, 2>> choose_confirm_groups(RandomSource& rng) {
  uint8_t b[2];
  if (random_fill(rng, b, 2)) return std::nullopt;
  // Picks two different groups from 0 to 10. The second is 1 to 10 places after the first,
  // wrapping round at 11, so it can't land on it. With first = 7 and b[1] % 10 = 5, k is 12 and
  // second is 2, which gives {2, 7}.
  const int first = b[0] % 11;
  const int k = first + b[1] % 10;
  const int second = k < 10 ? k + 1 : k - 10;
  return std::array<int, 2>{std::min(first, second), std::max(first, second)};
}

namespace {

void wipe_typed_passphrases(VaultWindowState& w) {
  w.passphrase_input.wipe();
  w.confirm_input.wipe();
  w.current_passphrase_input.wipe();
}

// One overload for each kind of job result, chosen by std::visit. They take the result by
// non-const reference so that vaults and texts can be moved out of it.
struct Applier {
  VaultWindowState& w;

  void operator()(job::Unlocked& r) {
    // Recorded before the move on the next line empties r.vault. The first number tells the events
    // apart: 0 for an unlock, 1 for a saved vault, 2 for a backup and 3 for a recovery key check.
    w.events.push_back({0, r.vault.header.generation, r.vault.header.vault_id});
    w.vault = std::move(r.vault);
    wipe_typed_passphrases(w);
    if (w.unlocking_with_recovery_key) {
      // The same page asks for the new passphrase now that the vault is open.
      w.page = VaultPage::RecoveryUnlock;
      set_notice(w, 1,
                 "Your recovery key worked. Now choose a new passphrase: the vault gets new keys and a new recovery "
                 "key.");
    } else {
      w.page = VaultPage::List;
    }
  }
  void operator()(job::Prepared& r) {
    auto groups = choose_confirm_groups(*w.ctx.rng);
    if (!groups) {
      // Never ask for two equal groups: without random numbers the prepared vault is dropped, nothing written.
      w.prepared.reset();
      set_notice(w, 0, "Nothing was changed: " + vault_error_string(VaultError::of(VaultErrorKind::NoRandom)));
      // A new-keys job has used up the open vault by now, so the window may have none to show and
      // goes back to the start page.
      if (!w.vault) w.page = VaultPage::Start;
      return;
    }
    w.confirm_groups = *groups;
    // Typed groups and the tick belong to the key shown before; cleared, they can't confirm the
    // new one.
    for (auto& g : w.group_inputs) g.wipe();
    w.key_saved_ticked = false;
    w.prepared = std::move(r.payload);
    w.page = VaultPage::NewRecoveryKey;
  }
  // Keeps the opened backup for a later step; nothing in the store changes here.
  void operator()(job::BackupChecked& r) {
    wipe_typed_passphrases(w);
    w.checked_backup = CheckedBackup{std::move(r.bytes), std::move(r.backup), r.secret_kind};
  }
  void operator()(job::Saved& r) {
    w.events.push_back({1, r.vault.header.generation, r.vault.header.vault_id});
    w.vault = std::move(r.vault);
    w.prepared.reset();
    w.page = VaultPage::List;
    set_notice(w, 1, std::move(r.message));
  }
  void operator()(job::DeviceKeyStored& r) {
    // Read before add_device_slot, which works on this same vault and may replace the slot.
    auto old_slot = device_slot_of(r.vault.header);
    DeviceKey dk{r.slot_id, r.secret};
    r.secret.wipe();
    auto saved = add_device_slot(w.ctx.store, r.vault, dk, *w.ctx.rng);
    if (saved) {
      // The former keyring entry is removed after the new slot is saved, so a failed save leaves
      // the earlier device unlock usable.
      if (old_slot && *old_slot != r.slot_id) w.ctx.system->delete_device_key(r.vault.header.vault_id, *old_slot);
      std::string text = "Unlock on this device is on for this computer. Your passphrase and recovery key still work.";
      if (saved->warning) text += " " + vault_error_string(*saved->warning);
      set_notice(w, 1, std::move(text));
    } else {
      // Undoes the job's half: without a slot in the vault file, the keyring entry would open
      // nothing.
      w.ctx.system->delete_device_key(r.vault.header.vault_id, r.slot_id);
      set_notice(w, 0, "Unlock on this device wasn't turned on: " + vault_error_string(saved.error()));
    }
    // The vault goes back to the window in both cases, since starting this job took it out.
    w.vault = std::move(r.vault);
  }
  void operator()(job::PassphraseChanged& r) {
    // This is the copy that was saved, with the new slot and file state, so it must replace
    // whatever the window holds.
    w.vault = std::move(r.vault);
    w.page = VaultPage::List;
    set_notice(w, 1, std::move(r.message));
  }
  void operator()(job::RecoveryKeyChecked& r) {
    w.events.push_back({3, r.vault.header.generation, r.vault.header.vault_id});
    w.vault = std::move(r.vault);
    w.recovery_key_input.wipe();
    w.page = VaultPage::List;
    set_notice(w, 1, "That's your recovery key: it still opens this vault. Keep it where it is.");
  }
  void operator()(job::FileChosen& r) {
    // The empty path and the save flag put the window into typing a path, and remember whether
    // that path is for saving or opening.
    if (r.no_chooser) {
      w.typed_chooser_save = r.save;
      w.typed_chooser_path.clear();
      return;
    }
    // The user closed the chooser without picking a file, so nothing changes and no notice
    // appears.
    if (!r.path) return;
    choose_backup_path(w, *r.path, r.save);
  }
  void operator()(job::Failed& r) {
    set_notice(w, 0, std::move(r.message));
    // Failed unlocks bring no vault, and then the window keeps what it has; overwriting it
    // regardless would drop an open one.
    if (r.vault) w.vault = std::move(r.vault);
  }
};

}  // namespace

// Saving backs up at once. Opening reads the file and checks its layout without a secret, so a
// wrong file is turned down before the user is asked for a passphrase or recovery key.
void choose_backup_path(VaultWindowState& w, const std::string& path, bool save) {
  if (save) {
    back_up_to_chosen_file(w, path);
    return;
  }
  auto bytes = read_backup_file(path);
  if (!bytes) {
    set_notice(w, 0, vault_error_string(bytes.error()));
    return;
  }
  auto h = parse_vault_file(*bytes);
  if (!h) {
    set_notice(w, 0, vault_error_string(h.error()));
    return;
  }
  w.chosen_backup = ChosenBackup{path, std::move(*bytes)};
  // An earlier check was about the previously chosen file and must not vouch for this one.
  w.checked_backup.reset();
}

void apply_vault_job_result(VaultWindowState& w) {
  if (!w.job) return;
  // Doesn't wait: without an answer the job stays in place for the next call.
  auto result = w.job->receiver->try_recv();
  if (!result) return;
  // Copied out first, because the reset on the next line destroys the job that holds it.
  const uint64_t epoch = w.job->epoch;
  w.job.reset();
  if (epoch != w.epoch) {
    // Started before the latest lock: dropped, its secrets wipe themselves. A change it already wrote is in force
    // all the same, so that is said.
    if (std::holds_alternative<job::PassphraseChanged>(*result))
      set_notice(w, 1, "The vault locked, but your passphrase was changed before that: it opens with the new one.");
    else if (auto* s = std::get_if<job::Saved>(&*result))
      set_notice(w, 1, "The vault locked, but this was saved before that. " + s->message);
    else if (auto* d = std::get_if<job::DeviceKeyStored>(&*result))
      w.ctx.system->delete_device_key(d->vault.header.vault_id, d->slot_id);  // never added to the vault
    return;
  }
  std::visit(Applier{w}, *result);
}

// Remembers each field once, so that forget_secret_fields can later clear the text the system
// keeps for it.
void note_secret_field(VaultWindowState& w, uint64_t id) {
  if (std::find(w.secret_field_ids.begin(), w.secret_field_ids.end(), id) == w.secret_field_ids.end())
    w.secret_field_ids.push_back(id);
}

void forget_secret_fields(VaultWindowState& w) {
  w.passphrase_input.wipe();
  w.confirm_input.wipe();
  w.current_passphrase_input.wipe();
  w.recovery_key_input.wipe();
  w.editor_secret.wipe();
  for (auto& g : w.group_inputs) g.wipe();
  w.search_text.wipe();
  std::vector<uint64_t> ids;
  // The swap empties the window's list while the loop works through the ids, so the next session
  // starts with no noted fields.
  ids.swap(w.secret_field_ids);
  for (uint64_t id : ids) {
    w.ctx.system->forget_text_field_state(id);
    // The window's own toolkit context drops its copies at its next frame (a lock can come from outside it).
    if (std::find(w.toolkit_forget.begin(), w.toolkit_forget.end(), id) == w.toolkit_forget.end())
      w.toolkit_forget.push_back(id);
  }
  w.toolkit_wipe_all = true;
}

bool copy_secret(VaultWindowState& w, std::string_view secret) {
  // If the copy itself fails, nothing is remembered, and an earlier copied secret keeps its own
  // timer.
  if (!w.ctx.system->copy_concealed(secret)) return false;
  CopiedSecret c;
  if (random_fill(*w.ctx.rng, c.hash_key.data(), 32)) {
    // Without a key to hash with, clear at the next check rather than keep anything to compare.
    w.ctx.system->clear_clipboard();
    return false;
  }
  c.digest = keyed_digest(c.hash_key, secret);
  // Thirty seconds on the window's clock; check_auto_lock does the clearing when the time comes,
  // or lock_vault does it sooner.
  c.clear_at = w.clock() + 30.0;
  w.copied = std::move(c);
  return true;
}

void clear_copied_secret(VaultWindowState& w) {
  if (!w.copied) return;
  auto now = w.ctx.system->clipboard_text();
  // Clears the clipboard only if it still holds the copied secret, so something the user has
  // copied since is left alone.
  if (now && keyed_digest(w.copied->hash_key, now->view()) == w.copied->digest) w.ctx.system->clear_clipboard();
  w.copied.reset();
  // The notice about the copy is no longer true once the clipboard no longer holds it.
  if (w.notice && w.notice->text == kCopiedNotice) w.notice.reset();
}

// Drops everything the session held, open vault or not, and returns to the start page. The notice
// appears only if a vault was open.
void lock_vault(VaultWindowState& w, std::optional<std::string> reason) {
  const bool was_open = w.is_open();
  // Must be worked out before the resets below, which remove both the draft and the saved item it
  // is compared with.
  bool unsaved = false;
  if (w.page == VaultPage::Editor && w.editor_draft) {
    const VaultItem* saved = nullptr;
    if (w.vault && !w.editor_is_new)
      for (const auto& it : w.vault->items)
        if (it.id == w.editor_draft->id) saved = &it;
    unsaved = item_has_unsaved_changes(editor_fields_of(*w.editor_draft), saved, w.editor_is_new);
  }
  // A result that carries the earlier number no longer matches and won't be applied to the window.
  ++w.epoch;
  w.job.reset();
  w.vault.reset();
  w.prepared.reset();
  w.checked_backup.reset();
  w.chosen_backup.reset();
  w.editor_draft.reset();  // its texts wipe themselves
  w.selected_item.reset();
  w.highlighted_row.reset();
  w.key_saved_ticked = w.print_kit_requested = w.replace_current_vault = false;
  w.unlocking_with_recovery_key = w.show_secrets = w.focus_title = w.editor_is_new = w.delete_confirm_open = false;
  w.confirm_groups = {0, 0};
  w.pending_sign_in.reset();
  w.pending_new_login.reset();
  w.kind_filter = 0;
  w.focus_search = false;
  w.rows = {};
  w.ticked_notes.clear();
  w.moved_notes.clear();
  w.typed_chooser_save.reset();
  w.typed_chooser_path.clear();
  forget_secret_fields(w);
  // The clipboard isn't left to its timer when the vault locks.
  clear_copied_secret(w);
  w.page = VaultPage::Start;
  if (was_open) {
    std::string text = reason ? *reason : "Locked.";
    if (unsaved) text += " Unsaved changes were discarded.";
    // A lock with a given reason shows as notice kind 0, a plain "Locked." as kind 1.
    set_notice(w, reason ? 0 : 1, std::move(text));
  }
}

// Meant to be called regularly: the sleep test looks at the time between two calls, so a caller
// that pauses for 61 seconds looks like a sleeping computer.
void check_auto_lock(VaultWindowState& w) {
  const double now = w.clock();
  const int64_t wall = w.ctx.system->wall_seconds();
  // From 1000 to 1061 counts as sleep, 1060 doesn't. A wall clock set backwards is ignored, and
  // the first call has nothing to compare with.
  const bool slept = w.previous_wall && wall >= *w.previous_wall && wall - *w.previous_wall >= 61;
  w.previous_wall = wall;

  std::optional<SessionState> session;
  if (w.sign_in || w.is_open()) session = w.ctx.system->session_state();
  // Unknown values count as not locked, so a system that can't tell doesn't lock the vault at each
  // check.
  const bool screen_locked = session && ((session->locked && *session->locked) ||
                                         (session->on_console && !*session->on_console));
  if (w.sign_in && (slept || screen_locked)) {
    // The flag tells the running sign-in to stop; resetting the window's side alone wouldn't reach
    // it.
    if (w.sign_in->cancel) w.sign_in->cancel->store(true);
    w.sign_in.reset();
  }
  if (w.is_open()) {
    // The first reason that holds gives the message. The idle limit is put off while a job runs,
    // unless that job is itself waiting for the user.
    if (slept) lock_vault(w, "Locked while the computer was asleep.");
    else if (screen_locked) lock_vault(w, "Locked when the screen locked.");
    else if (now - w.last_use > 300.0 && !(w.job && !w.job->waits_for_user))
      lock_vault(w, "Locked after 5 minutes without use.");
  }
  // Outside the open-vault branch, so a copied secret is cleared on time even if no vault is open.
  if (w.copied && now >= w.copied->clear_at) clear_copied_secret(w);
}

SecretLookup vault_secret_by_title(const VaultWindowState& w, std::string_view title) {
  SecretLookup r;
  if (!w.vault) {
    r.message = "Your vault is locked.";
    return r;
  }
  const std::string_view shown = base::trim_unicode(title);
  SecretText needle = lower_utf8(shown);
  const VaultItem* hit = nullptr;
  // Titles match after trimming and lower-casing, so " Bank " and "bank" are the same. All items
  // are counted, because with two matches the answer is a message rather than a guess at one of
  // them.
  int count = 0;
  for (const auto& it : w.vault->items) {
    SecretText t = lower_utf8(base::trim_unicode(it.title.view()));
    if (t == needle) {
      hit = &it;
      ++count;
    }
  }
  const std::string quoted = "\"" + std::string(shown) + "\"";
  if (count == 0) {
    r.message = "There's no " + quoted + " in your vault.";
  } else if (count > 1) {
    r.message = "More than one item in your vault is called " + quoted + ": give one a different name.";
  } else if (!hit->password.empty()) {
    // The password comes first, and the website field is used if there is no password. An item
    // with neither gets a message, and found keeps its initial value.
    r.found = true;
    r.secret = hit->password;
  } else if (!hit->website.empty()) {
    r.found = true;
    r.secret = hit->website;
  } else {
    r.message = quoted + " in your vault is empty.";
  }
  return r;
}

// Titles that trim to nothing are left out; the rest are listed as typed, in name_before order.
std::vector<std::string> vault_item_titles(const VaultWindowState& w) {
  std::vector<std::string> titles;
  if (!w.vault) return titles;
  for (const auto& it : w.vault->items)
    if (!base::trim_unicode(it.title.view()).empty()) titles.emplace_back(it.title.view());
  std::stable_sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) {
    return name_before(a, b);
  });
  titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
  return titles;
}

void back_up_to_chosen_file(VaultWindowState& w, const std::string& path) {
  if (!w.vault) return;
  if (auto e = back_up_vault(w.ctx.store, *w.vault, path)) {
    set_notice(w, 0, "The backup wasn't made: " + vault_error_string(*e));
    return;
  }
  // Recorded after the backup has succeeded, so a failed one leaves no event.
  w.events.push_back({2, w.vault->header.generation, w.vault->header.vault_id});
  set_notice(w, 1,
             "Backed up to " + path +
                 ". Keep a copy on another drive too: a backup on this computer's own disk doesn't survive the disk "
                 "failing.");
}

bool update_vault_care(VaultWindowState& w, VaultCare& care, int64_t now) {
  std::vector<VaultEvent> events;
  // Taking the list away from the window means each event is folded into the care record once.
  events.swap(w.events);
  return fold_vault_events(care, events, now);
}

void start_new_keys_job(VaultWindowState& w, std::optional<SecretText> current) {
  if (!w.vault) {
    if (current) current->wipe();
    return;
  }
  // Read while the window still has the vault; the next line takes it away.
  std::optional<SlotId> device = device_slot_of(w.vault->header);
  TakenVault taken = take_open_vault(w);
  // The job gets its own copy, and the typed fields are emptied before it starts.
  SecretText fresh = w.passphrase_input;
  w.passphrase_input.wipe();
  w.confirm_input.wipe();
  VaultContext c = w.ctx;
  start_vault_job(
      w, "Making new keys...",
      [c, taken, fresh = std::move(fresh), current = std::move(current), device]() mutable {
        return new_keys_job(c, vault_from(taken), std::move(fresh), std::move(current), device);
      },
      taken);
}

void start_touch_id_unlock(VaultWindowState& w, const VaultId& vault, const SlotId& slot) {
  // With this flag left on, Applier would ask for a new passphrase after the unlock instead of
  // showing the list.
  w.unlocking_with_recovery_key = false;
  VaultContext c = w.ctx;
  start_vault_job(w, kDeviceUnlockLabel, [c, vault, slot]() { return touch_id_unlock_job(c, vault, slot); });
}

void turn_off_touch_id(VaultWindowState& w) {
  if (!w.vault) return;
  // Noted before the slot is removed, because the header afterwards no longer says which keyring
  // entry belonged to it.
  const std::optional<SlotId> slot = device_slot_of(w.vault->header);
  auto saved = remove_device_slot(w.ctx.store, *w.vault, *w.ctx.rng);
  if (!saved) return set_notice(w, 0, vault_error_string(saved.error()));  // the keyring's item stays
  if (slot) w.ctx.system->delete_device_key(w.vault->header.vault_id, *slot);
  set_notice(w, 1, "Unlock on this device is off.");
}

void start_touch_id_on(VaultWindowState& w) {
  if (!w.vault) return;
  // The vault leaves the window for as long as the job runs and comes back with DeviceKeyStored or
  // Failed.
  TakenVault taken = take_open_vault(w);
  SecretText pass = w.current_passphrase_input;
  w.current_passphrase_input.wipe();
  VaultContext c = w.ctx;
  start_vault_job(
      w, "Turning on unlock on this device...",
      [c, taken, pass = std::move(pass)]() mutable { return turn_on_touch_id_job(c, vault_from(taken), std::move(pass)); },
      taken);
}

}  // namespace zeppik::vault
