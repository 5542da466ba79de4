// Vault jobs over channels and the window state they land in: create, unlock, new keys, device unlock and the jobs
// without random numbers.
#include "tests/vault/jobs_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace zeppik::vault {
namespace {

// Checks what the vault jobs leave behind in the window state w, in the store's files and in the
// keychain behind sys. A job is a closure that takes its own copies of the context and the
// secrets. Where it works on an open vault it takes that vault too, so w.vault is empty until the
// result is applied and hands it back. Creating a vault and making new keys take two steps: the
// job only fills w.prepared, and commit() writes the file. Refusals are told apart by the notice
// text, and several tests also compare the file byte for byte with a copy read beforehand.
TEST_F(VaultJobsTest, CreateConfirmCommitLockUnlock) {
  SecretText p(kPass);
  VaultContext c = ctx;
  // The closure is mutable so that std::move(p) can move from its own copy of the passphrase; in a
  // const closure p would be const and the move would turn into a copy.
  run("Creating your vault...", [c, p]() mutable { return create_vault_job(c, std::move(p)); });
  ASSERT_TRUE(w.prepared.has_value()) << notice_text(w);
  EXPECT_EQ(w.page, VaultPage::NewRecoveryKey);
  // Strictly less means two different groups of the recovery key, asked for in ascending order.
  EXPECT_LT(w.confirm_groups[0], w.confirm_groups[1]);
  EXPECT_FALSE(vault_exists(ctx.store)) << "nothing is written before the commit";
  commit();
  ASSERT_TRUE(w.vault.has_value()) << notice_text(w);
  EXPECT_EQ(w.page, VaultPage::List);
  EXPECT_EQ(notice_text(w),
            "Your vault is ready. Add a login, a secure note or an API key, and make a backup (Settings).");
  ASSERT_EQ(w.events.size(), 1u);
  EXPECT_EQ(w.events[0].kind, 1u);
  EXPECT_EQ(w.events[0].generation, 1u);
  VaultCare care;
  // The queued creation event is used up here: the call reports a change, empties w.events and
  // puts the given time into the care record kept under this vault's id and generation 1.
  EXPECT_TRUE(update_vault_care(w, care, 1800000000));
  EXPECT_TRUE(w.events.empty());
  EXPECT_EQ(care, (VaultCare{vault_care_key(w.vault->header.vault_id, 1), 0, 1800000000, 0}));

  lock_vault(w, std::nullopt);
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(w.page, VaultPage::Start);
  EXPECT_EQ(notice_text(w), "Locked.");

  unlock("plum violet river lanterns");
  EXPECT_FALSE(w.vault.has_value());
  EXPECT_EQ(notice_text(w), "That doesn't unlock this vault.");
  EXPECT_EQ(w.page, VaultPage::Start);
  unlock(kPass);
  ASSERT_TRUE(w.vault.has_value());
  EXPECT_EQ(w.page, VaultPage::List);
  // An unlock ends in an event of kind 0, where the creation above gave kind 1.
  EXPECT_EQ(w.events.back().kind, 0u);
}

// A vault file whose passphrase slot is damaged, opened with the right passphrase, says it is damaged and points to
// the backups and earlier versions, not "That doesn't unlock this vault."; a wrong passphrase still says that.
TEST_F(VaultJobsTest, ADamagedFileOpenedWithTheRightPassphraseSaysItIsDamaged) {
  create_through_jobs();
  lock_vault(w, std::nullopt);
  const auto path = ctx.store.folder / "vault.zpk";
  auto bytes = read_whole_file(path, kMaxFileBytes);
  ASSERT_TRUE(bytes);
  // The earlier version a later save keeps.
  ASSERT_FALSE(write_snapshot(ctx.store, *bytes));  // no error
  // Exactly one, so creating the vault kept no earlier version by itself and the folder named in
  // the notice below comes from the snapshot just written.
  ASSERT_EQ(list_snapshots(ctx.store).size(), 1u);
  auto h = parse_vault_file(*bytes);
  ASSERT_TRUE(h);
  // Points into h->slots, so h has to stay alive and unchanged while slot is in use.
  const KeySlot* slot = nullptr;
  for (const auto& s : h->slots)
    if (s.kind == KeySlotKind::Passphrase) slot = &s;
  ASSERT_TRUE(slot);
  // The wrapped key is found by its bytes, not by a fixed offset, so the test still hits the right
  // slot if the header's layout moves.
  auto at = std::search(bytes->begin(), bytes->end(), slot->wrapped.begin(), slot->wrapped.end());
  ASSERT_NE(at, bytes->end());
  *at ^= 0x5A;  // one byte of the wrapped key
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    // The inner block closes the stream, which flushes it; without that, the unlock below could
    // read a file that is still empty or half written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }

  unlock(kPass);
  EXPECT_FALSE(w.vault.has_value());
  const std::string said = notice_text(w);
  // rfind with start position 0 can only match at the very beginning, so this tests that the
  // notice starts with the text. The checks that follow look for their texts anywhere in it.
  EXPECT_EQ(said.rfind("Your passphrase is right, but the vault file is damaged", 0), 0u) << said;
  EXPECT_NE(said.find("Restore from a backup..."), std::string::npos) << said;
  EXPECT_NE(said.find(snapshots_folder(ctx.store).string()), std::string::npos) << said;
  unlock("plum violet river lanterns");
  EXPECT_EQ(notice_text(w), "That doesn't unlock this vault.");
}

// Damage the right passphrase gets past (the contents, their seal, the other key slot) or that the file's layout
// shows (a cut file) says the file is damaged and where the way back is, with no earlier version kept as well as
// with one; a wrong passphrase on the same file still says it doesn't unlock.
TEST_F(VaultJobsTest, DamagePastTheKeySlotSaysSoAndWhereTheBackupsAre) {
  create_through_jobs();
  lock_vault(w, std::nullopt);
  const auto path = ctx.store.folder / "vault.zpk";
  // The intact bytes stay in good. Each case damages a fresh copy, so damage never adds up from
  // one case to the next.
  const Bytes good = *read_whole_file(path, kMaxFileBytes);
  auto h = parse_vault_file(good);
  ASSERT_TRUE(h);
  // Stays 0 when the header lists no recovery slot, which the check after the loop catches.
  std::size_t recovery_wrapped = 0;
  for (const auto& s : h->slots)
    if (s.kind == KeySlotKind::Recovery)
      recovery_wrapped = static_cast<std::size_t>(
          std::search(good.begin(), good.end(), s.wrapped.begin(), s.wrapped.end()) - good.begin());
  ASSERT_GT(recovery_wrapped, 0u);
  // Replaces the vault file as a whole. The owner's write permission is set first because opening
  // the file for truncation needs it, and the stream closes when the lambda returns, so the next
  // unlock sees all the bytes.
  auto write = [&](const Bytes& b) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* opening;
  };
  const char* kRight = "Your passphrase is right, but the vault file is damaged";
  // Two of the damage functions capture h and recovery_wrapped by reference, so both must outlive
  // this list. The first three cases change one byte and keep the length, so the passphrase slot
  // still opens and the notice can say that the passphrase is right. The cut file already fails on
  // its length, so its notice says nothing about the passphrase.
  const std::vector<Case> cases{
      {"a byte of the contents", [](Bytes& b) { b.back() ^= 0x01; }, kRight},
      {"a byte of the seal", [&](Bytes& b) { b[h->header_length + 3] ^= 0x80; }, kRight},
      {"a byte of the recovery slot", [&](Bytes& b) { b[recovery_wrapped + 5] ^= 0x10; }, kRight},
      {"the last byte cut", [](Bytes& b) { b.pop_back(); },
       "The vault file is damaged or was changed (the file's length doesn't match)."},
  };
  // The round without a snapshot has to come first: once written, the snapshot stays for the rest
  // of the test, and the notice about no earlier versions could no longer appear.
  for (bool with_snapshot : {false, true}) {
    if (with_snapshot) {
      ASSERT_FALSE(write_snapshot(ctx.store, good));  // no error
    }
    for (const Case& cs : cases) {
      Bytes bad = good;
      cs.damage(bad);
      write(bad);
      unlock(kPass);
      EXPECT_FALSE(w.vault.has_value()) << cs.what;
      const std::string said = notice_text(w);
      EXPECT_EQ(said.rfind(cs.opening, 0), 0u) << cs.what << ": " << said;
      EXPECT_NE(said.find("Restore from a backup..."), std::string::npos) << cs.what << ": " << said;
      if (with_snapshot)
        EXPECT_NE(said.find(snapshots_folder(ctx.store).string()), std::string::npos) << cs.what << ": " << said;
      else
        EXPECT_NE(said.find("no earlier versions are kept on this computer yet"), std::string::npos)
            << cs.what << ": " << said;
      // Tried only where the notice claimed the right passphrase, to show that this claim depends
      // on the secret and isn't made for every damaged file.
      if (std::string(cs.opening) == kRight) {
        unlock("plum violet river lanterns");
        EXPECT_EQ(notice_text(w), "That doesn't unlock this vault.") << cs.what;
      }
      EXPECT_EQ(*read_whole_file(path, kMaxFileBytes), bad) << "the damaged file is left as it is";
    }
  }
  // Putting the intact bytes back shows that the refusals came from the damage alone and that
  // eight failed rounds leave the window able to unlock.
  write(good);
  unlock(kPass);
  EXPECT_TRUE(w.vault.has_value()) << notice_text(w);
}

