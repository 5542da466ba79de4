#pragma once
// The toolkit's triangles drawn on the CPU, the way the GL painter draws them: the same vertices, the same
// per-vertex colours blended across each triangle, the same scissor rectangles, and the same blending of
// straight-alpha colours over a premultiplied picture. A small window whose frame needs no texture other than the
// white texel is then drawn without the software renderer, and shows the same picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <imgui.h>

namespace zeppik {

// Premultiplied ARGB pixels (0xAARRGGBB in native order), `stride` pixels a row, rows top to bottom: the layout of
// an X image on a 32-bit visual.
struct RasterTarget {
  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, stride = 0;
};

// Pixels [x0, x1) x [y0, y1) of a target.
struct PixelBox {
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A one-byte-a-texel coverage texture (the glyph atlas), read as white with that alpha, filtered linearly and
// wrapped as GL reads it. Only the rectangle [x0, x0 + kept_width) x [y0, y0 + kept_height) of its texels need be
// kept (`alpha` holds those rows, `kept_width` bytes each): a command that reads outside it is not drawn here.
struct CoverageTexture {
  ImTextureID id{};
  const uint8_t* alpha = nullptr;
  uint32_t width = 0, height = 0;  // the whole texture, to which the UVs refer
  uint32_t x0 = 0, y0 = 0, kept_width = 0, kept_height = 0;
  // The whole texture kept.
  static CoverageTexture whole(ImTextureID id, const uint8_t* alpha, uint32_t w, uint32_t h) {
    return {id, alpha, w, h, 0, 0, w, h};
  }
};

// Keeps the part of the glyph atlas that plain shapes read (the white texel and the baked anti-aliased lines)
// before the atlas lets go of its pixels. Empty when the atlas has no pixels.
struct KeptAtlasPart {
  std::vector<uint8_t> texels;
  struct ToolkitFree {
    void operator()(unsigned char* p) const { IM_FREE(p); }
  };
  std::unique_ptr<unsigned char, ToolkitFree> taken;  // the toolkit's own pixels, when taken over whole
  CoverageTexture texture;  // points into `texels` (or `taken`)
  explicit KeptAtlasPart(const ImFontAtlas& atlas, const uint8_t* alpha8, int width, int height);
  // Keeps [x0, x1) x [y0, y1) of the whole atlas (`alpha8`, `width` x `height`), in place of what was kept.
  void keep(const uint8_t* alpha8, int width, int height, int x0, int y0, int x1, int y1);
  // Keeps the whole of the atlas's one-byte pixels, in place of what was kept, by taking them over from the
  // atlas: nothing is copied, and the atlas has none left (as after ClearTexData). Nothing kept when it has none.
  void take_whole(ImFontAtlas& atlas);
  KeptAtlasPart(const KeptAtlasPart&) = delete;
  KeptAtlasPart& operator=(const KeptAtlasPart&) = delete;
};

// What the lists need: whether every draw command can be drawn here. A callback, or a command that reads a
// texture at anything but the white texel of `font` (with no coverage `texture` of that id given), cannot.
bool can_raster(const std::vector<const ImDrawList*>& lists, ImTextureID font, ImVec2 white_uv,
                const CoverageTexture* texture = nullptr);

// Fills the picture with the clear colour (straight RGBA 0..1, as GL's clear stores it).
void raster_clear(const RasterTarget& t, const std::array<float, 4>& clear);

// Draws the lists in order over the picture. `display_pos`/`display_size` map the lists' coordinates onto the
// target as the GL painter's projection and scissor do. Commands can_raster refuses are left out. Only the rows
// [row_begin, row_end) are touched, each exactly as a drawing of the whole picture leaves it.
void raster_lists(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                  ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture = nullptr,
                  uint32_t row_begin = 0, uint32_t row_end = UINT32_MAX);

// A frame: columns [col_begin, col_end) of rows [row_begin, row_end) filled with the clear colour and the lists
// drawn over them, as raster_clear and raster_lists do, each pixel as a drawing of the whole picture leaves it. A frame that begins with a flat rectangle over the whole target (a sky's tint) has that
// rectangle's colour over the clear one filled in at once: every pixel comes out the same.
//
// Given `only`, a list named there has only the triangles in its index ranges [first, second) looked at (in
// order, each range beginning and ending between triangles): the caller knows that none of its others reaches the
// pixels drawn. A list not named there is looked at whole.
struct ListRanges {
  const ImDrawList* list = nullptr;
  std::vector<std::pair<unsigned, unsigned>> ranges;
};
void raster_frame(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                  ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture,
                  const std::array<float, 4>& clear, uint32_t row_begin = 0, uint32_t row_end = UINT32_MAX,
                  const std::vector<ListRanges>* only = nullptr, uint32_t col_begin = 0,
                  uint32_t col_end = UINT32_MAX);
// How many of the lists' anti-aliased convex fills (the toolkit's circles, rounded rectangles and convex shapes)
// raster_lists draws whole, a row at a time, rather than as their triangles: the same picture in far fewer steps.
// Either way round (the toolkit turns the fringe of a fill wound the other way inwards, and blends it over the
// fill); a fill whose inner corners cross over (one hardly wider than its fringe) keeps its triangles.
std::size_t whole_convex_fills(const std::vector<const ImDrawList*>& lists, ImVec2 white_uv);
// The rows of a picture are taken in bands of this many.
inline constexpr uint32_t kRasterBandRows = 8;

// One number a band of `kRasterBandRows` rows of a `height`-row target, made from everything drawn into that band
// (each triangle that reaches it, with its command's scissor and texture, in drawing order) and the clear colour:
// a band whose number is the same in two frames holds the same pixels in both, so only the bands whose numbers
// differ need drawing again. The mapping is raster_lists's.
std::vector<uint64_t> band_signatures(const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                                      ImVec2 display_size, uint32_t width, uint32_t height,
                                      const std::array<float, 4>& clear);

}  // namespace zeppik
