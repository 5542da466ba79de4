/*
 * Draws the figure's props and three small unattached pictures as flat shapes, back to front, so a
 * later call covers an earlier one. draw_prop picks one drawing by number; its shapes go through a
 * Pen that applies the figure's tilt, and props that follow the forearm take their points from an
 * ArmFrame. Points handed to the Pen must still be unrotated, or they would be tilted twice.
 * prop_hand_shapes switches on the same numbers, so the two switches have to be kept in step. No
 * state survives a call: movement comes from the time passed in.
 */
#include "src/figure/props.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik::figure {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr Color32 hex(uint32_t v) {
  return Color32::rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}
// a runs on the 0..255 scale, not 0..1. Premultiplied white has the same value in all four
// channels, so 140 gives white at about 55 % opacity.
Color32 white_at(float a) {
  const uint8_t v = sat_cast<uint8_t>(std::trunc(a));
  return Color32::rgba_premultiplied(v, v, v, v);
}

// Every point passes through the figure's tilt; radii and widths do not.
class Pen {
 public:
  explicit Pen(const PropDrawContext& cx) : cx_(cx), p_(cx.painter) {}
  Vec2 R(Vec2 q) const { return cx_.rotate(q); }
  void disc(Vec2 c, float r, Color32 col) const { p_.circle_filled(R(c), r, col); }
  void ring(Vec2 c, float r, float w, Color32 col) const { p_.circle_stroke(R(c), r, Stroke{w, col}); }
  void disc_outlined(Vec2 c, float r, Color32 fill, float w, Color32 line) const {
    p_.circle(R(c), r, fill, Stroke{w, line});
  }
  void line(Vec2 a, Vec2 b, float w, Color32 col) const { p_.line_segment(R(a), R(b), Stroke{w, col}); }
  // The end discs round the stroke off and carry it w / 2 past both points. They overlap the line,
  // so a translucent colour would show denser at the ends; the mug's steam therefore uses line().
  void capped(Vec2 a, Vec2 b, float w, Color32 col) const {
    line(a, b, w, col);
    disc(a, w / 2, col);
    disc(b, w / 2, col);
  }
  // Taken by value so that the points can be turned in place. They must go round a convex outline
  // in order, because the painter fills them as a convex polygon.
  void poly(std::vector<Vec2> pts, Color32 col) const {
    for (Vec2& q : pts) q = R(q);
    p_.convex_polygon(std::move(pts), col, {});
  }
  void rect(Vec2 a, Vec2 b, Color32 col) const { poly({a, {b.x, a.y}, b, {a.x, b.y}}, col); }
  // Half the thickness at s, from -1 at one tip to 1 at the other, is thick / 2 times (1 -
  // s²)^0.35. For length 64 and thickness 5 that is 2.5 in the middle and about 1.75 at s = 0.8,
  // 25.6 from the centre, so the board stays thick until close to its tips.
  void lens(Vec2 c, float length, float thick, Color32 col) const {
    std::vector<Vec2> pts;
    pts.reserve(22);
    // The top edge runs left to right and the second loop returns along the bottom, which keeps
    // the 22 points in one loop. The max() stops rounding near a tip from giving pow a negative
    // base, which would yield NaN.
    for (int i = 0; i <= 10; ++i) {
      const float s = -1 + 0.2f * i;
      pts.push_back({c.x + s * length / 2, c.y - thick / 2 * std::pow(std::max(1 - s * s, 0.0f), 0.35f)});
    }
    for (int i = 10; i >= 0; --i) {
      const float s = -1 + 0.2f * i;
      pts.push_back({c.x + s * length / 2, c.y + thick / 2 * std::pow(std::max(1 - s * s, 0.0f), 0.35f)});
    }
    poly(std::move(pts), col);
  }

 private:
  const PropDrawContext& cx_;
  Painter& p_;
};

// Forearm frame: u along the forearm toward the hand, v across it leaning upward on screen.
struct ArmFrame {
  // y grows downward, so up means a negative v.y. A forearm pointing right has u = (1, 0) and v =
  // (0, -1); pointing left, v first comes out as (0, 1) and is flipped to (0, -1). Without the
  // flip, a prop such as the rifle would hang upside down when the arm points left.
  Vec2 h, u, v;
  ArmFrame(Vec2 hand, Vec2 elbow) : h(hand) {
    const Vec2 d = hand - elbow;
    const float l = std::hypot(d.x, d.y);
    // With hand and elbow on the same point there is no direction; zero axes collapse the frame
    // onto the hand instead of dividing by zero.
    u = l > 0 ? d * (1 / l) : Vec2{0, 0};
    v = {u.y, -u.x};
    if (u.x < 0) v = v * -1;
  }
  Vec2 at(float a, float b) const { return h + u * a + v * b; }
};

