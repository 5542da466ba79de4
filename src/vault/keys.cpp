/*
 * Seals vault items under a 32-byte master key, writes them to the store and reopens them through
 * the key slots in the file header. A new vault is built and test-opened in memory, then written
 * by a separate call; after that an UnlockedVault carries header, items, master key and file hash
 * from one operation to the next. The hash ties memory to disk: saves pass it on as the expected
 * state, and passphrase confirmation and backup compare it before going on. Errors are returned as
 * values, and an empty VaultStatus means success.
 */
#include "src/vault/keys.h"

#include <algorithm>

namespace zeppik::vault {

// The returned check keeps a reference to master, so the key must outlive it. It asks only that
// the payload decrypts; the items themselves are dropped.
ReadBackCheck verify_decrypts(const Key32& master) {
  return [&master](std::span<const uint8_t> bytes) -> VaultStatus {
    auto h = parse_vault_file(bytes);
    if (!h) return h.error();
    auto items = open_vault_payload(*h, bytes, master);
    if (!items) return items.error();
    return std::nullopt;
  };
}

// Stricter than verify_decrypts: the items must also match expect in number, order and content.
// Both arguments are held by reference and must outlive the check.
ReadBackCheck verify_same_items(const Key32& master, const std::vector<VaultItem>& expect) {
  return [&master, &expect](std::span<const uint8_t> bytes) -> VaultStatus {
    auto h = parse_vault_file(bytes);
    if (!h) return h.error();
    auto items = open_vault_payload(*h, bytes, master);
    if (!items) return items.error();
    if (!same_items(*items, expect)) return VaultError::damaged("read back differently");
    return std::nullopt;
  };
}

// Writes nothing to the store. expected is only carried along, for save_new_vault to use.
VaultResult<NewVault> create_vault_file(const VaultId& id, uint32_t generation, const std::vector<VaultItem>& items,
                                        std::string_view passphrase, const PassphraseCost& cost,
                                        const ExpectedState& expected, RandomSource& rng) {
  NewVault nv;
  if (auto e = random_fill(rng, nv.master.data(), 32)) return *e;
  auto rk = new_recovery_key(rng);
  if (!rk) return rk.error();
  nv.recovery = std::move(*rk);
  auto slots = make_key_slots(id, generation, nv.master, passphrase, nv.recovery, nullptr, cost, rng);
  if (!slots) return slots.error();
  auto bytes = seal_vault(id, generation, nv.master, *slots, items, rng);
  if (!bytes) return bytes.error();
  const VaultError mismatch = VaultError::damaged("the new vault didn't check out");
  // Both ways in are tried on the sealed bytes, and each must give back the same master key and
  // items. A bad slot is then found now, not on the day the user needs it.
  auto by_pass = open_vault(*bytes, SlotSecret::of_passphrase(passphrase));
  if (!by_pass) return by_pass.error();
  auto by_key = open_vault(*bytes, SlotSecret::of_recovery(nv.recovery));
  if (!by_key) return by_key.error();
  if (!by_pass->master.same_as(nv.master) || !by_key->master.same_as(nv.master) ||
      !same_items(by_pass->items, items) || !same_items(by_key->items, items))
    return mismatch;
  // Has to come before the move below, which takes the contents out of bytes.
  auto h = parse_vault_file(*bytes);
  if (!h) return h.error();
  nv.file = std::move(*bytes);
  nv.header = std::move(*h);
  nv.items = items;
  nv.expected = expected;
  return nv;
}

VaultResult<UnlockedVault> save_new_vault(const VaultStore& store, const NewVault& nv,
                                          std::optional<VaultError>* warning) {
  // Decrypting is enough of a check here, because create_vault_file has already compared the items
  // in these bytes.
  auto saved = save_vault_atomically(store, nv.file, nv.expected, verify_decrypts(nv.master));
  if (!saved) return saved.error();
  if (warning) *warning = saved->warning;
  UnlockedVault v{nv.header, nv.items, nv.master, saved->hash};
  return v;
}

VaultResult<UnlockedVault> unlock_with_secret(const VaultStore& store, const SlotSecret& secret) {
  auto file = read_vault_file(store);
  if (!file) return file.error();
  if (!file->has_value()) return VaultError::of(VaultErrorKind::NoVault);
  auto opened = open_vault(**file, secret);
  if (!opened) return opened.error();
  // The hash is taken from the bytes that were just opened. A second read could see a newer file,
  // and the next save would then expect a state whose items were never loaded.
  UnlockedVault v{std::move(opened->header), std::move(opened->items), std::move(opened->master),
                  sha256_bytes(**file)};
  return v;
}

// Confirms a passphrase for a vault that is already open. It stops at the master key: the payload
// isn't decrypted and v isn't changed.
VaultStatus read_and_unwrap(const VaultStore& store, const UnlockedVault& v, std::string_view passphrase) {
  auto file = read_vault_file(store);
  if (!file) return file.error();
  if (!file->has_value()) return VaultError::of(VaultErrorKind::NoVault);
  // Comes before the passphrase test, so a file replaced since it was opened is reported as
  // changed and not as a wrong secret.
  if (sha256_bytes(**file) != v.hash) return VaultError::of(VaultErrorKind::ChangedElsewhere);
  auto h = parse_vault_file(**file);
  if (!h) return h.error();
  auto master = unwrap_slot(*h, SlotSecret::of_passphrase(passphrase));
  if (!master) return master.error();
  if (!master->same_as(v.master)) return VaultError::of(VaultErrorKind::WrongSecret);
  return std::nullopt;
}

// bytes must be sealed from v.items under v.master, since the read-back check compares with
// exactly those. When the save fails, v keeps its old hash and header.
VaultResult<SaveReport> write_vault_file(const VaultStore& store, UnlockedVault& v, const Bytes& bytes) {
  auto saved = save_vault_atomically(store, bytes, v.hash, verify_same_items(v.master, v.items));
  if (!saved) return saved.error();
  // Set before the parse: the new file is in place by now, so the next save must expect it even if
  // the parse returns an error.
  v.hash = saved->hash;
  auto h = parse_vault_file(bytes);
  if (!h) return h.error();
  v.header = std::move(*h);
  return SaveReport{saved->warning};
}

// The caller edits v.items first. The existing slots are written again as they are, so no
// passphrase is needed.
VaultResult<SaveReport> save_items(const VaultStore& store, UnlockedVault& v, RandomSource& rng) {
  auto bytes = seal_vault(v.header.vault_id, v.header.generation, v.master, v.header.slots, v.items, rng);
  if (!bytes) return bytes.error();
  return write_vault_file(store, v, *bytes);
}

VaultResult<SaveReport> add_device_slot(const VaultStore& store, UnlockedVault& v, const DeviceKey& key,
                                        RandomSource& rng) {
  auto slot = wrap_slot(KeySlotKind::Device, v.header.vault_id, v.header.generation, v.master,
                        SlotSecret::of_device(key), kDefaultCost, rng, key.id);
  if (!slot) return slot.error();
  std::vector<KeySlot> slots;
  // The new slot replaces any earlier device slot: two other slots and an old device slot become
  // the same two followed by the new one.
  for (const auto& s : v.header.slots)
    if (s.kind != KeySlotKind::Device) slots.push_back(s);
  slots.push_back(*slot);
  auto bytes = seal_vault(v.header.vault_id, v.header.generation, v.master, slots, v.items, rng);
  if (!bytes) return bytes.error();
  // Proves that the new slot opens the sealed bytes while the old file is still untouched.
  auto check = open_vault(*bytes, SlotSecret::of_device(key));
  if (!check) return check.error();
  if (!check->master.same_as(v.master)) return VaultError::damaged("the device unlock didn't check out");
  return write_vault_file(store, v, *bytes);
}

// The vault is sealed and written again even if it had no device slot. The master key and
// generation stay the same.
VaultResult<SaveReport> remove_device_slot(const VaultStore& store, UnlockedVault& v, RandomSource& rng) {
  std::vector<KeySlot> slots;
  for (const auto& s : v.header.slots)
    if (s.kind != KeySlotKind::Device) slots.push_back(s);
  auto bytes = seal_vault(v.header.vault_id, v.header.generation, v.master, slots, v.items, rng);
  if (!bytes) return bytes.error();
  return write_vault_file(store, v, *bytes);
}

// Goes through the snapshots one by one and returns no result, so one that fails doesn't stop the
// rest. Files that can't be read or parsed, or that belong to another vault, are left alone.
void rewrap_snapshots(const VaultStore& store, const UnlockedVault& v, const std::optional<KeySlot>& new_slot,
                      RandomSource& rng) {
  for (const auto& path : list_snapshots(store)) {
    auto bytes = read_whole_file(path, kMaxFileBytes);
    if (!bytes) continue;
    auto h = parse_vault_file(*bytes);
    if (!h) continue;
    if (h->vault_id != v.header.vault_id) continue;
    // With no new slot, every parsed snapshot of this vault goes. With one, only the current
    // generation stays: in a vault at generation 3, a snapshot from generation 2 is removed.
    if (!new_slot || h->generation != v.header.generation) {
      remove_snapshot(store, path);
      continue;
    }
    auto items = open_vault_payload(*h, *bytes, v.master);
    if (!items) {
      remove_snapshot(store, path);
      continue;
    }
    std::vector<KeySlot> slots = h->slots;
    // Only passphrase slots change. The snapshot keeps its other slots and is sealed with its own
    // older items, not those of v.
    for (auto& s : slots)
      if (s.kind == KeySlotKind::Passphrase) s = *new_slot;
    auto sealed = seal_vault(h->vault_id, h->generation, v.master, slots, *items, rng);
    if (!sealed) {
      remove_snapshot(store, path);
      continue;
    }
    rewrite_snapshot(store, path, *sealed);
  }
}

// A missing file is a success holding an empty optional, so callers can tell "no vault yet" from a
// read or parse error.
VaultResult<std::optional<VaultHeader>> read_vault_header(const VaultStore& store) {
  auto file = read_vault_file(store);
  if (!file) return file.error();
  if (!file->has_value()) return std::optional<VaultHeader>();
  auto h = parse_vault_file(**file);
  if (!h) return h.error();
  return std::optional<VaultHeader>(std::move(*h));
}

VaultResult<std::optional<Hash32>> vault_file_hash(const VaultStore& store) {
  auto file = read_vault_file(store);
  if (!file) return file.error();
  if (!file->has_value()) return std::optional<Hash32>();
  return std::optional<Hash32>(sha256_bytes(**file));
}

// Copies the file byte for byte, so the backup has the same slots as the vault. v.items must match
// the last save: unsaved edits make the final comparison fail.
VaultStatus back_up_vault(const VaultStore& store, const UnlockedVault& v, const std::filesystem::path& target) {
  auto file = read_vault_file(store);
  if (!file) return file.error();
  if (!file->has_value()) return VaultError::of(VaultErrorKind::NoVault);
  if (sha256_bytes(**file) != v.hash) return VaultError::of(VaultErrorKind::ChangedElsewhere);
  if (auto e = write_backup_copy(target, **file)) return e;
  auto back = read_backup_file(target);
  if (!back) return back.error();
  auto h = parse_vault_file(*back);
  if (!h) return h.error();
  auto items = open_vault_payload(*h, *back, v.master);
  if (!items) return items.error();
  if (!same_items(*items, v.items)) return VaultError::damaged("the backup didn't read back the same");
  return std::nullopt;
}

// The first passphrase slot decides. Its cost counts only when its kdf is 1; otherwise, or with no
// such slot, the fallback is used.
PassphraseCost cost_of_passphrase_slot(const VaultHeader& h, const PassphraseCost& fallback) {
  for (const auto& s : h.slots)
    if (s.kind == KeySlotKind::Passphrase) return s.kdf == 1 ? s.cost : fallback;
  return fallback;
}

// Takes the first slot whose kdf is 1, whatever its kind, and raises each number to the floor
// separately. With a floor of 65536 KiB, 3 iterations and 1 lane, a slot of 32768, 4 and 1 gives
// 65536, 4 and 1.
PassphraseCost restore_cost(const VaultHeader& backup, const PassphraseCost& floor) {
  for (const auto& s : backup.slots) {
    if (s.kdf != 1) continue;
    // The numbers come from the backup file, so one value above its limit discards all three. The
    // limits themselves are still accepted.
    if (s.cost.memory_kib > 1048576 || s.cost.iterations > 16 || s.cost.lanes > 8) return floor;
    return PassphraseCost{std::max(s.cost.memory_kib, floor.memory_kib), std::max(s.cost.iterations, floor.iterations),
                          std::max(s.cost.lanes, floor.lanes)};
  }
  return floor;
}

}  // namespace zeppik::vault