TEST_F(VaultJobsTest, CreateRefusals) {
  create_through_jobs();
  const Bytes before = *read_vault_file(ctx.store).value();
  struct Case {
    const char* pass;
    std::string message;
  };
  // A vault exists in both rounds, so "short", with 5 of the 12 characters needed, could be
  // refused for either reason. The notice about the length is the one that must win.
  for (const auto& cs : {Case{kPass, "There's already a vault here. It wasn't touched."},
                         Case{"short", "Use at least 12 characters (a few random words works well)."}}) {
    SecretText p(cs.pass);
    VaultContext c = ctx;
    run("Creating your vault...", [c, p]() mutable { return create_vault_job(c, std::move(p)); });
    EXPECT_EQ(notice_text(w), cs.message);
    EXPECT_EQ(*read_vault_file(ctx.store).value(), before);
  }
}

TEST_F(VaultJobsTest, ResultAfterALockIsDropped) {
  create_through_jobs();
  lock_vault(w, std::nullopt);
  SecretText p(kPass);
  VaultContext c = ctx;
  start_vault_job(w, "Unlocking...", [c, p]() mutable { return passphrase_unlock_job(c, std::move(p)); });
  // This copy is taken before the lock because locking drops w.job; the copy keeps the receiver
  // reachable, so the late result can still be waited for and delivered.
  auto slot = *w.job;
  lock_vault(w, std::nullopt);
  EXPECT_FALSE(w.busy());
  // Waits up to 5000 times 2 ms, about 10 seconds, for the job to finish. Without a result in the
  // receiver, applying it would do nothing and the checks below would prove nothing.
  for (int i = 0; i < 5000 && slot.receiver->empty(); ++i) wait_idle_ms(2);
  ASSERT_FALSE(slot.receiver->empty());
  w.job = slot;  // as if the old receiver had been kept
  // The passphrase was right, so the result holds an open vault; the lock in between is the only
  // reason to drop it.
  apply_vault_job_result(w);
  EXPECT_FALSE(w.vault.has_value());
  EXPECT_EQ(w.page, VaultPage::Start);
}

