/*
 * Works out when the home daydream shows, which picture it has and where its window goes, and
 * paints it. The functions keep no state: the run clock selects the slot and topic, and the time
 * within the daydream drives both the opacity and the animation. paint_daydream_window combines
 * these, drawing the bubble first because the picture lies on top of it. Scene coordinates are
 * small offsets around a centre, scaled by ScaledDrawing.
 */
#include "src/life/daydream.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "src/figure/props.h"
#include "src/life/draw_kit.h"
#include "src/life/poses.h"

namespace zeppik::life {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint8_t kChinInHand = 14;

float frac(float x) { return x - std::floor(x); }

using Pic = ScaledDrawing;

void note(const Pic& d, float x, float y, Color32 col) {
  d.p.ellipse(d.at(x, y), {3.2f * d.s, 2.4f * d.s}, -0.3f, col, {});
  // The stem's width follows the scale but stops shrinking at 0.4, which keeps it at 0.56 or more.
  d.seg(x + 2.8f, y - 0.5f, x + 2.8f, y - 8, 1.4f * std::max(d.s, 0.4f), col);
  d.seg(x + 2.8f, y - 8, x + 5.8f, y - 5, 1.4f * std::max(d.s, 0.4f), col);
}

void steam(const Pic& d, float x, float y0, float y1, float sway, float w, Color32 col) {
  std::vector<Vec2> pts;
  // Seven points trace one full sine period, so both ends of the wisp lie on x whatever the sway.
  for (int i = 0; i <= 6; ++i) {
    const float f = i / 6.0f;
    pts.push_back({x + sway * std::sin(f * 2 * kPi), y0 + (y1 - y0) * f});
  }
  d.path(std::move(pts), w, col);
}

}  // namespace

std::optional<float> daydream_time(bool standing, bool night, float clock) {
  const HomeVariant v = home_idle_variant(standing, night, clock);
  if (v.kind != kChinInHand) return std::nullopt;
  return v.into;
}

uint8_t daydream_topic(float clock) {
  // A clock of 20 s falls in slot 2. Negative clocks are raised to 0 first, since converting a
  // negative value to an unsigned integer is undefined.
  const auto n = static_cast<uint64_t>(std::floor(std::max(clock, 0.0f) / 9));
  const auto h = static_cast<uint64_t>(std::floor(static_cast<double>(slot_hash(n, 0x52E2C3AC16D26F29ull)) * 1000));
  return static_cast<uint8_t>(h % kDaydreamTopics);
}

// The fade-out ends at 6.8 + 1.2 = 8 s, which has to agree with kDaydreamLength.
float daydream_opacity(float t) { return smoothstep01(t / 1.2f) * (1 - smoothstep01((t - 6.8f) / 1.2f)); }

Vec2 daydream_origin(float x, float y, float facing, const ScreenRect& screen) {
  const Vec2 head{x + 75, y + 30};
  float left = facing >= 0 ? head.x + 8 : head.x - kDaydreamSize.x - 8;
  // The left edge is applied last, so it wins if the display is narrower than the bubble. With
  // head.x = 1875, facing right and a right edge of 1920, left goes from 1883 back to 1770.
  left = std::max(screen.left, std::min(left, screen.right - kDaydreamSize.x));
  // Normally the bubble's bottom sits 4 above the head point; near the top of the display it is
  // pushed down to usable_top instead.
  const float top = std::max(head.y - kDaydreamSize.y - 4, screen.usable_top);
  return {left, top};
}

void paint_daydream_bubble(Painter& p, Vec2 c, float a, Vec2 head) {
  struct Puff {
    float x, y, r;
  };
  static constexpr Puff kCloud[9] = {{-38, 4, 20}, {-24, -16, 22}, {0, -24, 25}, {26, -16, 22}, {40, 4, 20},
                                     {26, 22, 21}, {0, 28, 22},    {-24, 22, 21}, {0, 0, 36}};
  const Color32 rim = rgb(0x96A0B9), fill = rgb(0xFCFCFF);
  // All rims come before all fills, so each fill paints over the parts of neighbouring rims inside
  // it. Finishing one puff at a time would leave rim arcs across the cloud.
  for (const Puff& q : kCloud) p.circle_stroke({c.x + q.x * a, c.y + q.y * a}, 1.2f * q.r * a, {2.0f, rim});
  for (const Puff& q : kCloud) p.circle_filled({c.x + q.x * a, c.y + q.y * a}, q.r * a, fill);
  const Vec2 v{head.x - c.x, head.y - c.y};
  // The square root makes the dots grow ahead of the cloud: at a = 0.25 they already have half
  // their size. The max keeps a negative alpha out of sqrt.
  const float root = std::sqrt(std::max(a, 0.0f));
  // The dots lie 55% and 82% of the way from the cloud's centre to the head, whatever the alpha.
  p.circle({c.x + 0.55f * v.x, c.y + 0.55f * v.y}, 7 * root, fill, {1.6f, rim});
  p.circle({c.x + 0.82f * v.x, c.y + 0.82f * v.y}, 4.5f * root, fill, {1.6f, rim});
}

