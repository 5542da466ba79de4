/*
 * Draws each icon as strokes and fills on a 20 by 20 grid, fitted and centred in the caller's
 * rectangle. paint_icon works out the grid unit and the stroke width, puts them in a Grid with the
 * painter and the colour, and one case of its switch issues the shapes. The Grid helpers turn
 * design coordinates into screen points through `at`, so the cases hold plain grid numbers.
 * Nothing is kept between calls. The spinner arc stands apart: it works in screen units and takes
 * only the centre from its rectangle.
 */
#include "src/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zeppik::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// What one icon is drawn with: `o` is the screen position of grid point (0, 0), `u` the screen
// length of one grid unit, `w` the usual stroke width and `c` the one colour. `w` is already in
// screen units, so it must not be multiplied by `u` again. The painter is held by reference and
// has to outlive the Grid.
struct Grid {
  Painter& p;
  Vec2 o;
  float u;
  float w;
  Color32 c;

  Vec2 at(float x, float y) const { return {o.x + x * u, o.y + y * u}; }
  Stroke stroke(float width) const { return {width, c}; }
  // A NaN width fails the comparison too, so it is skipped like a zero or negative one. The filled
  // shapes do not ask this.
  bool draws(float width) const { return width > 0 && c.a != 0; }

  std::vector<Vec2> pts(std::initializer_list<std::pair<float, float>> l) const {
    std::vector<Vec2> v;
    v.reserve(l.size());
    for (auto [x, y] : l) v.push_back(at(x, y));
    return v;
  }
  // A negative width, the default, stands for the icon's own stroke width; a given one is in
  // screen units. The ends are not joined, so an outline that must close repeats its first point.
  void open(std::vector<Vec2> v, float width = -1) const {
    const float sw = width < 0 ? w : width;
    if (draws(sw)) p.line(std::move(v), stroke(sw));
  }
  void closed(std::vector<Vec2> v) const {
    if (draws(w)) p.add(PathShape{std::move(v), true, Color32::transparent(), stroke(w)});
  }
  void filled(std::vector<Vec2> v) const { p.add(PathShape{std::move(v), true, c, {}}); }
  void seg(float x0, float y0, float x1, float y1) const {
    if (draws(w)) p.line_segment(at(x0, y0), at(x1, y1), stroke(w));
  }
  void ring(float x, float y, float r) const {
    if (draws(w)) p.circle_stroke(at(x, y), r * u, stroke(w));
  }
  void dot(float x, float y, float r) const { p.circle_filled(at(x, y), r * u, c); }
  // The corner radius in whole screen units, held between 0 and 255: k = 3 at u = 1.2 gives 3.6,
  // rounded to 4.
  float radius(float k) const {
    const float v = std::round(k * u);
    return std::clamp(v, 0.0f, 255.0f);
  }
  void round_rect(float x0, float y0, float x1, float y1, float k) const {
    if (draws(w)) p.rect_stroke(at(x0, y0), at(x1, y1), radius(k), stroke(w));
  }
  void round_rect_filled(float x0, float y0, float x1, float y1, float k) const {
    p.rect_filled(at(x0, y0), at(x1, y1), radius(k), c);
  }
  // Grid-space arc, 17 points, appended to `v`.
  void arc(std::vector<Vec2>& v, float cx, float cy, float r, float a0, float a1) const {
    // Both ends are included, hence 17 points for 16 steps. y grows downwards, so growing angles
    // turn clockwise: pi to 2 pi runs from the left over the top to the right.
    for (int i = 0; i <= 16; ++i) {
      const float t = a0 + (a1 - a0) * static_cast<float>(i) / 16.0f;
      v.push_back(at(cx + r * std::cos(t), cy + r * std::sin(t)));
    }
  }
  std::vector<Vec2> arc(float cx, float cy, float r, float a0, float a1) const {
    std::vector<Vec2> v;
    v.reserve(17);
    arc(v, cx, cy, r, a0, a1);
    return v;
  }
  std::vector<Vec2> star4(float cx, float cy, float R) const {
    std::vector<Vec2> v;
    // Eight corners 45 degrees apart, starting straight up, alternate between R and 0.32 R: for R
    // = 6 the tips lie at 6 and the notches at 1.92.
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4 - kPi / 2;
      const float r = (i % 2 == 0) ? R : 0.32f * R;
      v.push_back(at(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return v;
  }
  std::vector<Vec2> steam(float x) const {
    std::vector<Vec2> v;
    // Seven points climb from y = 6.5 to 2.3 while the sine sways them up to 0.9 units either side
    // of x.
    for (int i = 0; i <= 6; ++i) v.push_back(at(x + 0.9f * std::sin(1.1f * i), 6.5f - 0.7f * i));
    return v;
  }
  void speaker_body() const { filled(pts({{3, 7.5f}, {6, 7.5f}, {10, 4}, {10, 16}, {6, 12.5f}, {3, 12.5f}})); }
  void lock_body() const { round_rect_filled(4.5f, 9, 15.5f, 17, 2); }
};

}  // namespace

float icon_unit(Rect r) {
  // The shorter side sets the unit, so the icon keeps its proportions: 40 by 24 gives 24 / 20 =
  // 1.2.
  const float m = std::min(r.width(), r.height());
  return (std::isnan(m) ? r.width() : m) / 20.0f;
}

// Small icons keep a visible line: below a unit of 0.8 the width stays at 1.28, while a unit of 1
// gives 1.6.
float icon_stroke_width(float unit) { return 1.6f * std::max(unit, 0.8f); }

void paint_icon(Painter& painter, Rect r, IconKind kind, Color32 colour) {
  const float u = icon_unit(r);
  const Vec2 c = r.centre();
  // Going back 10 units from the centre puts the grid in the middle of the longer side: a 40 by 20
  // rectangle at (0, 0) has u = 1 and its origin at (10, 0).
  const Grid g{painter, {c.x - 10 * u, c.y - 10 * u}, u, icon_stroke_width(u), colour};
  switch (kind) {
    case IconKind::house:
      g.closed(g.pts({{3.5f, 9.5f}, {10, 3.8f}, {16.5f, 9.5f}, {16.5f, 16.5f}, {3.5f, 16.5f}}));
      g.open(g.pts({{8.3f, 16.5f}, {8.3f, 12}, {11.7f, 12}, {11.7f, 16.5f}}));
      break;
    case IconKind::speech: {
      // The bubble starts at about 112 degrees and goes nearly all the way round to its lowest
      // point, (10, 16). The gap left there is closed by the tail's tip and a line back to the
      // first point.
      auto v = g.arc(10, 9, 7, 1.9478f, 7.8540f);
      v.push_back(g.at(4.2f, 16.5f));
      v.push_back(v.front());
      g.open(std::move(v));
      break;
    }
    case IconKind::sparkles:
      g.closed(g.star4(8.5f, 9, 6));
      g.closed(g.star4(15.5f, 15, 2.6f));
      break;
    case IconKind::checkbox:
      g.round_rect(3.5f, 3.5f, 16.5f, 16.5f, 3);
      g.open(g.pts({{6.5f, 10.2f}, {9, 12.8f}, {13.8f, 7.4f}}));
      break;
    case IconKind::shirt:
      g.closed(g.pts({{7, 3.5f}, {10, 5.2f}, {13, 3.5f}, {17, 6}, {15.3f, 9}, {13.6f, 8.2f}, {13.6f, 16.5f},
                      {6.4f, 16.5f}, {6.4f, 8.2f}, {4.7f, 9}, {3, 6}}));
      break;
    case IconKind::gear: {
      std::vector<Vec2> v;
      for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) * kPi / 16;
        // Points go in pairs, two on the outer radius and two on the inner, so each tooth takes
        // four and the 32 points make eight teeth.
        const float rr = ((i / 2) % 2 == 0) ? 7.2f : 5.6f;
        v.push_back(g.at(10 + rr * std::cos(a), 10 + rr * std::sin(a)));
      }
      g.closed(std::move(v));
      g.ring(10, 10, 2.4f);
      break;
    }
    case IconKind::help:
      g.ring(10, 10, 7.5f);
      g.open(g.arc(10, 8.2f, 2.4f, 3.29867f, 7.38274f));
      g.seg(10, 10.6f, 10, 11.8f);
      g.dot(10, 14.2f, 0.95f);
      break;
    case IconKind::person:
      g.ring(10, 6.8f, 3.4f);
      g.open(g.arc(10, 17.8f, 6.8f, -2.98451f, -0.15708f));
      break;
    case IconKind::speaker:
      g.speaker_body();
      g.open(g.arc(10.5f, 10, 3.2f, -0.85f, 0.85f));
      g.open(g.arc(10.5f, 10, 6.2f, -0.85f, 0.85f));
      break;
    case IconKind::speaker_muted:
      g.speaker_body();
      g.seg(12.5f, 7.5f, 17.5f, 12.5f);
      g.seg(12.5f, 12.5f, 17.5f, 7.5f);
      break;
    case IconKind::controller:
      g.round_rect(2.5f, 6, 17.5f, 14.5f, 4.2f);
      g.seg(5, 10.2f, 8.6f, 10.2f);
      g.seg(6.8f, 8.4f, 6.8f, 12);
      g.dot(12.8f, 11.2f, 1.05f);
      g.dot(14.8f, 9, 1.05f);
      break;
    case IconKind::cup:
      g.open(g.pts({{4.5f, 8.5f}, {4.5f, 14}, {5.5f, 16}, {11.5f, 16}, {12.5f, 14}, {12.5f, 8.5f}, {4.5f, 8.5f}}));
      g.open(g.arc(12.5f, 11.2f, 2.4f, -kPi / 2, kPi / 2));
      // The steam's width scales with the unit and has no lower limit, unlike the outline's: at u
      // = 0.5 it is 0.6 against 1.28.
      g.open(g.steam(6.8f), 1.2f * u);
      g.open(g.steam(10), 1.2f * u);
      break;
    case IconKind::arrow_up:
      g.seg(10, 15.5f, 10, 4.8f);
      g.open(g.pts({{5.6f, 9}, {10, 4.6f}, {14.4f, 9}}));
      break;
    case IconKind::heart: {
      std::vector<Vec2> v;
      // The left lobe must come first: its arc ends near the middle, where the right lobe's
      // begins, and the outline then runs down to the point at (10, 16) and closes.
      g.arc(v, 7.2f, 7.8f, 3.3f, 0.8f * kPi, 2 * kPi);
      g.arc(v, 12.8f, 7.8f, 3.3f, kPi, 2.2f * kPi);
      v.push_back(g.at(10, 16));
      g.closed(std::move(v));
      break;
    }
    case IconKind::briefcase:
      g.round_rect(3, 6.5f, 17, 16, 2.5f);
      g.open(g.pts({{7.5f, 6.5f}, {7.5f, 4}, {12.5f, 4}, {12.5f, 6.5f}}));
      g.seg(3, 10.5f, 17, 10.5f);
      break;
    case IconKind::star:
      // The ten corners alternate between radii 7.4 and 3.2 around (10, 10.6), starting at the
      // top.
      g.closed(g.pts({{10, 3.2f},
                      {11.88091f, 8.01115f},
                      {17.03782f, 8.31327f},
                      {13.04338f, 11.58885f},
                      {14.34961f, 16.58673f},
                      {10, 13.8f},
                      {5.65039f, 16.58673f},
                      {6.95662f, 11.58885f},
                      {2.96218f, 8.31327f},
                      {8.11909f, 8.01115f}}));
      break;
    case IconKind::stop:
      g.round_rect_filled(5, 5, 15, 15, 2);
      break;
    case IconKind::pencil:
      g.closed(g.pts({{4, 16}, {4.6f, 12.6f}, {13.2f, 4}, {16, 6.8f}, {7.4f, 15.4f}}));
      g.seg(11.4f, 5.8f, 14.2f, 8.6f);
      break;
    case IconKind::cross:
      g.seg(5.5f, 5.5f, 14.5f, 14.5f);
      g.seg(5.5f, 14.5f, 14.5f, 5.5f);
      break;
    case IconKind::lock_shut:
      g.lock_body();
      g.open(g.arc(10, 9, 4, kPi, 2 * kPi));
      g.seg(6, 9, 6, 8);
      g.seg(14, 9, 14, 8);
      break;
    case IconKind::lock_open:
      g.lock_body();
      // Both ends of the shackle stop above the body's top edge at y = 9, and its centre is moved
      // right from 10 to 13, which sets it apart from the shut lock.
      g.open(g.arc(13, 7.5f, 3.6f, 3.29867f, 2 * kPi));
      break;
    case IconKind::alarm_bell: {
      std::vector<Vec2> v = g.pts({{3.6f, 15}, {4.8f, 14}});
      // The dome is added between the left and right rim points, so the order here is the order of
      // the outline.
      g.arc(v, 10, 8.6f, 5.2f, kPi, 2 * kPi);
      for (Vec2 q : g.pts({{15.2f, 14}, {16.4f, 15}, {3.6f, 15}})) v.push_back(q);
      g.open(std::move(v));
      g.open(g.arc(10, 15.6f, 1.9f, 0, kPi));
      g.seg(10, 3.4f, 10, 2.4f);
      break;
    }
    case IconKind::mic: {
      std::vector<Vec2> v;
      // Two half circles, one over the top and one under the bottom; the lines joining their ends
      // become the straight sides.
      g.arc(v, 10, 6, 2.8f, kPi, 2 * kPi);
      g.arc(v, 10, 9.6f, 2.8f, 0, kPi);
      v.push_back(v.front());
      g.open(std::move(v));
      g.open(g.arc(10, 9.6f, 5.2f, 0, kPi));
      g.seg(10, 14.8f, 10, 17.2f);
      g.seg(7.2f, 17.2f, 12.8f, 17.2f);
      break;
    }
    case IconKind::bolt:
      g.closed(g.pts({{11.6f, 2.6f}, {5.2f, 11.2f}, {9.6f, 11.2f}, {8.4f, 17.4f}, {14.8f, 8.8f}, {10.4f, 8.8f}}));
      break;
  }
}

void paint_spinner_arc(Painter& painter, Rect r, float start, Color32 colour, float width) {
  const Vec2 c = r.centre();
  std::vector<Vec2> v;
  v.reserve(21);
  // Twenty steps of 0.22 cover 4.4 radians, about 252 degrees, which leaves a gap. The arc turns
  // when the caller changes `start` between frames.
  for (int i = 0; i < 21; ++i) {
    const float a = start + 0.22f * static_cast<float>(i);
    v.push_back({c.x + 7 * std::cos(a), c.y + 7 * std::sin(a)});
  }
  if (width > 0 && colour.a != 0) painter.line(std::move(v), {width, colour});
}

}  // namespace zeppik::ui
