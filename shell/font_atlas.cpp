#include "shell/font_atlas.h"

#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

namespace zeppik {

const ImWchar kShellGlyphRanges[] = {
    0x0020, 0x024F,  // Latin, Latin-1, Latin Extended-A and -B
    0x0370, 0x03FF,  // Greek
    0x0400, 0x04FF,  // Cyrillic
    0x2000, 0x206F,  // punctuation
    0x20A0, 0x20CF,  // currency
    0x2100, 0x21FF,  // letter-like symbols, arrows
    0x2212, 0x2212,  // minus
    0x25A0, 0x27BF,  // geometric shapes, symbols, dingbats
    0,
};

namespace {

struct TexelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A glyph's UVs are texel edges times the reciprocal of the texture's size, which turn back to the same edges.
TexelBox texels_of(const ImFontGlyph& g, const ImFontAtlas& a) {
  return {int(std::lround(g.U0 * float(a.TexWidth))), int(std::lround(g.V0 * float(a.TexHeight))),
          int(std::lround(g.U1 * float(a.TexWidth))), int(std::lround(g.V1 * float(a.TexHeight)))};
}

// An atlas that reads its font data from another one's and leaves it there when it goes.
struct BorrowingAtlasDelete {
  void operator()(ImFontAtlas* a) const {
    for (ImFontConfig& c : a->ConfigData) c.FontData = nullptr;
    IM_DELETE(a);
  }
};

// One font of the atlas, built on its own.
struct FontPart {
  std::unique_ptr<ImFontAtlas, BorrowingAtlasDelete> alone;
  std::vector<int> rect_of_glyph;  // per glyph of the single font: its custom rectangle in the atlas, or -1
  ImWchar placeholder[3] = {0, 0, 0};
  const ImWchar* ranges = nullptr;  // the font's own glyph ranges, put back after the atlas's build
  bool split = false;               // whether its glyphs come from `alone`
};

// Runs job(i) for every i of `order`, taken in that order by up to `threads` threads, the calling one among them;
// every thread has ended when it returns. The toolkit's allocation count is no place for several threads, so no
// context is current meanwhile.
template <class Job>
void run_on_threads(unsigned threads, const std::vector<int>& order, const Job& job) {
  ImGuiContext* current = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(nullptr);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < order.size(); k = next++) job(order[k]);
  };
  std::vector<std::thread> pool;
  const size_t wanted = std::min<size_t>(threads, order.size());
  for (size_t t = 1; t < wanted; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the rest is done by those there are
    }
  }
  work();
  for (std::thread& t : pool) t.join();
  ImGui::SetCurrentContext(current);
}

// The texture width the toolkit picks for glyphs covering `surface` texels.
int width_for_surface(long long surface) {
  const int side = int(std::sqrt(float(surface))) + 1;
  return side >= 4096 * 0.7f ? 4096 : side >= 2048 * 0.7f ? 2048 : side >= 1024 * 0.7f ? 1024 : 512;
}

bool splittable(const ImFontAtlas& atlas) {
  if (atlas.Locked || atlas.ConfigData.Size < 2) return false;
  for (const ImFontConfig& c : atlas.ConfigData)
    if (c.MergeMode || !c.FontData || c.FontDataSize <= 0 || !c.DstFont) return false;
  for (const ImFontAtlasCustomRect& r : atlas.CustomRects)
    if (r.Font) return false;
  return true;
}

}  // namespace

ImFont* FontFiles::add(const std::string& path, float size_pixels, const ImFontConfig& cfg,
                       const ImWchar* glyph_ranges) {
  const auto known = read_.find(path);
  if (known == read_.end()) {
    ImFont* f = atlas_.AddFontFromFileTTF(path.c_str(), size_pixels, &cfg, glyph_ranges);
    if (f) read_.emplace(path, std::pair{atlas_.ConfigData.back().FontData, atlas_.ConfigData.back().FontDataSize});
    return f;
  }
  ImFontConfig c = cfg;
  if (c.Name[0] == '\0') {  // named as the toolkit names a font read from a file
    const size_t slash = path.find_last_of("/\\");
    std::snprintf(c.Name, sizeof c.Name, "%s, %.0fpx", path.c_str() + (slash == std::string::npos ? 0 : slash + 1),
                  size_pixels);
  }
  c.FontDataOwnedByAtlas = true;  // so the toolkit takes the data as it is instead of copying it
  ImFont* f = atlas_.AddFontFromMemoryTTF(known->second.first, known->second.second, size_pixels, &c, glyph_ranges);
  if (f) atlas_.ConfigData.back().FontDataOwnedByAtlas = false;  // the first font made of the file frees it
  return f;
}

