// The vault window driven as a user would, in a headless toolkit: restore, moving notes, the page graph and
// website sign-in.
#include "tests/vault/window_fixture.h"

#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

namespace zeppik::vault {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// Restore

TEST(VaultWindow, RestoreFromAFileAsItIsAndFromASnapshotUnderNewKeys) {
  VaultUi u;
  RecoveryKey rk;
  // The recovery key is handed out through rk, because the second half of the test opens a
  // snapshot with it.
  UnlockedVault v = make_vault_on_disk(u.store(), three_items(), kPass, &rk);
  const auto backup = u.dir.path() / "backup.zpk";
  // The call returns an error when there is one, so false means that the backup was written.
  ASSERT_FALSE(back_up_vault(u.store(), v, backup));
  // With the vault file gone the folder counts as having no vault, and the backup beside it is the
  // only copy left.
  std::filesystem::remove(u.dir.path() / "Vault" / "vault.zpk");

  // From a file the chooser gave, with its passphrase; no vault here, so no tick is needed.
  u.system->chooser_answer = backup.string();
  u.frame();
  ASSERT_TRUE(u.click("Restore from a backup..."));
  ASSERT_EQ(u.w.page, VaultPage::Restore);
  ASSERT_TRUE(u.click("Choose a backup file..."));
  u.finish();
  ASSERT_TRUE(u.w.chosen_backup);
  u.w.passphrase_input.assign(kPass);
  // Checking opens the backup in a job and keeps the opened vault in checked_backup; the folder
  // isn't changed until Restore is pressed.
  ASSERT_TRUE(u.click("Check the backup"));
  u.finish();
  ASSERT_TRUE(u.w.checked_backup);
  // No finish is needed here: a restore that keeps its keys is done within the click, and the list
  // is already open afterwards.
  ASSERT_TRUE(u.click("Restore"));
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
  EXPECT_EQ(notice_text(u.w),
            "Restored. It opens with the passphrase and recovery key it had when the backup was made.");
  ASSERT_TRUE(u.w.vault);
  EXPECT_EQ(u.w.vault->items.size(), 3u);

  // Change it so a snapshot is kept, then restore that snapshot with its recovery key: new keys.
  std::vector<VaultItem> before = u.w.vault->items;
  // The save writes two items over three and keeps the file it replaces, which is the snapshot
  // restored below.
  u.w.vault->items.pop_back();
  ASSERT_TRUE(save_items_now(u.w, before));
  ASSERT_FALSE(list_snapshots(u.store()).empty());
  lock_vault(u.w, std::nullopt);
  u.w.page = VaultPage::Restore;
  // The page was set by hand, so the remembered places belong to an earlier page; they are dropped
  // and the page is drawn once before a button is looked for.
  u.fresh_spots();
  std::string name = list_snapshots(u.store()).front().stem().string();
  // The snapshot's button is labelled with the file's stem less its first six characters.
  name.erase(0, 6);
  ASSERT_TRUE(u.click(name));
  ASSERT_TRUE(u.w.chosen_backup);
  // Makes the check take the recovery key field and not the passphrase, which is what leads to new
  // keys.
  u.w.unlocking_with_recovery_key = true;
  u.w.recovery_key_input.assign(std::string(format_recovery_key(rk).view()));
  ASSERT_TRUE(u.click("Check the backup"));
  u.finish();
  ASSERT_TRUE(u.w.checked_backup);
  EXPECT_FALSE(u.shows("Restore")) << "a backup opened with its recovery key gets new keys";
  u.w.passphrase_input.assign("orchard velvet compass 9");
  u.w.confirm_input.assign("orchard velvet compass 9");
  // The click returns true because the button is on the page; that nothing was started shows in
  // busy() alone.
  ASSERT_TRUE(u.click("Continue"));
  EXPECT_FALSE(u.w.busy()) << "a vault is here: not without the replace tick";
  u.w.replace_current_vault = true;
  ASSERT_TRUE(u.click("Continue"));
  // Read before finish, because the label belongs to the job slot, which is gone once the result
  // is taken.
  EXPECT_STREQ(u.w.job->label, "Restoring with new keys...");
  u.finish();
  // New keys include a new recovery key, so the window goes to the page that shows it before the
  // list.
  EXPECT_EQ(u.w.page, VaultPage::NewRecoveryKey);
}

TEST(VaultWindow, WithoutADesktopChooserTheWindowAsksForAPath) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  // Behaves like the usual fake system except that it reports no file chooser.
  struct NoChooser : ToolkitSystem {
    bool file_chooser_available() override { return false; }
  };
  auto sys = std::make_shared<NoChooser>();
  // Swapped in after the unlock. The window now uses this object, while u.system still points at
  // the earlier one.
  u.w.ctx.system = sys;
  u.w.page = VaultPage::Settings;
  ASSERT_TRUE(u.click("Back up..."));
  EXPECT_FALSE(u.w.busy());
  // Two things in one: the window asks for a typed path, and the value true says the path is for
  // saving.
  ASSERT_TRUE(u.w.typed_chooser_save && *u.w.typed_chooser_save);
  u.w.typed_chooser_path = (u.dir.path() / "typed.zpk").string();
  // With a typed path there is no chooser to wait for, so the file is there as soon as the click
  // is done.
  ASSERT_TRUE(u.click("Save the backup here"));
  EXPECT_TRUE(std::filesystem::exists(u.dir.path() / "typed.zpk")) << notice_text(u.w);
}

