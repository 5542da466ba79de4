// The vault window driven as a user would, in a headless toolkit: the page graph, the flows (create, unlock, find,
// view, copy, edit, delete, restore, move notes) and the wiping of typed secrets on a lock.
#include "src/vault/window/vault_window.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "src/base/text.h"
#include "src/ui/widgets.h"
#include "src/vault/recovery.h"
#include "tests/vault/toolkit.h"

namespace zeppik::vault {
namespace {

using namespace std::string_literals;
using testing::finish_job;
using testing::kKeyDown;
using testing::kKeyEnter;
using testing::kKeyEscape;
using testing::kKeyL;
using testing::kKeyN;
using testing::kKeyS;
using testing::kKeyUp;
using testing::kKeyW;
using testing::kPass;
using testing::kTestCost;
using testing::make_item;
using testing::make_vault_on_disk;
using testing::notice_text;
using testing::TempDir;
using testing::Toolkit;
using testing::ToolkitSystem;
using testing::toolkit_holds;

// The window over a temporary Vault folder, at the cheapest key-derivation cost.
struct VaultUi {
  TempDir dir;
  std::shared_ptr<ToolkitSystem> system = std::make_shared<ToolkitSystem>();
  VaultWindowState w{VaultContext{vault_folder(dir.path() / "Vault"), system, kTestCost, &system_random()}};
  Toolkit tk{ImVec2(600, 1500)};
  std::vector<std::string> notes;
  bool signin = false;
  int saves = 0;
  std::vector<std::pair<int, std::string>> cards;
  VaultAppSide side;
  bool closed = false;

  VaultUi() {
    side.notes = &notes;
    side.signin = &signin;
    side.save_state = [this] { ++saves; };
    side.signin_card = [this](int state, std::string_view t) { cards.push_back({state, std::string(t)}); };
    side.say = [](std::string_view) {};
    side.now = 1700000000;
    std::filesystem::create_directories(dir.path() / "Vault");
    w.window_open = true;
  }
  VaultStore store() const { return w.ctx.store; }

