/*
 * Turns a hat kind, a head centre, a facing and an angle into a stack of filled polygons. Each
 * outline starts as offsets from the head centre, with y growing downward, so heights above it are
 * negative. Hat turns the offsets by the hat angle and places them at the head centre; the sink
 * then applies the figure's tilt and hands the polygon to the painter. The caller must therefore
 * pass the head centre as it is before the tilt. Order of calls is layering: shadow first, then
 * brim or body, then trim and highlights.
 */
#include "src/figure/headwear.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik::figure {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr Color32 hex(uint32_t v) {
  return Color32::rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}
// The channels go through as written, with no multiplication by the alpha here, so v has to hold
// colours already scaled for a.
constexpr Color32 hexa(uint32_t v, uint8_t a) {
  return Color32::rgba_premultiplied(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                     static_cast<uint8_t>(v), a);
}
// Darkens to 74 percent, dropping fractions, and forces full opacity whatever alpha came in. The
// cap's red (200, 40, 50) would give (148, 29, 37), the same numbers its dark trim spells out by
// hand.
Color32 shade(Color32 c) {
  auto m = [](uint8_t v) { return static_cast<uint8_t>(std::min(255.0f, v * 0.74f)); };
  return {m(c.r), m(c.g), m(c.b), 255};
}

// Builds each element from offsets relative to the head centre, turns it about the head centre and sinks it.
class Hat {
 public:
  // Cosine and sine are taken once, as one hat can send dozens of polygons. The sink is kept by
  // reference, so it must outlive the Hat.
  Hat(const PolygonSink& sink, float hx, float hy, float angle)
      : sink_(sink), hx_(hx), hy_(hy), c_(std::cos(angle)), s_(std::sin(angle)) {}
  // Points given as offsets from the head centre.
  void offsets(std::vector<Vec2> pts, Color32 col) const {
    for (Vec2& p : pts) p = {hx_ + c_ * p.x - s_ * p.y, hy_ + s_ * p.x + c_ * p.y};
    sink_(std::move(pts), col);
  }
  void ellipse(float x, float y, float rx, float ry, Color32 col) const {
    offsets(ellipse_points({0, 0}, {x, y}, rx, ry), col);
  }
  void rect(float x0, float x1, float y0, float y1, Color32 col) const {
    offsets({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col);
  }

 private:
  const PolygonSink& sink_;
  float hx_, hy_, c_, s_;
};

}  // namespace

// The tilt comes last because the hat angle has already been applied about the untilted head
// centre. Swapping the two turns would swing the hat off a tilted head.
void PolygonSink::operator()(std::vector<Vec2> points, Color32 colour) const {
  for (Vec2& p : points) p = rot(p);
  painter.convex_polygon(std::move(points), colour, {});
}

// Steps of a sixteenth of a turn, with k running from `from` up to but not including `to`. The
// full range gives 16 points and does not repeat the first one, as the fill closes the outline
// itself. An empty range gives no points.
std::vector<Vec2> ellipse_points(Vec2 c, Vec2 o, float rx, float ry, int from, int to) {
  std::vector<Vec2> pts;
  for (int k = from; k < to; ++k) {
    const float t = 2 * kPi * k / 16;
    pts.push_back(c + o + Vec2{rx * std::cos(t), ry * std::sin(t)});
  }
  return pts;
}

// Angles from pi to 2 pi have a negative sine, which is upward here. The 11 points run from (-14,
// -6) over the top at (0, -17) to (14, -6), relative to c.
std::vector<Vec2> cap_dome_points(Vec2 c) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 10; ++i) {
    const float a = kPi + i * kPi / 10;
    pts.push_back({c.x + 14 * std::cos(a), c.y - 6 + 11 * std::sin(a)});
  }
  return pts;
}

// A taller sibling of the cap dome with 13 points. A positive s moves it left, so passing the
// facing slides it away from the side the head looks to.
std::vector<Vec2> crown_arc_points(Vec2 c, float s) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi + i * kPi / 12;
    pts.push_back({c.x - s + 14.5f * std::cos(a), c.y - 4 + 13 * std::sin(a)});
  }
  return pts;
}

