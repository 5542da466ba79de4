// The CPU rasteriser of the toolkit's triangles: what the GL painter would put in each pixel.
#include "shell/cpu_raster.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace zeppik {
namespace {

const ImTextureID kFont = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(7));
const ImVec2 kWhite{0.25f, 0.25f};

struct Picture {
  uint32_t w, h;
  std::vector<uint32_t> px;
  Picture(uint32_t w_, uint32_t h_, std::array<float, 4> clear = {0, 0, 0, 0}) : w(w_), h(h_), px(w_ * h_) {
    raster_clear(target(), clear);
  }
  RasterTarget target() { return {px.data(), w, h, w}; }
  uint32_t at(uint32_t x, uint32_t y) const { return px[y * w + x]; }
};

// One list, one command per call to `command`, triangles given corner by corner.
struct List {
  ImDrawList dl{nullptr};
  void command(std::vector<ImDrawVert> corners, ImVec4 clip = {0, 0, 1000, 1000}, ImTextureID tex = kFont) {
    ImDrawCmd c;
    c.ClipRect = clip;
    c.TextureId = tex;
    c.VtxOffset = static_cast<unsigned>(dl.VtxBuffer.Size);
    c.IdxOffset = static_cast<unsigned>(dl.IdxBuffer.Size);
    c.ElemCount = static_cast<unsigned>(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
      dl.VtxBuffer.push_back(corners[i]);
      dl.IdxBuffer.push_back(static_cast<ImDrawIdx>(i));
    }
    dl.CmdBuffer.push_back(c);
  }
  // A rectangle as two triangles sharing its diagonal.
  void rect(float x0, float y0, float x1, float y1, ImU32 col, ImVec4 clip = {0, 0, 1000, 1000}) {
    command({{{x0, y0}, kWhite, col}, {{x1, y0}, kWhite, col}, {{x1, y1}, kWhite, col},
             {{x0, y0}, kWhite, col}, {{x1, y1}, kWhite, col}, {{x0, y1}, kWhite, col}},
            clip);
  }
};

void draw(Picture& p, const List& l, const CoverageTexture* tex = nullptr) {
  raster_lists(p.target(), {&l.dl}, {0, 0}, {static_cast<float>(p.w), static_cast<float>(p.h)}, kFont, kWhite, tex);
}

TEST(CpuRaster, StraightAlphaOverPremultipliedPixelsAsTheGlBlendDoes) {
  struct Case {
    std::array<float, 4> clear;
    ImU32 colour;
    uint32_t want;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, IM_COL32(255, 0, 0, 255), 0xFFFF0000},   // opaque over nothing
      {{0, 0, 0, 0}, IM_COL32(255, 0, 0, 128), 0x80800000},   // half red over nothing: premultiplied
      {{1, 1, 1, 1}, IM_COL32(255, 0, 0, 128), 0xFFFF7F7F},   // half red over white
      {{0, 0, 0, 0}, IM_COL32(10, 200, 30, 0), 0x00000000},   // fully transparent paints nothing
  };
  for (const Case& c : cases) {
    Picture p(8, 8, c.clear);
    List l;
    l.rect(0, 0, 8, 8, c.colour);
    draw(p, l);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x) ASSERT_EQ(p.at(x, y), c.want) << std::hex << c.colour << " at " << x << "," << y;
  }
}

TEST(CpuRaster, NeighbouringTrianglesCoverEachPixelOnceAndOnlyInside) {
  // Half-transparent, so a pixel on the shared diagonal drawn twice (or not at all) would show. The corners lie
  // on pixel centres' edges and on a centre line, where the owner rule decides.
  for (float off : {0.0f, 0.5f, 0.25f}) {
    Picture p(16, 16);
    List l;
    l.rect(2 + off, 3 + off, 12 + off, 11 + off, IM_COL32(0, 0, 255, 100));
    l.rect(12 + off, 3 + off, 14 + off, 11 + off, IM_COL32(0, 0, 255, 100));  // shares the right edge
    draw(p, l);
    for (uint32_t y = 0; y < 16; ++y)
      for (uint32_t x = 0; x < 16; ++x) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        const bool clearly_in = cx > 2 + off && cx < 14 + off && cy > 3 + off && cy < 11 + off;
        const bool clearly_out = cx < 2 + off || cx > 14 + off || cy < 3 + off || cy > 11 + off;
        if (clearly_in) ASSERT_EQ(p.at(x, y), 0x64000064u) << "offset " << off << " at " << x << "," << y;
        if (clearly_out) ASSERT_EQ(p.at(x, y), 0u) << "offset " << off << " at " << x << "," << y;
        if (!clearly_in && !clearly_out) ASSERT_TRUE(p.at(x, y) == 0u || p.at(x, y) == 0x64000064u);
      }
  }
}

