// The vault window driven as a user would, in a headless toolkit: the editor, deleting, copying and the wiping of
// typed secrets on a lock.
#include "tests/vault/window_fixture.h"

#include <gtest/gtest.h>

namespace zeppik::vault {
namespace {

// Feeds keys, typed text and clicks to the vault window frame by frame, then checks the window's
// state, the vault file read back from disk and what the toolkit still holds in memory. Each test
// makes its own VaultUi and puts a vault on disk before it drives the window. Pages and fields are
// often set directly in u.w to reach a case quickly; the next frame draws from them. Time passes
// by adding seconds to the fake system's clock and calling check_auto_lock, so no test sits out a
// real timeout. Results of background jobs arrive when finish_job is called.
TEST(VaultWindow, EditorChecksSaveAndEscape) {
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  u.key(kKeyN, true);
  ASSERT_EQ(u.w.page, VaultPage::ItemEditor);
  ASSERT_TRUE(u.w.editor_draft);
  EXPECT_TRUE(u.w.editor_is_new);
  u.key(kKeyEscape);
  EXPECT_EQ(u.w.page, VaultPage::ItemList) << "an empty new item leaves by Esc at once";

  // Three spaces make the draft count as edited while its title still counts as missing, so one
  // draft covers both the refused save and the refused Esc.
  u.key(kKeyN, true);
  u.type("   ");  // the title field has the focus
  ASSERT_EQ(u.w.editor_draft->title.view(), "   ");
  u.frame();
  EXPECT_TRUE(u.shows("Save"));
  u.key(kKeyS, true);
  EXPECT_EQ(u.w.page, VaultPage::ItemEditor) << "Give it a title. keeps Ctrl+S from saving";
  u.key(kKeyEscape);
  EXPECT_EQ(u.w.page, VaultPage::ItemEditor) << "an edited draft is never dropped by Esc";

  // 64 KB: exactly 65,536 bytes is accepted, one more is not. (An active field's own text wins over its buffer, so
  // the title field is let go first, as a click elsewhere would.)
  ImGui::ClearActiveID();
  u.w.editor_draft->title.assign("Router");
  u.w.editor_draft->notes.assign(std::string(65537, 'n'));
  u.key(kKeyS, true);
  EXPECT_EQ(u.w.page, VaultPage::ItemEditor);
  u.w.editor_draft->notes.assign(std::string(65536, 'n'));
  u.w.editor_draft->password.assign("old");
  // Generating replaces the old password with one of 20 characters and turns the showing of
  // secrets on; the save further down turns it off again.
  ASSERT_TRUE(u.click("Generate"));
  EXPECT_EQ(u.w.editor_draft->password.size(), 20u);
  EXPECT_TRUE(u.w.show_secrets);
  u.key(kKeyS, true);
  EXPECT_EQ(notice_text(u.w), "Saved.");
  EXPECT_EQ(u.w.page, VaultPage::ItemView);
  ASSERT_EQ(u.w.vault->items.size(), 1u);
  EXPECT_FALSE(u.w.show_secrets);
  // Opened afresh from the file, which proves that the item reached the disk and not just the
  // window's memory.
  auto reopened = unlock_with_secret(u.store(), SlotSecret::of_passphrase(kPass));
  ASSERT_TRUE(reopened);
  ASSERT_EQ(reopened->items.size(), 1u);
  EXPECT_EQ(reopened->items[0].title.view(), "Router");

  // Edit, change nothing: Save is disabled and Esc goes back to the item.
  ASSERT_TRUE(u.click("Edit"));
  EXPECT_EQ(u.w.page, VaultPage::ItemEditor);
  u.key(kKeyS, true);
  EXPECT_EQ(u.w.page, VaultPage::ItemEditor);
  u.key(kKeyEscape);
  EXPECT_EQ(u.w.page, VaultPage::ItemView);
}

TEST(VaultWindow, TheSecureNotesTextIsHiddenInTheEditorAsOnItsPage) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  // Selection is by item id, so the page finds its item without depending on a row number.
  u.w.selected_item = u.w.vault->items[1].id;  // the secure note
  u.w.page = VaultPage::ItemView;
  EXPECT_TRUE(u.shows("Show##notes"));
  ASSERT_TRUE(u.click("Edit"));
  ASSERT_EQ(u.w.page, VaultPage::ItemEditor);
  // The part of a label after ## is not drawn but belongs to the control's id; it tells this
  // button from the item page's Show##notes.
  EXPECT_TRUE(u.shows("Show##note")) << "hidden until shown";
  // Stricter than looking at the page: a masked field would still keep the text in the toolkit's
  // buffers, so the hidden note must not be handed to a field at all.
  EXPECT_FALSE(toolkit_holds("router 1234")) << "the hidden note is in no field";
  ASSERT_TRUE(u.click("Show##note"));
  EXPECT_TRUE(u.w.show_secrets);
}

TEST(VaultWindow, DeleteAsksThenSavesAndTheLastItemLeavesAnEmptyList) {
  VaultUi u;
  make_vault_on_disk(u.store(), {make_item("Only one")});
  u.unlock();
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  // The button with the dots just opens the question; the plain Delete further down is the one
  // that removes the item and saves.
  ASSERT_TRUE(u.click("Delete..."));
  EXPECT_TRUE(u.w.delete_confirm_open);
  u.key(kKeyEscape);
  EXPECT_EQ(u.w.page, VaultPage::ItemView) << "Esc does nothing while the question shows";
  ASSERT_TRUE(u.click("Keep it"));
  EXPECT_FALSE(u.w.delete_confirm_open);
  ASSERT_TRUE(u.click("Delete..."));
  ASSERT_TRUE(u.click("Delete"));
  EXPECT_EQ(notice_text(u.w), "Deleted.");
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
  EXPECT_TRUE(u.w.vault->items.empty());
  // This button is drawn when the list has no items, so it shows that the empty page came up.
  EXPECT_TRUE(u.shows("+ New login"));
  auto reopened = unlock_with_secret(u.store(), SlotSecret::of_passphrase(kPass));
  // A vault without items is still a vault: it must open with its passphrase and hold nothing.
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(reopened->items.empty());
}

TEST(VaultWindow, ADeleteThatCannotBeSavedKeepsTheItem) {
  VaultUi u;
  make_vault_on_disk(u.store(), {make_item("Kept")});
  u.unlock();
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  // Done after the unlock, so the window holds one vault while the disk holds another, and the
  // save has to refuse to overwrite it.
  replace_file_elsewhere(u.store());  // another copy of the program replaced the file meanwhile
  ASSERT_TRUE(u.click("Delete..."));
  ASSERT_TRUE(u.click("Delete"));
  // A find that may match at position 0 alone is a test for the beginning; the reason that follows
  // the prefix is left open.
  EXPECT_EQ(notice_text(u.w).rfind("Not saved: ", 0), 0u) << notice_text(u.w);
  // The item is in the list again after the failed save, so memory doesn't claim a deletion the
  // disk never got.
  EXPECT_EQ(u.w.vault->items.size(), 1u);
  EXPECT_EQ(u.w.page, VaultPage::ItemView);
}

TEST(VaultWindow, CopyShowsTheNoticeAndTheClipboardClearsAfter30Seconds) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  ASSERT_TRUE(u.click("Copy##secret"));
  EXPECT_EQ(u.system->clipboard, std::optional<std::string>("bank-pw"));
  EXPECT_EQ(notice_text(u.w), kCopiedNotice);
  ASSERT_TRUE(u.w.copied);
  EXPECT_NEAR(u.w.copied->clear_at - u.w.clock(), 30, 0.01);
  // At 29 seconds the copy is still there; the 1.5 added below make 30.5, just past the deadline.
  u.system->mono += 29;
  check_auto_lock(u.w);
  EXPECT_TRUE(u.system->clipboard);
  // Marks the window as just used, which keeps the idle time far below the five-minute lock, so it
  // is the copy's own deadline that clears the clipboard.
  u.w.last_use = u.w.clock();
  u.system->mono += 1.5;
  check_auto_lock(u.w);
  EXPECT_FALSE(u.system->clipboard) << "cleared after 30 s";
  EXPECT_NE(notice_text(u.w), kCopiedNotice) << "the notice goes with the copy";
  // Something else copied meanwhile is left alone.
  ASSERT_TRUE(u.click("Copy##user"));
  u.system->clipboard = "my own text";
  // Past the deadline again, but the clipboard no longer holds what the vault put there, so it
  // must not be cleared.
  u.system->mono += 31;
  u.w.last_use = u.w.clock();
  check_auto_lock(u.w);
  EXPECT_EQ(u.system->clipboard, std::optional<std::string>("my own text"));
}

