// The desktop settings watch: the monitor's lines, the child's life and the way back to plain reads.
#include "platform/settings_watch.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

using namespace zeppik;

namespace {

TEST(MonitorLine, KeysAndPrintedValues) {
  struct Case {
    const char* line;
    std::optional<SettingChange> want;
  } cases[] = {
      {"color-scheme: 'prefer-dark'", SettingChange{"color-scheme", "'prefer-dark'"}},
      {"color-scheme: 'default'\n", SettingChange{"color-scheme", "'default'"}},
      {"enable-animations: false", SettingChange{"enable-animations", "false"}},
      {"enable-animations: true\r\n", SettingChange{"enable-animations", "true"}},
      // A string value holding ": " is split at the key's colon only.
      {"gtk-theme: 'a: b'", SettingChange{"gtk-theme", "'a: b'"}},
      {"font-name: 'Cantarell 11'", SettingChange{"font-name", "'Cantarell 11'"}},
      {"", std::nullopt},
      {"'prefer-dark'", std::nullopt},         // an answer without a key
      {": false", std::nullopt},               // no key
      {"enable-animations:", std::nullopt},    // no value
      {"enable-animations: ", std::nullopt},
      {"enable-animations:false", std::nullopt},
      {"No such schema “org.nope”", std::nullopt},
      {"bad key: true", std::nullopt},         // no settings key holds a space
  };
  for (const auto& c : cases) EXPECT_EQ(parse_monitor_line(c.line), c.want) << c.line;
}

TEST(MonitorLine, CommandTiesTheChildToThisProgram) {
  EXPECT_EQ(settings_monitor_argv("org.gnome.desktop.interface", true),
            (std::vector<std::string>{"setpriv", "--pdeathsig", "KILL", "--", "gsettings", "monitor",
                                      "org.gnome.desktop.interface"}));
  EXPECT_EQ(settings_monitor_argv("org.gnome.desktop.interface", false),
            (std::vector<std::string>{"gsettings", "monitor", "org.gnome.desktop.interface"}));
}

template <class F>
bool eventually(F f) {
  for (int i = 0; i < 1000; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return f();
}

TEST(SettingsWatch, ChangesArriveInOrderAndTheChildIsReapedAtTheEnd) {
  pid_t pid = -1;
  std::vector<SettingChange> seen;
  {
    // Lines split over writes, and a line that is not a change, as a real monitor's output may come.
    SettingsWatch w({"sh", "-c",
                     "printf 'enable-animations: fal'; sleep 0.1; printf 'se\\nnoise\\ncolor-scheme: '\"'\"'prefer-dark'\"'\"'\\n';"
                     " exec sleep 60"});
    ASSERT_TRUE(eventually([&] {
      for (auto& c : w.take_changes()) seen.push_back(c);
      return seen.size() >= 2;
    }));
    EXPECT_EQ(seen, (std::vector<SettingChange>{{"enable-animations", "false"}, {"color-scheme", "'prefer-dark'"}}));
    EXPECT_TRUE(w.alive());
    pid = w.child_pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0);
  }
  // Gone and reaped: not even a zombie is left under its id.
  EXPECT_NE(::kill(pid, 0), 0);
}

TEST(SettingsWatch, AChildThatEndsOrCannotStartEndsTheWatch) {
  // What gsettings does for a schema that is not installed: a message and status 1.
  SettingsWatch ends({"sh", "-c", "echo 'No such schema' >&2; exit 1"});
  EXPECT_TRUE(eventually([&] { return !ends.alive(); }));
  EXPECT_TRUE(ends.take_changes().empty());
  EXPECT_EQ(ends.child_pid(), -1);

  SettingsWatch missing({"/nonexistent/gsettings", "monitor", "org.gnome.desktop.interface"});
  EXPECT_TRUE(eventually([&] { return !missing.alive(); }));
}

}  // namespace