  void frame() {
    tk.bare_frame([&] {
      ui::Ui ui(nullptr);
      closed |= vault_window_content(ui, false, w, side);
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::optional<ui::Rect> spot(std::string_view label) { return ui::find_remembered_spot(label); }
  // Clicks the control labelled so (as drawn in the last frame); false when it is not on the page.
  bool click(std::string_view label) {
    frame();
    auto r = spot(label);
    if (!r) return false;
    const ImVec2 at((r->min.x + r->max.x) / 2, (r->min.y + r->max.y) / 2);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    return true;
  }
  // Typing reaches the field that holds the focus (a field takes characters from the frame after it took it).
  void type(std::string_view s) {
    frame();
    ImGui::GetIO().AddInputCharactersUTF8(std::string(s).c_str());
    frame();
  }
  void key(int k, bool ctrl = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeysDown[k] = true;
    frame();
    io.KeysDown[k] = false;
    io.KeyCtrl = false;
    frame();
  }
  void finish() {
    ASSERT_TRUE(finish_job(w));
    frame();
  }
  // Clears the remembered spots so a control that is gone cannot be clicked by its old place.
  void fresh_spots() {
    ui::forget_ui_memory();
    frame();
  }
  bool shows(std::string_view label) {
    fresh_spots();
    return spot(label).has_value();
  }
  // Opens the vault on disk with its passphrase through the door.
  void unlock(std::string_view pass = kPass) {
    frames(2);
    type(pass);
    key(kKeyEnter);
    finish();
  }
};

// Another copy of the program replaced vault.zpk with another vault.
void replace_file_elsewhere(const VaultStore& store) {
  auto nv = create_vault_file(testing::random_id(), 1, {}, kPass, kTestCost, std::nullopt, system_random());
  ASSERT_TRUE(nv.ok());
  std::ofstream out(store.folder / "vault.zpk", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(nv->file.data()), static_cast<std::streamsize>(nv->file.size()));
}

std::vector<VaultItem> three_items() {
  std::vector<VaultItem> items;
  items.push_back(make_item("Bank", "bank-pw", VaultItemKind::Login, "ann", "https://bank.example"));
  items.push_back(make_item("Wifi code", "", VaultItemKind::SecureNote));
  items.back().notes.assign("router 1234");
  items.push_back(make_item("Maps key", "AIza-secret", VaultItemKind::ApiKey, "acct-7"));
  return items;
}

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
  ASSERT_TRUE(u.click("Continue"));
  EXPECT_EQ(notice_text(u.w), "Tick \"I understand\" first (under the beta note).");
  EXPECT_FALSE(u.w.busy());
  u.w.consent_ticked = true;
  ASSERT_TRUE(u.click("Continue"));
  ASSERT_TRUE(u.w.busy());
  EXPECT_STREQ(u.w.job->label, "Creating your vault...");
  EXPECT_TRUE(u.w.passphrase_input.empty()) << "the typed passphrase went into the job";
  u.finish();
  ASSERT_EQ(u.w.page, VaultPage::NewRecoveryKey);
  EXPECT_FALSE(vault_exists(u.store())) << "nothing is written before the key is confirmed";

  // Finish stays disabled until the tick and both groups match.
  SecretText key = format_recovery_key(u.w.prepared->vault.recovery);
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < 11; ++i) groups.push_back(std::string(key.view().substr(i * 6, 5)));
  const auto [a, b] = u.w.confirm_groups;
  u.w.group_inputs[0].assign(" " + base::to_lower(groups[static_cast<std::size_t>(a)]) + " ");
  u.w.group_inputs[1].assign("WRONG");
  ASSERT_TRUE(u.click("Finish"));
  EXPECT_FALSE(u.w.busy());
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
    for (int i = 0; i < 200 && u.w.print_answer; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      collect_print_answer(u.w);
    }
    const std::string key(format_recovery_key(u.w.prepared->vault.recovery).view());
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
  EXPECT_EQ(door_status(u.w).kind, DoorStatus::Kind::Readable);
  const VaultHeader* first = &*door_status(u.w).header;
  u.frames(3);
  EXPECT_EQ(&*door_status(u.w).header, first) << "same size and time: the cached header is used";
  // A damaged file of another size is read again.
  std::filesystem::resize_file(u.dir.path() / "Vault" / "vault.zpk", 40);
  EXPECT_EQ(door_status(u.w).kind, DoorStatus::Kind::CannotOpen);
  ASSERT_TRUE(u.shows("Restore from a backup or an earlier version..."));
  EXPECT_FALSE(u.shows("Create a vault"));
}

TEST(VaultWindow, RecoveryKeyUnlockThenANewPassphraseMakesNewKeys) {
  VaultUi u;
  RecoveryKey rk;
  make_vault_on_disk(u.store(), three_items(), kPass, &rk);
  u.frame();
  ASSERT_TRUE(u.click("Forgot your passphrase?"));
  EXPECT_EQ(u.w.page, VaultPage::RecoveryUnlock);
  u.w.recovery_key_input.assign("12345");
  ASSERT_TRUE(u.click("Check recovery key"));
  EXPECT_FALSE(u.w.busy()) << "a key that does not parse starts nothing";
  EXPECT_FALSE(notice_text(u.w).empty());
  std::string typed = base::to_lower(std::string(format_recovery_key(rk).view()));
  std::replace(typed.begin(), typed.end(), '-', ' ');
  u.w.recovery_key_input.assign(typed);
  ASSERT_TRUE(u.click("Check recovery key"));
  u.finish();
  EXPECT_EQ(u.w.page, VaultPage::RecoveryUnlock) << "the same page, now asking for a new passphrase";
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
  EXPECT_EQ(u.w.kind_filter, 2);
  EXPECT_EQ(u.w.rows.rows.size(), 1u);
  ASSERT_TRUE(u.click("Notes 1"));
  EXPECT_EQ(u.w.kind_filter, 0) << "clicking the selected chip again shows all kinds";

  // Ctrl+F, then typing finds by site and resets the selection to the first row.
  u.key(testing::kKeyF, true);
  u.type("  BANK ");
  EXPECT_EQ(u.w.rows.rows.size(), 1u);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(0));
  u.key(kKeyEscape);
  EXPECT_TRUE(u.w.search_text.empty()) << "Esc empties the focused search";
  EXPECT_EQ(u.w.rows.rows.size(), 3u);

