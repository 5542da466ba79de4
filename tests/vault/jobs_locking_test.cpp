// Vault jobs over channels and the window state they land in: the session's answer, the confirm groups, a new
// passphrase, the recovery key check, restore, locking, auto-lock, the copied secret and the look-ups.
#include "tests/vault/jobs_fixture.h"

#include <gtest/gtest.h>

namespace zeppik::vault {
namespace {

// Each key in the answer stands on its own: one that is present sets its field, and one that is
// missing leaves it empty instead of false, so "unknown" stays apart from "not locked". The second
// text has no LockedHint and ends its first line with \r\n, which must not spoil the reading of
// "no". The last check covers the default file name built from a date.
TEST(VaultSession, LoginctlAnswer) {
  auto s = session_state_from_loginctl("LockedHint=yes\nActive=yes\n");
  EXPECT_EQ(s.locked, true);
  EXPECT_EQ(s.on_console, true);
  auto t = session_state_from_loginctl("Active=no\r\nOther=1\n");
  EXPECT_FALSE(t.locked.has_value());
  EXPECT_EQ(t.on_console, false);
  EXPECT_FALSE(session_state_from_loginctl("").locked.has_value());
  EXPECT_EQ(backup_default_name("2026-03-05"), "Zeppik Vault Backup 2026-03-05.zpk");
}

// Feeds the chooser scripted byte pairs and expects two group indexes from 0 to 10, the smaller
// one first. The first byte takes all 256 values; the second goes in steps of 7, giving 37 values
// and 9,472 pairs in total. As 7 shares no factor with 10 or 11, those 37 values still reach every
// remainder of either.
TEST(VaultConfirmGroups, AlwaysTwoDifferentGroupsInOrder) {
  for (int lo = 0; lo < 256; ++lo) {
    for (int hi = 0; hi < 256; hi += 7) {
      ScriptedRandom rng({static_cast<uint8_t>(lo), static_cast<uint8_t>(hi)});
      auto g = choose_confirm_groups(rng);
      ASSERT_TRUE(g.has_value());
      ASSERT_LT((*g)[0], (*g)[1]) << lo << " " << hi;
      ASSERT_GE((*g)[0], 0);
      ASSERT_LE((*g)[1], 10);
    }
  }
  // A failing random source must give no groups at all, not a fixed or half-random pair.
  FailingRandom broken(0);
  EXPECT_FALSE(choose_confirm_groups(broken).has_value());
}

// A passphrase change takes the open vault into the job and brings it back with the result,
// whether or not the old passphrase was right. The item saved first gives the change a vault with
// contents and an earlier save behind it.
TEST_F(VaultJobsTest, ChangePassphrase) {
  create_through_jobs();
  w.vault->items.push_back(make_item("x"));
  ASSERT_TRUE(save_items(ctx.store, *w.vault, system_random()).ok());
  UnlockedVault v = std::move(*w.vault);
  // Moving from an optional leaves it engaged, so the reset is what makes the window hold no vault
  // while the job has it. Without it, the check after the job could pass on the moved-from shell.
  w.vault.reset();
  VaultContext c = ctx;
  run("Changing your passphrase...", [c, v]() mutable {
    return change_passphrase_job(c, std::move(v), SecretText("wrong passphrase here"), SecretText(kNewPass));
  });
  EXPECT_EQ(notice_text(w), "Not changed: That doesn't unlock this vault.");
  // The refused change has to return the vault, or a mistyped passphrase would close it.
  ASSERT_TRUE(w.vault.has_value());
  v = std::move(*w.vault);
  w.vault.reset();
  run("Changing your passphrase...", [c, v]() mutable {
    return change_passphrase_job(c, std::move(v), SecretText(kPass), SecretText(kNewPass));
  });
  EXPECT_EQ(notice_text(w), "Your passphrase is changed.");
  ASSERT_TRUE(w.vault.has_value());
  // The generation is 1 after this change, whereas the restore under new keys further down ends at
  // 2.
  EXPECT_EQ(w.vault->header.generation, 1u);
  EXPECT_TRUE(unlock_with_secret(ctx.store, SlotSecret::of_passphrase(kNewPass)).ok());
  EXPECT_FALSE(unlock_with_secret(ctx.store, SlotSecret::of_passphrase(kPass)).ok());
  // Snapshots count too: one that still opened with the old passphrase would keep that passphrase
  // useful after the change.
  for (const auto& s : list_snapshots(ctx.store)) {
    auto b = read_backup_file(s);
    EXPECT_FALSE(open_vault(*b, SlotSecret::of_passphrase(kPass)).ok());
    EXPECT_TRUE(open_vault(*b, SlotSecret::of_passphrase(kNewPass)).ok());
  }
  // The next save still works with the new hash.
  w.vault->items.push_back(make_item("after"));
  EXPECT_TRUE(save_items(ctx.store, *w.vault, system_random()).ok());
}

// The vault is put on disk directly, which also yields its real recovery key; the other key is 32
// random bytes. Both checks move the vault into the job and expect it back, so a wrong key costs
// the user nothing but a notice.
TEST_F(VaultJobsTest, CheckRecoveryKey) {
  RecoveryKey rk;
  w.vault = make_vault_on_disk(ctx.store, {}, kPass, &rk);
  RecoveryKey other;
  system_random().fill(other.data(), 32);
  VaultContext c = ctx;
  UnlockedVault v = std::move(*w.vault);
  w.vault.reset();
  run("Checking the recovery key...", [c, v, other]() mutable { return check_recovery_key_job(c, std::move(v), other); });
  EXPECT_EQ(notice_text(w),
            "That isn't this vault's recovery key (it may be an older one). If you can't find the right one, make new "
            "keys below while you still know your passphrase.");
  ASSERT_TRUE(w.vault.has_value());
  v = std::move(*w.vault);
  w.vault.reset();
  run("Checking the recovery key...", [c, v, rk]() mutable { return check_recovery_key_job(c, std::move(v), rk); });
  EXPECT_EQ(notice_text(w), "That's your recovery key: it still opens this vault. Keep it where it is.");
  // A successful check leaves an event of kind 3 as the newest one; the backup test expects kind 2
  // in the same place.
  EXPECT_EQ(w.events.back().kind, 3u);
  EXPECT_TRUE(w.vault.has_value());
}

TEST_F(VaultJobsTest, BackupAndRestoreUnderNewKeys) {
  create_through_jobs();
  w.vault->items.push_back(make_item("Bank", "pw"));
  ASSERT_TRUE(save_items(ctx.store, *w.vault, system_random()).ok());
  const std::string target = (tmp.path() / "Zeppik Vault Backup.zpk").string();
  VaultContext c = ctx;
  // An empty chooser answer stands for a cancelled dialog. The job must still answer, because
  // run() fails the test if it doesn't.
  sys->chooser_answer = std::nullopt;
  run("Choose where to save the backup...", [c]() { return choose_backup_destination_job(c); });
  EXPECT_FALSE(fs::exists(target)) << "a cancelled dialog writes nothing";
  // This answer stays set, so the later job that chooses a backup source picks the very file
  // written here.
  sys->chooser_answer = target;
  run("Choose where to save the backup...", [c]() { return choose_backup_destination_job(c); });
  EXPECT_EQ(notice_text(w),
            "Backed up to " + target +
                ". Keep a copy on another drive too: a backup on this computer's own disk doesn't survive the disk "
                "failing.");
  EXPECT_EQ(w.events.back().kind, 2u);

  // Lose the vault, then restore it from the backup with a new passphrase.
  lock_vault(w, std::nullopt);
  run("Choose a backup...", [c]() { return choose_backup_source_job(c); });
  ASSERT_TRUE(w.chosen_backup.has_value()) << notice_text(w);
  // A copy is handed on because the checking job consumes its bytes, while the window keeps its
  // own chosen backup.
  Bytes bytes = w.chosen_backup->bytes;
  run("Checking the backup...", [c, bytes]() mutable {
    return check_backup_with_passphrase_job(c, std::move(bytes), SecretText(kPass));
  });
  ASSERT_TRUE(w.checked_backup.has_value()) << notice_text(w);
  EXPECT_EQ(w.checked_backup->backup.items.size(), 1u);
  OpenedVault backup = w.checked_backup->backup;
  run("Restoring with new keys...", [c, backup]() mutable {
    return restore_with_new_keys_job(c, std::move(backup), SecretText(kNewPass));
  });
  // Restoring stops at a prepared payload, just as creating does; commit() then moves it out of
  // the window and runs the job that saves it.
  ASSERT_TRUE(w.prepared.has_value()) << notice_text(w);
  EXPECT_EQ(w.prepared->vault.header.slots[0].cost, kTestCost) << "a restore never goes below the configured cost";
  commit();
  EXPECT_EQ(notice_text(w), "Restored, with your new passphrase and recovery key. Make a fresh backup (Settings).");
  ASSERT_TRUE(w.vault.has_value());
  EXPECT_EQ(w.vault->header.generation, 2u);
  EXPECT_TRUE(unlock_with_secret(ctx.store, SlotSecret::of_passphrase(kNewPass)).ok());
  // The backup keeps its own keys.
  auto old_backup = read_backup_file(target);
  EXPECT_TRUE(open_vault(*old_backup, SlotSecret::of_passphrase(kPass)).ok());
  EXPECT_FALSE(open_vault(*old_backup, SlotSecret::of_passphrase(kNewPass)).ok());
}

// The file is refused as soon as it is chosen, so the window never holds its bytes and no
// passphrase comes into play.
TEST_F(VaultJobsTest, ChosenFileThatIsNotAVault) {
  fs::create_directories(tmp.path());
  const fs::path junk = tmp.path() / "junk.zpk";
  FILE* f = fopen(junk.c_str(), "w");
  fputs("not a vault", f);
  fclose(f);
  sys->chooser_answer = junk.string();
  VaultContext c = ctx;
  run("Choose a backup...", [c]() { return choose_backup_source_job(c); });
  EXPECT_FALSE(w.chosen_backup.has_value());
  EXPECT_EQ(notice_text(w), "That isn't a Zeppik vault file.");
}

// Each case moves the wall clock and the monotonic clock separately. A wall step of 61 s against 1
// s of monotonic time counts as sleep, while 60 s or a step backwards does not. Idleness follows
// monotonic time: exactly 300 s stays open and 300.1 s locks. A session locks the vault when it
// reports locked or off the console; empty fields decide nothing.
TEST_F(VaultJobsTest, AutoLockRules) {
  create_through_jobs();
  struct Case {
    const char* name;
    int64_t wall_step;
    double mono_step;
    std::optional<SessionState> session;
    bool pending_job;
    const char* reason;  // nullptr: stays open
  };
  std::vector<Case> cases = {
      {"clock back", -3600, 1, std::nullopt, false, nullptr},
      {"60 s forward", 60, 1, std::nullopt, false, nullptr},
      {"61 s forward", 61, 1, std::nullopt, false, "Locked while the computer was asleep."},
      {"300 s idle", 0, 300, std::nullopt, false, nullptr},
      {"300.1 s idle", 0, 300.1, std::nullopt, false, "Locked after 5 minutes without use."},
      {"idle with a job", 0, 400, std::nullopt, true, nullptr},
      {"screen locked", 0, 1, SessionState{true, std::nullopt}, false, "Locked when the screen locked."},
      {"screen unlocked", 0, 1, SessionState{false, true}, false, nullptr},
      {"off the console", 0, 1, SessionState{std::nullopt, false}, false, "Locked when the screen locked."},
  };
  for (const auto& cs : cases) {
    // A case that locked the vault leaves it closed, so the next one opens it again.
    if (!w.vault) unlock(kPass);
    ASSERT_TRUE(w.vault.has_value());
    w.notice.reset();
    // Cleared before the first check, or the previous case's locked screen would lock the vault
    // before this case begins.
    sys->session.reset();
    w.last_use = w.clock();
    check_auto_lock(w);  // take a wall-clock reading
    sys->wall += cs.wall_step;
    sys->mono += cs.mono_step;
    sys->session = cs.session;
    // Nothing is ever sent on this channel, so the job stays pending and holds off the idle lock
    // even at 400 s.
    if (cs.pending_job) w.job = VaultWindowState::JobSlot{make_channel<VaultJobResult>(1), "busy", w.epoch};
    check_auto_lock(w);
    if (cs.reason) {
      EXPECT_FALSE(w.is_open()) << cs.name;
      EXPECT_EQ(notice_text(w), cs.reason) << cs.name;
    } else {
      EXPECT_TRUE(w.is_open()) << cs.name;
    }
    // Drops the fake job so that the slot is free for the cases that follow.
    w.job.reset();
  }
}

// The editor holds a new item with a half-typed title when 301 s of idleness lock the vault. The
// draft is dropped, and the notice gains a second sentence after the usual reason.
TEST_F(VaultJobsTest, LockWithUnsavedEditsSaysSo) {
  create_through_jobs();
  w.page = VaultPage::Editor;
  w.editor_is_new = true;
  VaultItem draft;
  draft.title.assign("half typed");
  w.editor_draft = draft;
  w.last_use = w.clock();
  sys->mono += 301;
  check_auto_lock(w);
  EXPECT_EQ(notice_text(w), "Locked after 5 minutes without use. Unsaved changes were discarded.");
  EXPECT_FALSE(w.editor_draft.has_value());
  // Locking with nothing open leaves the notice alone.
  set_notice(w, 0, "kept");
  lock_vault(w, std::nullopt);
  EXPECT_EQ(notice_text(w), "kept");
}

// No vault is open here, yet the checks still watch the sign-in. After 400 s of monotonic time it
// goes on; a wall jump of 120 s with no monotonic time passing counts as sleep and ends it. The
// test keeps its own share of the cancel flag, so it can see the flag set after the window has
// dropped the sign-in.
TEST_F(VaultJobsTest, SignInIsCancelledBySleepButNotByIdleness) {
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  w.sign_in = RunningSignIn{cancel, nullptr};
  check_auto_lock(w);
  sys->mono += 400;
  check_auto_lock(w);
  EXPECT_TRUE(w.sign_in.has_value());
  EXPECT_FALSE(cancel->load());
  sys->wall += 120;
  check_auto_lock(w);
  EXPECT_FALSE(w.sign_in.has_value());
  EXPECT_TRUE(cancel->load());
}

// A copied secret lasts about 30 s: at 29.9 s it is still on the clipboard, and at 30.1 s it is
// gone. Refreshing last_use keeps the idle lock out of the picture, since locking clears the
// clipboard as well.
TEST_F(VaultJobsTest, CopiedSecretIsClearedOnlyWhenStillThere) {
  create_through_jobs();
  w.last_use = w.clock();
  ASSERT_TRUE(copy_secret(w, "hunter22"));
  EXPECT_TRUE(sys->clipboard == "hunter22");
  sys->mono += 29.9;
  w.last_use = w.clock();
  check_auto_lock(w);
  EXPECT_TRUE(sys->clipboard == "hunter22");
  sys->mono += 0.2;
  check_auto_lock(w);
  EXPECT_FALSE(sys->clipboard.has_value());
  EXPECT_FALSE(w.copied.has_value());

  ASSERT_TRUE(copy_secret(w, "hunter22"));
  // Once the clipboard holds something else, expiry must leave it alone but still forget the
  // copied record.
  sys->clipboard = "something the user copied";
  sys->mono += 31;
  w.last_use = w.clock();
  check_auto_lock(w);
  EXPECT_EQ(sys->clipboard, "something the user copied");
  EXPECT_FALSE(w.copied.has_value());

  ASSERT_TRUE(copy_secret(w, "hunter22"));
  sys->mono += 5;
  // Locking clears the secret at once, here after 5 s, without waiting for the time to run out.
  lock_vault(w, std::nullopt);
  EXPECT_FALSE(sys->clipboard.has_value());

  // A failed copy must leave no record, or a later check would try to clear something that was
  // never copied.
  sys->copy_works = false;
  EXPECT_FALSE(copy_secret(w, "x"));
  EXPECT_FALSE(w.copied.has_value());
}

// Locking empties the typed inputs and has the system forget each noted field once, in the order
// first noted: 11, 12, 11 becomes 11, 12. The id list is emptied too, so a second lock does not
// repeat them.
TEST_F(VaultJobsTest, LockForgetsSecretFields) {
  create_through_jobs();
  w.passphrase_input.assign("typed");
  w.recovery_key_input.assign("ABCDE");
  w.group_inputs[1].assign("XYZ");
  note_secret_field(w, 11);
  note_secret_field(w, 12);
  note_secret_field(w, 11);
  lock_vault(w, std::nullopt);
  EXPECT_TRUE(w.passphrase_input.empty());
  EXPECT_TRUE(w.recovery_key_input.empty());
  EXPECT_TRUE(w.group_inputs[1].empty());
  EXPECT_EQ(sys->forgotten_fields, (std::vector<uint64_t>{11, 12}));
  EXPECT_TRUE(w.secret_field_ids.empty());
}

// Titles match with outer spaces and letter case ignored, so "  Bank " finds "bank", and "mail" is
// ambiguous among three items. Messages quote the title as asked, trimmed but with its case kept.
// "Site" has no password, so its address is the answer; "Empty" has nothing to give and is
// reported as empty.
TEST_F(VaultJobsTest, SecretLookUps) {
  EXPECT_EQ(vault_secret_by_title(w, "Bank").message, "Your vault is locked.");
  create_through_jobs();
  w.vault->items = {make_item("bank", "b4nk"), make_item("Mail", "m1"), make_item("mail ", "m2"),
                    make_item("Empty", ""), make_item("Site", "", VaultItemKind::Login, "", "https://site.example"),
                    make_item("   ", "blank title"), make_item("Mail", "m3")};
  struct Case {
    const char* title;
    bool found;
    const char* text;
  };
  for (const auto& c : {Case{"  Bank ", true, "b4nk"}, Case{"Site", true, "https://site.example"},
                        Case{" Nope ", false, "There's no \"Nope\" in your vault."},
                        Case{"mail", false, "More than one item in your vault is called \"mail\": give one a different name."},
                        Case{"empty", false, "\"empty\" in your vault is empty."}}) {
    auto r = vault_secret_by_title(w, c.title);
    EXPECT_EQ(r.found, c.found) << c.title;
    if (c.found) EXPECT_TRUE(r.secret.view() == c.text) << c.title;  // the secret itself is never printed
    else EXPECT_EQ(r.message, c.text);
  }
  // Seven items give five titles: the blank one is left out and the repeated "Mail" appears once,
  // while "mail " stays because its exact text differs. The order ignores case; plain byte order
  // would put "bank" last.
  EXPECT_EQ(vault_item_titles(w), (std::vector<std::string>{"bank", "Empty", "Mail", "mail ", "Site"}));
}

}  // namespace
}  // namespace zeppik::vault