TEST(CpuRaster, ColoursBlendAcrossTheTriangleAndTheScissorCuts) {
  Picture p(20, 20);
  List l;
  // Red on the left edge, blue on the right, across a rectangle; the scissor keeps only the rows 5 to 14.
  const ImU32 red = IM_COL32(255, 0, 0, 255), blue = IM_COL32(0, 0, 255, 255);
  l.command({{{0, 0}, kWhite, red}, {{20, 0}, kWhite, blue}, {{20, 20}, kWhite, blue},
             {{0, 0}, kWhite, red}, {{20, 20}, kWhite, blue}, {{0, 20}, kWhite, red}},
            {0, 5, 20, 15});
  draw(p, l);
  EXPECT_EQ(p.at(10, 4), 0u);
  EXPECT_EQ(p.at(10, 15), 0u);
  for (uint32_t y = 5; y < 15; ++y) {
    uint32_t last_red = 256;
    for (uint32_t x = 0; x < 20; ++x) {
      const uint32_t v = p.at(x, y);
      ASSERT_EQ(v >> 24, 0xFFu);
      const uint32_t r = (v >> 16) & 0xFF, b = v & 0xFF;
      EXPECT_NEAR(static_cast<double>(r), 255.0 * (1 - (x + 0.5) / 20), 1.01) << x << "," << y;
      EXPECT_NEAR(static_cast<double>(r + b), 255.0, 1.01);
      EXPECT_LT(r, last_red);
      last_red = r;
    }
  }
}

TEST(CpuRaster, WhatCannotBeDrawnHereIsRefused) {
  List white;
  white.rect(0, 0, 4, 4, IM_COL32(1, 2, 3, 255));
  EXPECT_TRUE(can_raster({&white.dl}, kFont, kWhite));

  List glyph;  // a glyph reads the atlas away from the white texel
  glyph.command({{{0, 0}, {0.5f, 0.5f}, IM_COL32_WHITE}, {{4, 0}, {0.6f, 0.5f}, IM_COL32_WHITE},
                 {{4, 4}, {0.6f, 0.6f}, IM_COL32_WHITE}});
  EXPECT_FALSE(can_raster({&white.dl, &glyph.dl}, kFont, kWhite));
  std::vector<uint8_t> alpha(4 * 4, 255);
  const CoverageTexture tex = CoverageTexture::whole(kFont, alpha.data(), 4, 4);
  EXPECT_TRUE(can_raster({&glyph.dl}, kFont, kWhite, &tex));

  List image;  // another texture
  image.command({{{0, 0}, kWhite, IM_COL32_WHITE}, {{4, 0}, kWhite, IM_COL32_WHITE}, {{4, 4}, kWhite, IM_COL32_WHITE}},
                {0, 0, 100, 100}, reinterpret_cast<ImTextureID>(static_cast<intptr_t>(9)));
  EXPECT_FALSE(can_raster({&image.dl}, kFont, kWhite));

  List callback;
  callback.dl.CmdBuffer.push_back(ImDrawCmd{});
  callback.dl.CmdBuffer.back().UserCallback = [](const ImDrawList*, const ImDrawCmd*) {};
  EXPECT_FALSE(can_raster({&callback.dl}, kFont, kWhite));
}

TEST(CpuRaster, CoverageIsReadFromTheTextureAndBrokenTrianglesDrawNothing) {
  // A 4x1 texture, its left half covered, mapped once across 20 pixels with linear filtering and wrapping (as
  // GL reads the atlas): full over the left half's middle, empty over the right half's, and the first pixel
  // mixes in the last texel across the wrap.
  const std::vector<uint8_t> alpha = {255, 255, 0, 0};
  const CoverageTexture tex = CoverageTexture::whole(kFont, alpha.data(), 4, 1);
  Picture p(20, 2);
  List l;
  const ImU32 c = IM_COL32(0, 255, 0, 255);
  l.command({{{0, 0}, {0, 0}, c}, {{20, 0}, {1, 0}, c}, {{20, 2}, {1, 1}, c},
             {{0, 0}, {0, 0}, c}, {{20, 2}, {1, 1}, c}, {{0, 2}, {0, 1}, c}});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  l.command({{{nan, 0}, kWhite, IM_COL32_WHITE}, {{20, 0}, kWhite, IM_COL32_WHITE}, {{0, 2}, kWhite, IM_COL32_WHITE}});
  l.command({{{0, 0}, kWhite, IM_COL32_WHITE}, {{10, 1}, kWhite, IM_COL32_WHITE}, {{20, 2}, kWhite, IM_COL32_WHITE}});
  draw(p, l, &tex);
  for (uint32_t x = 3; x <= 6; ++x) EXPECT_EQ(p.at(x, 0), 0xFF00FF00u) << x;
  for (uint32_t x = 13; x <= 16; ++x) EXPECT_EQ(p.at(x, 0), 0u) << x;
  EXPECT_GT(p.at(8, 0) >> 24, p.at(11, 0) >> 24);
  EXPECT_GT(p.at(0, 0) >> 24, 0u);
  EXPECT_LT(p.at(0, 0) >> 24, 255u);
}

