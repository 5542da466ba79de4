#include "platform/opaque_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zeppik::native {
namespace {

// What a pixel becomes, said plainly: clear below half coverage, else each channel divided by the alpha, rounded
// and held to 255.
uint32_t plain(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a < 128) return 0;
  auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

TEST(OpaquePicture, EachKindOfPixel) {
  struct Case {
    uint32_t in, out;
    bool inside;
  };
  const Case cases[] = {
      {0x00000000u, 0, false},         {0x7F7F7F7Fu, 0, false},  // clear, and just under half coverage
      {0x80402000u, 0x00804000u, true},                          // half: doubled
      {0x80808080u, 0x00FFFFFFu, true},                          // 255.5 held to 255
      {0x80C80000u, 0x00FF0000u, true},                          // not premultiplied: held to 255
      {0xFF123456u, 0x00123456u, true},                          // full: as it is
      {0xFE7F0000u, 0x00800000u, true},                          // 127 * 255 / 254 = 127.5, rounded up
  };
  // Each case alone in a row of nine (a whole byte of the outline and one pixel past it), at each place.
  for (const Case& c : cases)
    for (uint32_t at = 0; at < 9; ++at) {
      std::vector<uint32_t> src(9, 0xFF000000u), dst(9, 0xDEADBEEFu);
      src[at] = c.in;
      std::vector<uint8_t> mask(2, 0xA5);
      make_opaque_rows(reinterpret_cast<const uint8_t*>(src.data()), 9 * 4, 9, 0, 0, 9, 1, dst.data(), 9, mask.data());
      EXPECT_EQ(dst[at], c.out) << std::hex << c.in << " at " << at;
      const uint16_t bits = static_cast<uint16_t>(mask[0] | (mask[1] << 8));
      const uint16_t want = static_cast<uint16_t>((0x1FFu & ~(1u << at)) | (c.inside ? 1u << at : 0u));
      EXPECT_EQ(bits, want) << std::hex << c.in << " at " << at << ": the padding bits stay clear";
    }
}

// Random pictures (runs of one colour among them, as a dimmed display gives), each made again in a random box,
// against the plain rule: the box is made, and nothing outside it is touched.
TEST(OpaquePicture, BoxesOfRandomPicturesMatchThePlainRule) {
  std::mt19937 rng(7);
  auto pixel = [&rng]() -> uint32_t {
    const uint32_t kind = rng() % 6;
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? 127 + rng() % 3 : rng() % 256;
    auto c = [&] { return a == 0 ? 0u : (rng() % 8 == 0 ? rng() % 256 : rng() % (a + 1)); };
    return (a << 24) | (c() << 16) | (c() << 8) | c();
  };
  for (uint32_t width : {1u, 7u, 8u, 9u, 13u, 64u, 150u}) {
    for (int trial = 0; trial < 20; ++trial) {
      const uint32_t height = 1 + rng() % 12, stride_px = width + rng() % 3, into_row = width + rng() % 5;
      const std::size_t row_bytes = (width + 7) / 8;
      std::vector<uint32_t> src(std::size_t{stride_px} * height);
      for (std::size_t i = 0; i < src.size();) {
        const uint32_t p = pixel();
        for (std::size_t run = rng() % 4 == 0 ? 1 + rng() % 40 : 1; run > 0 && i < src.size(); --run) src[i++] = p;
      }
      const uint32_t bytes = static_cast<uint32_t>(row_bytes);
      const uint32_t b0 = rng() % bytes, b1 = b0 + 1 + rng() % (bytes - b0);
      const uint32_t x0 = b0 * 8, x1 = std::min(width, b1 * 8);
      const uint32_t y0 = rng() % height, y1 = y0 + 1 + rng() % (height - y0);
      std::vector<uint32_t> dst(std::size_t{into_row} * height, 0xDEADBEEFu);
      std::vector<uint8_t> mask(row_bytes * height, 0xA5);
      make_opaque_rows(reinterpret_cast<const uint8_t*>(src.data()), std::size_t{stride_px} * 4, width, x0, y0, x1, y1,
                       dst.data(), into_row, mask.data());
      for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < into_row; ++x) {
          const bool in_box = y >= y0 && y < y1 && x >= x0 && x < x1;
          const uint32_t p = src[std::size_t{y} * stride_px + std::min(x, width - 1)];
          ASSERT_EQ(dst[std::size_t{y} * into_row + x], in_box ? plain(p) : 0xDEADBEEFu)
              << "width " << width << " trial " << trial << " at " << x << "," << y << " from " << std::hex << p;
        }
        for (uint32_t b = 0; b < bytes; ++b) {
          const uint8_t got = mask[y * row_bytes + b];
          if (y < y0 || y >= y1 || b < b0 || b >= b1) {
            ASSERT_EQ(got, 0xA5) << "width " << width << " trial " << trial << ": byte " << b << " of row " << y;
            continue;
          }
          uint8_t want = 0;
          for (uint32_t i = 0; i < 8 && b * 8 + i < width; ++i)
            if ((src[std::size_t{y} * stride_px + b * 8 + i] >> 24) >= kOutlineAlpha) want |= static_cast<uint8_t>(1u << i);
          ASSERT_EQ(got, want) << "width " << width << " trial " << trial << ": byte " << b << " of row " << y;
        }
      }
    }
  }
}