void paint_daydream_scene(Painter& p, uint8_t topic, Vec2 centre, float t, float s) {
  const Pic d{p, centre, s, LineWidths::as_given};
  const float g = std::sin(2.4f * t);
  // Multiplier for hand-scaled line widths; its floor keeps a 1.6 line at 0.64 or more in a very
  // small picture.
  const float thin = std::max(s, 0.4f);
  // The modulo maps every topic number to a picture, so the default case is reached by 11 alone.
  switch (topic % kDaydreamTopics) {
    case 0:  // pizza slice
      d.poly({{-20, -16}, {20, -16}, {0, 24}}, rgb(0xC88228));
      d.rect(-22, -20, 22, -14, 3, rgb(0xDC963C));
      d.disc(-8, -6, 4.2f, rgb(0xC8322D));
      d.disc(7, -4, 4.2f, rgb(0xC8322D));
      d.disc(0, 8, 4.2f, rgb(0xC8322D));
      steam(d, -8 + 3 * std::sin(3 * t), -24, -38, 2, 1.6f, rgb(0x9595A9, 140));
      steam(d, 8 + 3 * std::sin(3 * t + 2), -24, -38, 2, 1.6f, rgb(0x9595A9, 140));
      break;
    case 1: {  // sun over the sea with a sailboat
      d.disc(16, -14, 9, rgb(0xFFCD3C));
      for (int n = 0; n < 8; ++n) {
        // Eight rays 45 degrees apart, turning slowly at 0.4 radians per second.
        const float a = 0.4f * t + n * kPi / 4;
        d.seg(16 + 12 * std::cos(a), -14 + 12 * std::sin(a), 16 + 16 * std::cos(a), -14 + 16 * std::sin(a),
              1.6f * thin, rgb(0xFFCD3C));
      }
      d.rect(-30, 8, 30, 26, 4, rgb(0x5AAAE6));
      std::vector<Vec2> wave;
      for (int i = 0; i < 12; ++i) wave.push_back({-30 + 5.0f * i, 8 + 2.5f * std::sin(3 * t + 1.1f * i)});
      d.path(std::move(wave), 2, rgb(0xFFFFFF));
      d.seg(-14, 8, -14, -20, 1.4f * thin, rgb(0x785A3C));
      d.poly({{-26, 4}, {-2, 4}, {-14, -20}}, rgb(0xE64646));
      break;
    }
    case 2: {  // rocket
      // Added to every y of the rocket so its parts bob as one; the flame's tip has a faster
      // flicker of its own.
      const float b = -3 * g;
      d.poly({{-6, 12 + b}, {6, 12 + b}, {0, 26 + 4 * std::sin(18 * t) + b}}, rgb(0xFF9628));
      p.ellipse(d.at(0, -2 + b), {9 * s, 20 * s}, 0, rgb(0xF0F0F8), {});
      d.poly({{-8, -12 + b}, {8, -12 + b}, {0, -30 + b}}, rgb(0xDC3C3C));
      p.circle(d.at(0, -4 + b), 4 * s, rgb(0x78BEF0), {1.2f, rgb(0x3C425A)});
      break;
    }
    case 3:  // trophy
      d.ring(-18, -12, 7, 2.4f, rgb(0xF0BE32));
      d.ring(18, -12, 7, 2.4f, rgb(0xF0BE32));
      d.poly({{-16, -22}, {16, -22}, {10, 2}, {-10, 2}}, rgb(0xF0BE32), 1.4f, rgb(0xBE8C14));
      d.rect(-3, 2, 3, 16, 1, rgb(0xF0BE32));
      d.rect(-12, 16, 12, 24, 0, rgb(0x96643C));
      // The glint's alpha swings between 51 and 255, so it dims without disappearing.
      d.seg(-10, -18, -7, -6, 2 * thin, rgb(0xFFFFFF, 255 * std::max(0.5f + 0.5f * std::sin(2 * t), 0.2f)));
      break;
    case 4: {  // music notes
      const float xs[3] = {-22, 0, 22}, ph[3] = {0, 0.33f, 0.66f}, dy[3] = {0, 5.46f, -4.54f};
      for (int i = 0; i < 3; ++i) {
        // Each note climbs 36 units as f goes from 0 to 1, and its alpha reaches zero just as f
        // wraps, which hides the jump back down. At f = 0.5 the alpha is about 191.
        const float f = frac(0.9f * t + ph[i]);
        note(d, xs[i], 16 - 36 * f + dy[i], rgb(0x465ABE, 255 * (1 - f * f)));
      }
      break;
    }
    case 5:  // heart
      // Drawn straight on the painter, not through d, so the centre and s are applied by hand; the
      // size pulses between 26.4 and 33.6 times s.
      figure::draw_circle_pair(p, rgb(0xE63C6E), centre.x, centre.y, 30 * (1 + 0.12f * std::sin(5 * t)) * s);
      break;
    case 6:  // steaming mug
      // The handle comes first so that the mug's body covers its inner side.
      d.ring(14, 7, 7, 3, rgb(0xF0F0F5));
      d.rect(-16, -6, 12, 20, 5, rgb(0xF0F0F5));
      d.rect(-14, -6, 10, -1, 2, rgb(0x6E462D));
      steam(d, -10 + 3 * std::sin(3 * t), -10, -26, 2, 1.8f, rgb(0x9595A9, 150));
      steam(d, -1 + 3 * std::sin(3 * t + 1.7f), -10, -26, 2, 1.8f, rgb(0x9595A9, 150));
      steam(d, 8 + 3 * std::sin(3 * t + 3.4f), -10, -26, 2, 1.8f, rgb(0x9595A9, 150));
      break;
    case 7:  // treasure chest
      for (int i = 0; i < 4; ++i) {
        // Squaring a below keeps the rays faint for most of the cycle: a = 0.5 gives an alpha of
        // about 64. The phase step of 1.6 makes them flare in turn.
        const float a = 0.5f + 0.5f * std::sin(3 * t + 1.6f * i);
        d.seg(-18 + 12.0f * i, -8, -18 + 12.0f * i, -24, 1.6f * thin, rgb(0xF0BE32, 255 * a * a));
      }
      d.rect(-24, -4, 24, 20, 3, rgb(0x965F32));
      d.poly({{-24, -4}, {24, -4}, {18, -16}, {-18, -16}}, rgb(0xB4733C), 1.2f, rgb(0x6E4623));
      d.rect(-3, -6, 3, 2, 1, rgb(0xF0BE32));
      break;
    case 8: {  // crescent moon with stars
      d.disc(-4, 0, 20, rgb(0xF5DC78));
      // This disc cuts the crescent by painting over the moon in the bubble's fill colour, so it
      // must change whenever the fill in paint_daydream_bubble does.
      d.disc(4, -5, 18, rgb(0xFCFCFF));
      const float sx[3] = {22, 26, 12}, sy[3] = {-18, 10, 24}, ph[3] = {0, 2.1f, 4.2f};
      // The 0.6 in the radius isn't scaled, so a star keeps a visible core at any s; the phases
      // make the stars twinkle at different moments.
      for (int i = 0; i < 3; ++i)
        p.circle_filled(d.at(sx[i], sy[i]), 0.6f + 2.6f * s * std::max(0.5f + 0.5f * std::sin(2.5f * t + ph[i]), 0.3f),
                        rgb(0xF0BE3C));
      break;
    }
    case 9:  // ice-cream cone
      d.poly({{-11, 0}, {11, 0}, {0, 28}}, rgb(0xE1AA5A), 1.2f, rgb(0xAA6E32));
      d.disc(-6, -4, 10, rgb(0xFAAAC8));
      d.disc(6, -4, 10, rgb(0x825A3C));
      d.disc(0, -12, 10, rgb(0xFAF0DC));
      d.disc(0, -22 + 1.5f * g, 4, rgb(0xD2283C));
      break;
    case 10: {  // present
      d.rect(-20, -6, 20, 20, 3, rgb(0x5A96E6));
      d.rect(-3, -6, 3, 20, 0, rgb(0xFADC5A));
      d.rect(-22, -12, 22, -4, 4, rgb(0x4682D7));
      const float w = 0.3f * std::sin(4 * t);
      // The sign mirrors both the offset and the tilt, so the two bow loops flap symmetrically.
      for (float side : {-1.0f, 1.0f}) {
        p.ellipse(d.at(7 * side, -17), {6 * s, 3.5f * s}, side * (0.4f + w), {}, {2.4f, rgb(0xFADC5A)});
      }
      break;
    }
    default:  // birthday cake
      d.rect(-24, 2, 24, 22, 3, rgb(0xF0C8DC));
      d.rect(-24, 2, 24, 7, 3, rgb(0xFFFAF5));
      d.rect(-2, -14, 2, 2, 0, rgb(0x5AA0E6));
      p.ellipse(d.at(0, -19), {(2.4f + 0.5f * std::sin(13 * t)) * s, 4.6f * s}, 0, rgb(0xFFAA28), {});
      d.disc(-14, 14, 2, rgb(0xDC4664));
      d.disc(14, 14, 2, rgb(0xDC4664));
      break;
  }
}

void paint_daydream_window(Painter& p, uint8_t topic, float t, Vec2 head) {
  const float a = daydream_opacity(t);
  paint_daydream_bubble(p, {75, 52}, a, head);
  // The picture grows from 0.8 to 1.2 as the bubble opens and bobs 2 points around the same centre
  // as the cloud, which itself stays still.
  paint_daydream_scene(p, topic, {75, 52 + 2 * std::sin(2 * t)}, t, 0.8f + 0.4f * a);
}

}  // namespace zeppik::life
