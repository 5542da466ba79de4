// The font atlas built on several threads against the toolkit's own build of the same fonts: the same fonts,
// metrics, glyphs, advances and glyph pixels, the same white texel, baked lines and cursors, text measured alike.
#include "shell/font_atlas.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zeppik {
namespace {

const char* const kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The shell's fonts: nine sizes in two weights over its glyph ranges, oversampled as it does, and one default
// font as when a font file is missing; each file read for every size, or once through FontFiles.
void add_shell_fonts(ImFontAtlas& atlas, bool read_once) {
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  cfg.OversampleV = 1;
  FontFiles files(atlas);
  for (float size : {10.5f, 11.5f, 12.0f, 12.5f, 13.5f, 14.0f, 16.0f, 22.0f, 30.0f}) {
    for (const char* path : {kRegular, kBold}) {
      ImFont* f = read_once ? files.add(path, size, cfg, kShellGlyphRanges)
                            : atlas.AddFontFromFileTTF(path, size, &cfg, kShellGlyphRanges);
      ASSERT_NE(f, nullptr);
    }
  }
  ImFontConfig d;
  d.SizePixels = 13;
  ASSERT_NE(atlas.AddFontDefault(&d), nullptr);
}

int thread_count() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The texels under UVs (u0, v0)-(u1, v1), row by row.
std::vector<uint8_t> texels(const ImFontAtlas& a, float u0, float v0, float u1, float v1) {
  const int x0 = int(std::lround(u0 * a.TexWidth)), x1 = int(std::lround(u1 * a.TexWidth));
  const int y0 = int(std::lround(v0 * a.TexHeight)), y1 = int(std::lround(v1 * a.TexHeight));
  std::vector<uint8_t> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.push_back(a.TexPixelsAlpha8[y * a.TexWidth + x]);
  return out;
}

std::vector<uint8_t> texels(const ImFontAtlas& a, const ImFontGlyph& g) { return texels(a, g.U0, g.V0, g.U1, g.V1); }

std::vector<uint8_t> rect_texels(const ImFontAtlas& a, int index) {
  const ImFontAtlasCustomRect& r = a.CustomRects[index];
  std::vector<uint8_t> out;
  for (int y = r.Y; y < r.Y + r.Height; ++y)
    for (int x = r.X; x < r.X + r.Width; ++x) out.push_back(a.TexPixelsAlpha8[y * a.TexWidth + x]);
  return out;
}

template <class T>
std::vector<T> items(const ImVector<T>& v) {
  return std::vector<T>(v.begin(), v.end());
}

// Every font of `b` as its twin in `a`: metrics, lookup tables, glyphs, advances and pictures.
void expect_same_fonts(const ImFontAtlas& a, const ImFontAtlas& b) {
  ASSERT_EQ(b.Fonts.Size, a.Fonts.Size);
  for (int i = 0; i < a.Fonts.Size; ++i) {
    SCOPED_TRACE("font " + std::to_string(i));
    const ImFont& fa = *a.Fonts[i];
    const ImFont& fb = *b.Fonts[i];
    EXPECT_EQ(fb.ContainerAtlas, &b);
    EXPECT_EQ(fb.ConfigData, &b.ConfigData[i]);
    EXPECT_EQ(fb.ConfigDataCount, fa.ConfigDataCount);
    EXPECT_EQ(fb.ConfigData->GlyphRanges, fa.ConfigData->GlyphRanges);
    EXPECT_EQ(fb.FontSize, fa.FontSize);
    EXPECT_EQ(fb.Ascent, fa.Ascent);
    EXPECT_EQ(fb.Descent, fa.Descent);
    EXPECT_EQ(fb.Scale, fa.Scale);
    EXPECT_EQ(fb.FallbackChar, fa.FallbackChar);
    EXPECT_EQ(fb.EllipsisChar, fa.EllipsisChar);
    EXPECT_EQ(fb.DotChar, fa.DotChar);
    EXPECT_EQ(fb.FallbackAdvanceX, fa.FallbackAdvanceX);
    EXPECT_EQ(fb.MetricsTotalSurface, fa.MetricsTotalSurface);
    EXPECT_EQ(items(fb.IndexAdvanceX), items(fa.IndexAdvanceX));
    EXPECT_EQ(items(fb.IndexLookup), items(fa.IndexLookup));
    ASSERT_NE(fb.FallbackGlyph, nullptr);
    EXPECT_EQ(fb.FallbackGlyph->Codepoint, fa.FallbackGlyph->Codepoint);
    EXPECT_EQ(std::memcmp(fb.Used4kPagesMap, fa.Used4kPagesMap, sizeof fa.Used4kPagesMap), 0);
    ASSERT_EQ(fb.Glyphs.Size, fa.Glyphs.Size);
    int differing = 0;
    for (int g = 0; g < fa.Glyphs.Size; ++g) {
      const ImFontGlyph &ga = fa.Glyphs[g], &gb = fb.Glyphs[g];
      const bool same = ga.Codepoint == gb.Codepoint && ga.Visible == gb.Visible && ga.Colored == gb.Colored &&
                        ga.X0 == gb.X0 && ga.Y0 == gb.Y0 && ga.X1 == gb.X1 && ga.Y1 == gb.Y1 &&
                        ga.AdvanceX == gb.AdvanceX && texels(a, ga) == texels(b, gb);
      if (!same && ++differing <= 3) ADD_FAILURE() << "glyph " << ga.Codepoint << " differs";
    }
    EXPECT_EQ(differing, 0);
  }
}

class FontAtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plain_ = std::make_unique<ImFontAtlas>();
    side_by_side_ = std::make_unique<ImFontAtlas>();
    add_shell_fonts(*plain_, false);
    add_shell_fonts(*side_by_side_, true);
    ASSERT_TRUE(plain_->Build());
    threads_before_ = thread_count();
    built_ = build_font_atlas(*side_by_side_, 4);
    threads_after_ = thread_count();
  }
  static void TearDownTestSuite() {
    plain_.reset();
    side_by_side_.reset();
  }
  static inline std::unique_ptr<ImFontAtlas> plain_, side_by_side_;
  static inline AtlasBuild built_ = AtlasBuild::Failed;
  static inline int threads_before_ = 0, threads_after_ = 0;
};

