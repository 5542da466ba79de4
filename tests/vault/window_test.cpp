// The vault window driven as a user would, in a headless toolkit: the door, the create flow, the recovery key and
// the list's search. The editor, copying and locking are in window_editor_test.cpp; restore, moving notes, the page
// graph and sign-in in window_restore_test.cpp.
#include "tests/vault/window_fixture.h"

#include <gtest/gtest.h>

namespace zeppik::vault {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// The door and the create flow

TEST(VaultWindow, CreateShowsTheKeyAndSavesOnlyAfterTwoGroupsAreTypedBack) {
  VaultUi u;
  u.frame();
  EXPECT_EQ(u.w.page, VaultPage::Door);
  ASSERT_TRUE(u.shows("Create a vault"));
  ASSERT_TRUE(u.click("Create a vault"));
  EXPECT_EQ(u.w.page, VaultPage::Create);
  u.w.passphrase_input.assign("lantern quiet harbour 42");
  u.w.confirm_input.assign("lantern quiet harbour 42");
  // A true click only means the button was found and pressed. The page may still refuse, as here:
  // both passphrases match, but the consent tick is missing, so only a notice appears and no job
  // starts.
  ASSERT_TRUE(u.click("Continue"));
  EXPECT_EQ(notice_text(u.w), "Tick \"I understand\" first (under the beta note).");
  EXPECT_FALSE(u.w.busy());
  u.w.consent_ticked = true;
  ASSERT_TRUE(u.click("Continue"));
  ASSERT_TRUE(u.w.busy());
  EXPECT_STREQ(u.w.job->label, "Creating your vault...");
  // This has to be checked before finish() ends the job: the field is emptied as soon as the job
  // starts, not when it succeeds.
  EXPECT_TRUE(u.w.passphrase_input.empty()) << "the typed passphrase went into the job";
  u.finish();
  ASSERT_EQ(u.w.page, VaultPage::NewRecoveryKey);
  // At this point the new vault exists only in the window's prepared member; the second job,
  // started by Finish, writes it.
  EXPECT_FALSE(vault_exists(u.store())) << "nothing is written before the key is confirmed";

  // Finish stays disabled until the tick and both groups match.
  SecretText key = format_recovery_key(u.w.prepared->vault.recovery);
  std::vector<std::string> groups;
  // The key is 11 groups of 5 characters with one separator between them, so group i starts at i *
  // 6: group 1 at 6, group 10 at 60.
  for (std::size_t i = 0; i < 11; ++i) groups.push_back(std::string(key.view().substr(i * 6, 5)));
  // The window chooses which two groups to ask for, as indexes counted from 0, so the test reads
  // them instead of assuming fixed ones.
  const auto [a, b] = u.w.confirm_groups;
  // Lower case and outer spaces must not matter: this input is left as it is until the last
  // Finish, which accepts it.
  u.w.group_inputs[0].assign(" " + base::to_lower(groups[static_cast<std::size_t>(a)]) + " ");
  u.w.group_inputs[1].assign("WRONG");
  ASSERT_TRUE(u.click("Finish"));
  EXPECT_FALSE(u.w.busy());
  // With both groups right, the missing tick is the only reason left for Finish to refuse.
  u.w.group_inputs[1].assign(groups[static_cast<std::size_t>(b)]);
  ASSERT_TRUE(u.click("Finish"));
  EXPECT_FALSE(u.w.busy()) << "not without the tick";
  u.w.key_saved_ticked = true;
  ASSERT_TRUE(u.click("Finish"));
  ASSERT_TRUE(u.w.busy());
  EXPECT_STREQ(u.w.job->label, "Saving...");
  u.finish();
  EXPECT_TRUE(vault_exists(u.store()));
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
  ASSERT_TRUE(u.w.vault);
}

TEST(VaultWindow, PrintingTheKitSaysWhatHappened) {
  struct Printer : ToolkitSystem {
    // Empty means the text was printed; otherwise it holds the reason, which the window puts into
    // its notice.
    std::optional<std::string> answer;
    std::string printed;
    std::optional<std::string> print_text(std::string_view t) override {
      printed = std::string(t);
      return answer;
    }
  };
  for (bool works : {true, false}) {
    VaultUi u;
    auto printer = std::make_shared<Printer>();
    if (!works) printer->answer = "the print command lp isn't installed";
    u.w.ctx.system = printer;
    u.w.page = VaultPage::Create;
    u.w.consent_ticked = true;
    u.w.passphrase_input.assign("lantern quiet harbour 42");
    u.w.confirm_input.assign("lantern quiet harbour 42");
    ASSERT_TRUE(u.click("Continue"));
    u.finish();
    ASSERT_TRUE(u.click("Print a recovery kit..."));
    // The answer arrives some time after the click, and print_answer stays set until it has been
    // collected. The loop waits at most 200 * 5 ms, one second, so a lost answer fails the checks
    // below instead of hanging the test.
    for (int i = 0; i < 200 && u.w.print_answer; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      collect_print_answer(u.w);
    }
    const std::string key(format_recovery_key(u.w.prepared->vault.recovery).view());
    // 35 characters are the first six groups with the five separators between them (6 * 5 + 5), so
    // the check doesn't depend on how the kit lays out the rest of the key.
    EXPECT_NE(printer->printed.find(key.substr(0, 35)), std::string::npos) << "the kit holds the key";
    EXPECT_EQ(notice_text(u.w),
              works ? "Sent to the printer. Check the page printed clearly, then type the two groups below from it."
                    : "Couldn't print: the print command lp isn't installed. Write the key down instead.");
  }
}

TEST(VaultWindow, CancelOnTheNewKeyPageOfANewVaultLeavesNoFile) {
  VaultUi u;
  u.w.page = VaultPage::Create;
  u.w.consent_ticked = true;
  u.w.passphrase_input.assign("lantern quiet harbour 42");
  u.w.confirm_input.assign("lantern quiet harbour 42");
  ASSERT_TRUE(u.click("Continue"));
  u.finish();
  // The job has finished and the key is on screen, but Finish was not clicked, so dropping the
  // prepared vault is enough and there is no file to delete.
  ASSERT_TRUE(u.click("Cancel"));
  EXPECT_EQ(u.w.page, VaultPage::Door);
  EXPECT_FALSE(vault_exists(u.store()));
  EXPECT_EQ(notice_text(u.w), "Cancelled: nothing was changed.");
}

TEST(VaultWindow, WrongThenRightPassphraseThroughTheDoor) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.frames(2);
  EXPECT_EQ(door_status(u.w).kind, DoorStatus::Kind::Readable);
  u.type("not the passphrase");
  u.key(kKeyEnter);
  // As in the create flow, the field is emptied when the job starts, so a second try begins with
  // an empty field.
  EXPECT_TRUE(u.w.passphrase_input.empty());
  u.finish();
  EXPECT_EQ(notice_text(u.w), "That doesn't unlock this vault.");
  EXPECT_EQ(u.w.page, VaultPage::Door);
  u.unlock();
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
  ASSERT_TRUE(u.w.vault);
  EXPECT_EQ(u.w.vault->items.size(), 3u);
}

