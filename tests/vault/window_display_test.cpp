// The vault window in the real shell under a private Xvfb: every page drawn in turn and saved as a PNG in the
// build folder to look at.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/shell.h"
#include "src/ui/theme.h"
#include "src/vault/window/vault_window.h"
#include "support/shell_options.h"
#include "support/xvfb.h"
#include "tests/vault/vault_test_util.h"

// Walks the vault window through a list of stages inside the running shell and saves one picture
// of each. The test builds a vault folder in a temporary directory and a list of stages, then
// hands both to an app whose ui_pass counts passes. The pass count decides when a stage's state is
// set, when the page is scrolled and when the picture is taken. Window state, app side and list of
// saved paths belong to the test and are shared by reference, so they must outlive the shell's
// run. Stages build on what earlier ones left, so their order matters.
extern char** environ;

namespace zeppik::vault {
namespace {

using Xvfb = zeppik::testing_support::XvfbEnvironment;
// Registered during static initialisation, so the X server is set up before the first test runs;
// gtest takes ownership of the object and deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

using namespace testing;

// Runs a tool and waits for it (ten seconds at most); its standard output in `out` when asked for.
bool run_tool(std::vector<std::string> args, std::string* out = nullptr) {
  // The pointers lead into the strings of args, which is taken by value for that reason; args must
  // not change until the spawn is done. The list ends with a null, as the spawn call requires.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fd[2];
  if (::pipe(pipe_fd) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // In the child the pipe's write end becomes standard output, and the read end, which the child
  // has no use for, is closed.
  posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
  posix_spawn_file_actions_addclose(&fa, pipe_fd[0]);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
  // Once the child is started the parent closes its own write end too: a read reports the end of
  // the output only when no writer is left, so the loop below would otherwise hang.
  posix_spawn_file_actions_destroy(&fa);
  ::close(pipe_fd[1]);
  std::string got;
  char buf[256];
  // The output is drained before the wait, because a child that fills the pipe blocks until
  // somebody reads and would never exit.
  for (ssize_t n; started && (n = ::read(pipe_fd[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fd[0]);
  if (!started) return false;
  int status = 0;
  // With WNOHANG the call returns 0 while the child still runs, so this is 1,000 polls 10 ms
  // apart. A child that outlasts them is killed and then waited for, which leaves no zombie.
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      if (out) *out = got;
      // The output is handed over even when the tool exits with an error; success needs a normal
      // exit with status 0, so death by a signal counts as failure.
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

// One picture: set runs once and changes the state the window is drawn from, and name becomes part
// of the file name. What set doesn't touch stays as the stage before left it.
struct Stage {
  std::string name;
  std::function<void()> set;
  int wheel = 0;  // mouse-wheel steps down over the window before the picture (a long page's lower part)
};

class VaultWindowApp : public App {
 public:
  // The shell owns the app, so the saved paths go into a vector of the test's that can still be
  // read after the run.
  VaultWindowApp(VaultWindowState& w, VaultAppSide& side, std::vector<Stage> stages, std::vector<std::string>* shots)
      : w_(w), side_(side), stages_(std::move(stages)), shots_(shots) {}

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    const int stage = pass_ / kPassesPerStage;
    // Past the last stage nothing more is drawn; the root window is asked to close, which ends the
    // run.
    if (stage >= static_cast<int>(stages_.size())) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    // pass_ is raised before use, so the first stage is set on pass 1. The second covers passes 14
    // to 27: set on 15, scrolled on 18, its picture taken on 26.
    if (pass_ % kPassesPerStage == 1) stages_[static_cast<std::size_t>(stage)].set();
    if (w_.job) {
      // Let each stage's job finish before the picture.
      while (w_.job && w_.job->receiver->empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      apply_vault_job_result(w_);
    }
    // Drawn after the stage's state and any job result are in place, so the page already shows
    // them in this pass.
    show_vault_viewport(ctx, w_, side_);
    const Stage& now = stages_[static_cast<std::size_t>(stage)];
    if (now.wheel > 0 && pass_ % kPassesPerStage == 4) {
      std::string ids;
      run_tool({"xdotool", "search", "--name", "^Zeppik Vault$"}, &ids);
      // The search prints one window id per line and the first is taken. Without a match the text
      // is empty, and the steps that need a window are skipped.
      const std::string id = ids.substr(0, ids.find('\n'));
      if (!id.empty()) {
        run_tool({"xdotool", "mousemove", "--window", id, "300", "300"});
        // Button 5 is the wheel turned down under X. It goes to the window under the pointer,
        // hence the move into the vault window first.
        run_tool({"xdotool", "click", "--repeat", std::to_string(now.wheel), "5"});
      }
    }
    // Two passes before the stage ends, so the page has had eleven passes since its state was set
    // and eight since any scrolling.
    if (pass_ % kPassesPerStage == kPassesPerStage - 2) {
      const std::string path =
          std::string(ZEPPIK_SHOT_DIR) + "/vault_window_" + stages_[static_cast<std::size_t>(stage)].name + ".png";
      std::string ids;
      run_tool({"xdotool", "search", "--name", "^Zeppik Vault$"}, &ids);
      const std::string id = ids.substr(0, ids.find('\n'));
      if (!id.empty() && run_tool({"import", "-display", Xvfb::display_, "-window", id, path})) shots_->push_back(path);
    }
    // Stages advance by passes and not by time, so without this request an idle window would stop
    // drawing and the run would stall.
    ctx.request_repaint();
  }

 private:
  static constexpr int kPassesPerStage = 14;
  VaultWindowState& w_;
  VaultAppSide& side_;
  std::vector<Stage> stages_;
  std::vector<std::string>* shots_;
  int pass_ = 0;
};

TEST(VaultWindowDisplay, EveryPageIsDrawn) {
  // No display name means there is no server to draw on, so the test is skipped and not failed.
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  TempDir dir;
  auto system = std::make_shared<FakeSystem>();
  VaultWindowState w{VaultContext{vault_folder(dir.path() / "Vault"), system, kTestCost, &system_random()}};
  std::filesystem::create_directories(dir.path() / "Vault");
  std::vector<std::string> notes = {"gate code 4411", "buy milk on the way home",
                                    "the long note about the storage unit: door code 2291, key under the mat"};
  bool signin = false;
  VaultAppSide side;
  side.notes = &notes;
  side.signin = &signin;
  side.now = 1700000000;
  w.window_open = true;

  // Later stages pick items by index: 0 is the login on the item and editor pages, 1 is the secure
  // note.
  std::vector<VaultItem> items;
  items.push_back(make_item("Bank of Example", "hunter2-bank", VaultItemKind::Login, "ann@example.com",
                            "https://bank.example/login"));
  items.back().tags.assign("money, work");
  items.back().notes.assign("Security question: first pet");
  items.push_back(make_item("Wifi at home", "", VaultItemKind::SecureNote));
  items.back().notes.assign("Network: Lantern\nPassword: violet-river-42");
  items.push_back(make_item("Maps API", "AIza-demo-key", VaultItemKind::ApiKey, "project-7"));
  items.push_back(make_item("alpha mail", "pw", VaultItemKind::Login, ""));
  // Filled when the vault is written in door_unlock and used again in restore_checked, so it must
  // live outside both stages.
  RecoveryKey rk;
  UnlockedVault made;
  auto open_it = [&] {
    auto v = unlock_with_secret(w.ctx.store, SlotSecret::of_passphrase(kPass));
    if (v) w.vault = std::move(*v);
  };
  // The status line a sign-in's outcome leaves, as the per-frame step sets it.
  auto show_outcome = [&](uint8_t outcome) {
    // State 3 becomes notice kind 0, the kind the refused unlock below also uses; other states
    // become kind 1.
    const SignInShown shown = sign_in_outcome_text(outcome, false);
    set_notice(w, shown.state == 3 ? 0 : 1, shown.text);
  };
  std::vector<Stage> stages = {
      {"door_new", [&] { w.page = VaultPage::Door; }},
      {"create",
       [&] {
         // The confirmation stops short of the passphrase, so the page is drawn with two entries
         // that differ.
         w.page = VaultPage::Create;
         w.passphrase_input.assign("lantern quiet");
         w.confirm_input.assign("lantern");
       }},
      {"new_recovery_key",
       [&] {
         // The job's function is called directly, so no job is left pending; std::get throws if it
         // returned anything but a prepared vault.
         auto r = create_vault_job(w.ctx, SecretText("lantern quiet harbour 42"));
         w.prepared = std::move(std::get<job::Prepared>(r).payload);
         w.confirm_groups = {2, 7};
         w.group_inputs[0].assign("abcde");
         w.group_inputs[1].assign("x");
         w.page = VaultPage::NewRecoveryKey;
       }},
      {"door_unlock",
       [&] {
         // The prepared vault and typed secrets go before a vault under kPass is written; the
         // stages from here on use that one.
         w.prepared.reset();
         forget_secret_fields(w);
         made = make_vault_on_disk(w.ctx.store, items, kPass, &rk);
         w.page = VaultPage::Door;
         set_notice(w, 0, "That doesn't unlock this vault.");
       }},
      {"recovery_unlock",
       [&] {
         w.notice.reset();
         w.page = VaultPage::RecoveryUnlock;
       }},
      {"list",
       [&] {
         open_it();
         w.page = VaultPage::ItemList;
       }},
      {"list_dark",
       [&] {
         // The dark look lasts until item_login sets it back to Light.
         side.appearance = static_cast<uint8_t>(Appearance::Dark);
         w.highlighted_row = 1;
       }},
      {"item_login",
       [&] {
         side.appearance = static_cast<uint8_t>(Appearance::Light);
         w.selected_item = w.vault->items[0].id;
         w.page = VaultPage::ItemView;
         copy_secret(w, "hunter2-bank");
         set_notice(w, 1, kCopiedNotice);
       }},
      {"signin_started",
       [&] { set_notice(w, 1, "Signing in: the website's opening in your browser."); }},
      {"signin_typed", [&] { show_outcome(10); }},
      {"signin_focus_moved", [&] { show_outcome(11); }},
      {"signin_no_browser", [&] { show_outcome(8); }},
      {"item_note",
       [&] {
         // The page is still ItemView from item_login; just the selection changes, with the delete
         // question open over it.
         w.notice.reset();
         w.selected_item = w.vault->items[1].id;
         w.delete_confirm_open = true;
       }},
      {"editor",
       [&] {
         w.delete_confirm_open = false;
         // The draft is a copy, so the new password makes it differ from the stored item without
         // touching the vault.
         w.editor_draft = w.vault->items[0];
         w.editor_draft->password.assign("Tr0ub4dor&3-horse");
         w.editor_is_new = false;
         w.page = VaultPage::ItemEditor;
       }},
      {"editor_new_note",
       [&] {
         VaultItem n;
         n.kind = VaultItemKind::SecureNote;
         w.editor_draft = n;
         w.editor_is_new = true;
       }},
      // Asked for in the chat: a new login with its site, and the list on a search.
      {"editor_new_login_from_chat", [&] { new_login_from_chat(w, "bank"); }},
      {"list_search_from_chat",
       [&] {
         w.editor_draft.reset();
         search_from_chat(w, "bank");
       }},
      {"settings",
       [&] {
         w.search_text.assign("");
         w.editor_draft.reset();
         w.page = VaultPage::Settings;
       }},
      {"settings_unlocking",
       [&] { w.current_passphrase_input.assign("plum"); },
       12},
      {"settings_device_on",
       [&] {
         // The same random secret goes into the fake keyring and into a slot of the vault file.
         // The account name is made from vault id and device id, and door_device_unlocked relies
         // on the pair matching.
         DeviceKey dk;
         system_random().fill(dk.id.data(), dk.id.size());
         system_random().fill(dk.secret.data(), 32);
         system->keychain[device_key_account(w.vault->header.vault_id, dk.id)] = dk.secret;
         ASSERT_TRUE(add_device_slot(w.ctx.store, *w.vault, dk, system_random()).ok());
         set_notice(w, 1, "Unlock on this device is on for this computer. Your passphrase and recovery key still work.");
       },
       12},
      {"door_device",
       [&] {
         lock_vault(w, std::nullopt);
         w.notice.reset();
         w.page = VaultPage::Door;
       }},
      {"door_device_unlocked",
       [&] {
         // Unlocking on this device with the key the (fake) keyring keeps opens the vault.
         auto h = read_vault_header(w.ctx.store);
         // Two checks: that the read worked, and that it found a header. A failed ASSERT here
         // leaves just this lambda, so the remaining stages still run.
         ASSERT_TRUE(h && *h);
         for (const auto& slot : (*h)->slots)
           if (slot.kind == KeySlotKind::Device) start_touch_id_unlock(w, (*h)->vault_id, slot.id);
         ASSERT_TRUE(w.job) << "the file has a device slot";
       }},
      {"change_passphrase", [&] { w.page = VaultPage::ChangePassphrase; }},
      {"new_keys", [&] { w.page = VaultPage::NewKeys; }},
      {"check_recovery_key", [&] { w.page = VaultPage::CheckRecoveryKey; }},
      {"move_notes",
       [&] {
         w.page = VaultPage::MoveNotes;
         set_note_ticked(w, notes[0], true);
       }},
      {"move_notes_done", [&] { w.moved_notes = {notes[0]}; }},
      {"restore_choose",
       [&] {
         w.moved_notes.clear();
         // Copied before the last item is removed, since the save takes the old list beside the
         // changed one.
         std::vector<VaultItem> before = w.vault->items;
         w.vault->items.pop_back();
         save_items_now(w, before);  // keeps a snapshot
         w.page = VaultPage::Restore;
       }},
      {"restore_checked",
       [&] {
         // The current vault file stands in for the backup: its bytes are opened with the recovery
         // key, and the path below is just text for the page.
         auto bytes = read_vault_file(w.ctx.store);
         auto o = open_vault(**bytes, SlotSecret::of_recovery(rk));
         w.chosen_backup = ChosenBackup{"/media/usb/Zeppik Vault Backup 2026-03-05.zpk", **bytes};
         w.checked_backup = CheckedBackup{**bytes, std::move(*o), 1};
       }},
      {"door_cannot_open",
       [&] {
         lock_vault(w, std::nullopt);
         w.notice.reset();
         // Cut to 40 bytes, the file can no longer be opened as a vault. This has to be the last
         // stage, as the ones before need the file whole.
         std::filesystem::resize_file(dir.path() / "Vault" / "vault.zpk", 40);
         w.page = VaultPage::Door;
       }},
  };
  std::vector<std::string> shots;
  NativeOptions opts = testing_support::test_shell_options(Vec2{1200, 700});
  opts.fonts = ui::app_window_fonts();
  // Counted before the list is moved into the app; afterwards stages could no longer be relied on
  // for the comparison below.
  const std::size_t count = stages.size();
  const RunResult r = run_native("Zeppik", opts, [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> {
    return std::unique_ptr<App>(new VaultWindowApp(w, side, std::move(stages), &shots));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // A path is recorded only when the capture tool succeeded, so a window that wasn't found or a
  // failed capture shows up here as a missing picture.
  EXPECT_EQ(shots.size(), count);
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::vault
