#include "shell/cpu_raster.h"

#include <cstring>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeppik {
namespace {

// Whether two UVs are the same, bit for bit (a cheap test; a UV equal in value but not in bits is only read the
// longer way).
inline bool same_uv(ImVec2 a, ImVec2 b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Whether one command's triangles read nothing but the white texel.
bool white_only(const ImDrawList& l, const ImDrawCmd& c, ImVec2 white_uv) {
  const auto nv = static_cast<unsigned>(l.VtxBuffer.Size);
  const auto end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l.IdxBuffer.Size));
  for (unsigned i = c.IdxOffset; i < end; ++i) {
    const unsigned v = c.VtxOffset + l.IdxBuffer[static_cast<int>(i)];
    if (v >= nv) return false;
    const ImVec2 uv = l.VtxBuffer[static_cast<int>(v)].uv;
    if (!(uv.x == white_uv.x && uv.y == white_uv.y)) return false;
  }
  return true;
}

uint8_t unorm8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// floor and ceil of a value known to lie well inside the range of an int (no call into the maths library).
inline int floor_int(float v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v);
}
inline int ceil_int(float v) {
  const int i = static_cast<int>(v);
  return i + (static_cast<float>(i) < v);
}

// One texel of the coverage texture, wrapped as GL_REPEAT wraps it; 0 outside the kept part.
inline float texel(const CoverageTexture& t, long i, long j) {
  const auto w = static_cast<long>(t.width), h = static_cast<long>(t.height);
  if (i < 0 || i >= w) i %= w, i += i < 0 ? w : 0;
  if (j < 0 || j >= h) j %= h, j += j < 0 ? h : 0;
  i -= static_cast<long>(t.x0), j -= static_cast<long>(t.y0);
  if (i < 0 || j < 0 || i >= static_cast<long>(t.kept_width) || j >= static_cast<long>(t.kept_height)) return 0.0f;
  return t.alpha[static_cast<std::size_t>(j) * t.kept_width + static_cast<std::size_t>(i)];
}

// GL_LINEAR over the coverage texture with GL_REPEAT, its texels read as (1, 1, 1, coverage), at texel coordinates
// (x, y) (the texture's UV times its size, less half a texel); 0..255.
inline float coverage255(const CoverageTexture& t, float x, float y) {
  if (!(std::fabs(x) < 1e6f) || !(std::fabs(y) < 1e6f)) return 0;  // broken UVs read nothing
  const int i = floor_int(x), j = floor_int(y);
  const float ax = x - static_cast<float>(i), ay = y - static_cast<float>(j);
  const long ki = static_cast<long>(i) - static_cast<long>(t.x0), kj = static_cast<long>(j) - static_cast<long>(t.y0);
  float t00, t10, t01, t11;
  if (ki >= 0 && kj >= 0 && ki + 1 < static_cast<long>(t.kept_width) && kj + 1 < static_cast<long>(t.kept_height)) {
    // The four texels lie in the kept part, with no wrap: the common case.
    const uint8_t* p = t.alpha + static_cast<std::size_t>(kj) * t.kept_width + static_cast<std::size_t>(ki);
    t00 = p[0], t10 = p[1], t01 = p[t.kept_width], t11 = p[t.kept_width + 1];
  } else {
    t00 = texel(t, i, j), t10 = texel(t, i + 1L, j), t01 = texel(t, i, j + 1L), t11 = texel(t, i + 1L, j + 1L);
  }
  return (1 - ay) * ((1 - ax) * t00 + ax * t10) + ay * ((1 - ax) * t01 + ax * t11);
}

// Texel coordinates of a UV.
inline float texel_x(const CoverageTexture& t, float u) { return u * static_cast<float>(t.width) - 0.5f; }
inline float texel_y(const CoverageTexture& t, float v) { return v * static_cast<float>(t.height) - 0.5f; }

// A straight-alpha source over a premultiplied pixel: GL's SRC_ALPHA, ONE_MINUS_SRC_ALPHA for the colour and ONE,
// ONE_MINUS_SRC_ALPHA for the alpha. `src` is 0xFFRRGGBB (straight colour, its alpha lane standing for the ONE of
// the alpha's factor) and `a` the source alpha 0..255: every channel becomes round((s * a + d * (255 - a)) / 255),
// two channels at a time.
inline uint32_t blend(uint32_t src, uint32_t a, uint32_t dst) {
  const uint32_t k = 255 - a;
  uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * k + 0x00800080u;
  uint32_t ag = ((src >> 8) & 0x00FF00FFu) * a + ((dst >> 8) & 0x00FF00FFu) * k + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}
inline void blend_into(uint32_t& px, uint32_t src, uint32_t a) {
  if (a == 0) return;
  px = a >= 255 ? src : blend(src, a, px);
}
// A 0..255 value rounded to a byte.
inline uint32_t byte_of(float v) { return static_cast<uint32_t>(std::min(255.0f, std::max(0.0f, v)) + 0.5f); }
// One source over a run of pixels, as `blend` does (four at a time where SSE2 is at hand).
inline void blend_run(uint32_t* p, int n, uint32_t src, uint32_t a) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set1_epi16(static_cast<short>(255 - a));
  // s * a + 128 in each 16-bit lane, for two pixels' channels.
  const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
  const __m128i sa = _mm_add_epi16(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(a))), _mm_set1_epi16(128));
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k), sa);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k), sa);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) p[i] = blend(src, a, p[i]);
}
// The source as `blend` takes it: the colour's straight channels under an alpha lane of 0xFF.
inline uint32_t opaque_rgb(ImU32 c) {
  return 0xFF000000u | (((c >> IM_COL32_R_SHIFT) & 0xFF) << 16) | (((c >> IM_COL32_G_SHIFT) & 0xFF) << 8) |
         ((c >> IM_COL32_B_SHIFT) & 0xFF);
}
inline float alpha_of(ImU32 c) { return static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF); }

struct Clip {
  int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1)
};

using Corner = ImDrawVert;  // in the target's pixels

// Swaps two pointers when `c` holds, by masks rather than a branch (which way is anyone's guess).
template <class T>
inline void swap_if(bool c, const T*& a, const T*& b) {
  const auto ia = reinterpret_cast<uintptr_t>(a), ib = reinterpret_cast<uintptr_t>(b);
  const uintptr_t x = (ia ^ ib) & (uintptr_t{0} - static_cast<uintptr_t>(c));
  a = reinterpret_cast<const T*>(ia ^ x);
  b = reinterpret_cast<const T*>(ib ^ x);
}

// A value given at the corners, as a plane over the triangle: v(px, py) = v0 + dx * (px - x0) + dy * (py - y0).
struct Plane {
  float v0, dx, dy;
  float at(float px, float py, float ox, float oy) const { return v0 + dx * (px - ox) + dy * (py - oy); }
};

// The triangle's pixels are those whose centres lie in it. Each row is walked from its left edge to its right
// one: a centre exactly on an edge belongs to the triangle on the edge's right, and one exactly on a level edge to
// the triangle below it (GL's own rule). An edge's crossing of a row is reckoned from the edge's two ends alone,
// the same way for either triangle sharing it, so of two neighbours exactly one takes each pixel on their edge:
// no seam, nothing blended twice.
// Only the pixels within `write` (inside `clip`) are touched, each as a drawing within `clip` alone leaves it.
[[gnu::flatten]] void triangle(const RasterTarget& t, const Clip& clip, const Clip& write, const Corner& c0,
                               const Corner& c1, const Corner& c2, const CoverageTexture* tex, ImVec2 white_uv) {
  const Corner& p0 = c0;
  const Corner& p1 = c1;
  const Corner& p2 = c2;
  // Twice the signed area.
  const float area = (p1.pos.x - p0.pos.x) * (p2.pos.y - p0.pos.y) - (p1.pos.y - p0.pos.y) * (p2.pos.x - p0.pos.x);
  if (!(std::fabs(area) > 0) || !std::isfinite(area)) return;  // degenerate or not finite
  const float inv = 1 / area;  // started early: what follows waits on the divisions
  // The corners from the top down.
  auto order = [](const Corner*& a, const Corner*& b) { swap_if(b->pos.y < a->pos.y, a, b); };
  const Corner* top = &p0;
  const Corner* mid = &p1;
  const Corner* bot = &p2;
  order(top, mid);
  order(mid, bot);
  order(top, mid);
  // Rows whose centres lie in [top, mid) meet the long edge (top to bottom) and the upper one; those in
  // [mid, bottom) the long edge and the lower one. Which side the long edge bounds: where the middle corner lies.
  const bool long_on_left = (bot->pos.x - top->pos.x) * (mid->pos.y - top->pos.y) -
                                (bot->pos.y - top->pos.y) * (mid->pos.x - top->pos.x) <
                            0;
  // The first row whose centre lies at or below v, within the scissor (v is finite: the area is).
  const float fy0 = static_cast<float>(clip.y0), fy1 = static_cast<float>(clip.y1);
#if defined(__SSE2__)
  // The three at once, in the same steps.
  const __m128 cy = _mm_setr_ps(top->pos.y, mid->pos.y, bot->pos.y, 0);
  const __m128 vy = _mm_min_ps(_mm_max_ps(_mm_sub_ps(cy, _mm_set1_ps(0.5f)), _mm_set1_ps(fy0)), _mm_set1_ps(fy1));
  __m128i ry = _mm_cvttps_epi32(vy);
  ry = _mm_sub_epi32(ry, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(ry), vy)));
  const int y_top = _mm_cvtsi128_si32(ry), y_mid = _mm_cvtsi128_si32(_mm_shuffle_epi32(ry, 1)),
            y_bot = _mm_cvtsi128_si32(_mm_shuffle_epi32(ry, 2));