TEST(VaultWindow, TheDoorReadsTheHeaderOnlyWhenTheFileChanges) {
  VaultUi u;
  u.frame();
  EXPECT_EQ(door_status(u.w).kind, DoorStatus::Kind::NoFile);
  make_vault_on_disk(u.store());
  // No frame is drawn after the file appears: door_status itself notices the change when called.
  EXPECT_EQ(door_status(u.w).kind, DoorStatus::Kind::Readable);
  const VaultHeader* first = &*door_status(u.w).header;
  u.frames(3);
  EXPECT_EQ(&*door_status(u.w).header, first) << "same size and time: the cached header is used";
  // A damaged file of another size is read again.
  std::filesystem::resize_file(u.dir.path() / "Vault" / "vault.zpk", 40);
  // The shortened file still exists, so the state is CannotOpen and not NoFile. The door then
  // offers to restore and no longer offers to create.
  EXPECT_EQ(door_status(u.w).kind, DoorStatus::Kind::CannotOpen);
  ASSERT_TRUE(u.shows("Restore from a backup or an earlier version..."));
  EXPECT_FALSE(u.shows("Create a vault"));
}

TEST(VaultWindow, RecoveryKeyUnlockThenANewPassphraseMakesNewKeys) {
  VaultUi u;
  RecoveryKey rk;
  // rk receives the recovery key of the vault just made, for typing in below.
  make_vault_on_disk(u.store(), three_items(), kPass, &rk);
  u.frame();
  ASSERT_TRUE(u.click("Forgot your passphrase?"));
  EXPECT_EQ(u.w.page, VaultPage::RecoveryUnlock);
  u.w.recovery_key_input.assign("12345");
  ASSERT_TRUE(u.click("Check recovery key"));
  EXPECT_FALSE(u.w.busy()) << "a key that does not parse starts nothing";
  EXPECT_FALSE(notice_text(u.w).empty());
  // The key is entered in lower case with spaces for the dashes, so the parser has to accept more
  // than the exact form shown to the user.
  std::string typed = base::to_lower(std::string(format_recovery_key(rk).view()));
  std::replace(typed.begin(), typed.end(), '-', ' ');
  u.w.recovery_key_input.assign(typed);
  ASSERT_TRUE(u.click("Check recovery key"));
  u.finish();
  EXPECT_EQ(u.w.page, VaultPage::RecoveryUnlock) << "the same page, now asking for a new passphrase";
  // The page has two stages, and an open vault marks the second. The passphrase set there leads to
  // a new recovery key, confirmed on the same page as in the create flow.
  ASSERT_TRUE(u.w.vault);
  EXPECT_FALSE(u.shows("Back"));
  u.w.passphrase_input.assign("orchard velvet compass 9");
  u.w.confirm_input.assign("orchard velvet compass 9");
  ASSERT_TRUE(u.click("Continue"));
  EXPECT_STREQ(u.w.job->label, "Making new keys...");
  u.finish();
  EXPECT_EQ(u.w.page, VaultPage::NewRecoveryKey);
}

