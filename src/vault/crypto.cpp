/*
 * Derives the vault's keys and encrypts with them. One 32-byte master key is wrapped separately in
 * each key slot, under a key that derive_slot_key makes from that slot's secret, so a passphrase,
 * a recovery key or a device key can each lead unwrap_slot to the same master. From the master,
 * payload_key and header_mac_key derive separate keys for one vault id and generation. Sealing and
 * opening must build the same additional data byte for byte, or the tag check fails. Bad input and
 * missing randomness come back as errors, while a failing OpenSSL hash, MAC or HKDF call aborts
 * the process.
 */
#include "src/vault/crypto.h"

#include <argon2.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <sys/random.h>

#include <cerrno>

#include "src/vault/file_format.h"

namespace zeppik::vault {

namespace {

class SystemRandom : public RandomSource {
 public:
  bool fill(uint8_t* p, std::size_t n) override {
    // getrandom may return fewer bytes than asked for, so the loop continues from where it
    // stopped. A signal (EINTR) is a reason to retry, not a failure.
    while (n > 0) {
      ssize_t got = getrandom(p, n, 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      p += got;
      n -= static_cast<std::size_t>(got);
    }
    return true;
  }
};

std::span<const uint8_t> span_of(const Bytes& b) { return {b.data(), b.size()}; }

}  // namespace

RandomSource& system_random() {
  static SystemRandom r;
  return r;
}

VaultStatus random_fill(RandomSource& rng, uint8_t* p, std::size_t n) {
  if (n == 0) return std::nullopt;
  if (!rng.fill(p, n)) {
    // The source may have written part of the buffer before failing; clearing it keeps half-random
    // bytes from being taken for a key or nonce.
    sodium_memzero(p, n);
    return VaultError::of(VaultErrorKind::NoRandom);
  }
  return std::nullopt;
}

VaultStatus random_bytes(uint8_t* p, std::size_t n) { return random_fill(system_random(), p, n); }

// Memory may range from 19 MiB (19456 KiB) to 1 GiB (1048576 KiB), with both ends allowed.
// derive_slot_key asks this before running Argon2, which bounds the memory and time a slot can
// demand.
bool cost_in_range(const PassphraseCost& c) {
  return c.memory_kib >= 19456 && c.memory_kib <= 1048576 && c.iterations >= 1 && c.iterations <= 16 &&
         c.lanes >= 1 && c.lanes <= 8;
}

void put_u16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
// Most significant byte first, so 3 becomes 00 00 00 03. These bytes go into additional data and
// key derivation, so changing the order would make existing slots and payloads unreadable.
void put_u32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
void put_u64(Bytes& b, uint64_t v) {
  for (int s = 56; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
uint32_t get_u32(const uint8_t* p) {
  // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would
  // overflow when shifted by 24. The caller must supply four readable bytes.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Writes the slot's parameters in a fixed layout chosen by kdf: 47 bytes for Argon2id (1 + 16 + 1
// + 12 + 16 + 1) and 50 for HKDF (1 + 16 + 1 + 32). The nonce and the wrapped key are left out,
// since they don't exist yet when wrap_slot calls this.
Bytes slot_descriptor(const KeySlot& s) {
  Bytes b;
  b.push_back(static_cast<uint8_t>(s.kind));
  b.insert(b.end(), s.id.begin(), s.id.end());
  b.push_back(s.kdf);
  if (s.kdf == 1) {
    put_u32(b, s.cost.memory_kib);
    put_u32(b, s.cost.iterations);
    put_u32(b, s.cost.lanes);
    b.insert(b.end(), s.salt.begin(), s.salt.begin() + 16);
    b.push_back(s.form);
  } else {
    b.insert(b.end(), s.salt.begin(), s.salt.end());
  }
  return b;
}

// Ties a wrapped key to its vault, generation and slot parameters. Copied into another vault, or
// with its cost edited, the slot no longer opens.
Bytes slot_aad(const VaultId& id, uint32_t generation, const KeySlot& s) {
  Bytes b;
  auto label = as_bytes("zeppik-vault-v1/slot");
  b.insert(b.end(), label.begin(), label.end());
  b.push_back(0x00);
  b.push_back(0x01);
  b.insert(b.end(), id.begin(), id.end());
  put_u32(b, generation);
  b.push_back(0x01);
  Bytes d = slot_descriptor(s);
  b.insert(b.end(), d.begin(), d.end());
  return b;
}

// The label differs from the one in slot_aad, so additional data for a payload can't equal that of
// a slot.
Bytes payload_aad(const VaultId& id, uint32_t generation) {
  Bytes b;
  auto label = as_bytes("zeppik-vault-v1/payload");
  b.insert(b.end(), label.begin(), label.end());
  b.push_back(0x00);
  b.push_back(0x01);
  b.insert(b.end(), id.begin(), id.end());
  put_u32(b, generation);
  b.push_back(0x00);
  b.push_back(0x01);
  return b;
}

Key32 hkdf_sha256(std::span<const uint8_t> ikm, std::span<const uint8_t> salt,
                  std::initializer_list<std::span<const uint8_t>> info) {
  Key32 out;
  SecureBytes info_all;
  // The parts are joined without separators or lengths. Callers keep the result unambiguous by
  // using fixed labels and fixed-size ids and numbers.
  for (auto part : info) info_all.insert(info_all.end(), part.begin(), part.end());
  // An empty salt is HashLen zero bytes.
  static const uint8_t zero_salt[32] = {};
  std::span<const uint8_t> s = salt.empty() ? std::span<const uint8_t>(zero_salt, 32) : salt;
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  EVP_KDF_CTX* ctx = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
  OSSL_PARAM params[5];
  char digest[] = "SHA256";
  params[0] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
  // OSSL_PARAM takes non-const pointers, hence the casts; the derivation only reads the key and
  // salt.
  params[1] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(ikm.data()), ikm.size());
  params[2] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<uint8_t*>(s.data()), s.size());
  params[3] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info_all.data(), info_all.size());
  params[4] = OSSL_PARAM_construct_end();
  // A failed fetch leaves ctx null and ok false. The free functions accept null, so cleanup runs
  // the same way on success and failure, and before the abort.
  bool ok = ctx && EVP_KDF_derive(ctx, out.data(), out.size(), params) == 1;
  EVP_KDF_CTX_free(ctx);
  EVP_KDF_free(kdf);
  wipe(info_all);
  // A failure here is a broken crypto library, never an input condition.
  if (!ok) abort();
  return out;
}

Hash32 sha256_of_parts(std::initializer_list<std::span<const uint8_t>> parts) {
  Hash32 h{};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
  // Part boundaries don't affect the hash: {"ab", "c"} and {"a", "bc"} give the same result. The
  // same holds for hmac_sha256.
  for (auto p : parts) ok = ok && EVP_DigestUpdate(ctx, p.data(), p.size()) == 1;
  unsigned int len = 0;
  ok = ok && EVP_DigestFinal_ex(ctx, h.data(), &len) == 1;
  EVP_MD_CTX_free(ctx);
  if (!ok) abort();
  return h;
}

Hash32 hmac_sha256(const Key32& key, std::initializer_list<std::span<const uint8_t>> parts) {
  Hash32 h{};
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
  char digest[] = "SHA256";
  OSSL_PARAM params[2] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                          OSSL_PARAM_construct_end()};
  bool ok = ctx && EVP_MAC_init(ctx, key.data(), key.size(), params) == 1;
  for (auto p : parts) ok = ok && EVP_MAC_update(ctx, p.data(), p.size()) == 1;
  size_t len = 0;
  ok = ok && EVP_MAC_final(ctx, h.data(), &len, h.size()) == 1;
  EVP_MAC_CTX_free(ctx);
  EVP_MAC_free(mac);
  if (!ok) abort();
  return h;
}

VaultResult<Sealed> aead_seal(const Key32& key, std::span<const uint8_t> aad, std::span<const uint8_t> plaintext,
                              RandomSource& rng) {
  Sealed s;
  // Every call draws a new 24-byte nonce, because reusing one with the same key would break the
  // encryption. It's returned beside the ciphertext, since aead_open needs it.
  if (auto e = random_fill(rng, s.nonce.data(), s.nonce.size())) return *e;
  // Checked before the addition below, so the buffer size can't wrap around.
  if (plaintext.size() > crypto_aead_xchacha20poly1305_ietf_MESSAGEBYTES_MAX - 16)
    return VaultError::damaged("couldn't encrypt");
  s.ciphertext.resize(plaintext.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
  unsigned long long clen = 0;
  if (crypto_aead_xchacha20poly1305_ietf_encrypt(s.ciphertext.data(), &clen, plaintext.data(), plaintext.size(),
                                                 aad.data(), aad.size(), nullptr, s.nonce.data(), key.data()) != 0)
    return VaultError::damaged("couldn't encrypt");
  s.ciphertext.resize(clen);
  return s;
}

std::optional<SecureBytes> aead_open(const Key32& key, const Nonce& nonce, std::span<const uint8_t> aad,
                                     std::span<const uint8_t> ciphertext) {
  // Anything shorter than the 16-byte tag can't be a ciphertext, and the subtraction below would
  // wrap to a huge size.
  if (ciphertext.size() < crypto_aead_xchacha20poly1305_ietf_ABYTES) return std::nullopt;
  SecureBytes plain(ciphertext.size() - crypto_aead_xchacha20poly1305_ietf_ABYTES);
  unsigned long long plen = 0;
  // libsodium verifies the tag in constant time before it decrypts anything.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &plen, nullptr, ciphertext.data(), ciphertext.size(),
                                                 aad.data(), aad.size(), nonce.data(), key.data()) != 0) {
    wipe(plain);
    return std::nullopt;
  }
  plain.resize(plen);
  return plain;
}