TEST(CpuRaster, AGlyphIsDrawnOnlyFromAKeptPartOfTheAtlas) {
  // A 16x16 atlas; the part kept at first is its top-left corner. A glyph read from the bottom-right quarter
  // cannot be drawn until the whole atlas is kept; a frame reading another texture is never drawn here.
  std::vector<uint8_t> atlas(16 * 16, 0);
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) atlas[y * 16 + x] = 255;
  ImFontAtlas fonts;  // no custom rectangles: nothing is kept by the constructor
  fonts.SetTexID(kFont);
  KeptAtlasPart kept(fonts, atlas.data(), 16, 16);
  EXPECT_EQ(kept.texture.alpha, nullptr);
  kept.keep(atlas.data(), 16, 16, 0, 0, 4, 4);
  ASSERT_NE(kept.texture.alpha, nullptr);
  const ImVec2 white{1.5f / 16, 1.5f / 16};

  List glyph;
  const ImU32 c = IM_COL32(0, 0, 0, 255);
  const float u0 = 10.5f / 16, u1 = 13.5f / 16;
  glyph.command({{{0, 0}, {u0, u0}, c}, {{4, 0}, {u1, u0}, c}, {{4, 4}, {u1, u1}, c},
                 {{0, 0}, {u0, u0}, c}, {{4, 4}, {u1, u1}, c}, {{0, 4}, {u0, u1}, c}});
  EXPECT_FALSE(can_raster({&glyph.dl}, kFont, white, &kept.texture));
  kept.keep(atlas.data(), 16, 16, 0, 0, 16, 16);
  EXPECT_TRUE(can_raster({&glyph.dl}, kFont, white, &kept.texture));
  Picture p(4, 4);
  raster_lists(p.target(), {&glyph.dl}, {0, 0}, {4, 4}, kFont, white, &kept.texture);
  EXPECT_EQ(p.at(2, 2), 0xFF000000u);

  List image;
  image.command({{{0, 0}, kWhite, c}, {{4, 0}, kWhite, c}, {{4, 4}, kWhite, c}}, {0, 0, 100, 100},
                reinterpret_cast<ImTextureID>(static_cast<intptr_t>(9)));
  EXPECT_FALSE(can_raster({&glyph.dl, &image.dl}, kFont, white, &kept.texture));
}

TEST(CpuRaster, TheWholeAtlasIsTakenOverFromTheToolkitWithoutACopy) {
  ImFontAtlas fonts;
  fonts.AddFontDefault();
  ASSERT_TRUE(fonts.Build());
  unsigned char* pixels = fonts.TexPixelsAlpha8;
  const int w = fonts.TexWidth, h = fonts.TexHeight;
  ASSERT_NE(pixels, nullptr);
  std::vector<uint8_t> before(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  KeptAtlasPart kept(fonts, nullptr, 0, 0);
  kept.keep(before.data(), w, h, 0, 0, 2, 2);  // what was kept before goes
  kept.take_whole(fonts);
  EXPECT_EQ(kept.texture.alpha, pixels);
  EXPECT_EQ(fonts.TexPixelsAlpha8, nullptr);
  EXPECT_EQ(kept.texture.width, static_cast<uint32_t>(w));
  EXPECT_EQ(kept.texture.kept_width, static_cast<uint32_t>(w));
  EXPECT_EQ(kept.texture.kept_height, static_cast<uint32_t>(h));
  EXPECT_TRUE(kept.texels.empty());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), kept.texture.alpha));
  // The atlas can be built again and cleared without touching the pixels it gave away.
  fonts.Clear();
  fonts.AddFontDefault();
  ASSERT_TRUE(fonts.Build());
  fonts.ClearTexData();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), kept.texture.alpha));
  // An atlas without pixels leaves nothing kept.
  kept.take_whole(fonts);
  EXPECT_EQ(kept.texture.alpha, nullptr);
}

TEST(CpuRaster, ATriangleFarLargerThanThePictureFillsJustTheScissor) {
  // Corners far outside any picture (but a finite area) are cut to the scissor before any row or column is
  // reckoned from them.
  Picture p(8, 4);
  List l;
  const ImU32 c = IM_COL32(10, 20, 30, 255);
  l.command({{{-1e18f, -1e18f}, kWhite, c}, {{1e18f, -1e18f}, kWhite, c}, {{0, 1e18f}, kWhite, c}}, {2, 1, 6, 3});
  draw(p, l);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      const bool in = x >= 2 && x < 6 && y >= 1 && y < 3;
      ASSERT_EQ(p.at(x, y), in ? 0xFF0A141Eu : 0u) << x << "," << y;
    }
}

