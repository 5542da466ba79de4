/*
 * Declares the types that carry a vault's secrets and the steps between them. A SlotSecret is what
 * someone offers to unlock the vault, and a KeySlot is the record that holds the master key
 * encrypted for one such secret; wrap_slot goes from master to slot and unwrap_slot back.
 * Functions that need randomness for slots or sealing take a RandomSource, so the caller chooses
 * it. Operations that can fail return a status, a result or an optional, to be checked before the
 * value is used.
 */
#pragma once
// The vault's keys and key slots: derivations, sealing and the primitives they use. Pure computation.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "src/vault/errors.h"
#include "src/vault/secret.h"

namespace zeppik::vault {

using VaultId = std::array<uint8_t, 16>;
using SlotId = std::array<uint8_t, 16>;
using Nonce = std::array<uint8_t, 24>;
using Hash32 = std::array<uint8_t, 32>;

// Fills buffers with random bytes, or fails.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // After false the buffer may be partly written. random_fill clears it in that case, so call that
  // rather than this directly.
  virtual bool fill(uint8_t* p, std::size_t n) = 0;
};

// The system's random source (getrandom).
RandomSource& system_random();
// Fills the buffer from the system source; an empty buffer succeeds.
VaultStatus random_bytes(uint8_t* p, std::size_t n);
VaultStatus random_fill(RandomSource& rng, uint8_t* p, std::size_t n);

struct PassphraseCost {
  // In KiB and shared by all lanes: 262144 is 256 MiB, or 64 MiB for each of 4 lanes.
  uint32_t memory_kib = 262144;
  uint32_t iterations = 4;
  uint32_t lanes = 4;
  bool operator==(const PassphraseCost&) const = default;
};
constexpr PassphraseCost kDefaultCost{262144, 4, 4};
// The cheapest cost the reader accepts.
constexpr PassphraseCost kMinimumCost{19456, 1, 1};
bool cost_in_range(const PassphraseCost& c);

// slot_descriptor writes these numbers into the authenticated data, so renumbering them would stop
// existing slots from opening.
enum class KeySlotKind : uint8_t { Passphrase = 1, Recovery = 2, Device = 3 };

struct DeviceKey {
  // Must equal the id of the device's slot; derive_slot_key refuses the key otherwise.
  SlotId id{};
  Key32 secret;
};

using RecoveryKey = Key32;

// The secret offered to the slots.
struct SlotSecret {
  // Tells which one of the members below is filled; the of_ functions leave the others at their
  // defaults.
  enum class Kind { Passphrase, Recovery, Device } kind;
  SecretText passphrase;  // UTF-8 exactly as typed
  Key32 recovery;
  DeviceKey device;

  static SlotSecret of_passphrase(std::string_view p) {
    SlotSecret s{Kind::Passphrase, SecretText(p), {}, {}};
    return s;
  }
  static SlotSecret of_recovery(const RecoveryKey& k) { return SlotSecret{Kind::Recovery, {}, k, {}}; }
  static SlotSecret of_device(const DeviceKey& d) { return SlotSecret{Kind::Device, {}, {}, d}; }
};

// kdf decides which fields count: cost, form and the first 16 salt bytes for Argon2id, or all 32
// salt bytes for HKDF.
struct KeySlot {
  KeySlotKind kind = KeySlotKind::Passphrase;
  SlotId id{};
  uint8_t kdf = 1;  // 1 Argon2id, 2 HKDF
  PassphraseCost cost{};  // Argon2id only
  std::array<uint8_t, 32> salt{};  // 16 bytes used for Argon2id, 32 for HKDF
  uint8_t form = 1;  // Argon2id parameter form byte
  Nonce nonce{};
  // The 32-byte master key, encrypted, followed by its 16-byte tag.
  std::array<uint8_t, 48> wrapped{};
  bool operator==(const KeySlot&) const = default;
};

// A forward declaration is enough, as unwrap_slot takes the header by reference.
struct VaultHeader;  // file_format.h

// Byte strings that bind the encryptions to their context.
Bytes slot_descriptor(const KeySlot& s);
Bytes slot_aad(const VaultId& id, uint32_t generation, const KeySlot& s);
Bytes payload_aad(const VaultId& id, uint32_t generation);

Key32 hkdf_sha256(std::span<const uint8_t> ikm, std::span<const uint8_t> salt,
                  std::initializer_list<std::span<const uint8_t>> info);
Hash32 sha256_of_parts(std::initializer_list<std::span<const uint8_t>> parts);
Hash32 hmac_sha256(const Key32& key, std::initializer_list<std::span<const uint8_t>> parts);

struct Sealed {
  Nonce nonce{};
  Bytes ciphertext;  // plaintext length + 16, tag last
};
VaultResult<Sealed> aead_seal(const Key32& key, std::span<const uint8_t> aad, std::span<const uint8_t> plaintext,
                              RandomSource& rng);
// Gives nullopt for a short ciphertext, a wrong key and altered data alike, so the caller can't
// tell these apart.
std::optional<SecureBytes> aead_open(const Key32& key, const Nonce& nonce, std::span<const uint8_t> aad,
                                     std::span<const uint8_t> ciphertext);

// Always clears 32 bytes, so the pointer must have at least that many behind it.
void wipe_bytes(uint8_t* p32);

VaultResult<Key32> derive_slot_key(const KeySlot& slot, const VaultId& id, const SlotSecret& secret);
VaultResult<KeySlot> wrap_slot(KeySlotKind kind, const VaultId& id, uint32_t generation, const Key32& master,
                               const SlotSecret& secret, const PassphraseCost& cost, RandomSource& rng,
                               std::optional<SlotId> slot_id);
VaultResult<std::vector<KeySlot>> make_key_slots(const VaultId& id, uint32_t generation, const Key32& master,
                                                 std::string_view passphrase, const RecoveryKey& recovery,
                                                 const DeviceKey* device, const PassphraseCost& cost,
                                                 RandomSource& rng);
VaultResult<Key32> unwrap_slot(const VaultHeader& header, const SlotSecret& secret);

Key32 payload_key(const Key32& master, const VaultId& id, uint32_t generation);
Key32 header_mac_key(const Key32& master, const VaultId& id, uint32_t generation);

// A view, not a copy: the text must outlive the span. String literals, as used for the key labels,
// always do.
inline std::span<const uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void put_u16(Bytes& b, uint16_t v);
void put_u32(Bytes& b, uint32_t v);
void put_u64(Bytes& b, uint64_t v);
uint32_t get_u32(const uint8_t* p);

}  // namespace zeppik::vault
