// Desktop icons moved for real through the X11 platform: xfdesktop under Xvfb draws the files of a private
// desktop folder, the platform reads their places and moves one, and the screen shows the icon at its new place
// and then back at its old one. Run by desktop_icons_xfdesktop.sh (ZEPPIK_XFDESKTOP_SESSION); skipped without it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/png_write.h"
#include "platform/x11/x11_platform.h"

namespace zeppik {
namespace {

constexpr uint32_t kWidth = 1024, kHeight = 768;

class RealXfdesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZEPPIK_XFDESKTOP_SESSION")) GTEST_SKIP() << "no xfdesktop session";
    platform = make_x11_platform_for("", 1);
    const char* a = std::getenv("ZEPPIK_ARTIFACTS");
    artifacts = a ? a : ".";
  }

  RegionCapture screen() {
    auto shot = platform->capture_region(0, 0, kWidth, kHeight);
    EXPECT_TRUE(shot.ok()) << (shot.ok() ? "" : shot.error());
    return shot.ok() ? *shot : RegionCapture{};
  }
  void keep(const RegionCapture& shot, const std::string& name) {
    auto png = encode_png(shot);
    ASSERT_TRUE(png.ok()) << png.error();
    std::ofstream(artifacts + "/" + name, std::ios::binary) << *png;
  }
  // The mean difference of the red, green and blue samples of two screens in the 56-point box around a point.
  static double difference(const RegionCapture& a, const RegionCapture& b, PointF at) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(at.y) - 28; y < static_cast<int>(at.y) + 28; ++y)
      for (int x = static_cast<int>(at.x) - 28; x < static_cast<int>(at.x) + 28; ++x) {
        if (x < 0 || y < 0 || x >= static_cast<int>(a.width) || y >= static_cast<int>(a.height)) continue;
        const std::size_t i = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
        n += 3;
      }
    return n ? sum / n : 0;
  }
  // Waits (ten seconds at most) until the box around `at` differs from `from` by more than `above`, or by less
  // than `below` when `above` is negative; the screen at the end.
  RegionCapture settle(const RegionCapture& from, PointF at, double above, double below) {
    RegionCapture now;
    for (int i = 0; i < 100; ++i) {
      now = screen();
      const double d = difference(from, now, at);
      if (above >= 0 ? d > above : d < below) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return now;
  }
  std::optional<DesktopIcon> named(const DesktopIconList& icons, const std::string& name) {
    for (const auto& i : icons)
      if (i.name == name) return i;
    return std::nullopt;
  }

  std::unique_ptr<Platform> platform;
  std::string artifacts;
};

TEST_F(RealXfdesktop, AMovedIconShowsAtItsNewPlaceAndComesBack) {
  auto icons = platform->read_desktop_icons();
  ASSERT_TRUE(icons.ok()) << icons.error();
  auto notes = named(*icons, "notes.txt");
  ASSERT_TRUE(notes) << "notes.txt is not among the icons read";
  ASSERT_TRUE(named(*icons, "plan.txt"));
  ASSERT_TRUE(named(*icons, "Photos"));
  EXPECT_EQ(icons->size(), 3u) << "only the desktop folder's files are icons";
  const PointF was{notes->x, notes->y};

  const RegionCapture before = screen();
  keep(before, "xfdesktop_icons_before.png");
  // Out along a short path with a pause, ending far to the right.
  const PointF far{was.x + 440, was.y + 210};
  const IconPath out = {PointF{was.x + 150, was.y + 70}, PointF{was.x + 300, was.y + 140}, std::nullopt, far};
  ASSERT_TRUE(platform->move_desktop_icon(*notes, out, 0.04, 0.3).ok());
  const RegionCapture moved = settle(before, far, 25, 0);
  keep(moved, "xfdesktop_icons_moved.png");
  EXPECT_GT(difference(before, moved, far), 25) << "no icon came to the new place";
  EXPECT_GT(difference(before, moved, was), 25) << "the icon is still at its old place";

  auto after = platform->read_desktop_icons();
  ASSERT_TRUE(after.ok()) << after.error();
  auto there = named(*after, "notes.txt");
  ASSERT_TRUE(there);
  EXPECT_LT(std::hypot(there->x - far.x, there->y - far.y), 80) << there->x << "," << there->y;

  // And back: the screen around the old place is as it was.
  ASSERT_TRUE(platform->move_desktop_icon(*there, {was}, 0.04, 0.3).ok());
  const RegionCapture back = settle(before, was, -1, 3);
  keep(back, "xfdesktop_icons_back.png");
  EXPECT_LT(difference(before, back, was), 3);
  EXPECT_LT(difference(before, back, far), 3);
  // Three of xfdesktop's rebuilds are spent, and one more trip there and back would need two: xfdesktop would
  // stop drawing icons at its fifth, so its icons are not offered for moving any more, and the screen keeps them.
  auto again = platform->read_desktop_icons();
  ASSERT_TRUE(again.not_available()) << (again.ok() ? "offered again" : again.error());
  EXPECT_NE(again.error().find("xfdesktop"), std::string::npos);
  auto refused = platform->move_desktop_icon(*notes, {far, std::nullopt, was}, 0.04, 0.3);
  EXPECT_TRUE(refused.not_available());
  EXPECT_LT(difference(before, screen(), was), 3);
  // The program started again knows it too.
  std::unique_ptr<Platform> restarted = make_x11_platform_for("", 1);
  EXPECT_TRUE(restarted->read_desktop_icons().not_available());
}

TEST_F(RealXfdesktop, AnIconWhoseFileIsGoneIsNotMoved) {
  DesktopIcon ghost{"never-there.txt", 100, 100};
  auto r = platform->move_desktop_icon(ghost, {PointF{400, 400}}, 0.04, 0.3);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "That icon's gone.");
}

}  // namespace
}  // namespace zeppik
