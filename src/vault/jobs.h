#pragma once
// Vault jobs (one thread each, one result over a channel), the vault window's state that they land in, locking,
// auto-lock, the copied secret and the look-ups other features make in the open vault.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/vault/care.h"
#include "src/vault/generators.h"
#include "src/vault/keys.h"
#include "src/vault/system.h"

namespace zeppik::vault {

// The vault window's pages (the numbers are stored). The second names are the same pages.
enum class VaultPage : uint8_t {
  Door = 0,
  Create = 1,
  RecoveryUnlock = 2,
  Restore = 3,
  NewRecoveryKey = 4,
  ItemList = 5,
  ItemView = 6,
  ItemEditor = 7,
  Settings = 8,
  ChangePassphrase = 9,
  NewKeys = 10,
  MoveNotes = 11,
  CheckRecoveryKey = 12,
  Start = Door,
  UseRecoveryKey = RecoveryUnlock,
  List = ItemList,
  Item = ItemView,
  Editor = ItemEditor,
  MakeNewKeys = NewKeys,
};
inline constexpr int kVaultPages = 13;

struct PreparedPurpose {
  enum class Kind { NewKeys, Created, Restored } kind = Kind::Created;
  std::optional<SlotId> old_device_slot;  // NewKeys only
};

struct PreparedPayload {
  NewVault vault;
  bool remove_old_snapshots = false;
  PreparedPurpose purpose;
};

namespace job {
struct Unlocked {
  UnlockedVault vault;
};
struct Prepared {
  PreparedPayload payload;
};
struct BackupChecked {
  Bytes bytes;
  OpenedVault backup;
  int secret_kind = 0;  // 0 passphrase, 1 recovery key
};
struct Saved {
  UnlockedVault vault;
  std::string message;
};
struct DeviceKeyStored {
  UnlockedVault vault;
  Key32 secret;
  SlotId slot_id{};
};
struct PassphraseChanged {
  UnlockedVault vault;
  std::string message;
};
struct RecoveryKeyChecked {
  UnlockedVault vault;
};
struct FileChosen {
  std::optional<std::string> path;
  bool save = false;
  bool no_chooser = false;  // the desktop has no file chooser: the window offers its own
};
struct Failed {
  std::string message;
  std::optional<UnlockedVault> vault;
};
}  // namespace job

using VaultJobResult = std::variant<job::Unlocked, job::Prepared, job::BackupChecked, job::Saved,
                                    job::DeviceKeyStored, job::PassphraseChanged, job::RecoveryKeyChecked,
                                    job::FileChosen, job::Failed>;

// What every job needs: the Vault folder, the desktop services, the cost of new passphrase slots and the random
// source. Tests give a cheaper cost; the code path is the same.
struct VaultContext {
  VaultStore store;
  std::shared_ptr<VaultSystem> system;
  PassphraseCost new_cost = kDefaultCost;
  RandomSource* rng = &system_random();
  // The desktop that website sign-in opens, reads and fills browsers through (none: no browser can be used).
  std::shared_ptr<Platform> desk;
};

// The jobs; each runs on its own thread and owns its inputs.
VaultJobResult passphrase_unlock_job(const VaultContext& c, SecretText passphrase);
VaultJobResult recovery_key_unlock_job(const VaultContext& c, RecoveryKey key);
VaultJobResult touch_id_unlock_job(const VaultContext& c, VaultId vault, SlotId slot);
VaultJobResult create_vault_job(const VaultContext& c, SecretText passphrase);
VaultJobResult new_keys_job(const VaultContext& c, UnlockedVault vault, SecretText new_passphrase,
                            std::optional<SecretText> current_passphrase, std::optional<SlotId> device_slot);
VaultJobResult restore_with_new_keys_job(const VaultContext& c, OpenedVault backup, SecretText new_passphrase);
VaultJobResult commit_prepared_vault_job(const VaultContext& c, PreparedPayload payload);
VaultJobResult check_backup_with_passphrase_job(const VaultContext& c, Bytes bytes, SecretText passphrase);
VaultJobResult check_backup_with_recovery_key_job(const VaultContext& c, Bytes bytes, RecoveryKey key);
VaultJobResult check_recovery_key_job(const VaultContext& c, UnlockedVault vault, RecoveryKey key);
VaultJobResult turn_on_touch_id_job(const VaultContext& c, UnlockedVault vault, SecretText passphrase);
VaultJobResult change_passphrase_job(const VaultContext& c, UnlockedVault vault, SecretText current,
                                     SecretText new_passphrase);
VaultJobResult choose_backup_destination_job(const VaultContext& c);
VaultJobResult choose_backup_source_job(const VaultContext& c);

// The user text of a device-key failure.
std::string keychain_error_text(KeychainError e);

struct Notice {
  int kind = 0;  // 0 problem, 1 success
  std::string text;
};

struct ChosenBackup {
  std::string path;
  Bytes bytes;
};
struct CheckedBackup {
  Bytes bytes;
  OpenedVault backup;
  int secret_kind = 0;
};

// The copied secret: a keyed hash of what was copied (never the secret) and the time to clear it.
struct CopiedSecret {
  Hash32 digest{};
  Key32 hash_key;
  double clear_at = 0;
};

struct RunningSignIn {
  std::shared_ptr<std::atomic<bool>> cancel;
  std::shared_ptr<void> receiver;
  ItemId item{};
};

// What the door page last read of vault.zpk, with the file's size and change time it was read at: the header is
// read again only when they change.
struct DoorStatus {
  enum class Kind { NoFile, Readable, CannotOpen } kind = Kind::NoFile;
  std::optional<VaultHeader> header;
  std::optional<VaultError> error;
};
struct DoorCache {
  bool exists = false;
  uint64_t size = 0;
  int64_t changed_ns = 0;
  DoorStatus status;
};

struct VaultWindowState {
  explicit VaultWindowState(VaultContext context);