void draw_board_feet_centre(const PropDrawContext& cx, Vec2& c) {
  // Midway between the ankles, then 4 toward the facing side and 5 down: ankles at (90, 161) and
  // (110, 161) with facing 1 give (104, 166).
  c = (cx.ankle1 + cx.ankle2) * 0.5f + Vec2{4 * cx.facing, 5};
}
}  // namespace

// 0xFFFF leaves both hands as posed, 0x0101 closes both into fists (the skis' two poles, the golf
// club), and 0xFF01 closes only hand 1, which holds the prop.
uint16_t prop_hand_shapes(int32_t prop) {
  switch (prop) {
    case 0:
    case 1:
    case 11:
    case 12:
    case 15: return 0xFFFF;
    case 6:
    case 13: return 0x0101;
    // A prop number added below kPropCount without a case of its own gets a fist on hand 1;
    // numbers outside the table force nothing.
    default: return (prop >= 0 && prop < kPropCount) ? 0xFF01 : 0xFFFF;
  }
}

// n must be at least 1, since it is a divisor. With c at the origin, L 10, W 4, e 0.5, f 1 and n
// 2, the top gives (-10, 0), (0, -2), (10, 0) and the bottom (10, 0), (0, 2), (-10, 0). A facing
// of -1 mirrors the x offsets and so reverses the direction round the outline.
std::vector<Vec2> board_outline_points(Vec2 c, float L, float W, float e, float f, int n) {
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(2 * n + 2));
  auto d = [&](int i) {
    const float cc = 2.0f * i / n - 1;
    return std::pow(std::max(1 - cc * cc, 0.0f), e);
  };
  for (int i = 0; i <= n; ++i) pts.push_back({c.x + L * f * (2.0f * i / n - 1), c.y - 0.5f * W * d(i)});
  for (int i = n; i >= 0; --i) pts.push_back({c.x + L * f * (2.0f * i / n - 1), c.y + 0.5f * W * d(i)});
  return pts;
}