#else
  auto row_at = [&](float v) { return ceil_int(std::min(fy1, std::max(fy0, v - 0.5f))); };
  const int y_top = row_at(top->pos.y), y_mid = row_at(mid->pos.y), y_bot = row_at(bot->pos.y);
#endif
  if (y_top >= y_bot) return;
  const bool flat = p0.col == p1.col && p0.col == p2.col;
  const bool sample = tex && tex->alpha && !(same_uv(p0.uv, p1.uv) && same_uv(p0.uv, p2.uv));
  // The white texel reads 1; any other constant UV is read once.
  const float flat_cover = tex && tex->alpha && !sample && !same_uv(p0.uv, white_uv)
                               ? coverage255(*tex, texel_x(*tex, p0.uv.x), texel_y(*tex, p0.uv.y)) / 255.0f
                               : 1.0f;
  const uint32_t flat_a = flat && !sample ? byte_of(alpha_of(p0.col) * flat_cover) : 0;
  if (flat && !sample && flat_a == 0) return;  // paints nothing

  const float fx0 = static_cast<float>(clip.x0), fx1 = static_cast<float>(clip.x1);
  struct Edge {
    float x, y, slope;  // its upper end and its run per row
    float at(float py) const { return x + (py - y) * slope; }
  };
  auto edge = [](const Corner& a, const Corner& b) {
    return Edge{a.pos.x, a.pos.y, (b.pos.x - a.pos.x) / (b.pos.y - a.pos.y)};
  };
  const Edge long_edge = edge(*top, *bot), upper_edge = edge(*top, *mid), lower_edge = edge(*mid, *bot);
  // Walks the rows, handing each its run [xs, xe] of pixels whose centres lie inside and lie in `write`, and
  // where the run would begin within the scissor alone (`from`): values stepped along the run are stepped from
  // there, so every pixel gets the very value a drawing of the whole run gives it.
  const int wx0 = write.x0, wx1 = write.x1 - 1;
  auto rows = [&](auto&& span) {
    auto part = [&](int ya, int yb, const Edge& side) {
      const Edge* l = &side;
      const Edge* r = &long_edge;
      swap_if(long_on_left, l, r);
#if defined(__SSE2__)
      // The first pixel whose centre lies at or right of each edge, within the scissor (or one past it): both
      // edges at once.
      const __m128 ex = _mm_setr_ps(l->x, r->x, 0, 0), ey = _mm_setr_ps(l->y, r->y, 0, 0);
      const __m128 es = _mm_setr_ps(l->slope, r->slope, 0, 0);
      const __m128 half = _mm_set1_ps(0.5f), lo = _mm_set1_ps(fx0), hi = _mm_set1_ps(fx1);
      for (int y = ya; y < yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        __m128 v = _mm_add_ps(ex, _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(py), ey), es));
        v = _mm_min_ps(_mm_max_ps(_mm_sub_ps(v, half), lo), hi);  // a NaN becomes lo, as in column_at
        __m128i c = _mm_cvttps_epi32(v);
        c = _mm_sub_epi32(c, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(c), v)));
        const int from = _mm_cvtsi128_si32(c), xe = std::min(wx1, _mm_cvtsi128_si32(_mm_shuffle_epi32(c, 1)) - 1);
        const int xs = std::max(from, wx0);
        if (xs <= xe) span(t.pixels + static_cast<std::size_t>(y) * t.stride, from, xs, xe, py);
      }
#else
      auto column_at = [&](float x) { return ceil_int(std::min(fx1, std::max(fx0, x - 0.5f))); };
      for (int y = ya; y < yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const int from = column_at(l->at(py)), xe = std::min(wx1, column_at(r->at(py)) - 1);
        const int xs = std::max(from, wx0);
        if (xs <= xe) span(t.pixels + static_cast<std::size_t>(y) * t.stride, from, xs, xe, py);
      }
