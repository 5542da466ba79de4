// The vault's Linux services and its per-frame step in the app.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/vault/jobs.h"
#include "src/app/vault_step.h"
#include "src/app/vault_system_linux.h"
#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;

struct SessionEnv {
  testing::ScopedEnv env;
  explicit SessionEnv(const char* value) {
    if (value) env.set("XDG_SESSION_ID", value);
    else env.unset("XDG_SESSION_ID");
  }
};

TEST(VaultServices, SessionIdsAreOnlyPassedOnWhenPlain) {
  struct Case {
    const char* id;
    bool ok;
  } cases[] = {{"2", true}, {"c12", true}, {"session_3.a", true}, {"", false}, {"-p", false},
               {"--help", false}, {"2 3", false}, {"a/b", false}, {"x;y", false}};
  for (const auto& c : cases) EXPECT_EQ(plausible_session_id(c.id), c.ok) << c.id;
}

TEST(VaultServices, SessionStateComesFromThePlatformAndIsReadOffTheInterfaceThread) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->session_lock = SessionLock{true, true};
  SessionEnv env("c7");
  LinuxVaultSystem sys(fake);

  auto now = sys.read_session_state_now();
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->locked, std::optional<bool>(true));
  EXPECT_EQ(now->on_console, std::optional<bool>(true));
  {
    std::lock_guard<std::mutex> lock(fake->m);
    EXPECT_EQ(fake->session_reads, (std::vector<std::string>{"c7"}));
  }

  // The cached reader answers at once (nothing before the first read), then the worker's answer.
  std::optional<vault::SessionState> got = sys.session_state();
  for (int i = 0; i < 500 && !got; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = sys.session_state();
  }
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->locked, std::optional<bool>(true));
}

TEST(VaultServices, SessionStateIsUnknownWithoutAUsableIdOrAnswer) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->session_lock = SessionLock{false, std::nullopt};
  {
    SessionEnv env("--all");
    EXPECT_FALSE(LinuxVaultSystem(fake).read_session_state_now());
    std::lock_guard<std::mutex> lock(fake->m);
    EXPECT_TRUE(fake->session_reads.empty()) << "an option-like id never reaches the session manager";
  }
  {
    SessionEnv env(nullptr);
    EXPECT_FALSE(LinuxVaultSystem(fake).read_session_state_now());
  }
  {
    SessionEnv env("3");
    fake->session_lock = err("the session manager did not answer");
    EXPECT_FALSE(LinuxVaultSystem(fake).read_session_state_now());
    fake->session_lock = SessionLock{};  // an answer that says nothing
    EXPECT_FALSE(LinuxVaultSystem(fake).read_session_state_now());
    EXPECT_FALSE(LinuxVaultSystem(nullptr).read_session_state_now());
  }
}

TEST(VaultServices, BackupChooserAnswersThePathOrNothingWhenCancelled) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->file_choice = std::string("/media/usb/My Backup.zpk");
  LinuxVaultSystem sys(fake);
  EXPECT_EQ(sys.choose_backup_file(true), std::optional<std::string>("/media/usb/My Backup.zpk"));
  ASSERT_EQ(fake->choices.size(), 1u);
  EXPECT_TRUE(fake->choices[0].save);
  EXPECT_EQ(fake->choices[0].title, vault::kBackupSavePrompt);
  EXPECT_NE(fake->choices[0].suggested_path.find("Zeppik Vault Backup "), std::string::npos);

  EXPECT_EQ(sys.choose_backup_file(false), std::optional<std::string>("/media/usb/My Backup.zpk"));
  ASSERT_EQ(fake->choices.size(), 2u);
  EXPECT_FALSE(fake->choices[1].save);
  EXPECT_EQ(fake->choices[1].title, vault::kBackupOpenPrompt);
  EXPECT_EQ(fake->choices[1].filter, "Zeppik vault backups | *.zpk");

  fake->file_choice = err("cancelled");
  EXPECT_FALSE(sys.choose_backup_file(true));
  EXPECT_FALSE(LinuxVaultSystem(nullptr).choose_backup_file(true));
}

TEST(VaultServices, TheClipboardGoesThroughThePlatform) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  LinuxVaultSystem sys(fake);
  EXPECT_TRUE(sys.copy_concealed("hunter2"));
  EXPECT_EQ(fake->clipboard, std::optional<std::string>("hunter2"));
  auto now = sys.clipboard_text();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->view(), "hunter2");
  sys.clear_clipboard();
  EXPECT_FALSE(sys.clipboard_text());
  fake->clipboard_works = false;
  EXPECT_FALSE(sys.copy_concealed("again")) << "a copy that did not take is reported as failed";
}

