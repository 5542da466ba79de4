/*
 * Turns a vault into one self-contained byte string and back. Writing seals the item records, lays
 * out the header with its key slots, and puts a MAC over header and ciphertext between the two.
 * Reading goes in a fixed order: the layout is parsed without a secret, a slot is unwrapped to get
 * the master key, the MAC is checked, and the payload is decrypted last. The MAC key and the
 * payload key both depend on the master key, the vault id and the generation, so those three must
 * match between writing and reading.
 */
#include "src/vault/file_format.h"

#include <cstring>

namespace zeppik::vault {

namespace {

const char kMagic[8] = {'Z', 'E', 'P', 'P', 'I', 'K', 'V', 'T'};

VaultError ends_early() { return VaultError::damaged("the file ends early"); }

std::vector<KeySlotKind> kinds_of(const std::vector<KeySlot>& slots) {
  std::vector<KeySlotKind> k;
  for (const auto& s : slots) k.push_back(s.kind);
  return k;
}

}  // namespace

// Counts decide, not order: recovery, passphrase, device passes, while two passphrase slots fail
// because r stays 0. Reader and writer share this check, so seal_vault can't write a slot set that
// parse_vault_file refuses.
bool check_slot_set(const std::vector<KeySlotKind>& kinds) {
  int p = 0, r = 0, d = 0;
  for (auto k : kinds) {
    if (k == KeySlotKind::Passphrase) ++p;
    else if (k == KeySlotKind::Recovery) ++r;
    else if (k == KeySlotKind::Device) ++d;
    else return false;
  }
  return p == 1 && r == 1 && d <= 1;
}

VaultResult<VaultHeader> parse_vault_file(std::span<const uint8_t> f) {
  const std::size_t n = f.size();
  const uint8_t* p = f.data();
  if (n > kMaxFileBytes) return VaultError::of(VaultErrorKind::TooLarge);
  if (n < 8 || std::memcmp(p, kMagic, 8) != 0) return VaultError::of(VaultErrorKind::NotAVault);
  if (n < 10) return ends_early();
  const uint16_t version = static_cast<uint16_t>((p[8] << 8) | p[9]);
  // The version is judged before the rest of the length, so a newer file is reported as newer
  // however its later bytes are laid out.
  if (version == 0) return VaultError::of(VaultErrorKind::UnknownFormat);
  if (version != 1) return VaultError::of(VaultErrorKind::NewerVersion);
  if (n < 32) return ends_early();
  VaultHeader h;
  std::memcpy(h.vault_id.data(), p + 10, 16);
  h.generation = get_u32(p + 26);
  const uint16_t suite = static_cast<uint16_t>((p[30] << 8) | p[31]);
  if (suite != 1) return VaultError::of(VaultErrorKind::UnknownFormat);
  if (n < 33) return ends_early();
  if (p[32] != 1) return VaultError::of(VaultErrorKind::UnknownFormat);
  if (n < 34) return ends_early();
  const uint8_t count = p[33];
  if (count != 2 && count != 3) return VaultError::damaged("wrong number of key slots");
  std::size_t pos = 34;
  for (uint8_t i = 0; i < count; ++i) {
    KeySlot s;
    if (pos >= n) return ends_early();
    const uint8_t kind = p[pos];
    if (kind < 1 || kind > 3) return VaultError::of(VaultErrorKind::UnknownFormat);
    s.kind = static_cast<KeySlotKind>(kind);
    // Each move of pos follows a length check for the same number of bytes, so pos stays at or
    // below n and this unsigned subtraction can't wrap.
    if (n - pos < 18) return ends_early();
    std::memcpy(s.id.data(), p + pos + 1, 16);
    s.kdf = p[pos + 17];
    pos += 18;
    if (s.kind == KeySlotKind::Passphrase) {
      if (s.kdf != 1) return VaultError::of(VaultErrorKind::UnknownFormat);
      if (n - pos < 29) return ends_early();
      s.cost.memory_kib = get_u32(p + pos);
      s.cost.iterations = get_u32(p + pos + 4);
      s.cost.lanes = get_u32(p + pos + 8);
      // The cost comes from the file and is read before anything authenticates it, so it is
      // bounded here, before a key derivation can be asked for it: at most 1,048,576 KiB (1 GiB),
      // 16 iterations and 8 lanes.
      if (s.cost.memory_kib < 19456 || s.cost.memory_kib > 1048576 || s.cost.iterations < 1 ||
          s.cost.iterations > 16 || s.cost.lanes < 1 || s.cost.lanes > 8)
        return VaultError::damaged("the passphrase slot asks for an unsupported cost");
      std::memcpy(s.salt.data(), p + pos + 12, 16);
      s.form = p[pos + 28];
      if (s.form != 1) return VaultError::of(VaultErrorKind::UnknownFormat);
      pos += 29;
    } else {
      if (s.kdf != 2) return VaultError::of(VaultErrorKind::UnknownFormat);
      if (n - pos < 32) return ends_early();
      std::memcpy(s.salt.data(), p + pos, 32);
      s.cost = {};
      pos += 32;
    }
    if (n - pos < 72) return ends_early();
    std::memcpy(s.nonce.data(), p + pos, 24);
    std::memcpy(s.wrapped.data(), p + pos + 24, 48);
    pos += 72;
    h.slots.push_back(s);
  }
  if (!check_slot_set(kinds_of(h.slots)))
    return VaultError::damaged("a vault needs one passphrase slot and one recovery slot");
  if (n - pos < 28) return ends_early();
  std::memcpy(h.payload_nonce.data(), p + pos, 24);
  const uint32_t len = get_u32(p + pos + 24);
  pos += 28;
  // The MAC starts here. With two slots this is 34 + 119 (passphrase) + 122 (recovery) + 28 = 303,
  // so the MAC fills bytes 303 to 334 and the ciphertext starts at 335.
  h.header_length = pos;
  // The total must match exactly: bytes after the ciphertext are refused just like missing ones.
  if (len < 16 || len > kMaxCiphertext || n != pos + 32 + static_cast<std::size_t>(len))
    return VaultError::damaged("the file's length doesn't match");
  return h;
}

VaultResult<Bytes> seal_vault(const VaultId& id, uint32_t generation, const Key32& master,
                              const std::vector<KeySlot>& slots, const std::vector<VaultItem>& items,
                              RandomSource& rng) {
  if (slots.empty() || !check_slot_set(kinds_of(slots)))
    return VaultError::damaged("a vault needs one passphrase slot and one recovery slot");
  auto plain = write_vault_records(items);
  if (!plain) return plain.error();
  Key32 pk = payload_key(master, id, generation);
  Bytes aad = payload_aad(id, generation);
  auto sealed = aead_seal(pk, {aad.data(), aad.size()}, {plain->data(), plain->size()}, rng);
  // Key and plaintext are wiped before the result is looked at, so the failure path leaves neither
  // behind.
  pk.wipe();
  wipe(*plain);
  if (!sealed) return sealed.error();
  Bytes out;
  // Room for the 34 fixed bytes, up to 122 for each slot, and 60 for payload nonce (24),
  // ciphertext length (4) and MAC (32).
  out.reserve(34 + slots.size() * 122 + 60 + sealed->ciphertext.size());
  out.insert(out.end(), kMagic, kMagic + 8);
  put_u16(out, 1);
  out.insert(out.end(), id.begin(), id.end());
  put_u32(out, generation);
  put_u16(out, 1);
  out.push_back(1);
  out.push_back(static_cast<uint8_t>(slots.size()));
  for (const auto& s : slots) {
    Bytes d = slot_descriptor(s);
    out.insert(out.end(), d.begin(), d.end());
    out.insert(out.end(), s.nonce.begin(), s.nonce.end());
    out.insert(out.end(), s.wrapped.begin(), s.wrapped.end());
  }
  out.insert(out.end(), sealed->nonce.begin(), sealed->nonce.end());
  put_u32(out, static_cast<uint32_t>(sealed->ciphertext.size()));
  // At this point out holds the header up to and including the ciphertext length, the same H bytes
  // that open_vault_payload takes as head. A header field appended after this step would fall
  // outside the MAC and shift what the reader expects.
  Key32 mk = header_mac_key(master, id, generation);
  Hash32 mac = hmac_sha256(mk, {{out.data(), out.size()}, {sealed->ciphertext.data(), sealed->ciphertext.size()}});
  mk.wipe();
  out.insert(out.end(), mac.begin(), mac.end());
  out.insert(out.end(), sealed->ciphertext.begin(), sealed->ciphertext.end());
  if (out.size() > kMaxFileBytes) return VaultError::of(VaultErrorKind::TooLarge);
  return out;
}

VaultResult<std::vector<VaultItem>> open_vault_payload(const VaultHeader& h, std::span<const uint8_t> f,
                                                       const Key32& master) {
  const std::size_t H = h.header_length;
  // Header and file arrive as separate arguments, so the sizes are checked again before subspan,
  // which has undefined behaviour when out of range.
  if (H < 34 || f.size() < H + 32 + 16) return VaultError::damaged("the vault file has been changed or damaged");
  std::span<const uint8_t> head = f.subspan(0, H);
  std::span<const uint8_t> stored_mac = f.subspan(H, 32);
  std::span<const uint8_t> ct = f.subspan(H + 32);
  Key32 mk = header_mac_key(master, h.vault_id, h.generation);
  Hash32 mac = hmac_sha256(mk, {head, ct});
  mk.wipe();
  // sodium_memcmp takes the same time wherever the first difference lies, unlike memcmp.
  if (sodium_memcmp(mac.data(), stored_mac.data(), 32) != 0)
    return VaultError::damaged("the vault file has been changed or damaged");
  Key32 pk = payload_key(master, h.vault_id, h.generation);
  Bytes aad = payload_aad(h.vault_id, h.generation);
  auto plain = aead_open(pk, h.payload_nonce, {aad.data(), aad.size()}, ct);
  pk.wipe();
  if (!plain) return VaultError::damaged("the vault's contents don't decrypt");
  auto items = read_vault_records({plain->data(), plain->size()});
  // The decrypted records are wiped whether or not they could be read; items may hold an error,
  // which goes back to the caller as it is.
  wipe(*plain);
  return items;
}

VaultResult<OpenedVault> open_vault(std::span<const uint8_t> file, const SlotSecret& secret) {
  auto h = parse_vault_file(file);
  if (!h) return h.error();
  auto master = unwrap_slot(*h, secret);
  if (!master) return master.error();
  auto items = open_vault_payload(*h, file, *master);
  if (!items) return items.error();  // the master key wipes itself
  OpenedVault o{std::move(*h), std::move(*items), std::move(*master)};
  return o;
}

}  // namespace zeppik::vault