#endif
    };
    if (y_top < y_mid) part(y_top, y_mid, upper_edge);
    if (y_mid < y_bot) part(y_mid, y_bot, lower_edge);
  };

  const float ax = p1.pos.x - p0.pos.x, ay = p1.pos.y - p0.pos.y, bx = p2.pos.x - p0.pos.x, by = p2.pos.y - p0.pos.y;
  // A value at the corners as a plane through them.
  auto plane = [&](float v0, float v1, float v2) {
    const float d1 = v1 - v0, d2 = v2 - v0;
    return Plane{v0, (d1 * by - d2 * ay) * inv, (d2 * ax - d1 * bx) * inv};
  };
  const float ox = p0.pos.x, oy = p0.pos.y;

  if (flat && !sample) {  // one colour: the commonest case, fills and the inside of shapes
    const uint32_t src = opaque_rgb(p0.col);
    if (flat_a == 255) {
      rows([&](uint32_t* row, int, int xs, int xe, float) {
        for (int x = xs; x <= xe; ++x) row[x] = src;
      });
    } else {
      rows([&](uint32_t* row, int, int xs, int xe, float) {
        blend_run(row + xs, xe - xs + 1, src, flat_a);
      });
    }
    return;
  }
  const bool rgb_flat = (p0.col & ~IM_COL32_A_MASK) == (p1.col & ~IM_COL32_A_MASK) &&
                        (p0.col & ~IM_COL32_A_MASK) == (p2.col & ~IM_COL32_A_MASK);
  const Plane pa = plane(alpha_of(p0.col), alpha_of(p1.col), alpha_of(p2.col));
  Plane pu{}, pv{};
  if (sample) {
    pu = plane(texel_x(*tex, p0.uv.x), texel_x(*tex, p1.uv.x), texel_x(*tex, p2.uv.x));
    pv = plane(texel_y(*tex, p0.uv.y), texel_y(*tex, p1.uv.y), texel_y(*tex, p2.uv.y));
  }
  constexpr float k1_255 = 1.0f / 255.0f;
  if (rgb_flat) {  // one colour, its alpha fading (anti-aliased fringes) or read through the texture (glyphs)
    const uint32_t src = opaque_rgb(p0.col);
    if (sample) {
      rows([&](uint32_t* row, int from, int xs, int xe, float py) {
        const float px = static_cast<float>(from) + 0.5f;
        float a = pa.at(px, py, ox, oy), u = pu.at(px, py, ox, oy), v = pv.at(px, py, ox, oy);
        for (int x = from; x < xs; ++x) a += pa.dx, u += pu.dx, v += pv.dx;
        for (int x = xs; x <= xe; ++x, a += pa.dx, u += pu.dx, v += pv.dx)
          blend_into(row[x], src, byte_of(a * coverage255(*tex, u, v) * k1_255));
      });
    } else {
      const float cover = flat_cover;
      rows([&](uint32_t* row, int from, int xs, int xe, float py) {
        const float px = static_cast<float>(from) + 0.5f;
        float a = pa.at(px, py, ox, oy);
        for (int x = from; x < xs; ++x) a += pa.dx;
        // No branch on the alpha, which fades across a fringe: blend leaves a pixel as it was at 0 and puts the
        // source at 255, as blend_into does.
        for (int x = xs; x <= xe; ++x, a += pa.dx) row[x] = blend(src, byte_of(a * cover), row[x]);
      });
    }
    return;
  }
  // Colours blended across the triangle.
  auto channel = [&](int shift) {
    auto of = [shift](ImU32 c) { return static_cast<float>((c >> shift) & 0xFF); };
    return plane(of(p0.col), of(p1.col), of(p2.col));
  };
  const Plane pr = channel(IM_COL32_R_SHIFT), pg = channel(IM_COL32_G_SHIFT), pb = channel(IM_COL32_B_SHIFT);
  if (!sample) {
    // Each value at a pixel k pixels along the run from where it begins within the scissor is its value there plus
    // k steps (so a part of the run gets what the whole run gives it), four pixels at a time where SSE2 is at hand.
    const float cover = flat_cover;
    rows([&](uint32_t* row, int from, int xs, int xe, float py) {
      const float px = static_cast<float>(from) + 0.5f;
      const float a0 = pa.at(px, py, ox, oy), r0 = pr.at(px, py, ox, oy), g0 = pg.at(px, py, ox, oy),
                  b0 = pb.at(px, py, ox, oy);
      int x = xs;
#if defined(__SSE2__)
      const __m128 va0 = _mm_set1_ps(a0), vr0 = _mm_set1_ps(r0), vg0 = _mm_set1_ps(g0), vb0 = _mm_set1_ps(b0);
      const __m128 vda = _mm_set1_ps(pa.dx), vdr = _mm_set1_ps(pr.dx), vdg = _mm_set1_ps(pg.dx),
                   vdb = _mm_set1_ps(pb.dx);
      const __m128 vcover = _mm_set1_ps(cover), zero_f = _mm_setzero_ps(), top = _mm_set1_ps(255.0f),
                   half = _mm_set1_ps(0.5f);
      const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), round = _mm_set1_epi16(128);
      // byte_of, four at a time (a value that is not a number held to 0 as there).
      auto bytes = [&](__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(v, zero_f), top), half)); };
      __m128 k = _mm_cvtepi32_ps(_mm_setr_epi32(x - from, x - from + 1, x - from + 2, x - from + 3));
      const __m128 four = _mm_set1_ps(4.0f);
      const int row_end = static_cast<int>(t.width);
      // The last pixels of the run, fewer than four, go as a group too when the row has room for it: the others
      // are written back as they were.
      for (; x <= xe && x + 4 <= row_end; x += 4, k = _mm_add_ps(k, four)) {
        const __m128i al = bytes(_mm_mul_ps(_mm_add_ps(va0, _mm_mul_ps(vda, k)), vcover));
        const __m128i r = bytes(_mm_add_ps(vr0, _mm_mul_ps(vdr, k)));
        const __m128i g = bytes(_mm_add_ps(vg0, _mm_mul_ps(vdg, k)));
        const __m128i b = bytes(_mm_add_ps(vb0, _mm_mul_ps(vdb, k)));
        const __m128i src = _mm_or_si128(_mm_set1_epi32(static_cast<int>(0xFF000000u)),
                                         _mm_or_si128(_mm_slli_epi32(r, 16), _mm_or_si128(_mm_slli_epi32(g, 8), b)));
        // Each pixel's alpha in the four 16-bit lanes of its channels, as blend does it: s * a + d * (255 - a).
        const __m128i a2 = _mm_or_si128(al, _mm_slli_epi32(al, 16));
        const __m128i a_lo = _mm_unpacklo_epi32(a2, a2), a_hi = _mm_unpackhi_epi32(a2, a2);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), a_lo),
                                                 _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, a_lo))),
                                   round);
        __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), a_hi),
                                                 _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, a_hi))),
                                   round);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        __m128i out = _mm_packus_epi16(lo, hi);
        if (x + 4 > xe + 1) {
          const __m128i keep = _mm_cmpgt_epi32(_mm_setr_epi32(x, x + 1, x + 2, x + 3), _mm_set1_epi32(xe));
          out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
      }
      if (x > xe) return;
#endif
      for (; x <= xe; ++x) {
        const float kx = static_cast<float>(x - from);
        const uint32_t src = 0xFF000000u | (byte_of(r0 + pr.dx * kx) << 16) | (byte_of(g0 + pg.dx * kx) << 8) |
                             byte_of(b0 + pb.dx * kx);
        row[x] = blend(src, byte_of((a0 + pa.dx * kx) * cover), row[x]);
      }
    });
    return;
  }
  // And read through the texture as well.
  rows([&](uint32_t* row, int from, int xs, int xe, float py) {
    const float px = static_cast<float>(from) + 0.5f;
    float a = pa.at(px, py, ox, oy), cr = pr.at(px, py, ox, oy), cg = pg.at(px, py, ox, oy), cb = pb.at(px, py, ox, oy);
    float u = pu.at(px, py, ox, oy), v = pv.at(px, py, ox, oy);
    for (int x = from; x < xs; ++x) a += pa.dx, cr += pr.dx, cg += pg.dx, cb += pb.dx, u += pu.dx, v += pv.dx;
    for (int x = xs; x <= xe; ++x, a += pa.dx, cr += pr.dx, cg += pg.dx, cb += pb.dx, u += pu.dx, v += pv.dx) {
      const float cover = coverage255(*tex, u, v) * k1_255;
      const uint32_t src = 0xFF000000u | (byte_of(cr) << 16) | (byte_of(cg) << 8) | byte_of(cb);
      blend_into(row[x], src, byte_of(a * cover));
    }
  });
}

// ---- anti-aliased convex fills ----
//
// The toolkit lays out an anti-aliased convex fill of n corners (its circles, rounded rectangles and convex
// shapes) as 2n vertices, an inner one (the colour) and an outer one (the colour at alpha 0) at each corner, the
// inner ones half the fringe inside each side and the outer ones half outside: first n - 2 triangles fanning from
// the first inner corner, then two triangles across the fringe of each side. Over a side's fringe the alpha falls
// evenly from the inner line to the outer one; inside the inner corners it is the colour's. So a pixel's alpha is
// the colour's times the least, over the sides, of where its centre lies between a side's outer line (0) and inner
// line (1), held to [0, 1]: the picture the triangles give, drawn a row at a time instead of 3n - 2 small
// triangles (a small circle's triangles cover one to three pixels each, and their set-up is most of the cost).

// Fills of more corners than this are left to their triangles (each pixel of the fringe reads every side).
constexpr unsigned kMaxFillCorners = 32;

// The number of corners of the toolkit's anti-aliased convex fill whose indices begin at `i` (the whole fill
// lies in [i, end)), or 0 when they are not one.
unsigned convex_fill_corners(const ImDrawIdx* idx, unsigned i, unsigned end) {
  if (i + 3 > end) return 0;
  const unsigned v = idx[i];
  if (idx[i + 1] != v + 2 || idx[i + 2] != v + 4) return 0;
  unsigned fan = 0;  // the fan's triangles: (v, v + 2k, v + 2k + 2)
  while (i + 3 * fan + 3 <= end && idx[i + 3 * fan] == v && idx[i + 3 * fan + 1] == v + 2 * (fan + 1) &&
         idx[i + 3 * fan + 2] == v + 2 * (fan + 2))
    ++fan;
  const unsigned n = fan + 2;
  if (n > kMaxFillCorners) return 0;
  const unsigned f = i + 3 * fan;
  if (f + 6 * n > end) return 0;
  for (unsigned c1 = 0; c1 < n; ++c1) {
    const unsigned c0 = (c1 + n - 1) % n;
    const ImDrawIdx* q = idx + f + 6 * c1;
    const unsigned in0 = v + 2 * c0, in1 = v + 2 * c1;
    if (q[0] != in1 || q[1] != in0 || q[2] != in0 + 1 || q[3] != in0 + 1 || q[4] != in1 + 1 || q[5] != in1)
      return 0;
  }
  return n;
}

// The indices a convex fill of n corners takes: its fan, then two triangles across each side's fringe.
constexpr unsigned fill_indices(unsigned corners) { return 3 * (corners - 2) + 6 * corners; }

