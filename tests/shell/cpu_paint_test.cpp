#include "shell/cpu_paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/temp_dir.h"

namespace zeppik {
namespace {

constexpr std::array<float, 4> kClear{0, 0, 0, 0};

CpuImage paint(const Painter& p, uint32_t w = 40, uint32_t h = 40, std::array<float, 4> clear = kClear) {
  CpuPainter cpu;
  EXPECT_TRUE(cpu.paint({&p}, w, h, clear));
  return cpu.image();
}

uint8_t alpha(uint32_t px) { return static_cast<uint8_t>(px >> 24); }

// Within one step per channel (Cairo rounds its divisions).
void expect_near(Color32 got, Color32 want, const char* what) {
  EXPECT_LE(std::abs(got.r - want.r), 1) << what;
  EXPECT_LE(std::abs(got.g - want.g), 1) << what;
  EXPECT_LE(std::abs(got.b - want.b), 1) << what;
  EXPECT_LE(std::abs(got.a - want.a), 1) << what;
}

TEST(CpuPaint, FillsHoldThePremultipliedColourWithSoftEdgesAndNothingOutside) {
  struct Case {
    const char* what;
    Color32 fill;
  } cases[] = {
      {"opaque", Color32::rgb(200, 40, 10)},
      {"half covering", Color32::rgba_premultiplied(60, 30, 0, 128)},
      {"faint", Color32::rgba_premultiplied(10, 10, 10, 20)},
  };
  for (const auto& c : cases) {
    Painter p;
    p.circle_filled({20, 20}, 10.3f, c.fill);
    const CpuImage img = paint(p);
    expect_near(color_of_argb(img.at(20, 20)), c.fill, c.what);
    EXPECT_EQ(img.at(2, 2), 0u) << c.what << ": outside the circle stays transparent";
    // The rim pixel is partly covered: anti-aliased, and never more than the fill.
    const uint8_t rim = alpha(img.at(30, 20));
    EXPECT_GT(rim, 0) << c.what;
    EXPECT_LT(rim, c.fill.a) << c.what;
  }
}

// Shapes are in points: at two pixels a point a circle of radius 8 at (10, 10) covers the pixels within 16 of
// (20, 20), whole inside and anti-aliased only at its rim (a point wide, two pixels).
TEST(CpuPaint, ShapesInPointsAreDrawnAtThePixelsPerPoint) {
  Painter p;
  p.circle_filled({10, 10}, 8, Color32::rgb(200, 40, 10));
  CpuPainter cpu;
  ASSERT_TRUE(cpu.paint({&p}, 40, 40, kClear, 2.0f));
  const CpuImage img = cpu.image();
  for (uint32_t y = 0; y < 40; ++y)
    for (uint32_t x = 0; x < 40; ++x) {
      const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
      if (r < 14.5) EXPECT_EQ(alpha(img.at(x, y)), 255) << x << "," << y;
      if (r > 18.5) EXPECT_EQ(alpha(img.at(x, y)), 0) << x << "," << y;
    }
}

TEST(CpuPaint, ConcaveOutlinesFillByTheNonZeroRuleAndStrokesSitOnTheOutline) {
  Painter p;
  // An L: the notch at the top right stays empty.
  p.convex_polygon({{4, 4}, {14, 4}, {14, 26}, {36, 26}, {36, 36}, {4, 36}}, Color32::rgb(0, 0, 255), {});
  p.line({{20, 2}, {21, 2}}, Stroke{2, Color32::rgb(255, 0, 0)});
  const CpuImage img = paint(p);
  expect_near(color_of_argb(img.at(8, 30)), Color32::rgb(0, 0, 255), "the corner of the L");
  expect_near(color_of_argb(img.at(8, 10)), Color32::rgb(0, 0, 255), "the upright of the L");
  EXPECT_EQ(img.at(28, 12), 0u) << "the notch";
  EXPECT_GT(alpha(img.at(20, 2)), 100) << "the stroke is drawn on its line";
  EXPECT_EQ(img.at(20, 8), 0u) << "and nowhere else";
}

TEST(CpuPaint, AOneColourMeshHasNoSeamsAndAShadedOneBlendsItsCorners) {
  Painter p;
  auto strip = std::make_shared<Mesh>();
  const Color32 c = Color32::rgba_premultiplied(100, 0, 0, 200);
  // Two triangles sharing the diagonal, wound opposite ways.
  strip->vertices = {{{0, 0}, {}, c}, {{20, 0}, {}, c}, {{0, 20}, {}, c}, {{20, 20}, {}, c}};
  strip->indices = {0, 1, 2, 1, 2, 3};
  p.add(MeshShape{strip});
  auto shaded = std::make_shared<Mesh>();
  shaded->vertices = {{{20, 20}, {}, Color32::rgb(255, 0, 0)}, {{40, 20}, {}, Color32::rgb(0, 0, 255)},
                      {{20, 40}, {}, Color32::rgb(255, 0, 0)}, {{40, 40}, {}, Color32::rgb(0, 0, 255)}};
  shaded->indices = {0, 1, 2, 1, 3, 2};
  p.add(MeshShape{shaded});
  const CpuImage img = paint(p);
  for (uint32_t i = 1; i < 19; ++i) expect_near(color_of_argb(img.at(i, 19 - i)), c, "on the shared diagonal");
  const Color32 left = color_of_argb(img.at(21, 30)), right = color_of_argb(img.at(38, 30)),
                mid = color_of_argb(img.at(30, 30));
  EXPECT_GT(left.r, 230);
  EXPECT_GT(right.b, 230);
  EXPECT_GT(mid.r, 80);
  EXPECT_GT(mid.b, 80);
  EXPECT_EQ(mid.a, 255);
}

TEST(CpuPaint, EachPainterKeepsItsClipAndTheClearColourFillsTheRest) {
  Painter below, above;
  below.set_clip({{0, 0}, {20, 40}});
  below.rect_filled({0, 0}, {40, 40}, 0, Color32::rgb(0, 255, 0));
  above.circle_filled({30, 30}, 4, Color32::rgb(255, 255, 255));
  CpuPainter cpu;
  ASSERT_TRUE(cpu.paint({&below, &above}, 40, 40, {1, 0, 0, 1}));
  const CpuImage img = cpu.image();
  expect_near(color_of_argb(img.at(10, 10)), Color32::rgb(0, 255, 0), "inside the clip");
  expect_near(color_of_argb(img.at(30, 10)), Color32::rgb(255, 0, 0), "outside it: the clear colour");
  expect_near(color_of_argb(img.at(30, 30)), Color32::rgb(255, 255, 255), "the painter above, unclipped");
}

TEST(CpuPaint, BrokenInputPaintsNothingAndBadSizesAreRefused) {
  Painter p;
  auto broken = std::make_shared<Mesh>();
  broken->vertices = {{{0, 0}, {}, Color32::rgb(1, 1, 1)}};
  broken->indices = {0, 1, 2};
  p.add(MeshShape{broken});
  p.circle_filled({NAN, 3}, 4, Color32::rgb(1, 1, 1));
  p.convex_polygon({{0, 0}, {INFINITY, 0}, {0, 9}}, Color32::rgb(1, 1, 1), {});
  p.text({1, 1}, TextAlign::LeftTop, "x", NAN, Color32::rgb(1, 1, 1));
  const CpuImage img = paint(p, 10, 10);
  for (uint32_t px : img.argb) ASSERT_EQ(px, 0u);
  CpuPainter cpu;
  EXPECT_FALSE(cpu.paint({&p}, 0, 10, kClear));
  EXPECT_FALSE(cpu.paint({&p}, 20000, 10, kClear));
}

TEST(CpuPaint, TextIsDrawnAtItsSizeAndAlignment) {
  // The same word left-aligned at x 2 and right-aligned at x 118: the ink of both lies on its own side.
  Painter p;
  p.text({2, 4}, TextAlign::LeftTop, "Hello", 20, Color32::rgb(0, 0, 0));
  p.text({118, 34}, TextAlign::RightTop, "Hello", 20, Color32::rgb(0, 0, 0));
  const CpuImage img = paint(p, 120, 60);
  auto ink = [&](uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) {
    int n = 0;
    for (uint32_t y = y0; y < y1; ++y)
      for (uint32_t x = x0; x < x1; ++x) n += alpha(img.at(x, y)) > 128;
    return n;
  };
  EXPECT_GT(ink(0, 60, 4, 26), 30) << "left text on the left";
  EXPECT_EQ(ink(70, 120, 0, 30), 0);
  EXPECT_GT(ink(60, 120, 34, 56), 30) << "right text on the right";
  EXPECT_EQ(ink(0, 50, 30, 60), 0);
}

// The same shapes as a vector picture: a disc stays a curve in the stated size, in straight colour; a file that
// cannot be written gives Cairo's words and leaves nothing behind.
TEST(CpuPaint, SvgKeepsTheShapesAsVectors) {
  zeppik::testing::TempDir dir;
  Painter p;
  p.circle_filled({128, 128}, 100, Color32::rgb(0xFF, 0x80, 0x00));
  p.add(PathShape{{{10, 10}, {60, 10}, {35, 50}}, true, Color32::from_rgba_unmultiplied(0, 0, 0xFF, 0x80), {}});
  const auto file = dir.path() / "picture.svg";
  ASSERT_EQ(paint_svg({&p}, 256, 256, file), std::nullopt);
  const std::string svg = zeppik::testing::read_file(file);
  EXPECT_NE(svg.find("<svg"), std::string::npos) << svg;
  EXPECT_NE(svg.find("width=\"256\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos) << svg;
  // Cairo writes a circle as curves and the triangle as lines, in the colours given (straight alpha).
  EXPECT_NE(svg.find(" C "), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill:rgb(100%,50.196078%,0%);fill-opacity:1;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill:rgb(0%,0%,100%);fill-opacity:0.501961;"), std::string::npos) << svg;
  EXPECT_NE(svg.find("M 10 10 L 60 10 L 35 50 Z"), std::string::npos) << svg;

  EXPECT_TRUE(paint_svg({&p}, 256, 256, dir.path() / "no such folder" / "picture.svg").has_value());
  EXPECT_TRUE(paint_svg({&p}, 0, 256, dir.path() / "empty.svg").has_value());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.svg"));
}

}  // namespace
}  // namespace zeppik