  // Down without a selection selects the first row; Up at the first stays; Return opens.
  u.w.highlighted_row.reset();
  ImGui::ClearActiveID();
  u.key(kKeyDown);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(0));
  u.key(kKeyDown);
  u.key(kKeyDown);
  u.key(kKeyDown);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(2));
  u.key(kKeyUp);
  EXPECT_EQ(u.w.highlighted_row, std::optional<std::size_t>(1));
  u.key(kKeyEnter);
  EXPECT_EQ(u.w.page, VaultPage::ItemView);
  ASSERT_TRUE(u.w.selected_item);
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
  u.w.search_text.assign("ma");
  u.frames(3);
  EXPECT_EQ(u.w.rows_rebuilds, rebuilds + 1);
}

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
  ASSERT_TRUE(u.click("Generate"));
  EXPECT_EQ(u.w.editor_draft->password.size(), 20u);
  EXPECT_TRUE(u.w.show_secrets);
  u.key(kKeyS, true);
  EXPECT_EQ(notice_text(u.w), "Saved.");
  EXPECT_EQ(u.w.page, VaultPage::ItemView);
  ASSERT_EQ(u.w.vault->items.size(), 1u);
  EXPECT_FALSE(u.w.show_secrets);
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
  u.w.selected_item = u.w.vault->items[1].id;  // the secure note
  u.w.page = VaultPage::ItemView;
  EXPECT_TRUE(u.shows("Show##notes"));
  ASSERT_TRUE(u.click("Edit"));
  ASSERT_EQ(u.w.page, VaultPage::ItemEditor);
  EXPECT_TRUE(u.shows("Show##note")) << "hidden until shown";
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
  EXPECT_TRUE(u.shows("+ New login"));
  auto reopened = unlock_with_secret(u.store(), SlotSecret::of_passphrase(kPass));
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(reopened->items.empty());
}

TEST(VaultWindow, ADeleteThatCannotBeSavedKeepsTheItem) {
  VaultUi u;
  make_vault_on_disk(u.store(), {make_item("Kept")});
  u.unlock();
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  replace_file_elsewhere(u.store());  // another copy of the program replaced the file meanwhile
  ASSERT_TRUE(u.click("Delete..."));
  ASSERT_TRUE(u.click("Delete"));
  EXPECT_EQ(notice_text(u.w).rfind("Not saved: ", 0), 0u) << notice_text(u.w);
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
  u.system->mono += 29;
  check_auto_lock(u.w);
  EXPECT_TRUE(u.system->clipboard);
  u.w.last_use = u.w.clock();
  u.system->mono += 1.5;
  check_auto_lock(u.w);
  EXPECT_FALSE(u.system->clipboard) << "cleared after 30 s";
  // Something else copied meanwhile is left alone.
  ASSERT_TRUE(u.click("Copy##user"));
  u.system->clipboard = "my own text";
  u.system->mono += 31;
  u.w.last_use = u.w.clock();
  check_auto_lock(u.w);
  EXPECT_EQ(u.system->clipboard, std::optional<std::string>("my own text"));
}

// ---------------------------------------------------------------------------------------------------------------
// Locking and wiping

