#include "shell/font_atlas.h"

#include <imgui_internal.h>
#include <stb/stb_truetype.h>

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
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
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
  bool built = false;
  // What the toolkit's build of the font makes, worked out beforehand: the code points in the font, in the
  // order of its glyphs, and the size of each glyph's picture.
  std::vector<ImWchar> codepoints;
  std::vector<std::pair<int, int>> sizes;
  std::vector<int> rects;    // per code point: its run of pictures (a custom rectangle), or -1 for an empty picture
  std::vector<int> offsets;  // per code point: where in its run its rectangle starts
  ImWchar placeholder[3] = {0, 0, 0};
  const ImWchar* ranges = nullptr;  // the font's own glyph ranges, put back after the atlas's build
  bool split = false;               // whether its glyphs come from `alone`
};

// The code points of `c`'s ranges that its font has, each once and in order, with the size of each picture, as
// the toolkit's stb_truetype builder finds them. False when the font cannot be read.
bool plan_glyphs(const ImFontConfig& c, const ImWchar* default_ranges, FontPart& p) {
  const auto* data = static_cast<const unsigned char*>(c.FontData);
  const int offset = stbtt_GetFontOffsetForIndex(data, c.FontNo);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return false;
  const ImWchar* ranges = c.GlyphRanges ? c.GlyphRanges : default_ranges;
  unsigned highest = 0;
  for (const ImWchar* r = ranges; r[0] && r[1]; r += 2) highest = std::max<unsigned>(highest, r[1]);
  std::vector<bool> wanted(highest + 1, false);
  for (const ImWchar* r = ranges; r[0] && r[1]; r += 2)
    for (unsigned cp = r[0]; cp <= r[1]; ++cp) wanted[cp] = true;
  const float scale = c.SizePixels > 0 ? stbtt_ScaleForPixelHeight(&info, c.SizePixels)
                                       : stbtt_ScaleForMappingEmToPixels(&info, -c.SizePixels);
  for (unsigned cp = 0; cp <= highest; ++cp) {
    if (!wanted[cp]) continue;
    const int glyph = stbtt_FindGlyphIndex(&info, int(cp));
    if (glyph == 0) continue;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale * float(c.OversampleH), scale * float(c.OversampleV), 0, 0,
                                    &x0, &y0, &x1, &y1);
    p.codepoints.push_back(ImWchar(cp));
    p.sizes.emplace_back(x1 - x0 + c.OversampleH - 1, y1 - y0 + c.OversampleV - 1);
  }
  return true;
}

// Whether the font built alone has just the glyphs planned for it (and the tab the toolkit adds after them).
bool as_planned(const FontPart& p) {
  const ImFont* f = p.alone->Fonts[0];
  const int planned = int(p.codepoints.size());
  if (f->Glyphs.Size != planned && !(f->Glyphs.Size == planned + 1 && f->Glyphs.back().Codepoint == '\t'))
    return false;
  for (int g = 0; g < planned; ++g) {
    const TexelBox b = texels_of(f->Glyphs[g], *p.alone);
    if (f->Glyphs[g].Codepoint != p.codepoints[size_t(g)] || b.width() != p.sizes[size_t(g)].first ||
        b.height() != p.sizes[size_t(g)].second)
      return false;
  }
  return true;
}

// Runs job(i) for every i of `order`, taken in that order by `threads` threads: `threads` - 1 started here, and
// the calling one once `first` has returned; each thread runs `before` first. Every thread has ended when it
// returns. The toolkit's allocation count is no place for several threads, so no context is current meanwhile.
template <class Before, class First, class Job>
void run_on_threads(unsigned threads, const std::vector<int>& order, const Before& before, const First& first,
                    const Job& job) {
  ImGuiContext* current = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(nullptr);
  std::atomic<size_t> next{0};
  auto work = [&] {
    before();
    for (size_t k = next++; k < order.size(); k = next++) job(order[k]);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the rest is done by those there are
    }
  }
  before();
  first();
  auto rest = [&] {
    for (size_t k = next++; k < order.size(); k = next++) job(order[k]);
  };
  rest();
  for (std::thread& t : pool) t.join();
  ImGui::SetCurrentContext(current);
}

// The widest run of glyph pictures packed as one rectangle.
constexpr int kRunWidth = 64;

