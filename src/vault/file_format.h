#pragma once
// The vault file: header with key slots, header MAC and the sealed payload.
#include <cstdint>
#include <span>
#include <vector>

#include "src/vault/crypto.h"
#include "src/vault/records.h"

namespace zeppik::vault {

constexpr std::size_t kMaxFileBytes = 33619968;
constexpr uint32_t kMaxCiphertext = 33554448;

struct VaultHeader {
  std::vector<KeySlot> slots;  // in file order
  VaultId vault_id{};
  Nonce payload_nonce{};
  std::size_t header_length = 0;  // H: just past the ciphertext length field
  uint32_t generation = 0;
};

struct OpenedVault {
  VaultHeader header;
  std::vector<VaultItem> items;
  Key32 master;
};

bool check_slot_set(const std::vector<KeySlotKind>& kinds);
VaultResult<VaultHeader> parse_vault_file(std::span<const uint8_t> file);
VaultResult<Bytes> seal_vault(const VaultId& id, uint32_t generation, const Key32& master,
                              const std::vector<KeySlot>& slots, const std::vector<VaultItem>& items,
                              RandomSource& rng);
VaultResult<std::vector<VaultItem>> open_vault_payload(const VaultHeader& header, std::span<const uint8_t> file,
                                                       const Key32& master);
VaultResult<OpenedVault> open_vault(std::span<const uint8_t> file, const SlotSecret& secret);

}  // namespace zeppik::vault