TEST_F(VaultJobsTest, RecoveryKeyUnlockLeadsToNewKeys) {
  create_through_jobs();
  // The recovery key is only in the committed NewVault; make one we know instead.
  lock_vault(w, std::nullopt);
  fs::remove(ctx.store.folder / "vault.zpk");
  RecoveryKey rk;
  make_vault_on_disk(ctx.store, {}, kPass, &rk);
  // Set by hand because the job is started directly here and not from the page where the recovery
  // key is typed.
  w.unlocking_with_recovery_key = true;
  VaultContext c = ctx;
  run("Checking the recovery key...", [c, rk]() mutable { return recovery_key_unlock_job(c, rk); });
  ASSERT_TRUE(w.vault.has_value()) << notice_text(w);
  EXPECT_EQ(w.page, VaultPage::RecoveryUnlock) << "the same page asks for the new passphrase";
  EXPECT_EQ(notice_text(w),
            "Your recovery key worked. Now choose a new passphrase: the vault gets new keys and a new recovery key.");
}

TEST_F(VaultJobsTest, DeviceUnlockOnAndItsFailures) {
  create_through_jobs();
  w.current_passphrase_input.assign(kPass);
  // Takes the passphrase from current_passphrase_input, which has to be filled before the call,
  // and moves the open vault into the job.
  start_touch_id_on(w);
  EXPECT_FALSE(w.vault.has_value()) << "the job holds the vault";
  ASSERT_TRUE(finish_job(w));
  ASSERT_TRUE(w.vault.has_value());
  EXPECT_EQ(notice_text(w), "Unlock on this device is on for this computer. Your passphrase and recovery key still work.");
  EXPECT_TRUE(w.current_passphrase_input.empty());
  // The slot id ties the two halves together: the file holds the device slot under this id, and
  // the keychain holds its key under an account name made from the vault id and the same slot id.
  std::optional<SlotId> slot;
  for (const auto& s : w.vault->header.slots)
    if (s.kind == KeySlotKind::Device) slot = s.id;
  ASSERT_TRUE(slot.has_value());
  const VaultId id = w.vault->header.vault_id;
  const std::string account = device_key_account(id, *slot);
  ASSERT_EQ(sys->keychain.count(account), 1u);

  lock_vault(w, std::nullopt);
  VaultContext c = ctx;
  const SlotId s = *slot;
  run(kDeviceUnlockLabel, [c, id, s]() { return touch_id_unlock_job(c, id, s); });
  ASSERT_TRUE(w.vault.has_value()) << notice_text(w);

  // Turning it on again replaces the old keychain item.
  w.current_passphrase_input.assign(kPass);
  start_touch_id_on(w);
  ASSERT_TRUE(finish_job(w));
  // The second turn-on made a slot with a new id, so its key has another account name and the old
  // item would stay behind unless the job deleted it.
  EXPECT_EQ(sys->keychain.count(account), 0u);
  EXPECT_NE(std::find(sys->deleted.begin(), sys->deleted.end(), account), sys->deleted.end());

  std::optional<SlotId> now_slot;
  for (const auto& sl : w.vault->header.slots)
    if (sl.kind == KeySlotKind::Device) now_slot = sl.id;
  const SlotId ns = *now_slot;
  lock_vault(w, std::nullopt);
  struct Case {
    std::optional<KeychainError> error;
    bool wrong_key;
    std::string message;
  };
  // The first three cases fail while the keychain item is read, so the vault file's slot doesn't
  // matter. In the last one the read works, but the key it gives doesn't open the slot.
  for (const auto& cs : std::vector<Case>{
           {KeychainError::Cancelled, false, "Cancelled. Unlock with your passphrase instead, or try again."},
           {KeychainError::NotFound, false, keychain_error_text(KeychainError::NotFound)},
           {KeychainError::NotAvailable, false, keychain_error_text(KeychainError::NotAvailable)},
           {std::nullopt, true,
            "Unlock on this device doesn't match this vault any more. Use your passphrase (then turn it on again in "
            "Settings)."}}) {
    // Set in every round; the empty value of the last case clears the error before it, so that the
    // read gets through to the damaged key.
    sys->read_error = cs.error;
    // Overwrites the stored key with 32 random bytes. It isn't put back, so a case that needs a
    // good key can't come after this one.
    if (cs.wrong_key) system_random().fill(sys->keychain[device_key_account(id, ns)].data(), 32);
    run(kDeviceUnlockLabel, [c, id, ns]() { return touch_id_unlock_job(c, id, ns); });
    EXPECT_FALSE(w.vault.has_value());
    EXPECT_EQ(notice_text(w), cs.message);
  }
}

