#include "src/desktop/tray_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "src/desktop/tray_menu.h"
#include "src/desktop/tray_popup.h"
#include "tests/support/png_file.h"

namespace zeppik::desktop {
namespace {

uint8_t alpha_at(const std::vector<uint8_t>& px, int col, int row) { return px[(row * kTrayIconSize + col) * 4 + 3]; }

bool write_png(const std::filesystem::path& path, int w, int h, const std::vector<uint8_t>& rgba) {
  return testing_support::write_png_file(path, w, h, rgba);
}

TEST(TrayIcon, FigureInTheAlphaChannelOnly) {
  auto px = draw_tray_icon(false);
  ASSERT_EQ(px.size(), 44u * 44u * 4u);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    ASSERT_EQ(px[i], 0);
    ASSERT_EQ(px[i + 1], 0);
    ASSERT_EQ(px[i + 2], 0);
  }
  // Pixel (j, i) covers the point ((j + 0.5) / 2, (i + 0.5) / 2).
  struct Case {
    int col, row;
    uint8_t alpha;
    const char* where;
  };
  const Case cases[] = {
      {22, 9, 255, "the head's middle (11.25, 4.75)"},
      {22, 22, 255, "the body (11.25, 11.25)"},
      {0, 0, 0, "the corner"},
      {38, 4, 0, "where the badge goes"},
      {31, 38, 255, "the foot (15.75, 19.25)"},
  };
  for (const auto& c : cases) EXPECT_EQ(alpha_at(px, c.col, c.row), c.alpha) << c.where;
  // The head's rim is soft: a pixel on the circle's edge is partly covered.
  int partial = 0;
  for (int col = 0; col < 44; ++col) {
    const uint8_t a = alpha_at(px, col, 9);
    if (a > 0 && a < 255) ++partial;
  }
  EXPECT_GE(partial, 2);
}

TEST(TrayIcon, BadgeAndItsGap) {
  auto plain = draw_tray_icon(false);
  auto badged = draw_tray_icon(true);
  // The badge's middle (19.25, 2.75) is solid; the figure is cut back where the gap runs.
  EXPECT_EQ(alpha_at(badged, 38, 5), 255);
  EXPECT_EQ(alpha_at(plain, 38, 5), 0);
  // The head's right edge near the badge: (14.25, 5.25) lies 5.15 from the badge centre, outside the gap, so it
  // keeps its coverage; the gap between the two is empty.
  EXPECT_EQ(alpha_at(badged, 28, 10), alpha_at(plain, 28, 10));
  EXPECT_EQ(alpha_at(badged, 33, 6), 0) << "(16.75, 3.25) lies in the gap";
}

TEST(TrayIcon, PanelIconHasALightFigureAndADarkRim) {
  auto panel = tray_icon_for_panel(draw_tray_icon(true));
  const uint8_t* head = &panel[(9 * 44 + 22) * 4];
  EXPECT_GT(head[0], 200);
  EXPECT_EQ(head[3], 255);
  // Just outside the head's top, the rim: dark and visible.
  int dark_rim = 0;
  for (int row = 0; row < 6; ++row) {
    const uint8_t* p = &panel[(row * 44 + 22) * 4];
    if (p[3] > 100 && p[0] < 120) ++dark_rim;
  }
  EXPECT_GE(dark_rim, 1);
  EXPECT_EQ(panel[3], 0) << "the corner stays clear";

  // The icons kept for a person to look at: the alpha mask on white, the panel icon on a dark and a light panel,
  // each at four times the size.
  auto sheet = [&](const std::vector<uint8_t>& icon, uint8_t bg) {
    const int scale = 4, n = 44 * scale;
    std::vector<uint8_t> out(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const uint8_t* s = &icon[((y / scale) * 44 + x / scale) * 4];
        const float a = s[3] / 255.0f;
        uint8_t* o = &out[(static_cast<std::size_t>(y) * n + x) * 4];
        for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(s[k] * a + bg * (1 - a) + 0.5f);
        o[3] = 255;
      }
    return out;
  };
  const std::filesystem::path dir = DESKTOP_ARTIFACTS_DIR;
  EXPECT_TRUE(write_png(dir / "tray_icon_mask.png", 176, 176, sheet(draw_tray_icon(true), 255)));
  EXPECT_TRUE(write_png(dir / "tray_icon_dark_panel.png", 176, 176, sheet(panel, 40)));
  EXPECT_TRUE(write_png(dir / "tray_icon_light_panel.png", 176, 176, sheet(tray_icon_for_panel(draw_tray_icon(false)), 225)));
}

TEST(TrayPopup, OpensInsideTheDisplay) {
  struct Case {
    Vec2 anchor;
    Vec2 want;
  };
  const Vec2 size{200, 300};
  const Case cases[] = {
      {{100, 20}, {100, 44}},      // top-left tray: below the icon, reaching right
      {{1000, 20}, {800, 44}},     // top-right: to the left of the click
      {{100, 760}, {100, 436}},    // bottom tray: above the icon
      {{1020, 765}, {820, 441}},
  };
  for (const auto& c : cases) {
    Vec2 p = popup_position(c.anchor, size, 0, 0, 1024, 768);
    EXPECT_EQ(p, c.want) << c.anchor.x << "," << c.anchor.y;
  }
}

}  // namespace
}  // namespace zeppik::desktop