// A convex fill's sides, each as t(x, y) = e - a x - b y: 1 on its inner line, 0 on its outer one.
struct FillSides {
  unsigned n = 0;
  ImU32 col = 0;
  float ymin = 0, ymax = 0;
  // Wound the other way, the toolkit turns the fringe inwards: its inner corners lie half the fringe outside,
  // the fan covers them in the colour, and the fringe, from the colour there to nothing half the fringe inside,
  // is blended over it once more. Then t is 1 on the outer line and 0 on the inner one.
  bool inward = false;
  float sa[kMaxFillCorners], sb[kMaxFillCorners], se[kMaxFillCorners];
};

// The sides of the convex fill of `n` corners whose vertices are `c[0 .. 2n)` (as convex_fill_corners found
// them); false when the vertices are not laid out as such a fill's (then its triangles are drawn).
bool fill_sides(const Corner* c, unsigned n, ImVec2 white_uv, FillSides& f) {
  const ImU32 col = c[0].col;
  const ImU32 clear_col = col & ~IM_COL32_A_MASK;
  float ymin = INFINITY, ymax = -INFINITY;
  for (unsigned k = 0; k < n; ++k) {
    const Corner& in = c[2 * k];
    const Corner& out = c[2 * k + 1];
    if (in.col != col || out.col != clear_col || !same_uv(in.uv, white_uv) || !same_uv(out.uv, white_uv)) return false;
    if (!std::isfinite(out.pos.x) || !std::isfinite(out.pos.y) || !std::isfinite(in.pos.x) || !std::isfinite(in.pos.y))
      return false;
    ymin = std::min({ymin, out.pos.y, in.pos.y});
    ymax = std::max({ymax, out.pos.y, in.pos.y});
  }
  f.n = n;
  f.col = col;
  f.ymin = ymin;
  f.ymax = ymax;
  // Which way the corners go round (the inner ones, which the fan covers).
  double twice_area = 0;
  for (unsigned k = 0; k < n; ++k) {
    const ImVec2 a = c[2 * k].pos, b = c[2 * ((k + 1) % n)].pos;
    twice_area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (!(twice_area != 0)) return false;
  f.inward = twice_area < 0;
  const float turn = f.inward ? -1.0f : 1.0f;
  float* sa = f.sa;
  float* sb = f.sb;
  float* se = f.se;
  int quarter_turns = 0;  // how far the sides' directions go round: once for a convex outline
  auto quarter = [](float x, float y) { return x > 0 && y >= 0 ? 0 : x <= 0 && y > 0 ? 1 : x < 0 && y <= 0 ? 2 : 3; };
  int q_prev = -1, q_first = -1;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned k1 = (k + 1) % n;
    const ImVec2 a_in = c[2 * k].pos, b_in = c[2 * k1].pos, a_out = c[2 * k + 1].pos, b_out = c[2 * k1 + 1].pos;
    const float dx = b_in.x - a_in.x, dy = b_in.y - a_in.y;
    const float len2 = dx * dx + dy * dy;
    if (!(len2 > 1e-8f)) return false;
    const float il = 1 / std::sqrt(len2);
    const float nx = dy * il, ny = -dx * il;  // outwards for the toolkit's winding
    const float in_a = nx * a_in.x + ny * a_in.y, in_b = nx * b_in.x + ny * b_in.y;
    const float out_a = nx * a_out.x + ny * a_out.y, out_b = nx * b_out.x + ny * b_out.y;
    const float width = out_a - in_a;
    // The fringe lies outside (the other winding turns it inwards), with both lines along the side, and its outer
    // edge runs the same way as the inner one (on a shape narrower than its fringe one of them turns over).
    if (!(width > 0.05f) || std::fabs(in_b - in_a) > 1e-3f || std::fabs(out_b - out_a) > 1e-3f) return false;
    if (!((b_out.x - a_out.x) * dx + (b_out.y - a_out.y) * dy > 0)) return false;
    const float iw = 1 / width;
    sa[k] = nx * iw;
    sb[k] = ny * iw;
    se[k] = out_a * iw;
    // Every corner turns the same way (the outline is convex: the next side goes no further out than this one) ...
    const unsigned k2 = (k + 2) % n;
    if (turn * (nx * c[2 * k2].pos.x + ny * c[2 * k2].pos.y - in_b) > 1e-3f) return false;
    const int q = quarter(dx, dy);
    if (q_prev >= 0) quarter_turns += (f.inward ? q_prev - q + 4 : q - q_prev + 4) % 4;
    else q_first = q;
    q_prev = q;
  }
  quarter_turns += (f.inward ? q_prev - q_first + 4 : q_first - q_prev + 4) % 4;
  return quarter_turns == 4;  // ... and the outline goes round once
}

// When the indices from `i` of a command (the whole fill in [i, end)) lay out a convex fill that is drawn whole: its
// number of corners, with its sides in `sides`, of its vertices as `place` puts them in the target (none: where
// they lie). 0 when it is not one, or keeps its triangles.
// `corners` is what convex_fill_corners gave for those indices.
template <class Place>
unsigned whole_fill(const ImDrawList& l, unsigned vtx_offset, unsigned i, unsigned corners, ImVec2 white_uv,
                    Place place, FillSides& sides) {
  const ImDrawIdx* idx = l.IdxBuffer.Data;
  const unsigned v0 = vtx_offset + idx[i];
  if (corners == 0 || v0 + 2 * corners > static_cast<unsigned>(l.VtxBuffer.Size)) return 0;
  const Corner* d = l.VtxBuffer.Data + v0;
  if constexpr (std::is_same_v<Place, std::nullptr_t>) {
    return fill_sides(d, corners, white_uv, sides) ? corners : 0;
  } else {
    std::array<Corner, 2 * kMaxFillCorners> placed;
    for (unsigned k = 0; k < 2 * corners; ++k) placed[k] = place(d[k]);
    return fill_sides(placed.data(), corners, white_uv, sides) ? corners : 0;
  }
}