TEST(VaultWindow, ALockLeavesNoByteOfATypedSecretInTheFieldsOrTheToolkit) {
  const std::string secret = "Zq7-unique-secret-Wx";
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  u.key(kKeyN, true);
  u.type("Mail");
  // Into the password field, typed.
  u.frame();
  u.key(testing::kKeyTab);
  u.key(testing::kKeyTab);
  u.type(secret);
  ASSERT_EQ(u.w.editor_draft->password.view(), secret);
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
  start_vault_job(u.w, "Choose where to save the backup...", [c]() { return choose_backup_destination_job(c); },
                  nullptr, true);
  u.system->mono += 301;
  check_auto_lock(u.w);
  EXPECT_FALSE(u.w.vault);
  EXPECT_EQ(notice_text(u.w), "Locked after 5 minutes without use.");
}

TEST(VaultWindow, AThreadThatCannotStartIsAFailedJobAndTheVaultComesBack) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  u.w.spawn = [](std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  u.w.page = VaultPage::CheckRecoveryKey;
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
  auto rx = u.w.job->receiver;
  const uint64_t started = u.w.epoch;
  lock_vault(u.w, std::nullopt);
  // The job's answer arrives after the lock: keep its slot to read it.
  u.w.job = VaultWindowState::JobSlot{rx, "Changing your passphrase...", started, false};
  ASSERT_TRUE(finish_job(u.w));
  EXPECT_EQ(notice_text(u.w),
            "The vault locked, but your passphrase was changed before that: it opens with the new one.");
  EXPECT_FALSE(u.w.vault);
  EXPECT_TRUE(unlock_with_secret(u.store(), SlotSecret::of_passphrase("orchard velvet compass 9")));
}

// ---------------------------------------------------------------------------------------------------------------
// Restore

TEST(VaultWindow, RestoreFromAFileAsItIsAndFromASnapshotUnderNewKeys) {
  VaultUi u;
  RecoveryKey rk;
  UnlockedVault v = make_vault_on_disk(u.store(), three_items(), kPass, &rk);
  const auto backup = u.dir.path() / "backup.zpk";
  ASSERT_FALSE(back_up_vault(u.store(), v, backup));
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
  ASSERT_TRUE(u.click("Check the backup"));
  u.finish();
  ASSERT_TRUE(u.w.checked_backup);
  ASSERT_TRUE(u.click("Restore"));
  EXPECT_EQ(u.w.page, VaultPage::ItemList);
  EXPECT_EQ(notice_text(u.w),
            "Restored. It opens with the passphrase and recovery key it had when the backup was made.");
  ASSERT_TRUE(u.w.vault);
  EXPECT_EQ(u.w.vault->items.size(), 3u);

  // Change it so a snapshot is kept, then restore that snapshot with its recovery key: new keys.
  std::vector<VaultItem> before = u.w.vault->items;
  u.w.vault->items.pop_back();
  ASSERT_TRUE(save_items_now(u.w, before));
  ASSERT_FALSE(list_snapshots(u.store()).empty());
  lock_vault(u.w, std::nullopt);
  u.w.page = VaultPage::Restore;
  u.fresh_spots();
  std::string name = list_snapshots(u.store()).front().stem().string();
  name.erase(0, 6);
  ASSERT_TRUE(u.click(name));
  ASSERT_TRUE(u.w.chosen_backup);
  u.w.unlocking_with_recovery_key = true;
  u.w.recovery_key_input.assign(std::string(format_recovery_key(rk).view()));
  ASSERT_TRUE(u.click("Check the backup"));
  u.finish();
  ASSERT_TRUE(u.w.checked_backup);
  EXPECT_FALSE(u.shows("Restore")) << "a backup opened with its recovery key gets new keys";
  u.w.passphrase_input.assign("orchard velvet compass 9");
  u.w.confirm_input.assign("orchard velvet compass 9");
  ASSERT_TRUE(u.click("Continue"));
  EXPECT_FALSE(u.w.busy()) << "a vault is here: not without the replace tick";
  u.w.replace_current_vault = true;
  ASSERT_TRUE(u.click("Continue"));
  EXPECT_STREQ(u.w.job->label, "Restoring with new keys...");
  u.finish();
  EXPECT_EQ(u.w.page, VaultPage::NewRecoveryKey);
}

