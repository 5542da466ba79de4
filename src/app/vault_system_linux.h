#pragma once
// The vault's desktop services on Linux: the clipboard through the windowing library, the session's lock state
// through loginctl, the backup file chooser through zenity, and the clocks. The secret storage for a device key does
// not exist here, so device unlock answers "not available".
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "src/vault/system.h"

namespace zeppik {

// The programs the services run; tests put stand-ins in their place.
struct VaultTools {
  std::string loginctl = "loginctl";
  std::string zenity = "zenity";
  std::chrono::milliseconds session_timeout{1500};
  std::chrono::milliseconds chooser_timeout{std::chrono::minutes(15)};
  // How long a read of the session's state is used before it is read again.
  double session_refresh_seconds = 2.0;
};

// A session id is passed on to loginctl only when it is a plain word of letters, digits, '_' and '.' (never an
// option or anything else).
bool plausible_session_id(std::string_view id);

class LinuxVaultSystem final : public vault::VaultSystem {
 public:
  // `root_window` is the root's GLFWwindow*; without it (outside the running program) the clipboard is unreachable:
  // a copy fails and a read finds nothing.
  explicit LinuxVaultSystem(void* root_window = nullptr, VaultTools tools = {});
  void set_root_window(void* root_window) { root_window_ = root_window; }

  std::variant<vault::Key32, vault::KeychainError> read_device_key(const vault::VaultId&, const vault::SlotId&) override;
  std::optional<vault::KeychainError> store_device_key(const vault::VaultId&, const vault::SlotId&,
                                                       const vault::Key32&) override;
  void delete_device_key(const vault::VaultId&, const vault::SlotId&) override {}

  bool copy_concealed(std::string_view text) override;
  std::optional<vault::SecretText> clipboard_text() override;
  void clear_clipboard() override;

  // The last state read; a fresh read runs on a worker thread at most every refresh interval, so the interface
  // thread never waits for loginctl. None until the first read has answered, or when it cannot be read.
  std::optional<vault::SessionState> session_state() override;
  // One read now, waiting for loginctl (worker threads and tests).
  std::optional<vault::SessionState> read_session_state_now() const;

  std::optional<std::string> choose_backup_file(bool save) override;

  double monotonic_seconds() override;
  int64_t wall_seconds() override;

  void forget_text_field_state(uint64_t field_id) override;

 private:
  struct SessionCache {
    std::mutex m;
    std::optional<vault::SessionState> last;
    std::optional<std::chrono::steady_clock::time_point> read_at;
    bool reading = false;
  };
  void* root_window_ = nullptr;
  VaultTools tools_;
  std::shared_ptr<SessionCache> session_ = std::make_shared<SessionCache>();
};

}  // namespace zeppik
