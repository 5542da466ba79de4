/*
 * Draws the moving pictures of the homes and the beach as painter shapes. draw_home_scene wraps
 * the painter and the map in a Draw and picks one scene function by registry index; that function
 * gives its shapes in scene points, from back to front. The hut, tower and balloon call
 * in.character midway, so that their front parts cover the figure. Home sways take the rest
 * cycle's time and rates from cyc, while the bench's bird runs on in.t, which
 * scene_moves_on_run_clock reports. draw_beach_scene does its own placing and mirroring and runs
 * on in.t and in.since.
 */
#include "src/modes/homes/scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "src/figure/rest_cycle.h"
#include "src/modes/homes/registry.h"

namespace zeppik::homes {

namespace {

constexpr float kPi = 3.14159265358979f;

// The harmonic of the rest cycle nearest to a rate (radians a second), at least its first: the scenes' sways run
// on the rest cycle's time, so a scene comes back to the same pictures every cycle.
float cyc(float rate) {
  // A rate under half the first harmonic would round to 0, so the lower bound keeps slow sways on
  // a real harmonic. The price is that a sway runs at a rate near the one asked for, not exactly
  // at it.
  const long n = std::max(1L, std::lround(rate / figure::rest_harmonic(1)));
  return figure::rest_harmonic(static_cast<int>(n));
}

float sm(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
// Floor, not truncation, so the result is in [0, 1) for negative input too: -0.25 gives 0.75.
float frac(float x) { return x - std::floor(x); }

// The colour is 0xRRGGBB and the byte casts pick out one channel each. Alpha is a fraction here
// and a 0 to 255 byte in hexa, so the two are not interchangeable. The clamp comes before the cast
// because a float outside the byte's range must not be converted; 0.5 becomes 127.
Color32 hex(uint32_t c, float alpha = 1) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  return Color32::from_rgba_unmultiplied(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                         static_cast<uint8_t>(c), static_cast<uint8_t>(255 * a));
}
Color32 hexa(uint32_t c, uint8_t alpha) {
  return Color32::from_rgba_unmultiplied(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                         static_cast<uint8_t>(c), alpha);
}

// Shapes in scene points, mapped to window points as they are added.
struct Draw {
  // Both members are references, so a Draw must not outlive the call whose painter and map it was
  // made from.
  Painter& p;
  const SceneMap& m;
  Vec2 P(float x, float y) const { return m(x, y); }
  // Only the end points go through the map. Widths here, like the radii and text sizes below,
  // reach the painter unchanged.
  void seg(float x0, float y0, float x1, float y1, float w, Color32 c) {
    if (c.a == 0) return;
    p.line_segment(P(x0, y0), P(x1, y1), Stroke{w, c});
  }
  void rect(float x0, float y0, float x1, float y1, float r, Color32 fill, Stroke st = {}) {
    // A map that mirrors x swaps the left and right corners, so the smaller and larger values are
    // sorted out again before the rectangle is built.
    const Vec2 a = P(x0, y0), b = P(x1, y1);
    p.add(RectShape{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}, r, fill, st});
  }
  void circle(float x, float y, float r, Color32 c) {
    if (c.a == 0) return;
    p.circle_filled(P(x, y), r, c);
  }
  void ellipse(float x, float y, float rx, float ry, Color32 fill, Stroke st = {}) {
    p.ellipse(P(x, y), {rx, ry}, 0, fill, st);
  }
  void path(const std::vector<Vec2>& pts, bool closed, Color32 fill, Stroke st = {}) {
    std::vector<Vec2> q;
    q.reserve(pts.size());
    for (auto v : pts) q.push_back(P(v.x, v.y));
    p.add(PathShape{std::move(q), closed, fill, st});
  }
  void text(float x, float y, const std::string& s, float size, Color32 c) {
    // Only the centre point is mapped, so letters stay readable in a mirrored scene.
    p.text(P(x, y), TextAlign::CenterCenter, s, size, c);
  }
  // Pairs of (point, colour): (2k, 2k+1) is column k.
  void strip(const std::vector<std::pair<Vec2, Color32>>& pts) {
    // Each column after the first adds two triangles joining it to the one before: column 1 gives
    // (0, 1, 2) and (1, 3, 2). The bench's 25 columns thus become 50 vertices and 48 triangles.
    // Colours sit on the vertices and blend in between, which is how the ground gets its shading
    // and its faded end. A single column makes no triangle.
    auto mesh = std::make_shared<Mesh>();
    for (const auto& [v, c] : pts) mesh->vertices.push_back({P(v.x, v.y), {}, c});
    for (uint32_t k = 1; 2 * k + 1 < pts.size(); ++k) {
      mesh->indices.insert(mesh->indices.end(), {2 * k - 2, 2 * k - 1, 2 * k, 2 * k - 1, 2 * k + 1, 2 * k});
    }
    p.add(MeshShape{mesh});
  }
  void fan(Vec2 centre, const std::vector<Vec2>& rim, Color32 centre_c, Color32 rim_c) {
    // Vertex 0 is the centre and the rim follows from 1, with a last triangle (0, n, 1) that
    // closes the ring. The rim must hold points, in order, each visible from the centre; then a
    // shape with inward corners, such as the moon scene's stars, fills correctly.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.push_back({P(centre.x, centre.y), {}, centre_c});
    for (auto v : rim) mesh->vertices.push_back({P(v.x, v.y), {}, rim_c});
    const auto n = static_cast<uint32_t>(rim.size());
    for (uint32_t i = 1; i < n; ++i) mesh->indices.insert(mesh->indices.end(), {0, i, i + 1});
    mesh->indices.insert(mesh->indices.end(), {0, n, 1});
    p.add(MeshShape{mesh});
  }
};

// Timber drawn twice: wide and light, then a thin grain line.
void timber(Draw& d, float x0, float y0, float x1, float y1, float w) {
  d.seg(x0, y0, x1, y1, w, hex(0xC4AA5C));
  d.seg(x0, y0, x1, y1, 1, hex(0x967C3C));
}

void steps_board(Draw& d, float x0, float y0, float x1, float y1, uint32_t fill, uint32_t edge, const std::string& n,
                 float nsize, float ndy, float wsize, float wdy) {
  // The fill and the outline are two rectangles, the second with an empty fill, and the texts go
  // on top. ndy and wdy are offsets from the board's middle: the bench's board spans 70 to 102, so
  // its middle is 86, the count sits at 80 and the words at 94.
  d.rect(x0, y0, x1, y1, 4, hex(fill));
  d.rect(x0, y0, x1, y1, 4, {}, Stroke{1.5f, hex(edge)});
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  d.text(cx, cy + ndy, n, nsize, hex(0x462C16));
  d.text(cx, cy + wdy, "steps today", wsize, hex(0x462C16));
}

// ---- bench ----
// How far the bench's bird is on its flight across the scene: it flies while this is in [0, 1).
float bird_flight(const SceneInputs& in) { return (in.t - in.scene_timer) / 7; }

// The ground's upper edge, always within 3.5 of 137. The turf, grass and flowers all ask this
// function, so they stay on the same line when it changes.
float bench_ground(float x) { return 137 + 2 * std::sin(-0.11f * x) - 1.5f * std::sin(0.27f * x + 1); }

void bench(Draw& d, const SceneInputs& in) {
  const float t = in.cycle_t;
  const bool night = is_night(in.hour);
  const uint32_t top = night ? 0x345C3A : 0x62A848, bottom = night ? 0x24422A : 0x468234;
  std::vector<std::pair<Vec2, Color32>> strip;
  for (int k = 0; k <= 24; ++k) {
    const float x = k * 172.0f / 24;
    // The turf is solid up to x = 132 and fades out by 172, so the scene has no hard right edge;
    // at 152 it is half opaque. The grass and petals below use the same fade.
    const float o = 1 - sm((x - 132) / 40);
    strip.push_back({{x, bench_ground(x)}, hex(top, o)});
    strip.push_back({{x, 150}, hex(bottom, o)});
  }
  d.strip(strip);
  const Color32 wood = hex(0x704C2C), plank = hex(0xA07044);
  d.rect(10, 90, 16, 142, 1, wood);
  d.rect(52, 90, 58, 142, 1, wood);
  d.seg(13, 124, 55, 124, 3, wood);
  d.seg(12, 86, 4, 38, 5, wood);
  for (float f : {0.3f, 0.55f, 0.8f}) {
    // The boards sit along the slanted post from (12, 86) to (4, 38). At 0.3 of the way the centre
    // is (9.6, 71.6). Moving the post means changing these end points too.
    const float cx = 12 + (4 - 12) * f, cy = 86 + (38 - 86) * f;
    d.rect(cx - 4.5f, cy - 3.5f, cx + 4.5f, cy + 3.5f, 2, plank);
  }
  d.rect(6, 84, 62, 91, 2, plank);
  d.seg(6, 84.8f, 62, 84.8f, 1.4f, hex(0xBE8C5A));
  d.rect(125.5f, 100, 130.5f, 140, 1, wood);
  steps_board(d, 98, 70, 158, 102, 0xBE8C5A, 0x704C2C, in.steps, 13, -6, 9, 8);
  for (int i = 0; i < 34; ++i) {
    // Remainders of the index stand in for random numbers, so a blade keeps its place and height
    // from frame to frame. Blade 3 stands at 15 + 3 + 0.4 = 18.4 and is 6 + 39 % 7 = 10 tall.
    const float x = 5.0f * i + 3 + 0.4f * static_cast<float>((7 * i) % 5);
    const float by = bench_ground(x) + 3;
    const float o = 1 - sm((x - 132) / 40);
    if (o <= 0.02f) continue;
    const uint32_t c = i % 3 == 0 ? (night ? 0x467048 : 0x8CC860) : (night ? 0x24422A : 0x468234);
    d.seg(x, by, x + 2.2f * std::sin(0.7f * i + cyc(1.3f) * t), by - (6 + static_cast<float>((13 * i) % 7)), 1.6f,
          hex(c, o));
  }
  const std::pair<float, uint32_t> flowers[] = {{86, 0xFAFAF5}, {106, 0xFAD246}, {150, 0xF082AA}};
  for (auto [x, petal] : flowers) {
    const float g = bench_ground(x);
    const Vec2 h{x + 1.5f * std::sin(cyc(1.1f) * t + x), g - 9};
    const float o = 1 - sm((x - 132) / 40);
    d.seg(x, g + 2, h.x, h.y, 1.2f, hex(night ? 0x24422A : 0x468234));
    for (int a = 0; a < 5; ++a) {
      const float ang = a * 72 * kPi / 180;
      d.circle(h.x + 2.6f * std::cos(ang), h.y + 2.6f * std::sin(ang), 1.9f, hex(petal, o));
    }
    d.circle(h.x, h.y, 1.6f, hex(0xF0AA28));
  }
  // The same tests, night, placed and the flight range, are made in scene_moves_on_run_clock. They
  // have to change together, or that function would misreport a picture with the bird in it.
  if (!night && in.placed) {
    const float n = bird_flight(in);  // the bird flies on the run clock
    if (n >= 0 && n < 1) {
      // The phase picks the direction: above 5 the bird goes left to right, else right to left.
      // Its path runs between about -8.6 and 180.6, with a sideways weave of up to 12 on top. The
      // sine of 3 pi n makes three arcs, coming down to y = 114 at each third of the flight.
      const float D = in.scene_phase > 5 ? 94.6f : -94.6f;
      const float x = 86 + (2 * n - 1) * D + 12 * std::sin(cyc(1.7f) * t);
      const float y = 114 - 22 * std::fabs(std::sin(3 * kPi * n));
      // The wings narrow and widen with w about the body; the added 0.6 and 0.5 keep them visible
      // as thin slivers when w is 0.
      const float w = std::fabs(std::sin(cyc(18) * t));
      const Color32 wing = hex(0xFAAA3C);
      d.ellipse(x - 3.5f * w, y - 2, 3.5f * w + 0.6f, 4, wing);
      d.ellipse(x + 3.5f * w, y - 2, 3.5f * w + 0.6f, 4, wing);
      d.ellipse(x - 2.5f * w, y + 2.5f, 2.4f * w + 0.5f, 2.6f, wing);
      d.ellipse(x + 2.5f * w, y + 2.5f, 2.4f * w + 0.5f, 2.6f, wing);
      d.seg(x, y - 3.5f, x, y + 3.5f, 1.4f, hex(0x3C281E));
    }
  }
  if (night) {
    for (int j = 0; j < 4; ++j) {
      const float x = 70 + 26.0f * j + 10 * std::sin(2.0f * j + cyc(0.4f) * t);
      const float y = 122 - 14 * std::fabs(std::sin(cyc(0.3f) * t + j));
      // Doubling the sine and taking off 1 leaves each light dark until the sine passes 0.5, so it
      // glows for a third of its cycle. The phase step per light keeps them from blinking
      // together.
      const float b = std::clamp(2 * std::sin(0.37f * j + cyc(0.9f) * t) - 1, 0.0f, 1.0f);
      d.circle(x, y, 5, hex(0xE6FF78, 0.18f * b));
      d.circle(x, y, 1.6f, hex(0xF0FF96, b));
    }
  }
}

// ---- tower ----
void tower(Draw& d, const SceneInputs& in) {
  const float t = in.cycle_t;
  const bool night = is_night(in.hour);
  for (int i = 0; i < 22; ++i) {
    const float x = 6 + 5.2f * i;
    const float o = 0.4f + 0.6f * (1 - std::min(std::fabs(x - 56) / 64, 1.0f));
    d.seg(x, 333, x + 1.6f * std::sin(0.7f * i + cyc(1.3f) * t), 333 - (5 + static_cast<float>((7 * i) % 5)), 1.6f,
          hex(night ? 0x345C3A : 0x62A848, o));
  }
  const Color32 dark = hex(0x684628), mid = hex(0x96683E), light = hex(0xBE8C5A);
  d.seg(23, 334, 36.2f, 214, 4, dark);
  d.seg(89, 334, 75.8f, 214, 4, dark);
  // The braces and crossbars end on the front legs, which run from x 16 to 32 and 96 to 80 between
  // y 334 and 214. At y = 316 the left leg is at 16 + 16 * 18 / 120 = 18.4. Moving a leg means
  // working these ends out again.
  d.seg(18.4f, 316, 86.67f, 264, 2.5f, mid);
  d.seg(93.6f, 316, 25.33f, 264, 2.5f, mid);
  d.seg(25.33f, 264, 80.8f, 220, 2.5f, mid);
  d.seg(86.67f, 264, 31.2f, 220, 2.5f, mid);
  d.seg(18.4f, 316, 93.6f, 316, 3, dark);
  d.seg(25.33f, 264, 86.67f, 264, 3, dark);
  d.seg(31.2f, 220, 80.8f, 220, 3, dark);
  d.seg(16, 334, 32, 214, 6, mid);
  d.seg(14, 334, 30, 214, 1.2f, dark);
  d.seg(96, 334, 80, 214, 6, mid);
  d.seg(94, 334, 78, 214, 1.2f, dark);
  d.seg(38, 264, 38, 266, 1.2f, hex(0x786446));
  d.seg(74, 264, 74, 266, 1.2f, hex(0x786446));
  const float sx = 56 + 1.5f * std::sin(cyc(0.8f) * t);
  steps_board(d, sx - 28, 266, sx + 28, 294, 0xBE8C5A, 0x684628, in.steps, 12, -5, 8.5f, 7);
  d.seg(24, 214, 24, 69, 3.5f, dark);
  d.seg(88, 214, 88, 69, 3.5f, dark);
  if (night) {
    d.circle(86, 89, 26, hex(0xFFC86E, 0.09f + 0.02f * std::sin(cyc(2.3f) * t)));
    d.circle(86, 89, 4, hex(0xFFD68C));
  }
  // The figure comes after the back posts and lamp and before the floor, railing, front posts and
  // roof, which is what puts it on the platform. Drawn later it would stand in front of the rail.
  if (in.character) in.character(d.p, d.P(54, 154));
  d.rect(10, 214, 102, 221, 2, mid);
  d.seg(10, 214.8f, 102, 214.8f, 1.4f, light);
  for (int x = 16; x <= 96; x += 8) d.seg(static_cast<float>(x), 138, static_cast<float>(x), 214, 2.6f, mid);
  d.seg(14, 174, 98, 174, 3, dark);
  d.seg(8, 136.5f, 104, 136.5f, 5.5f, mid);
  d.seg(8, 135, 104, 135, 1.2f, light);
  d.seg(14, 218, 14, 69, 5, mid);
  d.seg(98, 218, 98, 69, 5, mid);
  d.path({{4, 75}, {51, 34}, {61, 34}, {108, 75}}, true, hex(0xAA4634), Stroke{1.5f, hex(0x782E22)});
  // These lines cross the roof at a quarter, a half and three quarters of its height and end on
  // its sloping sides: at a quarter the left side is at 51 - 47 / 4 = 39.25.
  d.seg(39.25f, 44.25f, 72.75f, 44.25f, 1, hex(0x782E22));
  d.seg(27.5f, 54.5f, 84.5f, 54.5f, 1, hex(0x782E22));
  d.seg(15.75f, 64.75f, 96.25f, 64.75f, 1, hex(0x782E22));
  d.seg(56, 36, 56, 9, 2, hex(0x5A5A60));
  // The flag's edge at the pole stays fixed while its middle moves by 1.5 and its tip by 2.5, so
  // it seems to wave from the pole outward.
  const float s = std::sin(cyc(4) * t);
  d.path({{56, 9}, {68, 11 + 1.5f * s}, {80, 15 + 2.5f * s}, {68, 19 + 1.5f * s}, {56, 21}}, true, hex(0xF0BE32),
         Stroke{1, hex(0xBE8C1E)});
  d.seg(102, 334, 88, 218, 3, dark);
  d.seg(112, 334, 98, 218, 3, dark);
  // Eight rungs divide the ladder's 116 points of height into nine equal gaps. The x follows the
  // left rail's slope and the rung's width of 10 reaches the right rail: the first is at y = 321.1
  // from x = 100.4. The ladder's top is centred on x = 93, the tower's climb point in the
  // registry.
  for (int k = 1; k <= 8; ++k) {
    const float y = 334 - 12.889f * k;
    const float x = 102 - 14 * (334 - y) / 116;
    d.seg(x, y, x + 10, y, 2, mid);
  }
}

// ---- hut ----
void hut(Draw& d, const SceneInputs& in) {
  const float t = in.cycle_t;
  const bool night = is_night(in.hour);
  std::vector<std::pair<Vec2, Color32>> strip;
  for (int k = 0; k <= 30; ++k) {
    const float x = 250.0f * k / 30;
    const float o = 1 - sm((x - 210) / 40);
    strip.push_back({{x, 257 + 2 * std::sin(-0.11f * x) - 1.5f * std::sin(0.27f * x + 1)},
                     hex(night ? 0x345C3A : 0x62A848, o)});
    strip.push_back({{x, 270}, hex(night ? 0x24422A : 0x468234, o)});
  }
  d.strip(strip);
  const Color32 stilt = hex(0x967C3C);
  for (auto [x0, x1] : {std::pair{12.0f, 20.0f}, {66.0f, 74.0f}, {122.0f, 130.0f}, {168.0f, 176.0f}}) {
    d.rect(x0, 230, x1, 262, 3, stilt);
    d.seg(x0, 244, x1, 244, 1.5f, hex(0x78622E));
  }
  d.rect(4, 228, 182, 236, 2, stilt);
  // Drawn before the wall, so the canes below the window hide the lower part of the figure and
  // only what lies in the opening shows.
  if (in.character) in.character(d.p, d.P(122, 170));
  for (int i = 0; i < 15; ++i) {
    const float x = 11.0f + 11.0f * i;
    std::vector<std::pair<float, float>> ranges;
    // The wall is built round its openings. Canes from 18 to 61 stop at 122 above the door; those
    // from 82 to 171 leave a gap from 86 to 150 for the window; the rest run full height. The door
    // and window frames drawn further down rely on these numbers.
    if (x >= 18 && x <= 61)
      ranges = {{80, 122}};
    else if (x >= 82 && x <= 171)
      ranges = {{80, 86}, {150, 230}};
    else
      ranges = {{80, 230}};
    for (auto [y0, y1] : ranges) {
      d.seg(x, y0, x, y1, 6, hex(0xC4AA5C));
      d.seg(x - 2, y0, x - 2, y1, 1, stilt);
      // The cane joints start at a height taken from x, so neighbours do not line up, and end 4
      // short of the cane's end. The cane at x = 22 gets joints at about 90.7 and 116.7; the short
      // pieces above the window get none.
      for (float y = y0 + 9 + 12 * frac(0.37f * x); y < y1 - 4; y += 26) d.seg(x - 3, y, x + 3, y, 1.2f, stilt);
    }
  }
  for (float y : {82.0f, 86.0f, 226.0f}) timber(d, 6, y, 180, y, 4);
  timber(d, 8, 80, 8, 230, 6);
  timber(d, 178, 80, 178, 230, 6);
  timber(d, 82, 86, 82, 154, 4);
  timber(d, 172, 86, 172, 154, 4);
  timber(d, 76, 152.5f, 178, 152.5f, 6);
  for (float x : {90.0f, 114.0f, 138.0f, 162.0f}) d.seg(x, 150, x, 155, 1, stilt);
  timber(d, 20, 122, 60, 122, 4);
  timber(d, 19, 122, 19, 230, 4);
  timber(d, 61, 122, 61, 230, 4);
  for (float x : {23.0f, 28.0f, 33.0f}) d.seg(x, 126, x, 228, 3.5f, hex(0xC8AA70));
  d.seg(21, 140, 35, 140, 2, stilt);
  d.seg(21, 210, 35, 210, 2, stilt);
  timber(d, 16, 262, 22, 230, 4);
  timber(d, 52, 262, 58, 230, 4);
  // The rungs meet the rails, which move 6 sideways over 32 of height: at y = 254 the left rail is
  // at 16 + 6 * 8 / 32 = 17.5. The ladder's top is centred on 40, the hut's climb point.
  timber(d, 17.5f, 254, 53.5f, 254, 3);
  timber(d, 19, 246, 55, 246, 3);
  timber(d, 20.5f, 238, 56.5f, 238, 3);
  d.path({{-8, 88}, {83, 16}, {103, 16}, {194, 88}}, true, hex(0xAA8446), Stroke{1.5f, hex(0x826230)});
  for (int i = 0; i < 38; ++i) {
    const float x = 198.0f * i / 37 - 6;
    const float s = std::min(std::fabs(x - 93) / 101, 1.0f);
    // A straw starts 6 below the approximate roof line above it and runs past the eaves. In the
    // middle, x = 93, it starts at 22 and is long; near the ends the start would fall below the
    // straw's own end, 92.6 against 91, so it is held at 86.
    const float ye = 88 - 72 * (1 - s);
    d.seg(x, std::min(ye + 6, 86.0f), x + 0.8f * std::sin(cyc(0.9f) * t + i), 91 + static_cast<float>(i % 3), 1.2f,
          hex(i % 2 ? 0x8C6A34 : 0xC4A05A));
  }
  for (float y : {30.0f, 46.0f, 62.0f}) {
    const float w = 101 * (y - 16) / 72;
    d.seg(83 - w, y, 103 + w, y, 1, hex(0x8C6A34));
  }
  // The lamp light is a thin tint over the window opening, laid over the figure as well; its alpha
  // stays between 0.05 and 0.09.
  if (night) d.rect(84, 86, 170, 150, 0, hex(0xFFC86E, 0.07f + 0.02f * std::sin(cyc(2) * t)));
  d.rect(215.5f, 220, 220.5f, 260, 1, hex(0x704C2C));
  steps_board(d, 188, 190, 248, 222, 0xBE8C5A, 0x704C2C, in.steps, 13, -6, 9, 8);
}

// ---- balloon ----
void balloon(Draw& d, const SceneInputs& in) {
  const float t = in.cycle_t;
  const bool night = is_night(in.hour);
  d.ellipse(63, 332, 34, 3.5f, hexa(0x000000, 40));
  for (int i = 0; i < 20; ++i) {
    const float x = 18 + 5.5f * i;
    const float h = 4 + static_cast<float>((7 * i) % 5);
    d.seg(x, 333, x + 1.4f * std::sin(0.7f * i + cyc(1.3f) * t), 333 - h, 1.5f,
          hex(night ? 0x345C3A : 0x62A848, 0.4f + 0.6f * (1 - std::min(std::fabs(x - 63) / 70, 1.0f))));
  }
  d.seg(128, 336, 126, 322, 3, hex(0x6E5032));
  std::vector<Vec2> rope;
  // A straight run from the basket to the peg plus half a sine wave that makes it sag: the middle
  // point is (112, 302), 8 below the straight line.
  for (int k = 0; k <= 12; ++k)
    rope.push_back({98 + 28.0f * k / 12, 264 + 60.0f * k / 12 + 8 * std::sin(kPi * k / 12)});
  d.path(rope, false, {}, Stroke{1.4f, hex(0x967C54)});
  const float f = t;
  // The burner fires in the first 1.4 seconds of the cycle: it grows over 0.2, holds, and dies
  // over the last 0.3, so 0.1 and 1.25 both give one half. Past 1.4 the value is set to 0, since
  // the formula would go negative.
  const float flare = f < 1.4f ? std::min(f / 0.2f, 1.0f) * std::min((1.4f - f) / 0.3f, 1.0f) : 0;
  const float glow = night ? 0.35f + 0.65f * flare : 0;
  const uint32_t gores[6] = {0xDC4640, 0xFAEED6, 0x4096AA, 0xFAEED6, 0xF4BA3C, 0xFAEED6};
  for (int p = 0; p < 6; ++p) {
    const float u0 = 2.0f * p / 6 - 1, u1 = 2.0f * (p + 1) / 6 - 1;
    // Taking the sine of equal steps makes the panels narrower toward the sides, so the flat
    // drawing looks round. Of the half-width, the outermost panel covers 0.134 and a middle one
    // 0.5. The factor k darkens the outer panels for the same effect.
    const float a = std::sin(u0 * kPi / 2), b = std::sin(u1 * kPi / 2);
    const float k = 1 - 0.25f * std::fabs((u0 + u1) / 2);
    auto ch = [&](uint32_t v) {
      // The channel is darkened first and then moved up to a quarter of the way to white by the
      // night glow: with k = 1 and full glow, 200 becomes 213. Each channel goes through this
      // separately.
      const float c = static_cast<float>(v) * k;
      return static_cast<uint8_t>(std::clamp(c + (255 - c) * 0.25f * glow, 0.0f, 255.0f));
    };
    const Color32 col = Color32::rgb(ch((gores[p] >> 16) & 255), ch((gores[p] >> 8) & 255), ch(gores[p] & 255));
    std::vector<std::pair<Vec2, Color32>> strip;
    for (int r = 0; r <= 22; ++r) {
      const float y = 10 + 100.0f * r / 22;
      const float w = envelope_half_width(y);
      strip.push_back({{63 + a * w, y}, col});
      strip.push_back({{63 + b * w, y}, col});
    }
    d.strip(strip);
  }
  // The outline goes down the left side and back up the right, so it forms one closed loop. It
  // uses the same width function as the panels and must keep doing so to follow their edge.
  std::vector<Vec2> edge;
  for (int i = 0; i <= 44; ++i) {
    const float y = 10 + 100.0f * i / 44;
    edge.push_back({63 - envelope_half_width(y), y});
  }
  for (int i = 0; i <= 44; ++i) {
    const float y = 110 - 100.0f * i / 44;
    edge.push_back({63 + envelope_half_width(y), y});
  }
  d.path(edge, true, {}, Stroke{1.2f, hex(0x78463C)});
  d.seg(63 - envelope_half_width(84), 84, 63 + envelope_half_width(84), 84, 3, hex(0xA03C36));
  // The ropes start at 49 and 77 because the envelope is 14 wide on either side of x = 63 at
  // height 110. They end near the basket's rim.
  d.seg(49, 110, 26, 184, 1.3f, hex(0x967C54));
  d.seg(77, 110, 100, 184, 1.3f, hex(0x967C54));
  d.rect(56, 114, 70, 122, 2, hex(0x6E6E76));
  if (flare > 0) {
    const float v = 2 * std::sin(cyc(30) * t);
    // The outer flame grows with the flare up to 18 high and the inner one to 10.8. Only the tips
    // flicker, the inner by half as much, so the base stays on the burner.
    d.path({{58, 114}, {63 + v, 114 - 18 * flare}, {68, 114}}, true, hex(0xFFA032));
    d.path({{60.5f, 114}, {63 + v / 2, 114 - 10.8f * flare}, {65.5f, 114}}, true, hex(0x8CC8FF));
  }
  if (in.character) in.character(d.p, d.P(60, 204));
  d.path({{24, 186}, {102, 186}, {98, 264}, {28, 264}}, true, hex(0xC4965C), Stroke{1.2f, hex(0x966A3C)});
  for (int r = 0; r < 10; ++r) d.seg(26, 192.0f + 7 * r, 100, 192.0f + 7 * r, 1, hex(0x966A3C));
  for (int c = 0; c < 10; ++c) {
    const float x = 32.0f + 7 * c;
    // Odd columns start half a step lower, at 195.5, which staggers the weave like bricks. The
    // last odd dash ends exactly at 262, and the extra 0.01 in the limit keeps float rounding from
    // dropping it.
    for (float y = c % 2 == 0 ? 192 : 195.5f; y + 3.5f <= 262.01f && y <= 258.5f; y += 7)
      d.seg(x, y, x, y + 3.5f, 1, hexa(0x966A3C, 178));
  }
  d.rect(27, 260, 99, 264, 2, hex(0x966A3C));
  d.seg(21, 186.5f, 105, 186.5f, 6, hex(0x6E462C));
  d.seg(21, 185, 105, 185, 1.2f, hex(0x966846));
  d.rect(37, 228, 89, 252, 4, hex(0xF0E0BA));
  d.rect(37, 228, 89, 252, 4, {}, Stroke{1.2f, hex(0x966A3C)});
  d.text(63, 240 - 4.5f, in.steps, 11, hex(0x5A3218));
  d.text(63, 240 + 6, "steps today", 7.5f, hex(0x5A3218));
  d.seg(104, 188, 106, 330, 1.4f, hex(0x967C54));
  d.seg(116, 188, 118, 330, 1.4f, hex(0x967C54));
  for (int k = 1; k <= 9; ++k) {
    const float y = 188 + 14.2f * k;
    // The ladder ropes drift 2 to the right over 142 of height, which is 0.2 for each step of
    // 14.2, so the rungs stay attached to both.
    d.seg(104 + 0.2f * k, y, 116 + 0.2f * k, y, 2, hex(0x8C643C));
  }
}

// ---- campfire ----
void campfire_flame(Draw& d, float t, uint32_t colour, float H, float W, float phi) {
  // The base is fixed, the shoulders move by 0.75 and the tip by 2.5, so the flame bends from
  // below. Its height varies between 0.7 H and H. phi shifts the motion, which lets the layered
  // flames move apart from one another.
  const float a = std::sin(cyc(7) * t + phi), b = std::sin(2 * phi + cyc(6.1f) * t);
  const float h = H * (0.85f + 0.15f * b);
  d.path({{104 - W, 136},
          {104 - 0.6f * W + 0.75f * a, 136 - h / 2},
          {104 + 2.5f * a, 136 - h},
          {104 + 0.6f * W + 0.75f * a, 136 - h / 2},
          {104 + W, 136}},
         true, hex(colour));
}

void campfire(Draw& d, const SceneInputs& in) {
  const float t = in.cycle_t;
  const bool night = is_night(in.hour);
  const float g = (0.85f + 0.15f * std::sin(cyc(9) * t) * std::cos(cyc(5.3f) * t)) * (night ? 0.34f : 0.12f);
  // Three discs of shrinking size and growing alpha overlap, so the light is strongest at the fire
  // and falls off outward. They come first, to lie behind everything else.
  d.circle(104, 128, 70, hex(0xFFAA46, 0.35f * g));
  d.circle(104, 128, 46, hex(0xFFAA46, 0.6f * g));
  d.circle(104, 128, 26, hex(0xFFAA46, g));
  std::vector<std::pair<Vec2, Color32>> strip;
  for (int k = 0; k <= 24; ++k) {
    const float x = 200.0f * k / 24;
    const float o = 1 - sm((x - 166) / 34);
    strip.push_back({{x, 138 + 1.5f * std::sin(-0.13f * x)}, hex(night ? 0x345C3A : 0x78A04A, o)});
    strip.push_back({{x, 150}, hex(night ? 0x24422A : 0x587E38, o)});
  }
  d.strip(strip);
  d.path({{44, 52}, {84, 142}, {2, 142}}, true, hex(0xDECEA8), Stroke{1.5f, hex(0xB09C74)});
  d.path({{44, 60}, {58, 142}, {36, 142}}, true, hex(0x463A2C));
  d.path({{44, 60}, {60, 142}, {70, 142}}, true, hex(0xB09C74));
  d.seg(44, 46, 44, 54, 2, hex(0x6E5032));
  d.seg(44, 52, 92, 140, 1, hexa(0xB09C74, 204));
  d.path({{44, 46}, {55, 48.5f + std::sin(cyc(3.5f) * t)}, {44, 51}}, true, hex(0xD6503C));
  d.rect(20, 87, 64, 143, 3, hex(0x785232));
  for (float x : {25.0f, 34.0f, 43.0f, 52.0f, 61.0f}) d.seg(x, 92, x + 1.5f, 140, 1.2f, hex(0x563A22));
  d.seg(16, 142, 24, 135, 3, hex(0x785232));
  d.seg(68, 142, 61, 135, 3, hex(0x785232));
  d.ellipse(42, 87, 22, 4.5f, hex(0xD6B07C));
  d.ellipse(42, 87, 13.2f, 2.7f, {}, Stroke{1, hex(0xAA8052)});
  d.seg(88, 141, 116, 132, 5, hex(0x603E24));
  d.seg(120, 141, 92, 132, 5, hex(0x603E24));
  // The widest flame goes first and the smallest last; in the other order the red one would cover
  // the yellow heart.
  campfire_flame(d, t, 0xDE4828, 30, 12, 0);
  campfire_flame(d, t, 0xF89628, 22, 9, 1.7f);
  campfire_flame(d, t, 0xFFE278, 12, 5, 3.1f);
  for (int i = 0; i < 7; ++i) {
    const float th = (180.0f - 30.0f * i) * kPi / 180;
    d.ellipse(104 + 20 * std::cos(th), 140 - 3 * std::sin(th), 5.5f, 4, hex(i % 2 == 0 ? 0x808084 : 0x96969A));
  }
  for (int i = 0; i < 6; ++i) {
    // Each spark takes 2 seconds to rise 58 points, fading on the way, and then starts again at
    // the bottom. The index spreads them out: spark 2 at t = 1 has p = 0.846, so it is at height
    // 68.9 and nearly gone.
    const float p = frac(0.173f * i + 0.5f * t);
    d.circle(104 + 6 * std::sin(2.1f * i + cyc(1.3f) * t) + 2 * (i - 2.5f), 118 - 58 * p, 1.3f, hex(0xFFB446, 1 - p));
  }
  d.rect(160, 104, 164, 141, 1, hex(0x563A22));
  steps_board(d, 138, 76, 186, 104, 0xBE8C5A, 0xA07044, in.steps, 12, -5, 8, 7);
}

// ---- moon ----
void moon(Draw& d, const SceneInputs& in) {
  const float t = in.cycle_t;
  const bool night = is_night(in.hour);
  if (night) {
    d.circle(60, 146, 78, hexa(0xFFF2A6, 20));
    d.circle(60, 146, 58, hexa(0xFFEEAA, 30));
  }
  for (int i = 0; i < 16; ++i) {
    const float x = 4.0f * i + 2;
    const float h = 4 + static_cast<float>((7 * i) % 5);
    d.seg(x, 233, x + 1.4f * std::sin(0.7f * i + cyc(1.3f) * t), 233 - h, 1.5f,
          hex(night ? 0x345C3A : 0x62A848, 1 - i / 18.0f));
  }
  const Color32 iron = hex(0x34323C);
  d.ellipse(12, 233, 12, 3, iron);
  d.seg(12, 232, 12, 44, 4, iron);
  d.seg(10.8f, 232, 10.8f, 44, 1, hex(0x605E6C));
  std::vector<Vec2> arm;
  for (int k = 0; k <= 16; ++k) {
    // A quarter of an ellipse, from the post's top at (12, 44) to (60, 26), where the swing hangs.
    const float a = kPi + k * kPi / 32;
    arm.push_back({60 + 48 * std::cos(a), 44 + 18 * std::sin(a)});
  }
  d.path(arm, false, {}, Stroke{4, iron});
  d.circle(60, 25, 3, iron);
  const std::pair<float, float> stars[] = {{30, 34}, {92, 26}, {110, 46}};
  for (int l = 0; l < 3; ++l) {
    const auto [x, len] = stars[l];
    const float top = x < 60 ? 38 : 28 + 0.1f * (x - 60);
    const Vec2 end{x + 1.5f * std::sin(cyc(0.9f) * t + l), top + len};
    d.seg(x, top, end.x, end.y, 0.6f, hexa(0xC8C8D2, 178));
    const float tw = 0.65f + 0.35f * std::sin(1.9f * l + cyc(2.2f) * t);
    std::vector<Vec2> rim;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart take the long and the short radius in turn, which makes a
      // five-pointed star. The quarter turn taken off puts the first point at the top, as y runs
      // downward.
      const float r = i % 2 == 0 ? 5 : 2.25f;
      const float a = i * kPi / 5 - kPi / 2;
      rim.push_back({end.x + r * std::cos(a), end.y + r * std::sin(a)});
    }
    d.fan(end, rim, hex(0xFFDA5A, tw), hex(0xFFDA5A, tw));
    if (night) d.circle(end.x, end.y, 9, hex(0xFFE28C, 0.18f * tw));
  }
  // The chains end on the horns of the crescent: with the outer arc's centre (60, 146), radius 44
  // and an overhang of 0.42, the tips are at 60 -/+ 40.176 and y = 128.059. A change to that arc
  // needs new numbers here.
  for (float tip : {19.824f, 100.176f}) {
    d.seg(60, 26, tip, 128.059f, 0.8f, hex(0xB4B0A0));
    const int n = 24;
    for (int k = 0; k < n; ++k) {
      const float f = (k + 0.5f) / n;
      d.ellipse(60 + (tip - 60) * f, 26 + (128.059f - 26) * f, 0.9f, 1.7f, {}, Stroke{0.8f, hex(0xB4B0A0)});
    }
  }
  std::vector<std::pair<Vec2, Color32>> crescent;
  for (int k = 0; k <= 40; ++k) {
    // The angle sweeps 0.42 past level on both sides. The outer arc has its centre 12 lower and
    // its radius 4 larger than the inner, so at the bottom they lie at 190 and 174 and the
    // crescent is 16 thick there. The moon's seat point, at y = 175, rests on that inner edge.
    const float a = (kPi + 0.42f) - k * (kPi + 0.84f) / 40;
    crescent.push_back({{60 + 44 * std::cos(a), 146 + 44 * std::sin(a)}, hex(0xD6B452)});
    crescent.push_back({{60 + 40 * std::cos(a), 134 + 40 * std::sin(a)}, hex(0xF6DE84)});
  }
  d.strip(crescent);
  const std::pair<float, float> craters[] = {{1.2f, 3}, {1.9f, 2.2f}, {0.75f, 1.8f}};
  for (auto [a, r] : craters) d.circle(60 + 37 * std::cos(a), 146 + 37 * std::sin(a), r, hexa(0xD6B452, 178));
  if (night) {
    for (int i = 0; i < 5; ++i) {
      const float x = 70 + 50 * std::sin(0.7f * 1.7f * i + cyc(0.28f) * t) * (0.5f + 0.3f * i),
                  y = 120 + 60 * std::cos(0.9f * 1.7f * i + i + cyc(0.36f) * t);
      // The cube keeps the lights dim for longer and makes the bright moments short: a sine of 0
      // gives 0.125 instead of 0.5.
      const float b = std::pow(0.5f + 0.5f * std::sin(2.3f * i + cyc(3) * t), 3.0f);
      d.circle(x, y, 1.6f, hex(0xDCFF8C, b));
      d.circle(x, y, 5, hex(0xDCFF8C, 0.2f * b));
    }
  }
  d.rect(120, 196, 124, 232, 1, iron);
  steps_board(d, 99, 170, 145, 196, 0xBE8C5A, 0xA07044, in.steps, 11.5f, -5, 8, 6.5f);
}

}  // namespace