void draw_prop(int32_t prop, const PropDrawContext& cx) {
  const Pen pen(cx);
  const float f = cx.facing, t = cx.time;
  const Vec2 w = cx.wrist1;
  // Offsets from wrist 1 in the figure's own axes, so these props stay upright whatever the
  // forearm does. The cases multiply x by f where the prop has to mirror with the facing.
  auto at = [&](float x, float y) { return w + Vec2{x, y}; };
  const ArmFrame arm(cx.wrist1, cx.elbow1);
  switch (prop) {
    case 0: {  // coin
      pen.disc_outlined(at(2 * f, -5), 3.6f, hex(0xFAC832), 1.0f, hex(0xBE8C14));
      pen.disc(at(2 * f - 1, -6), 1.0f, hex(0xFFF5C8));
      pen.ring(at(2 * f, -5), 2.1f, 0.7f, hex(0xD6A01E));
      pen.line(at(6.2f * f - 1.8f, -8.6f), at(6.2f * f + 1.8f, -8.6f), 0.8f, hex(0xFFFCE1));
      pen.line(at(6.2f * f, -10.4f), at(6.2f * f, -6.8f), 0.8f, hex(0xFFFCE1));
      break;
    }
    case 1: {  // watch
      const Vec2 c = cx.wrist1 + (cx.elbow1 - cx.wrist1) * 0.28f;
      // The forearm frame's axes, with the watch centre as origin.
      auto wp = [&](float a, float b) { return c + arm.u * a + arm.v * b; };
      pen.capped(wp(0, -3.6f), wp(0, 3.6f), 3.4f, hex(0x5C3E2A));
      pen.disc(wp(0, 3.9f), 1.0f, hex(0xBEBEC6));
      pen.disc_outlined(c, 3.3f, hex(0xF6F6FA), 1.3f, hex(0x464854));
      pen.line(c, wp(1.6f, 1.2f), 0.8f, hex(0x1E1E26));
      pen.line(c, wp(-1.8f, 1.4f), 0.7f, hex(0x1E1E26));
      pen.disc(wp(0, -2), 0.4f, hex(0xC83C32));
      break;
    }
    case 2: {  // umbrella
      const Vec2 top = at(0, -10);
      pen.capped(at(0, 6), top, 2, hex(0x3C3228));
      std::vector<Vec2> canopy;
      for (int i = 0; i <= 12; ++i) {
        const float th = kPi + kPi * i / 12;
        canopy.push_back(top + Vec2{30 * std::cos(th), 14 * std::sin(th)});
      }
      pen.poly(std::move(canopy), hex(0xDC3C46));
      for (float x0 : {-20.0f, 0.0f, 20.0f})
        pen.poly({{top.x + x0 - 3, top.y}, {top.x + x0 + 3, top.y}, {top.x + x0, top.y - 11}}, hex(0xF5EBE6));
      break;
    }
    case 3: {  // life ring
      const Vec2 c = cx.hip + (cx.shoulder - cx.hip) * 0.25f;
      Vec2 prev = c + Vec2{19, 0};
      // 24 chords of 15° trace a flat ellipse. The start point is angle 0 and the last chord ends
      // at 2π, which closes it; k / 3 changes the colour every three chords, making eight bands of
      // 45°.
      for (int k = 0; k < 24; ++k) {
        const float th = (k + 1) * kPi / 12;
        const Vec2 next = c + Vec2{19 * std::cos(th), 6 * std::sin(th)};
        pen.line(prev, next, 6, (k / 3) % 2 == 0 ? hex(0xE64632) : hex(0xFAFAFA));
        prev = next;
      }
      break;
    }
    case 4: {  // balloon
      // The string's top, the body and the highlight share this sway, so they stay together. The
      // string ends at -48, the lowest point of a body centred at -60 with a half height of 12.
      const float sw = 3 * std::sin(1.3f * t);
      pen.line(w, at(6 * f + sw, -48), 1, hex(0x5A5A5A));
      std::vector<Vec2> body;
      const Vec2 c = at(6 * f + sw, -60);
      for (int i = 0; i < 16; ++i) {
        const float th = i * kPi / 8;
        body.push_back(c + Vec2{9 * std::cos(th), 12 * std::sin(th)});
      }
      pen.poly(std::move(body), cx.colour);
      pen.disc(at(6 * f + sw - 3, -64), 2.2f, white_at(140));
      break;
    }
    case 5: {  // snowboard
      Vec2 c;
      draw_board_feet_centre(cx, c);
      pen.lens(c + Vec2{0, 1.4f}, 64, 5, hex(0x1C699A));
      pen.lens(c, 64, 5, hex(0x2896DC));
      pen.line(c - Vec2{22, 0}, c + Vec2{22, 0}, 1.2f, hex(0xEBF5FF));
      // x comes from each foot but y from the board, so both bindings lie on the board even when
      // one ankle is higher.
      for (Vec2 foot : {cx.ankle1, cx.ankle2})
        pen.capped({foot.x - 4, c.y - 1.5f}, {foot.x + 4, c.y - 1.5f}, 2.6f, hex(0x282C36));
      break;
    }
    case 6: {  // skis
      for (Vec2 foot : {cx.ankle1, cx.ankle2}) {
        const Vec2 back = foot + Vec2{-24 * f, 5}, front = foot + Vec2{30 * f, 5};
        pen.capped(back, front, 3.5f, hex(0xDC323C));
        pen.capped(front, front + Vec2{5 * f, -4}, 3.5f, hex(0xDC323C));
      }
      for (Vec2 hand : {cx.wrist1, cx.wrist2}) pen.capped(hand, hand + Vec2{-16 * f, 42}, 1.6f, hex(0x5A5A64));
      break;
    }
    case 7: {  // skateboard
      Vec2 c;
      draw_board_feet_centre(cx, c);
      pen.lens(c, 52, 4, hex(0xAA6E3C));
      pen.disc(c + Vec2{-17, 4.5f}, 2.6f, hex(0x282828));
      pen.disc(c + Vec2{17, 4.5f}, 2.6f, hex(0x282828));
      break;
    }
    case 8: {  // surfboard
      Vec2 c;
      draw_board_feet_centre(cx, c);
      pen.lens(c + Vec2{0, 1.4f}, 88, 6.5f, hex(0xAF9331));
      pen.lens(c, 88, 6.5f, hex(0xFAD246));
      pen.line({c.x - 41.8f * f, c.y}, {c.x + 41.8f * f, c.y}, 1.0f, hex(0xD6A028));
      pen.capped({c.x + 10 * f, c.y - 0.2f}, {c.x + 17 * f, c.y - 0.2f}, 2.8f, hex(0xEB5A46));
      pen.poly({{c.x - 34 * f, c.y + 2.5f}, {c.x - 27 * f, c.y + 2.5f}, {c.x - 33 * f, c.y + 9}}, hex(0xD6A028));
      break;
    }
    case 9:  // phone
      pen.rect(at(f - 2.5f, -7.5f), at(f + 2.5f, 3.5f), hex(0x23232D));
      pen.disc(at(f, -4), 1.2f, hex(0x78BEFF));
      break;
    case 10:  // paper
      pen.rect(at(2 * f - 5, -13), at(2 * f + 5, 0), hex(0xFAFAF5));
      for (float y : {-9.0f, -6.0f, -3.0f}) pen.capped(at(2 * f - 3, y), at(2 * f + 3, y), 0.8f, hex(0x969696));
      break;
    case 11:  // basketball
      pen.disc_outlined(at(2 * f, -9), 10, hex(0xE87328), 1.0f, hex(0x783214));
      pen.line(at(2 * f - 10, -9), at(2 * f + 10, -9), 1.0f, hex(0x3C1E0F));
      pen.line(at(2 * f, -19), at(2 * f, 1), 1.0f, hex(0x3C1E0F));
      break;
    case 12:  // bowling ball
      pen.disc(at(f, 4), 8, hex(0x283C8C));
      pen.disc(at(3 * f, 1), 1.2f, hex(0x0F1428));
      break;
    case 13:  // golf club
      pen.capped(arm.at(0, 0), arm.at(50, 0), 1.6f, hex(0xAAAAB4));
      pen.capped(arm.at(50, -2), arm.at(50, 6), 3.5f, hex(0x464650));
      break;
    case 14: {  // basket
      pen.poly({at(-15, -2), at(15, -2), at(21, -18), at(-21, -18)}, hex(0xBE8746));
      // The sides widen from 15 at y -2 to 21 at y -18. These half widths, about 17.07 and 19.14,
      // meet the sides at y -7.5 and -13, so changing the basket's corners means working them out
      // again.
      const float x1 = 15 + 60.0f / 29, x2 = 15 + 120.0f / 29;
      pen.capped(at(-x1, -7.5f), at(x1, -7.5f), 1.0f, hex(0x8C5F2D));
      pen.capped(at(-x2, -13), at(x2, -13), 1.0f, hex(0x8C5F2D));
      pen.capped(at(-22, -18), at(22, -18), 3, hex(0x966432));
      break;
    }
    case 15: {  // stone
      // The stone rests in the hand while the sine is negative, about half of each 3.9 s cycle,
      // and otherwise rises up to 16. Squaring s makes it leave and land without a jerk, and the
      // spin term is zero at rest.
      const float s = std::max(std::sin(1.6f * t), 0.0f);
      const Vec2 c = at(1.5f * f, -5 - 16 * s * s);
      std::vector<Vec2> pts;
      for (int i = 0; i < 9; ++i) {
        const float a = i * 40 * kPi / 180 + 3 * t * s;
        // Three radii in turn make the outline uneven yet convex, as poly needs: the chord between
        // neighbours of 5.0 and 4.6 passes about 3.67 from the centre, inside the 4.2 point.
        const float r = (i % 3 == 0) ? 4.2f : (i % 3 == 1) ? 4.6f : 5.0f;
        pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
      }
      pen.poly(std::move(pts), hex(0x807C76));
      pen.disc(c + Vec2{-1.2f, -1.4f}, 1.2f, hex(0xAAA6A0));
      break;
    }
    case 16: {  // flower
      const Vec2 b = at(3 * f, -16);
      pen.capped(at(0, 2), b, 1.4f, hex(0x3C8C3C));
      pen.poly({at(0, -7), at(6 * f, -10), at(f, -11)}, hex(0x50A046));
      for (int k = 0; k < 5; ++k) {
        const float th = 0.3f + k * 2 * kPi / 5;
        pen.disc(b + Vec2{std::cos(th), std::sin(th)} * 3.2f, 2.6f, hex(0xF05A82));
      }
      pen.disc(b, 2.0f, hex(0xFAD23C));
      break;
    }
    case 17:  // ice cream
      pen.poly({at(f - 4.5f, -6), at(f + 4.5f, -6), at(f, 6)}, hex(0xD6A05A));
      pen.disc(at(f, -9.5f), 5, hex(0xFAC8D7));
      pen.disc(at(f + 1.5f, -14), 3.4f, hex(0x8C5A3C));
      pen.disc(at(f - 1.5f, -15.5f), 1.0f, hex(0xE63C3C));
      break;
    case 18:  // book
      pen.poly({at(f, -3), at(10 * f, -10), at(10 * f, 1), at(f, 6)}, hex(0x3C5AA0));
      pen.poly({at(f, -3), at(-6 * f, -9), at(-6 * f, 2), at(f, 6)}, hex(0xF5F2E6));
      pen.capped(at(-4 * f, -5), at(0, -2), 0.8f, hex(0x969696));
      break;
    case 19: {  // mug
      pen.rect(at(2 * f - 5, -10), at(2 * f + 5, 2), hex(0xEBEBE4));
      pen.line(at(2 * f - 5, -6), at(2 * f + 5, -6), 2, hex(0x4682C8));
      pen.ring(at(9 * f, -4), 3, 1.8f, hex(0xEBEBE4));
      for (int i = 0; i < 2; ++i) {
        const float ph = 0.6f * t + 0.5f * i;
        // p climbs from 0 to 1 every 1.67 s, and the second wisp runs half a cycle apart. At t = 1
        // the first has p 0.6, y -18 and alpha about 52, the second p 0.1, y -13 and alpha about
        // 117. A wisp has faded out by the time it jumps back down.
        const float p = ph - std::floor(ph);
        const float y = -12 - 10 * p;
        const float x = i == 0 ? 2 * f - 2 + 1.5f * std::sin(2 * t) : 2 * f + 2 + 1.5f * std::sin(2 * t + 1);
        pen.line(at(x, y), at(x + 1, y - 4), 1.4f, white_at(130 * (1 - p)));
      }
      break;
    }
    case 20:  // toy gun
      pen.capped(arm.at(0, 0), arm.at(-2, -7), 4, hex(0x1E4696));
      pen.capped(arm.at(-4, 0), arm.at(9, 0), 6, hex(0x3478DC));
      pen.capped(arm.at(8, 0), arm.at(15, 0), 3.6f, hex(0x3478DC));
      pen.capped(arm.at(15, 0), arm.at(17.5f, 0), 4.2f, hex(0xFF8C28));
      pen.disc(arm.at(-1, 3.2f), 1.3f, hex(0xFFD246));
      break;
    case 21:  // rifle
      pen.capped(arm.at(-22, -4), arm.at(-2, 0), 6.5f, hex(0x965F2D));
      pen.capped(arm.at(0, 0), arm.at(-1, -6), 3.5f, hex(0x965F2D));
      pen.capped(arm.at(-3, 0), arm.at(14, 0), 5, hex(0x3C3E46));
      pen.capped(arm.at(4, 0), arm.at(18, 0), 4, hex(0x965F2D));
      pen.capped(arm.at(14, 0), arm.at(40, 0), 2.4f, hex(0x3C3E46));
      pen.capped(arm.at(1, 5), arm.at(13, 5), 3.6f, hex(0x1E1E24));
      pen.disc(arm.at(13, 5), 1.2f, hex(0x96D2FF));
      break;
    case 22: {  // bow
      // Eleven points on a parabola: the tips, k 0 and 10, lie at 0 along the forearm and the
      // middle, k 5, lies 5 ahead. The string runs from both tips to a point 9 behind the hand, so
      // the bow looks drawn.
      auto limb = [&](int k) {
        const float b = -17 + 3.4f * k;
        return arm.at(5 * (1 - (b / 17) * (b / 17)), b);
      };
      for (int k = 0; k < 10; ++k) pen.capped(limb(k), limb(k + 1), 2.4f, hex(0x8C5528));
      pen.capped(arm.at(0, -3), arm.at(0, 3), 3.6f, hex(0x5A371E));
      pen.capped(limb(0), arm.at(-9, 0), 0.8f, hex(0xEBEBE1));
      pen.capped(limb(10), arm.at(-9, 0), 0.8f, hex(0xEBEBE1));
      break;
    }
    case 23:  // slingshot
      pen.capped(arm.at(0, -8), arm.at(0, 0), 3.2f, hex(0x966437));
      pen.capped(arm.at(0, 0), arm.at(7, 7), 2.6f, hex(0x966437));
      pen.capped(arm.at(0, 0), arm.at(7, -2), 2.6f, hex(0x966437));
      pen.capped(arm.at(7, 7), arm.at(-8, 2.5f), 1.2f, hex(0xC83C32));
      pen.capped(arm.at(7, -2), arm.at(-8, 2.5f), 1.2f, hex(0xC83C32));
      pen.disc(arm.at(-8, 2.5f), 1.8f, hex(0x6E4628));
      break;
    default: break;
  }
}

