#pragma once
// Backup and recovery-key reminders, and small helpers of the vault window: the letter avatar, the unsaved-changes
// test, the item list model and the current Unix time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/vault/crypto.h"
#include "src/vault/records.h"

namespace zeppik::vault {

struct VaultCare {
  std::string vault_key;
  int64_t last_backup = 0;
  int64_t last_recovery_check = 0;
  int64_t snoozed_until = 0;
  bool operator==(const VaultCare&) const = default;
};

constexpr int64_t kBackupInterval = 7776000;
constexpr int64_t kRecoveryCheckInterval = 15552000;
constexpr int64_t kSnooze = 604800;

enum class VaultEventKind : uint32_t { Unlocked = 0, Saved = 1, BackedUp = 2, RecoveryKeyChecked = 3, Snoozed = 4 };
struct VaultEvent {
  uint32_t kind;
  uint32_t generation;
  VaultId vault_id;
};

std::string vault_care_key(const VaultId& id, uint32_t generation);
struct CareDue {
  bool backup = false;
  bool recovery_check = false;
};
CareDue vault_care_due(const VaultCare& record, const VaultId& id, uint32_t generation, bool has_items, int64_t now);
// The backups card's line; open is the open vault's id and generation, or none.
std::string last_backup_line(const VaultCare& record, const std::optional<std::pair<VaultId, uint32_t>>& open,
                             int64_t now);
// Folds events into the record in order; true when any field changed (the state file is then saved).
bool fold_vault_events(VaultCare& record, const std::vector<VaultEvent>& events, int64_t now);

int64_t unix_now();

// Letter avatar: hue from the lower-cased name, colour for the theme, and the letter shown.
int avatar_hue(std::string_view name);
struct AvatarColour {
  uint8_t r, g, b;
  bool operator==(const AvatarColour&) const = default;
};
AvatarColour avatar_colour(std::string_view name, bool dark);
std::string avatar_letter(std::string_view name);

// The editor's six texts (tag order).
struct EditorFields {
  ItemId id{};
  VaultItemKind kind = VaultItemKind::Login;
  uint64_t created = 0;
  uint64_t changed = 0;
  SecretText texts[6];
};
bool item_has_unsaved_changes(const EditorFields& fields, const VaultItem* saved, bool new_item);
EditorFields editor_fields_of(const VaultItem& item);

// The item list model.
struct ItemRow {
  std::string title;
  std::string username;
  ItemId id{};
  VaultItemKind kind = VaultItemKind::Login;
};
bool item_matches_search(const VaultItem& item, std::string_view search);
std::vector<ItemRow> filter_vault_items(const std::vector<VaultItem>& items, std::string_view search, int kind_filter);
void sort_items_by_title(std::vector<ItemRow>& rows);
// The second line of a row: the user name or key id, else the kind's name.
std::string row_second_line(const ItemRow& row);

extern const char* const kVaultBetaText;

}  // namespace zeppik::vault
