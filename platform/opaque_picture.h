#pragma once
// The picture a window on a visual without alpha shows, made from premultiplied ARGB pixels: inside the outline
// (pixels of half coverage or more) the colour at full strength, the premultiplied colour divided by its alpha;
// outside it black, cut away by the outline.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeppik::native {

// A pixel belongs to the outline from half coverage on: the edge then falls where the anti-aliased edge is.
inline constexpr uint32_t kOutlineAlpha = 128;

// Makes columns [x0, x1) of rows [y0, y1) of a `width`-pixel-wide picture (`argb`, `stride` bytes a row) into
// `into` (`into_row` pixels a row) and their outline's bits into `mask`: a bit a pixel, LSB first, each row
// padded to bytes (`(width + 7) / 8` a row). x0 is a multiple of 8 and x1 one too or the width, so whole bytes
// of the outline are made. Nothing outside the box is touched.
// With `keep_alpha`, the pixels inside the outline keep an alpha of 255 (which a visual without alpha does not
// show): such a picture made again gives itself, so a picture made over its own pixels (`into` the same as `argb`)
// may be made again, whole or in part, from what it holds.
void make_opaque_rows(const uint8_t* argb, std::size_t stride, uint32_t width, uint32_t x0, uint32_t y0, uint32_t x1,
                      uint32_t y1, uint32_t* into, std::size_t into_row, uint8_t* mask, bool keep_alpha = false);

// One rectangle of an outline, laid out as the window system's own: pixels [x, x + width) x [y, y + height).
struct OutlineRect {
  int16_t x = 0, y = 0;
  uint16_t width = 0, height = 0;
  bool operator==(const OutlineRect&) const = default;
};

// The outline `mask` (a bit a pixel as make_opaque_rows lays it out, of `width` x `height` pixels, each side at most
// 32767) as rectangles in `out`, in bands from the top down: each band the rows, one after another, whose runs of
// set bits are the same, its rectangles those runs from the left. A pixel is in one rectangle exactly when its bit
// is set; no two rectangles overlap, and two bands meeting with the same runs are one. (The order is the one the
// window system keeps a region in, so it takes the rectangles without sorting them.)
void outline_rectangles(const uint8_t* mask, uint32_t width, uint32_t height, std::vector<OutlineRect>& out);

}  // namespace zeppik::native