// ---------------------------------------------------------------------------------------------------------------
// Locking and wiping

TEST(VaultWindow, ALockLeavesNoByteOfATypedSecretInTheFieldsOrTheToolkit) {
  // Unusual enough that a match in the toolkit's memory can't come from a label or another field.
  const std::string secret = "Zq7-unique-secret-Wx";
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  u.key(kKeyN, true);
  u.type("Mail");
  // Into the password field, typed.
  u.frame();
  // Two Tabs lead from the title over one field to the password; the check after typing confirms
  // where the text landed.
  u.key(testing::kKeyTab);
  u.key(testing::kKeyTab);
  u.type(secret);
  ASSERT_EQ(u.w.editor_draft->password.view(), secret);
  // Needed as a counterpart: if the search couldn't find the secret even now, not finding it after
  // the lock would prove nothing.
  ASSERT_TRUE(toolkit_holds(secret)) << "the toolkit does hold it while typing";
  u.key(kKeyL, true);
  EXPECT_EQ(u.w.page, VaultPage::Door);
  EXPECT_FALSE(u.w.editor_draft);
  EXPECT_EQ(notice_text(u.w), "Locked. Unsaved changes were discarded.");
  EXPECT_FALSE(toolkit_holds(secret));

  // A lock from outside the window's frame (the auto-lock): the window drops its copies at its next frame.
  u.frames(2);
  u.type(secret);
  ASSERT_TRUE(toolkit_holds(secret));
  ASSERT_EQ(u.w.passphrase_input.view(), secret);
  lock_vault(u.w, "Locked after 5 minutes without use.");
  EXPECT_TRUE(u.w.passphrase_input.empty());
  u.frame();
  EXPECT_FALSE(toolkit_holds(secret));
}

