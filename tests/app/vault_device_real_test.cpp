// Unlocking the vault on this device for real: the device key in gnome-keyring's login keyring on a private
// session bus, through secret-tool, the app's Linux vault services and the vault's own jobs. Run in three
// processes by vault_device_session.sh, which restarts the keyring daemon in between as a new login would:
//   TurnOn            a vault is made and unlock on this device turned on with the passphrase;
//   LockedKeyring     with the keyring locked (the daemon started without the login password) the key is refused
//                     and the vault stays shut;
//   UnlocksAfterLogin with the keyring unlocked again the vault opens with the device key alone.
// Without ZEPPIK_DEVICE_VAULT (the vault folder) the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/x11/x11_platform.h"
#include "src/app/vault_system_linux.h"
#include "src/vault/jobs.h"
#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

class RealDeviceUnlock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("ZEPPIK_DEVICE_VAULT");
    if (!folder) GTEST_SKIP() << "no private keyring session";
    std::filesystem::create_directories(folder);
    system = std::make_shared<LinuxVaultSystem>(std::shared_ptr<Platform>(make_x11_platform_for("", 1)));
    w.emplace(VaultWindowState{VaultContext{vault_folder(folder), system, testing::kTestCost, &system_random()}});
  }
  // The file's device slot as a restarted program finds it at the door.
  std::optional<std::pair<VaultId, SlotId>> device_slot_on_disk() {
    auto h = read_vault_header(w->ctx.store);
    if (!h || !*h) return std::nullopt;
    for (const auto& s : (*h)->slots)
      if (s.kind == KeySlotKind::Device) return std::make_pair((*h)->vault_id, s.id);
    return std::nullopt;
  }
  std::string notice() const { return w->notice ? w->notice->text : std::string(); }
  std::shared_ptr<LinuxVaultSystem> system;
  std::optional<VaultWindowState> w;
};

TEST_F(RealDeviceUnlock, TurnOn) {
  w->vault = testing::make_vault_on_disk(w->ctx.store, {testing::make_item("Bank", "hunter2")});
  w->current_passphrase_input.assign(testing::kPass);
  start_touch_id_on(*w);
  ASSERT_TRUE(testing::finish_job(*w));
  EXPECT_EQ(notice(), "Unlock on this device is on for this computer. Your passphrase and recovery key still work.");
  ASSERT_TRUE(device_slot_on_disk());
}

TEST_F(RealDeviceUnlock, LockedKeyring) {
  auto slot = device_slot_on_disk();
  ASSERT_TRUE(slot) << "TurnOn ran first";
  start_touch_id_unlock(*w, slot->first, slot->second);
  ASSERT_TRUE(testing::finish_job(*w));
  EXPECT_FALSE(w->vault);
  EXPECT_EQ(notice(), keychain_error_text(KeychainError::AuthFailed));
}

TEST_F(RealDeviceUnlock, UnlocksAfterLogin) {
  auto slot = device_slot_on_disk();
  ASSERT_TRUE(slot) << "TurnOn ran first";
  start_touch_id_unlock(*w, slot->first, slot->second);
  ASSERT_TRUE(testing::finish_job(*w));
  ASSERT_TRUE(w->vault) << notice();
  ASSERT_EQ(w->vault->items.size(), 1u);
  EXPECT_EQ(w->vault->items[0].password.view(), "hunter2");
  // Turned off, the keyring's item goes too: the next try finds nothing to unlock with.
  turn_off_touch_id(*w);
  EXPECT_EQ(notice(), "Unlock on this device is off.");
  auto r = system->read_device_key(slot->first, slot->second);
  ASSERT_TRUE(std::holds_alternative<KeychainError>(r));
  EXPECT_EQ(std::get<KeychainError>(r), KeychainError::NotFound);
}

}  // namespace
}  // namespace zeppik::vault
