/*
 * Gives vault tests a world they control: random bytes that run out or repeat, a system whose
 * answers are plain public fields, and helpers that write vaults at a low key-derivation cost. A
 * test sets fields of FakeSystem, runs the code under test, then reads the fields back to see what
 * was stored, copied or deleted. make_vault_on_disk creates a vault and saves it through the
 * store, which yields the unlocked vault. A pending job changes the window state when finish_job
 * applies its result.
 */
#pragma once
// Shared pieces of the vault tests: a temporary folder, random sources that fail on cue, a fake desktop, items.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "src/vault/jobs.h"
#include "tests/support/temp_dir.h"

namespace zeppik::vault::testing {

namespace fs = std::filesystem;

// The cheapest cost the reader accepts: used wherever the default cost would make a test slow.
inline constexpr PassphraseCost kTestCost = kMinimumCost;

using zeppik::testing::TempDir;

// Fails every fill once `budget` bytes have been handed out (a budget of 0 fails at once).
class FailingRandom : public RandomSource {
 public:
  explicit FailingRandom(std::size_t budget = 0) : budget_(budget) {}
  bool fill(uint8_t* p, std::size_t n) override {
    // A refused request takes nothing from the budget, so a smaller one can still succeed: with
    // 40, a fill of 16 leaves 24, a fill of 32 fails, and a fill of 24 then works.
    if (n > budget_) return false;
    budget_ -= n;
    return system_random().fill(p, n);
  }

 private:
  std::size_t budget_;
};

// Hands out a fixed byte sequence, repeated.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool fill(uint8_t* p, std::size_t n) override {
    // The position carries over between calls: with bytes 1, 2, 3, two fills of 2 give 1, 2 and
    // then 3, 1. The sequence must not be empty, as its size is the divisor.
    for (std::size_t i = 0; i < n; ++i) p[i] = bytes_[pos_++ % bytes_.size()];
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class FakeSystem : public VaultSystem {
 public:
  // Held by the three device-key methods, so a test that touches the keychain, the errors or the
  // deleted list while another thread may call them should hold it too. The other methods do not
  // lock.
  std::mutex m;
  std::map<std::string, Key32> keychain;
  // Once set, an error is returned on each call until the test resets it, even when the key is in
  // the keychain; a failed store leaves the keychain as it was.
  std::optional<KeychainError> read_error, store_error;
  std::vector<std::string> deleted;
  std::optional<std::string> clipboard;
  bool copy_works = true;
  std::optional<SessionState> session;
  std::optional<std::string> chooser_answer;
  // Both clocks stand still until a test moves them, so timeouts can be tested without waiting.
  double mono = 1000.0;
  int64_t wall = 1700000000;
  std::vector<uint64_t> forgotten_fields;

  std::variant<Key32, KeychainError> read_device_key(const VaultId& v, const SlotId& s) override {
    std::lock_guard<std::mutex> l(m);
    if (read_error) return *read_error;
    auto it = keychain.find(device_key_account(v, s));
    if (it == keychain.end()) return KeychainError::NotFound;
    return it->second;
  }
  std::optional<KeychainError> store_device_key(const VaultId& v, const SlotId& s, const Key32& k) override {
    std::lock_guard<std::mutex> l(m);
    if (store_error) return store_error;
    keychain[device_key_account(v, s)] = k;
    return std::nullopt;
  }
  void delete_device_key(const VaultId& v, const SlotId& s) override {
    std::lock_guard<std::mutex> l(m);
    // Noted even when no such key is stored, so a test can tell an attempted deletion from none.
    deleted.push_back(device_key_account(v, s));
    keychain.erase(device_key_account(v, s));
  }
  bool copy_concealed(std::string_view text) override {
    if (!copy_works) return false;
    clipboard = std::string(text);
    return true;
  }
  std::optional<SecretText> clipboard_text() override {
    if (!clipboard) return std::nullopt;
    return SecretText(*clipboard);
  }
  void clear_clipboard() override { clipboard.reset(); }
  std::optional<SessionState> session_state() override { return session; }
  std::optional<std::string> choose_backup_file(bool) override { return chooser_answer; }
  bool file_chooser_available() override { return true; }
  std::optional<std::string> print_text(std::string_view) override { return std::string("there's no printer here"); }
  double monotonic_seconds() override { return mono; }
  int64_t wall_seconds() override { return wall; }
  void forget_text_field_state(uint64_t id) override { forgotten_fields.push_back(id); }
};

inline VaultItem make_item(std::string title, std::string password = "pw", VaultItemKind kind = VaultItemKind::Login,
                           std::string username = "", std::string website = "") {
  VaultItem it;
  system_random().fill(it.id.data(), it.id.size());
  it.kind = kind;
  it.created = 1700000000;
  // Differs from the creation time by 100 seconds, so a test can tell the two apart.
  it.changed = 1700000100;
  it.title.assign(title);
  it.password.assign(password);
  it.username.assign(username);
  it.website.assign(website);
  return it;
}

inline VaultId random_id() {
  VaultId id{};
  system_random().fill(id.data(), id.size());
  return id;
}

inline const char* kPass = "plum violet river lantern";

// A new vault on disk in `folder` with the given items, at the test cost.
inline UnlockedVault make_vault_on_disk(const VaultStore& store, const std::vector<VaultItem>& items = {},
                                        std::string_view pass = kPass, RecoveryKey* recovery = nullptr) {
  auto nv = create_vault_file(random_id(), 1, items, pass, kTestCost, std::nullopt, system_random());
  EXPECT_TRUE(nv.ok());
  if (recovery) *recovery = nv->recovery;
  auto v = save_new_vault(store, *nv);
  EXPECT_TRUE(v.ok());
  return std::move(*v);
}

// Waits for the pending job and applies its result.
inline bool finish_job(VaultWindowState& w, double seconds = 60) {
  // A steady clock keeps the deadline right if the wall clock is changed during the test.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (w.job && std::chrono::steady_clock::now() < until) {
    // The result is applied here, on the calling thread. With no job pending the loop is skipped
    // and the answer is false at once, the same as after a timeout.
    if (!w.job->receiver->empty()) {
      apply_vault_job_result(w);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

inline std::string notice_text(const VaultWindowState& w) { return w.notice ? w.notice->text : std::string(); }

}  // namespace zeppik::vault::testing
