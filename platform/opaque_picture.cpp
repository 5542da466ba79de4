#include "platform/opaque_picture.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeppik::native {
namespace {

// A premultiplied channel at full strength, round(c * 255 / a) held to 255, with a multiplication in place of the
// division (three a pixel along every anti-aliased edge): the numerator stays below 2^16, so one more than
// 2^32 / a, shifted back, gives the quotient exactly.
constexpr std::array<uint64_t, 256> kInverseAlpha = [] {
  std::array<uint64_t, 256> m{};
  for (uint32_t a = 1; a < 256; ++a) m[a] = (uint64_t{1} << 32) / a + 1;
  return m;
}();
constexpr uint32_t unpremultiply(uint32_t c, uint32_t a) {
  return std::min<uint32_t>(255, static_cast<uint32_t>(((c * 255 + a / 2) * kInverseAlpha[a]) >> 32));
}
constexpr bool unpremultiply_exact() {
  for (uint32_t a = 1; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c)
      if (unpremultiply(c, a) != std::min<uint32_t>(255, (c * 255 + a / 2) / a)) return false;
  return true;
}
static_assert(unpremultiply_exact());

// A pixel of the outline short of full coverage, divided out. A translucent layer (a dimmed display) is one
// colour over long runs: the last such pixel's answer is kept. A clear pixel never comes here, so 0 stands for none.
struct Divider {
  uint32_t in = 0, out = 0;
  uint32_t operator()(uint32_t p) {
    if (p != in) {
      const uint32_t a = p >> 24;
      in = p;
      out = (unpremultiply((p >> 16) & 0xFF, a) << 16) | (unpremultiply((p >> 8) & 0xFF, a) << 8) |
            unpremultiply(p & 0xFF, a);
    }
    return out;
  }
};

}  // namespace

void make_opaque_rows(const uint8_t* argb, std::size_t stride, uint32_t width, uint32_t x0, uint32_t y0, uint32_t x1,
                      uint32_t y1, uint32_t* into, std::size_t into_row, uint8_t* mask, bool keep_alpha) {
  x1 = std::min(x1, width);
  const uint32_t kept = keep_alpha ? 0xFF000000u : 0u;  // or'ed into every pixel inside the outline
  if (x0 >= x1 || y0 >= y1) return;
  const std::size_t row_bytes = (width + 7) / 8;
  Divider divide;
  for (uint32_t y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(argb + static_cast<std::size_t>(y) * stride);
    uint32_t* dst = into + static_cast<std::size_t>(y) * into_row;
    uint8_t* bits = mask + static_cast<std::size_t>(y) * row_bytes;
    uint32_t x = x0;
#if defined(__SSE2__)
    // Eight pixels, a byte of the outline, at a time: the outline's bits are the alphas' top bits, and the pixels
    // clear or at full coverage are made at once; only those between are divided one by one.
    const __m128i colour = _mm_set1_epi32(static_cast<int>(0x00FFFFFFu | kept)), full = _mm_set1_epi32(-1);
    for (; x + 8 <= x1; x += 8) {
      const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 4));
      const auto inside = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(lo)) |
                                                (_mm_movemask_ps(_mm_castsi128_ps(hi)) << 4));
      bits[x >> 3] = static_cast<uint8_t>(inside);
      if (inside == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_setzero_si128());
        continue;
      }
      const __m128i full_lo = _mm_cmpeq_epi32(_mm_srai_epi32(lo, 24), full);
      const __m128i full_hi = _mm_cmpeq_epi32(_mm_srai_epi32(hi, 24), full);
      const auto at_full = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(full_lo)) |
                                                 (_mm_movemask_ps(_mm_castsi128_ps(full_hi)) << 4));
      if (at_full == 0xFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(lo, colour));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_and_si128(hi, colour));
        continue;
      }
      // Eight of one colour short of full coverage (a translucent layer over the display): divided once.
      if (inside == 0xFF) {
        const __m128i first = _mm_shuffle_epi32(lo, 0);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(lo, first), _mm_cmpeq_epi32(hi, first))) == 0xFFFF) {
          const __m128i one = _mm_set1_epi32(static_cast<int>(divide(src[x]) | kept));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), one);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), one);
          continue;
        }
      }
      // Those between are divided before any is stored: the picture may be made over its own pixels.
      std::array<uint32_t, 8> divided;
      const unsigned between = inside & ~at_full;
      for (unsigned b = between; b; b &= b - 1) {
        const auto i = static_cast<uint32_t>(std::countr_zero(b));
        divided[i] = divide(src[x + i]) | kept;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(_mm_and_si128(lo, colour), full_lo));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_and_si128(_mm_and_si128(hi, colour), full_hi));
      for (unsigned b = between; b; b &= b - 1) {
        const auto i = static_cast<uint32_t>(std::countr_zero(b));
        dst[x + i] = divided[i];
      }
    }
#endif
    // One pixel at a time (the last, partial byte, or every byte without SSE2).
    if (x < x1) std::fill(bits + (x >> 3), bits + (x1 + 7) / 8, uint8_t{0});
    for (; x < x1; ++x) {
      const uint32_t p = src[x], a = p >> 24;
      if (a < kOutlineAlpha) {
        dst[x] = 0;
        continue;
      }
      bits[x >> 3] = static_cast<uint8_t>(bits[x >> 3] | (1u << (x & 7)));
      dst[x] = a == 255 ? (p & 0xFFFFFFu) | kept : divide(p) | kept;
    }
  }
}

void outline_rectangles(const uint8_t* mask, uint32_t width, uint32_t height, std::vector<OutlineRect>& out) {
  out.clear();
  const std::size_t row_bytes = (std::size_t{width} + 7) / 8;
  // The runs of one row, appended to `out` as rectangles one row high, found a byte at a time.
  auto runs = [&](uint32_t y) {
    const uint8_t* row = mask + y * row_bytes;
    // The first pixel from x on whose bit is `set` (the width when none is).
    auto next = [&](uint32_t x, bool set) {
      while (x < width) {
        const unsigned byte = set ? row[x / 8] : static_cast<uint8_t>(~row[x / 8]);
        if (const unsigned rest = byte >> (x % 8)) return std::min(width, x + static_cast<uint32_t>(std::countr_zero(rest)));
        x = (x / 8 + 1) * 8;
      }
      return width;
    };
    for (uint32_t x = next(0, true); x < width;) {
      const uint32_t end = next(x, false);
      out.push_back(OutlineRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(end - x), 1});
      x = next(end, true);
    }
  };
  std::size_t band = 0;  // where the last band's rectangles begin in `out`
  for (uint32_t y = 0; y < height; ++y) {
    const std::size_t begin = out.size();
    runs(y);
    const std::size_t count = out.size() - begin;
    // The row goes into the band above when it has the same runs and that band ends right above it.
    const std::size_t above = begin - band;
    bool same = count > 0 && above == count && out[band].y + out[band].height == static_cast<int>(y);
    for (std::size_t i = 0; same && i < count; ++i)
      same = out[band + i].x == out[begin + i].x && out[band + i].width == out[begin + i].width;
    if (same) {
      for (std::size_t i = 0; i < count; ++i) ++out[band + i].height;
      out.resize(begin);
    } else if (count > 0) {
      band = begin;
    }
  }
}

}  // namespace zeppik::native
