/*
 * Tests the helpers that turn what a Linux desktop says about itself into values: battery state,
 * version text, gsettings answers, XDG folders, private folders and targets to open. Most cases
 * hand text or maps straight to the function under test, so the machine they run on doesn't
 * matter: supply() builds a power supply from file names and contents, and env_of() takes the
 * place of the process environment. Reading supply folders and making private folders need real
 * files, so those tests work inside a TempDir, and the private folder ones read the modes back
 * from disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "platform/system_answers.h"
#include "tests/support/temp_dir.h"

using namespace zeppik;
namespace fs = std::filesystem;

namespace {

// The map goes from a file's name to its raw text, so a case can leave a file out or keep the
// newline at its end.
PowerSupply supply(std::string name, std::map<std::string, std::string> files) { return {std::move(name), files}; }

TEST(Battery, ReadsChargeAndPowerSource) {
  auto bat = [](const char* cap, const char* status) {
    return supply("BAT0", {{"type", "Battery\n"}, {"capacity", cap}, {"status", status}});
  };
  auto ac = [](const char* online) { return supply("AC", {{"type", "Mains\n"}, {"online", online}}); };
  // The status and the adapter are weighed together. Discharging wins over an adapter that says 1,
  // giving {85, false}; with the adapter at 0, "Not charging" is on battery too. Without an
  // adapter the status decides alone: Charging gives true, Unknown gives false.
  struct Case {
    const char* name;
    std::vector<PowerSupply> supplies;
    // Empty means no battery state at all, wanted both where there is no battery and where the
    // capacity is not a number.
    std::optional<BatteryState> want;
  } cases[] = {
      {"full on mains", {ac("1\n"), bat("100\n", "Full\n")}, BatteryState{100, true}},
      {"charging", {ac("1"), bat("57", "Charging")}, BatteryState{57, true}},
      {"discharging whatever the adapter says", {ac("1"), bat("85", "Discharging")}, BatteryState{85, false}},
      {"on battery", {ac("0"), bat("85", "Not charging")}, BatteryState{85, false}},
      {"no adapter reported", {bat("40", "Charging")}, BatteryState{40, true}},
      {"no adapter, unknown status", {bat("40", "Unknown")}, BatteryState{40, false}},
      {"desktop without battery", {ac("1")}, std::nullopt},
      {"unreadable capacity", {ac("1"), bat("lots", "Full")}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(battery_from_supplies(c.supplies), c.want) << c.name;

  // A mouse's battery is not the system's; the first system battery by name counts.
  std::vector<PowerSupply> mixed{
      supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}, {"status", "Discharging"}}),
      supply("BAT1", {{"type", "Battery"}, {"capacity", "20"}, {"status", "Discharging"}}),
      supply("BAT0", {{"type", "Battery"}, {"capacity", "90"}, {"status", "Discharging"}}),
  };
  // BAT0 comes last in the list and still its 90 is wanted, so the choice can't rest on the order
  // the supplies were read in.
  EXPECT_EQ(battery_from_supplies(mixed), (BatteryState{90, false}));
}

TEST(Battery, ReadsSupplyFolders) {
  zeppik::testing::TempDir tmp;
  const fs::path root = tmp.path();
  fs::create_directories(root / "BAT0");
  fs::create_directories(root / "ADP1");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the folder is read.
  auto write = [](const fs::path& p, const char* s) { std::ofstream(p) << s; };
  write(root / "BAT0/type", "Battery\n");
  write(root / "BAT0/capacity", "77\n");
  write(root / "BAT0/status", "Charging\n");
  write(root / "ADP1/type", "Mains\n");
  write(root / "ADP1/online", "1\n");
  EXPECT_EQ(battery_from_supplies(read_power_supplies(root)), (BatteryState{77, true}));
  // A folder that doesn't exist gives an empty list, which the battery code then takes as no
  // battery.
  EXPECT_TRUE(read_power_supplies(root / "missing").empty());
}

TEST(ParseUnsigned, AcceptsOnlyPlainNumbers) {
  EXPECT_EQ(parse_unsigned("85"), 85u);
  EXPECT_EQ(parse_unsigned("+7\n"), 7u);
  // The largest 32-bit value still fits; one more, in the list below, is refused instead of
  // wrapping round to 0.
  EXPECT_EQ(parse_unsigned("4294967295"), 4294967295u);
  for (const char* bad : {"", "+", "-1", "4294967296", "12a", "1 2", "0x10"})
    EXPECT_EQ(parse_unsigned(bad), std::nullopt) << bad;
}

TEST(OsRelease, ReadsTheVersion) {
  const std::string debian =
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
      "VERSION=\"12 (bookworm)\"\nID=debian\n";
  EXPECT_EQ(os_version_from_release(debian), "12");
  EXPECT_EQ(os_release_value(debian, "PRETTY_NAME"), std::optional<std::string>("Debian GNU/Linux 12 (bookworm)"));
  EXPECT_EQ(os_release_value(debian, "ID"), std::optional<std::string>("debian"));
  EXPECT_EQ(os_release_value(debian, "MISSING"), std::nullopt);
  // Single quotes and the carriage return of a Windows line end are both stripped from the value.
  EXPECT_EQ(os_version_from_release("NAME=Ubuntu\nVERSION_ID='22.04'\r\n"), "22.04");
  // Without a VERSION_ID or VERSION entry the BUILD_ID is the answer.
  EXPECT_EQ(os_version_from_release("NAME=\"Arch Linux\"\nBUILD_ID=rolling\n"), "rolling");
  // The escaped quotes are dropped first and the rest is then cut to 20 characters: "1.2 beta
  // build " takes 15 of them, which leaves room for 12345. Cutting first would have left only 123.
  EXPECT_EQ(os_version_from_release("VERSION=\"1.2 \\\"beta\\\" build 123456789012345\"\n"), "1.2 beta build 12345");
  // The commented-out 9 is not an entry, and a quote that is never closed gives no value, so
  // nothing is left to report.
  EXPECT_EQ(os_version_from_release("# VERSION_ID=9\nVERSION_ID=\"unterminated\n"), "");
  EXPECT_EQ(os_version_from_release(""), "");
}

TEST(Gsettings, ReadsAnswers) {
  EXPECT_EQ(dark_from_color_scheme("'prefer-dark'\n"), true);
  EXPECT_EQ(dark_from_color_scheme("'default'\n"), false);
  EXPECT_EQ(dark_from_color_scheme("'prefer-light'"), false);
  // An error message is no answer, which is kept apart from false: the caller can tell "not known"
  // from "light".
  EXPECT_EQ(dark_from_color_scheme("No such key \"color-scheme\"\n"), std::nullopt);
  EXPECT_EQ(dark_from_color_scheme(""), std::nullopt);
  EXPECT_EQ(parse_gsettings_string("'it\\'s'"), std::optional<std::string>("it's"));
  EXPECT_EQ(parse_gsettings_bool("true\n"), true);
  EXPECT_EQ(parse_gsettings_bool("false"), false);
  // Quotes make it a string in gsettings output, so it is not taken for a boolean.
  EXPECT_EQ(parse_gsettings_bool("'false'"), std::nullopt);
}

TEST(Gsettings, DarkModeRequests) {
  EXPECT_EQ(color_scheme_for(DarkModeRequest::on, false), "prefer-dark");
  EXPECT_EQ(color_scheme_for(DarkModeRequest::off, true), "default");
  EXPECT_EQ(color_scheme_for(DarkModeRequest::toggle, true), "default");
  EXPECT_EQ(color_scheme_for(DarkModeRequest::toggle, false), "prefer-dark");
  // With the present appearance unknown, a toggle goes to dark, as it does from light.
  EXPECT_EQ(color_scheme_for(DarkModeRequest::toggle, std::nullopt), "prefer-dark");
  // Two toggles in a row come back to the first appearance.
  bool dark = false;
  // Each answer is fed back as the present state: false gives "prefer-dark", so true, which gives
  // "default", so false again.
  for (int i = 0; i < 2; ++i) dark = color_scheme_for(DarkModeRequest::toggle, dark) == "prefer-dark";
  EXPECT_FALSE(dark);
}

TEST(XdgUserDir, ReadsTheAnswer) {
  const fs::path home = "/home/ann";
  EXPECT_EQ(parse_xdg_user_dir("/home/ann/Schreibtisch\n", home), std::optional<fs::path>("/home/ann/Schreibtisch"));
  EXPECT_EQ(parse_xdg_user_dir("/home/ann/My Pictures/\n", home), std::optional<fs::path>("/home/ann/My Pictures"));
  EXPECT_EQ(parse_xdg_user_dir("/home/ann\n", home), std::nullopt);  // not configured
  // The slash at the end must not hide that this is the home folder itself, the answer for a
  // folder that is not configured.
  EXPECT_EQ(parse_xdg_user_dir("/home/ann/\n", home), std::nullopt);
  EXPECT_EQ(parse_xdg_user_dir("Desktop\n", home), std::nullopt);
  EXPECT_EQ(parse_xdg_user_dir("", home), std::nullopt);
}

// The lookup holds its own copy of the map, so it stays valid after the caller's temporary is
// gone. A variable that is missing gives nullopt, one set to "" gives an empty string; the tests
// of empty XDG values need that difference.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Folders, FollowTheXdgRules) {
  auto defaults = base_folders(env_of({{"HOME", "/home/ann"}}));
  EXPECT_EQ(defaults.data, fs::path("/home/ann/.local/share/Zeppik"));
  EXPECT_EQ(defaults.earlier_data, fs::path("/home/ann/.local/share/Ambleroo"));
  EXPECT_EQ(defaults.log, fs::path("/home/ann/.local/state/Zeppik"));
  EXPECT_EQ(defaults.autostart_file, fs::path("/home/ann/.config/autostart/zeppik.desktop"));

  auto set = base_folders(env_of({{"HOME", "/home/ann"},
                                  {"XDG_DATA_HOME", "/data"},
                                  {"XDG_STATE_HOME", "/state"},
                                  {"XDG_CONFIG_HOME", "/conf"}}));
  EXPECT_EQ(set.data, fs::path("/data/Zeppik"));
  // Both data folders follow XDG_DATA_HOME, so setting it moves the earlier one along with the
  // present one.
  EXPECT_EQ(set.earlier_data, fs::path("/data/Ambleroo"));
  EXPECT_EQ(set.log, fs::path("/state/Zeppik"));
  EXPECT_EQ(set.autostart_file, fs::path("/conf/autostart/zeppik.desktop"));

  // Relative or empty XDG values are ignored, as the XDG rules say.
  auto relative = base_folders(env_of({{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", ""}}));
  EXPECT_EQ(relative.data, fs::path("/home/ann/.local/share/Zeppik"));
  EXPECT_EQ(relative.log, fs::path("/home/ann/.local/state/Zeppik"));
}

// The applications folders, where an installed program's desktop entry is: the user's data folder first.
TEST(Folders, ApplicationsFollowTheDataFolders) {
  // With XDG_DATA_DIRS unset, the two system folders come from the defaults in the XDG rules.
  EXPECT_EQ(base_folders(env_of({{"HOME", "/home/ann"}})).applications,
            (std::vector<fs::path>{"/home/ann/.local/share/applications", "/usr/local/share/applications",
                                   "/usr/share/applications"}));
  // Empty and relative entries of the list are skipped.
  EXPECT_EQ(base_folders(env_of({{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"},
                                 {"XDG_DATA_DIRS", "/opt/share::rel/share:/usr/share/"}}))
                .applications,
            (std::vector<fs::path>{"/data/applications", "/opt/share/applications", "/usr/share/applications"}));
}

class PrivateFolder : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. With an empty path, root / "loose"
  // would be a relative path and the tests would write into the working directory.
  void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }
  static unsigned mode_of(const fs::path& p) {
    // Zeroed, so that a failed lstat gives mode 0, which no test expects. lstat is used so that a
    // link would show its own mode, not its target's.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 0777;
  }
  zeppik::testing::TempDir tmp;
  // Must stay below tmp: members are initialised in the order they are declared, and this one
  // reads tmp.
  fs::path root = tmp.path();
};

TEST_F(PrivateFolder, CreatesTightensAndRefuses) {
  const uid_t me = geteuid();
  fs::path fresh = root / "a/b/cache";
  ASSERT_TRUE(ensure_private_folder(fresh, me).ok());
  EXPECT_EQ(mode_of(fresh), 0700u);

  fs::path loose = root / "loose";
  // The mode of a new folder depends on the umask, so chmod then sets the exact one the test
  // starts from.
  fs::create_directory(loose);
  ::chmod(loose.c_str(), 0755);
  ASSERT_TRUE(ensure_private_folder(loose, me).ok());
  EXPECT_EQ(mode_of(loose), 0700u);

  // A link to a folder is refused, and the folder it names keeps its mode.
  fs::path target = root / "target";
  fs::create_directory(target);
  ::chmod(target.c_str(), 0755);
  fs::create_directory_symlink(target, root / "link");
  EXPECT_FALSE(ensure_private_folder(root / "link", me).ok());
  EXPECT_EQ(mode_of(target), 0755u);

  // A plain file in the way, and a folder of someone else.
  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(ensure_private_folder(root / "file", me).ok());
  // Asking as the next user id makes our own folder look like someone else's, since really
  // changing its owner takes root. The folder is already 0700 by now, so only the owner can be the
  // reason for the refusal.
  auto other = ensure_private_folder(loose, me + 1);
  ASSERT_FALSE(other.ok());
  EXPECT_NE(other.error().find("another user"), std::string::npos);
}

TEST_F(PrivateFolder, PrefersAUsableRuntimeFolder) {
  const uid_t me = geteuid();
  fs::path runtime = root / "run";
  fs::create_directory(runtime);
  ::chmod(runtime.c_str(), 0700);
  // Not created here, so the fallback has to make the missing folders down to .cache/Zeppik
  // itself.
  fs::path home = root / "home";
  auto good = make_private_cache_folder(env_of({{"HOME", home.string()}, {"XDG_RUNTIME_DIR", runtime.string()}}), me);
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(*good, runtime / "Zeppik");
  EXPECT_EQ(mode_of(*good), 0700u);

  // A runtime folder others can enter is not used; the cache folder under HOME is.
  ::chmod(runtime.c_str(), 0755);
  auto fallback =
      make_private_cache_folder(env_of({{"HOME", home.string()}, {"XDG_RUNTIME_DIR", runtime.string()}}), me);
  ASSERT_TRUE(fallback.ok()) << fallback.error();
  EXPECT_EQ(*fallback, home / ".cache/Zeppik");
  EXPECT_EQ(mode_of(*fallback), 0700u);

  // No runtime folder is given this time, and XDG_CACHE_HOME takes the place of .cache under HOME.
  auto cache_home = make_private_cache_folder(
      env_of({{"HOME", home.string()}, {"XDG_CACHE_HOME", (root / "xdgcache").string()}}), me);
  ASSERT_TRUE(cache_home.ok());
  EXPECT_EQ(*cache_home, root / "xdgcache/Zeppik");
}

TEST(OpenTarget, OnlyAbsolutePathsAndFullLinks) {
  struct Case {
    const char* target;
    bool ok;
  } cases[] = {
      {"/home/ann/notes.txt", true},
      {"/tmp/--help", true},
      {"https://example.org/a?b=c", true},
      {"file:///home/ann/a.pdf", true},
      {"mailto:ann@example.org", true},
      {"-h", false},
      {"--version", false},
      {"notes.txt", false},
      {"example.org", false},
      {"javascript:alert(1)", false},
      {"https://x\n-y", false},
      {"", false},
      {"1http://x", false},
      {"https://", false},
  };
  for (const auto& c : cases) EXPECT_EQ(check_open_target(c.target).ok(), c.ok) << c.target;
}

}  // namespace
