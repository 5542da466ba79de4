#pragma once
// Vault jobs over channels: the fixture the jobs' tests share, a vault folder on a fake system and the window
// state the jobs land in.
#include <gtest/gtest.h>

#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {

using namespace testing;

inline const char* kNewPass = "a quite different passphrase";

class VaultJobsTest : public ::testing::Test {
 protected:
  TempDir tmp;
  std::shared_ptr<FakeSystem> sys = std::make_shared<FakeSystem>();
  VaultContext ctx{vault_folder(tmp.path() / "Vault"), sys, kTestCost, &system_random()};
  VaultWindowState w{ctx};

  template <typename Job>
  void run(const char* label, Job job) {
    start_vault_job(w, label, std::move(job));
    ASSERT_TRUE(finish_job(w)) << "the job did not answer";
  }

  // Creates and commits a vault through the jobs; leaves it open on the list page.
  void create_through_jobs(std::string_view pass = kPass) {
    SecretText p(pass);
    VaultContext c = ctx;
    run("Creating your vault...", [c, p]() mutable { return create_vault_job(c, std::move(p)); });
    ASSERT_TRUE(w.prepared.has_value()) << notice_text(w);
    commit();
  }

  void commit() {
    ASSERT_TRUE(w.prepared.has_value());
    PreparedPayload payload = std::move(*w.prepared);
    VaultContext c = ctx;
    run("Saving...", [c, payload = std::move(payload)]() mutable {
      return commit_prepared_vault_job(c, std::move(payload));
    });
  }

  void unlock(std::string_view pass) {
    SecretText p(pass);
    VaultContext c = ctx;
    w.unlocking_with_recovery_key = false;
    run("Unlocking...", [c, p]() mutable { return passphrase_unlock_job(c, std::move(p)); });
  }

  void wait_idle_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace zeppik::vault
