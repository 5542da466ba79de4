// The Vault folder: atomic saves, snapshots, faults at each step, crash safety, and backups.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

using namespace testing;

// These tests drive the vault folder through real files in a temporary directory: saves,
// snapshots, backups and the refusals that protect them. An unlocked vault carries the hash of the
// file it came from; a save compares it with the file on disk, keeps the old file as a snapshot,
// puts the new one in place by a rename and updates the hash. Saves through one vault object
// therefore follow on from each other, while a copy left behind by another save is refused. Faults
// are injected by setting a step on a copy of the store, and one test kills a saving process
// outright.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> n;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec)) n.push_back(e.path().filename().string());
  std::sort(n.begin(), n.end());
  return n;
}

// A file that can't be opened gives empty bytes, not an error, so comparisons need a side known to
// have content.
Bytes file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_text(const fs::path& p, std::string_view s) {
  std::ofstream out(p, std::ios::binary);
  out << s;
}

// tmp must stay declared before store, whose path is built from it; members are initialised in the
// order they are declared.
class VaultStoreTest : public ::testing::Test {
 protected:
  TempDir tmp;
  VaultStore store = vault_folder(tmp.path() / "data" / "Vault");
};

TEST_F(VaultStoreTest, FirstSaveMakesAPrivateFolderAndNoSnapshot) {
  UnlockedVault v = make_vault_on_disk(store);
  struct stat st {};
  ASSERT_EQ(::stat(store.folder.c_str(), &st), 0);
  // The mask leaves the permission bits alone: nobody but the owner may enter the folder or read
  // the file.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((store.folder / "vault.zpk").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(list_snapshots(store).empty());
  EXPECT_EQ(names_in(store.folder), (std::vector<std::string>{".lock", "vault.zpk"}));
  // The hash covers the whole file as written, and later saves use it to notice another writer.
  EXPECT_EQ(sha256_bytes(file_bytes(store.folder / "vault.zpk")), v.hash);
}

// The vault's creation has nothing to keep, and the 11 saves after it each keep the file they
// replace. That makes 11 snapshots, of which the oldest has to go.
TEST_F(VaultStoreTest, EleventhSaveKeepsTenSnapshots) {
  UnlockedVault v = make_vault_on_disk(store);
  std::vector<fs::path> seen;
  for (int i = 0; i < 11; ++i) {
    v.items.push_back(make_item("item " + std::to_string(i)));
    auto r = save_items(store, v, system_random());
    ASSERT_TRUE(r.ok()) << vault_error_string(r.error());
    // After the first save the list holds one snapshot, the vault as created, which is the one
    // that must be missing at the end.
    if (i == 0) seen = list_snapshots(store);
  }
  auto snaps = list_snapshots(store);
  ASSERT_EQ(snaps.size(), 10u);
  // Sorted when read backwards, so the list runs from newest to oldest.
  EXPECT_TRUE(std::is_sorted(snaps.rbegin(), snaps.rend()));
  EXPECT_EQ(std::find(snaps.begin(), snaps.end(), seen[0]), snaps.end()) << "the oldest snapshot is gone";
  // Each snapshot is a whole vault file that still opens.
  for (const auto& s : snaps) {
    auto h = parse_vault_file(file_bytes(s));
    ASSERT_TRUE(h.ok());
    // The current master key opens the old files too, so saving items must not change that key.
    EXPECT_TRUE(open_vault_payload(*h, file_bytes(s), v.master).ok());
  }
}