void wipe_bytes(uint8_t* p32) { sodium_memzero(p32, 32); }

// Turns a secret into the key that wraps the master in this slot. The secret's kind must fit the
// slot's kind and kdf, which is checked before any costly work. Each kind has its own label and
// the vault id is mixed in, so the same secret bytes give different keys in another role or vault.
VaultResult<Key32> derive_slot_key(const KeySlot& slot, const VaultId& id, const SlotSecret& secret) {
  std::span<const uint8_t> vid(id.data(), id.size());
  switch (secret.kind) {
    case SlotSecret::Kind::Passphrase: {
      if (slot.kind != KeySlotKind::Passphrase || slot.kdf != 1) return VaultError::of(VaultErrorKind::WrongSecret);
      if (slot.form != 1) return VaultError::of(VaultErrorKind::UnknownFormat);
      // The cost comes from the slot itself, so it's checked before Argon2 allocates memory.
      // wrap_slot also passes through here, so a new slot can't be made with a cost that unlocking
      // would refuse.
      if (!cost_in_range(slot.cost)) return VaultError::damaged("the passphrase slot asks for an unsupported cost");
      Key32 stretched;
      int rc = argon2id_hash_raw(slot.cost.iterations, slot.cost.memory_kib, slot.cost.lanes,
                                 secret.passphrase.c_str(), secret.passphrase.size(), slot.salt.data(), 16,
                                 stretched.data(), stretched.size());
      if (rc != ARGON2_OK) return VaultError::damaged("bad passphrase parameters");
      // The salt has already gone into Argon2, so HKDF gets none; this step adds the label and the
      // vault id.
      return hkdf_sha256({stretched.data(), 32}, {}, {as_bytes("zeppik-vault-v1/wrap/passphrase/"), vid});
    }
    case SlotSecret::Kind::Recovery:
      if (slot.kind != KeySlotKind::Recovery || slot.kdf != 2) return VaultError::of(VaultErrorKind::WrongSecret);
      return hkdf_sha256({secret.recovery.data(), 32}, {slot.salt.data(), 32},
                         {as_bytes("zeppik-vault-v1/wrap/recovery/"), vid});
    case SlotSecret::Kind::Device:
      if (slot.kind != KeySlotKind::Device || slot.kdf != 2) return VaultError::of(VaultErrorKind::WrongSecret);
      // A device key fits only the slot that carries its id, so another device's key stops here
      // without a decryption attempt.
      if (sodium_memcmp(secret.device.id.data(), slot.id.data(), 16) != 0)
        return VaultError::of(VaultErrorKind::WrongSecret);
      return hkdf_sha256({secret.device.secret.data(), 32}, {slot.salt.data(), 32},
                         {as_bytes("zeppik-vault-v1/wrap/device/"), vid});
  }
  return VaultError::of(VaultErrorKind::WrongSecret);
}