TEST_F(VaultJobsTest, DeviceUnlockFromTheDoorAndTurningItOff) {
  create_through_jobs();
  w.current_passphrase_input.assign(kPass);
  start_touch_id_on(w);
  ASSERT_TRUE(finish_job(w));
  std::optional<SlotId> slot;
  for (const auto& s : w.vault->header.slots)
    if (s.kind == KeySlotKind::Device) slot = s.id;
  ASSERT_TRUE(slot);
  const VaultId id = w.vault->header.vault_id;
  const std::string account = device_key_account(id, *slot);

  lock_vault(w, std::nullopt);
  // Goes through the window's own entry point, which picks the label and starts the job, where the
  // test above builds the job itself.
  start_touch_id_unlock(w, id, *slot);
  ASSERT_TRUE(w.job);
  EXPECT_EQ(w.job->label, std::string(kDeviceUnlockLabel));
  ASSERT_TRUE(finish_job(w));
  ASSERT_TRUE(w.vault) << notice_text(w);

  // Off: the slot leaves the file (read back from disk) and the keyring's item goes with it.
  turn_off_touch_id(w);
  EXPECT_EQ(notice_text(w), "Unlock on this device is off.");
  EXPECT_EQ(sys->keychain.count(account), 0u);
  auto h = read_vault_header(ctx.store);
  // Two questions in one: whether the read worked, and whether there was a header to read.
  ASSERT_TRUE(h && *h);
  for (const auto& s : (*h)->slots) EXPECT_NE(s.kind, KeySlotKind::Device);
  lock_vault(w, std::nullopt);
  // The old vault id and slot id are used on purpose: by now neither the slot in the file nor the
  // item in the keychain is left for them.
  start_touch_id_unlock(w, id, *slot);
  ASSERT_TRUE(finish_job(w));
  EXPECT_FALSE(w.vault) << "a removed device key opens nothing";
  // Without an open vault, turning off does nothing.
  turn_off_touch_id(w);
  EXPECT_FALSE(w.vault);
}