TEST(VaultWindow, WithoutADesktopChooserTheWindowAsksForAPath) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  u.unlock();
  struct NoChooser : ToolkitSystem {
    bool file_chooser_available() override { return false; }
  };
  auto sys = std::make_shared<NoChooser>();
  u.w.ctx.system = sys;
  u.w.page = VaultPage::Settings;
  ASSERT_TRUE(u.click("Back up..."));
  EXPECT_FALSE(u.w.busy());
  ASSERT_TRUE(u.w.typed_chooser_save && *u.w.typed_chooser_save);
  u.w.typed_chooser_path = (u.dir.path() / "typed.zpk").string();
  ASSERT_TRUE(u.click("Save the backup here"));
  EXPECT_TRUE(std::filesystem::exists(u.dir.path() / "typed.zpk")) << notice_text(u.w);
}

// ---------------------------------------------------------------------------------------------------------------
// Moving notes

TEST(VaultWindow, MoveNotesTicksFollowTheirNotesAndOnlyCheckedNotesAreOffered) {
  VaultUi u;
  make_vault_on_disk(u.store());
  u.unlock();
  u.notes = {"gate code 4411", "buy milk", std::string(61, 'x')};
  u.w.page = VaultPage::Settings;
  ASSERT_TRUE(u.click("Move..."));
  ASSERT_EQ(u.w.page, VaultPage::MoveNotes);
  EXPECT_TRUE(u.shows("Move 0 into the vault"));
  set_note_ticked(u.w, "gate code 4411", true);
  EXPECT_TRUE(u.shows("Move 1 into the vault"));
  // A note added in the chat at the front: the tick stays with its note, the new one is unticked.
  u.notes.insert(u.notes.begin(), "new note");
  EXPECT_TRUE(u.shows("Move 1 into the vault"));
  EXPECT_FALSE(note_ticked(u.w, "new note"));
  EXPECT_TRUE(note_ticked(u.w, "gate code 4411"));
  set_note_ticked(u.w, std::string(61, 'x'), true);
  ASSERT_TRUE(u.click("Move 2 into the vault"));
  EXPECT_EQ(notice_text(u.w), "Moved into the vault.");
  ASSERT_EQ(u.w.moved_notes, (std::vector<std::string>{"gate code 4411", std::string(61, 'x')}));
  ASSERT_EQ(u.w.vault->items.size(), 2u);
  EXPECT_EQ(u.w.vault->items[1].title.size(), 40u);
  EXPECT_EQ(u.w.vault->items[1].notes.size(), 61u);
  EXPECT_EQ(u.w.vault->items[0].kind, VaultItemKind::SecureNote);
  ASSERT_TRUE(u.click("Delete them from the notes"));
  EXPECT_EQ(u.notes, (std::vector<std::string>{"new note", "buy milk"}));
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
  u.w.moved_notes.clear();
  u.w.ctx.store.fault.reset();
  replace_file_elsewhere(u.store());  // replaced elsewhere: the next save fails, nothing is offered
  set_note_ticked(u.w, "pin 0000", true);
  ASSERT_TRUE(u.click("Move 1 into the vault"));
  EXPECT_TRUE(u.w.moved_notes.empty());
  EXPECT_EQ(notice_text(u.w).rfind("Not saved: ", 0), 0u);
}

// ---------------------------------------------------------------------------------------------------------------
// The page graph: every page's links