TEST_F(FontAtlasTest, BuildsWithNoThreadLeftAndNoBiggerTexture) {
  EXPECT_EQ(built_, AtlasBuild::SideBySide);
  EXPECT_TRUE(side_by_side_->IsBuilt());
  EXPECT_EQ(threads_after_, threads_before_);
  EXPECT_EQ(side_by_side_->TexWidth, plain_->TexWidth);
  EXPECT_LE(side_by_side_->TexHeight, plain_->TexHeight);
  EXPECT_EQ(side_by_side_->CustomRects.Size, plain_->CustomRects.Size);
}

TEST_F(FontAtlasTest, EachFileIsReadOnceAndNamedAsTheToolkitNamesIt) {
  const ImFontAtlas& a = *plain_;
  const ImFontAtlas& b = *side_by_side_;
  ASSERT_EQ(b.ConfigData.Size, a.ConfigData.Size);
  for (int i = 0; i < a.ConfigData.Size; ++i) {
    SCOPED_TRACE("font " + std::to_string(i));
    const ImFontConfig &ca = a.ConfigData[i], &cb = b.ConfigData[i];
    EXPECT_STREQ(cb.Name, ca.Name);
    EXPECT_EQ(cb.SizePixels, ca.SizePixels);
    ASSERT_EQ(cb.FontDataSize, ca.FontDataSize);
    EXPECT_EQ(std::memcmp(cb.FontData, ca.FontData, size_t(ca.FontDataSize)), 0);
  }
  // Sizes of one file share its data, which the first of them owns; the other weight has its own.
  EXPECT_EQ(b.ConfigData[2].FontData, b.ConfigData[0].FontData);
  EXPECT_EQ(b.ConfigData[3].FontData, b.ConfigData[1].FontData);
  EXPECT_NE(b.ConfigData[1].FontData, b.ConfigData[0].FontData);
  EXPECT_TRUE(b.ConfigData[0].FontDataOwnedByAtlas);
  EXPECT_FALSE(b.ConfigData[2].FontDataOwnedByAtlas);
}