TEST_F(VaultStoreTest, RefusesLinksAndOtherWriters) {
  UnlockedVault v = make_vault_on_disk(store);
  // Expected state none while a vault exists.
  auto nv = create_vault_file(random_id(), 1, {}, kPass, kTestCost, std::nullopt, system_random());
  Bytes before = file_bytes(store.folder / "vault.zpk");
  // A new vault may be saved only where none exists; the file already there must stay byte for
  // byte the same.
  auto again = save_new_vault(store, *nv);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().kind, VaultErrorKind::AlreadyExists);
  EXPECT_EQ(file_bytes(store.folder / "vault.zpk"), before);

  // Another writer replaced the file: the stale vault's save is refused.
  UnlockedVault other = v;
  // The copy starts with the same hash as v. Its save changes the file and its own hash, which
  // leaves v with an outdated one.
  other.items.push_back(make_item("from another window"));
  ASSERT_TRUE(save_items(store, other, system_random()).ok());
  v.items.push_back(make_item("stale"));
  auto stale = save_items(store, v, system_random());
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error().kind, VaultErrorKind::ChangedElsewhere);
  // The returned optional holds an error, so a value means refusal. The passphrase is right; it is
  // the changed file that stops it.
  auto pw = read_and_unwrap(store, v, kPass);
  ASSERT_TRUE(pw.has_value());
  EXPECT_EQ(pw->kind, VaultErrorKind::ChangedElsewhere);

  // vault.zpk as a symbolic link.
  fs::rename(store.folder / "vault.zpk", store.folder / "real.zpk");
  // The link leads to a whole, valid vault, so the refusal can come only from its being a link.
  fs::create_symlink(store.folder / "real.zpk", store.folder / "vault.zpk");
  auto read = read_vault_file(store);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), VaultError::io("the vault file isn't a plain file"));

  // The Vault folder as a symbolic link.
  TempDir elsewhere;
  VaultStore linked = vault_folder(tmp.path() / "linked");
  fs::create_directory_symlink(elsewhere.path(), linked.folder);
  auto first = create_vault_file(random_id(), 1, {}, kPass, kTestCost, std::nullopt, system_random());
  auto saved = save_new_vault(linked, *first);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), VaultError::io("the vault folder isn't a plain folder"));
}

TEST_F(VaultStoreTest, SweepsOnlyItsOwnLeftovers) {
  UnlockedVault v = make_vault_on_disk(store);
  // This name has the form of a save's temporary file. The next one shares its ".vault-" start but
  // belongs to the user, so a sweep by prefix alone would delete it.
  write_text(store.folder / ".vault-0123456789abcdef.tmp", "half a save");
  write_text(store.folder / ".vault-notes.txt", "mine");
  ASSERT_TRUE(save_items(store, v, system_random()).ok());
  EXPECT_FALSE(fs::exists(store.folder / ".vault-0123456789abcdef.tmp"));
  EXPECT_TRUE(fs::exists(store.folder / ".vault-notes.txt"));
}

TEST_F(VaultStoreTest, FaultAtEachStepLeavesTheOldFile) {
  UnlockedVault v = make_vault_on_disk(store);
  const Bytes before = file_bytes(store.folder / "vault.zpk");
  struct Case {
    SaveStep step;
    std::size_t snapshots_after;
  };
  std::size_t snaps = 0;
  // The steps come in the order a save takes them. A failure up to Snapshot adds no snapshot, but
  // at Rename the snapshot has already been made and stays, so the running total goes 0, 0, 0, 0,
  // 1.
  for (auto c : {Case{SaveStep::Write, 0}, Case{SaveStep::Sync, 0}, Case{SaveStep::Verify, 0},
                 Case{SaveStep::Snapshot, 0}, Case{SaveStep::Rename, 1}}) {
    VaultStore faulty = store;
    faulty.fault = c.step;
    // Each step starts from a fresh copy, so the item of one failed save doesn't reach the next.
    UnlockedVault copy = v;
    copy.items.push_back(make_item("never saved"));
    auto r = save_items(faulty, copy, system_random());
    ASSERT_FALSE(r.ok()) << save_step_name(c.step);
    EXPECT_EQ(r.error(), VaultError::io(std::string("(test) failed at ") + save_step_name(c.step)));
    EXPECT_EQ(file_bytes(store.folder / "vault.zpk"), before) << save_step_name(c.step);
    snaps += c.snapshots_after;
    EXPECT_EQ(list_snapshots(store).size(), snaps) << save_step_name(c.step);
    EXPECT_EQ(copy.hash, v.hash) << "a failed save keeps the old hash";
    for (const auto& n : names_in(store.folder)) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
  }
}