// The arc stops 0.25 radians short of horizontal at both ends, which puts them about 4 above c.
// The headphones loop depends on there being exactly 13 points.
std::vector<Vec2> headband_arc_points(Vec2 c) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi + 0.25f + i * (kPi - 0.5f) / 12;
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * 16);
  }
  return pts;
}

std::vector<Vec2> curled_brim_points(Vec2 c, float d) {
  std::vector<Vec2> pts;
  for (int k = 0; k < 20; ++k) {
    const float t = 2 * kPi * k / 20;
    const float ac = std::fabs(std::cos(t));
    // The cubed cosine keeps the lift near the tips: a full 4.5 at x = 25, but only about 0.56 at
    // half that width, so the middle stays a flat ellipse.
    pts.push_back({c.x + 25 * std::cos(t), c.y + d - 9 + 4 * std::sin(t) - 4.5f * ac * ac * ac});
  }
  return pts;
}

std::vector<Vec2> star_points(Vec2 c, float dx, float dy) {
  std::vector<Vec2> pts;
  for (int k = 0; k < 10; ++k) {
    const float e = k * kPi / 5 - kPi / 2;
    // Even corners lie on the outer radius and odd ones on the inner. Starting at -pi/2 makes the
    // first tip point straight up.
    const float rho = (k % 2 == 0) ? 2.6f : 1.1f;
    pts.push_back(Vec2{c.x + dx, c.y + dy} + Vec2{std::cos(e), std::sin(e)} * rho);
  }
  return pts;
}

// Takes the head centre itself, not an offset, and builds its own Hat from it, so the caller must
// pass the same angle it uses for the rest of the hat. The darker ellipse goes first and lower:
// its bottom is at -5.4 against -7 for the top one, which leaves a shaded edge 1.6 deep.
void draw_hat_brim(const PolygonSink& sink, Vec2 head, float f, float angle, Color32 colour, float w) {
  const Hat hat(sink, head.x, head.y, angle);
  hat.ellipse(1.5f * f, -8.6f, w, 3.2f, shade(colour));
  hat.ellipse(1.5f * f, -10, w, 3.0f, colour);
}

