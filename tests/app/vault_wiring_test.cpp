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
  // Null unsets the variable, which is a different case from setting it to an empty string.
  explicit SessionEnv(const char* value) {
    if (value) env.set("XDG_SESSION_ID", value);
    else env.unset("XDG_SESSION_ID");
  }
};

// Letters, digits, an underscore and a dot pass. An empty id, a leading dash, a space, a slash or
// a semicolon is refused, so the id can't be read as an option or as more than one word.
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

  // This call hands back the answer itself, while session_state() below may have nothing yet and
  // has to be polled.
  auto now = sys.read_session_state_now();
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->locked, std::optional<bool>(true));
  EXPECT_EQ(now->on_console, std::optional<bool>(true));
  {
    // The fake's record is shared with the worker thread, so it is read under the fake's mutex.
    // The check comes before session_state() is first called, which is why exactly one read is
    // expected.
    std::lock_guard<std::mutex> lock(fake->m);
    EXPECT_EQ(fake->session_reads, (std::vector<std::string>{"c7"}));
  }

  // The cached reader answers at once (nothing before the first read), then the worker's answer.
  std::optional<vault::SessionState> got = sys.session_state();
  // Waits at most 500 times 10 ms, about 5 seconds, and stops at the first answer, so a slow
  // machine passes and a worker that never answers fails the test instead of hanging it.
  for (int i = 0; i < 500 && !got; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = sys.session_state();
  }
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->locked, std::optional<bool>(true));
}

TEST(VaultServices, SessionStateIsUnknownWithoutAUsableIdOrAnswer) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  // The platform has a usable answer ready, so in the first two blocks the refusal can only come
  // from the session id.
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
    // Here the id is fine and the answer is what fails: first an error, then a reply with no field
    // set, then no platform to ask. Each of them has to come out as unknown, not as unlocked.
    fake->session_lock = err("the session manager did not answer");
    EXPECT_FALSE(LinuxVaultSystem(fake).read_session_state_now());
    fake->session_lock = SessionLock{};  // an answer that says nothing
    EXPECT_FALSE(LinuxVaultSystem(fake).read_session_state_now());
    EXPECT_FALSE(LinuxVaultSystem(nullptr).read_session_state_now());
  }
}

TEST(VaultServices, BackupChooserAnswersThePathOrNothingWhenCancelled) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  // One fixed choice serves both the save and the open dialog; what differs is the request that
  // the fake records.
  fake->file_choice = std::string("/media/usb/My Backup.zpk");
  LinuxVaultSystem sys(fake);
  EXPECT_EQ(sys.choose_backup_file(true), std::optional<std::string>("/media/usb/My Backup.zpk"));
  ASSERT_EQ(fake->choices.size(), 1u);
  EXPECT_TRUE(fake->choices[0].save);
  EXPECT_EQ(fake->choices[0].title, vault::kBackupSavePrompt);
  // Only the fixed part of the suggested name is looked for, so the test does not depend on the
  // folder before it or on what follows it.
  EXPECT_NE(fake->choices[0].suggested_path.find("Zeppik Vault Backup "), std::string::npos);

  EXPECT_EQ(sys.choose_backup_file(false), std::optional<std::string>("/media/usb/My Backup.zpk"));
  ASSERT_EQ(fake->choices.size(), 2u);
  EXPECT_FALSE(fake->choices[1].save);
  EXPECT_EQ(fake->choices[1].title, vault::kBackupOpenPrompt);
  EXPECT_EQ(fake->choices[1].filter, "Zeppik vault backups | *.zpk");

  // The platform reports a cancelled dialog as an error; the caller sees just an empty result, the
  // same as with no platform at all.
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
  // From here the fake refuses to take text, and copy_concealed has to pass that on, or the user
  // would paste something old believing it to be the secret.
  fake->clipboard_works = false;
  EXPECT_FALSE(sys.copy_concealed("again")) << "a copy that did not take is reported as failed";
}

TEST(VaultServices, TheCopiedSecretIsMarkedAndOnlyItsOwnClipboardIsCleared) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  LinuxVaultSystem sys(fake);
  ASSERT_TRUE(sys.copy_concealed("hunter2"));
  EXPECT_TRUE(fake->clipboard_secret) << "offered as a secret, not as plain text";
  // The user copies something else: the clear leaves it.
  ASSERT_TRUE(fake->set_clipboard_text("my own text"));
  // The clipboard no longer holds what copy_concealed put there, so clearing it now would destroy
  // the user's own text.
  sys.clear_clipboard();
  EXPECT_EQ(fake->clipboard, std::optional<std::string>("my own text"));
}