TEST(CpuRaster, EachKindOfRunMatchesAPlainFloatBlendWithinOneStep) {
  // A 9x5 picture (runs of four pixels and a remainder) over a premultiplied background that differs from pixel
  // to pixel, covered by one rectangle whose corner values vary evenly in x and y, so that what each pixel should
  // get is the even ramp at its centre whichever triangle holds it. Flat colours must come out exactly; ramps,
  // fades and texture reads within one step of 255.
  constexpr uint32_t W = 9, H = 5;
  std::vector<uint8_t> cover(W * H);
  for (uint32_t i = 0; i < cover.size(); ++i) cover[i] = static_cast<uint8_t>((i * 53 + 7) % 256);
  const CoverageTexture tex = CoverageTexture::whole(kFont, cover.data(), W, H);
  struct Case {
    const char* what;
    ImU32 left, right;  // the colour at x = 0 and at x = W (the same down the rows)
    bool textured;      // the texture's texel centres fall on the pixel centres
    int tolerance;
  };
  const Case cases[] = {
      {"opaque flat colour", IM_COL32(200, 40, 90, 255), IM_COL32(200, 40, 90, 255), false, 0},
      {"translucent flat colour", IM_COL32(30, 220, 140, 77), IM_COL32(30, 220, 140, 77), false, 0},
      {"a fade to nothing", IM_COL32(250, 120, 10, 200), IM_COL32(250, 120, 10, 0), false, 1},
      {"glyph coverage, opaque", IM_COL32(20, 20, 20, 255), IM_COL32(20, 20, 20, 255), true, 1},
      {"glyph coverage, translucent", IM_COL32(240, 200, 30, 180), IM_COL32(240, 200, 30, 180), true, 1},
      {"a ramp of colour and alpha", IM_COL32(255, 0, 60, 255), IM_COL32(0, 255, 200, 30), false, 1},
      {"a ramp of colour and alpha, textured", IM_COL32(255, 0, 60, 255), IM_COL32(0, 255, 200, 30), true, 1},
  };
  auto channel = [](uint32_t v, int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.0f; };
  for (const Case& c : cases) {
    Picture p(W, H);
    for (uint32_t i = 0; i < p.px.size(); ++i) {
      const uint32_t a = 60 + (i * 37) % 196, v = (i * 91) % (a + 1);
      p.px[i] = (a << 24) | (v << 16) | (((v * 3) % (a + 1)) << 8) | ((a - v) & 0xFF);
    }
    const std::vector<uint32_t> under = p.px;
    const ImVec2 uv_white = kWhite;
    auto uv = [&](float x, float y) { return c.textured ? ImVec2(x / W, y / H) : uv_white; };
    List l;
    l.command({{{0, 0}, uv(0, 0), c.left}, {{W, 0}, uv(W, 0), c.right}, {{W, H}, uv(W, H), c.right},
               {{0, 0}, uv(0, 0), c.left}, {{W, H}, uv(W, H), c.right}, {{0, H}, uv(0, H), c.left}});
    draw(p, l, &tex);
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) {
        const float f = (static_cast<float>(x) + 0.5f) / W;  // how far along the ramp the centre lies
        auto ramp = [&](int shift) { return (1 - f) * channel(c.left, shift) + f * channel(c.right, shift); };
        const float a = ramp(IM_COL32_A_SHIFT) * (c.textured ? cover[y * W + x] / 255.0f : 1.0f);
        const uint32_t d = under[y * W + x];
        const float want[4] = {a + channel(d, 24) * (1 - a), ramp(IM_COL32_R_SHIFT) * a + channel(d, 16) * (1 - a),
                               ramp(IM_COL32_G_SHIFT) * a + channel(d, 8) * (1 - a),
                               ramp(IM_COL32_B_SHIFT) * a + channel(d, 0) * (1 - a)};
        const uint32_t got = p.at(x, y);
        for (int k = 0; k < 4; ++k) {
          const int g = static_cast<int>((got >> (24 - 8 * k)) & 0xFF);
          const int w = static_cast<int>(std::lround(std::clamp(want[k], 0.0f, 1.0f) * 255.0f));
          ASSERT_LE(std::abs(g - w), c.tolerance) << c.what << " at " << x << "," << y << " channel " << k;
        }
      }
  }
}


// The bands of rows: only a band into which something else is drawn gets another number, and drawing just the
// changed rows over the last picture gives the picture a whole drawing gives.
TEST(CpuRaster, OnlyTheBandsOfRowsWhereTheDrawingChangedAreDrawnAgain) {
  constexpr uint32_t W = 60, H = 64;
  auto scene = [](float dot_y, bool swapped) {
    List l;
    l.rect(2, 3, 58, 61, IM_COL32(40, 90, 200, 255));  // reaches every band
    l.rect(5, 1, 50, 6.5f, IM_COL32(255, 255, 0, 100));  // translucent, in the first band: drawn twice it shows
    l.rect(5, 58, 50, 63, IM_COL32(255, 255, 0, 100));   // and in the last
    // Two overlapping translucent squares: their order changes the blend.
    const ImU32 a = IM_COL32(250, 40, 40, 128), b = IM_COL32(40, 250, 40, 128);
    l.rect(10, 40.5f, 30, 50.5f, swapped ? b : a);
    l.rect(20, 42.5f, 40, 52.5f, swapped ? a : b);
    // A dot with a soft edge moving down.
    l.command({{{20, dot_y}, kWhite, IM_COL32(255, 255, 255, 255)},
               {{27.3f, dot_y + 1.7f}, kWhite, IM_COL32(255, 255, 255, 0)},
               {{22.1f, dot_y + 5.2f}, kWhite, IM_COL32(255, 255, 255, 255)}});
    return l;
  };
  const List first = scene(10.2f, false), moved = scene(13.6f, false), swapped = scene(10.2f, true);
  auto sig = [&](const List& l) { return band_signatures({&l.dl}, {0, 0}, {W, H}, W, H, {0, 0, 0, 0}); };
  const auto s0 = sig(first), s1 = sig(moved), s2 = sig(swapped);
  ASSERT_EQ(s0.size(), H / kRasterBandRows);
  EXPECT_EQ(sig(scene(10.2f, false)), s0) << "the same drawing, the same numbers";
  for (std::size_t b = 0; b < s0.size(); ++b) {
    // The dot spans rows 10..19 (bands 1 and 2, widened by a row); the squares rows 40..53 (bands 4 to 6).
    EXPECT_EQ(s0[b] != s1[b], b == 1 || b == 2) << "band " << b;
    EXPECT_EQ(s0[b] != s2[b], b >= 4 && b <= 6) << "band " << b;
  }
  EXPECT_NE(band_signatures({&first.dl}, {0, 0}, {W, H}, W, H, {0, 0, 0, 0.5f}), s0) << "another clear colour";

  // The changed rows drawn over the first picture give the moved one.
  Picture whole(W, H), part(W, H);
  draw(whole, moved);
  draw(part, first);
  const uint32_t y0 = 1 * kRasterBandRows, y1 = 3 * kRasterBandRows;
  const RasterTarget rows{part.px.data() + y0 * W, W, y1 - y0, W};
  raster_clear(rows, {0, 0, 0, 0});
  raster_lists(part.target(), {&moved.dl}, {0, 0}, {W, H}, kFont, kWhite, nullptr, y0, y1);
  EXPECT_EQ(part.px, whole.px);
}