TEST_F(VaultStoreTest, FolderFlushFailureIsAWarningAndTheNextSaveGoesOn) {
  UnlockedVault v = make_vault_on_disk(store);
  VaultStore faulty = store;
  // This step comes after the rename: the new file is already in place, so the save counts as done
  // and the trouble is passed on as a warning.
  faulty.fault = SaveStep::FlushFolder;
  v.items.push_back(make_item("kept"));
  auto r = save_items(faulty, v, system_random());
  ASSERT_TRUE(r.ok()) << vault_error_string(r.error());
  ASSERT_TRUE(r->warning.has_value());
  EXPECT_NE(vault_error_string(*r->warning).find("Saved, but"), std::string::npos);
  // The hash must follow the new file despite the warning, or the next save would be refused as
  // changed elsewhere.
  EXPECT_EQ(sha256_bytes(file_bytes(store.folder / "vault.zpk")), v.hash);
  v.items.push_back(make_item("next"));
  auto next = save_items(store, v, system_random());
  ASSERT_TRUE(next.ok()) << vault_error_string(next.error());
  EXPECT_FALSE(next->warning.has_value());
  auto reopened = unlock_with_secret(store, SlotSecret::of_passphrase(kPass));
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(reopened->items.size(), 2u);
}

TEST_F(VaultStoreTest, RewriteSnapshotOnlyInsideSnapshots) {
  UnlockedVault v = make_vault_on_disk(store);
  // The file is named like a snapshot but lies outside the snapshots folder, so its place has to
  // decide, not its name. Both calls leave it alone and return no error.
  const fs::path outside = tmp.path() / "vault-20250102T030405.123456Z.zpk";
  write_text(outside, "keep me");
  rewrite_snapshot(store, outside, Bytes{1, 2, 3});
  remove_snapshot(store, outside);
  EXPECT_EQ(file_bytes(outside), (Bytes{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
  ASSERT_TRUE(save_items(store, v, system_random()).ok());
  auto snaps = list_snapshots(store);
  ASSERT_EQ(snaps.size(), 1u);
  // A path with a doubled slash names the same folder.
  fs::path doubled = fs::path(snapshots_folder(store).string() + "//") / snaps[0].filename();
  rewrite_snapshot(store, doubled, Bytes{9, 9});
  EXPECT_EQ(file_bytes(snaps[0]), (Bytes{9, 9}));
  remove_snapshot(store, doubled);
  EXPECT_TRUE(list_snapshots(store).empty());
}

// A child saves in a loop and is killed at random moments; the vault always opens with a whole set of items.
TEST_F(VaultStoreTest, SurvivesKillsDuringSaves) {
  RecoveryKey rk;
  UnlockedVault current = make_vault_on_disk(store, {}, kPass, &rk);
  // Every third round waits 120 ms. The others wait between 2 and 32 ms, spread by the
  // multiplication: round 1 gives 2000 + 7919 = 9919 microseconds, round 4 gives 2000 + 1676 =
  // 3676. The moments vary within a run but are the same in each run.
  for (int round = 0; round < 30; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Every saved state has items named 0..n-1 in order.
      for (;;) {
        // After the fork the child adds to its own copy, so the parent's current still holds what
        // it last read from disk.
        current.items.push_back(make_item(std::to_string(current.items.size())));
        // _exit skips destructors and exit handlers; a normal exit in the child could remove the
        // temporary folder the parent still uses.
        if (!save_items(store, current, system_random())) _exit(4);
      }
    }
    // Short waits mostly kill a save half-way; the long ones let some saves land.
    usleep(round % 3 == 0 ? 120000 : 2000 + (round * 7919) % 30000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that stopped through _exit(4) was not ended by a signal, so a failing save shows up
    // here instead of passing for a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with " << WEXITSTATUS(status);
    auto open = unlock_with_secret(store, SlotSecret::of_recovery(rk));
    ASSERT_TRUE(open.ok()) << "round " << round << ": " << vault_error_string(open.error());
    // More items than before is fine, as the child may have finished several saves. Fewer would
    // mean that a finished save was lost.
    ASSERT_GE(open->items.size(), current.items.size()) << "round " << round << " lost items";
    for (std::size_t i = 0; i < open->items.size(); ++i)
      ASSERT_EQ(open->items[i].title.view(), std::to_string(i)) << "round " << round;
    EXPECT_LE(list_snapshots(store).size(), kMaxSnapshots);
    for (const auto& s : list_snapshots(store)) EXPECT_TRUE(parse_vault_file(file_bytes(s)).ok()) << s;
    // The next child must start from the vault just read, hash included, or its first save would
    // be refused as changed elsewhere.
    current = std::move(*open);
  }
  EXPECT_GT(current.items.size(), 10u) << "the children hardly saved: the kills did not land during saves";
}

class VaultBackupTest : public VaultStoreTest {};

TEST_F(VaultBackupTest, BackUpReplaceAndRefuse) {
  UnlockedVault v = make_vault_on_disk(store, {make_item("Bank", "pw1")});
  const fs::path target = tmp.path() / "backup.zpk";
  // The optional holds an error, so an empty one means that the backup was made.
  ASSERT_FALSE(back_up_vault(store, v, target).has_value());
  EXPECT_EQ(file_bytes(target), file_bytes(store.folder / "vault.zpk"));
  v.items.push_back(make_item("Mail"));
  ASSERT_TRUE(save_items(store, v, system_random()).ok());
  ASSERT_FALSE(back_up_vault(store, v, target).has_value()) << "an earlier backup is replaced";
  EXPECT_EQ(file_bytes(target), file_bytes(store.folder / "vault.zpk"));

  write_text(tmp.path() / "notes.txt", "my notes");
  write_text(tmp.path() / "photo.jpg", "\xFF\xD8\xFF\xE0 jpeg");
  fs::create_directory(tmp.path() / "folder.zpk");
  const std::string not_backup = "that file isn't a Zeppik vault backup, so it wasn't replaced; choose another name";
  struct Case {
    fs::path target;
    VaultError want;
  };
  // An existing target is replaced only if it is itself a vault backup, which protects a file
  // picked by mistake. A bare file name is refused because it names no folder.
  for (const auto& c : {Case{tmp.path() / "notes.txt", VaultError::io(not_backup)},
                        Case{tmp.path() / "photo.jpg", VaultError::io(not_backup)},
                        Case{tmp.path() / "folder.zpk", VaultError::io("that isn't a plain file")},
                        Case{"bare-name.zpk", VaultError::io("choose a folder for the backup")}}) {
    auto e = back_up_vault(store, v, c.target);
    ASSERT_TRUE(e.has_value()) << c.target;
    EXPECT_EQ(*e, c.want) << c.target;
  }
  EXPECT_EQ(file_bytes(tmp.path() / "notes.txt"), (Bytes{'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
  // Refused backups must not leave their temporary files beside the target either.
  for (const auto& n : names_in(tmp.path())) EXPECT_EQ(n.find(".zeppik-backup-"), std::string::npos) << n;
}

TEST_F(VaultBackupTest, RefusesAVaultChangedElsewhere) {
  UnlockedVault v = make_vault_on_disk(store);
  UnlockedVault other = v;
  other.items.push_back(make_item("x"));
  ASSERT_TRUE(save_items(store, other, system_random()).ok());
  auto e = back_up_vault(store, v, tmp.path() / "b.zpk");
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->kind, VaultErrorKind::ChangedElsewhere);
  // The refusal has to come before the target is created, so no outdated backup is left behind.
  EXPECT_FALSE(fs::exists(tmp.path() / "b.zpk"));
}

TEST_F(VaultBackupTest, ReadBackupFile) {
  UnlockedVault v = make_vault_on_disk(store);
  fs::create_directory(tmp.path() / "dir");
  auto dir = read_backup_file(tmp.path() / "dir");
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(dir.error(), VaultError::io("that isn't a file"));
  auto missing = read_backup_file(tmp.path() / "missing.zpk");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), VaultError::io("not found"));
  // Reading a backup follows a link, unlike reading the vault file itself, which refuses one.
  fs::create_symlink(store.folder / "vault.zpk", tmp.path() / "link.zpk");
  auto linked = read_backup_file(tmp.path() / "link.zpk");
  ASSERT_TRUE(linked.ok());
  EXPECT_EQ(*linked, file_bytes(store.folder / "vault.zpk"));
}

}  // namespace
}  // namespace zeppik::vault