// Builds the result of a tool that ran and ended, whatever its exit code. A tool that could not be
// started is a different case, an error Result with no ProcessOutput in it.
ProcessOutput tool_exit(int code, std::string out = {}, std::string err = {}) {
  ProcessOutput p;
  p.exit_code = code;
  p.out = std::move(out);
  p.err = std::move(err);
  return p;
}

// The recovery kit goes to the print spooler's lp on its standard input, and each way it can fail is said; a desktop
// without a file chooser is remembered, so the window offers its own.
TEST(VaultServices, TheKitIsPrintedThroughLpAndAMissingChooserIsRemembered) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  LinuxVaultSystem sys(fake);
  fake->tool_answers.emplace("lp", Result<ProcessOutput>(tool_exit(0, "request id is office-7 (1 file(s))\n")));
  EXPECT_EQ(sys.print_text("the kit's text"), std::nullopt) << "printed";
  ASSERT_EQ(fake->tool_runs.size(), 1u);
  EXPECT_EQ(fake->tool_runs[0].argv, (std::vector<std::string>{"lp", "-t", "Zeppik Vault recovery kit"}));
  EXPECT_EQ(fake->tool_runs[0].stdin_text, std::optional<std::string>("the kit's text"));
  // insert_or_assign is needed because emplace would keep the successful answer already stored
  // under "lp". The message expected below is the tool's error text without its final newline.
  fake->tool_answers.insert_or_assign("lp", Result<ProcessOutput>(tool_exit(1, "", "lp: No default destination.\n")));
  EXPECT_EQ(sys.print_text("x"), std::optional<std::string>("lp: No default destination."));
  // With no answer stored for lp the fake acts as if the program were missing, which gets its own
  // message.
  fake->tool_answers.erase("lp");
  EXPECT_EQ(sys.print_text("x"), std::optional<std::string>("the print command lp isn't installed"));

  EXPECT_TRUE(sys.file_chooser_available());
  fake->file_choice = err("cancelled");
  EXPECT_FALSE(sys.choose_backup_file(true));
  EXPECT_TRUE(sys.file_chooser_available()) << "a cancelled chooser is still there";
  // not_available, unlike the plain error of a cancelled dialog, says that there is no chooser on
  // this desktop. It is learnt from the failed attempt, so file_chooser_available() turns false
  // only after the call.
  fake->file_choice = not_available("no file chooser");
  EXPECT_FALSE(sys.choose_backup_file(true));
  EXPECT_FALSE(sys.file_chooser_available());
}

// A login keyring as secret-tool shows it: items by (service, account); `locked` hides their secrets.
struct ScriptedKeyring {
  std::map<std::pair<std::string, std::string>, std::string> items;
  bool locked = false;
  // Plays one secret-tool command against the items. An empty optional means the request is not
  // for this keyring: another program, or fewer than the six arguments of the shortest valid
  // command.
  std::optional<Result<ProcessOutput>> answer(const ToolRequest& t) {
    if (t.argv.size() < 6 || t.argv[0] != "secret-tool") return std::nullopt;
    const std::string& verb = t.argv[1];
    // Index of the word "service". A store has its label at index 2, so the attributes start at 3
    // and the command has 7 arguments; the other verbs start at 2 and have 6.
    const std::size_t at = verb == "store" ? 3 : 2;
    // The match is strict on purpose: an extra option or swapped attributes give a usage error, so
    // a change in how the app builds its commands shows up in the tests.
    if (t.argv.size() != at + 4 || t.argv[at] != "service" || t.argv[at + 2] != "account")
      return Result<ProcessOutput>(tool_exit(2, "", "usage"));
    const auto key = std::make_pair(t.argv[at + 1], t.argv[at + 3]);
    const auto it = items.find(key);
    // A locked keyring refuses before anything is written. Otherwise the secret comes from
    // standard input and replaces an older one under the same service and account.
    if (verb == "store") {
      if (locked) return Result<ProcessOutput>(tool_exit(1, "", "secret-tool: Cannot create an item in a locked collection"));
      items[key] = t.stdin_text.value_or("");
      return Result<ProcessOutput>(tool_exit(0));
    }
    // A missing item and a locked one look the same here, exit code 1 with no text. Only search
    // below tells them apart.
    if (verb == "lookup") {
      if (it == items.end() || locked) return Result<ProcessOutput>(tool_exit(1));
      return Result<ProcessOutput>(tool_exit(0, it->second));
    }
    // Search exits with 0 in all three cases, so the output has to be read: nothing for a missing
    // item, a path with an error text for a locked one, and a path with the secret otherwise.
    if (verb == "search") {
      if (it == items.end()) return Result<ProcessOutput>(tool_exit(0));
      if (locked) return Result<ProcessOutput>(tool_exit(0, "[/1]\n", "secret-tool: Cannot get secret of a locked object"));
      return Result<ProcessOutput>(tool_exit(0, "[/1]\nsecret = " + it->second + "\n"));
    }
    // Clearing an item that isn't there also succeeds. The check is needed because erasing the end
    // iterator is undefined.
    if (verb == "clear") {
      if (it != items.end()) items.erase(it);
      return Result<ProcessOutput>(tool_exit(0));
    }
    return Result<ProcessOutput>(tool_exit(2, "", "usage"));
  }
};