// ---------------------------------------------------------------------------------------------------------------
// Moving notes

TEST(VaultWindow, MoveNotesTicksFollowTheirNotesAndOnlyCheckedNotesAreOffered) {
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  // The third note has 61 characters, long enough to show how a title is cut.
  u.notes = {"gate code 4411", "buy milk", std::string(61, 'x')};
  u.w.page = VaultPage::Settings;
  ASSERT_TRUE(u.click("Move..."));
  ASSERT_EQ(u.w.page, VaultPage::MoveNotes);
  EXPECT_TRUE(u.shows("Move 0 into the vault"));
  // A tick is kept by the note's text and not by its position, which is what lets it survive the
  // insertion below.
  set_note_ticked(u.w, "gate code 4411", true);
  EXPECT_TRUE(u.shows("Move 1 into the vault"));
  // A note added in the chat at the front: the tick stays with its note, the new one is unticked.
  u.notes.insert(u.notes.begin(), "new note");
  EXPECT_TRUE(u.shows("Move 1 into the vault"));
  EXPECT_FALSE(note_ticked(u.w, "new note"));
  EXPECT_TRUE(note_ticked(u.w, "gate code 4411"));
  // A second tick, so the button's count goes from 1 to 2 while buy milk and the new note stay
  // behind.
  set_note_ticked(u.w, std::string(61, 'x'), true);
  ASSERT_TRUE(u.click("Move 2 into the vault"));
  EXPECT_EQ(notice_text(u.w), "Moved into the vault.");
  // Moved notes are listed in full, as their text is what later finds them among the ordinary
  // notes for deletion.
  ASSERT_EQ(u.w.moved_notes, (std::vector<std::string>{"gate code 4411", std::string(61, 'x')}));
  ASSERT_EQ(u.w.vault->items.size(), 2u);
  // The 61-character note gets a title of its first 40 characters, while the item's text keeps all
  // 61, so nothing is lost.
  EXPECT_EQ(u.w.vault->items[1].title.size(), 40u);
  EXPECT_EQ(u.w.vault->items[1].notes.size(), 61u);
  EXPECT_EQ(u.w.vault->items[0].kind, VaultItemKind::SecureNote);
  ASSERT_TRUE(u.click("Delete them from the notes"));
  // side.notes points at this vector, so the window removes the two moved notes from it directly
  // and leaves the others in order.
  EXPECT_EQ(u.notes, (std::vector<std::string>{"new note", "buy milk"}));
  // Both notes go in one change: the callback that saves the app's state is counted, and it ran
  // once.
  EXPECT_EQ(u.saves, 1);
  EXPECT_EQ(notice_text(u.w), "Deleted from the ordinary notes.");
}

TEST(VaultWindow, AMoveThatCannotBeReadBackOffersNoDeletion) {
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  u.notes = {"pin 0000"};
  u.w.page = VaultPage::MoveNotes;
  set_note_ticked(u.w, "pin 0000", true);
  // The save works, but the file read back holds another vault's payload.
  u.w.ctx.store.fault = SaveStep::FlushFolder;
  ASSERT_TRUE(u.click("Move 1 into the vault"));
  // (A folder flush failure keeps the new file; the check reads it back fine.)
  EXPECT_EQ(u.w.moved_notes.size(), 1u);
  // Emptied by hand, so that an empty list at the end can be put down to the second move having
  // offered nothing.
  u.w.moved_notes.clear();
  u.w.ctx.store.fault.reset();
  replace_file_elsewhere(u.store());  // replaced elsewhere: the next save fails, nothing is offered
  set_note_ticked(u.w, "pin 0000", true);
  // The save fails, so the note exists nowhere but in the ordinary notes; offering to delete it
  // there would lose it.
  ASSERT_TRUE(u.click("Move 1 into the vault"));
  EXPECT_TRUE(u.w.moved_notes.empty());
  EXPECT_EQ(notice_text(u.w).rfind("Not saved: ", 0), 0u);
}

// ---------------------------------------------------------------------------------------------------------------
// The page graph: every page's links