// The texture width the toolkit picks for glyphs covering `surface` texels.
int width_for_surface(long long surface) {
  const int side = int(std::sqrt(float(surface))) + 1;
  return side >= 4096 * 0.7f ? 4096 : side >= 2048 * 0.7f ? 2048 : side >= 1024 * 0.7f ? 1024 : 512;
}

bool splittable(const ImFontAtlas& atlas) {
  if (atlas.Locked || atlas.ConfigData.Size < 2) return false;
  if (atlas.FontBuilderIO && atlas.FontBuilderIO != ImFontAtlasGetBuilderForStbTruetype()) return false;
  for (const ImFontConfig& c : atlas.ConfigData)
    if (c.MergeMode || !c.FontData || c.FontDataSize <= 0 || !c.DstFont) return false;
  for (const ImFontAtlasCustomRect& r : atlas.CustomRects)
    if (r.Font) return false;
  return true;
}

AtlasBuild built_plainly(ImFontAtlas& atlas) { return atlas.Build() ? AtlasBuild::Plain : AtlasBuild::Failed; }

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

AtlasBuild build_font_atlas(ImFontAtlas& atlas, unsigned threads) {
  if (!splittable(atlas)) return built_plainly(atlas);
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const int n = atlas.ConfigData.Size;
  threads = std::min(threads, unsigned(n));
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
  // The atlas as it was asked for, built by the toolkit: its own rectangles only, and the fonts' fallback and
  // ellipsis characters as they were before the atlas's build with one glyph a font.
  struct Asked {
    ImWchar fallback, ellipsis, dot;
  };
  std::vector<Asked> asked;
  for (const ImFontConfig& c : atlas.ConfigData)
    asked.push_back({c.DstFont->FallbackChar, c.DstFont->EllipsisChar, c.DstFont->DotChar});
  auto build_as_asked = [&](int first_rect) {
    if (first_rect > 0) atlas.CustomRects.resize(first_rect);
    for (int i = 0; i < n; ++i) {
      ImFont* font = atlas.ConfigData[i].DstFont;
      font->FallbackChar = asked[size_t(i)].fallback;
      font->EllipsisChar = asked[size_t(i)].ellipsis;
      font->DotChar = asked[size_t(i)].dot;
    }
    return built_plainly(atlas);
  };
  // The biggest fonts first, so the last one started is a small one.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const ImFontConfig &ca = atlas.ConfigData[a], &cb = atlas.ConfigData[b];
    return ca.SizePixels * ca.SizePixels * float(ca.OversampleH * ca.OversampleV) >
           cb.SizePixels * cb.SizePixels * float(cb.OversampleH * cb.OversampleV);
  });

  // Every thread first works out the glyphs of some fonts. Then, while the others rasterise the fonts, this one
  // lays the atlas out: each picture takes as much room as the toolkit's own packing gives it (the picture and
  // the padding before it), in custom rectangles after the toolkit's own ones, so those stay where they are once
  // ours are gone. The atlas's own build sets each font up from one glyph of it; the rest comes from the font
  // built alone.
  const ImWchar* default_ranges = atlas.GetGlyphRangesDefault();
  std::atomic<int> next_plan{0}, plans_done{0};
  std::atomic<bool> planned{true};
  auto plan = [&] {
    for (int i = next_plan++; i < n; i = next_plan++) {
      if (!plan_glyphs(atlas.ConfigData[i], default_ranges, parts[size_t(i)])) planned = false;
      ++plans_done;
    }
  };
  const int desired_width = atlas.TexDesiredWidth;
  int first_rect = 0;
  bool laid_out = false;
  auto lay_out = [&] {
    while (plans_done.load() < n) std::this_thread::yield();  // the last fonts' glyphs, a moment at most
    if (!planned) return;
    ImFontAtlasBuildInit(&atlas);
    first_rect = atlas.CustomRects.Size;
    // Pictures of one height go side by side in runs, each run one rectangle: the toolkit's packing takes time
    // by the number of rectangles, and pictures of one height lie side by side in its packing all the same.
    std::vector<std::pair<int, int>> runs;  // width, height
    std::vector<int> open;                  // per height: the run still taking pictures, or -1
    long long surface = 0;
    for (int i = 0; i < n; ++i) {
      FontPart& p = parts[size_t(i)];
      if (p.codepoints.empty()) continue;  // nothing of its ranges is in the font: the atlas's build finds that
      p.split = true;
      p.rects.assign(p.codepoints.size(), -1);
      p.offsets.assign(p.codepoints.size(), 0);
      for (size_t g = 0; g < p.codepoints.size(); ++g) {
        const int w = p.sizes[g].first + pad, h = p.sizes[g].second + pad;
        if (w <= 0 || h <= 0) continue;
        if (size_t(h) >= open.size()) open.resize(size_t(h) + 1, -1);
        int& run = open[size_t(h)];
        if (run < 0 || runs[size_t(run)].first + w > kRunWidth) {
          run = int(runs.size());
          runs.emplace_back(0, h);
        }
        p.rects[g] = run;
        p.offsets[g] = runs[size_t(run)].first;
        runs[size_t(run)].first += w;
        surface += (long long)w * h;
      }
      ImFontConfig& c = atlas.ConfigData[i];
      p.ranges = c.GlyphRanges;
      p.placeholder[0] = p.placeholder[1] = p.codepoints.front();
      c.GlyphRanges = p.placeholder;
    }
    atlas.CustomRects.reserve(first_rect + int(runs.size()));
    for (const auto& [w, h] : runs) atlas.AddCustomRectRegular(w, h);
    if (desired_width <= 0) atlas.TexDesiredWidth = width_for_surface(surface);
    laid_out = atlas.Build() && atlas.TexPixelsAlpha8;
    atlas.TexDesiredWidth = desired_width;
    for (int i = 0; i < n; ++i)
      if (parts[size_t(i)].split) atlas.ConfigData[i].GlyphRanges = parts[size_t(i)].ranges;
    for (int r = first_rect; laid_out && r < atlas.CustomRects.Size; ++r) laid_out = atlas.CustomRects[r].IsPacked();
  };
  run_on_threads(threads, order, plan, lay_out,
                 [&](int i) { parts[size_t(i)].built = parts[size_t(i)].alone->Build(); });
  bool ok = planned.load() && laid_out;
  for (const FontPart& p : parts) ok = ok && p.built;
  if (!ok) return build_as_asked(first_rect);

  // Each glyph's picture copied into its place, and each font given the glyphs and metrics of its twin. A font
  // that came out otherwise than worked out has the whole atlas built again by the toolkit.
  unsigned char* const to = atlas.TexPixelsAlpha8;
  const int to_stride = atlas.TexWidth;
  const ImVec2 uv = atlas.TexUvScale;
  std::atomic<bool> all_as_planned{true};
  auto fill = [&](int i) {
    const FontPart& p = parts[size_t(i)];
    if (!p.split) return;
    if (!as_planned(p)) {
      all_as_planned = false;
      return;
    }
    const ImFontAtlas& from = *p.alone;
    const ImFont* single = from.Fonts[0];
    ImFont* font = atlas.ConfigData[i].DstFont;
    font->Glyphs = single->Glyphs;
    for (int g = 0; g < font->Glyphs.Size; ++g) {
      ImFontGlyph& glyph = font->Glyphs[g];
      // The tab the toolkit adds after the font's glyphs is set up again from the space by BuildLookupTable().
      const int r = size_t(g) < p.rects.size() ? p.rects[size_t(g)] : -1;
      if (r < 0) {
        glyph.U0 = glyph.U1 = glyph.V0 = glyph.V1 = 0;
        continue;
      }
      const TexelBox b = texels_of(single->Glyphs[g], from);
      const ImFontAtlasCustomRect& rect = atlas.CustomRects[first_rect + r];
      const int x = rect.X + p.offsets[size_t(g)] + pad, y = rect.Y + pad;
      for (int row = 0; row < b.height(); ++row)
        std::memcpy(to + size_t(y + row) * size_t(to_stride) + size_t(x),
                    from.TexPixelsAlpha8 + size_t(b.y0 + row) * size_t(from.TexWidth) + size_t(b.x0),
                    size_t(b.width()));
      glyph.U0 = float(x) * uv.x;
      glyph.V0 = float(y) * uv.y;
      glyph.U1 = float(x + b.width()) * uv.x;
      glyph.V1 = float(y + b.height()) * uv.y;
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
  };
  run_on_threads(threads, order, [] {}, [] {}, fill);
  if (!all_as_planned.load()) return build_as_asked(first_rect);
  atlas.CustomRects.resize(first_rect);
  return AtlasBuild::SideBySide;
}

}  // namespace zeppik
