/*
 * Computes flight paths, crack lines, aim and scores as plain values, and paints the eagle from an
 * EagleLook. The stone is stepped at a fixed 1/60 s and the crack pattern draws its numbers in a
 * fixed order, so equal inputs and draws give equal results. The eagle's parts are placed through
 * one frame that mirrors, scales and pitches body offsets, with eagle_pitch and eagle_wing_lift
 * supplying the pose. The cannon's aim solves a parabola under the same 1800 points per second
 * squared that pulls the stone down.
 */
#include "src/acts/kit/throw_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/mathx.h"
#include "shell/particles.h"

namespace zeppik::acts {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTau = 2 * kPi;
Vec2 polar(float a) { return {std::cos(a), std::sin(a)}; }
}  // namespace

StonePath simulate_stone_throw(const std::vector<ScreenRect>& row, uint32_t max_bounces, Vec2 start, Vec2 v) {
  StonePath out;
  out.points.push_back(start);
  if (row.empty()) return out;
  const float left_wall = row.front().left + 5, right_wall = row.back().right - 5;
  constexpr float dt = 1.0f / 60;
  float x = start.x, y = start.y, vx = v.x, vy = v.y, time = 0;
  uint32_t bounces = 0;
  // 360 steps are six seconds; counting steps keeps the float sum of the time from adding a 361st.
  for (int step = 1; step <= 360; ++step) {
    time = static_cast<float>(step) * dt;
    // 30 per step at 60 steps a second is a gravity of 1800 points per second squared.
    vy += 30;
    x += vx * dt;
    // The direction test lets a stone that starts beyond a wall fly inwards instead of being
    // turned back out. Wall hits do not count towards max_bounces.
    if ((vx < 0 && x < left_wall) || (vx > 0 && x > right_wall)) {
      vx = -0.8f * vx;
      out.events.push_back({time, 1});
      x = clamp_safe(x, left_wall, right_wall);
    }
    y += vy * dt;
    for (const ScreenRect& d : row) {
      // The right edge is excluded, so a stone on the border of two adjoining displays uses one
      // floor only. Where no display spans x there is no floor and the stone keeps falling.
      if (d.left <= x && x < d.right) {
        const float floor = d.usable_bottom - 10;
        if (y > floor && vy > 0) {
          // A landing at 900 leaves at 540 upwards, which reaches 540² / 3600 = 81 points.
          vy = -0.6f * vy;
          vx = 0.86f * vx;
          out.events.push_back({time, 0});
          y = floor;
          ++bounces;
        }
        break;
      }
    }
    out.points.push_back({x, y});
    // Tested after the point is stored, so the path ends on the floor at the last bounce. With
    // max_bounces 0 it still holds the start and one step.
    if (bounces >= max_bounces) break;
  }
  return out;
}

std::vector<CrackSegment> build_crack_pattern(const RandomSource& r, Vec2 c) {
  std::vector<CrackSegment> out;
  auto seg = [&out](Vec2 a, Vec2 b, float w) { out.push_back({a.x, a.y, b.x, b.y, w}); };
  std::vector<std::array<Vec2, 7>> rays;
  for (int m = 0; m < 11; ++m) {
    // Rays are 0.571 radians apart and each shifts by at most 0.2, so their base directions keep
    // their order round the circle.
    const float a = static_cast<float>(m) / 11 * kTau + (r() - 0.5f) * 0.4f;
    const float len = 140 + 260 * r();
    std::array<Vec2, 7> v{};
    v[0] = c;
    for (int k = 1; k <= 6; ++k) {
      // Each knot strays from the ray's base direction by itself, up to 0.175 radians, which makes
      // the ray jagged. Widths taper from 1.95 to 0.7.
      v[k] = c + polar(a + (r() - 0.5f) * 0.35f) * (len * static_cast<float>(k) / 6);
      seg(v[k - 1], v[k], 2.2f - 0.25f * static_cast<float>(k));
      // This draw is taken at each knot, and two more follow only when a side crack grows, so
      // adding or moving a draw changes the rest of the pattern.
      if (r() < 0.3f) {
        const float dir = a + (r() - 0.5f) * 1.6f;
        const float l = 20 + 40 * r();
        seg(v[k], v[k] + polar(dir) * l, 1.0f);
      }
    }
    rays.push_back(v);
  }
  for (int ring : {1, 2, 4}) {
    for (std::size_t m = 0; m < rays.size(); ++m) {
      if (!(r() < 0.85f)) continue;
      // Links the same knot of neighbouring rays, and the remainder joins the last ray to the
      // first.
      const Vec2 a = rays[m][ring], b = rays[(m + 1) % rays.size()][ring];
      const Vec2 d = b - a;
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      // Two knots at the same spot have no direction between them, so the zero vector is kept
      // instead of dividing by zero.
      const Vec2 n = len > 0 ? Vec2{d.y, -d.x} * (1 / len) : Vec2{d.y, -d.x};
      const Vec2 k = a + d * 0.5f + n * ((r() - 0.5f) * 12);
      seg(a, k, 1.3f);
      seg(k, b, 1.3f);
    }
  }
  for (int i = 0; i < 10; ++i) {
    const float f = kTau * r();
    const float rho = 12 * r() + 6;
    seg(c + polar(f) * rho, c + polar(f + 0.5f) * (rho + 4), 1.5f);
  }
  return out;
}

