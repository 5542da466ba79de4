// The Linux platform's answers that need no X server: files, tools, folders, refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/x11/x11_platform.h"
#include "tests/support/temp_dir.h"

using namespace zeppik;
namespace fs = std::filesystem;

namespace {

using EnvGuard = zeppik::testing::ScopedEnv;

// gtest builds a new fixture object for each test, so a platform and whatever it has cached never
// carry over from one test to the next.
class LinuxPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty root,
    // where "home" would be a path relative to the working folder.
    ASSERT_FALSE(tmp.path().empty());
    fs::create_directories(root / "home");
    // A display number nobody serves: every X answer is empty.
    platform = make_x11_platform_for(":65123", static_cast<int32_t>(getpid()));
  }
  // The order of these members matters: root is initialised from tmp, and destruction runs in
  // reverse, so the platform ends before tmp does.
  zeppik::testing::TempDir tmp;
  fs::path root = tmp.path();
  // Two tests reset this early to see what ends with the platform; it is null from then on.
  std::unique_ptr<Platform> platform;
};

TEST_F(LinuxPlatform, WithoutAnAccessibilityBusDialogsSayWhyAndNothingEnds) {
  // The accessibility library ends a program that finds no bus; the platform looks first and answers plainly.
  EnvGuard env;
  // Nothing creates this socket under root, so the session bus address is set but leads nowhere.
  env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "no-bus").string());
  env.unset("AT_SPI_BUS_ADDRESS");
  // One past this process's id is enough to differ from it; the process need not exist, since the
  // bus is what the answer names. The process's own id gets a different refusal, checked last.
  auto read = platform->read_dialogs(static_cast<int32_t>(getpid()) + 1);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "no accessibility bus");
  auto press = platform->press_dialog_button(static_cast<int32_t>(getpid()) + 1, "Save", {0, 0});
  ASSERT_FALSE(press.ok());
  EXPECT_EQ(press.error(), "no accessibility bus");
  // This program's own windows are never read or pressed.
  EXPECT_EQ(platform->read_dialogs(static_cast<int32_t>(getpid())).error(), "no accessibility tree");
}

TEST_F(LinuxPlatform, WithoutAnXServerTheDesktopAnswersAreEmpty) {
  EXPECT_TRUE(platform->screen_rects().empty());
  EXPECT_EQ(platform->pointer_position(), std::nullopt);
  auto windows = platform->list_windows();
  // An unreachable display is an error here and not an empty list, so a caller can tell "no
  // windows" from "no answer".
  ASSERT_FALSE(windows.ok());
  EXPECT_EQ(windows.error(), "no window list");
  EXPECT_EQ(platform->idle_seconds(), std::nullopt);
  EXPECT_EQ(platform->frontmost_app_name(), std::nullopt);
  EXPECT_TRUE(platform->running_app_names().empty());
  EXPECT_FALSE(platform->activate_process(1).ok());
}

TEST_F(LinuxPlatform, ProcessFilesAndVersion) {
  auto me = platform->app_path_for_pid(getpid());
  ASSERT_TRUE(me.has_value());
  // This ties the test to the name of its executable: renaming the test program means changing
  // this string.
  EXPECT_EQ(fs::path(*me).filename(), "platform_unit_tests");
  EXPECT_EQ(platform->app_path_for_pid(0), std::nullopt);
  // 0x7ffffff0 is 2147483632, far above the highest process id Linux hands out, so no running
  // process can have it.
  EXPECT_EQ(platform->app_path_for_pid(0x7ffffff0), std::nullopt);

  std::string v = platform->os_version();
  EXPECT_LE(v.size(), 20u);
  EXPECT_EQ(v, platform->os_version());  // read once, kept
  EXPECT_EQ(platform->own_pid(), getpid());
}

TEST_F(LinuxPlatform, SystemFontIsAnOutlineFile) {
  for (bool bold : {false, true}) {
    std::string path = platform->system_font_path(bold);
    // GTEST_SKIP leaves the test at once, so an empty answer for the regular weight also leaves
    // the bold one unchecked.
    if (path.empty()) GTEST_SKIP() << "no fonts installed";
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    std::string ext = fs::path(path).extension().string();
    // tolower is undefined for a negative char, hence the step through unsigned char. Lowering
    // lets a file named ".TTF" pass.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(ext == ".ttf" || ext == ".otf" || ext == ".ttc") << path;
  }
}

