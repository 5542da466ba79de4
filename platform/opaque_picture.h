#pragma once
// The picture a window on a visual without alpha shows, made from premultiplied ARGB pixels: inside the outline
// (pixels of half coverage or more) the colour at full strength, the premultiplied colour divided by its alpha;
// outside it black, cut away by the outline.
#include <cstddef>
#include <cstdint>

namespace zeppik::native {

// A pixel belongs to the outline from half coverage on: the edge then falls where the anti-aliased edge is.
inline constexpr uint32_t kOutlineAlpha = 128;

// Makes columns [x0, x1) of rows [y0, y1) of a `width`-pixel-wide picture (`argb`, `stride` bytes a row) into
// `into` (`into_row` pixels a row) and their outline's bits into `mask`: a bit a pixel, LSB first, each row
// padded to bytes (`(width + 7) / 8` a row). x0 is a multiple of 8 and x1 one too or the width, so whole bytes
// of the outline are made. Nothing outside the box is touched.
void make_opaque_rows(const uint8_t* argb, std::size_t stride, uint32_t width, uint32_t x0, uint32_t y0, uint32_t x1,
                      uint32_t y1, uint32_t* into, std::size_t into_row, uint8_t* mask);

}  // namespace zeppik::native