TEST_F(FontAtlasTest, EveryFontHasTheSameMetricsGlyphsAndPixels) { expect_same_fonts(*plain_, *side_by_side_); }

// One thread does it all; more threads than fonts leave the rest idle.
TEST(FontAtlasThreadsTest, AnyNumberOfThreadsBuildsTheSame) {
  auto make = [](ImFontAtlas& atlas) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    FontFiles files(atlas);
    ASSERT_NE(files.add(kRegular, 12, cfg, kShellGlyphRanges), nullptr);
    ASSERT_NE(files.add(kBold, 16, cfg, kShellGlyphRanges), nullptr);
    ASSERT_NE(files.add(kRegular, 22, cfg, kShellGlyphRanges), nullptr);
  };
  ImFontAtlas plain;
  make(plain);
  ASSERT_TRUE(plain.Build());
  for (unsigned threads : {1u, 64u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ImFontAtlas atlas;
    make(atlas);
    ASSERT_EQ(build_font_atlas(atlas, threads), AtlasBuild::SideBySide);
    expect_same_fonts(plain, atlas);
  }
}

// The code points the app shows, each looked up as text drawing does, in every font.
TEST_F(FontAtlasTest, CodePointsLookUpTheSameGlyphs) {
  struct Case {
    ImWchar c;
    bool in_dejavu;
  };
  const Case cases[] = {
      {'A', true},    {'g', true},    {'~', true},    {0x00E9, true},  // é
      {0x0141, true},                                                  // Ł
      {0x03A9, true},                                                  // Ω
      {0x0436, true},                                                  // ж
      {0x2026, true},                                                  // …
      {0x20AC, true},                                                  // €
      {0x2192, true},                                                  // →
      {0x2713, true},                                                  // ✓
      {0x4E2D, false},                                                 // 中: not in the ranges, falls back
      {0x2200, false},                                                 // ∀: left out of the ranges
  };
  for (int i = 0; i < plain_->Fonts.Size; ++i) {
    const ImFont& fa = *plain_->Fonts[i];
    const ImFont& fb = *side_by_side_->Fonts[i];
    const bool dejavu = i < plain_->Fonts.Size - 1;
    for (const Case& k : cases) {
      SCOPED_TRACE("font " + std::to_string(i) + ", U+" + std::to_string(k.c));
      const ImFontGlyph* ga = fa.FindGlyph(k.c);
      const ImFontGlyph* gb = fb.FindGlyph(k.c);
      ASSERT_NE(ga, nullptr);
      ASSERT_NE(gb, nullptr);
      EXPECT_EQ(fb.FindGlyphNoFallback(k.c) != nullptr, fa.FindGlyphNoFallback(k.c) != nullptr);
      if (dejavu) {
        EXPECT_EQ(fb.FindGlyphNoFallback(k.c) != nullptr, k.in_dejavu);
      }
      if (!fb.FindGlyphNoFallback(k.c)) {
        EXPECT_EQ(gb, fb.FallbackGlyph);
      }
      EXPECT_EQ(gb->Codepoint, ga->Codepoint);
      EXPECT_EQ(gb->AdvanceX, ga->AdvanceX);
      EXPECT_EQ(fb.GetCharAdvance(k.c), fa.GetCharAdvance(k.c));
      EXPECT_EQ(gb->X0, ga->X0);
      EXPECT_EQ(gb->Y1, ga->Y1);
      EXPECT_EQ(texels(*side_by_side_, *gb), texels(*plain_, *ga));
      if (k.in_dejavu && dejavu) {
        EXPECT_FALSE(texels(*plain_, *ga).empty());
      }
    }
  }
}

