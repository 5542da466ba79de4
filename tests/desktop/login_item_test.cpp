#include "src/desktop/login_item.h"

#include <gtest/gtest.h>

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
            "Exec=\"/home/a b/bin/zeppik\"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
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

}  // namespace
}  // namespace zeppik::desktop
