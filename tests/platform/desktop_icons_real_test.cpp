// Presentation mode's setting for real through the X11 platform: xfdesktop's icon style in xfconf, on a private
// session bus where xfconfd starts on demand, hidden and put back as it was (set, and never set). Run by
// desktop_icons_session.sh, which starts the bus and sets ZEPPIK_XFCONF_SESSION; without it the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/runners.h"
#include "platform/x11/x11_platform.h"

namespace zeppik {
namespace {

const std::vector<std::string> kStyle = {"-c", "xfce4-desktop", "-p", "/desktop-icons/style"};

Result<std::string> style() { return run_program_output("xfconf-query", kStyle, std::chrono::milliseconds(10000)); }

class RealXfconf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZEPPIK_XFCONF_SESSION")) GTEST_SKIP() << "no private session bus with xfconf";
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    platform = make_x11_platform_for("", 1);
  }
  std::unique_ptr<Platform> platform;
};

TEST_F(RealXfconf, TheIconStyleIsHiddenAndPutBackAsItWas) {
  // Never set: kept as "unset", hidden as style 0, then removed again.
  ASSERT_FALSE(style().ok());
  Result<std::string> kept = platform->desktop_icons_setting();
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(*kept, "xfce:unset");
  ASSERT_TRUE(platform->set_desktop_icons(*kept, true).ok());
  EXPECT_EQ(style().value_or("absent"), "0");
  ASSERT_TRUE(platform->set_desktop_icons(*kept, false).ok());
  EXPECT_FALSE(style().ok()) << "the style was never set and is not left set";

  // Set by the user to minimised applications: that style comes back.
  std::vector<std::string> set = kStyle;
  set.insert(set.end(), {"-n", "-t", "int", "-s", "1"});
  ASSERT_TRUE(run_program_output("xfconf-query", set, std::chrono::milliseconds(10000)).ok());
  kept = platform->desktop_icons_setting();
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(*kept, "xfce:1");
  ASSERT_TRUE(platform->set_desktop_icons(*kept, true).ok());
  EXPECT_EQ(style().value_or("absent"), "0");
  ASSERT_TRUE(platform->set_desktop_icons(*kept, false).ok());
  EXPECT_EQ(style().value_or("absent"), "1");
}

}  // namespace
}  // namespace zeppik