TEST_F(FontAtlasTest, TextMeasuresAlike) {
  const char* const lines[] = {
      "Hello, world",
      "Ελληνικά и кириллица → ✓ €5",
      "a tab\there and an ellipsis…",
      "中文 falls back",
      "A longer line that wraps at the width given, over several words of different lengths.",
  };
  for (int i = 0; i < plain_->Fonts.Size; ++i) {
    const ImFont& fa = *plain_->Fonts[i];
    const ImFont& fb = *side_by_side_->Fonts[i];
    for (const char* line : lines) {
      for (float wrap : {0.0f, 80.0f}) {
        SCOPED_TRACE(std::string(line) + " wrapped at " + std::to_string(wrap));
        const ImVec2 sa = fa.CalcTextSizeA(fa.FontSize, FLT_MAX, wrap, line);
        const ImVec2 sb = fb.CalcTextSizeA(fb.FontSize, FLT_MAX, wrap, line);
        EXPECT_EQ(sb.x, sa.x);
        EXPECT_EQ(sb.y, sa.y);
        EXPECT_GT(sb.x, 0);
      }
    }
  }
}

// What the toolkit draws besides text: the white texel, the baked anti-aliased lines and the mouse cursors.
TEST_F(FontAtlasTest, KeepsTheToolkitsOwnTexels) {
  const ImFontAtlas& a = *plain_;
  const ImFontAtlas& b = *side_by_side_;
  ASSERT_GE(b.PackIdMouseCursors, 0);
  ASSERT_GE(b.PackIdLines, 0);
  EXPECT_EQ(b.PackIdMouseCursors, a.PackIdMouseCursors);
  EXPECT_EQ(b.PackIdLines, a.PackIdLines);
  EXPECT_EQ(rect_texels(b, b.PackIdMouseCursors), rect_texels(a, a.PackIdMouseCursors));
  EXPECT_EQ(rect_texels(b, b.PackIdLines), rect_texels(a, a.PackIdLines));
  const int wx = int(b.TexUvWhitePixel.x * b.TexWidth), wy = int(b.TexUvWhitePixel.y * b.TexHeight);
  EXPECT_EQ(b.TexPixelsAlpha8[wy * b.TexWidth + wx], 0xFF);
  for (int w = 0; w <= IM_DRAWLIST_TEX_LINES_WIDTH_MAX; ++w) {
    SCOPED_TRACE("line width " + std::to_string(w));
    // A line's UVs run along the middle of one row of texels.
    auto row = [](const ImFontAtlas& at, const ImVec4& l) {
      const float y = std::floor(l.y * at.TexHeight) / at.TexHeight;
      return texels(at, l.x, y, l.z, y + 1.0f / at.TexHeight);
    };
    EXPECT_EQ(row(b, b.TexUvLines[w]), row(a, a.TexUvLines[w]));
    EXPECT_FALSE(row(b, b.TexUvLines[w]).empty());
  }
}

// Atlases that cannot be split are built by the toolkit itself: a single font, and fonts merged into one.
TEST(FontAtlasPlainTest, SingleAndMergedFontsAreBuiltAsTheToolkitDoes) {
  for (bool merged : {false, true}) {
    SCOPED_TRACE(merged ? "merged" : "single");
    auto make = [&](ImFontAtlas& atlas) {
      atlas.AddFontFromFileTTF(kRegular, 14, nullptr, kShellGlyphRanges);
      if (merged) {
        ImFontConfig m;
        m.MergeMode = true;
        atlas.AddFontFromFileTTF(kBold, 14, &m, kShellGlyphRanges);
      }
    };
    ImFontAtlas a, b;
    make(a);
    make(b);
    ASSERT_TRUE(a.Build());
    ASSERT_EQ(build_font_atlas(b), AtlasBuild::Plain);
    ASSERT_EQ(b.Fonts.Size, 1);
    EXPECT_EQ(b.TexWidth, a.TexWidth);
    EXPECT_EQ(b.TexHeight, a.TexHeight);
    EXPECT_EQ(std::memcmp(b.TexPixelsAlpha8, a.TexPixelsAlpha8, size_t(a.TexWidth) * a.TexHeight), 0);
    EXPECT_EQ(b.Fonts[0]->Glyphs.Size, a.Fonts[0]->Glyphs.Size);
  }
}

}  // namespace
}  // namespace zeppik
