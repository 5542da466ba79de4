#include "src/desktop/login_item.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zeppik::desktop {
namespace {

// Paths as written into Exec=: the Desktop Entry quoting with its string escapes on top.
TEST(LoginItem, ExecQuoting) {
  struct Case {
    const char* path;
    const char* exec;
  };
  const Case cases[] = {
      {"/usr/bin/zeppik", R"("/usr/bin/zeppik")"},
      {"/home/a b/zeppik", R"("/home/a b/zeppik")"},
      {"/opt/say \"hi\"/zeppik", R"("/opt/say \\"hi\\"/zeppik")"},
      {"/opt/$HOME/zeppik", R"("/opt/\\$HOME/zeppik")"},
      {"/opt/`id`/zeppik", R"("/opt/\\`id\\`/zeppik")"},
      {"/opt/100%/zeppik", R"("/opt/100%%/zeppik")"},
      {"/opt/back\\slash/zeppik", R"("/opt/back\\\\slash/zeppik")"},
      {"/opt/it's/zeppik", R"("/opt/it's/zeppik")"},
  };
  for (const auto& c : cases) {
    auto got = quote_exec_argument(c.path);
    ASSERT_TRUE(got.has_value()) << c.path;
    EXPECT_EQ(*got, c.exec) << c.path;
  }
  EXPECT_FALSE(quote_exec_argument("/opt/two\nlines").has_value());
}

TEST(LoginItem, EntryText) {
  auto text = autostart_entry_text("/home/a b/bin/zeppik");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text,
            "[Desktop Entry]\nType=Application\nName=Zeppik\nComment=Your desktop companion and organiser\n"
            "Exec=\"/home/a b/bin/zeppik\"\nTryExec=/home/a b/bin/zeppik\nTerminal=false\n"
            "X-GNOME-Autostart-enabled=true\n");
}

TEST(LoginItem, EnableDisableAndTheirFailures) {
  testing::TempDir dir;
  const auto file = dir.path() / "config" / "autostart" / "zeppik.desktop";
  EXPECT_FALSE(login_item_enabled(file));
  // Enabling makes the folders; twice rewrites the same entry.
  EXPECT_EQ(set_start_at_login(file, "/usr/bin/zeppik", true), std::nullopt);
  EXPECT_EQ(set_start_at_login(file, "/usr/bin/zeppik", true), std::nullopt);
  EXPECT_TRUE(login_item_enabled(file));
  EXPECT_EQ(testing::read_file(file), *autostart_entry_text("/usr/bin/zeppik"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  // Disabling twice succeeds both times.
  EXPECT_EQ(set_start_at_login(file, "/usr/bin/zeppik", false), std::nullopt);
  EXPECT_EQ(set_start_at_login(file, "/usr/bin/zeppik", false), std::nullopt);
  EXPECT_FALSE(login_item_enabled(file));
  // No folder to keep it in: both ways fail with the same words, and it does not count as on.
  EXPECT_EQ(set_start_at_login({}, "/usr/bin/zeppik", true), std::optional<std::string>("no home folder"));
  EXPECT_EQ(set_start_at_login({}, "/usr/bin/zeppik", false), std::optional<std::string>("no home folder"));
  EXPECT_FALSE(login_item_enabled({}));
  // A path that cannot be written on one line is refused, and nothing is left behind.
  EXPECT_TRUE(set_start_at_login(file, "/opt/a\nb", true).has_value());
  EXPECT_FALSE(login_item_enabled(file));
}

TEST(LoginItem, UnwritableFolderGivesTheSystemsWords) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "ro");
  std::filesystem::permissions(dir.path() / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
  auto failure = set_start_at_login(dir.path() / "ro" / "autostart" / "zeppik.desktop", "/usr/bin/zeppik", true);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, std::make_error_code(std::errc::permission_denied).message());
}

TEST(LoginItem, EarlierEntryIsReplacedOnce) {
  testing::TempDir dir;
  const auto file = dir.path() / "autostart" / "zeppik.desktop";
  // Nothing earlier: nothing happens.
  migrate_earlier_login_item(file, "/usr/bin/zeppik");
  EXPECT_FALSE(login_item_enabled(file));
  std::filesystem::create_directories(file.parent_path());
  testing::write_file(earlier_autostart_file(file), "[Desktop Entry]\nExec=ambleroo\n");
  migrate_earlier_login_item(file, "/usr/bin/zeppik");
  EXPECT_FALSE(std::filesystem::exists(earlier_autostart_file(file)));
  EXPECT_TRUE(login_item_enabled(file));
}

// Every path written into an entry reads back as the same program, whatever it has that needs escaping.
TEST(LoginItem, TheEntrysProgramReadsBackAsWritten) {
  const char* paths[] = {"/usr/bin/zeppik",         "/home/a b/zeppik",       "/opt/say \"hi\"/zeppik",
                         "/opt/$HOME/zeppik",       "/opt/`id`/zeppik",       "/opt/100%/zeppik",
                         "/opt/back\\slash/zeppik", "/opt/it's/zeppik",       "/opt/tab\there/zeppik"};
  for (const char* path : paths) {
    auto text = autostart_entry_text(path);
    ASSERT_TRUE(text.has_value()) << path;
    EXPECT_EQ(entry_program(*text), std::optional<std::string>(path)) << *text;
  }
  // Only the [Desktop Entry] group's Exec counts; none, or broken quoting, names no program.
  EXPECT_EQ(entry_program("[Other]\nExec=/bin/a\n[Desktop Entry]\nExec = /bin/b --x\n"), "/bin/b");
  EXPECT_EQ(entry_program("[Desktop Entry]\nName=Zeppik\n"), std::nullopt);
  EXPECT_EQ(entry_program("[Desktop Entry]\nExec=\"/bin/open\n"), std::nullopt);
  EXPECT_EQ(entry_program("[Other]\nExec=/bin/a\n"), std::nullopt);
}

// A program file the test makes: executable or not.
std::filesystem::path make_program(const std::filesystem::path& file, bool executable = true) {
  std::filesystem::create_directories(file.parent_path());
  testing::write_file(file, "#!/bin/sh\n");
  ::chmod(file.c_str(), executable ? 0755 : 0644);
  return file;
}

void write_menu_entry(const std::filesystem::path& folder, const std::string& exec) {
  std::filesystem::create_directories(folder);
  testing::write_file(folder / "zeppik.desktop", "[Desktop Entry]\nType=Application\nName=Zeppik\nExec=" + exec + "\n");
}

std::string quoted(const std::string& path) { return std::string(1, '"').append(path).append(1, '"'); }

TEST(LoginItem, TheInstalledProgramIsTheOneTheMenuStarts) {
  testing::TempDir dir;
  const auto user = dir.path() / "user/applications", local = dir.path() / "local/applications",
             system = dir.path() / "system/applications";
  const std::vector<std::filesystem::path> folders{user, local, system};
  // Nothing installed: the running program.
  EXPECT_EQ(installed_program(folders), std::nullopt);
  EXPECT_EQ(login_program(folders, "/src/build/zeppik"), "/src/build/zeppik");
  // The system's entry names an installed program.
  const auto usr = make_program(dir.path() / "usr/bin/zeppik");
  write_menu_entry(system, usr.string());
  EXPECT_EQ(installed_program(folders), usr.string());
  EXPECT_EQ(login_program(folders, "/src/build/zeppik"), usr.string());
  // An earlier folder's entry whose program was removed, or is not a program, does not hide it.
  write_menu_entry(user, quoted((dir.path() / "home/.local/bin/zeppik").string()));
  make_program(dir.path() / "opt/zeppik", false);
  write_menu_entry(local, (dir.path() / "opt/zeppik").string() + " %U");
  EXPECT_EQ(installed_program(folders), usr.string());
  // Once there, the earlier folder's program wins, a path with a space in quotes.
  const auto mine = make_program(dir.path() / "home/my apps/zeppik");
  write_menu_entry(user, quoted(mine.string()));
  EXPECT_EQ(installed_program(folders), mine.string());
  // A bare name is found on PATH, as the desktop finds it.
  testing::ScopedEnv env;
  env.set("PATH", (dir.path() / "usr/bin").string());
  write_menu_entry(user, "zeppik");
  EXPECT_EQ(installed_program(folders), usr.string());
}

TEST(LoginItem, AStaleEntryStartsTheRightProgramAtStart) {
  testing::TempDir dir;
  const auto file = dir.path() / "autostart" / "zeppik.desktop";
  const std::string installed = make_program(dir.path() / "usr/bin/zeppik").string();
  const std::string build = make_program(dir.path() / "src/build/zeppik").string();
  const std::string removed = (dir.path() / "home/.local/bin/zeppik").string();
  const std::string user_lines = "Hidden=true\nX-GNOME-Autostart-Delay=10\n";
  struct Case {
    const char* what;
    std::optional<std::string> entry;      // the entry before the start; nothing: none
    std::optional<std::string> installed;  // the installed program, when there is one
    std::string running;                   // the program that starts
    std::optional<std::string> after;      // the program the entry starts afterwards; nothing: no entry
    bool kept_as_is = false;
  };
  auto entry_for = [&](const std::string& p) { return *autostart_entry_text(p) + user_lines; };
  const Case cases[] = {
      {"no entry: none is made", std::nullopt, installed, build, std::nullopt},
      {"already right", entry_for(installed), installed, build, installed, true},
      {"its program was removed", entry_for(removed), installed, build, installed},
      {"a build folder's, with an installed copy", entry_for(build), installed, build, installed},
      {"removed, nothing installed: the running one", entry_for(removed), std::nullopt, build, build},
      {"another copy still there, nothing installed", entry_for(build), std::nullopt, "/elsewhere/zeppik", build,
       true},
      {"removed, and no program of its own to name", entry_for(removed), std::nullopt, "", std::nullopt},
      {"removed, and a program that cannot be written", entry_for(removed), std::nullopt, "/opt/a\nb", std::nullopt},
      {"no Exec line at all", std::string("[Desktop Entry]\nType=Application\n"), installed, build, installed},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(file.parent_path());
    if (c.entry) {
      std::filesystem::create_directories(file.parent_path());
      testing::write_file(file, *c.entry);
    }
    refresh_login_item(file, c.installed, c.running);
    if (!c.after) {
      EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << c.what;
    const std::string text = testing::read_file(file);
    EXPECT_EQ(entry_program(text), c.after) << c.what << "\n" << text;
    if (c.kept_as_is) {
      EXPECT_EQ(text, *c.entry) << c.what;
    }
    // The user's own lines stay when the entry is rewritten, and TryExec follows Exec.
    if (c.entry && c.entry->find("Hidden=true") != std::string::npos) {
      EXPECT_NE(text.find(user_lines), std::string::npos) << c.what << "\n" << text;
      EXPECT_NE(text.find("TryExec=" + *c.after + "\n"), std::string::npos) << c.what << "\n" << text;
      EXPECT_EQ(text.find("TryExec="), text.rfind("TryExec=")) << c.what << "\n" << text;
    }
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part")) << c.what;
  }
}

}  // namespace
}  // namespace zeppik::desktop