// Small triangles whose corners lie on a quarter-pixel grid (so edges fall on rows' and columns' centres and
// bounds, and just past them), of one colour or shaded from corner to corner, drawn into a band of rows (or a box of
// some of its columns), under a scissor or not, leave exactly what a drawing of the whole picture leaves there,
// however near the box or the scissor they end, and nothing outside the box.
TEST(CpuRaster, TrianglesNearTheRowsOrTheScissorDrawnAlonePixelForPixelAsInTheWhole) {
  constexpr uint32_t W = 40, H = 40;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto at = [&next] { return static_cast<float>(next(17)) / 4 - 2; };
  std::vector<ImDrawVert> corners;
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>(next(160)) / 4, y = static_cast<float>(next(160)) / 4;
    const ImU32 col = IM_COL32(next(256), next(256), next(256), 60 + next(196));
    // Every third one shaded, off the grid: its colour and alpha carried along each row.
    for (int k = 0; k < 3; ++k) {
      const float off = i % 3 ? 0.0f : 0.0137f * static_cast<float>(next(50));
      corners.push_back({{x + at() + off, y + at() + off * 0.7f}, kWhite,
                         i % 3 ? col : IM_COL32(next(256), next(256), next(256), next(256))});
    }
  }
  // The whole picture, uncut: a scissor or a band of rows only leaves pixels out.
  List all;
  all.command(corners);
  Picture whole(W, H);
  draw(whole, all);
  for (ImVec4 clip : {ImVec4{0, 0, 1000, 1000}, ImVec4{7, 5, 29, 33}}) {
    List l;
    l.command(corners, clip);
    // Bands of rows, and boxes of some columns of them (what changed in a frame).
    for (auto [y0, y1] : {std::pair{8u, 16u}, std::pair{0u, 8u}, std::pair{13u, 14u}, std::pair{32u, 40u}})
      for (auto [x0, x1] : {std::pair{0u, W}, std::pair{9u, 22u}, std::pair{30u, 31u}}) {
        Picture part(W, H, {0, 1, 0, 1});  // pixels outside the box keep this
        raster_frame(part.target(), {&l.dl}, {0, 0}, {W, H}, kFont, kWhite, nullptr, {0, 0, 0, 0}, y0, y1, nullptr, x0,
                     x1);
        for (uint32_t y = 0; y < H; ++y)
          for (uint32_t x = 0; x < W; ++x) {
            const bool inside = x >= clip.x && x < clip.z && y >= clip.y && y < clip.w;
            const uint32_t want = y < y0 || y >= y1 || x < x0 || x >= x1 ? 0xFF00FF00u : inside ? whole.at(x, y) : 0u;
            ASSERT_EQ(part.at(x, y), want) << "rows " << y0 << ".." << y1 << ", columns " << x0 << ".." << x1 << " at "
                                           << x << "," << y << " " << clip.x;
          }
      }
  }
}

