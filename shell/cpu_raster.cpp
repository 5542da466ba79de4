#include "shell/cpu_raster.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zeppik {
namespace {

bool same_uv(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

// Whether one command's triangles read nothing but the white texel.
bool white_only(const ImDrawList& l, const ImDrawCmd& c, ImVec2 white_uv) {
  const auto nv = static_cast<unsigned>(l.VtxBuffer.Size);
  const auto end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l.IdxBuffer.Size));
  for (unsigned i = c.IdxOffset; i < end; ++i) {
    const unsigned v = c.VtxOffset + l.IdxBuffer[static_cast<int>(i)];
    if (v >= nv || !same_uv(l.VtxBuffer[static_cast<int>(v)].uv, white_uv)) return false;
  }
  return true;
}

uint8_t unorm8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Rgba {
  float r, g, b, a;
};


// Byte -> 0..1, without a division per pixel.
struct UnitTable {
  float v[256];
  UnitTable() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
  }
};
const UnitTable kUnit;

Rgba colour_of(ImU32 c) {
  return {kUnit.v[(c >> IM_COL32_R_SHIFT) & 0xFF], kUnit.v[(c >> IM_COL32_G_SHIFT) & 0xFF],
          kUnit.v[(c >> IM_COL32_B_SHIFT) & 0xFF], kUnit.v[(c >> IM_COL32_A_SHIFT) & 0xFF]};
}

// GL_LINEAR over the coverage texture with GL_REPEAT, its texels read as (1, 1, 1, coverage).
float coverage_at(const CoverageTexture& t, float u, float v) {
  const float x = u * static_cast<float>(t.width) - 0.5f, y = v * static_cast<float>(t.height) - 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float ax = x - fx, ay = y - fy;
  const auto w = static_cast<long>(t.width), h = static_cast<long>(t.height);
  auto texel = [&](long i, long j) {
    if (i < 0 || i >= w) i %= w, i += i < 0 ? w : 0;
    if (j < 0 || j >= h) j %= h, j += j < 0 ? h : 0;
    i -= static_cast<long>(t.x0), j -= static_cast<long>(t.y0);
    if (i < 0 || j < 0 || i >= static_cast<long>(t.kept_width) || j >= static_cast<long>(t.kept_height)) return 0.0f;
    return kUnit.v[t.alpha[static_cast<std::size_t>(j) * t.kept_width + static_cast<std::size_t>(i)]];
  };
  const long i = static_cast<long>(fx), j = static_cast<long>(fy);
  return (1 - ay) * ((1 - ax) * texel(i, j) + ax * texel(i + 1, j)) +
         ay * ((1 - ax) * texel(i, j + 1) + ax * texel(i + 1, j + 1));
}

// Straight-alpha source over a premultiplied pixel: GL's SRC_ALPHA, ONE_MINUS_SRC_ALPHA for the colour and ONE,
// ONE_MINUS_SRC_ALPHA for the alpha. `s` is the source already multiplied by its alpha (r, g, b) and its alpha.
inline uint32_t to_byte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}
inline void blend_premultiplied(uint32_t& px, float r, float g, float b, float a) {
  if (a <= 0) return;
  if (a >= 1) {
    px = 0xFF000000u | (to_byte(r) << 16) | (to_byte(g) << 8) | to_byte(b);
    return;
  }
  const float k = 1 - a;
  const uint32_t d = px;
  px = (to_byte(a + kUnit.v[d >> 24] * k) << 24) | (to_byte(r + kUnit.v[(d >> 16) & 0xFF] * k) << 16) |
       (to_byte(g + kUnit.v[(d >> 8) & 0xFF] * k) << 8) | to_byte(b + kUnit.v[d & 0xFF] * k);
}

struct Clip {
  int x0, y0, x1, y1;  // pixels [x0, x1) x [y0, y1)
};

struct Corner {
  float x, y;
  Rgba c;
  ImVec2 uv;
};

// Whether a point exactly on an edge belongs to the triangle: of two triangles sharing the edge (which run it in
// opposite directions) exactly one takes it, so nothing is drawn twice or left out.
bool owns_edge(float a, float b) { return a > 0 || (a == 0 && b > 0); }