TEST_F(LinuxPlatform, FoldersFollowHomeXdgAndUserDirs) {
  EnvGuard env;
  const fs::path home = root / "home";
  env.set("HOME", home.string());
  env.unset("XDG_DATA_HOME");
  env.unset("XDG_STATE_HOME");
  // The configuration folder is placed outside home, so the autostart file and user-dirs.dirs are
  // found only if this variable is followed; the unset ones must fall back to their usual places
  // under HOME.
  env.set("XDG_CONFIG_HOME", (root / "config").string());
  env.unset("XDG_RUNTIME_DIR");
  env.unset("XDG_CACHE_HOME");
  fs::create_directories(root / "config");
  // The temporary stream closes at the end of the statement, so the file is whole before folders()
  // is called. $HOME is written literally; the downloads check below expects it replaced by home.
  std::ofstream(root / "config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";

  // As at start: the data folder alone first, while the user folders are asked for in the background.
  EXPECT_EQ(platform->data_folder(), home / ".local/share/Zeppik");
  Folders f = platform->folders();
  EXPECT_EQ(f.data, home / ".local/share/Zeppik");
  EXPECT_EQ(f.earlier_data, home / ".local/share/Ambleroo");
  EXPECT_EQ(f.log, home / ".local/state/Zeppik");
  EXPECT_EQ(f.autostart_file, root / "config/autostart/zeppik.desktop");
  EXPECT_EQ(f.downloads, home / "Fetched");
  EXPECT_EQ(f.desktop, home / "Desktop");
  EXPECT_EQ(f.pictures, home / "Pictures");  // not configured: the usual name under home

  auto cache = platform->private_cache_folder();
  ASSERT_TRUE(cache.ok()) << cache.error();
  EXPECT_EQ(*cache, home / ".cache/Zeppik");
  struct stat st {};
  ASSERT_EQ(::stat(cache->c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions. A folder made with the common
  // 0755 would fail: only the owner may enter.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(LinuxPlatform, OpenerGetsExactlyOneCheckedArgument) {
  EnvGuard env;
  // "xdg-open" here is touch: it creates the file it is given, which shows what it was given.
  fs::path bin = root / "bin";
  fs::create_directories(bin);
  // PATH will hold this folder alone, so the link is the only xdg-open that can be found.
  fs::create_symlink("/usr/bin/touch", bin / "xdg-open");
  env.set("PATH", bin.string());

  // Two options, a relative path, a script address and an empty string: each must be refused.
  for (const char* bad : {"-h", "--version", "relative/name", "javascript:alert(1)", ""}) {
    EXPECT_FALSE(platform->open_path_or_url(bad).ok()) << bad;
  }
  // If the path were split at its spaces, touch would create other files and this one would never
  // appear.
  fs::path target = root / "opened file with spaces";
  ASSERT_TRUE(platform->open_path_or_url(target.string()).ok());
  // The opener may still be at work when the call returns, so the file gets up to 200 x 10 ms, two
  // seconds, to appear.
  for (int i = 0; i < 200 && !fs::exists(target); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(target));

  // The folder "empty" is never created, so a search of PATH finds no tool at all.
  env.set("PATH", (root / "empty").string());
  EXPECT_FALSE(platform->open_path_or_url(target.string()).ok());  // no opener installed
}

TEST_F(LinuxPlatform, AlertFallsBackToStandardError) {
  EnvGuard env;
  env.set("PATH", (root / "empty").string());  // neither zenity nor xmessage
  ::testing::internal::CaptureStderr();
  platform->show_alert("Zeppik is already open", "Only one copy can run at a time.");
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Zeppik is already open"), std::string::npos);
  EXPECT_NE(said.find("Only one copy can run at a time."), std::string::npos);
}

TEST_F(LinuxPlatform, WithoutGsettingsTheAppearanceIsUnknown) {
  EnvGuard env;
  env.set("PATH", (root / "empty").string());  // no gsettings: unknown answers, no hang
  EXPECT_EQ(platform->dark_mode(), std::nullopt);
  // Unlike dark_mode, this question has no unknown answer: without the setting it is plainly
  // false, and stays so when asked again.
  EXPECT_FALSE(platform->reduce_motion());
  EXPECT_FALSE(platform->reduce_motion());
}

// A stand-in for a system tool: logs its arguments one per line, prints a fixed answer, exits with a fixed status.
// As gsettings it has no watch: `monitor` fails at once, as it does for a schema that is not installed.
void write_fake_tool(const fs::path& path, const fs::path& log, const std::string& answer, int status = 0) {
  std::ofstream f(path);
  // The monitor check comes before the logging, so a failed watch leaves no trace in the log. Each
  // other call ends with "---", which marks where one call stops and the next begins. Standard
  // input is read to its end, so a caller that writes text can finish. The answer stands inside
  // double quotes in the script: single quotes pass through unchanged, but it must not contain
  // double quotes, dollar signs, backquotes or backslashes.
  f << "#!/bin/sh\n"
    << "[ \"$1\" = monitor ] && exit 1\n"
    << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n"
    << "printf '%s\\n' '---' >> '" << log.string() << "'\n"
    << "cat > /dev/null\n"
    << "printf '%s' \"" << answer << "\"\n"
    << "exit " << status << "\n";
  // Closing writes out the buffered script, and Linux can refuse to execute a file that is still
  // open for writing.
  f.close();
  fs::permissions(path, fs::perms::owner_all);
}

// A file that does not exist reads as an empty string, which lets the waiting loops poll a log
// before the tool has created it.
std::string read_all(const fs::path& p) {
  std::ifstream f(p);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST_F(LinuxPlatform, AppearanceThroughGsettings) {
  EnvGuard env;
  fs::path bin = root / "bin";
  fs::create_directories(bin);
  fs::path log = root / "gsettings.log";
  env.set("PATH", bin.string() + ":/usr/bin:/bin");

  write_fake_tool(bin / "gsettings", log, "'prefer-dark'\n");
  EXPECT_EQ(platform->dark_mode(), true);
  EXPECT_EQ(read_all(log), "get\norg.gnome.desktop.interface\ncolor-scheme\n---\n");

  // Toggling from dark writes the light scheme; the value is one argument, never a shell word.
  fs::remove(log);
  platform->set_dark_mode(DarkModeRequest::toggle);
  const std::string want =
      "get\norg.gnome.desktop.interface\ncolor-scheme\n---\n"
      "set\norg.gnome.desktop.interface\ncolor-scheme\n'default'\n---\n";
  // The write may finish after set_dark_mode returns, so the log gets up to three seconds to
  // match: one read of the current scheme, then one write.
  for (int i = 0; i < 300 && read_all(log) != want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(read_all(log), want);

  write_fake_tool(bin / "gsettings", log, "false\n");
  EXPECT_TRUE(platform->reduce_motion());  // animations off: reduce motion

  // Without a watch every appearance question is read afresh.
  write_fake_tool(bin / "gsettings", log, "'default'\n");
  bool light = false;
  for (int i = 0; i < 100 && !light; ++i) {
    // An unknown answer does not count as light, since an empty optional never equals false.
    light = platform->dark_mode() == false;
    if (!light) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(light);
}

TEST_F(LinuxPlatform, AppearanceFollowsTheSettingsWatchWithoutFurtherReads) {
  EnvGuard env;
  fs::path bin = root / "bin";
  fs::create_directories(bin);
  const fs::path log = root / "gets.log", pid_file = root / "monitor.pid", go = root / "go";
  env.set("PATH", bin.string() + ":/usr/bin:/bin");
  {
    // The monitor prints two changes once told to; every other call is a read, logged.
    std::ofstream f(bin / "gsettings");
    // The process id is written to a temporary name and then moved, so the test never sees a
    // half-written file. The final exec keeps the shell's process id for the sleep, so the
    // recorded id stays that of the running monitor to the end.
    f << "#!/bin/sh\n"
      << "if [ \"$1\" = monitor ]; then\n"
      << "  [ \"$2\" = org.gnome.desktop.interface ] || exit 1\n"
      << "  echo $$ > '" << pid_file.string() << ".tmp'; mv '" << pid_file.string() << ".tmp' '" << pid_file.string()
      << "'\n"
      << "  while [ ! -e '" << go.string() << "' ]; do sleep 0.02; done\n"
      << "  echo 'enable-animations: false'; echo \"color-scheme: 'prefer-dark'\"\n"
      << "  exec sleep 60\n"
      << "fi\n"
      << "echo \"$1 $3\" >> '" << log.string() << "'\n"
      << "case \"$3\" in color-scheme) echo \"'default'\";; enable-animations) echo true;; esac\n";
  }
  fs::permissions(bin / "gsettings", fs::perms::owner_all);

  // The first answers are read once.
  EXPECT_FALSE(platform->reduce_motion());
  // The order of these two questions fixes the order of the two lines expected in the log at the
  // end.
  EXPECT_EQ(platform->dark_mode(), false);
  bool started = false;
  for (int i = 0; i < 500 && !started; ++i) {
    started = fs::exists(pid_file);
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(started);
  pid_t monitor = 0;
  std::ifstream(pid_file) >> monitor;
  ASSERT_GT(monitor, 0);

  // Changes come from the watch.
  std::ofstream(go).put('\n');
  bool changed = false;
  for (int i = 0; i < 500 && !changed; ++i) {
    // The two changes arrive as separate lines, so a pass may see one without the other; only both
    // together end the wait.
    changed = platform->reduce_motion() && platform->dark_mode() == true;
    if (!changed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(changed);
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(platform->reduce_motion());
    EXPECT_EQ(platform->dark_mode(), true);
  }
  // The exact match also covers the polling above and the forty questions just asked: a single
  // further read would add a line.
  EXPECT_EQ(read_all(log), "get enable-animations\nget color-scheme\n");  // no read after the first two

  // The monitor ends with the platform, reaped.
  EXPECT_EQ(::kill(monitor, 0), 0);
  platform.reset();
  // Signal 0 only asks whether the process exists. One that has ended but was not yet waited for
  // still exists, so a failure here shows that it was reaped too.
  EXPECT_NE(::kill(monitor, 0), 0);
}

TEST_F(LinuxPlatform, AlertThroughZenityOrXmessage) {
  EnvGuard env;
  fs::path bin = root / "bin";
  fs::create_directories(bin);
  fs::path log = root / "alert.log";
  env.set("PATH", bin.string() + ":/usr/bin:/bin");
  // Both installed, zenity first; the text reaches it whole and is not read as markup or an option.
  write_fake_tool(bin / "zenity", log, "");
  write_fake_tool(bin / "xmessage", log, "");
  // The text starts with dashes and holds tags and an ampersand; joined to "--text=" it stays one
  // argument.
  platform->show_alert("Zeppik is already open", "-- <b>one</b> & two");
  EXPECT_EQ(read_all(log),
            "--warning\n--no-markup\n--timeout\n8\n--title=Zeppik is already open\n--text=-- <b>one</b> & two\n---\n");

  // zenity failing to show anything: xmessage, with the text on standard input.
  fs::remove(log);
  // Status 255 stands for a zenity that could not show its window. Both tools append to the same
  // log, so it shows the order in which they were tried.
  write_fake_tool(bin / "zenity", log, "", 255);
  platform->show_alert("Zeppik is already open", "-help");
  EXPECT_EQ(read_all(log), "--warning\n--no-markup\n--timeout\n8\n--title=Zeppik is already open\n--text=-help\n---\n"
                           "-center\n-timeout\n8\n-file\n-\n---\n");

  // Neither could show it: standard error.
  write_fake_tool(bin / "xmessage", log, "", 1);
  ::testing::internal::CaptureStderr();
  platform->show_alert("Zeppik is already open", "still here");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("still here"), std::string::npos);
}

TEST_F(LinuxPlatform, SessionLockThroughLoginctlAndTheChooserThroughZenity) {
  EnvGuard env;
  fs::path bin = root / "bin";
  fs::create_directories(bin);
  fs::path log = root / "tools.log";
  env.set("PATH", bin.string() + ":/usr/bin:/bin");
  write_fake_tool(bin / "loginctl", log, "LockedHint=yes\nActive=no\n");
  auto lock = platform->session_lock_state("c7");
  ASSERT_TRUE(lock.ok()) << lock.error();
  // LockedHint=yes gives the first value, true, and Active=no gives the second, false.
  EXPECT_EQ(lock.value(), (SessionLock{true, false}));
  EXPECT_EQ(read_all(log), "show-session\nc7\n-p\nLockedHint\n-p\nActive\n---\n");
  fs::remove(log);
  EXPECT_FALSE(platform->session_lock_state("--all").ok());
  EXPECT_FALSE(fs::exists(log)) << "an option-like id never reaches the tool";
  // A tool that fails must give an error, not a state that reads as unlocked.
  write_fake_tool(bin / "loginctl", log, "", 1);
  EXPECT_FALSE(platform->session_lock_state("3").ok());

  fs::remove(log);
  write_fake_tool(bin / "zenity", log, "/media/usb/My Backup.zpk\n");
  FileChoice save{"Save it", true, "/home/u/B.zpk", ""};
  auto chosen = platform->choose_file(save);
  ASSERT_TRUE(chosen.ok()) << chosen.error();
  // The line end printed by the tool is removed, while the space inside the name is kept.
  EXPECT_EQ(chosen.value(), "/media/usb/My Backup.zpk");
  EXPECT_EQ(read_all(log),
            "--file-selection\n--save\n--confirm-overwrite\n--title=Save it\n--filename=/home/u/B.zpk\n---\n");
  fs::remove(log);
  // Opening leaves out the save and overwrite options, and an empty suggested path leaves out
  // "--filename", just as the empty filter left out "--file-filter" above.
  FileChoice open{"Open one", false, "", "Backups | *.zpk"};
  ASSERT_TRUE(platform->choose_file(open).ok());
  EXPECT_EQ(read_all(log), "--file-selection\n--title=Open one\n--file-filter=Backups | *.zpk\n---\n");
  // A choice counts only with status 0 and exactly one line that is not empty: refused here are a
  // cancelled window, a blank line, two paths, and a good path with status 5.
  struct Case {
    const char* out;
    int status;
  } refusals[] = {{"", 1}, {"\n", 0}, {"/a\n/b\n", 0}, {"/tmp/x.zpk\n", 5}};
  for (const auto& c : refusals) {
    write_fake_tool(bin / "zenity", log, c.out, c.status);
    EXPECT_FALSE(platform->choose_file(save).ok()) << c.out << " " << c.status;
  }
}

TEST_F(LinuxPlatform, ToolsRunWithTheirInputAndARunningToolIsStoppedAndReaped) {
  // The input looks like an option, a shell command and quotes; it must come back byte for byte,
  // which shows that no shell reads it.
  ToolRequest cat{{"/bin/cat"}, std::string("-n $(id) \"x\"")};
  auto r = platform->run_tool(cat);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->success());
  EXPECT_EQ(r->out, "-n $(id) \"x\"");
  EXPECT_FALSE(platform->run_tool(ToolRequest{{"no-such-zeppik-tool"}}).ok());

  ToolRequest slow{{"/bin/sleep", "30"}};
  slow.time_limit = std::chrono::milliseconds(200);
  auto t = platform->run_tool(slow);
  // Running out of time is still a result, marked timed_out; an error is kept for a tool that
  // could not be started.
  ASSERT_TRUE(t.ok());
  EXPECT_TRUE(t->timed_out);

  auto started = platform->start_tool(ToolRequest{{"/bin/sleep", "30"}});
  ASSERT_TRUE(started.ok()) << started.error();
  RunningToolPtr tool = std::move(started.value());
  EXPECT_TRUE(tool->running());
  // Another thread waits for it; stopping it here ends that wait.
  std::thread waiter([&] { (void)tool->wait(std::chrono::seconds(60)); });
  // This gives the other thread time to be inside its wait before the stop comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  tool->stop();
  // The thread uses tool by reference, so it must end before tool goes out of scope. Without the
  // stop, the join would last until the 30 second sleep ran out.
  waiter.join();
  EXPECT_FALSE(tool->running());

  auto quick = platform->start_tool(ToolRequest{{"/bin/true"}});
  ASSERT_TRUE(quick.ok());
  ProcessOutput end = (*quick)->wait(std::chrono::seconds(10));
  EXPECT_TRUE(end.success());
  EXPECT_FALSE(platform->start_tool(ToolRequest{{"no-such-zeppik-tool"}}).ok());
}

TEST_F(LinuxPlatform, TheSpeechToolGetsItsTextOnStandardInput) {
  EnvGuard env;
  fs::path bin = root / "bin";
  fs::create_directories(bin);
  fs::path log = root / "espeak.log";
  env.set("PATH", bin.string() + ":/usr/bin:/bin");
  write_fake_tool(bin / "espeak-ng", log, "");
  SpeechLine line;
  line.text = "--help me";
  // The numbers appear in the log as speed 175, pitch 50 and volume 100. The text must not appear
  // there, since as an argument it would be taken for an option.
  line.pieces = {SpeechRequest{"en-us", 175, 50, 100, "--help me"}};
  platform->speak(line);
  for (int i = 0; i < 500 && read_all(log).find("---") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(read_all(log), "-v\nen-us\n-s\n175\n-p\n50\n-a\n100\n--stdin\n---\n");
  platform.reset();  // the speakers' threads end with the platform
}

}  // namespace