  VaultContext ctx;
  // Starts a job's thread; throws std::system_error when it cannot. Empty: a detached std::thread.
  std::function<void(std::function<void()>)> spawn;
  VaultPage page = VaultPage::Start;
  bool window_open = false;

  struct JobSlot {
    ChannelPtr<VaultJobResult> receiver;
    const char* label = "";
    uint64_t epoch = 0;
    // A job that waits for the user (a file chooser) does not count as work in progress for the idle lock.
    bool waits_for_user = false;
  };
  std::optional<JobSlot> job;
  uint64_t epoch = 0;

  std::optional<UnlockedVault> vault;
  std::optional<PreparedPayload> prepared;
  std::array<int, 2> confirm_groups{0, 0};
  std::array<SecretText, 2> group_inputs;

  bool key_saved_ticked = false;
  bool print_kit_requested = false;
  bool replace_current_vault = false;
  bool unlocking_with_recovery_key = false;
  bool show_secrets = false;
  bool focus_title = false;
  bool editor_is_new = false;
  bool delete_confirm_open = false;
  bool consent_ticked = false;  // "I understand, and choose to use the vault"

  SecretText passphrase_input;
  SecretText confirm_input;
  SecretText current_passphrase_input;
  SecretText recovery_key_input;
  SecretText editor_secret;
  std::vector<uint64_t> secret_field_ids;

  std::optional<ItemId> selected_item;
  std::optional<VaultItem> editor_draft;
  std::optional<std::size_t> highlighted_row;
  std::optional<ChosenBackup> chosen_backup;
  std::optional<CheckedBackup> checked_backup;
  std::optional<Notice> notice;
  std::vector<VaultEvent> events;
  std::optional<CopiedSecret> copied;

  double created_at = 0;  // monotonic seconds when the state was made
  double last_use = 0;    // window clock
  std::optional<int64_t> previous_wall;
  std::optional<RunningSignIn> sign_in;
  std::optional<std::string> pending_sign_in;
  double pending_sign_in_until = 0;  // window clock
  // A new login asked for in the chat while the vault was locked: its site, until the deadline.
  std::optional<std::string> pending_new_login;
  double pending_new_login_until = 0;  // window clock

  // The item list and the move-notes page.
  SecretText search_text;
  int kind_filter = 0;  // 0 all, else the VaultItemKind
  bool focus_search = false;
  std::vector<std::string> ticked_notes;  // texts of the ticked ordinary notes (a tick follows its note)
  std::vector<std::string> moved_notes;   // notes moved into the vault and read back
  // The item list's rows and kind counts, rebuilt only when the items, the search or the filter change.
  struct RowsCache {
    std::vector<ItemRow> rows;
    std::array<int, 4> counts{};
    Hash32 key{};
    bool valid = false;
  };
  RowsCache rows;
  uint64_t rows_rebuilds = 0;  // how often the list was filtered and sorted (read by the benchmark)
  // The door page's view of the vault file.
  std::optional<DoorCache> door;
  // Toolkit ids whose edit state the window's own toolkit context must still drop (a lock outside its frame).
  std::vector<uint64_t> toolkit_forget;
  bool toolkit_wipe_all = false;
  // Printing the recovery kit: the answer of the print worker (none: printed; else the error text).
  ChannelPtr<std::optional<std::string>> print_answer;
  // Where the chooser was not available: the path typed in the window's own chooser (save or open).
  std::optional<bool> typed_chooser_save;
  std::string typed_chooser_path;