std::vector<Vec2> arc_points(Vec2 centre, float stretch, float scale, float angle, int first, int last) {
  std::vector<Vec2> out;
  // Besides giving an empty result, this keeps a negative count from becoming a huge size in
  // reserve.
  if (last <= first) return out;
  out.reserve(static_cast<std::size_t>(last - first));
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int i = first; i < last; ++i) {
    const float phi = kTau * static_cast<float>(i) / 16;
    const float x = 27 * stretch * scale * std::cos(phi), y = 11 * scale * std::sin(phi);
    out.push_back({centre.x + x * ca - y * sa, centre.y + y * ca + x * sa});
  }
  return out;
}

// ---- the eagle ----

namespace {

constexpr Color32 kEagleBrown = Color32::rgb(92, 58, 32);
constexpr Color32 kEagleFar = Color32::rgb(64, 40, 22);
constexpr Color32 kEagleWhite = Color32::rgb(246, 244, 236);
constexpr Color32 kEagleYellow = Color32::rgb(245, 188, 40);

// Offsets from the body centre (x forward along the facing, y down) into window points.
struct EagleFrame {
  Vec2 centre;
  float facing, scale, c, s;
  explicit EagleFrame(const EagleLook& e)
      : centre{e.x, e.y}, facing(e.facing), scale(e.scale), c(std::cos(eagle_pitch(e))), s(std::sin(eagle_pitch(e))) {}
  Vec2 operator()(float dx, float dy) const {
    // The mirroring comes before the turn, and the pitch already carries the facing's sign, so a
    // dive lowers the beak whichever way the eagle faces.
    const float x = dx * facing * scale, y = dy * scale;
    return {centre.x + x * c - y * s, centre.y + y * c + x * s};
  }
};

}  // namespace

float eagle_pitch(const EagleLook& e) {
  // The added 300 avoids a division by zero and softens the pitch at low speed: vx 300 and vy 300
  // give 0.5.
  return clamp_safe(e.vy / (std::abs(e.vx) + 300), -0.5f, 0.6f) * e.facing;
}

float eagle_wing_lift(const EagleLook& e, int near_wing) {
  return 78 * std::sin(e.flap) * (near_wing ? 1.0f : 0.8f) * e.scale;
}

void paint_eagle_wing(Painter& p, const EagleLook& e, int near_wing) {
  const EagleFrame f(e);
  // The lift comes back scaled and the frame scales again, so the scale is divided out here. The
  // floor keeps a zero scale from dividing by zero.
  const float lift = eagle_wing_lift(e, near_wing) / std::max(e.scale, 1e-6f);
  const Color32 col = near_wing ? kEagleBrown : kEagleFar;
  const float back = near_wing ? 0.0f : 4.0f;  // the far wing sits a little behind the near one
  // Shoulder, leading edge, tip, trailing edge, root.
  const Vec2 shoulder = f(10 - back, -5), lead = f(-2 - back, -8 - 0.55f * lift), tip = f(-22 - back, -6 - lift),
             trail = f(-34 - back, -1 - 0.7f * lift), root = f(-16 - back, 3);
  p.convex_polygon({shoulder, lead, tip, trail, root}, col, {});
  // The primaries: three feather fingers spread out of the wing tip.
  for (int k = 0; k < 3; ++k) {
    const float t = static_cast<float>(k) - 1;
    const Vec2 from = f(-20 - back - 4 * t, -6 - (0.92f - 0.06f * t) * lift);
    const Vec2 to = f(-26 - back - 6 * t, -6 - (1.08f - 0.1f * t) * lift - 4 * (lift >= 0 ? 1.0f : -1.0f));
    p.line_segment(from, to, {2.5f * e.scale, col});
  }
}