// ---- small unrotated props ----------------------------------------------------------------------

void draw_act_prop(Painter& p, bool flying, float x, float y, float d, float t) {
  // (x, y) is the middle of the body; the standing legs end 7 below it. d scales the x offsets, so
  // -1 turns the bird round.
  const Vec2 o{x, y};
  const Color32 blue = hex(0x4682D2), dark = hex(0x3264B4), beak = hex(0xF5B428);
  p.ellipse(o, {7, 5}, 0, blue, {});
  p.circle_filled(o + Vec2{6 * d, -3}, 3.6f, blue);
  p.convex_polygon({o + Vec2{9 * d, -4}, o + Vec2{13 * d, -2.5f}, o + Vec2{9 * d, -1.5f}}, beak, {});
  p.circle_filled(o + Vec2{7.2f * d, -4}, 0.9f, hex(0x000000));
  p.convex_polygon({o + Vec2{-6 * d, -1}, o + Vec2{-11 * d, -3}, o + Vec2{-10 * d, 2}}, dark, {});
  if (flying) {
    p.line_segment(o + Vec2{-d, -2}, o + Vec2{-4 * d, -2 - 7 * std::sin(16 * t)}, Stroke{3, dark});
  } else {
    p.line_segment(o + Vec2{-2, 4}, o + Vec2{-2, 7}, Stroke{1, beak});
    p.line_segment(o + Vec2{2, 4}, o + Vec2{2, 7}, Stroke{1, beak});
  }
}