// Draws a convex fill whose sides fill_sides gave. Wound the toolkit's way, a pixel takes the colour at the
// least t over the sides (held to 1) where that is above 0. Wound the other way (see FillSides), a pixel whose
// centre lies inside the outer outline (every t below 1) takes the colour, and one within the fringe (some t
// above 0) the colour again at the greatest t. Either way the pixels surely inside the inner outline take the
// colour once, as a run.
void draw_fill(const RasterTarget& t, const Clip& clip, const FillSides& f) {
  const unsigned n = f.n;
  const uint32_t alpha = (f.col >> IM_COL32_A_SHIFT) & 0xFF;
  if (alpha == 0) return;  // paints nothing
  // Both ways as u = e - a x over a row, taking the least u over the sides: u = t wound the toolkit's way, -t
  // the other way. A pixel may be drawn where every u is above `outer`, and is surely inside where every u is at
  // least `inner`.
  const float sign = f.inward ? -1.0f : 1.0f;
  const float outer = f.inward ? -1.0f : 0.0f, inner = f.inward ? 0.0f : 1.0f;
  // Padded to whole groups of four with sides that never bound anything, for the pixels read four sides at a time.
  const unsigned groups = (n + 3) / 4;
  alignas(16) float pa[kMaxFillCorners], pe[kMaxFillCorners];
  float inv[kMaxFillCorners];  // 1 / a, for the rows' bounds (0 where a is 0)
  for (unsigned k = 0; k < n; ++k) {
    pa[k] = sign * f.sa[k];
    inv[k] = pa[k] != 0 ? 1 / pa[k] : 0;
  }
  for (unsigned k = n; k < 4 * groups; ++k) pa[k] = 0, pe[k] = 2;
#if defined(__SSE2__)
  // The rows' bounds four sides at a time: each side's lane bounds the row only as the scalar loop below would
  // (toward the right where a > 0, the left where a < 0, the whole row where a is 0), and the padding lanes not at
  // all. The same operations on the same values give the same bounds; a bound that is not a number bounds nothing.
  alignas(16) float ps_e[kMaxFillCorners], ps_b[kMaxFillCorners], pinv[kMaxFillCorners];
  alignas(16) uint32_t lane_pos[kMaxFillCorners], lane_neg[kMaxFillCorners], lane_zero[kMaxFillCorners];
  for (unsigned k = 0; k < 4 * groups; ++k) {
    const bool side = k < n;
    ps_e[k] = side ? f.se[k] : 2 * sign;  // e = 2 for the padding, as pe holds
    ps_b[k] = side ? f.sb[k] : 0;
    pinv[k] = side ? inv[k] : 0;
    lane_pos[k] = side && pa[k] > 0 ? ~0u : 0u;
    lane_neg[k] = side && pa[k] < 0 ? ~0u : 0u;
    lane_zero[k] = side && !(pa[k] > 0) && !(pa[k] < 0) ? ~0u : 0u;
  }
#endif
  const float fy0 = static_cast<float>(clip.y0), fx0 = static_cast<float>(clip.x0);
  const int y_first = std::max(clip.y0, static_cast<int>(std::floor(std::max(fy0, f.ymin) - 0.5f)));
  const int y_last = std::min(clip.y1 - 1, static_cast<int>(std::ceil(std::min(static_cast<float>(clip.y1), f.ymax))));
  const uint32_t src = opaque_rgb(f.col);
  const float fa = static_cast<float>(alpha);
  for (int y = y_first; y <= y_last; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // The pixels whose centres may be drawn, [lo, hi], and those surely inside, [ilo, ihi].
    float lo = fx0, hi = static_cast<float>(clip.x1), ilo = -INFINITY, ihi = INFINITY;
#if defined(__SSE2__)
    {
      const __m128 vpy = _mm_set1_ps(py), vsign = _mm_set1_ps(sign);
      const __m128 vouter = _mm_set1_ps(outer), vinner = _mm_set1_ps(inner);
      const __m128 pinf = _mm_set1_ps(INFINITY), ninf = _mm_set1_ps(-INFINITY);
      __m128 vlo = _mm_set1_ps(lo), vhi = _mm_set1_ps(hi), vilo = ninf, vihi = pinf;
      auto pick = [](__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
      };
      for (unsigned g = 0; g < groups; ++g) {
        const unsigned k = 4 * g;
        const __m128 e = _mm_mul_ps(vsign, _mm_sub_ps(_mm_load_ps(ps_e + k), _mm_mul_ps(_mm_load_ps(ps_b + k), vpy)));
        _mm_store_ps(pe + k, e);
        const __m128 inv4 = _mm_load_ps(pinv + k);
        const __m128 qo = _mm_mul_ps(_mm_sub_ps(e, vouter), inv4), qi = _mm_mul_ps(_mm_sub_ps(e, vinner), inv4);
        const __m128 mpos = _mm_load_ps(reinterpret_cast<const float*>(lane_pos + k));
        const __m128 mneg = _mm_load_ps(reinterpret_cast<const float*>(lane_neg + k));
        const __m128 mzero = _mm_load_ps(reinterpret_cast<const float*>(lane_zero + k));
        // min(x, acc) takes x only when x < acc, as std::min(acc, x) does; likewise max.
        vhi = _mm_min_ps(pick(mpos, qo, pinf), vhi);
        vihi = _mm_min_ps(pick(mpos, qi, pinf), vihi);
        vlo = _mm_max_ps(pick(mneg, qo, ninf), vlo);
        vilo = _mm_max_ps(pick(mneg, qi, ninf), vilo);
        const __m128 beyond = _mm_cmpgt_ps(e, vouter);  // e > outer
        vhi = _mm_min_ps(pick(_mm_andnot_ps(beyond, mzero), ninf, pinf), vhi);
        vihi = _mm_min_ps(pick(_mm_and_ps(_mm_and_ps(mzero, beyond), _mm_cmplt_ps(e, vinner)), ninf, pinf), vihi);
      }
      auto least = [](__m128 v) {
        v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_cvtss_f32(_mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))));
      };
      auto most = [](__m128 v) {
        v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_cvtss_f32(_mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))));
      };
      lo = most(vlo), hi = least(vhi), ilo = most(vilo), ihi = least(vihi);
    }
#else
    for (unsigned k = 0; k < n; ++k) {
      const float e = sign * (f.se[k] - f.sb[k] * py);
      pe[k] = e;
      if (pa[k] > 0) {
        hi = std::min(hi, (e - outer) * inv[k]);
        ihi = std::min(ihi, (e - inner) * inv[k]);
      } else if (pa[k] < 0) {
        lo = std::max(lo, (e - outer) * inv[k]);
        ilo = std::max(ilo, (e - inner) * inv[k]);
      } else if (!(e > outer)) {
        hi = -INFINITY;
      } else if (e < inner) {
        ihi = -INFINITY;
      }
    }
#endif
    if (!(lo <= hi)) continue;
    // lo and hi lie within the scissor's columns (neither is ever not a number: a bound that is not one bounds
    // nothing), and below ilo and ihi are held to a pixel or two of the run: the cheap floor and ceil will do.
    const int xs = std::max(clip.x0, floor_int(lo - 0.5f));
    const int xe = std::min(clip.x1 - 1, ceil_int(hi - 0.5f));
    if (xs > xe) continue;
    // Surely inside: a margin of a hundredth of a pixel each way.
    int is = xe + 1, ie = xe;
    ilo = std::max(ilo, static_cast<float>(xs) - 1);
    ihi = std::min(ihi, static_cast<float>(xe) + 2);
    if (ilo + 0.01f < ihi - 0.01f) {
      is = std::max(xs, ceil_int(ilo + 0.01f - 0.5f));
      ie = std::min(xe, floor_int(ihi - 0.01f - 0.5f));
      if (is > ie) is = xe + 1, ie = xe;
    }
    uint32_t* row = t.pixels + static_cast<std::size_t>(y) * t.stride;
    auto edge = [&](int x) {
      const float px = static_cast<float>(x) + 0.5f;
      float m;  // the least u
#if defined(__SSE2__)
      const __m128 vx = _mm_set1_ps(px);
      __m128 vm = _mm_set1_ps(2.0f);
      for (unsigned g = 0; g < groups; ++g)
        vm = _mm_min_ps(vm, _mm_sub_ps(_mm_load_ps(pe + 4 * g), _mm_mul_ps(_mm_load_ps(pa + 4 * g), vx)));
      vm = _mm_min_ps(vm, _mm_shuffle_ps(vm, vm, _MM_SHUFFLE(1, 0, 3, 2)));
      vm = _mm_min_ps(vm, _mm_shuffle_ps(vm, vm, _MM_SHUFFLE(2, 3, 0, 1)));
      m = _mm_cvtss_f32(vm);
#else
      m = 2.0f;
      for (unsigned k = 0; k < n; ++k) m = std::min(m, pe[k] - pa[k] * px);
#endif
      if (!f.inward) {
        // No branch on the alpha (which way a fringe pixel goes is anyone's guess): blend leaves a pixel as it
        // was at 0 and puts the source at 255, as blend_into does.
        row[x] = blend(src, m > 0 ? byte_of(fa * std::min(m, 1.0f)) : 0u, row[x]);
      } else if (m > -1) {  // inside the outer outline
        blend_into(row[x], src, alpha);
        if (m < 0) blend_into(row[x], src, byte_of(-fa * m));
      }
    };
    for (int x = xs; x < std::min(is, xe + 1); ++x) edge(x);
    if (is <= ie) {
      if (alpha == 255) {
        for (int x = is; x <= ie; ++x) row[x] = src;
      } else {
        blend_run(row + is, ie - is + 1, src, alpha);
      }
      for (int x = ie + 1; x <= xe; ++x) edge(x);
    }
  }
}

// Whether every texel that linear filtering reads for the command's UVs lies in the kept part of the texture.
bool reads_kept_part(const ImDrawList& l, const ImDrawCmd& c, const CoverageTexture& t) {
  if (t.width == 0 || t.height == 0) return false;
  if (t.x0 == 0 && t.y0 == 0 && t.kept_width == t.width && t.kept_height == t.height) return true;  // all of it
  const auto nv = static_cast<unsigned>(l.VtxBuffer.Size);
  const auto end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l.IdxBuffer.Size));
  const float kx0 = static_cast<float>(t.x0) + 0.5f, ky0 = static_cast<float>(t.y0) + 0.5f;
  const float kx1 = static_cast<float>(t.x0 + t.kept_width) - 0.5f, ky1 = static_cast<float>(t.y0 + t.kept_height) - 0.5f;
  for (unsigned i = c.IdxOffset; i < end; ++i) {
    const unsigned v = c.VtxOffset + l.IdxBuffer[static_cast<int>(i)];
    if (v >= nv) return false;
    const ImVec2 uv = l.VtxBuffer[static_cast<int>(v)].uv;
    const float x = uv.x * static_cast<float>(t.width), y = uv.y * static_cast<float>(t.height);
    if (!(x >= kx0 && x <= kx1 && y >= ky0 && y <= ky1)) return false;
  }
  return true;
}

}  // namespace

