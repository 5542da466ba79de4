/*
 * Paints a small head-and-shoulders picture from flat shapes, back to front, so later shapes hide
 * parts of earlier ones. Nearly everything is placed relative to a head anchor A in units of s,
 * half the disc's radius, so the picture scales with R. Hair is split around the head: long hair
 * goes under the shoulders, the cap under the face, and the short male fringe over it. Reordering
 * the numbered steps changes what shows. y grows downwards throughout.
 */
#include "src/ui/portrait.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "src/ui/theme.h"

namespace zeppik::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color32 col(Colour c) { return Color32::from_rgba_unmultiplied(c.r, c.g, c.b, c.a); }
// Scales the three colour channels and keeps alpha: 200 at a factor of 0.82 becomes 164. The clamp
// keeps factors above 1 from wrapping the byte.
Color32 darken(Colour c, float f) {
  auto m = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * f), 0L, 255L)); };
  return col(Colour{m(c.r), m(c.g), m(c.b), c.a});
}

}  // namespace

void paint_portrait(Painter& p, const Look& look, float cx, float cy, float R) {
  const float s = R / 2;
  const Vec2 A{cx + 0.02f * R, cy - 0.08f * R};
  const bool male = look.gender == Gender::Male;
  // Half the angle, in radians, that the shoulders span on the disc's rim, measured from straight
  // down; the larger one gives broader shoulders.
  const float a = male ? 0.9110619f : 0.70081687f;
  const float n = male ? 0.13f * R : 0.13f * R * 6.2f / 7.6f;
  const Color32 skin = col(look.skin), hair = col(look.hair_colour), top = col(look.top_colour);
  auto at = [&](float x, float y) { return Vec2{A.x + s * x, A.y + s * y}; };
  auto quad = [&](Vec2 q0, Vec2 q1, Vec2 q2, Vec2 q3, Color32 c) {
    p.add(PathShape{{q0, q1, q2, q3}, true, c, {}});
  };

  // 1. Disc.
  p.circle_filled({cx, cy}, R, dark_mode_flag() ? Color32::rgb(0x3E, 0x28, 0x1A) : Color32::rgb(0xFF, 0xF1, 0xE6));

  // 2. Long hair behind.
  const HairStyle hs = look.hair_style;
  if (hs == HairStyle::Long || hs == HairStyle::Braids || hs == HairStyle::Pigtails) {
    quad(at(-0.95f, -0.2f), at(0.3f, -0.6f), at(0.2f, 1.5f), at(-1.1f, 1.5f), hair);
  }

  // 3. Shoulders.
  {
    std::vector<Vec2> v;
    v.reserve(38);
    // The top edge runs left to right as a dome 0.3 R high, starting and ending on the rim. The
    // max guards the square root against rounding just below zero.
    for (int i = 0; i <= 16; ++i) {
      const float t = 2.0f * i / 16.0f - 1.0f;
      v.push_back({cx + R * std::sin(a) * t, cy + R * std::cos(a) - 0.3f * R * std::sqrt(std::max(0.0f, 1 - t * t))});
    }
    for (int i = 0; i <= 20; ++i) {
      // The rim arc starts where the dome ended, at the right, and passes the bottom back to the
      // left, closing the outline. These 21 points and the dome's 17 make the 38 reserved.
      const float th = (kPi / 2 - a) + (2 * a) * static_cast<float>(i) / 20.0f;
      v.push_back({cx + R * std::cos(th), cy + R * std::sin(th)});
    }
    p.add(PathShape{std::move(v), true, top, {}});
  }

  // 4. Neck.
  const Vec2 P = A + Vec2{-0.05f * s, 0.6f * s};
  const Vec2 N = Vec2{cx, cy} + Vec2{-0.02f * s, 0.58f * R};
  quad({P.x - n, P.y}, {P.x + n, P.y}, {N.x + n, N.y}, {N.x - n, N.y}, skin);
  p.circle_filled(N, n, skin);

  // 5. Collar.
  const bool open_neck = look.top_kind == TopKind::Tank || look.top_kind == TopKind::Hoodie ||
                         look.top_kind == TopKind::Dress || look.jacket_kind != JacketKind::None;
  if (!open_neck) {
    std::vector<Vec2> v;
    // Angles from 9 to 171 degrees have a positive sine, so the collar hangs below the neck's
    // rounded end.
    for (int i = 0; i <= 8; ++i) {
      const float th = 0.05f * kPi + 0.9f * kPi * static_cast<float>(i) / 8.0f;
      v.push_back({N.x + 1.25f * n * std::cos(th), N.y + 1.25f * n * std::sin(th)});
    }
    p.line(std::move(v), {std::max(0.8f, 0.05f * R), darken(look.top_colour, 0.82f)});
  }

  // 6. Hair cap and style.
  const Vec2 C = at(-0.12f, -0.2f);
  auto cap = [&](Color32 c) { p.circle_filled(C, 1.02f * s, c); };
  auto spikes = [&] {
    // Unit directions from the cap's centre, about 34 degrees apart and symmetrical about straight
    // up. Each base lies at 0.9 s, inside the cap's 1.02 s, so a cap drawn afterwards hides it.
    static constexpr float dirs[5][2] = {
        {-0.92978f, -0.36812f}, {-0.56208f, -0.82708f}, {0, -1}, {0.56208f, -0.82708f}, {0.92978f, -0.36812f}};
    for (const auto& d : dirs) {
      const Vec2 dir{d[0], d[1]};
      const Vec2 side{-dir.y, dir.x};
      const Vec2 base = C + dir * (0.9f * s);
      const Vec2 tip = C + dir * (0.9f * s + 0.42f * s);
      p.add(PathShape{{base + side * (0.2f * s), tip, base - side * (0.2f * s)}, true, hair, {}});
    }
  };
  switch (hs) {
    case HairStyle::Short:
    case HairStyle::Long:
    case HairStyle::Braids:
    case HairStyle::Pigtails:
      cap(hair);
      break;
    case HairStyle::Ponytail:
      p.ellipse({A.x - s, A.y + 0.25f * s}, {0.26f * s, 0.62f * s}, 0, hair, {});
      cap(hair);
      break;
    case HairStyle::Bun:
      p.circle_filled({A.x - 0.3f * s, A.y - 1.12f * s}, 0.38f * s, hair);
      cap(hair);
      break;
    case HairStyle::Curly: {
      cap(hair);
      static constexpr float curls[3][2] = {{0.98769f, -0.15643f}, {0.75011f, -0.66131f}, {0.27899f, -0.96029f}};
      for (const auto& c : curls) {
        for (float sign : {-1.0f, 1.0f}) {
          p.circle_filled(C + Vec2{sign * c[0], c[1]} * (0.98f * s), 0.27f * s, hair);
        }
      }
      break;
    }
    case HairStyle::Spiky:
      spikes();
      cap(hair);
      break;
    case HairStyle::Mohawk:
      spikes();
      break;
    case HairStyle::Bald:
      break;
    case HairStyle::Afro:
      p.circle_filled({A.x - 0.12f * s, A.y - 0.3f * s}, 1.32f * s, hair);
      cap(hair);
      break;
    case HairStyle::Bob:
      cap(hair);
      quad(at(-1, -0.1f), at(-0.35f, -0.1f), at(-0.4f, 0.75f), at(-0.95f, 0.7f), hair);
      break;
    case HairStyle::Buzz: {
      // Moves each hair channel 35% of the way to the skin: hair 40 and skin 200 give 96.
      auto mix = [](std::uint8_t h, std::uint8_t k) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(h + (static_cast<float>(k) - h) * 0.35f), 0L, 255L));
      };
      const Colour hc = look.hair_colour, sc = look.skin;
      cap(col(Colour{mix(hc.r, sc.r), mix(hc.g, sc.g), mix(hc.b, sc.b), 255}));
      break;
    }
  }

  // 7. Head. 8. Jaw.
  p.circle_filled(at(0.06f, 0.06f), 0.92f * s, skin);
  if (male) p.ellipse(at(0.16f, 0.42f), {0.72f * s, 0.6f * s}, 0, skin, {});

  // 9. Ear.
  const Vec2 E{A.x - 0.56f * s, A.y + 0.14f * s};
  // The darker ellipse is larger and shifted, leaving a shaded rim 0.08 s wide at the left and
  // 0.06 s at the bottom.
  p.ellipse(E + Vec2{-0.05f * s, 0.03f * s}, {0.2f * s, 0.27f * s}, 0, darken(look.skin, 0.84f), {});
  p.ellipse(E, {0.17f * s, 0.24f * s}, 0, skin, {});

  // 10. Fringe.
  if (male && hs == HairStyle::Short) p.ellipse({A.x + 0.32f * s, A.y - 0.78f * s}, {0.5f * s, 0.28f * s}, 0, hair, {});

  // 11. Eye.
  p.circle_filled({A.x + 0.38f * s, A.y - 0.02f * s}, std::max(1.0f, 0.13f * s), Color32::rgb(0x1C, 0x16, 0x14));

  // 12. Mouth.
  {
    const Vec2 m = at(0.26f, 0.2f);
    std::vector<Vec2> v;
    for (int i = 0; i <= 8; ++i) {
      const float th = 0.2f * kPi + 0.6f * kPi * static_cast<float>(i) / 8.0f;
      v.push_back({m.x + 0.28f * s * std::cos(th), m.y + 0.28f * s * std::sin(th)});
    }
    p.line(std::move(v), {std::max(1.0f, 0.1f * s), Color32::rgb(0x8C, 0x3C, 0x32)});
  }
}

}  // namespace zeppik::ui