// Tells whether a picture depends on more than the rest cycle, so that it may differ at the same
// point of the next one. A new motion driven by in.t in a home scene has to be reported here as
// well. The answer is true whenever a character callback is given, even for homes that do not call
// it.
bool scene_moves_on_run_clock(uint64_t index, const SceneInputs& in) {
  if (in.character) return true;  // the figure inside is drawn on the run clock
  if ((index < kHomeCount ? index : 0) != 0) return false;
  const float n = bird_flight(in);
  return !is_night(in.hour) && in.placed && n >= 0 && n < 1;
}

void draw_home_scene(uint64_t index, Painter& painter, const SceneMap& map, const SceneInputs& in) {
  Draw d{painter, map};
  // The case numbers are the registry's row order. The bench takes the default branch, which also
  // serves an index outside the table.
  switch (index < kHomeCount ? index : 0) {
    case 1: hut(d, in); break;
    case 2: tower(d, in); break;
    case 3: campfire(d, in); break;
    case 4: moon(d, in); break;
    case 5: balloon(d, in); break;
    default: bench(d, in); break;
  }
}

// ---- the beach ----

void draw_beach_scene(Painter& painter, const BeachInputs& in) {
  // Some shapes below go through d and others straight to the painter with the same coordinates,
  // so this map has to leave points as they are.
  const SceneMap plain{{0, 0}, 0, false};
  Draw d{painter, plain};
  const float t = in.t, f = in.facing < 0 ? -1.0f : 1.0f;
  const Vec2 A{in.origin.x + 280, in.origin.y + 284};
  // The sea is 256 wide and lies on the side the character faces. For facing -1 the near edge v0
  // is the right one, so left and right are sorted for the loops that run across, while e still
  // measures from v0.
  const float v0 = A.x + 20 * f, v1 = A.x + 276 * f;
  const float left = std::min(v0, v1), right = std::max(v0, v1);
  // Fades the beach in over 1.4 seconds, half way at 0.7; nearly every colour below is multiplied
  // by it, and a new shape should be too.
  const float appear = sm(in.since / 1.4f);
  auto e = [&](float x) {
    // Opacity across the sea: it rises over the first 18 percent from the near edge and falls over
    // the last 20, so neither side ends in a hard line. A point 9 percent in is half opaque.
    const float u = std::clamp((x - v0) / (256 * f), 0.0f, 1.0f);
    return sm(u / 0.18f) * (1 - sm((u - 0.8f) / 0.2f));
  };
  // Minutes count, so the change at 19.5 comes at half past seven in the evening. Dawn and dusk
  // have their own colours but leave night false, which keeps the sun and the gull.
  const float h = static_cast<float>(in.hour) + static_cast<float>(in.minute) / 60;
  uint32_t sky, sun;
  bool night = false;
  if (h >= 7 && h < 17) {
    sky = 0x96C8F5, sun = 0xFFE15A;
  } else if (h >= 17 && h < 19.5f) {
    sky = 0xFF965A, sun = 0xFF783C;
  } else if (h >= 5.5f && h < 7) {
    sky = 0xFFB48C, sun = 0xFFAA5A;
  } else {
    sky = 0x3C4682, sun = 0xEBEBDC, night = true;
  }
  auto columns = [&](float y0, uint32_t c0, float a0, float y1, uint32_t c1, float a1) {
    std::vector<std::pair<Vec2, Color32>> s;
    for (int i = 0; i <= 24; ++i) {
      const float x = left + (right - left) * i / 24;
      s.push_back({{x, y0}, hex(c0, a0 * e(x) * appear)});
      s.push_back({{x, y1}, hex(c1, a1 * e(x) * appear)});
    }
    d.strip(s);
  };
  columns(A.y - 122, sky, 0, A.y - 52, sky, 0.55f);
  const Vec2 M{A.x + 175 * f, A.y - 68 + 2 * std::sin(0.2f * t)};
  if (night) {
    for (int i = 0; i < 14; ++i) {
      const float x = left + frac(0.618f * i) * 256, y = A.y - 64 - 60 * frac(0.371f * i);
      d.circle(x, y, 1.1f, hex(0xFFFFFF, e(x) * appear * (0.5f + 0.5f * std::sin(2 * t + i))));
    }
    d.circle(M.x, M.y, 11, hex(0xEBEBDC, appear));
    // A second disc in the sky's colour covers part of the moon and leaves a crescent; f turns it
    // with the scene.
    d.circle(M.x - 5 * f, M.y - 3, 9.5f, hex(sky, 0.85f * appear));
  } else {
    d.circle(M.x, M.y, 22, hex(sun, 0.25f * appear));
    d.circle(M.x, M.y, 15, hex(sun, appear));
  }
  // The sea comes after the sun and moon, so it covers the part of the glow that reaches below the
  // horizon at A.y - 52.
  columns(A.y - 52, night ? 0x192D5A : 0x1E6EB4, 1, A.y - 8, night ? 0x2D4B78 : 0x5ABEDC, 0.9f);
  const float dy[6] = {4, 6, 12, 18, 24, 30};
  for (int k = 0; k < 6; ++k) {
    const float half = 4 * std::sin(3 * t + k) + 14 - k;
    d.seg(M.x - half, A.y - 52 + dy[k], M.x + half, A.y - 52 + dy[k], 1.5f, hex(sun, 0.55f * e(M.x) * appear));
  }
  for (int k = 0; k < 3; ++k) {
    const float ry = A.y - 40 + 11.0f * k;
    for (int i = 0; i < 40; ++i) {
      // Each wave is cut into short pieces because a segment has one colour; giving every piece
      // the opacity at its own x lets the line fade at the sides. Both ends use the same wave
      // formula, so the pieces join.
      const float x0 = left + i * (right - left) / 40, x1 = left + (i + 1) * (right - left) / 40;
      const float w = (1.2f + 0.3f * k) * t;
      d.seg(x0, ry + 1.6f * std::sin(w + 0.07f * x0), x1, ry + 1.6f * std::sin(w + 0.07f * x1), 1.2f,
            hex(0xFFFFFF, 0.35f * e(x0) * appear));
    }
  }
  for (int i = 0; i < 40; ++i) {
    const float x0 = left + i * (right - left) / 40, x1 = left + (i + 1) * (right - left) / 40;
    const float y = A.y - 8 + 3 * std::sin(0.8f * t) + 1.5f * std::sin(0.12f * x0 + t);
    d.seg(x0, y, x1, y, 3, hex(0xFFFFFF, 0.75f * e(x0) * appear));
  }
  {
    const float H = A.y - 52;
    // The boat takes 60 seconds over the middle 70 percent of the sea, from 0.15 to 0.85 of its
    // width, and then begins again.
    const float x = A.x + 20 * f + (0.15f + 0.7f * frac(t / 60)) * 256 * f;
    const float b = std::sin(1.5f * t);
    const float o = e(x) * appear;
    d.path({{x - 9, H - 2 + b}, {x + 9, H - 2 + b}, {x + 6, H + 2 + b}, {x - 6, H + 2 + b}}, true, hex(0x783C28, o));
    d.path({{x, H - 20 + b}, {x, H - 3 + b}, {x + 9, H - 3 + b}}, true, hex(night ? 0xC8C8D2 : 0xFFFFFF, o));
  }
  if (!night) {
    // The gull needs 9 seconds to cross and comes every 40: at t = 44.5 the remainder is 4.5 and
    // it is half way. For the rest of the period p is 1 or more and nothing is drawn. Turning p
    // round for the other facing keeps the flight going from the near side outward.
    const float p = std::fmod(t, 40.0f) / 9;
    if (p < 1) {
      const float q = f > 0 ? p : 1 - p;
      const Vec2 G{left + q * (right - left), A.y - 122 + 8 * std::sin(6 * p)};
      const float wy = 4 * std::sin(6 * t);
      d.seg(G.x - 8, G.y - wy, G.x, G.y, 1.6f, hex(0x464650, appear));
      d.seg(G.x, G.y, G.x + 8, G.y - wy, 1.6f, hex(0x464650, appear));
    }
  }
  {
    // The sand is opaque at the centre and clear at the rim, so it has no edge. The 41 rim points
    // are vertices 1 to 41, and the loop's last triangle uses 40 and 41.
    std::vector<Vec2> rim;
    for (int i = 0; i <= 40; ++i)
      rim.push_back({A.x + 272 * std::cos(kPi * i / 20), A.y + 5 + 20 * std::sin(kPi * i / 20)});
    // Each rim pair once: the fan closes back to the first rim point, which lies on the last.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.push_back({{A.x, A.y + 5}, {}, hex(0xEED6A0, appear)});
    for (auto v : rim) mesh->vertices.push_back({v, {}, Color32::transparent()});
    for (uint32_t i = 1; i <= 40; ++i) mesh->indices.insert(mesh->indices.end(), {0, i, i + 1});
    painter.add(MeshShape{mesh});
    d.ellipse(A.x, A.y + 3, 150, 9, hex(0xEED6A0, appear));
    for (int i = 0; i < 18; ++i)
      d.circle(A.x + 280 * (frac(0.618f * i) - 0.5f), A.y + 10 * (frac(0.37f * i) - 0.3f), 0.9f,
               hex(0xC8AA6E, appear));
  }
  {
    const Vec2 C{A.x - 135 * f, A.y + 2};
    const Color32 sand = hex(0xDEBE82, appear);
    d.rect(C.x - 16, C.y - 14, C.x + 16, C.y, 0, sand);
    d.rect(C.x - 16, C.y - 24, C.x - 8, C.y - 14, 0, sand);
    d.rect(C.x + 8, C.y - 24, C.x + 16, C.y - 14, 0, sand);
    d.seg(C.x + 12, C.y - 24, C.x + 12, C.y - 36, 1, hex(0x5A4632, appear));
    d.path({{C.x + 12, C.y - 36}, {C.x + 21, C.y - 33 + 2 * std::sin(4 * t)}, {C.x + 12, C.y - 30}}, true,
           hex(0xE64646, appear));
  }
  {
    // This small red shape crosses the sand in 7 seconds out of every 35, from 150 in front of A
    // to 150 behind it. It is drawn before the chair, so it passes behind it.
    const float p = std::fmod(t, 35.0f) / 7;
    if (p < 1) {
      const Vec2 K{A.x - 300 * f * (p - 0.5f), A.y + 7};
      const Color32 c = hex(0xDC503C, appear);
      d.seg(K.x - 4, K.y, K.x - 8, K.y + 3 + 1.5f * std::sin(20 * t - 1), 1, c);
      d.seg(K.x + 4, K.y, K.x + 8, K.y + 3 + 1.5f * std::sin(20 * t + 1), 1, c);
      d.seg(K.x - 3, K.y - 2, K.x - 7, K.y - 7, 1, c);
      d.seg(K.x + 3, K.y - 2, K.x + 7, K.y - 7, 1, c);
      d.circle(K.x - 7.5f, K.y - 8, 1.8f, c);
      d.circle(K.x + 7.5f, K.y - 8, 1.8f, c);
      d.ellipse(K.x, K.y, 5.5f, 3.5f, c);
    }
  }
  d.ellipse(A.x - 40 * f, A.y + 4, 90, 7, hexa(0, static_cast<uint8_t>(55 * appear)));
  {
    const float X = A.x - 4 * f;
    const Vec2 T{X - 69.01f * f, A.y - 77.70f}, B{X - 12.06f * f, A.y - 18.70f}, F{X + 12 * f, A.y - 10},
        E{X + 46 * f, A.y - 15};
    d.seg(T.x - 2.13f * f, T.y + 2.11f, X - 62 * f, A.y + 3, 3, hex(0x734E2A, appear));
    d.seg(X + 46 * f, A.y - 13, X - 14 * f, A.y + 3, 3, hex(0x96693C, appear));
    d.seg(X - 12.06f * f, A.y - 15.70f, X + 42 * f, A.y + 3, 3, hex(0x96693C, appear));
    // The same line is drawn twice, wide and blue, then narrow and pale, which gives the cushion
    // its stripe. The legs are already down and stay underneath.
    d.path({T, B, F, E}, false, {}, Stroke{12, hex(0x2878C8, appear)});
    d.path({T, B, F, E}, false, {}, Stroke{4, hex(0xF5F5F0, appear)});
    d.circle(T.x, T.y, 4, hex(0x96693C, appear));
    d.circle(E.x, E.y, 4, hex(0x96693C, appear));
  }
  if (in.sign) {
    const std::string text = in.sign == 1 ? "Focusing" : "In a meeting";
    const float cx = A.x + 118 * f, cy = A.y - 30;
    // The board is sized for the text at 10.5 points: about 0.55 of the size per character.
    const float tw = 0.55f * 10.5f * static_cast<float>(text.size()), th = 1.2f * 10.5f;
    // Adds 5 on each side and 3 above and below. "Focusing" has 8 characters, so the text counts
    // as 46.2 wide and the board as 56.2. The size is counted in bytes, which fits these plain
    // texts.
    const float bw = tw + 10, bh = th + 6;
    d.seg(cx, cy + bh / 2, cx, A.y + 4, 2.5f, hex(0x8C643C, appear));
    d.rect(cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, 3, hex(0xFFFAEB, appear),
           Stroke{1.3f, hex(0x8C643C, appear)});
    d.text(cx, cy, text, 10.5f, hex(0x3C2814, appear));
  }
  {
    // The drink is lifted every 28 seconds, first at 9. The second fmod brings a negative
    // remainder into range: since = 3 gives -6 and then 22. The eased rise and fall pass 0.25 at
    // about 0.23 and 2.97 seconds, and in between the glass is left out here because it is held.
    const float p = std::fmod(std::fmod(in.since - 9, 28.0f) + 28.0f, 28.0f);
    const bool held = in.since >= 9 && p <= 3.2f && sm(p / 0.7f) * (1 - sm((p - 2.5f) / 0.7f)) > 0.25f;
    if (!held && in.drink) in.drink(painter, {A.x + 66 * f, A.y + 2}, f, appear);
  }
  {
    const Vec2 P{A.x - 65 * f + 2.1f * std::sin(0.7f * t), A.y - 158};
    d.seg(A.x - 95 * f, A.y + 4, P.x, P.y, 3, hex(0xEBEBE6, appear));
    for (int k = 0; k < 8; ++k) {
      // Eight panels of 27.5 span -110 to 110 and meet at one top point. The squared term lowers
      // the rim from 16 in the middle to 22 at the ends, so it curves; a dot under each panel
      // makes the scalloped edge. The top moves with P, so the whole canopy sways with the pole.
      const float u0 = -110 + 27.5f * k, u1 = u0 + 27.5f;
      const uint32_t c = k % 2 == 0 ? 0xEB4646 : 0xFAFAF5;
      d.path({{P.x, A.y - 198},
              {P.x + u0, P.y + 16 + 6 * (u0 / 110) * (u0 / 110)},
              {P.x + u1, P.y + 16 + 6 * (u1 / 110) * (u1 / 110)}},
             true, hex(c, appear));
      const float m = (u0 + u1) / 2;
      d.circle(P.x + m, P.y + 17 + 6 * (m / 110) * (m / 110), 6, hex(c, appear));
    }
    d.circle(P.x, A.y - 200, 3, hex(0xEBEBE6, appear));
  }
  if (in.hint)
    painter.text({in.origin.x + 280, in.origin.y + 297}, TextAlign::CenterCenter, "drag to move the beach", 10,
                 hexa(0, 150));
}

}  // namespace zeppik::homes
