/*
 * Checks how one desktop scale is chosen from text settings and a monitor's size, and how the dpi
 * is parsed out of X resource text. A table pairs each set of inputs with the scale expected from
 * decide_scale, and small builders fill only the inputs a row needs. A second test calls the
 * parser alone, so a wrong scale can be told apart from a misread resource.
 */
#include "platform/display_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zeppik {
namespace {

struct ScaleCase {
  const char* what;
  ScaleInputs in;
  float scale;
};

// Leaves the other inputs at their defaults, so the resource text alone decides: 120 dpi over the
// base of 96 gives 1.25.
ScaleInputs with_resources(std::string text) {
  ScaleInputs in;
  in.resources = std::move(text);
  return in;
}

// No setting is filled in, so the scale has to come from pixels and millimetres: 2880 px over 331
// mm is about 221 dpi, 2.3 times 96, and 2 is expected.
ScaleInputs monitor(int32_t wpx, int32_t hpx, int32_t wmm, int32_t hmm) {
  ScaleInputs in;
  in.width_px = wpx, in.height_px = hpx, in.width_mm = wmm, in.height_mm = hmm;
  return in;
}

TEST(DisplayScale, DecidedFromTheDesktopsSettingsInTheirOrder) {
  // 192 dpi alone would give 2, so the expected 1 shows that GDK_SCALE won.
  ScaleInputs gdk_over_dpi = with_resources("Xft.dpi:\t192\n");
  gdk_over_dpi.gdk_scale = "1";
  ScaleInputs qt_over_dpi = with_resources("Xft.dpi:\t96\n");
  qt_over_dpi.qt_scale_factor = "1.5";
  ScaleInputs gdk_over_qt;
  gdk_over_qt.gdk_scale = "2";
  gdk_over_qt.qt_scale_factor = "3";
  ScaleInputs bad_gdk = with_resources("Xft.dpi: 144");
  bad_gdk.gdk_scale = "1.5";  // GDK takes whole factors only: not one, so the next setting holds
  ScaleInputs empty_qt = with_resources("Xft.dpi:\t192");
  empty_qt.qt_scale_factor = "";
  // The panel's size alone would give 2; the expected 1 can only come from the resource text.
  ScaleInputs dpi_over_monitor = monitor(2880, 1800, 331, 207);
  dpi_over_monitor.resources = "Xft.dpi:\t96\n";
  ScaleInputs huge;
  huge.gdk_scale = "12";
  const ScaleCase cases[] = {
      {"nothing set", {}, 1.0f},
      {"Xft.dpi 96", with_resources("Xft.dpi:\t96\n"), 1.0f},
      {"Xft.dpi 192", with_resources("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 2.0f},
      {"Xft.dpi 144", with_resources("Xft.dpi:\t144\n"), 1.5f},
      {"Xft.dpi with spaces", with_resources("  Xft.dpi :  120  \n"), 1.25f},
      {"the last Xft.dpi holds", with_resources("Xft.dpi:\t96\nXft.dpi:\t192\n"), 2.0f},
      {"below 96 stays at one", with_resources("Xft.dpi:\t72\n"), 1.0f},
      {"not a number", with_resources("Xft.dpi:\tbig\n"), 1.0f},
      {"another resource's dpi", with_resources("Emacs.dpi:\t192\nXft.dpiX:\t192\n"), 1.0f},
      {"GDK_SCALE over Xft.dpi", gdk_over_dpi, 1.0f},
      {"QT_SCALE_FACTOR over Xft.dpi", qt_over_dpi, 1.5f},
      {"GDK_SCALE over QT_SCALE_FACTOR", gdk_over_qt, 2.0f},
      {"a fractional GDK_SCALE is not one", bad_gdk, 1.5f},
      {"an empty QT_SCALE_FACTOR is not set", empty_qt, 2.0f},
      {"at most four", huge, 4.0f},
      {"Xft.dpi over the monitor's size", dpi_over_monitor, 1.0f},
      {"a 2880x1800 laptop panel of 331x207 mm", monitor(2880, 1800, 331, 207), 2.0f},
      {"a 24-inch 1920x1080 monitor", monitor(1920, 1080, 531, 299), 1.0f},
      {"a 27-inch 3840x2160 monitor (163 dpi)", monitor(3840, 2160, 597, 336), 2.0f},
      {"a 15.6-inch 3840x2160 panel (282 dpi)", monitor(3840, 2160, 344, 194), 3.0f},
      {"no millimetres", monitor(2880, 1800, 0, 0), 1.0f},
      {"a made-up size (a projector's 16x9 cm)", monitor(3840, 2160, 16, 9), 1.0f},
      {"sides that disagree", monitor(2880, 1800, 331, 500), 1.0f},
  };
  // The row's name is printed on a mismatch, and the remaining rows still run.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(decide_scale(c.in), c.scale) << c.what;
}

// The parser returns the dpi itself, not divided by 96.
TEST(DisplayScale, ReadsXftDpiFromResourceText) {
  EXPECT_EQ(xft_dpi_of("Xft.dpi:\t192\n"), std::optional<double>(192));
  EXPECT_EQ(xft_dpi_of("Xft.dpi:\t120.5"), std::optional<double>(120.5));
  EXPECT_EQ(xft_dpi_of("Xft.dpi:\t192\r\n"), std::optional<double>(192));
  EXPECT_EQ(xft_dpi_of(""), std::nullopt);
  EXPECT_EQ(xft_dpi_of("Xft.dpi:"), std::nullopt);
  EXPECT_EQ(xft_dpi_of("Xft.dpi:\t-96"), std::nullopt);
  // Number parsers such as strtod accept "nan", so it needs its own refusal.
  EXPECT_EQ(xft_dpi_of("Xft.dpi:\tnan"), std::nullopt);
  EXPECT_EQ(xft_dpi_of("Xft.dpi:\t96x"), std::nullopt);
  // An exclamation mark starts a comment line in X resource files.
  EXPECT_EQ(xft_dpi_of("! Xft.dpi: 192"), std::nullopt);
}

}  // namespace
}  // namespace zeppik