KeptAtlasPart::KeptAtlasPart(const ImFontAtlas& atlas, const uint8_t* alpha8, int width, int height) {
  texture.id = atlas.TexID;
  if (!alpha8 || width <= 0 || height <= 0) return;
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (int id : {atlas.PackIdMouseCursors, atlas.PackIdLines}) {
    if (id < 0 || id >= atlas.CustomRects.Size) continue;
    const ImFontAtlasCustomRect& r = atlas.CustomRects[id];
    if (!r.IsPacked()) continue;
    x0 = std::min(x0, int{r.X}), y0 = std::min(y0, int{r.Y});
    x1 = std::max(x1, r.X + r.Width), y1 = std::max(y1, r.Y + r.Height);
  }
  if (x0 >= x1 || y0 >= y1) return;
  // One texel more on every side: the filter of a texel at the edge of a rectangle reads its neighbours.
  keep(alpha8, width, height, std::max(0, x0 - 1), std::max(0, y0 - 1), std::min(width, x1 + 1), std::min(height, y1 + 1));
}

void KeptAtlasPart::keep(const uint8_t* alpha8, int width, int height, int x0, int y0, int x1, int y1) {
  if (!alpha8 || x0 >= x1 || y0 >= y1) return;
  const auto kw = static_cast<std::size_t>(x1 - x0);
  texels.assign(kw * static_cast<std::size_t>(y1 - y0), 0);
  for (int y = y0; y < y1; ++y)
    std::copy_n(alpha8 + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0),
                kw, texels.data() + static_cast<std::size_t>(y - y0) * kw);
  texture = {texture.id, texels.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height),
             static_cast<uint32_t>(x0), static_cast<uint32_t>(y0), static_cast<uint32_t>(kw),
             static_cast<uint32_t>(y1 - y0)};
}

void KeptAtlasPart::take_whole(ImFontAtlas& atlas) {
  texels = {};
  taken.reset();
  texture = {texture.id, nullptr, 0, 0, 0, 0, 0, 0};
  if (!atlas.TexPixelsAlpha8 || atlas.TexWidth <= 0 || atlas.TexHeight <= 0) return;
  taken.reset(atlas.TexPixelsAlpha8);
  atlas.TexPixelsAlpha8 = nullptr;
  atlas.ClearTexData();
  const auto w = static_cast<uint32_t>(atlas.TexWidth), h = static_cast<uint32_t>(atlas.TexHeight);
  texture = {texture.id, taken.get(), w, h, 0, 0, w, h};
}

bool can_raster(const std::vector<const ImDrawList*>& lists, ImTextureID font, ImVec2 white_uv,
                const CoverageTexture* texture) {
  for (const ImDrawList* l : lists) {
    if (!l) continue;
    for (const ImDrawCmd& c : l->CmdBuffer) {
      if (c.UserCallback) return false;
      if (c.ElemCount == 0) continue;
      if (texture && texture->alpha && c.TextureId == texture->id && reads_kept_part(*l, c, *texture)) continue;
      if (c.TextureId != font || !white_only(*l, c, white_uv)) return false;
    }
  }
  return true;
}

namespace {

uint32_t clear_pixel(const std::array<float, 4>& clear) {
  return (uint32_t{unorm8(clear[3])} << 24) | (uint32_t{unorm8(clear[0])} << 16) | (uint32_t{unorm8(clear[1])} << 8) |
         uint32_t{unorm8(clear[2])};
}

void fill_rows(const RasterTarget& t, uint32_t px) {
  for (uint32_t y = 0; y < t.height; ++y) std::fill_n(t.pixels + static_cast<std::size_t>(y) * t.stride, t.width, px);
}

// A command's scissor in the target's pixels, exactly as the GL painter sets it (whole pixels, from the bottom),
// read back top down and kept to rows [rows_from, rows_to). Nothing when it holds no pixel.
std::optional<Clip> scissor_of(const ImDrawCmd& c, ImVec2 display_pos, float sx, float sy, int fbw, int fbh,
                               int rows_from, int rows_to) {
  const float fx0 = (c.ClipRect.x - display_pos.x) * sx, fy0 = (c.ClipRect.y - display_pos.y) * sy;
  const float fx1 = (c.ClipRect.z - display_pos.x) * sx, fy1 = (c.ClipRect.w - display_pos.y) * sy;
  if (fx1 <= fx0 || fy1 <= fy0) return std::nullopt;
  const int gx = static_cast<int>(fx0), gy = static_cast<int>(static_cast<float>(fbh) - fy1);
  const int gw = static_cast<int>(fx1 - fx0), gh = static_cast<int>(fy1 - fy0);
  Clip clip{std::max(0, gx), std::max(rows_from, fbh - (gy + gh)), std::min(fbw, gx + gw), std::min(rows_to, fbh - gy)};
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return std::nullopt;
  return clip;
}

// The pixel every pixel of the target holds once the first list's first triangles are drawn over `clear`, when
// they are a flat rectangle over all of it: the two triangles the toolkit makes of a filled rectangle (corners
// a, b, c, d clockwise from the top left; a b c and a c d), of one colour at the white texel, within a scissor
// that holds the whole target. Each pixel's centre then lies in exactly one of the two, so each is blended once
// with the same colour over the same clear pixel. Also how many indices those triangles take (6).
struct LeadingCover {
  uint32_t pixel = 0;
  unsigned indices = 0;
};
std::optional<LeadingCover> leading_cover(const RasterTarget& t, const std::vector<const ImDrawList*>& lists,
                                          ImVec2 display_pos, ImVec2 display_size, ImTextureID font, ImVec2 white_uv,
                                          const CoverageTexture* texture, uint32_t clear_px) {
  const ImDrawList* l = nullptr;
  for (const ImDrawList* x : lists)
    if (x && x->VtxBuffer.Size > 0) {
      l = x;
      break;
    }
  if (!l) return std::nullopt;
  const ImDrawCmd* first = nullptr;
  for (const ImDrawCmd& c : l->CmdBuffer)
    if (c.UserCallback || c.ElemCount > 0) {
      first = &c;
      break;
    }
  if (!first || first->UserCallback || first->ElemCount < 6) return std::nullopt;
  const unsigned nv = static_cast<unsigned>(l->VtxBuffer.Size);
  if (first->IdxOffset + 6 > static_cast<unsigned>(l->IdxBuffer.Size)) return std::nullopt;
  const float sx = display_size.x > 0 ? static_cast<float>(t.width) / display_size.x : 1.0f;
  const float sy = display_size.y > 0 ? static_cast<float>(t.height) / display_size.y : 1.0f;
  const auto fbw = static_cast<int>(t.width), fbh = static_cast<int>(t.height);
  const std::optional<Clip> clip = scissor_of(*first, display_pos, sx, sy, fbw, fbh, 0, fbh);
  if (!clip || clip->x0 != 0 || clip->y0 != 0 || clip->x1 != fbw || clip->y1 != fbh) return std::nullopt;
  const ImDrawIdx* idx = l->IdxBuffer.Data + first->IdxOffset;
  unsigned v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = first->VtxOffset + idx[i];
    if (v[i] >= nv) return std::nullopt;
  }
  const ImDrawVert* a = &l->VtxBuffer.Data[v[0]];
  const ImDrawVert* b = &l->VtxBuffer.Data[v[1]];
  const ImDrawVert* c = &l->VtxBuffer.Data[v[2]];
  const ImDrawVert* d = &l->VtxBuffer.Data[v[5]];
  const ImDrawVert* a2 = &l->VtxBuffer.Data[v[3]];
  const ImDrawVert* c2 = &l->VtxBuffer.Data[v[4]];
  // a b c, a c d (the second triangle's a and c the same corners, shared or not)
  auto same_pos = [](const ImDrawVert* p, const ImDrawVert* q) { return p->pos.x == q->pos.x && p->pos.y == q->pos.y; };
  if (!same_pos(a, a2) || !same_pos(c, c2)) return std::nullopt;
  for (const ImDrawVert* q : {a, b, c, d, a2, c2})
    if (q->col != a->col || !same_uv(q->uv, white_uv)) return std::nullopt;
  auto px = [&](float x) { return (x - display_pos.x) * sx; };
  auto py = [&](float y) { return (y - display_pos.y) * sy; };
  const float x0 = px(a->pos.x), y0 = py(a->pos.y), x1 = px(c->pos.x), y1 = py(c->pos.y);
  if (px(b->pos.x) != x1 || py(b->pos.y) != y0 || px(d->pos.x) != x0 || py(d->pos.y) != y1) return std::nullopt;
  if (!(x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(fbw) && y1 >= static_cast<float>(fbh))) return std::nullopt;
  // Within reach of the filler's sums (a rectangle whose area is not a finite number it draws not at all).
  constexpr float kFar = 1e6f;
  if (!(x0 >= -kFar && y0 >= -kFar && x1 <= kFar && y1 <= kFar)) return std::nullopt;
  // Drawn at all, as draw_lists decides (asked last: it reads the whole command).
  const bool coverage =
      texture && texture->alpha && first->TextureId == texture->id && reads_kept_part(*l, *first, *texture);
  if (!coverage && (first->TextureId != font || !white_only(*l, *first, white_uv))) return std::nullopt;
  // The colour as the flat path of `triangle` takes it.
  const uint32_t alpha = byte_of(alpha_of(a->col));
  const uint32_t src = opaque_rgb(a->col);
  LeadingCover out;
  out.indices = 6;
  out.pixel = alpha == 0 ? clear_px : alpha >= 255 ? src : blend(src, alpha, clear_px);
  return out;
}