// Builds one slot holding the encrypted master key. The salt, id and parameters must be complete
// before the key is derived and the additional data built, because both depend on them; changing
// them afterwards would leave a slot that can't be opened.
VaultResult<KeySlot> wrap_slot(KeySlotKind kind, const VaultId& id, uint32_t generation, const Key32& master,
                               const SlotSecret& secret, const PassphraseCost& cost, RandomSource& rng,
                               std::optional<SlotId> slot_id) {
  KeySlot slot;
  slot.kind = kind;
  if (kind == KeySlotKind::Passphrase) {
    slot.kdf = 1;
    slot.cost = cost;
    slot.form = 1;
    if (auto e = random_fill(rng, slot.salt.data(), 16)) return *e;
  } else {
    slot.kdf = 2;
    slot.cost = {};
    if (auto e = random_fill(rng, slot.salt.data(), 32)) return *e;
  }
  // A device slot must take the device's own id, which derive_slot_key compares. For the other
  // kinds a random id is drawn.
  if (slot_id) {
    slot.id = *slot_id;
  } else if (auto e = random_fill(rng, slot.id.data(), 16)) {
    return *e;
  }
  auto key = derive_slot_key(slot, id, secret);
  if (!key) return key.error();
  Bytes aad = slot_aad(id, generation, slot);
  auto sealed = aead_seal(*key, span_of(aad), {master.data(), 32}, rng);
  // Wiped before the result is checked, so the error path doesn't leave the wrapping key behind
  // either.
  key->wipe();
  if (!sealed) return sealed.error();
  // 32 key bytes plus the 16-byte tag make 48, exactly the size of slot.wrapped; the copy below
  // relies on it.
  if (sealed->ciphertext.size() != 48) return VaultError::damaged("wrapped key size");
  slot.nonce = sealed->nonce;
  std::copy(sealed->ciphertext.begin(), sealed->ciphertext.end(), slot.wrapped.begin());
  return slot;
}

