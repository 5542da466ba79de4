#pragma once
// What the vault needs of the desktop, reached through one small interface that the platform layer implements
// (and a fake in the tests). Device-key and file-chooser calls come from job threads, so an implementation must
// allow them from any thread; the rest is called on the interface thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/vault/crypto.h"

namespace zeppik::vault {

// Why a device-key call failed: 0 no such item (or a stored key of another length), 1 the user cancelled,
// 2 authentication failed or interaction not allowed, 3 not available here, 4 anything else.
enum class KeychainError : int { NotFound = 0, Cancelled = 1, AuthFailed = 2, NotAvailable = 3, Other = 4 };

// The login session as far as it can be read: each flag only when the system says so.
struct SessionState {
  std::optional<bool> locked;      // the screen is locked
  std::optional<bool> on_console;  // the session is the active one on this seat
};

class VaultSystem {
 public:
  virtual ~VaultSystem() = default;

  // Device key in the secret storage, under service kDeviceKeyService and account device_key_account(...).
  virtual std::variant<Key32, KeychainError> read_device_key(const VaultId& vault, const SlotId& slot) = 0;
  virtual std::optional<KeychainError> store_device_key(const VaultId& vault, const SlotId& slot,
                                                        const Key32& secret) = 0;
  virtual void delete_device_key(const VaultId& vault, const SlotId& slot) = 0;

  // Clipboard. copy_concealed puts the text on the clipboard marked so clipboard managers skip it; clipboard_text
  // reads what the clipboard holds now (none when empty or unreadable).
  virtual bool copy_concealed(std::string_view text) = 0;
  virtual std::optional<SecretText> clipboard_text() = 0;
  virtual void clear_clipboard() = 0;

  // The session's lock state; none when it cannot be read.
  virtual std::optional<SessionState> session_state() = 0;

  // A backup file chooser (save or open dialog); none when cancelled or failed.
  virtual std::optional<std::string> choose_backup_file(bool save) = 0;
  // Whether the desktop has a file chooser to show (false once one could not be started); without one the window
  // offers its own.
  virtual bool file_chooser_available() = 0;
  // Sends a text to the printer (any thread); none when it went, else the reason it could not.
  virtual std::optional<std::string> print_text(std::string_view text) = 0;

  // Clocks: a monotonic one and the system time in whole seconds (which may jump, for example after sleep).
  virtual double monotonic_seconds() = 0;
  virtual int64_t wall_seconds() = 0;

  // Drops the toolkit's stored editing state (and undo copies) of a text field.
  virtual void forget_text_field_state(uint64_t field_id) = 0;
};

inline constexpr const char* kDeviceKeyService = "com.quorvane.zeppik.vault-device";
// The item's label as the keyring's own window (Seahorse, KeePassXC) shows it.
inline constexpr const char* kDeviceKeyLabel = "Zeppik Vault (unlock on this device)";

// The account of a device key: vault id hex, a dash, slot id hex.
inline std::string device_key_account(const VaultId& vault, const SlotId& slot) {
  return hex_string(vault.data(), vault.size()) + "-" + hex_string(slot.data(), slot.size());
}

}  // namespace zeppik::vault

namespace zeppik::vault {

// Reads the answer of `loginctl show-session <id> -p LockedHint -p Active`: LockedHint=yes means the screen is
// locked, Active=no that the session is not the one in front of the user. Unknown lines are ignored.
SessionState session_state_from_loginctl(std::string_view output);

// The backup chooser's texts: the proposed file name for a local date (YYYY-MM-DD) and the two prompts.
std::string backup_default_name(std::string_view local_date);
inline constexpr const char* kBackupSavePrompt = "Save a backup of your Zeppik vault (choose another drive if you can)";
inline constexpr const char* kBackupOpenPrompt = "Choose a Zeppik vault backup (.zpk) to restore";

}  // namespace zeppik::vault