void draw_circle_pair(Painter& p, Color32 colour, float x, float y, float s) {
  // Two discs and a triangle form a heart, its tip 1.9 e below y. The parts overlap, so a
  // translucent colour would show denser there.
  const float e = s / 2;
  p.circle_filled({x - 0.9f * e, y - 0.4f * e}, e, colour);
  p.circle_filled({x + 0.9f * e, y - 0.4f * e}, e, colour);
  p.convex_polygon({{x - 1.85f * e, y - 0.1f * e}, {x + 1.85f * e, y - 0.1f * e}, {x, y + 1.9f * e}}, colour, {});
}

void draw_fading_prop(Painter& p, float x, float y, float c, float a) {
  // std::clamp lets NaN through, so it is caught first and drawn as fully faded.
  a = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
  auto alpha = [](float v) { return sat_cast<uint8_t>(std::trunc(v)); };
  auto col = [&](uint8_t r, uint8_t g, uint8_t b, uint8_t al) {
    return al == 0 ? Color32::transparent() : Color32::from_rgba_unmultiplied(r, g, b, al);
  };
  const Vec2 o{x, y};
  const uint8_t full = alpha(255 * a);
  p.rect_filled(o + Vec2{-5, -18}, o + Vec2{5, 0}, 2, col(255, 170, 90, alpha(255 * 0.9f * a)));
  // The edge line lies just outside the glass.
  p.rect_stroke(o + Vec2{-5.5f, -18.5f}, o + Vec2{5.5f, 0.5f}, 2.5f, Stroke{1, col(200, 200, 200, alpha(200 * a))});
  // c leans the parts sideways: with c = 1 the straw's top goes to x 7, while the stick and the
  // triangle's peak go to x -2. The triangle comes last and hides the stick's end.
  p.line_segment(o + Vec2{2, -18}, o + Vec2{2 + 5 * c, -27}, Stroke{1.5f, col(230, 60, 90, full)});
  p.circle_filled(o + Vec2{-5, -18}, 3, col(140, 200, 70, full));
  p.line_segment(o + Vec2{-c, -16}, o + Vec2{-2 * c, -24}, Stroke{0.8f, col(120, 90, 60, full)});
  p.convex_polygon({o + Vec2{-6 - 2 * c, -22}, o + Vec2{-2 * c, -27}, o + Vec2{6 - 2 * c, -22}},
                   col(80, 180, 230, full), {});
}

}  // namespace zeppik::figure
