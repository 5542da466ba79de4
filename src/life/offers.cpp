/*
 * Chooses which offer of help to make, times the card's pop and shrink, places the card, decides
 * when its buttons count, and paints it. A kind is an index: the same number finds the words and
 * weight in one table and the animated icon in a switch, so both must keep the same order. The
 * painter takes the size factor that offer_appear gives, scales the box with it and leaves out the
 * contents at small sizes.
 */
#include "src/life/offers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "src/base/text.h"
#include "src/life/draw_kit.h"
#include "src/life/life_commands.h"
#include "src/memory/look.h"

namespace zeppik::life {

namespace {

constexpr float kPi = 3.14159265358979f;

// The position in this table is the kind. The last number of a row is its weight: the twelve add
// up to 22, so with every kind available the vault comes up 4 times in 22. A new row needs
// kOfferKinds raised and its own case in paint_icon, whose default draws the last kind.
constexpr std::array<OfferText, kOfferKinds> kOffers = {{
    {"vault", "Forgot a password? I can open your vault.", "Open vault", "Not now", 4},
    {"focus_timer", "Want a 25-minute focus timer? I'll shout when it's break time.", "Start timer", "Maybe later", 2},
    {"water_reminder", "Sip of water? I can nudge you every hour.", "Remind me", "I'm good", 2},
    {"task_list", "Got something to do? Tell me and I'll put it on your list.", "Add a task", "Not now", 3},
    {"chat", "Need anything? I can search, remind, open apps...", "Ask Zeppik", "Just sitting", 2},
    {"tidy_downloads", "Downloads piling up? I can sweep the old ones away (and put them back).", "Tidy up",
     "Leave it", 1},
    {"stretch_reminder", "Been sitting a while? I can nudge you to stand and stretch every hour.", "Remind me",
     "I'm fine", 2},
    {"screenshot", "Want a screenshot? I'll take one for you.", "Take one", "No thanks", 1},
    {"lasso_from_home", "While you're away, may I lasso a window now and then? Just for fun.", "Sure!", "No thanks",
     2},
    {"spotlight", "Sharing your screen soon? I can dim everything but the window you're on.", "Spotlight", "Not now",
     1},
    {"tidy_windows", "Lots of windows open. Want me to tidy them into a grid? (I can put them back.)", "Tidy them",
     "Leave them", 1},
    {"save_setup", "Like this layout? I can save it, and set it all back up later.", "Save it", "No thanks", 1},
}};

float frac(float x) { return x - std::floor(x); }

// Icons are drawn in icon units, their line widths scaled with them (LineWidths::scaled).
using Icon = ScaledDrawing;

// Coordinates are icon units around the icon's centre, and t is the card's age in seconds. Shapes
// sent straight to i.p bypass the unit helpers, so their points go through i.at and their radii
// and line widths are multiplied by i.s by hand.
void paint_icon(const Icon& i, uint8_t kind, float t) {
  switch (kind) {
    case 0: {  // the vault: a safe whose door swings open on a glowing key
      const float pr = smoothstep01((t - 0.5f) * 1.6f);
      i.rect(-30, -26, 30, 30, 7, rgb(0x788296));
      i.rect(-24, -20, 24, 24, 5,
             Color32::rgb(static_cast<uint8_t>(255 * (0.35f + 0.65f * pr)), static_cast<uint8_t>(214 * (0.35f + 0.65f * pr)),
                          static_cast<uint8_t>(110 * (0.35f + 0.65f * pr))));
      if (pr > 0.1f) {
        i.disc(0, 2, 16, rgb(0xFFEB96, 140 * pr));
        i.ring(-5, 2, 4.5f, 2.4f, rgb(0xEBB932));
        i.seg(-0.5f, 2, 10, 2, 2.4f, rgb(0xEBB932));
        i.seg(8, 2, 8, 6, 2.4f, rgb(0xEBB932));
      }
      const float right = (1 - 0.82f * pr) * 48 - 24;
      i.rect(-24, -20, right, 24, 4, rgb(pr > 0.5f ? 0x464E62 : 0x96A0B6));
      if (pr < 0.6f) {
        const float r = 9 * (1 - pr), a = 3 * t;
        const float cx = (-24 + right) / 2;
        i.p.circle(i.at(cx, 2), r * i.s, rgb(0xD2D8E6), {1.6f * i.s, rgb(0x464E62)});
        i.seg(cx, 2, cx + 6.5f * std::cos(a) * (1 - pr), 2 + 6.5f * std::sin(a) * (1 - pr), 1.6f, rgb(0x464E62));
      }
      i.rect(-26, 30, -14, 35, 0, rgb(0x464E62));
      i.rect(14, 30, 26, 35, 0, rgb(0x464E62));
      break;
    }
    case 1: {  // a tomato timer
      const float b = 2 * std::sin(3 * t);
      i.disc(0, b + 4, 27, rgb(0xE24638));
      i.disc(-9, b - 4, 7, rgb(0xFFFFFF, 60));
      for (int n = 0; n < 5; ++n) {
        const float a = -kPi / 2 + n * 2 * kPi / 5;
        i.seg(0, b - 20, 11 * std::cos(a), b - 20 + 11 * std::sin(a), 4, rgb(0x46A050));
      }
      i.p.circle(i.at(0, b + 6), 13 * i.s, rgb(0xFFFFFF), {1.6f * i.s, rgb(0x464E62)});
      const float a = 2 * t - kPi / 2;
      i.seg(0, b + 6, 9 * std::cos(a), b + 6 + 9 * std::sin(a), 1.8f, rgb(0x464E62));
      i.seg(0, b + 6, 0, b, 2, rgb(0x464E62));
      break;
    }
    case 2: {  // a glass of water and a falling drop
      i.poly({{-18, -22}, {18, -22}, {13, 28}, {-13, 28}}, rgb(0xC8E6FB, 120), 2, rgb(0x78A0C8));
      const float top = 1.5f * std::sin(3 * t) - 8;
      i.poly({{-15.5f, top}, {15.5f, top}, {12, 26}, {-12, 26}}, rgb(0x5AAAEB));
      // One drop takes 1/1.2 = 0.83 s. Squaring the phase makes it speed up as it falls, from y =
      // -40 to -10, just above the water, which sways about -8.
      const float f = frac(1.2f * t);
      i.disc(0, 30 * f * f - 40, 3.4f * (1 - 0.4f * f), rgb(0x5AAAEB));
      break;
    }
    case 3: {  // a clipboard ticking itself off
      i.rect(-28, -24, 24, 30, 5, rgb(0xBE8C5A));
      i.rect(-20, -19, 19, 25, 3, rgb(0xFFFFFF));
      i.rect(-9, -32, 9, -23, 2, rgb(0x788296));
      for (int r = 0; r < 3; ++r) {
        const float y = -10 + 14.0f * r;
        i.frame(-14, y - 4, -6, y + 4, 0, 1.3f, rgb(0x464E62));
        i.seg(-2, y, 14, y, 1.6f, rgb(0xBEBEBE));
        if (1.4f * t > 0.6f + r) {
          std::vector<Vec2> tick = {i.at(-13, y), i.at(-10, y + 3), i.at(-5, y - 4)};
          i.p.line(std::move(tick), {2 * i.s, rgb(0x3CAA5A)});
        }
      }
      break;
    }
    case 4: {  // a speech bubble with a typing indicator
      i.rect(-28, -22, 28, 14, 12, rgb(0x3478E6));
      i.poly({{-14, 13}, {-4, 13}, {-18, 22}}, rgb(0x3478E6));
      for (int n = 0; n < 3; ++n)
        i.disc(-13 + 13.0f * n, -4 - std::max(2 * std::sin(5 * t - 0.7f * n), 0.0f), 3.6f, rgb(0xFFFFFF));
      break;
    }
    case 5: {  // a sweeping broom
      const float w = 6 * std::sin(4 * t);
      for (int n = 0; n < 5; ++n) {
        const float f = frac(1.5f * t + 0.4f * n);
        i.disc(-26 + 8.0f * n - 10 * f, 30 - 14 * f, 2.2f * (1 - f), rgb(0xAAAAAA));
      }
      i.seg(14 + w, -30, -6, 12, 3.2f, rgb(0x96693C));
      i.poly({{w - 14, 12}, {w + 4, 12}, {w + 10, 30}, {w - 20, 30}}, rgb(0xE8BE50), 1.2f, rgb(0xAA7D28));
      break;
    }
    case 6: {  // a figure stretching up
      const float lift = 3 * std::sin(3 * t);
      i.seg(-3, 10, -10, 30, 5, rgb(0x28304E));
      i.seg(3, 10, 10, 30, 5, rgb(0x28304E));
      i.seg(0, -13, 0, 10, 7, rgb(0x3478E6));
      i.seg(-3, -10, -17, -26 - lift, 4, rgb(0xF0C8A0));
      i.seg(3, -10, 17, -26 - lift, 4, rgb(0xF0C8A0));
      i.disc(0, -22, 8, rgb(0xF0C8A0));
      break;
    }
    case 7: {  // a camera with a flash
      i.rect(-12, -27, 2, -20, 3, rgb(0x464E62));
      i.rect(-28, -22, 28, 22, 7, rgb(0x464E62));
      i.p.circle(i.at(0, 5), 11 * i.s, rgb(0x96BEEB), {3 * i.s, rgb(0xE1E1E1)});
      i.disc(-4, 1, 3, rgb(0xFFFFFF, 190));
      const float f = std::pow(0.5f + 0.5f * std::sin(2 * t), 3.0f);
      i.disc(18, -16, 4 + 3 * f, rgb(0xFFEB78, 120 + 135 * f));
      break;
    }
    case 8: {  // a spinning lasso
      std::vector<Vec2> loop;
      // The 25 points are 24 steps of 15 degrees, so the last falls on the first and closes the
      // loop. The spin shows mainly in the rope below, tied to the point n = 0.
      for (int n = 0; n < 25; ++n) {
        const float a = n / 24.0f * 2 * kPi + 5 * t;
        loop.push_back(i.at(4 + 22 * std::cos(a), -14 + 8 * std::sin(a)));
      }
      i.p.line(std::move(loop), {3 * i.s, rgb(0xC4965A)});
      i.seg(4 + 22 * std::cos(5 * t), -14 + 8 * std::sin(5 * t), 18, 28, 3, rgb(0xC4965A));
      i.disc(18, 28, 4, rgb(0xF0C8A0));
      break;
    }
    case 9: {  // a lamp spotlighting a screen
      const float sway = 8 * std::sin(1.6f * t);
      i.rect(-30, -22, 30, 22, 3, rgb(0xC8DCF5));
      i.rect(-30, -22, 30, -17, 3, rgb(0x96AAC8));
      i.poly({{sway - 4, 4}, {sway + 4, 4}, {sway + 20, -20}, {sway - 20, -20}}, rgb(0xFFF1AA, 90));
      i.rect(sway - 6, 4, sway + 6, 11, 2, rgb(0x28282E));
      i.disc(sway, 5, 2.5f, rgb(0xFFF5C8));
      i.rect(sway - 15, 11, sway + 15, 14, 1.5f, rgb(0x96693C));
      for (float wx : {-10.0f, 10.0f}) {
        const float a = 0.25f * sway;
        i.disc(sway + wx, 17, 3, rgb(0x464E62));
        i.seg(sway + wx, 17, sway + wx + 3 * std::cos(a), 17 + 3 * std::sin(a), 1.2f, rgb(0xAAAAAA));
      }
      break;
    }
    case 10: {  // four windows tidying into a grid
      const float g = std::clamp(2 * frac(0.8f * t) - 0.5f, 0.0f, 1.0f), pr = smoothstep01(g);
      const Vec2 starts[4] = {{-14, -12}, {4, -18}, {-6, 2}, {10, 6}};
      // Each start plus its move lands on x = -15 or 15 and y = -14 or 14, as 4 + 11 and -18 + 4
      // do. Windows of 26 by 24 then stand 4 apart both ways, so change a start and its move
      // together.
      const Vec2 moves[4] = {{-1, -2}, {11, 4}, {-9, 12}, {5, 8}};
      for (int n = 0; n < 4; ++n) {
        const Vec2 m{starts[n].x + pr * moves[n].x, starts[n].y + pr * moves[n].y};
        i.p.add(RectShape{i.at(m.x - 13, m.y - 12), i.at(m.x + 13, m.y + 12), 3 * i.s, rgb(0xF5F5F8),
                          {1.2f * i.s, rgb(0x969696)}});
        i.rect(m.x - 12.4f, m.y - 11.4f, m.x + 12.4f, m.y - 6.4f, 2, rgb(0xC8CDD7));
      }
      break;
    }
    default: {  // saving the layout: a screen wiped left by a bar
      const float pr = smoothstep01(std::min(1.6f * frac(0.7f * t), 1.0f));
      const float edge = std::max(28 - 50 * pr, -24.0f);
      i.rect(-28, -24, edge, 22, 2, rgb(0x3C6EBE));
      // The new clip is the overlap of the painter's own clip and the blue area, so the panes
      // vanish with the wipe. The old clip has to be put back, or everything painted later would
      // be cut too.
      const ClipRect saved = i.p.clip();
      ClipRect clip = saved;
      clip.min = {std::max(clip.min.x, i.at(-28, -24).x), std::max(clip.min.y, i.at(-28, -24).y)};
      clip.max = {std::min(clip.max.x, i.at(edge, 22).x), std::min(clip.max.y, i.at(edge, 22).y)};
      i.p.set_clip(clip);
      i.frame(-24, -20, -2, -2, 1, 1.2f, rgb(0xD2E6FF));
      i.frame(0, -20, 24, -2, 1, 1.2f, rgb(0xD2E6FF));
      i.frame(-24, 0, 24, 18, 1, 1.2f, rgb(0xD2E6FF));
      i.p.set_clip(saved);
      const float half = (9 + 5 * pr) / 2;
      i.rect(edge - half, -26, edge + half, 24, 4, rgb(0x2D5AA5));
      break;
    }
  }
}

// Word-wrapped lines of at most `wrap` points.
std::vector<std::string> wrap_lines(std::string_view text, float size, float wrap, const TextWidth& width) {
  // Without a width function each byte counts as 0.52 of the text size: at size 13 that is 6.76
  // points, so a 158-point line takes about 23 bytes.
  auto w = [&](std::string_view s) { return width ? width(s, size) : 0.52f * size * static_cast<float>(s.size()); };
  std::vector<std::string> lines;
  for (std::string_view l : base::wrap_lines(text, wrap, w))
    if (!l.empty()) lines.emplace_back(l);
  return lines;
}

}  // namespace

const OfferText& offer_text(uint8_t kind) { return kOffers[std::min<uint8_t>(kind, kOfferKinds - 1)]; }

// Adds up the weights of the available kinds, scales a random number to that total and walks the
// kinds again, taking weights off until the number falls inside one. With kinds 0, 1 and 4
// available the total is 8; r = 0.6 gives m = 4, which passes the vault's 4, becomes 0 and falls
// in kind 1.
std::optional<uint8_t> pick_offer_kind(const std::array<bool, kOfferKinds>& available, uint64_t& rng) {
  uint32_t total = 0;
  for (uint8_t k = 0; k < kOfferKinds; ++k)
    if (available[k]) total += kOffers[k].weight;
  if (total == 0) return std::nullopt;
  const double r = xorshift_uniform(rng);
  auto m = static_cast<uint32_t>(std::min(std::floor(static_cast<double>(total) * r), 4294967295.0));
  for (uint8_t k = 0; k < kOfferKinds; ++k) {
    if (!available[k]) continue;
    if (m < kOffers[k].weight) return k;
    m -= kOffers[k].weight;
  }
  return std::nullopt;
}

// An answer of 255 gives size 0 at once and 2 means not answered yet; any other value shrinks the
// card from answered_at.
float offer_appear(const OfferCard& card, float now) {
  if (card.answer == 255) return 0;
  const float end = card.answer == 2 ? card.shown_at + kOfferUnansweredLife : card.answered_at;
  const float a = std::max(2 * (now - card.shown_at), 0.0f);
  const float c = std::max((now - end) / kOfferShrink, 0.0f);
  const float x = std::min(a, 1.0f) - 1;
  // A cubic that starts at 0, passes 1 and settles back on it. At 0.25 s after showing, x = -0.5
  // and e = 1.088; the peak is about 1.1, so users of the factor must expect values above 1.
  const float e = 1 + 2.70158f * x * x * x + 1.70158f * x * x;
  return std::max((c > 1 ? 0.0f : 1 - c) * e, 0.0f);
}

// The character's centre is 75 right of x. Facing right the card begins at x + 105; facing left it
// ends at x + 45. The 296 is the card's 292 and a margin of 4: on a display ending at 1920, x =
// 1700 facing right asks for 1805 and gets 1624.
Vec2 offer_card_origin(float x, float y, float facing, const ScreenRect& screen) {
  float left = facing > 0 ? x + 75 + 30 : x + 75 - 30 - kOfferCardSize.x;
  // On a display narrower than the card it keeps to the display's left edge.
  left = std::max(std::min(left, screen.right - 296), screen.left + 4);
  const float top = std::max(y + 125 - kOfferCardSize.y, screen.usable_top);
  return {left, top};
}

// Has to be called each frame while the card shows, since it records the pointer's path in the
// card. Frames before the delay leave no trace, so a pointer resting on the card from the start
// must go out and come back. Once set, pointer_entered stays, so the result is true even with the
// pointer outside again.
bool offer_buttons_armed(OfferCard& card, float now, bool pointer_inside) {
  if (card.answer != 2) return false;
  if (now - card.shown_at < kOfferArmDelay) return false;
  if (!pointer_inside)
    card.pointer_seen_outside = true;
  else if (card.pointer_seen_outside)
    card.pointer_entered = true;
  return card.pointer_entered;
}

void withdraw_offer(Ctx& c) { c.s.offer = OfferCard{}; }

// The box and the icon's centre are scaled about (A, 128), on the side nearest the character, so
// the card seems to grow out from there. At s = 1 the box spans 12 to 280 by 2 to 148.
void paint_offer_card(Painter& p, uint8_t kind, bool answered, std::array<bool, 2> hover, float s, float age,
                      float facing, const TextWidth& width) {
  const float A = facing > 0 ? 0.0f : kOfferCardSize.x, d = facing > 0 ? 1.0f : -1.0f;
  const Stroke edge{1.5f, rgb(0x3C3C3C)};
  const float radius = std::clamp(std::round(14 * s), 0.0f, 255.0f);
  const Vec2 b0{A + (12 - A) * s, 128 - 126 * s}, b1{A + (280 - A) * s, 128 + 20 * s};
  p.add(RectShape{{std::min(b0.x, b1.x), b0.y}, {std::max(b0.x, b1.x), b1.y}, radius, rgb(0xFFFFFF), edge});
  const Vec2 t0{A + 13 * d * s, 128 - 18 * s}, t1{A + 13 * d * s, 128 + 2 * s}, tip{A + d * s, 128 - 6 * s};
  // The borderless white triangle reaches one point into the box and hides the box's edge where
  // the tail joins; only the two outer sides are then stroked.
  p.convex_polygon({t0, t1, tip}, rgb(0xFFFFFF), {});
  p.line_segment(t0, tip, edge);
  p.line_segment(t1, tip, edge);
  if (s < 0.5f) return;
  const float k = std::min(1.15f * s, 1.25f);
  const Vec2 c{A + (56 - A) * s, 128 - 66 * s};
  p.circle_filled(c, 44 * s, rgb(0xF0F4FC));
  paint_icon(Icon{p, c, 0.95f * k, LineWidths::scaled}, kind, age);
  if (age >= 0 && age < 0.8f) {
    const float f = age / 0.8f;
    for (int n = 0; n < 8; ++n) {
      const float a = 0.3f + n * kPi / 4;
      p.circle_filled({c.x + (30 + 38 * f) * std::cos(a), c.y + (30 + 38 * f) * std::sin(a)}, 3.4f * (1 - f),
                      rgb(0xFFCD46, 255 * (1 - f)));
    }
  }
  const OfferText& text = offer_text(kind);
  // The text does not scale with s. Lines are 16 apart and the buttons begin at y = 100, which
  // leaves room for five lines.
  float y = 16;
  for (const auto& line : wrap_lines(text.question, 13, 158, width)) {
    p.text({108, y}, TextAlign::LeftTop, line, 13, rgb(0x000000));
    y += 16;
  }
  // The buttons are painted unscaled in their fixed rectangles, so what is seen matches the shared
  // constants. They go as soon as the card is answered, while it is still shrinking.
  if (s > 0.9f && !answered) {
    p.rect_filled(kAcceptMin, kAcceptMax, 8, rgb(hover[0] ? 0x286EDC : 0x3478E6));
    p.text((kAcceptMin + kAcceptMax) * 0.5f, TextAlign::CenterCenter, std::string(text.accept), 12, rgb(0xFFFFFF));
    p.rect_filled(kDeclineMin, kDeclineMax, 8, rgb(hover[1] ? 0xE4E4E4 : 0xF2F2F2));
    p.text((kDeclineMin + kDeclineMax) * 0.5f, TextAlign::CenterCenter, std::string(text.decline), 12,
           rgb(0x464646));
  }
}

}  // namespace zeppik::life
