#pragma once
// The Vault folder on disk: reading vault.zpk, replacing it atomically and crash-safely, and the snapshots.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src/vault/crypto.h"

namespace zeppik::vault {

// Steps of a save where a test can make it fail. FlushFolder comes after the new file is in place.
enum class SaveStep : uint8_t { Write = 0, Sync = 1, Verify = 2, Snapshot = 3, Rename = 4, FlushFolder = 5 };
const char* save_step_name(SaveStep s);

struct VaultStore {
  std::filesystem::path folder;
  std::optional<SaveStep> fault;  // tests only
};

constexpr std::size_t kMaxSnapshots = 10;

// The store of a Vault folder (the caller passes $XDG_DATA_HOME/Zeppik/Vault).
VaultStore vault_folder(std::filesystem::path folder);

using ExpectedState = std::optional<Hash32>;
using ReadBackCheck = std::function<VaultStatus(std::span<const uint8_t>)>;

// What a save that wrote its file reports: the new hash, and a warning when the folder could not be flushed
// afterwards (the new file is in place all the same).
struct SaveOutcome {
  Hash32 hash{};
  std::optional<VaultError> warning;
};

bool vault_exists(const VaultStore& store);
VaultResult<std::optional<Bytes>> read_vault_file(const VaultStore& store);
VaultResult<SaveOutcome> save_vault_atomically(const VaultStore& store, std::span<const uint8_t> bytes,
                                               const ExpectedState& expected, const ReadBackCheck& check);
VaultStatus write_file_synced(const std::optional<SaveStep>& fault, const std::filesystem::path& path,
                              std::span<const uint8_t> bytes);
VaultStatus write_snapshot(const VaultStore& store, std::span<const uint8_t> bytes);
std::vector<std::filesystem::path> list_snapshots(const VaultStore& store);
void remove_snapshot(const VaultStore& store, const std::filesystem::path& path);
void rewrite_snapshot(const VaultStore& store, const std::filesystem::path& path, std::span<const uint8_t> bytes);

std::filesystem::path join_path(const std::filesystem::path& folder, const std::string& name);
std::filesystem::path snapshots_folder(const VaultStore& store);
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// Entries of a folder whose extension is exactly "zpk".
std::vector<std::filesystem::path> list_vault_files(const std::filesystem::path& folder);

Hash32 sha256_bytes(std::span<const uint8_t> b);

// Whole-file helpers shared with backups. Both keep errno-based texts.
VaultResult<Bytes> read_whole_file(const std::filesystem::path& path, std::size_t limit);
VaultStatus flush_folder(const std::filesystem::path& folder);

// Backups: a checked byte-for-byte copy of vault.zpk wherever the user chooses.
VaultStatus write_backup_copy(const std::filesystem::path& target, std::span<const uint8_t> bytes);
VaultResult<Bytes> read_backup_file(const std::filesystem::path& path);

}  // namespace zeppik::vault