// A frame that begins with a flat rectangle over the whole picture (a sky's tint) gives, pixel for pixel, what
// clearing and drawing every triangle gives, whatever the tint's alpha, where the rectangle falls short of an edge,
// with a scissor that cuts it, and for a band of rows alone.
TEST(CpuRaster, AFrameUnderAWholeTintIsThePictureOfClearingAndDrawingIt) {
  constexpr uint32_t W = 61, H = 47;
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    ImU32 tint;
    ImVec4 clip;
    std::array<float, 4> clear;
  };
  const ImVec4 all{0, 0, 1000, 1000};
  const Case cases[] = {
      {"a faint tint", 0, 0, W, H, IM_COL32(18, 19, 21, 22), all, {0, 0, 0, 0}},
      {"over a coloured clear", -3, -2, W + 5.5f, H + 1, IM_COL32(200, 40, 90, 131), all, {0.2f, 0.4f, 0.6f, 0.8f}},
      {"an opaque tint", 0, 0, W, H, IM_COL32(10, 200, 30, 255), all, {0, 0, 0, 0}},
      {"a clear tint", 0, 0, W, H, IM_COL32(10, 200, 30, 0), all, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"half a pixel short", 0.5f, 0, W, H, IM_COL32(18, 19, 21, 22), all, {0, 0, 0, 0}},
      {"short at the foot", 0, 0, W, H - 0.7f, IM_COL32(18, 19, 21, 22), all, {0, 0, 0, 0}},
      {"under a scissor", 0, 0, W, H, IM_COL32(18, 19, 21, 90), {3, 4, 50, 40}, {0, 0, 0, 0}},
      {"too far to draw", -3e38f, -3e38f, 3e38f, 3e38f, IM_COL32(18, 19, 21, 90), all, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    List l;
    l.rect(c.x0, c.y0, c.x1, c.y1, c.tint, c.clip);
    l.rect(10, 12.5f, 30.25f, 33, IM_COL32(250, 250, 255, 200));  // a flake over it, translucent
    l.command({{{40, 5}, kWhite, IM_COL32(255, 255, 255, 255)},
               {{55.3f, 9.7f}, kWhite, IM_COL32(255, 255, 255, 0)},
               {{44.1f, 30.2f}, kWhite, IM_COL32(90, 255, 255, 160)}});
    Picture plain(W, H, c.clear);
    draw(plain, l);
    Picture framed(W, H, {0.9f, 0.1f, 0.1f, 1});  // whatever was there before
    raster_frame(framed.target(), {&l.dl}, {0, 0}, {W, H}, kFont, kWhite, nullptr, c.clear);
    EXPECT_EQ(framed.px, plain.px) << c.what;
    // Rows 8 to 24 drawn again over another picture.
    Picture rows(W, H, {0, 0, 1, 1});
    raster_frame(rows.target(), {&l.dl}, {0, 0}, {W, H}, kFont, kWhite, nullptr, c.clear, 8, 24);
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x)
        ASSERT_EQ(rows.at(x, y), y >= 8 && y < 24 ? plain.at(x, y) : 0xFF0000FFu) << c.what << " at " << x << ", " << y;
  }
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// What the toolkit's lists share when it lays out anti-aliased shapes, the white texel at kWhite.
struct AntiAliasedLists : ImDrawListSharedData {
  AntiAliasedLists() {
    TexUvWhitePixel = kWhite;
    InitialFlags = ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AntiAliasedLines;
    SetCircleTessellationMaxError(0.30f);
  }
};

