/*
 * Paints stage scenery and effects through the painter that a StagePainter carries. Most shapes
 * are worked out in global points and pass through local() as the last step, while paint_clipped
 * takes window points. Motion comes from the time handed in and no random draws are made, so a
 * repeated frame looks the same. ring_points and facing_arc_points only build outlines, which a
 * caller can pass on to stroke_polyline or fill_polygon.
 */
#include "src/acts/kit/stage_paint.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "platform/mathx.h"

namespace zeppik::acts {

namespace {
constexpr float kPi = 3.14159265f;

uint8_t alpha_byte(float a) { return sat_cast<uint8_t>(clamp_safe(a, 0.0f, 255.0f)); }

Color32 faded(Color32 c, uint8_t a) { return premultiplied(c.r, c.g, c.b, a); }

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10, so an
// accented letter stored in two bytes adds one.
std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

float StagePainter::text_width(std::string_view text, float size) const {
  if (measure) return measure(text, size);
  return 0.5f * size * static_cast<float>(code_points(text));
}

Color32 premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto m = [a](uint8_t c) {
    // Divides by 255 with rounding but no division: for c 200 and a 128, v is 25728, v >> 8 is
    // 100, and (25728 + 100) >> 8 gives 100, the rounded value of 100.39.
    const unsigned v = static_cast<unsigned>(c) * a + 128u;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
  };
  return {m(r), m(g), m(b), a};
}

Color32 hue_colour(float h, float low) {
  h -= std::floor(h);
  const float x = h * 6.0f;
  // A tiny negative h can round to exactly 1 in the wrap above, making x 6. The clamp keeps it in
  // sector 5 with f = 1, which is the same red as the start of sector 0.
  const int sector = std::clamp(static_cast<int>(std::floor(x)), 0, 5);
  const float f = x - static_cast<float>(sector);
  const float span = 1.0f - low;
  // These are linear-light levels until the return converts them to sRGB bytes. For h 0.25 and low
  // 0, x is 1.5, so sector 1 with f 0.5 gives red 0.5, green 1 and blue 0.
  const float p = low, q = 1.0f - span * f, t = 1.0f - span * (1.0f - f);
  float r = 1, g = 1, b = 1;
  switch (sector) {
    case 0: r = 1, g = t, b = p; break;
    case 1: r = q, g = 1, b = p; break;
    case 2: r = p, g = 1, b = t; break;
    case 3: r = p, g = q, b = 1; break;
    case 4: r = t, g = p, b = 1; break;
    default: r = 1, g = p, b = q; break;
  }
  return Color32{srgb_byte_from_linear(r), srgb_byte_from_linear(g), srgb_byte_from_linear(b), 255};
}

void paint_particles(const std::vector<Particle>& particles, const StagePainter& sp, float now) {
  Painter& p = sp.painter;
  for (const Particle& q : particles) {
    // The share of the lifetime used up. A life of zero or less counts as finished, which avoids
    // the division and leaves the particle at alpha 0.
    const float t = clamp_safe(q.life > 0 ? (now - q.born) / q.life : 1.0f, 0.0f, 1.0f);
    const Vec2 c = sp.local({q.x, q.y});
    switch (q.kind) {
      case 0:
        p.circle_filled(c, (10 + 30 * t) * q.size, faded(Color32::rgb(205, 205, 210), alpha_byte((1 - t) * 170)));
        break;
      case 1: {
        // Green falls from 230 to 80 while the radius shrinks from 9 to 4 times the size, so the
        // spot turns from yellow to red as it fades.
        const uint8_t g = sat_cast<uint8_t>(clamp_safe(230 - 150 * t, 0.0f, 255.0f));
        p.circle_filled(c, (9 - 5 * t) * q.size, premultiplied(255, g, 60, alpha_byte((1 - t) * 230)));
        break;
      }
      case 2:
        p.circle_filled(c, (6 + 14 * t) * q.size, faded(Color32::rgb(170, 150, 120), alpha_byte((1 - t) * 150)));
        break;
      case 3:
        p.circle_filled(c, 2.4f * q.size, faded(q.color, alpha_byte((1 - t) * 255)));
        break;
      case 4: {
        const float th = (now - q.born) * q.spin;
        const float len = 4.5f * q.size;
        // d is half the strip's length along its turn and n is at right angles to it, so at size 1
        // the strip measures 9 by 4.05 points.
        const Vec2 d{len * std::cos(th), len * std::sin(th)};
        const Vec2 n{0.45f * len * std::sin(th), -0.45f * len * std::cos(th)};
        p.convex_polygon({c - d + n, c + d + n, c + d - n, c - d - n}, faded(q.color, alpha_byte((1 - t) * 255)), {});
        break;
      }
      case 5: {
        const Color32 col = faded(q.color, alpha_byte((1 - t) * 255));
        p.ellipse(c, {2.8f, 2.0f}, 0, col, {});
        p.line_segment({c.x + 2.4f, c.y - 0.5f}, {c.x + 2.4f, c.y - 8}, {1.2f, col});
        p.line_segment({c.x + 2.4f, c.y - 8}, {c.x + 5.4f, c.y - 5}, {1.2f, col});
        break;
      }
      case 6: {
        // Here spin is a phase, not a turning rate as in kind 4. The inner angle stays within 0.6
        // radians either way, so the half-width only swings between about 7 and 8.
        const float rx = 2 + std::abs(6 * std::cos(0.6f * std::sin(q.spin + 3 * now)));
        p.ellipse(c, {rx, 2.5f}, 0, faded(Color32::rgb(250, 250, 250), alpha_byte((1 - t) * 240)), {});
        break;
      }
      default:
        break;  // the particle system stores kinds 0 to 6 only
    }
  }
}

void paint_parachute(const StagePainter& sp, Color32 first, Color32 second, Vec2 harness, float s, float tilt) {
  // u points from the harness to the canopy and n runs across it. Since y grows downwards, the
  // quarter turn makes u (0, -1) at tilt 0.
  const Vec2 u{std::cos(tilt - kPi / 2), std::sin(tilt - kPi / 2)};
  const Vec2 n{std::sin(tilt - kPi / 2), -std::cos(tilt - kPi / 2)};
  const Vec2 a = harness + u * (60 * s + 40);
  const float w = 58 * s + 12;
  // The canopy's upper edge for h from -1 to 1. At scale 1 without tilt, the middle is 100 + 14 =
  // 114 points above the harness and the ends are 100 - 16 = 84.
  auto q = [&](float h) { return a + n * (w * h) + u * (14 * s * (1 - h * h)) - u * (16 * s * h * h); };
  const Vec2 down = u * (16 * s);
  for (int i = 0; i < 10; ++i) {
    const float h0 = 2.0f * static_cast<float>(i) / 10 - 1, h1 = 2.0f * static_cast<float>(i + 1) / 10 - 1;
    sp.painter.convex_polygon({sp.local(q(h0)), sp.local(q(h1)), sp.local(q(h1) - down), sp.local(q(h0) - down)},
                              i % 2 == 0 ? first : second, {});
  }
  const Stroke cord{1, Color32::rgb(70, 70, 70)};
  for (float h : {-1.0f, 0.0f, 1.0f}) sp.painter.line_segment(sp.local(q(h) - down), sp.local(harness), cord);
}

void paint_crowd(const StagePainter& sp, float left, float right, float floor, float time, float e, float f) {
  static constexpr Color32 kPalette[3] = {Color32::rgb(40, 40, 52), Color32::rgb(55, 50, 66),
                                          Color32::rgb(34, 44, 58)};
  const float end = right - 10;
  float x = left + 14;
  for (int o = 0; x < end; ++o) {
    const float fo = static_cast<float>(o);
    // Height and spacing come from the index, so each person keeps the same build and place from
    // frame to frame: the first three are 34, 41 and 37 tall before the bob.
    const float h = 34 + static_cast<float>((7 * o) % 11);
    // The absolute value lets the bob only raise the head and shoulders, by up to 3 points at full
    // excitement, while the body's bottom edge stays on the floor.
    const float b = std::abs(std::sin(1.3f * fo + 2 * kPi * f * time)) * 3 * e;
    const Color32 col = kPalette[o % 3];
    sp.painter.rect_filled(sp.local({x - 11, floor - h - b}), sp.local({x + 11, floor}), 8, col);
    const float head_y = floor - h - b - 10;
    sp.painter.circle_filled(sp.local({x, head_y}), 9, col);
    if (o % 2 == 0 && e > 0.2f) {
      const float m = 10 + 2.4f * std::sin(fo + 5 * time);
      sp.painter.line_segment(sp.local({x - 8, head_y + 12}), sp.local({x - m, head_y - 22 * e}), {4, col});
      sp.painter.line_segment(sp.local({x + 8, head_y + 12}), sp.local({x + m, head_y - 22 * e}), {4, col});
    }
    x += 22 + static_cast<float>((5 * o) % 7);
  }
}

Vec2 clear_of_above(Vec2 centre, Vec2 half, const std::optional<ClipRect>& above, Vec2 least) {
  if (!above) return centre;
  const ClipRect& a = *above;
  const auto hidden = [&](Vec2 c) {
    // Strict comparisons, so boxes that merely touch do not count as overlapping.
    return c.x - half.x < a.max.x && c.x + half.x > a.min.x && c.y - half.y < a.max.y && c.y + half.y > a.min.y;
  };
  if (!hidden(centre)) return centre;
  constexpr float kGap = 6;
  const Vec2 tries[] = {{a.min.x - kGap - half.x, centre.y},
                        {a.max.x + kGap + half.x, centre.y},
                        {centre.x, a.min.y - kGap - half.y},
                        {centre.x, a.max.y + kGap + half.y}};
  std::optional<Vec2> best;
  float best_distance = 0;
  // Each candidate moves along one axis, and a tie keeps the earlier one. For centre (100, 50),
  // half (40, 14), least (0, 0) and a window from (60, 20) to (140, 60), left and above cross the
  // limit, right costs 86 and below costs 30, so the result is (100, 80).
  for (Vec2 t : tries) {
    if (t.x - half.x < least.x || t.y - half.y < least.y) continue;
    const float distance = std::fabs(t.x - centre.x) + std::fabs(t.y - centre.y);
    if (!best || distance < best_distance) {
      best = t;
      best_distance = distance;
    }
  }
  return best.value_or(centre);
}

void paint_title_banner(const StagePainter& sp, std::string_view title, std::string_view subtitle, Vec2 centre) {
  const bool two = !subtitle.empty();
  const float w = std::max(sp.text_width(title, 13), two ? sp.text_width(subtitle, 16) : 0.0f) + 26;
  const float half_h = two ? 26.0f : 14.0f;
  // The box must be moved before top_left is taken from it, or the text and its background would
  // stay under the other window.
  centre = clear_of_above(centre, {w / 2, half_h}, sp.above, sp.origin);
  const Vec2 top_left{centre.x - w / 2, centre.y - half_h};
  sp.painter.rect_filled(sp.local(top_left), sp.local({centre.x + w / 2, centre.y + half_h}), 8,
                         premultiplied(17, 26, 43, 220));
  sp.painter.text(sp.local({centre.x, top_left.y + 6}), TextAlign::CenterTop, std::string(title), 13,
                  Color32::rgb(255, 255, 255));
  if (two)
    sp.painter.text(sp.local({centre.x, top_left.y + 25}), TextAlign::CenterTop, std::string(subtitle), 16,
                    Color32::rgb(255, 220, 90));
}

void stroke_polyline(const StagePainter& sp, const std::vector<Vec2>& points, Color32 colour, float width) {
  std::vector<Vec2> local;
  local.reserve(points.size());
  for (Vec2 p : points) local.push_back(sp.local(p));
  sp.painter.line(std::move(local), {width, colour});
}

// The points must outline a convex shape in order, as they go to convex_polygon unchanged.
void fill_polygon(const StagePainter& sp, const std::vector<Vec2>& points, Color32 colour) {
  std::vector<Vec2> local;
  local.reserve(points.size());
  for (Vec2 p : points) local.push_back(sp.local(p));
  sp.painter.convex_polygon(std::move(local), colour, {});
}

void paint_clipped(Painter& painter, ClipRect clip, const std::function<void()>& paint) {
  // The push and the pop are queued as shapes themselves, so they take effect around what paint
  // adds to this same painter. The rectangle is captured by value because the callback outlives
  // this call.
  painter.add(CallbackShape{[clip](void* dl) {
    static_cast<ImDrawList*>(dl)->PushClipRect({clip.min.x, clip.min.y}, {clip.max.x, clip.max.y}, true);
  }});
  paint();
  painter.add(CallbackShape{[](void* dl) { static_cast<ImDrawList*>(dl)->PopClipRect(); }});
}

std::vector<Vec2> ring_points(Vec2 centre, float radius, float stretch, int first, int end,
                              const std::function<Vec2(Vec2)>& transform, Vec2 pivot, float turn) {
  std::vector<Vec2> out;
  const float c = std::cos(turn), s = std::sin(turn);
  for (int k = first; k < end; ++k) {
    const float a = static_cast<float>(k) / 20 * 2 * kPi;
    // The stretch widens x only. y grows downwards, so k = 5 is the lowest point of the ring, and
    // k = 20 comes back to the start.
    Vec2 p{centre.x + std::cos(a) * radius * stretch, centre.y + std::sin(a) * radius};
    if (transform) p = transform(p);
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    out.push_back({pivot.x + dx * c - dy * s, pivot.y + dy * c + dx * s});
  }
  return out;
}

std::vector<Vec2> facing_arc_points(Vec2 anchor, float dir, float r, int first, int last) {
  std::vector<Vec2> out;
  for (int k = first; k <= last; ++k) {
    // k = 4 points straight ahead and k from 0 to 8 spans 0.6 radians to either side. With r 10
    // and dir -1, k = 4 lies 28 points left of the anchor.
    const float a = 0.15f * static_cast<float>(k) - 0.6f;
    out.push_back({anchor.x + dir * (18 + r * std::cos(a)), anchor.y + r * std::sin(a)});
  }
  return out;
}

}  // namespace zeppik::acts