TEST_F(VaultJobsTest, DeviceKeyStoreFailureHandsTheVaultBack) {
  create_through_jobs();
  // The keychain refuses to store the new key, so turning on fails after the vault has already
  // been moved into the job.
  sys->store_error = KeychainError::AuthFailed;
  w.current_passphrase_input.assign(kPass);
  start_touch_id_on(w);
  ASSERT_TRUE(finish_job(w));
  ASSERT_TRUE(w.vault.has_value());
  EXPECT_EQ(notice_text(w), keychain_error_text(KeychainError::AuthFailed));
  // Just the passphrase and recovery slots: a device slot without its key in the keychain could
  // never be opened.
  EXPECT_EQ(w.vault->header.slots.size(), 2u);
}

TEST_F(VaultJobsTest, NewKeysRemoveOldDeviceKeyAndSnapshots) {
  create_through_jobs();
  w.current_passphrase_input.assign(kPass);
  start_touch_id_on(w);
  ASSERT_TRUE(finish_job(w));
  // The added item has two uses: saving it keeps an earlier version for the new keys to remove,
  // and it must still be in the vault afterwards.
  w.vault->items.push_back(make_item("Bank", "pw"));
  ASSERT_TRUE(save_items(ctx.store, *w.vault, system_random()).ok());
  ASSERT_FALSE(list_snapshots(ctx.store).empty());
  ASSERT_EQ(sys->keychain.size(), 1u);

  w.passphrase_input.assign(kNewPass);
  w.confirm_input.assign(kNewPass);
  // The new passphrase comes from the input fields, which the call empties, and the current one is
  // passed in to prove the right to change the keys.
  start_new_keys_job(w, SecretText(kPass));
  EXPECT_TRUE(w.passphrase_input.empty());
  ASSERT_TRUE(finish_job(w));
  ASSERT_TRUE(w.prepared.has_value()) << notice_text(w);
  commit();
  ASSERT_TRUE(w.vault.has_value()) << notice_text(w);
  // Going from generation 1 to 2 marks the new master key. What hung on the old one goes with it:
  // the keychain item, the snapshots and the device slot, so unlocking on this device has to be
  // turned on again.
  EXPECT_EQ(w.vault->header.generation, 2u);
  EXPECT_EQ(w.vault->items.size(), 1u);
  EXPECT_TRUE(sys->keychain.empty());
  EXPECT_TRUE(list_snapshots(ctx.store).empty());
  EXPECT_EQ(w.vault->header.slots.size(), 2u);
  EXPECT_FALSE(unlock_with_secret(ctx.store, SlotSecret::of_passphrase(kPass)).ok());
  EXPECT_TRUE(unlock_with_secret(ctx.store, SlotSecret::of_passphrase(kNewPass)).ok());
}

TEST_F(VaultJobsTest, NewKeysRefusals) {
  // Generation at its end: TooLarge, the vault stays open.
  auto nv = create_vault_file(random_id(), 0xFFFFFFFFu, {}, kPass, kTestCost, std::nullopt, system_random());
  ASSERT_TRUE(nv.ok());
  auto v = save_new_vault(ctx.store, *nv);
  ASSERT_TRUE(v.ok());
  w.vault = std::move(*v);
  w.passphrase_input.assign(kNewPass);
  start_new_keys_job(w, SecretText(kPass));
  ASSERT_TRUE(finish_job(w));
  EXPECT_EQ(notice_text(w), "That's more than a vault can hold.");
  ASSERT_TRUE(w.vault.has_value());

  // A wrong current passphrase.
  w.passphrase_input.assign(kNewPass);
  start_new_keys_job(w, SecretText("not my passphrase at all"));
  ASSERT_TRUE(finish_job(w));
  EXPECT_EQ(notice_text(w), "That doesn't unlock this vault.");
  EXPECT_TRUE(w.vault.has_value());
}