// ---------------------------------------------------------------------------------------------------------------
// The list, the item page and the editor

TEST(VaultWindow, SearchChipsAndListKeys) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  u.frame();
  EXPECT_EQ(u.w.rows.rows.size(), 3u);
  ASSERT_TRUE(u.shows("All 3"));
  EXPECT_TRUE(u.spot("Logins 1") && u.spot("Notes 1") && u.spot("API keys 1"));
  ASSERT_TRUE(u.click("Notes 1"));
  // Filter 2 is notes and 0 is all kinds.
  EXPECT_EQ(u.w.kind_filter, 2);
  EXPECT_EQ(u.w.rows.rows.size(), 1u);
  ASSERT_TRUE(u.click("Notes 1"));
  EXPECT_EQ(u.w.kind_filter, 0) << "clicking the selected chip again shows all kinds";

  // Ctrl+F, then typing finds by site and resets the selection to the first row.
  u.key(testing::kKeyF, true);
  // Spaces around the text and its case are ignored, so this still finds the one bank item.
  u.type("  BANK ");
  EXPECT_EQ(u.w.rows.rows.size(), 1u);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(0));
  u.key(kKeyEscape);
  EXPECT_TRUE(u.w.search_text.empty()) << "Esc empties the focused search";
  EXPECT_EQ(u.w.rows.rows.size(), 3u);

  // Down without a selection selects the first row; Up at the first stays; Return opens.
  u.w.highlighted_row.reset();
  // No text field may stay active, or it could take the arrow keys meant for the list.
  ImGui::ClearActiveID();
  u.key(kKeyDown);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(0));
  // From row 0, three presses go to 1, 2 and 2 again: the selection stops at the last of the three
  // rows and doesn't wrap.
  u.key(kKeyDown);
  u.key(kKeyDown);
  u.key(kKeyDown);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(2));
  u.key(kKeyUp);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(1));
  u.key(kKeyEnter);
  EXPECT_EQ(u.w.page, VaultPage::ItemView);
  ASSERT_TRUE(u.w.selected_item);
  // The opened item is remembered by its id, not by its row number.
  EXPECT_EQ(*u.w.selected_item, u.w.rows.rows[1].id);
  u.key(kKeyEscape);
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
}

TEST(VaultWindow, TheListIsFilteredAndSortedOnlyWhenSomethingChanged) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  u.frames(2);
  const uint64_t rebuilds = u.w.rows_rebuilds;
  u.frames(10);
  EXPECT_EQ(u.w.rows_rebuilds, rebuilds);
  // The text is set without any key press, so the list must notice the difference when a frame is
  // drawn. Three frames then cost one rebuild, not three.
  u.w.search_text.assign("ma");
  u.frames(3);
  EXPECT_EQ(u.w.rows_rebuilds, rebuilds + 1);
}

}  // namespace
}  // namespace zeppik::vault
