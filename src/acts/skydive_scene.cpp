// The Skydiving scene: the target, the biplane with its rope ladder, the canopies, the particles and the banner,
// painted in each stage window from the show's state. Positions are global points moved by the window's origin.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/mathx.h"
#include "src/acts/kit/stage_paint.h"
#include "src/acts/skydive.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float smoothstep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::rgb(r, g, b); }

void paint_plane(const StagePainter& sp, float px, float py, float d, float t) {
  Painter& p = sp.painter;
  auto at = [&](float dx, float dy) { return sp.local({px + dx * d, py + dy}); };
  auto poly = [&](std::initializer_list<std::pair<float, float>> pts, Color32 c) {
    std::vector<Vec2> v;
    for (auto [x, y] : pts) v.push_back({px + x * d, py + y});
    fill_polygon(sp, v, c);
  };
  const Color32 red = rgb(200, 56, 60), white = rgb(244, 244, 248), under = rgb(206, 208, 218);
  // Landing gear.
  for (float wx : {20.0f, -8.0f}) {
    p.line_segment(at(wx * 0.6f, 6), at(wx, 18.5f), Stroke{2, rgb(70, 70, 70)});
    p.circle_filled(at(wx, 18.5f), 3.6f, rgb(45, 45, 45));
    p.circle_filled(at(wx, 18.5f), 1.4f, rgb(150, 150, 150));
  }
  poly({{-40, 4}, {36, 4}, {30, 9}, {-30, 8}}, red);
  p.ellipse(at(-52, -2), {10, 2.4f}, 0, under, Stroke{});
  poly({{-58, -3}, {-40, -7}, {20, -9}, {46, -6}, {52, 0}, {46, 5}, {20, 7}, {-40, 4}, {-58, 0}}, white);
  poly({{-14, 6}, {30, 6}, {34, 9}, {30, 11}, {-14, 11}, {-18, 9}, {-16, 7}, {-14, 6}}, under);
  poly({{-50, -1}, {40, -3}, {40, -1}, {-50, 1}}, red);
  poly({{-58, -3}, {-52, -18}, {-46, -18}, {-44, -6}, {-52, -3}}, red);
  for (float wx : {4.0f, 14.0f, 24.0f})
    poly({{wx, -7}, {wx + 7, -7}, {wx + 7, -2}, {wx, -2}}, rgb(120, 175, 232));
  for (float sx : {-14.0f, 24.0f}) p.line_segment(at(sx, -20), at(sx + 2, 6), Stroke{1.6f, rgb(90, 90, 90)});
  p.ellipse(at(6, -20.5f), {34, 2.2f}, 0, under, Stroke{});
  p.ellipse(at(6, -22), {34, 4}, 0, white, Stroke{});
  p.line_segment(at(36, -20), at(38, -6), Stroke{3, red});
  p.ellipse(at(57, 0), {2.5f, 14 * std::max(std::fabs(std::sin(40 * t)), 0.6f)}, 0,
            Color32::from_rgba_unmultiplied(30, 30, 35, 110), Stroke{});
  p.circle_filled(at(57, 0), 2.6f, rgb(90, 90, 90));
}

void paint_ladder(const StagePainter& sp, float px, float py, float d, float t) {
  const Vec2 top{px - 10 * d, py + 10};
  const float len = 150, swing = 6 * std::sin(2 * t);
  const Stroke rope{1.5f, rgb(150, 120, 80)};
  for (float side : {-7.0f, 7.0f}) {
    std::vector<Vec2> pts;
    for (int k = 0; k <= 6; ++k) {
      const float f = static_cast<float>(k) / 6;
      pts.push_back(sp.local({top.x + side + swing * f, top.y + len * f}));
    }
    sp.painter.line(std::move(pts), rope);
  }
  for (int k = 1; k <= 8; ++k) {
    const float y = 18.75f * static_cast<float>(k), f = y / len;
    sp.painter.line_segment(sp.local({top.x - 7 + swing * f, top.y + y}), sp.local({top.x + 7 + swing * f, top.y + y}), rope);
  }
}

}  // namespace

void paint_skydive(const StagePainter& sp, const SkydiveState& s, float now, Vec2 box) {
  if (!s.active) return;
  Painter& p = sp.painter;
  const float box_x = box.x, box_y = box.y;
  const float f_in = std::clamp((now - s.start_time) / 0.9f, 0.0f, 1.0f);
  const float f_out = s.ending ? 1 - std::clamp((now - s.end_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  const float f = smoothstep(std::min(f_in, f_out));
  const float t = now;

  // 1. The target.
  const Vec2 target = sp.local({s.bullseye_x, s.landing_floor - 2});
  p.ellipse(target, {80 * f, 7 * f}, 0, rgb(220, 50, 50), Stroke{});
  p.ellipse(target, {54 * f, 7 * f}, 0, rgb(255, 255, 255), Stroke{});
  p.ellipse(target, {28 * f, 7 * f}, 0, rgb(220, 50, 50), Stroke{});
  // 2 and 3. The plane and, until the character is aboard, its ladder.
  paint_plane(sp, s.plane_x, s.plane_y, s.direction, t);
  if (s.phase <= 1) paint_ladder(sp, s.plane_x, s.plane_y, s.direction, t);
  // 4. The canopy over the character.
  if (s.phase >= 4 && s.phase <= 6 && s.openness > 0) {
    const float angle = s.phase == 5 ? 0.5f * std::sin(6 * t) : s.vx * 0.002f;
    const Color32 a = s.reserve ? rgb(60, 120, 220) : rgb(230, 60, 60);
    const Color32 b = s.reserve ? rgb(255, 255, 255) : rgb(250, 220, 60);
    paint_parachute(sp, a, b, {box_x + 75, box_y + 60}, s.openness, angle);
  }
  // 5. The canopy cut away drifts off for 6 seconds.
  if (s.cut_away) {
    const float c = now - s.cut_time;
    if (c >= 0 && c < 6)
      paint_parachute(sp, rgb(230, 60, 60), rgb(250, 220, 60), {s.cut_x + 30 * c + s.drift * c, s.cut_y - 60 * c},
                      0.25f, 0.8f * std::sin(3 * t));
  }
  // 6. Dust and confetti.
  paint_particles(s.particles, sp, now);
  // 7. The banner beside the target while the show is on, on the side the jumper does not aim for when the row has
  // room there: the parachutist comes down over the target and lands on it, so a banner above it would sit behind
  // the character.
  if (!s.ending && f > 0.6f) {
    const std::string title = "Skydiving: land on the bullseye";
    const std::string sub = s.score_shown ? "Score " + std::to_string(s.score) : std::string();
    const float half_w = (std::max(sp.text_width(title, 13), sub.empty() ? 0.0f : sp.text_width(sub, 16)) + 26) / 2;
    float side = s.aim_error > 0 ? -1.0f : 1.0f;
    if (s.bullseye_x + side * (110 + 2 * half_w) < s.row_left || s.bullseye_x + side * (110 + 2 * half_w) > s.row_right)
      side = -side;
    // On the side the jumper aims for, the banner keeps clear of where it lands.
    const float gap = 110 + (side * s.aim_error > 0 ? std::fabs(s.aim_error) : 0.0f);
    const float x = clamp_safe(s.bullseye_x + side * (gap + half_w), s.row_left + half_w + 10, s.row_right - half_w - 10);
    paint_title_banner(sp, title, sub, {x, s.landing_floor - 40});
  }
  (void)kPi;
}

}  // namespace zeppik::acts
