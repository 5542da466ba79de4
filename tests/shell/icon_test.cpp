/*
 * Drives the icon setter with small hand-made records and the built-in icon, counting what reaches
 * its two callbacks. A record goes through size checking to one of two end states, set or
 * abandoned, and later updates call nothing more. The last test follows shared ownership of the
 * pixels through reference counts.
 */
#include "shell/icon.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

struct Calls {
  int icons = 0, titles = 0;
  std::string title;
  // The returned callback captures this object's address, so the Calls must outlive it and stay
  // where it is.
  std::function<void(const RgbaImage&)> icon_fn() {
    return [this](const RgbaImage&) { ++icons; };
  }
  std::function<void(const std::string&)> title_fn() {
    return [this](const std::string& t) {
      ++titles;
      title = t;
    };
  }
};

std::shared_ptr<const IconData> icon(uint32_t w, uint32_t h, std::size_t bytes) {
  auto d = std::make_shared<IconData>();
  d->width = w;
  d->height = h;
  d->rgba.assign(bytes, 7);
  return d;
}

// A 2 x 2 icon needs 2 * 2 * 4 = 16 bytes, so 15 is one short; the title is withheld along with
// the icon.
TEST(Icon, TooFewBytesAbandonsTheIconForGood) {
  AppTitleIconSetter s("Zeppik", icon(2, 2, 15));
  Calls c;
  s.update(c.icon_fn(), c.title_fn());
  EXPECT_EQ(s.status(), AppTitleIconSetter::Status::Abandoned);
  s.update(c.icon_fn(), c.title_fn());
  EXPECT_EQ(c.icons, 0);
  EXPECT_EQ(c.titles, 0);
}

TEST(Icon, AnIconWithEnoughBytesIsSetOnce) {
  AppTitleIconSetter s("Zeppik", icon(2, 2, 16));
  Calls c;
  s.update(c.icon_fn(), c.title_fn());
  s.update(c.icon_fn(), c.title_fn());
  EXPECT_EQ(s.status(), AppTitleIconSetter::Status::Set);
  EXPECT_EQ(c.icons, 1);
  EXPECT_EQ(c.titles, 1);
  EXPECT_EQ(c.title, "Zeppik");
}

// Zero by zero needs zero bytes, so this passes as Set rather than Abandoned.
TEST(Icon, AnEmptyRecordSetsNoIconButTheTitle) {
  AppTitleIconSetter s("Zeppik", icon(0, 0, 0));
  Calls c;
  s.update(c.icon_fn(), c.title_fn());
  EXPECT_EQ(s.status(), AppTitleIconSetter::Status::Set);
  EXPECT_EQ(c.icons, 0);
  EXPECT_EQ(c.titles, 1);
}

TEST(Icon, ConversionChecksTheSizeAgainstTheBytes) {
  EXPECT_EQ(to_image(*icon(2, 2, 15)).error(), "Invalid IconData");
  // Four bytes more than needed are accepted, and the image keeps just the first-needed count of
  // 16.
  auto ok = to_image(*icon(2, 2, 20));
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->rgba.size(), 16u);
  // Sides whose product overflows 32 bits do not wrap around to a small size.
  EXPECT_FALSE(to_image(*icon(0x10000, 0x10000, 16)).ok());
  const auto d = default_app_icon();
  EXPECT_EQ(d->width, 512u);
  EXPECT_EQ(d->height, 512u);
  EXPECT_TRUE(to_image(*d).ok());
  EXPECT_EQ(d->rgba[3], 0);                                 // a transparent corner
  EXPECT_EQ(d->rgba[(256 * 512 + 256) * 4 + 3], 255);       // an opaque middle
}

}  // namespace
// The built-in icon is set once: neither the setter nor the icon's maker holds its pixels afterwards, and asked
// for again it is made again alike.
TEST(Icon, TheDefaultIconIsLetGoOnceSet) {
  std::shared_ptr<const IconData> d = default_app_icon();
  EXPECT_EQ(default_app_icon(), d) << "one icon while it is held";
  const std::vector<uint8_t> pixels = d->rgba;
  AppTitleIconSetter s("Zeppik", d);
  // One count is this test's and one the setter's, so the maker holds no owning reference.
  EXPECT_EQ(d.use_count(), 2);
  int set = 0;
  s.update([&](const RgbaImage& img) { set += img.width == 512 ? 1 : 0; }, [](const std::string&) {});
  EXPECT_EQ(set, 1);
  EXPECT_EQ(d.use_count(), 1) << "the setter let it go";
  // A weak pointer adds no count, so the reset below drops the last owner.
  std::weak_ptr<const IconData> held = d;
  d.reset();
  EXPECT_TRUE(held.expired()) << "nothing keeps it";
  EXPECT_EQ(default_app_icon()->rgba, pixels);
}

}  // namespace zeppik