// The script holds its own shared pointer, so the keyring lives as long as the platform does, and
// a test that keeps its pointer can still inspect or lock the keyring afterwards.
std::shared_ptr<fakes::FakePlatform> platform_with(std::shared_ptr<ScriptedKeyring> keyring) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->tool_script = [keyring](const ToolRequest& t) { return keyring->answer(t); };
  return fake;
}

// Fills the key with consecutive bytes: key_of(1) is 1, 2, 3 up to 32, and key_of(9) is 9 up to
// 40. Different starts give keys that differ in every byte, and the cast wraps past 255.
vault::Key32 key_of(uint8_t first) {
  vault::Key32 k;
  for (std::size_t i = 0; i < k.size(); ++i) k.data()[i] = static_cast<uint8_t>(first + i);
  return k;
}

TEST(VaultServices, TheDeviceKeyIsKeptInTheLoginKeyringAsTextOnStandardInput) {
  auto keyring = std::make_shared<ScriptedKeyring>();
  auto fake = platform_with(keyring);
  LinuxVaultSystem sys(fake);
  vault::VaultId id{};
  id[0] = 0xab;
  vault::SlotId slot{};
  slot[15] = 0x07;
  const std::string account = vault::device_key_account(id, slot);
  ASSERT_EQ(account.size(), 65u);

  EXPECT_EQ(sys.store_device_key(id, slot, key_of(1)), std::nullopt);
  ASSERT_FALSE(fake->tool_runs.empty());
  // The store command is the first run; storing also reads the key back, so more runs may follow
  // it. The reference is used only before the next call adds to the list.
  const ToolRequest& store = fake->tool_runs[0];
  EXPECT_EQ(store.argv, (std::vector<std::string>{"secret-tool", "store", "--label=Zeppik Vault (unlock on this device)",
                                                  "service", "com.quorvane.zeppik.vault-device", "account", account}));
  // The key travels as base64 on standard input, never as an argument.
  EXPECT_EQ(store.stdin_text, std::optional<std::string>("AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA="));

  auto back = sys.read_device_key(id, slot);
  ASSERT_TRUE(std::holds_alternative<vault::Key32>(back));
  EXPECT_TRUE(std::get<vault::Key32>(back).same_as(key_of(1)));

  // Turning it on again for the same slot replaces the secret.
  EXPECT_EQ(sys.store_device_key(id, slot, key_of(9)), std::nullopt);
  EXPECT_TRUE(std::get<vault::Key32>(sys.read_device_key(id, slot)).same_as(key_of(9)));
  // Another slot of the same vault is another item.
  vault::SlotId other = slot;
  // One changed byte in the slot id gives another account name, so the lookup misses although the
  // first slot's item is still there.
  other[0] = 1;
  EXPECT_EQ(std::get<vault::KeychainError>(sys.read_device_key(id, other)), vault::KeychainError::NotFound);

  sys.delete_device_key(id, slot);
  EXPECT_EQ(fake->tool_runs.back().argv, (std::vector<std::string>{"secret-tool", "clear", "service",
                                                                   "com.quorvane.zeppik.vault-device", "account",
                                                                   account}));
  // The item was readable before the delete, so NotFound shows that the clear command named the
  // same service and account as the store.
  EXPECT_EQ(std::get<vault::KeychainError>(sys.read_device_key(id, slot)), vault::KeychainError::NotFound);
}