void draw_lists(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture,
                uint32_t row_begin, uint32_t row_end, unsigned skip_indices,
                const std::vector<ListRanges>* only = nullptr, uint32_t col_begin = 0, uint32_t col_end = UINT32_MAX);

}  // namespace

std::size_t whole_convex_fills(const std::vector<const ImDrawList*>& lists, ImVec2 white_uv) {
  std::size_t count = 0;
  for (const ImDrawList* l : lists) {
    if (!l) continue;
    for (const ImDrawCmd& c : l->CmdBuffer) {
      if (c.UserCallback) continue;
      const auto end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l->IdxBuffer.Size));
      for (unsigned i = c.IdxOffset; i + 3 <= end; i += 3) {
        FillSides sides;
        const unsigned corners =
            whole_fill(*l, c.VtxOffset, i, convex_fill_corners(l->IdxBuffer.Data, i, end), white_uv, nullptr, sides);
        if (corners == 0) continue;
        ++count;
        i += fill_indices(corners) - 3;
      }
    }
  }
  return count;
}

void raster_clear(const RasterTarget& t, const std::array<float, 4>& clear) { fill_rows(t, clear_pixel(clear)); }

void raster_lists(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                  ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture,
                  uint32_t row_begin, uint32_t row_end) {
  draw_lists(t, lists, display_pos, display_size, font, white_uv, texture, row_begin, row_end, 0);
}

void raster_frame(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                  ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture,
                  const std::array<float, 4>& clear, uint32_t row_begin, uint32_t row_end,
                  const std::vector<ListRanges>* only, uint32_t col_begin, uint32_t col_end) {
  if (!t.pixels || t.width == 0 || t.height == 0) return;
  const uint32_t y0 = std::min(row_begin, t.height), y1 = std::min(row_end, t.height);
  const uint32_t x0 = std::min(col_begin, t.width), x1 = std::min(col_end, t.width);
  if (y0 >= y1 || x0 >= x1) return;
  const uint32_t clear_px = clear_pixel(clear);
  const std::optional<LeadingCover> cover =
      leading_cover(t, lists, display_pos, display_size, font, white_uv, texture, clear_px);
  fill_rows(RasterTarget{t.pixels + static_cast<std::size_t>(y0) * t.stride + x0, x1 - x0, y1 - y0, t.stride},
            cover ? cover->pixel : clear_px);
  draw_lists(t, lists, display_pos, display_size, font, white_uv, texture, y0, y1, cover ? cover->indices : 0, only,
             x0, x1);
}

namespace {

// Whether the convex fill of `corners` corners whose vertices begin at `v0` lies wholly above or below the clip's
// rows (its vertices' rows as the target has them: (y - origin_y) * sy). A triangle takes only rows whose centres
// lie between its corners' rows; a vertex that is not a finite number answers no.
bool fill_misses_rows(const ImDrawList& l, unsigned v0, unsigned corners, float origin_y, float sy, const Clip& clip) {
  if (v0 + 2 * corners > static_cast<unsigned>(l.VtxBuffer.Size)) return false;
  const ImDrawVert* d = l.VtxBuffer.Data + v0;
  float ymin = INFINITY, ymax = -INFINITY;
  for (unsigned k = 0; k < 2 * corners; ++k) {
    const float y = (d[k].pos.y - origin_y) * sy;
    if (!std::isfinite(y)) return false;
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
  return ymax <= static_cast<float>(clip.y0) || ymin >= static_cast<float>(clip.y1);
}

// Whether a triangle lies wholly outside the clip, told from its corners alone (no set-up): it then takes no
// pixel there, as triangle() would find. Only a triangle clear of the clip by half a pixel or more is passed over;
// one nearer, or with a corner that is not a number, is left to triangle().
inline bool misses(const Clip& clip, const Corner& a, const Corner& b, const Corner& c) {
  const float ymin = std::min({a.pos.y, b.pos.y, c.pos.y}), ymax = std::max({a.pos.y, b.pos.y, c.pos.y});
  const float xmin = std::min({a.pos.x, b.pos.x, c.pos.x}), xmax = std::max({a.pos.x, b.pos.x, c.pos.x});
  return ymax <= static_cast<float>(clip.y0) || ymin >= static_cast<float>(clip.y1) + 1.0f ||
         xmax <= static_cast<float>(clip.x0) || xmin >= static_cast<float>(clip.x1) + 1.0f;
}

// raster_lists, leaving out the first `skip_indices` indices of the first command drawn, and touching only columns
// [col_begin, col_end) of the rows drawn.
void draw_lists(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture,
                uint32_t row_begin, uint32_t row_end, unsigned skip_indices, const std::vector<ListRanges>* only,
                uint32_t col_begin, uint32_t col_end) {
  if (!t.pixels || t.width == 0 || t.height == 0) return;
  const int rows_from = static_cast<int>(std::min(row_begin, t.height));
  const int rows_to = static_cast<int>(std::min(row_end, t.height));
  const int cols_from = static_cast<int>(std::min(col_begin, t.width));
  const int cols_to = static_cast<int>(std::min(col_end, t.width));
  if (rows_from >= rows_to || cols_from >= cols_to) return;
  const float sx = display_size.x > 0 ? static_cast<float>(t.width) / display_size.x : 1.0f;
  const float sy = display_size.y > 0 ? static_cast<float>(t.height) / display_size.y : 1.0f;
  const auto fbw = static_cast<int>(t.width), fbh = static_cast<int>(t.height);
  // The lists' coordinates are the target's pixels already: the vertices are read where they lie.
  const bool identity = display_pos.x == 0 && display_pos.y == 0 && sx == 1 && sy == 1;
  const std::pair<unsigned, unsigned> everything{0u, UINT_MAX};
  for (const ImDrawList* l : lists) {
    if (!l || l->VtxBuffer.Size == 0) continue;  // nothing to draw
    const int nv = l->VtxBuffer.Size;
    const std::pair<unsigned, unsigned>* ranges = &everything;
    std::size_t range_count = 1;
    if (only)
      for (const ListRanges& r : *only)
        if (r.list == l) {
          ranges = r.ranges.data();
          range_count = r.ranges.size();
          break;
        }
    for (const ImDrawCmd& c : l->CmdBuffer) {
      if (c.UserCallback || c.ElemCount == 0) continue;
      // The first command drawn begins with what the caller has filled in already.
      const unsigned skip = std::exchange(skip_indices, 0u);
      const bool coverage = texture && texture->alpha && c.TextureId == texture->id && reads_kept_part(*l, c, *texture);
      if (!coverage && (c.TextureId != font || !white_only(*l, c, white_uv))) continue;
      const std::optional<Clip> scissor = scissor_of(c, display_pos, sx, sy, fbw, fbh, rows_from, rows_to);
      if (!scissor) continue;
      const Clip clip = *scissor;
      const Clip write{std::max(clip.x0, cols_from), clip.y0, std::min(clip.x1, cols_to), clip.y1};
      if (write.x0 >= write.x1) continue;
      const auto cmd_end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l->IdxBuffer.Size));
      const CoverageTexture* tex = coverage ? texture : nullptr;
      const ImDrawIdx* idx = l->IdxBuffer.Data;  // [IdxOffset, cmd_end) lies in the buffer
      for (std::size_t r = 0; r < range_count; ++r) {
        const unsigned begin = std::max(c.IdxOffset + skip, ranges[r].first);
        const unsigned end = std::min(cmd_end, ranges[r].second);
        for (unsigned i = begin; i + 3 <= end; i += 3) {
          const unsigned v0 = c.VtxOffset + idx[i], v1 = c.VtxOffset + idx[i + 1], v2 = c.VtxOffset + idx[i + 2];
          const auto n = static_cast<unsigned>(nv);
          if (v0 >= n || v1 >= n || v2 >= n) continue;
          const ImDrawVert* d = l->VtxBuffer.Data;
          auto place = [&](const ImDrawVert& v) {
            return ImDrawVert{ImVec2((v.pos.x - display_pos.x) * sx, (v.pos.y - display_pos.y) * sy), v.uv, v.col};
          };
          if (idx[i + 1] == idx[i] + 2u && idx[i + 2] == idx[i] + 4u) {
            // A fill that lies wholly above or below the rows drawn is passed over, its triangles and all: each of
            // them reads only the fill's own vertices, so none reaches those rows.
            const unsigned laid_out = convex_fill_corners(idx, i, end);
            if (laid_out > 0 && fill_misses_rows(*l, c.VtxOffset + idx[i], laid_out, display_pos.y, sy, clip)) {
              i += fill_indices(laid_out) - 3;
              continue;
            }
            // A convex fill is drawn whole, at once; one that is not laid out quite so keeps its triangles.
            FillSides sides;
            const unsigned corners = identity ? whole_fill(*l, c.VtxOffset, i, laid_out, white_uv, nullptr, sides)
                                              : whole_fill(*l, c.VtxOffset, i, laid_out, white_uv, place, sides);
            if (corners > 0) {
              draw_fill(t, write, sides);
              i += fill_indices(corners) - 3;
              continue;
            }
          }
          if (identity) {
            if (!misses(write, d[v0], d[v1], d[v2])) triangle(t, clip, write, d[v0], d[v1], d[v2], tex, white_uv);
            continue;
          }
          const ImDrawVert a = place(d[v0]), b = place(d[v1]), e = place(d[v2]);
          if (!misses(write, a, b, e)) triangle(t, clip, write, a, b, e, tex, white_uv);
        }
      }
    }
  }
}

}  // namespace

