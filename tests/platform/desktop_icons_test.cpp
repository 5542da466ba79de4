// Presentation mode's desktop settings: which desktop's setting is read (by $XDG_CURRENT_DESKTOP, else the first
// that answers), the text kept for it, and the tools that hide the icons and put the kept setting back.
#include <gtest/gtest.h>

#include <map>

#include "platform/desktop_icons.h"

namespace zeppik {
namespace {

using Argv = std::vector<std::string>;

std::string joined(const Argv& argv) {
  std::string s;
  for (const auto& a : argv) s += (s.empty() ? "" : " ") + a;
  return s;
}

// Tools answer by their whole command line; anything else cannot be started.
struct Scripted {
  std::map<std::string, Result<std::string>> answers;
  std::vector<std::string> asked;
  IconToolRunner runner() {
    return [this](const Argv& argv) -> Result<std::string> {
      asked.push_back(joined(argv));
      auto it = answers.find(joined(argv));
      if (it == answers.end()) return err("No such file or directory");
      return it->second;
    };
  }
};

const std::string kXfconf = "xfconf-query -c xfce4-desktop -p /desktop-icons/style";
const std::string kNemo = "gsettings get org.nemo.desktop show-desktop-icons";
const std::string kMate = "gsettings get org.mate.background show-desktop-icons";
const std::string kGnome = "gnome-extensions list --enabled";
const Error kNoStyle{"Property \"/desktop-icons/style\" does not exist on channel \"xfce4-desktop\"."};

TEST(DesktopIconsSetting, TheDesktopInUseAnswersAndOnlyItWhenItIsNamed) {
  struct Case {
    const char* desktop;
    std::map<std::string, Result<std::string>> answers;
    const char* kept;  // nullptr: not available
  };
  const std::vector<Case> cases = {
      {"XFCE", {{kXfconf, std::string("2")}}, "xfce:2"},
      {"XFCE", {{kXfconf, kNoStyle}}, "xfce:unset"},          // never changed: xfdesktop's own default
      {"XFCE", {{kXfconf, std::string("7")}}, nullptr},       // not a style xfdesktop has
      {"XFCE", {{kNemo, std::string("true")}}, nullptr},      // named Xfce: Nemo's schema is not asked
      {"X-Cinnamon", {{kNemo, std::string("true")}}, "nemo:true"},
      {"MATE", {{kMate, std::string("false")}}, "mate:false"},
      {"ubuntu:GNOME", {{kGnome, std::string("ubuntu-dock@ubuntu.com\nding@rastersoft.com\n")}},
       "gnome:ding@rastersoft.com"},
      {"GNOME", {{kGnome, std::string("ding@rastersoft.com.evil\n")}}, nullptr},
      {"GNOME", {{kGnome, std::string("")}}, nullptr},
      {"LXDE", {{"pcmanfm --version", std::string("pcmanfm 1.3.2")}}, "pcmanfm:on"},
      // Nothing named: the first setting that reads, in turn; a missing Xfce style does not count then.
      {"", {{kXfconf, kNoStyle}, {kMate, std::string("true")}}, "mate:true"},
      {"", {{kNemo, std::string("false")}, {kMate, std::string("true")}}, "nemo:false"},
      {"openbox", {{"pcmanfm --version", std::string("pcmanfm 1.3.2")}}, nullptr},
      {"", {}, nullptr},
  };
  for (const Case& c : cases) {
    Scripted tools{c.answers, {}};
    Result<std::string> got = read_desktop_icons_setting(tools.runner(), c.desktop);
    if (c.kept) {
      ASSERT_TRUE(got.ok()) << c.desktop << ": " << got.error();
      EXPECT_EQ(*got, c.kept) << c.desktop;
    } else {
      EXPECT_TRUE(got.not_available()) << c.desktop << ": " << (got.ok() ? *got : got.error());
      if (!got.ok()) EXPECT_NE(got.error().find("xfdesktop"), std::string::npos);
    }
  }
}

TEST(DesktopIconsCommands, HidingAndPuttingBackEachKeptSetting) {
  struct Case {
    const char* kept;
    bool hide;
    std::vector<Argv> want;
  };
  const std::vector<Case> cases = {
      {"xfce:2", true, {{"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-n", "-t", "int", "-s", "0"}}},
      {"xfce:2", false, {{"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-n", "-t", "int", "-s", "2"}}},
      {"xfce:unset", false, {{"xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style", "-r"}}},
      {"nemo:true", true, {{"gsettings", "set", "org.nemo.desktop", "show-desktop-icons", "false"}}},
      {"nemo:true", false, {{"gsettings", "set", "org.nemo.desktop", "show-desktop-icons", "true"}}},
      {"mate:false", false, {{"gsettings", "set", "org.mate.background", "show-desktop-icons", "false"}}},
      {"gnome:ding@rastersoft.com", true, {{"gnome-extensions", "disable", "ding@rastersoft.com"}}},
      {"gnome:desktop-icons@csoriano", false, {{"gnome-extensions", "enable", "desktop-icons@csoriano"}}},
      {"pcmanfm:on", true, {{"pcmanfm", "--desktop-off"}}},
      {"pcmanfm:on", false, {{"pcmanfm", "--desktop"}}},
  };
  for (const Case& c : cases) {
    auto got = desktop_icons_commands(c.kept, c.hide);
    ASSERT_TRUE(got.ok()) << c.kept;
    EXPECT_EQ(*got, c.want) << c.kept << " " << c.hide;
  }
  // The kept text comes back from the state file: anything but a known setting is refused, for both directions.
  for (const char* bad : {"", "true", "unset", "xfce:9", "xfce:-r", "nemo:yes", "mate:", "gnome:evil@example.org",
                          "gnome:ding@rastersoft.com --quiet", "pcmanfm:off", "kde:true", "xfce:2:x"})
    for (bool hide : {true, false}) EXPECT_FALSE(desktop_icons_commands(bad, hide).ok()) << bad;
}

}  // namespace
}  // namespace zeppik