TEST(VaultServices, DeviceKeyReadsThatFailSayWhy) {
  using vault::KeychainError;
  vault::VaultId id{};
  vault::SlotId slot{};
  const std::string account = vault::device_key_account(id, slot);
  struct Case {
    const char* what;
    std::optional<std::string> stored;  // the item's text, none: no item
    bool locked;
    std::optional<Result<ProcessOutput>> tool;  // instead of the keyring: a fixed answer of secret-tool
    KeychainError want;
  };
  // The first rows vary what the keyring holds, the later ones what secret-tool itself answers.
  // The good key is the bytes 1 to 32; one row drops the last byte and another adds a 33rd. All
  // three encode to 44 characters, so the text's length can't tell them apart and the decoded size
  // must be checked. Text that is no key counts as no item.
  const Case cases[] = {
      {"no item", std::nullopt, false, std::nullopt, KeychainError::NotFound},
      {"31 bytes", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHw==", false, std::nullopt, KeychainError::NotFound},
      {"33 bytes", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyAh", false, std::nullopt, KeychainError::NotFound},
      {"not base64", "this is not a key", false, std::nullopt, KeychainError::NotFound},
      {"locked keyring", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=", true, std::nullopt,
       KeychainError::AuthFailed},
      {"no secret-tool", std::nullopt, false, Result<ProcessOutput>(err("No such file or directory")),
       KeychainError::NotAvailable},
      {"no session bus", std::nullopt, false,
       Result<ProcessOutput>(tool_exit(1, "", "secret-tool: Could not connect: No such file or directory")),
       KeychainError::NotAvailable},
      {"no Secret Service",
       std::nullopt, false,
       Result<ProcessOutput>(tool_exit(1, "", "secret-tool: The name org.freedesktop.secrets was not provided")),
       KeychainError::NotAvailable},
      {"prompt dismissed", std::nullopt, false,
       Result<ProcessOutput>(tool_exit(1, "", "secret-tool: The prompt was dismissed")), KeychainError::Cancelled},
      {"anything else", std::nullopt, false, Result<ProcessOutput>(tool_exit(3, "", "secret-tool: bad day")),
       KeychainError::Other},
  };
  for (const auto& c : cases) {
    auto keyring = std::make_shared<ScriptedKeyring>();
    if (c.stored) keyring->items[{vault::kDeviceKeyService, account}] = *c.stored;
    keyring->locked = c.locked;
    // A row with a fixed tool answer gets a bare platform, so the scripted keyring can't answer in
    // its place.
    auto fake = c.tool ? std::make_shared<fakes::FakePlatform>() : platform_with(keyring);
    // A row whose Result is an error registers nothing, which leaves the fake without any
    // secret-tool.
    if (c.tool && c.tool->ok()) fake->tool_answers.insert_or_assign("secret-tool", *c.tool);
    auto r = LinuxVaultSystem(fake).read_device_key(id, slot);
    // Has to stop the test here, since std::get on the wrong alternative would throw and hide
    // which row failed.
    ASSERT_TRUE(std::holds_alternative<KeychainError>(r)) << c.what;
    EXPECT_EQ(std::get<KeychainError>(r), c.want) << c.what;
  }
}

TEST(VaultServices, DeviceKeyStoresThatFailSayWhy) {
  using vault::KeychainError;
  vault::VaultId id{};
  vault::SlotId slot{};
  auto keyring = std::make_shared<ScriptedKeyring>();
  keyring->locked = true;
  // The refused store has to be reported as a locked keyring, and the check after it shows that no
  // item was left behind.
  EXPECT_EQ(LinuxVaultSystem(platform_with(keyring)).store_device_key(id, slot, key_of(1)), KeychainError::AuthFailed);
  EXPECT_TRUE(keyring->items.empty());
  auto none = std::make_shared<fakes::FakePlatform>();
  EXPECT_EQ(LinuxVaultSystem(none).store_device_key(id, slot, key_of(1)), KeychainError::NotAvailable);
  // A store that the read-back does not find is no success.
  auto forgetful = std::make_shared<fakes::FakePlatform>();
  // This one answer serves every secret-tool command: the store seems to succeed with exit code 0,
  // but reading back yields text that is not the key just stored.
  forgetful->tool_answers.insert_or_assign("secret-tool", tool_exit(0, "c20pPSUvjV3aPYGfm2N="));
  EXPECT_EQ(LinuxVaultSystem(forgetful).store_device_key(id, slot, key_of(1)), KeychainError::Other);
}

TEST(VaultServices, NoDeviceKeyAndNoClipboardOutsideTheProgram) {
  // Built without a platform, the services have no tool runner and no clipboard. Each call must
  // answer with a failure, while the two clocks still work.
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
  // The real time differs on each run, so only a floor is checked; a clock that counted from the
  // start of the machine would normally stay far below it.
  EXPECT_GT(wall, 1600000000);
  // Two reads in a row may give the same value, so the test asks only that time does not run
  // backwards.
  double a = sys.monotonic_seconds(), b = sys.monotonic_seconds();
  EXPECT_LE(a, b);
}

// Scripted services for the per-frame step.
class ScriptedSystem : public vault::VaultSystem {
 public:
  // The two clocks are plain fields that move only when the test moves them. They are separate
  // because a care record is stamped with wall time while the clipboard's timeout runs on
  // monotonic time.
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
  // Clears whatever is there and counts the call, so a test can tell a clear that came too early
  // from none at all. It does not compare the text as the Linux services do.
  void clear_clipboard() override {
    ++clears;
    clip.reset();
  }
  std::optional<vault::SessionState> session_state() override { return std::nullopt; }
  std::optional<std::string> choose_backup_file(bool) override { return std::nullopt; }
  bool file_chooser_available() override { return true; }
  // Returned text is the reason for a failure; an empty optional would mean that the kit was
  // printed.
  std::optional<std::string> print_text(std::string_view) override { return std::string("there's no printer here"); }
  double monotonic_seconds() override { return mono; }
  int64_t wall_seconds() override { return wall; }
  void forget_text_field_state(uint64_t) override {}
};

TEST(VaultStep, CareEventsReachTheStateFileAndACopiedSecretIsCleared) {
  // Declared first so that it is destroyed last, after the app and the platform whose files lie
  // under it.
  testing::TempDir tmp;
  auto platform = std::make_shared<fakes::FakePlatform>();
  platform->use_folders_under(tmp.path());
  auto app = build_app_state(platform, SysClock::now(), MonoClock::now());
  ASSERT_TRUE(app->vault->window) << "the constructor builds the vault window's state";
  EXPECT_EQ(app->vault->window->ctx.store.folder, platform->folder_set.data / "Vault");

  auto sys = std::make_shared<ScriptedSystem>();
  // Swaps in a window that runs on the scripted services, so the test controls its clocks and
  // clipboard. The reference below must be taken after this, or it would refer to the state being
  // replaced.
  app->vault->window = new_vault_window_state(platform->folders(), sys, platform);
  vault::VaultWindowState& w = *app->vault->window;

  vault::VaultId id{};
  id[0] = 0xab;
  // The event is queued by hand, so no real backup is needed. The step must empty the queue, or
  // the same event would be handled again in the next frame.
  w.events.push_back(vault::VaultEvent{static_cast<uint32_t>(vault::VaultEventKind::BackedUp), 3, id});
  vault_frame_step(*app);
  EXPECT_TRUE(w.events.empty());
  // The time comes from the scripted wall clock, so it can be compared exactly. The record's key
  // is made from the event's own vault id and its number, 3.
  EXPECT_EQ(app->block.vault_care.last_backup, sys->wall);
  EXPECT_EQ(app->block.vault_care.vault_id, vault::vault_care_key(id, 3));
  const fs::path file = platform->folder_set.data / "memory.txt";
  ASSERT_TRUE(fs::exists(file)) << "a changed care record is saved at once";
  EXPECT_NE(testing::read_file(file).find(vault::vault_care_key(id, 3)), std::string::npos);

  // The copied secret is cleared 30 seconds later, by the same step.
  ASSERT_TRUE(vault::copy_secret(w, "s3cret"));
  // The copy was made at 100 on the monotonic clock, so it is due at 130. The step at 129 must
  // leave it alone, and the one at 131 must clear it, once.
  sys->mono += 29;
  vault_frame_step(*app);
  EXPECT_EQ(sys->clears, 0);
  sys->mono += 2;
  vault_frame_step(*app);
  EXPECT_EQ(sys->clears, 1);
  EXPECT_FALSE(sys->clip);
}

TEST(VaultStep, CareRecordsConvertBothWays) {
  // The values all differ and one is negative, so a field that is lost, swapped in one direction
  // only or stripped of its sign makes the comparison fail.
  VaultCare c{"00112233445566778899aabbccddeeff:4", 11, -22, 33};
  EXPECT_EQ(from_vault_care(to_vault_care(c)), c);
}

}  // namespace
}  // namespace zeppik