namespace {
uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}
uint64_t bits_of(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
}  // namespace

std::vector<uint64_t> band_signatures(const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                                      ImVec2 display_size, uint32_t width, uint32_t height,
                                      const std::array<float, 4>& clear) {
  const uint32_t bands = (height + kRasterBandRows - 1) / kRasterBandRows;
  uint64_t start = 0x6A09E667F3BCC909ull;
  for (float c : clear) start = mix(start, bits_of(c));
  start = mix(start, width);
  std::vector<uint64_t> out(bands, start);
  if (bands == 0) return out;
  const float sy = display_size.y > 0 ? static_cast<float>(height) / display_size.y : 1.0f;
  const float last_band = static_cast<float>(bands - 1);
  // The bands of rows [y0, y1) in target pixels, widened by a row each way (a pixel is drawn when its centre is
  // inside, so nothing reaches past that).
  auto band_range = [&](float y0, float y1, int& b0, int& b1) {
    const float lo = std::floor((y0 - 1) / static_cast<float>(kRasterBandRows));
    const float hi = std::floor((y1 + 1) / static_cast<float>(kRasterBandRows));
    if (!(hi >= 0) || !(lo <= last_band)) return false;  // outside, or not a number
    b0 = static_cast<int>(std::max(0.0f, lo));
    b1 = static_cast<int>(std::min(last_band, hi));
    return b0 <= b1;
  };
  std::vector<uint64_t> vertex;  // one number a vertex, made once however many triangles share it
  for (const ImDrawList* l : lists) {
    if (!l) continue;
    const ImDrawVert* v = l->VtxBuffer.Data;
    const auto nv = static_cast<unsigned>(l->VtxBuffer.Size);
    vertex.resize(nv);
    for (unsigned i = 0; i < nv; ++i) {
      const uint64_t pos = (bits_of(v[i].pos.x) << 32) | bits_of(v[i].pos.y);
      const uint64_t uv = (bits_of(v[i].uv.x) << 32) | bits_of(v[i].uv.y);
      vertex[i] = (pos * 0x9E3779B97F4A7C15ull) ^ rotl(uv * 0xC2B2AE3D27D4EB4Full, 23) ^ (v[i].col * 0x165667B19E3779F9ull);
    }
    const ImDrawIdx* idx = l->IdxBuffer.Data;
    for (const ImDrawCmd& c : l->CmdBuffer) {
      if (c.ElemCount == 0) continue;
      const float cy0 = (c.ClipRect.y - display_pos.y) * sy, cy1 = (c.ClipRect.w - display_pos.y) * sy;
      int cb0 = 0, cb1 = 0;
      if (!band_range(cy0, cy1, cb0, cb1)) continue;
      uint64_t head = mix(mix(mix(bits_of(c.ClipRect.x), bits_of(c.ClipRect.y)), mix(bits_of(c.ClipRect.z), bits_of(c.ClipRect.w))),
                          static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c.TextureId)));
      head = mix(head, c.UserCallback ? 1 : 0);
      for (int b = cb0; b <= cb1; ++b) out[static_cast<std::size_t>(b)] = mix(out[static_cast<std::size_t>(b)], head);
      const auto end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l->IdxBuffer.Size));
      for (unsigned i = c.IdxOffset; i + 3 <= end; i += 3) {
        const unsigned i0 = c.VtxOffset + idx[i], i1 = c.VtxOffset + idx[i + 1], i2 = c.VtxOffset + idx[i + 2];
        if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
        if (idx[i + 1] == idx[i] + 2u && idx[i + 2] == idx[i] + 4u) {
          // A convex fill's triangles are all made from its corners: one number for all of them, in the bands of
          // its outer corners.
          const unsigned corners = convex_fill_corners(idx, i, end);
          if (corners > 0 && i0 + 2 * corners <= nv) {
            float y0 = INFINITY, y1 = -INFINITY;
            uint64_t h = 0x2545F4914F6CDD1Dull + corners;
            for (unsigned k = i0; k < i0 + 2 * corners; ++k) {
              y0 = std::min(y0, v[k].pos.y);
              y1 = std::max(y1, v[k].pos.y);
              h = rotl(h, 27) * 0x9E3779B97F4A7C15ull + vertex[k];
            }
            int b0 = 0, b1 = 0;
            if (band_range((y0 - display_pos.y) * sy, (y1 - display_pos.y) * sy, b0, b1)) {
              b0 = std::max(b0, cb0);
              b1 = std::min(b1, cb1);
              for (int b = b0; b <= b1; ++b) {
                uint64_t& o = out[static_cast<std::size_t>(b)];
                o = (o ^ h) * 0x100000001B3ull + 0x51ED27;
              }
            }
            i += fill_indices(corners) - 3;
            continue;
          }
        }
        const float y0 = std::min(v[i0].pos.y, std::min(v[i1].pos.y, v[i2].pos.y));
        const float y1 = std::max(v[i0].pos.y, std::max(v[i1].pos.y, v[i2].pos.y));
        int b0 = 0, b1 = 0;
        if (!band_range((y0 - display_pos.y) * sy, (y1 - display_pos.y) * sy, b0, b1)) continue;
        b0 = std::max(b0, cb0);
        b1 = std::min(b1, cb1);
        const uint64_t h = vertex[i0] + rotl(vertex[i1], 21) + rotl(vertex[i2], 42);
        // In drawing order: the same triangles in another order blend otherwise.
        for (int b = b0; b <= b1; ++b) {
          uint64_t& o = out[static_cast<std::size_t>(b)];
          o = (o ^ h) * 0x100000001B3ull + 0x51ED27;
        }
      }
    }
  }
  return out;
}

}  // namespace zeppik