// The toolkit's anti-aliased convex fills (circles of every size, a rounded rectangle, convex outlines wound
// either way, under a scissor, partly off the picture, translucent over a backdrop) drawn whole come out as their
// triangles drawn one by one do, pixel for pixel within a step of rounding, for the whole picture, for a band of
// rows and with the lists' coordinates moved onto the picture.
TEST(CpuRaster, AConvexFillIsDrawnWholeAsItsTrianglesAre) {
  AntiAliasedLists shared;
  ImDrawList fills(&shared);
  fills._ResetForNewFrame();
  fills.PushTextureID(kFont);
  fills.PushClipRect({0, 0}, {120, 90});
  const ImVec2 o{7, 4};  // where the lists' coordinates put the picture's corner, in the second mapping
  fills.AddRectFilled({o.x + 10, o.y + 10}, {o.x + 110, o.y + 80}, IM_COL32(30, 60, 90, 160));  // no fringe
  int expected = 0;
  const float radii[] = {0.7f, 1.5f, 2.4f, 3.6f, 5.2f, 9.3f, 14.0f};
  for (int i = 0; i < 7; ++i) {
    fills.AddCircleFilled({o.x + 8.3f + 15.1f * i, o.y + 20.6f + 0.37f * i}, radii[i], IM_COL32(250, 200, 40, 255));
    fills.AddCircleFilled({o.x + 9.7f + 15.3f * i, o.y + 46.2f}, radii[i], IM_COL32(90, 250, 160, 120));
    // A circle hardly wider than its fringe has its inner corners turned inside out: its triangles are drawn.
    expected += radii[i] > 1 ? 2 : 0;
  }
  fills.AddRectFilled({o.x + 4.4f, o.y + 60.3f}, {o.x + 40.6f, o.y + 84.8f}, IM_COL32(200, 80, 220, 200), 5.5f);
  ++expected;
  const ImVec2 clockwise[] = {{50.2f, 58.1f}, {71.7f, 61.4f}, {74.3f, 79.9f}, {58.6f, 86.2f}, {47.1f, 73.3f}};
  ImVec2 pent[5], back[5];
  for (int i = 0; i < 5; ++i) pent[i] = {clockwise[i].x + o.x, clockwise[i].y + o.y};
  for (int i = 0; i < 5; ++i) back[i] = {pent[4 - i].x + 30, pent[4 - i].y};
  fills.AddConvexPolyFilled(pent, 5, IM_COL32(255, 255, 255, 210));
  ++expected;
  fills.AddConvexPolyFilled(back, 5, IM_COL32(255, 90, 90, 210));  // wound the other way: its fringe inwards
  ++expected;
  // Slivers narrower than their fringe, wound either way: the toolkit's corners cross over, so their triangles
  // are drawn.
  const ImVec2 sliver[] = {{o.x + 80.2f, o.y + 57.3f}, {o.x + 92.6f, o.y + 58.1f}, {o.x + 92.5f, o.y + 58.7f},
                           {o.x + 80.1f, o.y + 57.9f}};
  const ImVec2 reversed[] = {sliver[3], sliver[2], sliver[1], sliver[0]};
  fills.AddConvexPolyFilled(sliver, 4, IM_COL32(10, 10, 10, 255));
  fills.AddConvexPolyFilled(reversed, 4, IM_COL32(250, 10, 10, 200));
  fills.AddCircleFilled({o.x + 117.5f, o.y + 3.2f}, 6.6f, IM_COL32(20, 20, 250, 255));  // partly off the picture
  ++expected;
  fills.PushClipRect({o.x + 95, o.y + 62}, {o.x + 111, o.y + 78});
  fills.AddCircleFilled({o.x + 100.4f, o.y + 70.1f}, 8.8f, IM_COL32(250, 250, 250, 230));  // cut by a scissor
  ++expected;
  fills.PopClipRect();

  // The same triangles with each one's corners taken in another order: no longer laid out as a fill.
  ImDrawList triangles(&shared);
  triangles.CmdBuffer = fills.CmdBuffer;
  triangles.VtxBuffer = fills.VtxBuffer;
  triangles.IdxBuffer = fills.IdxBuffer;
  for (int i = 0; i + 3 <= triangles.IdxBuffer.Size; i += 3)
    std::rotate(triangles.IdxBuffer.Data + i, triangles.IdxBuffer.Data + i + 1, triangles.IdxBuffer.Data + i + 3);
  EXPECT_EQ(whole_convex_fills({&fills}, kWhite), static_cast<std::size_t>(expected));
  EXPECT_EQ(whole_convex_fills({&triangles}, kWhite), 0u);

  constexpr uint32_t W = 120, H = 90;
  for (const ImVec2 pos : {ImVec2{0, 0}, o}) {
    auto picture = [&](const ImDrawList& l, uint32_t y0, uint32_t y1) {
      Picture p(W, H, {0.1f, 0.2f, 0.3f, 0.5f});
      raster_lists(p.target(), {&l}, pos, {W, H}, kFont, kWhite, nullptr, y0, y1);
      return p;
    };
    const Picture whole = picture(fills, 0, H), reference = picture(triangles, 0, H);
    int worst = 0, inked = 0;
    for (std::size_t i = 0; i < whole.px.size(); ++i) {
      for (int sh = 0; sh < 32; sh += 8)
        worst = std::max(worst, std::abs(int((whole.px[i] >> sh) & 0xFF) - int((reference.px[i] >> sh) & 0xFF)));
      inked += whole.px[i] != Picture(1, 1, {0.1f, 0.2f, 0.3f, 0.5f}).px[0];
    }
    EXPECT_LE(worst, 1) << "mapping from " << pos.x << "," << pos.y;
    EXPECT_GT(inked, 3000) << "the fills drew next to nothing";
    // A band of rows alone: those rows as the whole drawing leaves them, the rest untouched; bands of a few rows
    // begin and end inside the fills and just past their edges (a fill that lies beyond the band is passed over).
    const Picture cleared(W, H, {0.1f, 0.2f, 0.3f, 0.5f});
    for (const auto [y0, y1] : {std::pair{16u, 40u}, {10u, 12u}, {12u, 14u}, {24u, 27u}, {27u, 29u}, {30u, 31u},
                                {38u, 41u}, {51u, 54u}, {54u, 56u}, {61u, 63u}, {88u, 90u}}) {
      const Picture band = picture(fills, y0, y1);
      for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x)
          ASSERT_EQ(band.at(x, y), y >= y0 && y < y1 ? whole.at(x, y) : cleared.at(x, y))
              << x << "," << y << " in rows " << y0 << " to " << y1;
    }
  }
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// A convex fill counts in the bands of rows it reaches, as one: moved, it changes those bands alone; recoloured,
// the same.
TEST(CpuRaster, AConvexFillChangesTheNumbersOfTheBandsItReaches) {
  ImDrawListSharedData shared;
  shared.TexUvWhitePixel = kWhite;
  shared.InitialFlags = ImDrawListFlags_AntiAliasedFill;
  shared.SetCircleTessellationMaxError(0.30f);
  constexpr uint32_t W = 40, H = 64;
  auto scene = [&](float y, ImU32 col) {
    auto l = std::make_unique<ImDrawList>(&shared);
    l->_ResetForNewFrame();
    l->PushTextureID(kFont);
    l->PushClipRect({0, 0}, {W, H});
    l->AddCircleFilled({12, 50}, 5, IM_COL32(200, 200, 200, 255));  // rows 44..56: bands 5 to 7
    l->AddCircleFilled({20.3f, y}, 3.1f, col);
    return l;
  };
  auto sig = [&](const ImDrawList& l) { return band_signatures({&l}, {0, 0}, {W, H}, W, H, {0, 0, 0, 0}); };
  const auto first = scene(12.4f, IM_COL32(255, 0, 0, 255));
  ASSERT_EQ(whole_convex_fills({first.get()}, kWhite), 2u);
  const auto s0 = sig(*first), moved = sig(*scene(20.2f, IM_COL32(255, 0, 0, 255)));
  const auto recoloured = sig(*scene(12.4f, IM_COL32(255, 0, 0, 254)));
  EXPECT_EQ(sig(*scene(12.4f, IM_COL32(255, 0, 0, 255))), s0);
  for (std::size_t b = 0; b < s0.size(); ++b) {
    // Rows 8.8..16 (bands 0 to 2, widened by a row) before, 16.6..23.8 (bands 1 to 3) after.
    EXPECT_EQ(s0[b] != moved[b], b <= 3) << "band " << b;
    EXPECT_EQ(s0[b] != recoloured[b], b <= 2) << "band " << b;
  }
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// A scene of every kind of shape the toolkit lays out (anti-aliased fills of all sizes wound both ways, rounded
// boxes, lines, outlines, blended corners, a cut-out scissor), each pixel pinned as the rasteriser has always drawn
// it: a quicker way of drawing must leave every byte as it was. The scene is drawn whole, under a scaled and
// shifted mapping, and in bands of rows and columns over a picture drawn before.
struct PinnedCase {
  const char* name;
  uint32_t w, h;
  ImVec2 pos, size;
  std::array<float, 4> clear;
  bool in_bands;
  uint64_t pixels;  // FNV-1a of the picture's pixels
};

void pinned_scene(ImDrawList& dl) {
  dl._ResetForNewFrame();
  dl.PushTextureID(kFont);
  dl.PushClipRect({0, 0}, {160, 120});
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return static_cast<float>(seed >> 40) / static_cast<float>(1 << 24);
  };
  for (int i = 0; i < 70; ++i) {
    const ImVec2 c(next() * 180 - 10, next() * 140 - 10);
    const float r = 0.3f + next() * 22;
    const auto byte = [&] { return static_cast<int>(next() * 255); };
    const ImU32 col = IM_COL32(byte(), byte(), byte(), i % 3 == 0 ? 255 : byte());
    switch (i % 8) {
      case 0: dl.AddCircleFilled(c, r, col, static_cast<int>(next() * 40)); break;
      case 1: dl.AddRectFilled(c, {c.x + 2 * r, c.y + r}, col, next() * 8); break;
      case 2:
      case 3: {  // a hexagon, wound one way and the other
        ImVec2 pts[6];
        for (int k = 0; k < 6; ++k) {
          const float a = (i % 8 == 2 ? 1.0f : -1.0f) * static_cast<float>(k) * 1.047f;
          pts[k] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
        }
        dl.AddConvexPolyFilled(pts, 6, col);
        break;
      }
      case 4: dl.AddLine(c, {c.x + 3 * r, c.y + r}, col, 0.5f + next() * 4); break;
      case 5: dl.AddCircle(c, r, col, 0, 0.7f + next() * 3); break;
      case 6: dl.AddRectFilledMultiColor(c, {c.x + r, c.y + 1.5f * r}, col, col ^ 0x00FF00FFu, col & 0x80FFFFFFu,
                                         col | 0x00FF0000u);
        break;
      case 7: dl.AddTriangleFilled(c, {c.x + r, c.y + 0.3f * r}, {c.x + 0.4f * r, c.y + 1.2f * r}, col); break;
    }
    if (i == 40) dl.PushClipRect({23.5f, 17.25f}, {131, 97}, true);
  }
  dl.PopClipRect();
  dl._PopUnusedDrawCmd();
}

