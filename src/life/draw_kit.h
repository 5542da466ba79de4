#pragma once
// Small drawing helpers shared by the desktop-life pictures (the daydream, the offer icons, the edge acts): colours
// from hex codes, the smoothstep ease, and drawing around a picture's centre at its scale.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "shell/painter.h"

namespace zeppik::life {

// A colour from 0xRRGGBB with a straight alpha in 0..255 (clamped).
inline Color32 rgb(uint32_t hex, float alpha = 255) {
  return Color32::from_rgba_unmultiplied(static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8),
                                         static_cast<uint8_t>(hex),
                                         static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f)));
}

// 3x² − 2x³ over x clamped to [0, 1].
inline float smoothstep01(float x) {
  const float c = std::clamp(x, 0.0f, 1.0f);
  return c * c * (3 - 2 * c);
}

// Whether a picture's segments, paths, frames and polygon edges keep the widths they are given (the daydreams'
// thin lines) or grow and shrink with the picture (the offer icons').
enum class LineWidths : uint8_t { as_given, scaled };

// Drawing around a centre c at scale s: every point and radius is in picture units. Rings always scale their
// line width; the other lines as `lines` says.
struct ScaledDrawing {
  ScaledDrawing(Painter& painter, Vec2 centre, float scale, LineWidths lines)
      : p(painter), c(centre), s(scale), line_scale(lines == LineWidths::scaled ? scale : 1) {}

  Painter& p;
  Vec2 c;
  float s;
  float line_scale;  // what those other widths are multiplied by: 1 or s

  Vec2 at(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
  void disc(float x, float y, float r, Color32 col) const { p.circle_filled(at(x, y), r * s, col); }
  void ring(float x, float y, float r, float w, Color32 col) const { p.circle_stroke(at(x, y), r * s, {w * s, col}); }
  void rect(float x0, float y0, float x1, float y1, float r, Color32 col) const {
    p.rect_filled(at(x0, y0), at(x1, y1), r * s, col);
  }
  void frame(float x0, float y0, float x1, float y1, float r, float w, Color32 col) const {
    p.rect_stroke(at(x0, y0), at(x1, y1), r * s, {w * line_scale, col});
  }
  void seg(float x0, float y0, float x1, float y1, float w, Color32 col) const {
    p.line_segment(at(x0, y0), at(x1, y1), {w * line_scale, col});
  }
  void poly(std::initializer_list<Vec2> pts, Color32 fill, float w = 0, Color32 edge = {}) const {
    std::vector<Vec2> v;
    for (Vec2 q : pts) v.push_back(at(q.x, q.y));
    p.convex_polygon(std::move(v), fill, w > 0 ? Stroke{w * line_scale, edge} : Stroke{});
  }
  void path(std::vector<Vec2> pts, float w, Color32 col) const {
    for (auto& q : pts) q = at(q.x, q.y);
    p.line(std::move(pts), {w * line_scale, col});
  }
};

}  // namespace zeppik::life