TEST(VaultServices, NoDeviceKeyAndNoClipboardOutsideTheProgram) {
  LinuxVaultSystem sys;
  vault::VaultId id{};
  vault::SlotId slot{};
  auto r = sys.read_device_key(id, slot);
  ASSERT_TRUE(std::holds_alternative<vault::KeychainError>(r));
  EXPECT_EQ(std::get<vault::KeychainError>(r), vault::KeychainError::NotAvailable);
  EXPECT_EQ(sys.store_device_key(id, slot, vault::Key32{}), vault::KeychainError::NotAvailable);
  EXPECT_FALSE(sys.copy_concealed("hunter2")) << "a copy without the clipboard is reported as failed";
  EXPECT_FALSE(sys.clipboard_text());
  int64_t wall = sys.wall_seconds();
  EXPECT_GT(wall, 1600000000);
  double a = sys.monotonic_seconds(), b = sys.monotonic_seconds();
  EXPECT_LE(a, b);
}

// Scripted services for the per-frame step.
class ScriptedSystem : public vault::VaultSystem {
 public:
  int64_t wall = 1800000000;
  double mono = 100;
  int clears = 0;
  std::optional<std::string> clip;
  std::variant<vault::Key32, vault::KeychainError> read_device_key(const vault::VaultId&, const vault::SlotId&) override {
    return vault::KeychainError::NotAvailable;
  }
  std::optional<vault::KeychainError> store_device_key(const vault::VaultId&, const vault::SlotId&,
                                                       const vault::Key32&) override {
    return vault::KeychainError::NotAvailable;
  }
  void delete_device_key(const vault::VaultId&, const vault::SlotId&) override {}
  bool copy_concealed(std::string_view t) override {
    clip = std::string(t);
    return true;
  }
  std::optional<vault::SecretText> clipboard_text() override {
    if (!clip) return std::nullopt;
    return vault::SecretText(*clip);
  }
  void clear_clipboard() override {
    ++clears;
    clip.reset();
  }
  std::optional<vault::SessionState> session_state() override { return std::nullopt; }
  std::optional<std::string> choose_backup_file(bool) override { return std::nullopt; }
  double monotonic_seconds() override { return mono; }
  int64_t wall_seconds() override { return wall; }
  void forget_text_field_state(uint64_t) override {}
};

TEST(VaultStep, CareEventsReachTheStateFileAndACopiedSecretIsCleared) {
  testing::TempDir tmp;
  auto platform = std::make_shared<fakes::FakePlatform>();
  platform->use_folders_under(tmp.path());
  auto app = build_app_state(platform, SysClock::now(), MonoClock::now());
  ASSERT_TRUE(app->vault.window) << "the constructor builds the vault window's state";
  EXPECT_EQ(app->vault.window->ctx.store.folder, platform->folder_set.data / "Vault");

  auto sys = std::make_shared<ScriptedSystem>();
  app->vault.window = new_vault_window_state(platform->folders(), sys);
  vault::VaultWindowState& w = *app->vault.window;

  vault::VaultId id{};
  id[0] = 0xab;
  w.events.push_back(vault::VaultEvent{static_cast<uint32_t>(vault::VaultEventKind::BackedUp), 3, id});
  vault_frame_step(*app);
  EXPECT_TRUE(w.events.empty());
  EXPECT_EQ(app->block.vault_care.last_backup, sys->wall);
  EXPECT_EQ(app->block.vault_care.vault_id, vault::vault_care_key(id, 3));
  const fs::path file = platform->folder_set.data / "memory.txt";
  ASSERT_TRUE(fs::exists(file)) << "a changed care record is saved at once";
  EXPECT_NE(testing::read_file(file).find(vault::vault_care_key(id, 3)), std::string::npos);

  // The copied secret is cleared 30 seconds later, by the same step.
  ASSERT_TRUE(vault::copy_secret(w, "s3cret"));
  sys->mono += 29;
  vault_frame_step(*app);
  EXPECT_EQ(sys->clears, 0);
  sys->mono += 2;
  vault_frame_step(*app);
  EXPECT_EQ(sys->clears, 1);
  EXPECT_FALSE(sys->clip);
}

TEST(VaultStep, CareRecordsConvertBothWays) {
  VaultCare c{"00112233445566778899aabbccddeeff:4", 11, -22, 33};
  EXPECT_EQ(from_vault_care(to_vault_care(c)), c);
}

}  // namespace
}  // namespace zeppik