// All or nothing: the first slot that fails returns its error and no slots. The cost is passed
// each time but affects only the passphrase slot. A null device means no device slot.
VaultResult<std::vector<KeySlot>> make_key_slots(const VaultId& id, uint32_t generation, const Key32& master,
                                                 std::string_view passphrase, const RecoveryKey& recovery,
                                                 const DeviceKey* device, const PassphraseCost& cost,
                                                 RandomSource& rng) {
  std::vector<KeySlot> slots;
  auto p = wrap_slot(KeySlotKind::Passphrase, id, generation, master, SlotSecret::of_passphrase(passphrase), cost,
                     rng, std::nullopt);
  if (!p) return p.error();
  slots.push_back(*p);
  auto r = wrap_slot(KeySlotKind::Recovery, id, generation, master, SlotSecret::of_recovery(recovery), cost, rng,
                     std::nullopt);
  if (!r) return r.error();
  slots.push_back(*r);
  if (device) {
    auto d = wrap_slot(KeySlotKind::Device, id, generation, master, SlotSecret::of_device(*device), cost, rng,
                       device->id);
    if (!d) return d.error();
    slots.push_back(*d);
  }
  return slots;
}

VaultResult<Key32> unwrap_slot(const VaultHeader& header, const SlotSecret& secret) {
  KeySlotKind want = secret.kind == SlotSecret::Kind::Passphrase ? KeySlotKind::Passphrase
                     : secret.kind == SlotSecret::Kind::Recovery ? KeySlotKind::Recovery
                                                                 : KeySlotKind::Device;
  const KeySlot* slot = nullptr;
  // The first slot of the wanted kind is used; make_key_slots writes at most one of each kind.
  for (const auto& s : header.slots) {
    if (s.kind == want) {
      slot = &s;
      break;
    }
  }
  if (!slot) return VaultError::of(VaultErrorKind::WrongSecret);
  auto key = derive_slot_key(*slot, header.vault_id, secret);
  if (!key) return key.error();
  // Rebuilt from the header as it was read, so a changed id, generation or slot parameter ends in
  // WrongSecret, just like a mistyped passphrase.
  Bytes aad = slot_aad(header.vault_id, header.generation, *slot);
  auto plain = aead_open(*key, slot->nonce, span_of(aad), {slot->wrapped.data(), slot->wrapped.size()});
  key->wipe();
  if (!plain || plain->size() != 32) {
    if (plain) wipe(*plain);
    return VaultError::of(VaultErrorKind::WrongSecret);
  }
  Key32 master;
  std::copy(plain->begin(), plain->end(), master.b.begin());
  wipe(*plain);
  return master;
}

// The generation is part of the derivation, so the same master gives a different payload key in
// each generation.
Key32 payload_key(const Key32& master, const VaultId& id, uint32_t generation) {
  Bytes g;
  put_u32(g, generation);
  return hkdf_sha256({master.data(), 32}, {},
                     {as_bytes("zeppik-vault-v1/"), as_bytes("payload"), as_bytes("/"), {id.data(), 16}, span_of(g)});
}

// Takes the same inputs as payload_key; the "header-mac" label alone keeps the two keys apart, so
// one key never serves both encryption and authentication.
Key32 header_mac_key(const Key32& master, const VaultId& id, uint32_t generation) {
  Bytes g;
  put_u32(g, generation);
  return hkdf_sha256({master.data(), 32}, {},
                     {as_bytes("zeppik-vault-v1/"), as_bytes("header-mac"), as_bytes("/"), {id.data(), 16},
                      span_of(g)});
}

}  // namespace zeppik::vault