void triangle(const RasterTarget& t, const Clip& clip, Corner p0, Corner p1, Corner p2, const CoverageTexture* tex,
              ImVec2 white_uv) {
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (!(std::fabs(area) > 0) || !std::isfinite(area)) return;  // degenerate or not finite
  if (area < 0) std::swap(p1, p2), area = -area;
  const Corner* v[3] = {&p0, &p1, &p2};
  // Edge i runs from corner i to corner i+1; E_i(x, y) = a*x + b*y + c is positive inside. A pixel exactly on an
  // edge it does not own is moved out by the smallest step.
  float ea[3], eb[3], ec[3], inv_a[3];
  for (int i = 0; i < 3; ++i) {
    const Corner& s = *v[i];
    const Corner& e = *v[(i + 1) % 3];
    ea[i] = -(e.y - s.y);
    eb[i] = e.x - s.x;
    ec[i] = -(ea[i] * s.x + eb[i] * s.y);
    inv_a[i] = ea[i] != 0 ? 1 / ea[i] : 0;
  }
  bool own[3];
  for (int i = 0; i < 3; ++i) own[i] = owns_edge(ea[i], eb[i]);
  const float minx = std::min({p0.x, p1.x, p2.x}), maxx = std::max({p0.x, p1.x, p2.x});
  const float miny = std::min({p0.y, p1.y, p2.y}), maxy = std::max({p0.y, p1.y, p2.y});
  const int x0 = std::max(clip.x0, static_cast<int>(std::floor(minx))), x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxx)) + 1);
  const int y0 = std::max(clip.y0, static_cast<int>(std::floor(miny))), y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxy)) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  const bool flat = p0.c.r == p1.c.r && p0.c.g == p1.c.g && p0.c.b == p1.c.b && p0.c.a == p1.c.a &&
                    p0.c.r == p2.c.r && p0.c.g == p2.c.g && p0.c.b == p2.c.b && p0.c.a == p2.c.a;
  const bool sample = tex && tex->alpha && !(same_uv(p0.uv, p1.uv) && same_uv(p0.uv, p2.uv));
  // The white texel reads 1; any other constant UV is read once.
  const float flat_cover =
      tex && tex->alpha && !sample && !same_uv(p0.uv, white_uv) ? coverage_at(*tex, p0.uv.x, p0.uv.y) : 1.0f;
  if (flat && !sample && !(p0.c.a * flat_cover > 0)) return;  // paints nothing
  const float inv = 1 / area;
  // The flat source, premultiplied.
  const float fa = p0.c.a * flat_cover;
  const float fr = p0.c.r * fa, fg = p0.c.g * fa, fb = p0.c.b * fa;
  for (int y = y0; y < y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // The span of pixel centres this row can hold, from the three edges; each pixel is still tested exactly.
    float lo = static_cast<float>(x0), hi = static_cast<float>(x1 - 1);
    float r[3];
    bool empty = false;
    for (int i = 0; i < 3; ++i) {
      r[i] = eb[i] * py + ec[i];
      // Pixel x lies on the inner side of edge i when a*(x + 0.5) + r >= 0; a small slack keeps ties for the test.
      if (ea[i] > 0) lo = std::max(lo, -r[i] * inv_a[i] - 0.5f - 1e-3f);
      else if (ea[i] < 0) hi = std::min(hi, -r[i] * inv_a[i] - 0.5f + 1e-3f);
      else if (!(r[i] > 0 || (r[i] == 0 && own[i]))) empty = true;
    }
    if (empty || !(lo <= hi)) continue;
    const int xs = std::max(x0, static_cast<int>(std::ceil(lo))), xe = std::min(x1 - 1, static_cast<int>(std::floor(hi)));
    if (xs > xe) continue;
    uint32_t* row = t.pixels + static_cast<std::size_t>(y) * t.stride;
    const float px0 = static_cast<float>(xs) + 0.5f;
    float e0 = ea[0] * px0 + r[0], e1 = ea[1] * px0 + r[1], e2 = ea[2] * px0 + r[2];
    for (int x = xs; x <= xe; ++x, e0 += ea[0], e1 += ea[1], e2 += ea[2]) {
      if (!(e0 > 0 || (e0 == 0 && own[0])) || !(e1 > 0 || (e1 == 0 && own[1])) || !(e2 > 0 || (e2 == 0 && own[2])))
        continue;
      if (flat && !sample) {
        blend_premultiplied(row[x], fr, fg, fb, fa);
        continue;
      }
      // Weights of the corners: corner 2 faces edge 0, corner 0 faces edge 1, corner 1 faces edge 2.
      const float w0 = e1 * inv, w1 = e2 * inv, w2 = e0 * inv;
      float a, cr, cg, cb;
      if (flat) {
        a = p0.c.a, cr = p0.c.r, cg = p0.c.g, cb = p0.c.b;
      } else {
        a = w0 * p0.c.a + w1 * p1.c.a + w2 * p2.c.a;
        cr = w0 * p0.c.r + w1 * p1.c.r + w2 * p2.c.r;
        cg = w0 * p0.c.g + w1 * p1.c.g + w2 * p2.c.g;
        cb = w0 * p0.c.b + w1 * p1.c.b + w2 * p2.c.b;
      }
      a *= sample ? coverage_at(*tex, w0 * p0.uv.x + w1 * p1.uv.x + w2 * p2.uv.x, w0 * p0.uv.y + w1 * p1.uv.y + w2 * p2.uv.y)
                  : flat_cover;
      a = a < 0 ? 0 : (a > 1 ? 1 : a);
      blend_premultiplied(row[x], cr * a, cg * a, cb * a, a);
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

void raster_clear(const RasterTarget& t, const std::array<float, 4>& clear) {
  const uint32_t px = (uint32_t{unorm8(clear[3])} << 24) | (uint32_t{unorm8(clear[0])} << 16) |
                      (uint32_t{unorm8(clear[1])} << 8) | uint32_t{unorm8(clear[2])};
  for (uint32_t y = 0; y < t.height; ++y) std::fill_n(t.pixels + static_cast<std::size_t>(y) * t.stride, t.width, px);
}

void raster_lists(const RasterTarget& t, const std::vector<const ImDrawList*>& lists, ImVec2 display_pos,
                  ImVec2 display_size, ImTextureID font, ImVec2 white_uv, const CoverageTexture* texture) {
  if (!t.pixels || t.width == 0 || t.height == 0) return;
  const float sx = display_size.x > 0 ? static_cast<float>(t.width) / display_size.x : 1.0f;
  const float sy = display_size.y > 0 ? static_cast<float>(t.height) / display_size.y : 1.0f;
  const auto fbw = static_cast<int>(t.width), fbh = static_cast<int>(t.height);
  for (const ImDrawList* l : lists) {
    if (!l) continue;
    const int nv = l->VtxBuffer.Size;
    for (const ImDrawCmd& c : l->CmdBuffer) {
      if (c.UserCallback || c.ElemCount == 0) continue;
      const bool coverage = texture && texture->alpha && c.TextureId == texture->id && reads_kept_part(*l, c, *texture);
      if (!coverage && (c.TextureId != font || !white_only(*l, c, white_uv))) continue;
      // The scissor rectangle exactly as the GL painter sets it (whole pixels, from the bottom), read back top down.
      const float fx0 = (c.ClipRect.x - display_pos.x) * sx, fy0 = (c.ClipRect.y - display_pos.y) * sy;
      const float fx1 = (c.ClipRect.z - display_pos.x) * sx, fy1 = (c.ClipRect.w - display_pos.y) * sy;
      if (fx1 <= fx0 || fy1 <= fy0) continue;
      const int gx = static_cast<int>(fx0), gy = static_cast<int>(static_cast<float>(fbh) - fy1);
      const int gw = static_cast<int>(fx1 - fx0), gh = static_cast<int>(fy1 - fy0);
      Clip clip{std::max(0, gx), std::max(0, fbh - (gy + gh)), std::min(fbw, gx + gw), std::min(fbh, fbh - gy)};
      if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
      const auto end = std::min<unsigned>(c.IdxOffset + c.ElemCount, static_cast<unsigned>(l->IdxBuffer.Size));
      for (unsigned i = c.IdxOffset; i + 3 <= end; i += 3) {
        Corner k[3];
        bool ok = true;
        for (int j = 0; j < 3 && ok; ++j) {
          const unsigned vi = c.VtxOffset + l->IdxBuffer[static_cast<int>(i) + j];
          if (vi >= static_cast<unsigned>(nv)) {
            ok = false;
            break;
          }
          const ImDrawVert& d = l->VtxBuffer[static_cast<int>(vi)];
          k[j] = {(d.pos.x - display_pos.x) * sx, (d.pos.y - display_pos.y) * sy, colour_of(d.col), d.uv};
        }
        if (ok) triangle(t, clip, k[0], k[1], k[2], coverage ? texture : nullptr, white_uv);
      }
    }
  }
}

}  // namespace zeppik