  bool busy() const { return job.has_value(); }
  bool is_open() const { return vault || prepared || checked_backup; }
  // Seconds since the state was made.
  double clock() const;
};

void set_notice(VaultWindowState& w, int kind, std::string text);

// Runs `body` on a new thread through the window's spawner; throws std::system_error when it cannot start.
void spawn_job_thread(const VaultWindowState& w, std::function<void()> body);

// The open vault handed to a job: the job takes it out when it runs; when its thread could not start, the
// window takes it back.
using TakenVault = std::shared_ptr<std::optional<UnlockedVault>>;
TakenVault take_open_vault(VaultWindowState& w);
// Takes the vault out of a hand-over (an empty vault when there is none, which the job's checks then refuse).
UnlockedVault vault_from(const TakenVault& taken);

// The notice of a job whose thread could not be started.
std::string job_start_failure_text(const std::system_error& e);

// Starts a job on its own thread with the sending end of a new capacity-1 channel, replacing any pending job. A
// thread that cannot be started makes the job a failed one: its error is the notice, and a vault it was handed
// comes back. False then.
template <typename Job>
bool start_vault_job(VaultWindowState& w, const char* label, Job job, TakenVault taken = nullptr,
                     bool waits_for_user = false) {
  auto ch = make_channel<VaultJobResult>(1);
  auto holder = std::make_shared<Job>(std::move(job));
  try {
    spawn_job_thread(w, [ch, holder]() { ch->send((*holder)()); });
  } catch (const std::system_error& e) {
    if (taken && *taken) {
      w.vault = std::move(**taken);
      taken->reset();
    }
    w.job.reset();
    set_notice(w, 0, job_start_failure_text(e));
    return false;
  }
  w.job = VaultWindowState::JobSlot{ch, label, w.epoch, waits_for_user};
  w.notice.reset();
  return true;
}

void apply_vault_job_result(VaultWindowState& w);
void lock_vault(VaultWindowState& w, std::optional<std::string> reason);
void check_auto_lock(VaultWindowState& w);
void forget_secret_fields(VaultWindowState& w);
// Registers a secret field's toolkit id so a lock can drop its stored state.
void note_secret_field(VaultWindowState& w, uint64_t id);

// Copies a secret to the clipboard and remembers it for clearing after 30 seconds; false when the copy failed.
bool copy_secret(VaultWindowState& w, std::string_view secret);
// Clears the clipboard when it still holds the copied secret; forgets the record either way.
void clear_copied_secret(VaultWindowState& w);

struct SecretLookup {
  bool found = false;
  SecretText secret;
  std::string message;
};
SecretLookup vault_secret_by_title(const VaultWindowState& w, std::string_view title);
std::vector<std::string> vault_item_titles(const VaultWindowState& w);
void back_up_to_chosen_file(VaultWindowState& w, const std::string& path);
// A path the chooser gave: a backup is written there (save), or the file is read and checked as the backup to
// restore from (open).
void choose_backup_path(VaultWindowState& w, const std::string& path, bool save);

// Takes the window's events and folds them into the care record; true when the record changed (save it then).
bool update_vault_care(VaultWindowState& w, VaultCare& care, int64_t now);

// Both groups of the recovery key to type back (0..10, different, smaller first), or none when the random source
// fails.
std::optional<std::array<int, 2>> choose_confirm_groups(RandomSource& rng);

// The window's start of a new-keys job and of turning on device unlock (they take the open vault).
void start_new_keys_job(VaultWindowState& w, std::optional<SecretText> current_passphrase);
void start_touch_id_on(VaultWindowState& w);
// Unlocking with the device key of the file's device slot (its secret read from the login keyring on a job).
void start_touch_id_unlock(VaultWindowState& w, const VaultId& vault, const SlotId& slot);
inline constexpr const char* kDeviceUnlockLabel = "Waiting for your keyring...";
// Removes the device slot from the open vault and saves it, then the keyring's item; a failed save keeps both.
void turn_off_touch_id(VaultWindowState& w);

inline constexpr const char* kCopiedNotice =
    "Copied (on this computer only). It's cleared from the clipboard in 30 seconds, or when the vault locks, unless "
    "you've copied something else since.";

}  // namespace zeppik::vault
