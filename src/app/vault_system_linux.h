#pragma once
// The vault's desktop services on Linux, all through the platform: the device key in the Secret Service, the
// clipboard, the session's lock state, the backup file chooser; and the clocks.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/system_answers.h"
#include "src/vault/system.h"

namespace zeppik {

using zeppik::plausible_session_id;

class LinuxVaultSystem final : public vault::VaultSystem {
 public:
  // Without a platform nothing of the desktop is reachable: a copy fails, reads find nothing. A read of the session's
  // state is used for `session_refresh_seconds` before it is read again.
  explicit LinuxVaultSystem(std::shared_ptr<Platform> platform = nullptr, double session_refresh_seconds = 2.0);

  std::variant<vault::Key32, vault::KeychainError> read_device_key(const vault::VaultId&, const vault::SlotId&) override;
  std::optional<vault::KeychainError> store_device_key(const vault::VaultId&, const vault::SlotId&,
                                                       const vault::Key32&) override;
  void delete_device_key(const vault::VaultId&, const vault::SlotId&) override;

  bool copy_concealed(std::string_view text) override;
  std::optional<vault::SecretText> clipboard_text() override;
  void clear_clipboard() override;

  // The last state read; a fresh read runs on a worker thread at most every refresh interval, so the interface
  // thread never waits for the session manager. None until the first read has answered, or when it cannot be read.
  std::optional<vault::SessionState> session_state() override;
  // One read now, waiting for the session manager (worker threads and tests).
  std::optional<vault::SessionState> read_session_state_now() const;

  std::optional<std::string> choose_backup_file(bool save) override;
  bool file_chooser_available() override { return !chooser_missing_->load(); }
  // Through the print spooler's `lp`, the text on its standard input.
  std::optional<std::string> print_text(std::string_view text) override;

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
  std::shared_ptr<Platform> platform_;
  double refresh_seconds_;
  std::shared_ptr<SessionCache> session_ = std::make_shared<SessionCache>();
  std::shared_ptr<std::atomic<bool>> chooser_missing_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zeppik