uint64_t fnv1a(const std::vector<uint32_t>& px) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint32_t p : px)
    for (int b = 0; b < 4; ++b) h = (h ^ ((p >> (8 * b)) & 0xFF)) * 0x100000001b3ull;
  return h;
}

TEST(CpuRaster, AVariedSceneKeepsEveryPixelItHasAlwaysHad) {
  AntiAliasedLists shared;
  ImDrawList dl(&shared);
  pinned_scene(dl);
  const PinnedCase cases[] = {
      {"whole", 160, 120, {0, 0}, {160, 120}, {0, 0, 0, 0}, false, 0x6cdaf4aeca064f32ull},
      {"scaled and shifted", 251, 173, {-4.5f, 3.25f}, {160, 120}, {0.1f, 0.2f, 0.3f, 0.5f}, false, 0xcf99c558c153d3e7ull},
      {"in bands", 160, 120, {0, 0}, {160, 120}, {1, 1, 1, 1}, true, 0x440bab00010f4321ull},
  };
  for (const PinnedCase& c : cases) {
    std::vector<uint32_t> px(std::size_t{c.w} * c.h, 0x5A5A5A5Au);
    const RasterTarget t{px.data(), c.w, c.h, c.w};
    raster_frame(t, {&dl}, c.pos, c.size, kFont, kWhite, nullptr, c.clear);
    if (c.in_bands)
      for (uint32_t y = 0; y < c.h; y += 11)
        raster_frame(t, {&dl}, c.pos, c.size, kFont, kWhite, nullptr, {0, 0, 0, 0}, y, y + 6, nullptr, y % 40,
                     y % 40 + 90);
    EXPECT_EQ(fnv1a(px), c.pixels) << c.name;
  }
}

}  // namespace
}  // namespace zeppik
