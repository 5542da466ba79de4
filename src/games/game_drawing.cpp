/*
 * Turns positions, sizes and angles into point lists and draws small pictures from them on a
 * painter. The fish and balloon painters take their outlines from the point generators, and the
 * tilted parts go through one shared rotation. The rock painter receives screen points and maps
 * them itself, while the other painters expect window points. Within a painter the order of calls
 * is the layering, since later shapes cover earlier ones. The bandit search at the end draws
 * nothing and only picks an x.
 */
#include "src/games/game_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/mathx.h"
#include "src/base/text.h"
#include "src/games/bonk.h"

namespace zeppik::games {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color32 white_at(float a) {
  // The clamp lets callers pass strengths that overshoot, such as 150 + 100 * strain with strain
  // above 1.05. Four equal premultiplied components are white at opacity v / 255.
  const uint8_t v = sat_cast<uint8_t>(std::clamp(a, 0.0f, 255.0f));
  return Color32::rgba_premultiplied(v, v, v, v);
}
// Rotates about the origin. With y growing downwards, a positive angle turns clockwise on screen:
// (1, 0) by a quarter turn becomes (0, 1).
Vec2 turned(Vec2 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
void fill_path(Painter& p, std::vector<Vec2> pts, Color32 fill, Stroke stroke = {}) {
  p.add(PathShape{std::move(pts), true, fill, stroke});
}

}  // namespace

std::vector<Vec2> ellipse_points(Vec2 at, float offset, int from, int to) {
  std::vector<Vec2> pts;
  for (int k = from; k <= to; ++k) {
    // Starts at the left end because y grows downwards: k = 6 gives sin = -1, the top at at.y -
    // 16.5, and k = 12 the right end.
    const float a = kPi + static_cast<float>(k) * kPi / 12;
    pts.push_back({at.x - offset + 14.5f * std::cos(a), at.y - 4 + 12.5f * std::sin(a)});
  }
  return pts;
}

std::vector<Vec2> star_points(Vec2 centre, float r, float a, int from, int to) {
  std::vector<Vec2> pts;
  for (int k = from; k <= to; ++k) {
    // The half step puts each corner midway between two tips. With a = 0 and k = 0 the angle is
    // -90 + 36 = -54 degrees, up and to the right.
    const float b = a - kPi / 2 + (static_cast<float>(k) + 0.5f) * 2 * kPi / 5;
    pts.push_back(centre + Vec2{std::cos(b), std::sin(b)} * (0.45f * r));
  }
  return pts;
}

std::vector<Vec2> fish_body_points(Vec2 at, Vec2 dir, float flip, float length, float height, int from, int to) {
  std::vector<Vec2> pts;
  for (int k = from; k <= to; ++k) {
    const float t = static_cast<float>(k) * 2 * kPi / 16;
    // Length and height are half-extents. Flip -1 swaps head and tail but leaves the cross axis
    // alone, so the eye and the fin stripe keep their sides.
    const float c = length * flip * std::cos(t), s = height * std::sin(t);
    pts.push_back({at.x + c * dir.y - s * dir.x, at.y + c * dir.x + s * dir.y});
  }
  return pts;
}

std::vector<Vec2> balloon_body_points(Vec2 centre, float tilt, float z, int from, int to) {
  std::vector<Vec2> pts;
  for (int k = from; k <= to; ++k) {
    const float t = static_cast<float>(k) * 2 * kPi / 28;
    pts.push_back(centre + turned({0.9f * z * std::cos(t), 1.05f * z * std::sin(t)}, tilt));
  }
  return pts;
}

void paint_fish(Painter& p, Color32 body, Color32 fin, Vec2 at, Vec2 dir, float flip, float length, float height) {
  // The components of dir are swapped for the length axis. The two axes are perpendicular for any
  // dir, but dir must have length 1 for the sizes to hold.
  const Vec2 along{dir.y, dir.x}, across{-dir.x, dir.y};
  const float lf = length * flip;
  p.convex_polygon(fish_body_points(at, dir, flip, length, height, 0, 16), body, {});
  p.convex_polygon({at - along * (0.8f * lf), at - along * (1.5f * lf) + across * height,
                    at - along * (1.5f * lf) - across * height},
                   body, {});
  p.line_segment(at - along * (0.4f * lf) + across * (0.4f * height), at + along * (0.5f * lf) + across * (0.4f * height),
                 {1.5f, fin});
  p.circle_filled(at + along * (0.6f * lf) - across * (0.25f * height), 1.6f, Color32::rgb(0, 0, 0));
}

void paint_balloon(Painter& p, Color32 colour, Vec2 centre, float z, float tilt, float strain) {
  p.convex_polygon(balloon_body_points(centre, tilt, z, 0, 27), colour, {});
  const Vec2 b = centre + turned({0, 1.05f * z}, tilt);
  // Only the knot's tip follows the tilt; its two lower corners are fixed offsets, so it stays
  // upright.
  p.convex_polygon({b, b + Vec2{-3, 4}, b + Vec2{3, 4}}, colour, {});
  p.circle_filled(centre + turned({-0.35f * z, -0.45f * z}, tilt), 0.18f * z, white_at(150 + 100 * strain));
  if (strain <= 0) return;
  const Color32 mark = white_at(200 * strain);
  // Three marks fan out above the balloon, straight up and 0.6 rad to either side, and ignore the
  // tilt. They grow with strain: at 0.5 each is 4 long.
  for (const Vec2 d : {Vec2{-std::sin(0.6f), -std::cos(0.6f)}, Vec2{0, -1}, Vec2{std::sin(0.6f), -std::cos(0.6f)}})
    p.line_segment(centre + d * (z + 4), centre + d * (z + 4 + 8 * strain), {1.5f, mark});
}

void paint_mallet(Painter& p, Vec2 q, float angle) {
  const auto at = [&](float x, float y) { return q + turned({x, y}, angle); };
  // The handle goes first so that the head covers its start. q is the centre of the head and the
  // pivot, so it stays put at any angle.
  p.line_segment(q, at(30, 30), {5, Color32::rgb(150, 105, 60)});
  p.convex_polygon({at(-16, -6), at(6, -16), at(16, 6), at(-6, 16)}, Color32::rgb(215, 60, 55),
                   {1.5f, Color32::rgb(120, 30, 30)});
  p.line_segment(at(-11, -11), at(11, 11), {1.5f, white_at(90)});
}

void paint_catch(Painter& p, uint8_t kind, float x, float y, float swing, float side) {
  const Vec2 c{x, y};
  // At swing 0 this is (1, 0), which makes the fish's length axis (0, 1), so it hangs vertically.
  // With side 1 the trout's eye lies 0.6 * 14 = 8.4 below the centre, with side -1 as far above.
  const Vec2 dir{std::sin(swing + kPi / 2), std::cos(swing + kPi / 2)};
  // Offsets of the boot and the can: turned with the swing, mirrored top to bottom on the other side.
  const auto at = [&](float ox, float oy) { return c + turned({ox, oy * side}, swing); };
  const auto box = [&](float x0, float y0, float x1, float y1, Color32 fill) {
    p.convex_polygon({at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, fill, {});
  };
  switch (kind) {
    case 1: paint_fish(p, Color32::rgb(120, 150, 90), Color32::rgb(230, 140, 140), c, dir, side, 14, 5.5f); break;
    case 2: paint_fish(p, Color32::rgb(230, 130, 100), Color32::rgb(250, 210, 190), c, dir, side, 18, 6.5f); break;
    case 3: {
      p.circle_filled(c, 10, Color32::rgb(230, 200, 90));
      // Ten spikes, 36 degrees apart, run from the body's edge at 10 out to 14. The swing does not
      // turn this fish; side only moves its eye.
      for (int k = 0; k < 10; ++k) {
        const float a = static_cast<float>(k) * 2 * kPi / 10;
        const Vec2 u{std::cos(a), std::sin(a)};
        p.line_segment(c + u * 10, c + u * 14, {1.5f, Color32::rgb(150, 120, 50)});
      }
      p.circle_filled({x + 4 * side, y - 3}, 1.8f, Color32::rgb(0, 0, 0));
      break;
    }
    case 4: paint_fish(p, Color32::rgb(250, 200, 40), Color32::rgb(255, 245, 180), c, dir, side, 16, 6.5f); break;
    case 5:
      // The two boxes overlap in one colour and merge into an L shape.
      box(-8, -6, 12, 6, Color32::rgb(110, 75, 45));
      box(-10, -6, -2, 16, Color32::rgb(110, 75, 45));
      break;
    case 6:
      box(-6, -8, 6, 8, Color32::rgb(170, 175, 180));
      p.line_segment(at(6, -4), at(-6, -4), {1.5f, Color32::rgb(200, 60, 60)});
      break;
    // Kind 0 and any number without a case of its own are drawn as the minnow.
    default: paint_fish(p, Color32::rgb(170, 190, 200), Color32::rgb(255, 255, 255), c, dir, side, 8, 3.5f); break;
  }
}

void paint_fishing_rock(Painter& p, const PointMapping& map, float x0, float x1, float y0, float yf, float f) {
  const float w = x1 - x0;
  // u is a fraction of the ledge width and d a distance in points below the top, so a wider ledge
  // stretches the rock sideways but never makes it taller.
  const auto at = [&](float u, float d) { return map({x0 + u * w, y0 + d}); };
  static constexpr float outline[9][2] = {{0, 250},    {0.02f, 70}, {0.1f, 28},  {0.24f, 6}, {0.42f, 0},
                                          {0.66f, 2},  {0.84f, 14}, {0.95f, 48}, {1, 250}};
  std::vector<Vec2> pts, far_side, near_side;
  for (const auto& o : outline) {
    pts.push_back(at(o[0], o[1]));
    if (o[0] >= 0.66f) far_side.push_back(at(o[0], o[1]));
    if (o[0] <= 0.24f) near_side.push_back(at(o[0], o[1]));
  }
  fill_path(p, pts, Color32::rgb(84, 80, 76), {1.5f, Color32::rgb(132, 126, 118)});
  const Color32 dark = Color32::rgb(98, 93, 88), light = Color32::rgb(160, 154, 144);
  if (far_side.size() > 2) fill_path(p, far_side, f > 0 ? dark : light);
  if (near_side.size() > 2) fill_path(p, near_side, f > 0 ? light : dark);
  const Stroke crack{1.3f, Color32::rgb(86, 82, 78)};
  p.line({at(0.35f, 30), at(0.42f, 70), at(0.38f, 105)}, crack);
  p.line({at(0.68f, 50), at(0.62f, 88)}, crack);
  const Color32 moss = Color32::rgb(96, 150, 70);
  p.ellipse(at(0.3f, 4), {14, 3.5f}, 0, moss, {});
  p.ellipse(at(0.5f, 1.5f), {18, 3.5f}, 0, moss, {});
  p.ellipse(at(0.7f, 4.5f), {12, 3.5f}, 0, moss, {});
  // The stones lie at the end that gets the light shade, x0 when f > 0. With x0 = 100 and f = 1
  // they are centred at 90, 80 and 106.
  const float xe = f > 0 ? x0 : x1;
  p.ellipse(map({xe - 10 * f, yf - 2.5f}), {5, 3}, 0, dark, {});
  p.ellipse(map({xe - 20 * f, yf - 1.75f}), {3.5f, 2.1f}, 0, dark, {});
  p.ellipse(map({xe + 6 * f, yf - 2}), {4, 2.4f}, 0, dark, {});
}

std::string capitalise_first(std::string_view text) { return base::capitalize_first(text); }

float bandit_target_x(const std::vector<BonkBandit>& bandits, float t1, float t2, float target, float start) {
  // Starting from `start` means a bandit must be strictly nearer than it to win, and on a tie the
  // earlier one stays. With target 500 and start 420, bandits at 560 and then 440 give 560.
  float best = start;
  for (const BonkBandit& b : bandits) {
    if (b.hit || b.out(t1) <= 0.2f) continue;
    // Being out is judged at t1 but the position is taken at t2. The 75 is half the 150-wide
    // character box. Hidden at 400, shown at 500, half out and facing 1 gives 400 + 50 + 75 + 3.5
    // = 528.5.
    const float x = b.hidden_pos.x + (b.shown_pos.x - b.hidden_pos.x) * b.out(t2) + 75 + 3.5f * b.facing;
    if (std::abs(x - target) < std::abs(best - target)) best = x;
  }
  return best;
}

}  // namespace zeppik::games
