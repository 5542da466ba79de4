#pragma once
// The font atlas built on several threads: each font is rasterised into an atlas of its own, then the glyph
// pictures are packed into the real atlas and its fonts are filled from the single-font ones.
#include <imgui.h>

#include <map>
#include <string>

namespace zeppik {

// What the app's lines and a person's typing show: the letters of the Latin, Greek and Cyrillic scripts,
// punctuation, currency, letter-like symbols, arrows, the minus sign, and the shapes, symbols and dingbats people
// type (bullets, stars, notes, ticks). Mathematical operators, technical signs and box drawing are left out: the
// app shows none of them, and without them the atlas is half the size.
extern const ImWchar kShellGlyphRanges[];

// Adds fonts from files to an atlas as its AddFontFromFileTTF does, reading each file once however many sizes
// are made of it: the first font made of a file owns its data, the others share it.
class FontFiles {
 public:
  explicit FontFiles(ImFontAtlas& atlas) : atlas_(atlas) {}
  // The font added, or nullptr when the file cannot be read.
  ImFont* add(const std::string& path, float size_pixels, const ImFontConfig& cfg, const ImWchar* glyph_ranges);

 private:
  ImFontAtlas& atlas_;
  std::map<std::string, std::pair<void*, int>> read_;  // path -> its data in the atlas
};

// How an atlas was built: side by side, by the toolkit itself (an atlas that cannot be split), or not at all.
enum class AtlasBuild { Failed, Plain, SideBySide };

// Builds `atlas` as its own Build() would: the same ImFont objects with the same sizes, ascents and descents,
// fallback and ellipsis characters, the same glyphs with the same boxes and advances and the same pixels, the
// white texel, the baked lines and the mouse cursors; only where a glyph's picture sits in the texture differs.
// The fonts are rasterised on up to `threads` threads (0: one a core), which have all ended when this returns,
// while the atlas is laid out from the glyphs' sizes. Atlases it cannot split (merged fonts, glyphs drawn into
// custom rectangles, a single font, another rasteriser) and fonts that come out otherwise than laid out are
// built by the toolkit alone.
AtlasBuild build_font_atlas(ImFontAtlas& atlas, unsigned threads = 0);

}  // namespace zeppik