void paint_eagle(Painter& p, const EagleLook& e) {
  const EagleFrame f(e);
  // Painted from back to front: the far wing lies behind the body and the near wing, painted last,
  // covers it.
  paint_eagle_wing(p, e, 0);
  p.convex_polygon({f(-22, -3), f(-48, -9), f(-50, 6), f(-22, 5)}, kEagleWhite, {});
  // The ellipse is the same when mirrored, so it needs the pitch but not the facing.
  p.convex_polygon(arc_points({e.x, e.y}, 1, e.scale, eagle_pitch(e), 0, 16), kEagleBrown, {});
  p.circle_filled(f(26, -9), 9.5f * e.scale, kEagleWhite);
  p.convex_polygon({f(32, -13), f(41, -11), f(43, -5), f(33, -6)}, kEagleYellow, {});
  p.circle_filled(f(29, -11), 1.8f * e.scale, Color32::rgb(0, 0, 0));
  p.line_segment(f(26, -14), f(32, -13.5f), {1.5f * e.scale, Color32::rgb(200, 195, 185)});
  if (e.carrying) {
    const float reach = 60 + std::sin(2 * e.time);
    for (float hx : {-5.0f, 5.0f}) {
      const Vec2 hip = f(hx, 6), foot = f(hx - 1, reach);
      p.line_segment(hip, foot, {4 * e.scale, kEagleBrown});
      p.line_segment(f(hx - 5, reach), f(hx + 4, reach), {3 * e.scale, kEagleYellow});
      for (float spread : {-4.0f, 0.0f, 4.0f})
        p.line_segment(f(hx + spread, reach), f(hx + spread * 1.3f, reach + 5), {1.5f * e.scale, Color32::rgb(40, 35, 30)});
    }
  }
  paint_eagle_wing(p, e, 1);
}

std::vector<FeatherOffset> collect_eagle_points(uint64_t& rng, uint32_t n) {
  std::vector<FeatherOffset> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const float r1 = next_uniform(rng), r2 = next_uniform(rng), r3 = next_uniform(rng);
    out.push_back({-120 + 240 * r1, -160 + 140 * r2, 6 * r3});
  }
  return out;
}

// ---- the cannon ----

CannonAim aim_cannon_at(float cannon_ground, float top, float pivot_x, float facing, Vec2 target) {
  const float h = std::max(cannon_ground - 48 - top - 120, 150.0f);
  // A parabola with apex h over a distance d leaves at a slope of 4h / d: 300 over 1200 gives
  // slope 1, about 0.785 radians.
  const float angle =
      clamp_safe(std::atan(4 * std::min(h, 700.0f) / std::max(std::abs(target.x - pivot_x), 100.0f)), 0.35f, 1.2f);
  const float ca = std::cos(angle), sa = std::sin(angle);
  const float dx = std::abs(target.x - (pivot_x + 95 * ca * facing));
  // How far the aim point, 65 above the target, lies above the muzzle; it is negative when the
  // point is lower.
  const float drop = (cannon_ground - 48 - 95 * sa) - (target.y - 65);
  // Solves the parabola for the speed: at 45 degrees, dx 1000 and drop 0 it is the root of
  // 1,800,000, about 1342. The lower limit of 1 keeps the root finite when the barrel's line
  // passes below the aim point.
  const float speed = std::sqrt(1800 * dx * dx / std::max(2 * ca * ca * (dx * std::tan(angle) - drop), 1.0f));
  return {angle, speed};
}

uint32_t net_score(float off) {
  // A catch 40 off gives 10 - 4.44 = 5.56, so 6; from 81 off outwards the score stays 1.
  return sat_cast<uint32_t>(clamp_safe(std::round(10 - std::abs(off) / 9), 1.0f, 10.0f));
}

}  // namespace zeppik::acts
