#pragma once
// Creating, opening and saving a vault, the device slot, passphrase confirmation, snapshots under new slots, and
// backups of the open vault.
#include <optional>

#include "src/vault/file_format.h"
#include "src/vault/recovery.h"
#include "src/vault/store.h"

namespace zeppik::vault {

struct UnlockedVault {
  VaultHeader header;
  std::vector<VaultItem> items;
  Key32 master;
  Hash32 hash{};  // of the file it was opened from or last saved as: the expected state of its next save
};

struct NewVault {
  Bytes file;
  VaultHeader header;
  std::vector<VaultItem> items;
  Key32 master;
  RecoveryKey recovery;
  ExpectedState expected;
};

// A finished save; warning is set when the folder flush failed after the new file was in place.
struct SaveReport {
  std::optional<VaultError> warning;
};

ReadBackCheck verify_decrypts(const Key32& master);
ReadBackCheck verify_same_items(const Key32& master, const std::vector<VaultItem>& items);

VaultResult<NewVault> create_vault_file(const VaultId& id, uint32_t generation, const std::vector<VaultItem>& items,
                                        std::string_view passphrase, const PassphraseCost& cost,
                                        const ExpectedState& expected, RandomSource& rng);
VaultResult<UnlockedVault> save_new_vault(const VaultStore& store, const NewVault& nv,
                                          std::optional<VaultError>* warning = nullptr);
VaultResult<UnlockedVault> unlock_with_secret(const VaultStore& store, const SlotSecret& secret);
VaultStatus read_and_unwrap(const VaultStore& store, const UnlockedVault& v, std::string_view passphrase);
VaultResult<SaveReport> save_items(const VaultStore& store, UnlockedVault& v, RandomSource& rng);
VaultResult<SaveReport> write_vault_file(const VaultStore& store, UnlockedVault& v, const Bytes& bytes);
VaultResult<SaveReport> add_device_slot(const VaultStore& store, UnlockedVault& v, const DeviceKey& key,
                                        RandomSource& rng);
VaultResult<SaveReport> remove_device_slot(const VaultStore& store, UnlockedVault& v, RandomSource& rng);
void rewrap_snapshots(const VaultStore& store, const UnlockedVault& v, const std::optional<KeySlot>& new_slot,
                      RandomSource& rng);
VaultResult<std::optional<VaultHeader>> read_vault_header(const VaultStore& store);
VaultResult<std::optional<Hash32>> vault_file_hash(const VaultStore& store);

VaultStatus back_up_vault(const VaultStore& store, const UnlockedVault& v, const std::filesystem::path& target);

// The cost a new passphrase slot keeps from a vault's current passphrase slot.
PassphraseCost cost_of_passphrase_slot(const VaultHeader& h, const PassphraseCost& fallback = kDefaultCost);
// The cost a restore under new keys gives its new passphrase slot: never below the default.
PassphraseCost restore_cost(const VaultHeader& backup, const PassphraseCost& floor = kDefaultCost);

}  // namespace zeppik::vault