TEST(VaultWindow, PageGraph) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  // One link: the page to start on, whether the vault must be open, the label to click and the
  // page expected after it. An empty label means that nothing is clicked and the page has to move
  // on by itself.
  struct Step {
    VaultPage from;
    bool open;
    const char* control;
    VaultPage to;
  };
  // The steps run in order on one window. The bytes E2 86 90 are the left arrow in UTF-8, written
  // as escapes and part of the label.
  const Step steps[] = {
      {VaultPage::Door, false, "Forgot your passphrase?", VaultPage::RecoveryUnlock},
      {VaultPage::RecoveryUnlock, false, "Back", VaultPage::Door},
      {VaultPage::Door, false, "Restore from a backup...", VaultPage::Restore},
      {VaultPage::Restore, false, "\xE2\x86\x90 Back", VaultPage::Door},
      {VaultPage::Restore, true, "\xE2\x86\x90 Back", VaultPage::Settings},
      {VaultPage::ItemList, true, "+ New login", VaultPage::ItemList},  // not shown with items: stays
      {VaultPage::Settings, true, "\xE2\x86\x90 All items", VaultPage::ItemList},
      {VaultPage::Settings, true, "Change...", VaultPage::ChangePassphrase},
      {VaultPage::ChangePassphrase, true, "Back", VaultPage::Settings},
      {VaultPage::Settings, true, "Make new keys...", VaultPage::NewKeys},
      {VaultPage::NewKeys, true, "Back", VaultPage::Settings},
      {VaultPage::Settings, true, "Check...", VaultPage::CheckRecoveryKey},
      {VaultPage::CheckRecoveryKey, true, "New keys and recovery key...", VaultPage::NewKeys},
      {VaultPage::CheckRecoveryKey, true, "\xE2\x86\x90 All items", VaultPage::ItemList},
      {VaultPage::Settings, true, "Move...", VaultPage::MoveNotes},
      {VaultPage::MoveNotes, true, "\xE2\x86\x90 Settings", VaultPage::Settings},
      {VaultPage::Settings, true, "Restore...", VaultPage::Restore},
      {VaultPage::ItemView, true, "\xE2\x86\x90 All items", VaultPage::ItemList},
      {VaultPage::ItemView, true, "Edit", VaultPage::ItemEditor},
      {VaultPage::ItemEditor, true, "Cancel", VaultPage::ItemView},
      {VaultPage::NewRecoveryKey, true, "", VaultPage::ItemList},  // no pending key: to the list
      {VaultPage::NewRecoveryKey, false, "", VaultPage::Door},
      {VaultPage::ItemEditor, true, "", VaultPage::ItemList},  // no draft
      {VaultPage::ItemList, true, "Vault settings", VaultPage::Settings},
      {VaultPage::Create, false, "Cancel", VaultPage::Door},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.control) + " from page " + std::to_string(static_cast<int>(s.from)));
    // The lock state is changed only where a step needs the other one, so neighbouring steps share
    // an unlock.
    if (s.open && !u.w.vault) u.unlock();
    if (!s.open && u.w.vault) lock_vault(u.w, std::nullopt);
    // A draft left by an earlier step would make the editor step that expects none stay on its
    // page.
    u.w.editor_draft.reset();
    // These pages need an item to show. The editor step with an empty label is left out on
    // purpose: it tests the editor without a draft.
    if (s.from == VaultPage::ItemView || (s.from == VaultPage::ItemEditor && *s.control)) {
      u.w.selected_item = u.w.vault->items[0].id;
      if (s.from == VaultPage::ItemEditor) u.w.editor_draft = u.w.vault->items[0];
      // Marks the draft as an existing item, which is why Cancel leads back to the item's page and
      // not to the list.
      u.w.editor_is_new = false;
    }
    u.w.page = s.from;
    u.fresh_spots();
    if (*s.control) {
      const bool there = u.click(s.control);
      // A step that stays on its page may name a control that isn't drawn, such as + New login on
      // a list with items, so a missing button is an error just for steps that lead elsewhere.
      if (s.to != s.from) {
        EXPECT_TRUE(there);
      }
    }
    // A page that lacks what it needs moves on while it is drawn, so one more frame runs before
    // the page is compared.
    u.frame();
    EXPECT_EQ(u.w.page, s.to);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Website sign-in's front end