// Made over its own pixels with the alpha kept, a picture gives the plain rule's colours (with an alpha of 255 inside
// the outline) and the same outline; made again over that, whole or in another box, it gives itself: what a window
// drawing its pictures where they are shown does when it puts a picture again that it made before.
TEST(OpaquePicture, MadeOverItselfWithTheAlphaKeptItGivesItselfAgain) {
  std::mt19937 rng(11);
  for (uint32_t width : {5u, 8u, 17u, 64u, 131u}) {
    for (int trial = 0; trial < 20; ++trial) {
      const uint32_t height = 1 + rng() % 9, row = width + rng() % 3;
      const std::size_t row_bytes = (width + 7) / 8;
      std::vector<uint32_t> src(std::size_t{row} * height);
      for (std::size_t i = 0; i < src.size();) {
        const uint32_t a = rng() % 4 == 0 ? 0 : rng() % 3 == 0 ? 255 : rng() % 256;
        auto c = [&] { return a == 0 ? 0u : rng() % (a + 1); };
        const uint32_t p = (a << 24) | (c() << 16) | (c() << 8) | c();
        for (std::size_t run = rng() % 3 == 0 ? 1 + rng() % 20 : 1; run > 0 && i < src.size(); --run) src[i++] = p;
      }
      std::vector<uint32_t> apart(src.size(), 0), in_place = src;
      std::vector<uint8_t> mask_apart(row_bytes * height, 0), mask(row_bytes * height, 0);
      make_opaque_rows(reinterpret_cast<const uint8_t*>(src.data()), std::size_t{row} * 4, width, 0, 0, width, height,
                       apart.data(), row, mask_apart.data());
      make_opaque_rows(reinterpret_cast<const uint8_t*>(in_place.data()), std::size_t{row} * 4, width, 0, 0, width,
                       height, in_place.data(), row, mask.data(), true);
      ASSERT_EQ(mask, mask_apart) << "width " << width << " trial " << trial;
      for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
          const std::size_t i = std::size_t{y} * row + x;
          const bool inside = (mask[y * row_bytes + x / 8] >> (x % 8)) & 1u;
          ASSERT_EQ(in_place[i], apart[i] | (inside ? 0xFF000000u : 0u))
              << "width " << width << " trial " << trial << " at " << x << "," << y << " from " << std::hex << src[i];
        }
      // Made again, in a box of whole bytes of the outline: nothing changes.
      const auto once = in_place;
      const auto mask_once = mask;
      const uint32_t bytes = static_cast<uint32_t>(row_bytes);
      const uint32_t b0 = rng() % bytes, b1 = b0 + 1 + rng() % (bytes - b0);
      const uint32_t y0 = rng() % height, y1 = y0 + 1 + rng() % (height - y0);
      make_opaque_rows(reinterpret_cast<const uint8_t*>(in_place.data()), std::size_t{row} * 4, width, b0 * 8, y0,
                       std::min(width, b1 * 8), y1, in_place.data(), row, mask.data(), true);
      ASSERT_EQ(in_place, once) << "width " << width << " trial " << trial;
      ASSERT_EQ(mask, mask_once) << "width " << width << " trial " << trial;
    }
  }
}

// An outline drawn as rows of '#' (set) and '.' (clear), as make_opaque_rows lays its bits out.
std::vector<uint8_t> mask_of(const std::vector<std::string>& rows) {
  const std::size_t width = rows.empty() ? 0 : rows[0].size(), row_bytes = (width + 7) / 8;
  std::vector<uint8_t> mask(row_bytes * rows.size(), 0);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < width; ++x)
      if (rows[y][x] == '#') mask[y * row_bytes + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
  return mask;
}