TEST(VaultWindow, PageGraph) {
  VaultUi u;
  make_vault_on_disk(u.store(), three_items());
  struct Step {
    VaultPage from;
    bool open;
    const char* control;
    VaultPage to;
  };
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
    if (s.open && !u.w.vault) u.unlock();
    if (!s.open && u.w.vault) lock_vault(u.w, std::nullopt);
    u.w.editor_draft.reset();
    if (s.from == VaultPage::ItemView || (s.from == VaultPage::ItemEditor && *s.control)) {
      u.w.selected_item = u.w.vault->items[0].id;
      if (s.from == VaultPage::ItemEditor) u.w.editor_draft = u.w.vault->items[0];
      u.w.editor_is_new = false;
    }
    u.w.page = s.from;
    u.fresh_spots();
    if (*s.control) {
      const bool there = u.click(s.control);
      if (s.to != s.from) {
        EXPECT_TRUE(there);
      }
    }
    u.frame();
    EXPECT_EQ(u.w.page, s.to);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Website sign-in's front end

TEST(VaultWindow, SignInPicksTheBestLoginAndAnswersWithTheLinuxTruth) {
  std::vector<VaultItem> items;
  items.push_back(make_item("Bank", "pw", VaultItemKind::Login, "ann", "https://www.bank.example/login"));
  items.push_back(make_item("Bank Business", "pw", VaultItemKind::Login, "ann", "https://biz.bank.example"));
  items.push_back(make_item("bank", "", VaultItemKind::SecureNote));
  items.push_back(make_item("Old bank", "pw", VaultItemKind::Login, "", "http://bank.example"));
  EXPECT_EQ(find_logins_for(items, " BANK ").size(), 1u);
  EXPECT_EQ(find_logins_for(items, " BANK ")[0], items[0].id);
  EXPECT_TRUE(find_logins_for(items, "!!!").empty());
  EXPECT_FALSE(sign_in_target_of(items[3])) << "http is never a target";

  VaultUi u;
  make_vault_on_disk(u.store(), items);
  u.unlock();
  u.w.selected_item = u.w.vault->items[0].id;
  u.w.page = VaultPage::ItemView;
  ASSERT_TRUE(u.click("Sign in"));
  EXPECT_FALSE(u.w.sign_in) << "the setting is off";
  u.signin = true;
  ASSERT_TRUE(u.click("Sign in"));
  ASSERT_TRUE(u.w.sign_in);
  for (int i = 0; i < 100 && u.w.sign_in; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sign_in_step(u.w, u.side, true);
  }
  ASSERT_FALSE(u.cards.empty());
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
  desk->focused = browser;
  desk->web_pages[31] = WebPage{"https://www.bank.example/login",
                                {WebField{false, "email", false, "https://www.bank.example/login"},
                                 WebField{false, "password", true, "https://www.bank.example/login"},
                                 WebField{true, "log in", false, "https://www.bank.example/login"}}};
  desk->on_press = [](fakes::FakePlatform& f, int32_t pid, std::size_t) {
    f.web_pages[pid] = WebPage{"https://www.bank.example/home", {}};
  };
  VaultUi u;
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
  EXPECT_EQ(u.cards.back(), std::make_pair(1, std::string("Opening the website and filling in your login.")));
  ASSERT_TRUE(u.click("Sign in"));
  EXPECT_TRUE(u.w.sign_in) << "a second press while one runs starts nothing";
  for (int i = 0; i < 2000 && u.w.sign_in; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sign_in_step(u.w, u.side, true);
  }
  EXPECT_EQ(desk->opened, std::vector<std::string>{"https://www.bank.example/login"});
  EXPECT_EQ(desk->filled[std::make_pair(31, std::size_t{0})], "ann");
  EXPECT_EQ(desk->filled[std::make_pair(31, std::size_t{1})], "pw9");
  EXPECT_EQ(u.cards.back(), std::make_pair(2, std::string("Signed in: the page moved on from its sign-in form.")));
  ASSERT_TRUE(u.w.notice);
  EXPECT_EQ(u.w.notice->kind, 1);
}

}  // namespace
}  // namespace zeppik::vault