TEST(VaultWindow, CtrlWClosesAndLocksWithoutAWord) {
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  u.key(kKeyW, true);
  // closed gathers the answer of all frames, so the close asked for on the key press survives the
  // frame drawn on its release.
  EXPECT_TRUE(u.closed);
  EXPECT_FALSE(u.w.vault);
  EXPECT_FALSE(u.w.notice);
  EXPECT_EQ(u.w.page, VaultPage::Door);
}

TEST(VaultWindow, AnOpenChooserDoesNotHoldOffTheIdleLock) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  // The chooser waits for the user; a job that waits so does not count as work in progress.
  auto gate = make_channel<int>(1);
  u.w.page = VaultPage::Settings;
  VaultContext c = u.w.ctx;
  // The final true marks the job as one that waits for the user. The job works on its own copy of
  // the context.
  start_vault_job(u.w, "Choose where to save the backup...", [c]() { return choose_backup_destination_job(c); },
                  nullptr, true);
  // One second beyond the 300 of the five-minute limit, with the chooser's job not yet collected.
  u.system->mono += 301;
  check_auto_lock(u.w);
  EXPECT_FALSE(u.w.vault);
  EXPECT_EQ(notice_text(u.w), "Locked after 5 minutes without use.");
}

TEST(VaultWindow, AThreadThatCannotStartIsAFailedJobAndTheVaultComesBack) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  // Takes the place of the function that starts a job's thread and throws the kind of error
  // std::thread gives when the system has no threads left.
  u.w.spawn = [](std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  u.w.page = VaultPage::CheckRecoveryKey;
  // A correctly formatted key is enough for the button to start the check; which key it is doesn't
  // matter, since the job never runs.
  RecoveryKey any;
  u.w.recovery_key_input.assign(std::string(format_recovery_key(any).view()));
  ASSERT_TRUE(u.click("Check"));
  EXPECT_FALSE(u.w.busy());
  ASSERT_TRUE(u.w.vault) << "the vault handed to the job came back";
  EXPECT_EQ(notice_text(u.w).rfind("Couldn't start that just now", 0), 0u) << notice_text(u.w);
}