// The facing f runs from -1 to 1 and multiplies the offsets of details that belong to one side, so
// they slide across and mirror as the figure turns instead of jumping.
void draw_headwear(HatKind kind, const PolygonSink& sink, float hx, float hy, float f, float angle, float t) {
  if (kind == HatKind::None) return;
  const Hat hat(sink, hx, hy, angle);
  const Vec2 H{hx, hy};
  // Translucent shading on the head has to be laid down before the hat, which then covers its
  // upper part. Kinds that fall to the default get none.
  switch (kind) {
    case HatKind::Fedora:
    case HatKind::TopHat:
    case HatKind::Wizard: hat.ellipse(1.5f * f, -6.2f, 9.5f, 3.2f, hexa(0x080507, 70)); break;
    case HatKind::Cap: hat.ellipse(6 * f, -3.2f, 8, 3.2f, hexa(0x080507, 70)); break;
    case HatKind::Beanie:
    case HatKind::Beret: hat.ellipse(f, -7.6f, 10, 2.2f, hexa(0x050304, 45)); break;
    case HatKind::Cowboy: hat.ellipse(1.5f * f, -5.6f, 10, 3.8f, hexa(0x090608, 80)); break;
    case HatKind::Bucket: hat.ellipse(f, -4.6f, 9.5f, 3.2f, hexa(0x070406, 60)); break;
    default: break;
  }
  switch (kind) {
    case HatKind::Fedora: {
      const Color32 c = hex(0x262228);
      draw_hat_brim(sink, H, f, angle, c, 18);
      hat.offsets({{-9, -10}, {10, -10}, {9.5f, -20.5f}, {4, -22.5f}, {0.5f, -19.5f}, {-4, -22.5f}, {-9, -20.5f}}, c);
      hat.rect(-9, 10, -14.5f, -11, hex(0xC4B08C));
      hat.rect(-7.5f, -6, -20, -14.8f, hex(0x716F73));
      break;
    }
    case HatKind::TopHat: {
      const Color32 c = hex(0x16161C);
      draw_hat_brim(sink, H, f, angle, c, 17);
      hat.rect(-9, 9, -32, -10, c);
      hat.ellipse(0, -32, 9, 2.4f, hex(0x67676B));
      hat.rect(-9, 9, -16, -12, hex(0xAA1E28));
      hat.rect(2 * f - 2.5f, 2 * f + 2.5f, -16, -12, hex(0xF0C846));
      hat.rect(-7, -5.6f, -30, -17, hex(0x9C9C9E));
      break;
    }
    case HatKind::Party: {
      // Green swings between 80 and 200 and starts at 140 for t = 0. One cycle takes 4 pi, about
      // 12.6 seconds.
      const float g = std::trunc(80 + 120 * (0.5f + 0.5f * std::sin(t / 2)));
      const Color32 cone = Color32::rgb(230, sat_cast<uint8_t>(g), 200);
      hat.offsets({{-10, -10}, {10, -10}, {2 * f, -34}}, cone);
      for (int j = 1; j <= 3; ++j) {
        // Here s is the height up the cone as a fraction of its 24 units, and both the centre line
        // and the half width follow from it. For j = 1 and f = 1 the stripe sits at -15.76 with
        // centre 0.48 and half width 7.6.
        const float s = 0.24f * j, cx = 2 * f * s, w = 10 * (1 - s), yb = -10 - 24 * s;
        hat.offsets({{cx - w, yb}, {cx + w, yb}, {cx + w, yb - 2.4f}, {cx - w, yb - 2.4f}}, hex(0xFFEB78));
      }
      // Drawn after the stripes so that the opaque shade also covers their right ends. It stays on
      // the right for either facing.
      hat.offsets({{2 * f, -34}, {10, -10}, {3, -10}}, shade(cone));
      const Color32 pom = hex(0xFFDC3C);
      hat.ellipse(2 * f, -35, 2.4f, 2.4f, pom);
      hat.ellipse(2 * f - 2, -34, 2.4f, 2.4f, pom);
      hat.ellipse(2 * f + 2, -34, 2.4f, 2.4f, pom);
      hat.ellipse(2 * f, -37, 2.4f, 2.4f, pom);
      break;
    }
    case HatKind::Cap: {
      const Color32 red = hex(0xC82832), dark = hex(0x941D25);
      hat.offsets(cap_dome_points({0, 0}), red);
      hat.rect(-14, 14, -8, -5.5f, dark);
      hat.offsets({{-1.5f, -17}, {-0.8f, -17}, {-4.3f, -8}, {-5, -8}}, dark);
      hat.offsets({{0, -17}, {0.7f, -17}, {0.7f, -8}, {0, -8}}, dark);
      hat.offsets({{1.5f, -17}, {2.2f, -17}, {5.7f, -8}, {5, -8}}, dark);
      hat.ellipse(0, -17.2f, 1.8f, 1.4f, hex(0xDB7379));
      // Every x is a multiple of f, so the peak mirrors with the facing and shrinks to nothing
      // when the figure looks straight ahead.
      hat.offsets({{4 * f, -7}, {22 * f, -4.8f}, {20 * f, -2}, {4 * f, -3.4f}}, dark);
      hat.offsets({{4 * f, -7.5f}, {22 * f, -6}, {20 * f, -3.6f}, {4 * f, -4.2f}}, red);
      break;
    }
    case HatKind::Bow: {
      // The knot sits on the side away from the facing, and both wings reach 9 units from it
      // because l and r carry the same -4 * f.
      const Vec2 b{-4 * f, -13};
      const float l = -9 - 4 * f, r = 9 - 4 * f;
      hat.offsets({b, {l, -18}, {l, -8}}, hex(0xEB5A96));
      hat.offsets({b, {r, -18}, {r, -8}}, hex(0xEB5A96));
      hat.offsets({b, {l, -8}, {l, -12}}, hex(0xAD426F));
      hat.offsets({b, {r, -8}, {r, -12}}, hex(0xAD426F));
      std::vector<Vec2> knot;
      for (int i = 0; i < 8; ++i) knot.push_back(b + Vec2{std::cos(i * kPi / 4), std::sin(i * kPi / 4)} * 2.6f);
      hat.offsets(std::move(knot), hex(0xC83C78));
      break;
    }
    case HatKind::Beanie: {
      hat.offsets(crown_arc_points({0, 0}, f), hex(0xC83C3C));
      // Ribs are 2 apart at the top and 5 apart at the bottom, so they fan out. The -f in each
      // matches the shift given to the dome and must change with it.
      for (int k = -2; k <= 2; ++k)
        hat.offsets({{2.0f * k - f, -16.5f}, {2.0f * k + 0.7f - f, -16.5f}, {5.0f * k + 0.7f - f, -6}, {5.0f * k - f, -6}},
                    hex(0x942C2C));
      hat.rect(-14.5f, 14.5f, -7, -1.5f, hex(0xA0282D));
      for (int j = 0; j <= 12; ++j) {
        const float x = -13.5f + 2.2f * j;
        hat.rect(x, x + 0.6f, -7, -1.5f, hex(0x821E24));
      }
      const Color32 w1 = hex(0xF8F8FA), w2 = hex(0xE8E8EC);
      hat.ellipse(-f, -18, 3, 3, w1);
      hat.ellipse(-2.5f - f, -16.5f, 3, 3, w2);
      hat.ellipse(2.5f - f, -16.5f, 3, 3, w2);
      hat.ellipse(-f, -20.5f, 3, 3, w1);
      hat.ellipse(-1.5f - f, -19, 3, 3, w1);
      hat.ellipse(1.5f - f, -19, 3, 3, w1);
      break;
    }
    case HatKind::Cowboy: {
      hat.offsets(curled_brim_points({0, 0}, 1.6f), hex(0x674628));
      hat.offsets(curled_brim_points({0, 0}, 0), hex(0x8C5F37));
      hat.offsets({{-10, -9}, {10, -9}, {9, -21}, {3, -24}, {0, -20}, {-3, -24}, {-9, -21}}, hex(0x8C5F37));
      hat.rect(-0.6f, 0.6f, -20, -10, hex(0x674628));
      hat.rect(-10, 10, -13, -9.5f, hex(0x58341E));
      hat.rect(3 * f - 2.4f, 3 * f + 2.4f, -13.2f, -9.3f, hex(0xEBC850));
      break;
    }
    case HatKind::Crown: {
      const Color32 gold = hex(0xF5C832), ball = hex(0xF8DB79);
      hat.rect(-10, 10, -18, -10, gold);
      hat.rect(-10, 10, -12, -10, hex(0xB59425));
      // Each row holds the left foot, right foot and tip of one spike; the ball is centred just
      // above the tip.
      const float pts[3][3] = {{-10, -3, -6.5f}, {-3.5f, 3.5f, 0}, {3, 10, 6.5f}};
      for (const auto& p : pts) {
        hat.offsets({{p[0], -18}, {p[1], -18}, {p[2], -26}}, gold);
        hat.ellipse(p[2], -26.5f, 1.5f, 1.5f, ball);
      }
      const std::pair<float, Color32> gems[3] = {{-6.5f, hex(0x3278E6)}, {0, hex(0xD22846)}, {6.5f, hex(0x28AA5A)}};
      for (const auto& [x, c] : gems) {
        hat.ellipse(x, -14.5f, 2, 2, c);
        hat.ellipse(x - 0.6f, -15.2f, 0.6f, 0.6f, hex(0xFFFFFF));
      }
      break;
    }
    case HatKind::Beret:
      hat.ellipse(-3 * f, -12.4f, 15, 5, hex(0x262639));
      hat.ellipse(-3 * f, -13.6f, 15, 5, hex(0x34344E));
      hat.ellipse(-4.5f * f, -14.6f, 8, 2, hex(0x7B7B8B));
      hat.offsets({{-1, -18}, {1, -18}, {0, -21.5f}}, hex(0x34344E));
      break;
    case HatKind::Chef: {
      const Color32 white = hex(0xFAFAFA), grey = hex(0xDEE0E6);
      hat.rect(-10, 10, -18, -9, white);
      hat.rect(-10, 10, -11.5f, -9, grey);
      hat.rect(-5.3f, -4.7f, -18, -12, grey);
      hat.rect(-0.3f, 0.3f, -18, -12, grey);
      hat.rect(4.7f, 5.3f, -18, -12, grey);
      const float puffs[3][3] = {{-6, -20, 6.5f}, {0, -23, 7.5f}, {6, -20, 6.5f}};
      // Grey and white are drawn puff by puff. The grey of a later puff falls on the white of the
      // one before and leaves a seam between them; all greys first would lose it.
      for (const auto& p : puffs) {
        hat.ellipse(p[0], p[1], p[2], p[2], grey);
        hat.ellipse(p[0], p[1] - 1, p[2], p[2], white);
      }
      break;
    }
    case HatKind::Wizard: {
      const Color32 c = hex(0x5A3CAA);
      draw_hat_brim(sink, H, f, angle, c, 17);
      // The tip leans away from the facing, and the shaded side below shares that tip so the two
      // stay joined.
      hat.offsets({{-10, -10}, {10, -10}, {-5 * f, -36}}, c);
      hat.offsets({{-5 * f, -36}, {10, -10}, {3, -10}}, hex(0x422C7D));
      hat.rect(-9.5f, 9.5f, -14, -10.5f, hex(0x3C2878));
      hat.rect(2 * f - 2.4f, 2 * f + 2.4f, -14.2f, -10.3f, hex(0xF0C846));
      hat.offsets(star_points({0, 0}, -3, -18), hex(0xFADC50));
      hat.offsets(star_points({0, 0}, 3, -26), hex(0xFADC50));
      break;
    }
    case HatKind::Bucket:
      hat.offsets({{-12, -9}, {12, -9}, {17, -3.5f}, {-17, -3.5f}}, hex(0x857A58));
      hat.offsets({{-9, -18}, {9, -18}, {12, -8}, {-12, -8}}, hex(0xC8B98C));
      // Laid over the crown to hide its lower edge, and ending 1 unit above the darker brim, whose
      // rim stays visible.
      hat.offsets({{-12, -9}, {12, -9}, {17, -4.5f}, {-17, -4.5f}}, hex(0xB4A578));
      hat.rect(-11, 11, -15, -14.5f, hex(0x948867));
      hat.rect(-9.95f, 9.95f, -11.5f, -11, hex(0x948867));
      hat.ellipse(0, -18, 9, 1.6f, hex(0xDBD1B4));
      break;
    case HatKind::Headphones: {
      const std::vector<Vec2> a = headband_arc_points({0, 0});
      // Twelve strips join neighbouring points of the arc, each 2.5 deep, so i + 1 reaches the
      // thirteenth and last point.
      for (int i = 0; i < 12; ++i)
        hat.offsets({a[i], a[i + 1], a[i + 1] + Vec2{0, 2.5f}, a[i] + Vec2{0, 2.5f}}, hex(0x28282D));
      hat.ellipse(-f, 1, 4.5f, 6.5f, hex(0xDC3C46));
      hat.ellipse(-f, 1, 2.8f, 4.6f, hex(0xA22C33));
      hat.ellipse(-1.5f * f, -1, 1, 1.6f, hex(0xE88086));
      break;
    }
    default: break;
  }
}

}  // namespace zeppik::figure