bool build_font_atlas(ImFontAtlas& atlas, unsigned threads) {
  if (!splittable(atlas)) return atlas.Build();
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const int n = atlas.ConfigData.Size;
  const int pad = atlas.TexGlyphPadding;

  // Each font alone, in an atlas that reads the same font data and keeps everything the glyphs depend on.
  std::vector<FontPart> parts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const ImFontConfig& own = atlas.ConfigData[i];
    std::unique_ptr<ImFontAtlas, BorrowingAtlasDelete> alone(IM_NEW(ImFontAtlas)());
    // Its texture is only read back from, so no bigger than its glyphs need.
    alone->Flags = atlas.Flags | ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoBakedLines |
                   ImFontAtlasFlags_NoPowerOfTwoHeight;
    alone->TexGlyphPadding = atlas.TexGlyphPadding;
    alone->FontBuilderIO = atlas.FontBuilderIO;
    alone->FontBuilderFlags = atlas.FontBuilderFlags;
    // Marked as its own, the data is not copied (the toolkit copies data it does not own); the deleter leaves it.
    ImFontConfig c = own;
    c.FontDataOwnedByAtlas = true;
    c.DstFont = nullptr;
    ImFont* f = alone->AddFont(&c);
    f->FallbackChar = own.DstFont->FallbackChar;
    f->EllipsisChar = own.DstFont->EllipsisChar;
    f->DotChar = own.DstFont->DotChar;
    parts[size_t(i)].alone = std::move(alone);
  }
  // The biggest fonts first, so the last one started is a small one.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const ImFontConfig &ca = atlas.ConfigData[a], &cb = atlas.ConfigData[b];
    return ca.SizePixels * ca.SizePixels * float(ca.OversampleH * ca.OversampleV) >
           cb.SizePixels * cb.SizePixels * float(cb.OversampleH * cb.OversampleV);
  });
  std::vector<char> built(static_cast<size_t>(n), 0);
  run_on_threads(threads, order, [&](int i) { built[size_t(i)] = parts[size_t(i)].alone->Build() ? 1 : 0; });
  if (std::find(built.begin(), built.end(), 0) != built.end()) return atlas.Build();

  // One custom rectangle a glyph picture, as big as the toolkit's own packing rectangle for it (the picture and
  // the padding before it), after the toolkit's own rectangles so those stay where they are once ours are gone.
  ImFontAtlasBuildInit(&atlas);
  const int first_rect = atlas.CustomRects.Size;
  int glyphs = 0;
  for (const FontPart& p : parts) glyphs += p.alone->Fonts[0]->Glyphs.Size;
  atlas.CustomRects.reserve(first_rect + glyphs);
  long long surface = 0;
  for (int i = 0; i < n; ++i) {
    FontPart& p = parts[size_t(i)];
    const ImFont* f = p.alone->Fonts[0];
    if (f->Glyphs.Size == 0) continue;  // nothing of its ranges is in the font: the atlas's build finds that itself
    p.split = true;
    p.rect_of_glyph.assign(size_t(f->Glyphs.Size), -1);
    for (int g = 0; g < f->Glyphs.Size; ++g) {
      const ImFontGlyph& glyph = f->Glyphs[g];
      const TexelBox b = texels_of(glyph, *p.alone);
      // The tab the toolkit adds after the font's glyphs is drawn with the space's picture.
      if (glyph.Codepoint == '\t' && g == f->Glyphs.Size - 1) {
        const ImFontGlyph* space = f->FindGlyphNoFallback(' ');
        if (space && space != &glyph && space->U0 == glyph.U0 && space->V0 == glyph.V0 && space->U1 == glyph.U1 &&
            space->V1 == glyph.V1) {
          p.rect_of_glyph[size_t(g)] = p.rect_of_glyph[size_t(space - f->Glyphs.Data)];
          continue;
        }
      }
      const int w = b.x1 - b.x0 + pad, h = b.y1 - b.y0 + pad;
      if (w > 0 && h > 0) {
        p.rect_of_glyph[size_t(g)] = atlas.AddCustomRectRegular(w, h);
        surface += (long long)w * h;
      }
    }
    // The atlas's own build sets the font up from one glyph it has; the rest comes from the font built alone.
    ImFontConfig& c = atlas.ConfigData[i];
    p.ranges = c.GlyphRanges;
    p.placeholder[0] = p.placeholder[1] = ImWchar(f->Glyphs[0].Codepoint);
    c.GlyphRanges = p.placeholder;
  }
  const int desired_width = atlas.TexDesiredWidth;
  if (desired_width <= 0) atlas.TexDesiredWidth = width_for_surface(surface);
  const bool ok = atlas.Build();
  atlas.TexDesiredWidth = desired_width;
  bool all_packed = ok && atlas.TexPixelsAlpha8;
  for (int r = first_rect; all_packed && r < atlas.CustomRects.Size; ++r) all_packed = atlas.CustomRects[r].IsPacked();
  for (int i = 0; i < n; ++i)
    if (parts[size_t(i)].split) atlas.ConfigData[i].GlyphRanges = parts[size_t(i)].ranges;
  if (!all_packed) {
    atlas.CustomRects.resize(first_rect);
    return atlas.Build();
  }

  // Each glyph's picture copied into its rectangle, and each font given the glyphs and metrics of its twin.
  unsigned char* const to = atlas.TexPixelsAlpha8;
  const int to_stride = atlas.TexWidth;
  const ImVec2 uv = atlas.TexUvScale;
  run_on_threads(threads, order, [&](int i) {
    const FontPart& p = parts[size_t(i)];
    if (!p.split) return;
    const ImFontAtlas& from = *p.alone;
    const ImFont* single = from.Fonts[0];
    ImFont* font = atlas.ConfigData[i].DstFont;
    font->Glyphs = single->Glyphs;
    for (int g = 0; g < font->Glyphs.Size; ++g) {
      ImFontGlyph& glyph = font->Glyphs[g];
      const int r = p.rect_of_glyph[size_t(g)];
      if (r < 0) {
        glyph.U0 = glyph.U1 = glyph.V0 = glyph.V1 = 0;
        continue;
      }
      const TexelBox b = texels_of(single->Glyphs[g], from);
      const ImFontAtlasCustomRect& rect = atlas.CustomRects[r];
      const int x = rect.X + pad, y = rect.Y + pad, w = b.x1 - b.x0, h = b.y1 - b.y0;
      for (int row = 0; row < h; ++row)
        std::memcpy(to + size_t(y + row) * size_t(to_stride) + size_t(x),
                    from.TexPixelsAlpha8 + size_t(b.y0 + row) * size_t(from.TexWidth) + size_t(b.x0), size_t(w));
      glyph.U0 = float(x) * uv.x;
      glyph.V0 = float(y) * uv.y;
      glyph.U1 = float(x + w) * uv.x;
      glyph.V1 = float(y + h) * uv.y;
    }
    font->FontSize = single->FontSize;
    font->Ascent = single->Ascent;
    font->Descent = single->Descent;
    font->FallbackChar = single->FallbackChar;
    font->EllipsisChar = single->EllipsisChar;
    font->DotChar = single->DotChar;
    font->MetricsTotalSurface = single->MetricsTotalSurface;
    font->FallbackGlyph = nullptr;
    font->BuildLookupTable();
  });
  atlas.CustomRects.resize(first_rect);
  return true;
}

}  // namespace zeppik
