/*
 * Builds compound shapes from the painter's basic calls and keeps no state between frames: all
 * motion comes from the time and particle data passed in. The parachute, particles and banner take
 * global points and convert them with at(), while the concave fill expects points already in
 * window space.
 */
#include "src/acts/scene_paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zeppik::acts {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Replaces the colour's alpha instead of scaling it. The clamp comes before the cast because
// converting an out-of-range float to uint8_t is undefined.
Color32 with_alpha(Color32 c, float a) {
  const auto alpha = static_cast<uint8_t>(std::clamp(a, 0.0f, 255.0f));
  return Color32::from_rgba_unmultiplied(c.r, c.g, c.b, alpha);
}
}  // namespace

void ScenePainter::fill_concave(std::vector<Vec2> window_points, Color32 c) {
  p.add(PathShape{std::move(window_points), true, c, Stroke{}});
}

void ScenePainter::parachute(Color32 a, Color32 b, Vec2 harness, float s, float angle) {
  // At angle 0, u is (0, -1), up on the screen, and n is (-1, 0), along the canopy's width.
  const Vec2 u{std::cos(angle - kPi / 2), std::sin(angle - kPi / 2)};
  const Vec2 n{std::sin(angle - kPi / 2), -std::cos(angle - kPi / 2)};
  const Vec2 A = harness + u * (60 * s + 40);
  const float W = 58 * s + 12;
  // The canopy's upper curve for h from -1 to 1. At s = 1 its crown is 60 + 40 + 14 = 114 above
  // the harness, and its tips are 84 above and 70 out to each side.
  auto Q = [&](float h) { return A + n * (W * h) + u * (14 * s * (1 - h * h)) - u * (16 * s * h * h); };
  const Vec2 down = u * (16 * s);
  for (int i = 0; i < 10; ++i) {
    // Each panel spans 0.2 of h, the first from -1 to -0.8, and shares its edge with the next one.
    const float h0 = 2.0f * static_cast<float>(i) / 10 - 1, h1 = 2.0f * static_cast<float>(i + 1) / 10 - 1;
    p.convex_polygon({at(Q(h0)), at(Q(h1)), at(Q(h1) - down), at(Q(h0) - down)}, i % 2 == 0 ? a : b, Stroke{});
  }
  const Stroke cord{1, Color32::rgb(70, 70, 70)};
  for (float h : {-1.0f, 0.0f, 1.0f}) p.line_segment(at(Q(h) - down), at(harness), cord);
}

void ScenePainter::particles(const std::vector<Particle>& list, float now) {
  for (const Particle& q : list) {
    // A particle without a life counts as finished, which avoids the division and makes it
    // invisible, since each kind below multiplies its alpha by 1 - t. One born later than now is
    // held at t = 0.
    const float t = q.life > 0 ? std::clamp((now - q.born) / q.life, 0.0f, 1.0f) : 1.0f;
    const Vec2 c = at(q.x, q.y);
    switch (q.kind) {
      case 0: p.circle_filled(c, (10 + 30 * t) * q.size, with_alpha(Color32::rgb(205, 205, 210), (1 - t) * 170)); break;
      case 1:
        p.circle_filled(c, (9 - 5 * t) * q.size,
                        with_alpha(Color32::rgb(255, static_cast<uint8_t>(230 - 150 * t), 60), (1 - t) * 230));
        break;
      case 2: p.circle_filled(c, (6 + 14 * t) * q.size, with_alpha(Color32::rgb(170, 150, 120), (1 - t) * 150)); break;
      case 3: p.circle_filled(c, 2.4f * q.size, with_alpha(q.color, (1 - t) * 255)); break;
      case 4: {
        // The angle uses the unclamped age; d is half the length of the turning rectangle and n
        // half its width, 45 percent of d.
        const float th = (now - q.born) * q.spin;
        const Vec2 d = Vec2{std::cos(th), std::sin(th)} * (4.5f * q.size);
        const Vec2 n = Vec2{std::sin(th), -std::cos(th)} * (0.45f * 4.5f * q.size);
        p.convex_polygon({c - d + n, c + d + n, c + d - n, c - d - n}, with_alpha(q.color, (1 - t) * 255), Stroke{});
        break;
      }
      case 5: {
        const Color32 col = with_alpha(q.color, (1 - t) * 255);
        p.ellipse(c, {2.8f, 2.0f}, 0, col, Stroke{});
        p.line_segment({c.x + 2.4f, c.y - 0.5f}, {c.x + 2.4f, c.y - 8}, Stroke{1.2f, col});
        p.line_segment({c.x + 2.4f, c.y - 8}, {c.x + 5.4f, c.y - 5}, Stroke{1.2f, col});
        break;
      }
      case 6:
        // The half width flutters between about 6.95 and 8, with spin as the phase, so particles
        // with different spins do not move in step.
        p.ellipse(c, {2 + std::fabs(6 * std::cos(0.6f * std::sin(q.spin + 3 * now))), 2.5f}, 0,
                  with_alpha(Color32::rgb(250, 250, 250), (1 - t) * 240), Stroke{});
        break;
      default: break;
    }
  }
}

void ScenePainter::title_banner(std::string_view title, std::string_view subtitle, Vec2 centre) {
  auto size_of = [&](std::string_view s, float pt) {
    // Without a measure the width is estimated from the byte count: 10 characters at 13 points
    // give 71.5.
    return measure ? measure(s, pt) : Vec2{0.55f * pt * static_cast<float>(s.size()), 1.2f * pt};
  };
  const float tw = size_of(title, 13).x, sw = subtitle.empty() ? 0 : size_of(subtitle, 16).x;
  const float w = std::max(tw, sw) + 26, half_h = subtitle.empty() ? 14.0f : 26.0f;
  const Vec2 c = at(centre);
  const Vec2 lo{c.x - w / 2, c.y - half_h}, hi{c.x + w / 2, c.y + half_h};
  p.rect_filled(lo, hi, 8, Color32::from_rgba_unmultiplied(17, 26, 43, 220));
  p.text({c.x, lo.y + 6}, TextAlign::CenterTop, std::string(title), 13, Color32::rgb(255, 255, 255));
  if (!subtitle.empty())
    p.text({c.x, lo.y + 25}, TextAlign::CenterTop, std::string(subtitle), 16, Color32::rgb(255, 220, 90));
}

}  // namespace zeppik::acts