TEST(VaultWindow, AResultDroppedByALockStillSaysThePassphraseChanged) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  u.w.page = VaultPage::ChangePassphrase;
  u.w.current_passphrase_input.assign(kPass);
  u.w.passphrase_input.assign("orchard velvet compass 9");
  u.w.confirm_input.assign("orchard velvet compass 9");
  ASSERT_TRUE(u.click("Continue"));
  ASSERT_TRUE(u.w.busy());
  EXPECT_FALSE(u.w.vault) << "the job holds the vault";
  // The lock drops the window's job slot, so the receiver is kept here or the answer could no
  // longer be collected.
  auto rx = u.w.job->receiver;
  // Read before the lock and put back with the slot, so the answer counts as one from before the
  // lock.
  const uint64_t started = u.w.epoch;
  lock_vault(u.w, std::nullopt);
  // The job's answer arrives after the lock: keep its slot to read it.
  u.w.job = VaultWindowState::JobSlot{rx, "Changing your passphrase...", started, false};
  ASSERT_TRUE(finish_job(u.w));
  // The vault that the job returns is thrown away, but the file was already rewritten. Without
  // this notice the user would try the old passphrase and be refused.
  EXPECT_EQ(notice_text(u.w),
            "The vault locked, but your passphrase was changed before that: it opens with the new one.");
  EXPECT_FALSE(u.w.vault);
  EXPECT_TRUE(unlock_with_secret(u.store(), SlotSecret::of_passphrase("orchard velvet compass 9")));
}

TEST(VaultWindow, ANewLoginAskedForInTheChatOpensWithItsSiteOnceUnlocked) {
  VaultUi u;
  make_vault_on_disk(u.store());
  // On a locked vault the request is just remembered; sign_in_step picks it up once the vault is
  // open.
  new_login_from_chat(u.w, "bank");
  EXPECT_FALSE(u.w.editor_draft) << "a locked vault opens no editor";
  u.unlock();
  sign_in_step(u.w, u.side, true);
  ASSERT_TRUE(u.w.editor_draft);
  EXPECT_TRUE(u.w.editor_is_new);
  EXPECT_EQ(u.w.page, VaultPage::ItemEditor);
  EXPECT_EQ(u.w.editor_draft->kind, VaultItemKind::Login);
  EXPECT_EQ(u.w.editor_draft->website.view(), "bank");
  // The title is made from the site with its first letter raised: bank becomes Bank.
  EXPECT_EQ(u.w.editor_draft->title.view(), "Bank");
  EXPECT_TRUE(u.w.editor_draft->password.view().empty());
  EXPECT_FALSE(u.w.pending_new_login);
}

TEST(VaultWindow, ASecretAskedForInTheChatOpensTheListOnItsSearch) {
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  search_from_chat(u.w, "alarm");
  EXPECT_EQ(u.w.search_text.view(), "alarm");
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
  lock_vault(u.w, std::nullopt);
  new_login_from_chat(u.w, "bank");
  // The vault was already locked, yet locking again must still clear the waiting request, or the
  // editor would open by surprise at the next unlock.
  lock_vault(u.w, std::nullopt);
  EXPECT_FALSE(u.w.pending_new_login) << "a lock drops a new login still waiting";
}

}  // namespace
}  // namespace zeppik::vault
