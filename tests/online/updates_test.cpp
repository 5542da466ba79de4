// The version check's pieces: dotted versions read and compared, the server's release answer checked, and the
// strip icon's wiggle.
#include <gtest/gtest.h>

#include "src/online/updates.h"
#include "src/ui/update_strip.h"

namespace zeppik::online {
namespace {

TEST(Versions, ReadPartByPart) {
  using V = std::vector<std::uint32_t>;
  EXPECT_EQ(parse_version("1.0.110"), (V{1, 0, 110}));
  EXPECT_EQ(parse_version("2..x"), (V{2, 0, 0}));
  EXPECT_EQ(parse_version(" 1 . +2 .3"), (V{1, 2, 3}));
  EXPECT_EQ(parse_version("4294967295.4294967296"), (V{4294967295u, 0}));
  EXPECT_EQ(parse_version(""), (V{0}));
  EXPECT_EQ(parse_version("1.-2"), (V{1, 0}));
}

TEST(Versions, ComparedNumberByNumberAShorterBeginningIsSmaller) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  } cases[] = {
      {"1.0.111", "1.0.110", 1}, {"1.0.110", "1.0.110", 0}, {"1.0.99", "1.0.110", -1}, {"1.2", "1.2.0", -1},
      {"1.10", "1.9", 1},        {"2", "1.99.99", 1},       {"1.0.110", "1.0.110.1", -1}, {"x", "0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_versions(c.a, c.b), c.want) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_versions(c.b, c.a), -c.want) << c.b << " vs " << c.a;
  }
}

TEST(Releases, OnlyAVersionOfDigitsAndAnHttpsPage) {
  EXPECT_EQ(parse_release(R"({"version":"1.0.111","page":"https://quorvane.com/zeppik/1.0.111"})"),
            (std::optional<Release>{Release{"1.0.111", "https://quorvane.com/zeppik/1.0.111"}}));
  for (const char* bad : {R"({"version":"1.0.111"})", R"({"page":"https://quorvane.com/x"})",
                          R"({"version":"1.0.111","page":"http://quorvane.com/x"})",
                          R"({"version":"1.0.111","page":"-https://quorvane.com/x"})",
                          R"({"version":"1.0.111","page":"https://quorvane.com/a b"})",
                          R"({"version":"1.0.111 beta","page":"https://quorvane.com/x"})",
                          R"({"version":".1","page":"https://quorvane.com/x"})",
                          R"({"version":"1..2","page":"https://quorvane.com/x"})",
                          R"({"version":"","page":"https://quorvane.com/x"})", "<html>", ""})
    EXPECT_EQ(parse_release(bad), std::nullopt) << bad;
}

TEST(UpdateStrip, TheIconWigglesForFourSecondsOnlyWhenMotionIsAllowed) {
  EXPECT_FLOAT_EQ(ui::update_icon_offset(0.05f, true), (1 - 0.25f * 0.05f) * 2.5f * std::sin(22 * 0.05f));
  EXPECT_NE(ui::update_icon_offset(0.05f, true), 0.0f);
  EXPECT_EQ(ui::update_icon_offset(0.05f, false), 0.0f);
  EXPECT_EQ(ui::update_icon_offset(4.0f, true), 0.0f);
  EXPECT_EQ(ui::update_icon_offset(-1.0f, true), 0.0f);
}

}  // namespace
}  // namespace zeppik::online