TEST(VaultWindow, SignInPicksTheBestLoginAndAnswersWithTheLinuxTruth) {
  // One good match and three near ones: a longer title, a note of the same name, and a login whose
  // site is plain http.
  std::vector<VaultItem> items;
  items.push_back(make_item("Bank", "pw", VaultItemKind::Login, "ann", "https://www.bank.example/login"));
  items.push_back(make_item("Bank Business", "pw", VaultItemKind::Login, "ann", "https://biz.bank.example"));
  items.push_back(make_item("bank", "", VaultItemKind::SecureNote));
  items.push_back(make_item("Old bank", "pw", VaultItemKind::Login, "", "http://bank.example"));
  // Spaces around the query and its case don't matter, and the exact title wins alone: the other
  // three are not returned beside it.
  EXPECT_EQ(find_logins_for(items, " BANK ").size(), 1u);
  EXPECT_EQ(find_logins_for(items, " BANK ")[0], items[0].id);
  EXPECT_TRUE(find_logins_for(items, "!!!").empty());
  EXPECT_FALSE(sign_in_target_of(items[3])) << "http is never a target";

  VaultUi u;
  make_vault_on_disk(u.store(), items);
  u.unlock();
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  // The button is there and can be pressed while the setting is off, so the test has to look at
  // sign_in to see that nothing began.
  ASSERT_TRUE(u.click("Sign in"));
  EXPECT_FALSE(u.w.sign_in) << "the setting is off";
  // side.signin points at this flag, so the window sees the change without being told.
  u.signin = true;
  ASSERT_TRUE(u.click("Sign in"));
  ASSERT_TRUE(u.w.sign_in);
  // The sign-in works in the background and its result is taken by sign_in_step, so the loop keeps
  // calling it, at most 100 times 5 ms apart.
  for (int i = 0; i < 100 && u.w.sign_in; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sign_in_step(u.w, u.side, true);
  }
  ASSERT_FALSE(u.cards.empty());
  // A card is a state and its text; the last one is the outcome, and 3 is the state given here for
  // a sign-in that failed.
  EXPECT_EQ(u.cards.back().first, 3);
  EXPECT_NE(u.cards.back().second.find("none opened the website"), std::string::npos)
      << "without a desktop to open it on, no browser: " << u.cards.back().second;
}

TEST(VaultWindow, SignInFromTheItemPageFillsTheBrowsersPageAndSaysSo) {
  auto desk = std::make_shared<fakes::FakePlatform>();
  WindowInfo browser;
  browser.owner_pid = 31;
  browser.window_id = 9;
  browser.wm_class = "firefox-esr";
  // The fake desktop reports the browser as the focused window, and its process id, 31, is the key
  // under which its page is found below.
  desk->focused = browser;
  // Fields are addressed by their place in this list: 0 is the email, 1 the password and 2 the
  // button. The checks at the end use the same numbers.
  desk->web_pages[31] = WebPage{"https://www.bank.example/login",
                                {WebField{false, "email", false, "https://www.bank.example/login"},
                                 WebField{false, "password", true, "https://www.bank.example/login"},
                                 WebField{true, "log in", false, "https://www.bank.example/login"}}};
  // Pressing the button swaps in a page with no fields at all, which is the sign that the site has
  // moved on from its form.
  desk->on_press = [](fakes::FakePlatform& f, int32_t pid, std::size_t) {
    f.web_pages[pid] = WebPage{"https://www.bank.example/home", {}};
  };
  VaultUi u;
  // Set before the sign-in is started, so the opening, filling and pressing all go to the fake
  // desktop.
  u.w.ctx.desk = desk;
  make_vault_on_disk(u.store(), {make_item("Bank", "pw9", VaultItemKind::Login, "ann", "https://www.bank.example/login")});
  u.unlock();
  u.signin = true;
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  u.frame();
  ASSERT_TRUE(u.click("Sign in"));
  ASSERT_TRUE(u.w.sign_in);
  ASSERT_FALSE(u.cards.empty());
  // This first card comes with the click itself, before sign_in_step has been called from here.
  EXPECT_EQ(u.cards.back(), std::make_pair(1, std::string("Opening the website and filling in your login.")));
  ASSERT_TRUE(u.click("Sign in"));
  EXPECT_TRUE(u.w.sign_in) << "a second press while one runs starts nothing";
  // Up to 2,000 rounds of 5 ms, at least ten seconds, for the whole opening and filling; the loop
  // ends early once the sign-in is over.
  for (int i = 0; i < 2000 && u.w.sign_in; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sign_in_step(u.w, u.side, true);
  }
  // A list with exactly one address also shows that the second press didn't open the website
  // again.
  EXPECT_EQ(desk->opened, std::vector<std::string>{"https://www.bank.example/login"});
  // The user name went into field 0 and the password into field 1 of process 31, so the two were
  // not swapped.
  EXPECT_EQ(desk->filled[std::make_pair(31, std::size_t{0})], "ann");
  EXPECT_EQ(desk->filled[std::make_pair(31, std::size_t{1})], "pw9");
  // State 2 is the successful end, reported after the page without a form was seen; the window's
  // own notice has kind 1 to match.
  EXPECT_EQ(u.cards.back(), std::make_pair(2, std::string("Signed in: the page moved on from its sign-in form.")));
  ASSERT_TRUE(u.w.notice);
  EXPECT_EQ(u.w.notice->kind, 1);
}

}  // namespace
}  // namespace zeppik::vault