TEST(OutlineRectangles, EachShapeOfOutline) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<OutlineRect> want;
  };
  const Case cases[] = {
      {"nothing", {"....", "...."}, {}},
      {"one pixel", {"....", "..#."}, {{2, 1, 1, 1}}},
      {"every pixel", {"###", "###"}, {{0, 0, 3, 2}}},
      {"two runs in a row, the same below: one band", {"##..#", "##..#"}, {{0, 0, 2, 2}, {4, 0, 1, 2}}},
      {"the same runs with a clear row between: two bands", {"#.", "..", "#."}, {{0, 0, 1, 1}, {0, 2, 1, 1}}},
      {"a run that widens: a band a row", {".#.", "###", "###", ".#."},
       {{1, 0, 1, 1}, {0, 1, 3, 2}, {1, 3, 1, 1}}},
      {"across a byte's edge and to the last pixel",
       {"......########..##", "......########..##"}, {{6, 0, 8, 2}, {16, 0, 2, 2}}},
      {"a whole byte set then one clear pixel", {"########.#"}, {{0, 0, 8, 1}, {9, 0, 1, 1}}},
      {"a hole", {"###", "#.#", "###"}, {{0, 0, 3, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}, {0, 2, 3, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> mask = mask_of(c.rows);
    std::vector<OutlineRect> got{{9, 9, 9, 9}};  // what was there before is not kept
    outline_rectangles(mask.data(), static_cast<uint32_t>(c.rows[0].size()), static_cast<uint32_t>(c.rows.size()), got);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

// For random outlines: every set pixel in exactly one rectangle and no clear one in any, the rectangles in bands
// from the top down (each band's rectangles on the same rows, from the left, apart), and no two bands meeting
// with the same runs.
TEST(OutlineRectangles, RandomOutlinesAreCoveredExactlyInBands) {
  std::mt19937 rng(11);
  for (uint32_t width : {1u, 5u, 8u, 9u, 16u, 23u, 150u}) {
    for (int trial = 0; trial < 30; ++trial) {
      const uint32_t height = 1 + rng() % 20;
      std::vector<std::string> rows(height, std::string(width, '.'));
      // Rows often repeat the one above, as a figure's do.
      for (uint32_t y = 0; y < height; ++y) {
        if (y > 0 && rng() % 3 == 0) {
          rows[y] = rows[y - 1];
          continue;
        }
        for (uint32_t x = 0; x < width;) {
          const char c = rng() % 2 ? '#' : '.';
          for (uint32_t run = 1 + rng() % 12; run > 0 && x < width; --run) rows[y][x++] = c;
        }
      }
      const std::vector<uint8_t> mask = mask_of(rows);
      std::vector<OutlineRect> got;
      outline_rectangles(mask.data(), width, height, got);
      std::vector<int> covered(std::size_t{width} * height, 0);
      for (const OutlineRect& r : got) {
        ASSERT_GT(r.width, 0);
        ASSERT_GT(r.height, 0);
        ASSERT_LE(r.x + r.width, static_cast<int>(width));
        ASSERT_LE(r.y + r.height, static_cast<int>(height));
        for (int y = r.y; y < r.y + r.height; ++y)
          for (int x = r.x; x < r.x + r.width; ++x) ++covered[static_cast<std::size_t>(y) * width + x];
      }
      for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
          ASSERT_EQ(covered[std::size_t{y} * width + x], rows[y][x] == '#' ? 1 : 0)
              << "width " << width << " trial " << trial << " at " << x << "," << y;
      // The bands.
      std::vector<std::pair<std::size_t, std::size_t>> bands;  // [first, last) of `got`
      for (std::size_t i = 0; i < got.size(); ++i) {
        if (i > 0 && got[i].y == got[i - 1].y) {
          ASSERT_EQ(got[i].height, got[i - 1].height) << "a band's rectangles lie on the same rows";
          ASSERT_GT(got[i].x, got[i - 1].x + got[i - 1].width) << "from the left, apart";
          bands.back().second = i + 1;
          continue;
        }
        if (i > 0) ASSERT_GE(got[i].y, got[i - 1].y + got[i - 1].height) << "bands from the top down";
        bands.push_back({i, i + 1});
      }
      for (std::size_t b = 1; b < bands.size(); ++b) {
        const auto [p0, p1] = bands[b - 1];
        const auto [q0, q1] = bands[b];
        if (got[p0].y + got[p0].height != got[q0].y || p1 - p0 != q1 - q0) continue;
        bool same = true;
        for (std::size_t i = 0; i < p1 - p0; ++i)
          same = same && got[p0 + i].x == got[q0 + i].x && got[p0 + i].width == got[q0 + i].width;
        EXPECT_FALSE(same) << "width " << width << " trial " << trial << ": two bands meeting with the same runs";
      }
    }
  }
}

}  // namespace
}  // namespace zeppik::native
