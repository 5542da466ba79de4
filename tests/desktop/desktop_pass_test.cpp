/*
 * Drives the desktop side of the application one logic pass at a time, against a fake platform and
 * a fake host, with its folders in a temporary directory. A test sets what the platform will
 * report, such as key presses, a missing tray or keys already taken, runs a pass, and then reads
 * the application's state, the lines said and the commands the host received. Menu actions and the
 * settings switch are also called directly, without a pass. Most tests run one pass first, because
 * the menu does not exist until a pass has built it.
 */
#include "src/app/desktop_pass.h"
#include "src/app/desktop_ops.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/desktop/files.h"
#include "src/desktop/login_item.h"
#include "support/temp_dir.h"
#include "tests/app/fake_host.h"
#include "src/app/app_window_state.h"
#include "src/online/state.h"

namespace zeppik {
namespace {

using desktop::MenuAction;
using desktop::MenuKind;

// The order of the members matters: start() uses the directory, the platform and the host, so they
// are declared before the state it builds, and the reference comes after the pointer it is bound
// through.
struct DesktopPass : ::testing::Test {
  zeppik::testing::TempDir dir;
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  zeppik::testing::FakeHost host;
  std::unique_ptr<AppState> owned = start();
  AppState& app = *owned;

  // Folders and the running program's path are set first, so that the state is built on a platform
  // that already points into the temporary directory.
  std::unique_ptr<AppState> start() {
    platform->use_folders_under(dir.path());
    platform->app_paths[platform->pid] = "/usr/bin/zeppik";
    return build_app_state(platform, host.wall_now(), host.now());
  }
  void pass() { desktop_logic_pass(app, host, nullptr); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : transcript(app)) out.push_back(l.text);
    return out;
  }
  // Looks in the transcript first, then at the bubble, as a line may be showing without being in
  // the transcript. The whole line must match.
  bool said(std::string_view line) const {
    for (const auto& l : lines())
      if (l == line) return true;
    return app.say.bubble_line && *app.say.bubble_line == line;
  }
  // Counts over all the commands the fake host holds, not just those of the last pass, and leaves
  // out other windows than the root one.
  int visible_commands(bool visible) const {
    int n = 0;
    for (const auto& [id, c] : host.commands)
      if (id == kRootViewportId && c.kind == ViewportCommand::Kind::Visible && c.flag == visible) ++n;
    return n;
  }
};

// The second pass is there to show that the keys are not grabbed again. The icon is 44 by 44
// pixels of four bytes, 7744 in all.
TEST_F(DesktopPass, BuildsOnceTakesTheKeysAndShowsTheIcon) {
  pass();
  pass();
  ASSERT_TRUE(app.desktop->menu.has_value());
  EXPECT_EQ(platform->hot_key_grabs, 1);
  ASSERT_GE(platform->tray_icons.size(), 1u);
  EXPECT_EQ(platform->tray_icons[0].size(), 44u * 44u * 4u);
  EXPECT_NE(desktop::find_row(*app.desktop->menu, desktop::RowRole::news), nullptr) << "What's new is in the menu";
}

// The fake's list names the keys that could not be had. Two passes run and the matching lines are
// counted, so a notice repeated on each pass would give 2.
TEST_F(DesktopPass, KeysHeldByAnotherProgramAreSaidOnce) {
  platform->hot_key_grab = std::vector<std::string>{"Ctrl+Alt+M"};
  pass();
  pass();
  int n = 0;
  for (const auto& l : lines()) n += l.find("Ctrl+Alt+M is taken by another program") != std::string::npos;
  EXPECT_EQ(n, 1);
}

TEST_F(DesktopPass, MuteKeyTwice) {
  pass();
  ASSERT_TRUE(app.block.sound);
  // Presses are set anew before each pass, one press for one toggle. The menu's check mark is read
  // right after the same pass, so it has to follow the sound without waiting for another.
  platform->hot_key_presses = {HotKey::mute};
  pass();
  EXPECT_FALSE(app.block.sound);
  EXPECT_EQ(app.say.bubble_line, std::optional<std::string>(std::string(kMutedLine)));
  EXPECT_GE(platform->speech_stops, 1);
  EXPECT_TRUE(desktop::find_row(*app.desktop->menu, desktop::RowRole::mute)->checked);
  platform->hot_key_presses = {HotKey::mute};
  pass();
  EXPECT_TRUE(app.block.sound);
  EXPECT_EQ(app.say.bubble_line, std::optional<std::string>(std::string(kUnmutedLine)));
  EXPECT_FALSE(desktop::find_row(*app.desktop->menu, desktop::RowRole::mute)->checked);
}

// The row hides the character and sends one "not visible"; the first key shows it again and sends
// one "visible"; the second key mutes. One command of each kind means that the two toggles both
// ran instead of cancelling out unseen.
TEST_F(DesktopPass, EveryActionOfAFrameRunsInArrivalOrder) {
  pass();
  // A row of the popup (hide) and two key presses (show again, mute) in one frame.
  app.desktop->pending.push_back(MenuAction{MenuKind::toggle_hidden, 0, {}});
  platform->hot_key_presses = {HotKey::hide_show, HotKey::mute};
  pass();
  EXPECT_FALSE(app.life_pass.hidden);
  EXPECT_EQ(visible_commands(false), 1);
  EXPECT_EQ(visible_commands(true), 1);
  EXPECT_FALSE(app.block.sound);
  EXPECT_EQ(desktop::find_row(*app.desktop->menu, desktop::RowRole::hide)->label, desktop::kHideLabel);
}

TEST_F(DesktopPass, StartAtLoginFromTheMenu) {
  pass();
  // A copy, so it still names the old place after the platform's own path is cleared below.
  const auto file = platform->folder_set.autostart_file;
  handle_menu_action(app, host, MenuAction{MenuKind::start_at_login, 1, {}});
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(zeppik::testing::read_file(file).find("Exec=\"/usr/bin/zeppik\""), std::string::npos);
  handle_menu_action(app, host, MenuAction{MenuKind::start_at_login, 0, {}});
  EXPECT_FALSE(std::filesystem::exists(file));
  // No folder for it: the failure is said.
  platform->folder_set.autostart_file.clear();
  handle_menu_action(app, host, MenuAction{MenuKind::start_at_login, 1, {}});
  EXPECT_TRUE(said("I couldn't change starting at login: no home folder"));
}

// With Zeppik installed (its entry in an applications folder names a program that is there), "Start at login"
// starts the installed program, not the one running from a build folder; an entry of ours that a start finds
// pointing at a program removed since starts the installed one again.
TEST_F(DesktopPass, StartAtLoginStartsTheInstalledProgram) {
  const auto program = dir.path() / "usr/bin/zeppik";
  std::filesystem::create_directories(program.parent_path());
  zeppik::testing::write_file(program, "#!/bin/sh\n");
  // The executable bit is needed: an entry whose file cannot be run does not count as an installed
  // program.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const auto entries = platform->folder_set.applications.back();
  std::filesystem::create_directories(entries);
  zeppik::testing::write_file(entries / "zeppik.desktop",
                              "[Desktop Entry]\nType=Application\nName=Zeppik\nExec=" + program.string() + "\n");
  platform->app_paths[platform->pid] = "/src/build/zeppik";
  const auto file = platform->folder_set.autostart_file;
  std::filesystem::create_directories(file.parent_path());
  // A leftover entry for a program that does not exist, written before the first pass so that this
  // pass finds and repairs it.
  zeppik::testing::write_file(file, *desktop::autostart_entry_text((dir.path() / "gone/zeppik").string()));
  pass();
  EXPECT_EQ(desktop::entry_program(zeppik::testing::read_file(file)), program.string());
  // Removes the repaired entry, so the next check reads one freshly written by the menu action.
  set_start_at_login_from_ui(app, false);
  handle_menu_action(app, host, MenuAction{MenuKind::start_at_login, 1, {}});
  EXPECT_EQ(desktop::entry_program(zeppik::testing::read_file(file)), program.string());
  // Uninstalled: the running program again.
  std::filesystem::remove(entries / "zeppik.desktop");
  // With no menu entry left to name an installed program, the path the platform gives for the
  // running one is written.
  set_start_at_login_from_ui(app, true);
  EXPECT_EQ(desktop::entry_program(zeppik::testing::read_file(file)), "/src/build/zeppik");
}

// The Settings row shares the menu's work: the entry written or removed, the menu's check mark read again at
// once, and a failure said.
TEST_F(DesktopPass, StartAtLoginFromTheSettingsRow) {
  pass();
  const auto file = platform->folder_set.autostart_file;
  EXPECT_FALSE(start_at_login_enabled(app));
  set_start_at_login_from_ui(app, true);
  EXPECT_TRUE(start_at_login_enabled(app));
  EXPECT_NE(zeppik::testing::read_file(file).find("Exec=\"/usr/bin/zeppik\""), std::string::npos);
  ASSERT_TRUE(app.desktop->menu.has_value());
  // The switch changes the file; the menu's own flag is compared after a pass has had the chance
  // to read it again.
  pass();
  EXPECT_TRUE(app.desktop->menu->login);
  set_start_at_login_from_ui(app, false);
  EXPECT_FALSE(std::filesystem::exists(file));
  pass();
  EXPECT_FALSE(app.desktop->menu->login);
  // Turned off twice: still off, nothing said.
  set_start_at_login_from_ui(app, false);
  EXPECT_FALSE(said("I couldn't change starting at login: no home folder"));
  // An empty path stands for having no folder. Turning on then fails with words, and the state
  // still reads as off.
  platform->folder_set.autostart_file.clear();
  set_start_at_login_from_ui(app, true);
  EXPECT_TRUE(said("I couldn't change starting at login: no home folder"));
  EXPECT_FALSE(start_at_login_enabled(app));
}

TEST_F(DesktopPass, MenuRowsDoTheirWork) {
  pass();
  // Window closed and character hidden, so that one action has to change both.
  app.app_window->open = false;
  app.life_pass.hidden = true;
  handle_menu_action(app, host, MenuAction{MenuKind::open_chat, 0, {}});
  EXPECT_TRUE(app.app_window->open);
  EXPECT_EQ(app.app_window->tab, 1);
  EXPECT_FALSE(app.life_pass.hidden) << "the character is shown first";
  // The same row works as a toggle: the first call sets the drive input, the second clears it and
  // says so.
  handle_menu_action(app, host, MenuAction{MenuKind::control, 0, {}});
  EXPECT_TRUE(app.controls.drive_input.has_value());
  handle_menu_action(app, host, MenuAction{MenuKind::control, 0, {}});
  EXPECT_FALSE(app.controls.drive_input.has_value());
  EXPECT_TRUE(said(kOffOnMyOwnLine));
  handle_menu_action(app, host, MenuAction{MenuKind::check_updates, 0, {}});
  EXPECT_TRUE(app.online->update_check_asked) << "a check against the maker's server starts";
  handle_menu_action(app, host, MenuAction{MenuKind::quit, 0, {}});
  ASSERT_FALSE(host.commands.empty());
  // Close is the last command sent, and the memory file is on disk by the time the action returns.
  EXPECT_EQ(host.commands.back().second.kind, ViewportCommand::Kind::Close);
  EXPECT_TRUE(std::filesystem::exists(platform->folder_set.data / "memory.txt")) << "saved before closing";
}

TEST_F(DesktopPass, AHiddenCharacterComesBackForADueReminder) {
  pass();
  app.life_pass.hidden = true;
  pass();
  EXPECT_TRUE(app.life_pass.hidden) << "nothing due yet";
  // Taken from the fake host's clock, which the pass goes by, and not from the real one. The
  // reminder is due one second before it.
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(host.wall_now().time_since_epoch()).count();
  chat::Reminder r;
  r.text = "stretch";
  r.due = now - 1;
  app.chat_side->engine.reminders.reminders.push_back(r);
  pass();
  EXPECT_FALSE(app.life_pass.hidden);
  // Setting the flag by hand sent no command, so this one comes from the reminder.
  EXPECT_EQ(visible_commands(true), 1);
}

// The menu is built even with no tray to show it in, and a key press still reaches the hide
// action.
TEST_F(DesktopPass, NoTrayStillKeepsTheKeys) {
  platform->tray_available = false;
  pass();
  ASSERT_TRUE(app.desktop->menu.has_value());
  EXPECT_FALSE(app.desktop->tray_shown);
  platform->hot_key_presses = {HotKey::hide_show};
  pass();
  EXPECT_TRUE(app.life_pass.hidden);
}

TEST_F(DesktopPass, FoundFilesArriveAndOpenByNumber) {
  const auto home = dir.path() / "home";
  std::filesystem::create_directories(home / "Documents" / "deep" / "er");
  std::filesystem::create_directories(home / ".hidden");
  zeppik::testing::write_file(home / "Documents" / "deep" / "er" / "resume-old.odt", "x");
  zeppik::testing::write_file(home / "Documents" / "resume.pdf", "x");
  zeppik::testing::write_file(home / ".hidden" / "resume.pdf", "x");
  zeppik::testing::ScopedEnv env;
  // Set before the search starts, so that it looks through the test's home and not the user's.
  env.set("HOME", home.string());
  start_file_search(app, "Resume");
  // The search ends on its own time, so its results are polled for up to 500 rounds of 10 ms,
  // about five seconds. The loop stops early once the finished search has been cleared.
  for (int i = 0; i < 500 && app.desktop->file_search; ++i) {
    file_search_results_step(app);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Three files match, but the one in the hidden folder is dropped. The file with fewer folders
  // above it comes first, and letter case does not matter.
  ASSERT_EQ(app.desktop->found_files.size(), 2u);
  EXPECT_EQ(app.desktop->found_files[0], (home / "Documents" / "resume.pdf").string());
  EXPECT_TRUE(said("Here's what I found: 1. resume.pdf (in Documents); 2. resume-old.odt (in er). Say \"open 1\" to "
                   "open one."));
  // Numbers count from 1, so 2 is the deeper file. Number 6 is past the end: it gets a spoken
  // answer and opens nothing more.
  open_found_file(app, 2);
  ASSERT_EQ(platform->opened.size(), 1u);
  EXPECT_EQ(platform->opened[0], (home / "Documents" / "deep" / "er" / "resume-old.odt").string());
  open_found_file(app, 6);
  EXPECT_TRUE(said(desktop::kNoSuchFoundFileLine));
  EXPECT_EQ(platform->opened.size(), 1u);
}

}  // namespace
}  // namespace zeppik