TEST_F(VaultJobsTest, CommitAfterAnotherWriterChangesNothing) {
  create_through_jobs();
  // A copy taken before the job starts plays the second program: it knows the same file and can
  // save over it while the new keys wait for their commit.
  UnlockedVault other = *w.vault;
  w.passphrase_input.assign(kNewPass);
  start_new_keys_job(w, SecretText(kPass));
  ASSERT_TRUE(finish_job(w));
  ASSERT_TRUE(w.prepared.has_value());
  other.items.push_back(make_item("saved by another copy"));
  ASSERT_TRUE(save_items(ctx.store, other, system_random()).ok());
  // Read after the other copy's save, so the comparison at the end shows that this save survived
  // the refused commit.
  const Bytes before = *read_vault_file(ctx.store).value();
  commit();
  EXPECT_EQ(notice_text(w), "Nothing was changed: " + vault_error_string(VaultError::of(VaultErrorKind::ChangedElsewhere)));
  EXPECT_EQ(*read_vault_file(ctx.store).value(), before);
}

TEST_F(VaultJobsTest, PreparedWithoutRandomNumbersIsDropped) {
  FailingRandom broken(0);
  SecretText p(kPass);
  VaultContext c = ctx;
  // Started and finished in separate steps so that the random source can be swapped in between.
  // The job keeps its own context with the working source and succeeds; only the window's handling
  // of the result fails.
  start_vault_job(w, "Creating your vault...", [c, p]() mutable { return create_vault_job(c, std::move(p)); });
  w.ctx.rng = &broken;  // the window's own draws fail from here on
  ASSERT_TRUE(finish_job(w));
  EXPECT_FALSE(w.prepared.has_value());
  EXPECT_NE(w.page, VaultPage::NewRecoveryKey);
  EXPECT_EQ(notice_text(w), "Nothing was changed: " + vault_error_string(VaultError::of(VaultErrorKind::NoRandom)));
  EXPECT_FALSE(vault_exists(ctx.store));
}

TEST_F(VaultJobsTest, CreateWithoutRandomNumbersFails) {
  FailingRandom broken(0);
  VaultContext c = ctx;
  // Here the job's own copy of the context gets the source that fails at its first draw, so
  // nothing is ever prepared.
  c.rng = &broken;
  SecretText p(kPass);
  run("Creating your vault...", [c, p]() mutable { return create_vault_job(c, std::move(p)); });
  EXPECT_EQ(notice_text(w), vault_error_string(VaultError::of(VaultErrorKind::NoRandom)));
  EXPECT_FALSE(w.prepared.has_value());
}

TEST_F(VaultJobsTest, KeyChangesWithoutRandomNumbersFail) {
  create_through_jobs();
  const Bytes before = *read_vault_file(ctx.store).value();
  FailingRandom broken(0);
  VaultContext c = ctx;
  c.rng = &broken;
  const std::string no_random = vault_error_string(VaultError::of(VaultErrorKind::NoRandom));
  UnlockedVault v = std::move(*w.vault);
  // Moving out of an optional leaves it holding a moved-from vault, so it is reset to look as it
  // does while a job holds the vault.
  w.vault.reset();
  run("Making new keys...", [c, v]() mutable {
    return new_keys_job(c, std::move(v), SecretText(kNewPass), SecretText(kPass), std::nullopt);
  });
  EXPECT_EQ(notice_text(w), no_random);
  ASSERT_TRUE(w.vault.has_value());
  // Each failed job must hand the vault back, and the next one runs on that returned vault, so a
  // vault lost or spoilt on the way would show here.
  v = std::move(*w.vault);
  w.vault.reset();
  run("Changing your passphrase...", [c, v]() mutable {
    return change_passphrase_job(c, std::move(v), SecretText(kPass), SecretText(kNewPass));
  });
  EXPECT_EQ(notice_text(w), "Not changed: " + no_random);
  ASSERT_TRUE(w.vault.has_value());
  v = std::move(*w.vault);
  w.vault.reset();
  run("Turning on unlock on this device...", [c, v]() mutable {
    return turn_on_touch_id_job(c, std::move(v), SecretText(kPass));
  });
  EXPECT_EQ(notice_text(w), no_random);
  // Empty because the random source fails before a device key reaches the keychain.
  EXPECT_TRUE(sys->keychain.empty());
  EXPECT_EQ(*read_vault_file(ctx.store).value(), before);
}

}  // namespace
}  // namespace zeppik::vault
