/*
 * Copies a rectangle of the root window into a buffer of four bytes per pixel: red, green, blue
 * and a full alpha. The request is clipped to the screen first, so the result may be smaller than
 * asked for. Common 32-bit images are copied byte by byte; other layouts go through the colour
 * masks.
 */
#include "platform/x11/screen_capture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace zeppik::x11 {

namespace {

// The 8-bit value of one colour channel of a pixel, for any mask width.
inline uint8_t channel(unsigned long pixel, unsigned long mask, int shift, int bits) {
  unsigned long v = (pixel & mask) >> shift;
  if (bits == 8) return static_cast<uint8_t>(v);
  if (bits <= 0) return 0;
  // Scales to the full range, so the largest value becomes 255: of 5 bits, 31 gives 255 and 16
  // gives 131.
  return static_cast<uint8_t>(v * 255 / ((1ul << bits) - 1));
}

}  // namespace

Result<RegionCapture> capture_root(Display* d, int32_t x, int32_t y, uint32_t width, uint32_t height) {
  Window root = DefaultRootWindow(d);
  XWindowAttributes attr{};
  if (!XGetWindowAttributes(d, root, &attr)) return err("no screen");
  // The sums are done in 64 bits, as x plus width can exceed 32. With x = -10 and width = 100,
  // columns 0 to 90 remain.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{x} + width, attr.width);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + height, attr.height);
  if (x1 <= x0 || y1 <= y0) return err("nothing on screen there");
  const auto w = static_cast<unsigned>(x1 - x0), h = static_cast<unsigned>(y1 - y0);
  XImage* img = XGetImage(d, root, static_cast<int>(x0), static_cast<int>(y0), w, h, AllPlanes, ZPixmap);
  if (!img) return err("the screen could not be read");
  RegionCapture out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  const unsigned long rm = img->red_mask, gm = img->green_mask, bm = img->blue_mask;
  // A mask of 0xf800 gives shift 11 and 5 bits.
  const int rs = std::countr_zero(rm), gs = std::countr_zero(gm), bs = std::countr_zero(bm);
  const int rb = std::popcount(rm), gb = std::popcount(gm), bb = std::popcount(bm);
  const bool fast = img->bits_per_pixel == 32 && img->byte_order == LSBFirst && rm == 0xff0000 && gm == 0xff00 &&
                    bm == 0xff;
  for (unsigned row = 0; row < h; ++row) {
    uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(row) * w * 4;
    if (fast) {
      // Rows are stepped by bytes_per_line, since the server may pad them. Each pixel lies in
      // memory as blue, green, red and an unused byte, hence the swapped indices.
      const auto* src = reinterpret_cast<const uint8_t*>(img->data) + static_cast<std::size_t>(row) * img->bytes_per_line;
      for (unsigned col = 0; col < w; ++col, src += 4, dst += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = 255;
      }
    } else {
      for (unsigned col = 0; col < w; ++col, dst += 4) {
        const unsigned long p = XGetPixel(img, static_cast<int>(col), static_cast<int>(row));
        dst[0] = channel(p, rm, rs, rb);
        dst[1] = channel(p, gm, gs, gb);
        dst[2] = channel(p, bm, bs, bb);
        dst[3] = 255;
      }
    }
  }
  XDestroyImage(img);
  return out;
}

}  // namespace zeppik::x11
