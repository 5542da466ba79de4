/*
 * Draws the weather of one display from the weather state, which it reads but does not change.
 * paint_weather builds a SkyCanvas holding the painter, origin, display, shake and time, then lays
 * piles, drifters, back skies, particles, water and front pieces over one another, so call order
 * is depth. Positions kept in the state go through the canvas's at(), while full-display skies are
 * laid out from the display's own corner with the shake added by hand. Motion that is not stored
 * comes from sines of the clock, so a frame can be repeated from the same state and time.
 */
#include "src/weather/paint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/mathx.h"
#include "shell/particles.h"

namespace zeppik::weather {

namespace {
constexpr float kPi = 3.14159265f;

uint8_t alpha_byte(float a) { return sat_cast<uint8_t>(clamp_safe(a, 0.0f, 255.0f)); }

// Premultiplies one channel in integers: m = c·a + 128, (m + (m >> 8)) >> 8.
uint8_t premul(uint8_t c, uint8_t a) {
  // Divides by 255 with rounding but without a division: 200 at alpha 128 gives m = 25728, then
  // 25828 >> 8 = 100. Full channel and full alpha give exactly 255.
  const unsigned m = static_cast<unsigned>(c) * a + 128;
  return static_cast<uint8_t>((m + (m >> 8)) >> 8);
}

// Takes channels already multiplied by alpha, which is why no literal passed to it in this code
// has a channel above its alpha. For plain colours use at_alpha.
Color32 pm(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color32::rgba_premultiplied(r, g, b, a); }

// Fades a premultiplied colour by scaling alpha together with the channels: (200, 100, 0, 200) at
// 0.5 becomes (100, 50, 0, 100). Scaling alpha alone would make it glow.
Color32 scaled(Color32 c, float m) {
  auto ch = [m](uint8_t v) { return sat_cast<uint8_t>(std::round(clamp_safe(v * m, 0.0f, 255.0f))); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Stroke stroke(float w, Color32 c) { return Stroke{w, c}; }

// Spans the display's width from its top down to to_y. The corner is the shake itself because the
// coordinates are the display's own.
void full_rect(const SkyCanvas& c, float to_y, Color32 colour) {
  c.painter.rect_filled(c.shake, Vec2{c.d.right - c.d.left, to_y} + c.shake, 0, colour);
}

// A mesh of quads joining a row of top vertices to a row of bottom vertices.
void strip_mesh(Painter& p, const std::vector<Vec2>& tops, const std::vector<Color32>& top_colours,
                const std::vector<Vec2>& bottoms, const std::vector<Color32>& bottom_colours) {
  // One column makes no quad. The four lists must be equally long, as they are read by one index.
  if (tops.size() < 2) return;
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.reserve(tops.size() * 2);
  mesh->indices.reserve((tops.size() - 1) * 6);
  for (std::size_t i = 0; i < tops.size(); ++i) {
    mesh->vertices.push_back({tops[i], {}, top_colours[i]});
    mesh->vertices.push_back({bottoms[i], {}, bottom_colours[i]});
    if (i == 0) continue;
    // Vertices alternate top, bottom, so column i sits at 2i and 2i + 1. For i = 1 the quad is 0,
    // 1, 2, 3, cut into the triangles 0-2-1 and 1-2-3.
    const auto a = static_cast<uint32_t>(2 * (i - 1)), b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  p.add(MeshShape{std::move(mesh)});
}

}  // namespace

// Takes a plain colour and an alpha on the 0 to 255 scale, clamped, so fades that run past their
// end may be passed in as they are.
Color32 at_alpha(uint8_t r, uint8_t g, uint8_t b, float alpha) {
  const uint8_t a = alpha_byte(alpha);
  if (a == 255) return Color32::rgb(r, g, b);
  return pm(premul(r, a), premul(g, a), premul(b, a), a);
}

// Alpha here runs from 0 to 1, unlike at_alpha. The channels are linear light and are not
// multiplied by alpha here, so the caller scales them first, as the disco beams do with 0.22.
Color32 from_linear(float r, float g, float b, float a) {
  const uint8_t ab = sat_cast<uint8_t>(std::round(clamp_safe(a, 0.0f, 1.0f) * 255));
  return pm(srgb_byte_from_linear(r), srgb_byte_from_linear(g), srgb_byte_from_linear(b), ab);
}

// Full-brightness colour of a hue where 1 is a whole turn. For h = 0.5 and saturation 0.9, six is
// 3 and f is 0, so sector 3 gives (0.1, 1, 1), a cyan.
std::array<float, 3> hue_linear(float h, float saturation) {
  const float six = 6 * h, f = six - std::floor(six);
  // The second remainder brings negative hues into 0 to 5: h = -0.1 floors to -1 and lands in
  // sector 5.
  const int sector = ((static_cast<int>(std::floor(six)) % 6) + 6) % 6;
  const float p = 1 - saturation, q = 1 - saturation * f, t = 1 - saturation * (1 - f);
  switch (sector) {
    case 0: return {1, t, p};
    case 1: return {q, 1, p};
    case 2: return {p, 1, t};
    case 3: return {p, q, 1};
    case 4: return {t, p, 1};
    default: return {1, p, q};
  }
}

// ---- point lists ----

Surface wave_surface(float base, float left, float t) {
  // Captures by value, so the returned function stays usable after the call. The height strays at
  // most 6 points from base, and measuring x from the left edge gives displays the same wave.
  return [=](float x) { return base + 4 * std::sin(2 * t + 0.03f * (x - left)) + 2 * std::sin(0.07f * (x - left) - 3 * t); };
}

// count is the number of 8-point steps, so count + 1 points come back. A negative count gives an
// empty list, and the max keeps the reserve from wrapping to a huge size.
std::vector<Vec2> surface_line_points(const PointMap& map, const Surface& surface, float x_from, int count) {
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
  for (int i = 0; i <= count; ++i) {
    const float x = x_from + 8 * static_cast<float>(i);
    pts.push_back(map({x, surface(x)}));
  }
  return pts;
}

// Eight points on a 12 by 6 ellipse, turned by angle about c.
std::vector<Vec2> leaf_outline(Vec2 c, float angle) {
  std::vector<Vec2> pts;
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int i = 0; i < 8; ++i) {
    const float th = static_cast<float>(i) * 2 * kPi / 8;
    const float x = 6 * std::cos(th), y = 3 * std::sin(th);
    pts.push_back({c.x + x * ca - y * sa, c.y + x * sa + y * ca});
  }
  return pts;
}

// A larger k makes the wave run faster, at 1.2 + 0.3k radians a second, so lines drawn with
// different k drift apart.
std::vector<Vec2> home_flood_wave_points(float x_from, float x_to, float base_y, float t, int k) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 40; ++i) {
    const float x = x_from + static_cast<float>(i) * (x_to - x_from) / 40;
    pts.push_back({x, base_y + 1.6f * std::sin((0.3f * static_cast<float>(k) + 1.2f) * t + 0.07f * x)});
  }
  return pts;
}

// Here k only shifts the phase; the lines move at one speed.
std::vector<Vec2> shimmer_line_points(float width, float base_y, float t, int k) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 60; ++i)
    pts.push_back({width * static_cast<float>(i) / 60,
                   base_y + 3 * std::sin(static_cast<float>(k) + 4 * t + 0.6f * static_cast<float>(i))});
  return pts;
}

// ---- water ----

void paint_water_body(Painter& p, const PointMap& map, const Surface& surface, float x_from, float x_to, float bottom,
                      float t) {
  // Rounded up so the last column reaches x_to or a little past it: a width of 100 gives 9 steps,
  // ending at 108.
  const int n = sat_cast<int>(std::ceil((x_to - x_from) / 12));
  std::vector<Vec2> back_tops, front_tops, bottoms;
  for (int j = 0; j <= n; ++j) {
    const float X = x_from + 12 * static_cast<float>(j);
    const float s = surface(X);
    // The min keeps the crest from dropping under the bottom edge when the water is shallow, which
    // would fold the strip over itself. The front wave below is held the same way.
    back_tops.push_back(map({X, std::min(s - 7 + 5 * std::sin(0.021f * X - 1.4f * t) + 2 * std::sin(0.05f * X + 2.2f * t), bottom)}));
    front_tops.push_back(map({X, std::min(s, bottom)}));
    bottoms.push_back(map({X, bottom}));
  }
  const std::size_t m = bottoms.size();
  strip_mesh(p, back_tops, std::vector<Color32>(m, pm(34, 60, 84, 95)), bottoms,
             std::vector<Color32>(m, pm(19, 47, 89, 120)));
  strip_mesh(p, front_tops, std::vector<Color32>(m, pm(41, 88, 132, 150)), bottoms,
             std::vector<Color32>(m, pm(16, 56, 129, 205)));
  // Rounded down, so the crest line stops at or before x_to: a width of 100 gives 12 steps, ending
  // at 96.
  p.line(surface_line_points(map, surface, x_from, sat_cast<int>(std::floor((x_to - x_from) / 8))),
         stroke(3, pm(175, 183, 190, 190)));
  // Candidates for a glint sit every 27 points, and a sine of place and time lets one show above
  // 0.25, so glints swell and vanish without any stored state.
  for (float X = x_from + 13; X < x_to; X += 27) {
    const float u = std::sin(0.9f * X + 1.7f * t);
    if (u > 0.25f) p.circle_filled(map({X, surface(X) - 1 - 1.5f * u}), 1.6f + 1.2f * u, pm(192, 196, 200, 200));
  }
}

// ---- the sky particles ----

namespace {

// A particle at rest gets the zero vector instead of a division by zero; a trail built from it
// shrinks to a point.
Vec2 direction(float vx, float vy) {
  const float s = std::hypot(vx, vy);
  return s == 0 ? Vec2{vx, vy} : Vec2{vx / s, vy / s};
}

void paint_particle(const SkyCanvas& c, const SkyParticle& q) {
  Painter& p = c.painter;
  const Vec2 at = c.at({q.x, q.y});
  // Share of the particle's life already spent. It can pass 1 before the particle is removed, so
  // the users below clamp it or rely on at_alpha's clamp.
  const float u = (c.now - q.born) / q.life;
  switch (q.kind) {
    case SkyParticleKind::raindrop: {
      const Vec2 d = direction(q.vx, q.vy);
      p.line_segment(at - d * 18, at - d * 8.1f, stroke(1.1f, scaled(q.colour, 0.4f)));
      p.line_segment(at - d * 8.1f, at, stroke(1.7f, q.colour));
      break;
    }
    case SkyParticleKind::streak: {
      // Nine points trail 110 points to the left of the head. The sway grows from nothing at the
      // head to 4 points at the tail, while w thins and fades the line; a darker copy 1.8 lower is
      // its shadow.
      Vec2 P[9];
      for (int i = 0; i < 9; ++i) {
        const float fi = static_cast<float>(i);
        P[i] = {at.x - 13.75f * fi, at.y + (fi / 8) * 4 * std::sin(3 * q.phase + 0.625f * fi)};
      }
      for (int i = 0; i < 8; ++i) {
        const float w = 1 - static_cast<float>(i) / 8;
        p.line_segment(P[i] + Vec2{0, 1.8f}, P[i + 1] + Vec2{0, 1.8f}, stroke(1.8f * w + 0.4f, at_alpha(110, 128, 156, 60 * w)));
        p.line_segment(P[i], P[i + 1], stroke(2 * w + 0.4f, at_alpha(255, 255, 255, std::min(255.0f, 1.6f * w * q.colour.a))));
      }
      break;
    }
    case SkyParticleKind::confetti: {
      const float th = 3 * q.phase;
      // A and B stay at right angles for any th, so the corners at ±A ±B make a turning 8 by 4
      // rectangle.
      const Vec2 A = Vec2{std::cos(th), std::sin(th)} * 4, B = Vec2{std::sin(th), -std::cos(th)} * 2;
      p.convex_polygon({at - A + B, at + A + B, at + A - B, at - A - B}, q.colour, Stroke{});
      break;
    }
    case SkyParticleKind::bubble:
      p.circle(at, 12, pm(31, 36, 40, 40), stroke(1.2f, q.colour));
      p.circle_filled(at + Vec2{-4, -4}, 2.5f, pm(180, 180, 180, 180));
      break;
    case SkyParticleKind::balloon:
      // Drawn before the balloon, which covers the upper end of the string; only the lower end
      // swings.
      p.line_segment(at + Vec2{0, 13}, at + Vec2{4 * std::sin(2 * q.phase), 45}, stroke(1, Color32::rgb(110, 110, 110)));
      p.ellipse(at, {11, 14}, 0, q.colour, Stroke{});
      p.circle_filled(at + Vec2{-4, -5}, 2.5f, pm(140, 140, 140, 140));
      break;
    case SkyParticleKind::meteor: {
      const Vec2 d = direction(q.vx, q.vy);
      p.line_segment(at - d * 90, at, stroke(2, at_alpha(255, 240, 200, 200 * (1 - u))));
      p.circle_filled(at, 2.5f, at_alpha(255, 255, 240, 255 * (1 - u)));
      break;
    }
    case SkyParticleKind::splash: {
      const float k = clamp_safe(u, 0.0f, 1.0f);
      const Color32 faded = scaled(q.colour, 1 - k);
      p.ellipse(at, {2 + 8 * k, 0.8f + 2 * k}, 0, Color32::transparent(), stroke(1, faded));
      // 4k(1 - k) is a hop: 0 at the start, 1 at k = 0.5, 0 at the end. The middle drop thus rises
      // 12 points and falls back, while the outer two also move 6 apart from it.
      const float hh = 4 * k * (1 - k), r = 0.3f + 1.3f * (1 - k);
      p.circle_filled(at + Vec2{-6 * k, -9 * hh}, r, faded);
      p.circle_filled(at + Vec2{0, -12 * hh}, r, faded);
      p.circle_filled(at + Vec2{6 * k, -9 * hh}, r, faded);
      break;
    }
    case SkyParticleKind::debris: {
      const float th = 4 * q.phase;
      // Same axes as the confetti, but the corners are the tips of A and B, which gives a diamond.
      const Vec2 A = Vec2{std::cos(th), std::sin(th)} * 4.8f, B = Vec2{std::sin(th), -std::cos(th)} * 2.16f;
      p.convex_polygon({at - A, at + B, at + A, at - B}, q.colour, Stroke{});
      break;
    }
  }
}

void paint_pile(const SkyCanvas& c, const SnowPile& pile) {
  const std::size_t n = pile.columns.size();
  if (n == 0) return;
  const float first = pile.left + 1, last = pile.left + kPileColumn * static_cast<float>(n) - 1;
  auto on = [&](float v) { return c.d.left <= v && v < c.d.right; };
  if (!on(first) && !on(last)) return;
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) {
    // At the ends the column stands in for its missing neighbour. Heights 0, 4, 0 smooth to 1, 2,
    // 1, so single tall columns lose their spikes.
    const float a = pile.columns[i == 0 ? 0 : i - 1], b = pile.columns[i == n - 1 ? i : i + 1];
    s[i] = (2 * pile.columns[i] + a + b) / 4;
  }
  std::size_t i = 0;
  // Cuts the pile into runs higher than 0.3, each with its own mesh and outline, so bare gaps stay
  // bare. The inner loop advances i past the run.
  while (i < n) {
    if (!(s[i] > 0.3f)) {
      ++i;
      continue;
    }
    std::vector<Vec2> tops, bottoms;
    for (; i < n && s[i] > 0.3f; ++i) {
      const float x = pile.left + kPileColumn * static_cast<float>(i) + 3;
      tops.push_back(c.at({x, pile.top - s[i]}));
      bottoms.push_back(c.at({x, pile.top + 1}));
    }
    strip_mesh(c.painter, tops, std::vector<Color32>(tops.size(), Color32::rgb(251, 253, 255)), bottoms,
               std::vector<Color32>(tops.size(), Color32::rgb(232, 240, 252)));
    c.painter.line(tops, stroke(1.2f, Color32::rgb(186, 202, 228)));
  }
}

void paint_drifter(const SkyCanvas& c, const Drifter& d, bool cut) {
  const Vec2 at = c.at({d.x, d.y});
  if (d.kind == DrifterKind::snowflake && cut) {
    // Cut to the outline, a flake is one square on whole pixels, a rim a shade darker inside it (no soft shadow,
    // no sparkle: they would break the outline into many more rectangles).
    const float rho = 1.5f + 1.7f * clamp_safe((d.vy - 45) / 45, 0.0f, 1.0f);
    // A fall speed of 45 or less gives a side of 5 pixels, 90 or more gives 8.
    const float side = std::round(2 * rho + 2);
    const Vec2 lo{std::round(at.x - side / 2), std::round(at.y - side / 2)};
    c.painter.rect_filled(lo, lo + Vec2{side, side}, 0, Color32::rgb(168, 180, 198));
    c.painter.rect_filled(lo + Vec2{1, 1}, lo + Vec2{side - 1, side - 1}, 0, Color32::rgb(246, 248, 252));
    return;
  }
  if (d.kind == DrifterKind::snowflake) {
    // Faster flakes are drawn larger: the radius goes from 1.5 at speed 45 to 3.2 at 90.
    const float rho = 1.5f + 1.7f * clamp_safe((d.vy - 45) / 45, 0.0f, 1.0f);
    c.painter.circle_filled(at, rho + 1.2f, pm(41, 48, 58, 70));
    c.painter.circle_filled(at, rho, d.colour);
    // The sine passes 0.94 only briefly, which makes a short twinkle; x in the phase keeps
    // neighbours from flashing together.
    if (std::sin(2 * d.phase + 0.1f * d.x) > 0.94f) {
      const float r = rho + 2.6f;
      const Stroke st = stroke(0.9f, pm(230, 230, 230, 230));
      c.painter.line_segment(at - Vec2{r, 0}, at + Vec2{r, 0}, st);
      c.painter.line_segment(at - Vec2{0, r}, at + Vec2{0, r}, st);
    }
    return;
  }
  // A landed leaf fades over 6 seconds: 3 seconds after landing its alpha is 115.
  const float a = d.landed ? clamp_safe(230 * (1 - (c.now - *d.landed) / 6), 0.0f, 255.0f) : 230.0f;
  const Color32 colour = at_alpha(d.colour.r, d.colour.g, d.colour.b, a);
  c.painter.add(PathShape{leaf_outline(at, 1.3f * d.phase), true, colour, Stroke{}});
}

}  // namespace

void paint_weather(const WeatherState& w, WeatherHost& h, Painter& p, const ScreenRect& d, Vec2 origin) {
  const float t = h.now();
  const float s = w.quake_shake;
  // The two axes swing at different rates, so the shake wanders instead of circling; at strength 1
  // it reaches 6 points each way.
  const Vec2 shake = s > 0 ? Vec2{6 * s * std::sin(53 * t), 6 * s * std::cos(41 * t)} : Vec2{0, 0};
  const SkyCanvas c{p, origin, d, shake, t};
  for (const auto& [key, pile] : w.piles) paint_pile(c, pile);
  for (const Drifter& k : w.drifters)
    if (d.left <= k.x && k.x < d.right) paint_drifter(c, k, w.sky_cut_to_outline);
  // The hooks are called whether or not their effect runs, because a rainbow, sparks or a snowman
  // can outlast it; the flag tells them which case it is. An effect with a back painting has to be
  // in this list to be seen.
  for (uint8_t n : {fx::storm, fx::rainbow, fx::rain, fx::fog, fx::sunny, fx::meteors, fx::disco, fx::fireworks,
                    fx::snow})
    effect(n).paint_back(w, h, c, w.running && w.effect == n);
  // The 50-point margin lets a particle just outside the edge show the part that reaches in. The
  // drifters above have none, so each is drawn on one display.
  for (const SkyParticle& q : w.sky)
    if (d.left - 50 <= q.x && q.x <= d.right + 50) paint_particle(c, q);
  if (w.water_depth > 0) {
    // The first 30 points of depth lie below the usable bottom: depth 30 puts the still surface
    // level with it, and depth 170 puts it 140 above.
    const Surface surface = wave_surface(d.usable_bottom + 30 - w.water_depth, d.left, t);
    paint_water_body(p, [&c](Vec2 g) { return c.at(g); }, surface, d.left, d.right, d.bottom, t);
  }
  for (uint8_t n : {fx::storm, fx::ufo}) effect(n).paint_front(w, h, c, w.running && w.effect == n);
}

// ---- storm ----

void paint_storm_back(const SkyCanvas& c) { full_rect(c, c.d.bottom - c.d.top, pm(5, 7, 12, 70)); }

void paint_storm_front(const WeatherState& w, const SkyCanvas& c) {
  const StormState* s = w.effects.find<StormState>();
  if (!s || !s->bolt || s->bolt->empty()) return;
  const float age = c.now - s->bolt_time;
  const float x0 = s->bolt->front().x;
  // Only the display holding the bolt's first point draws it, and for 0.35 seconds. The negated
  // comparison also turns away an age that is not a number.
  if (!(age < 0.35f) || !(c.d.left <= x0 && x0 < c.d.right)) return;
  // Falls in a straight line from 0.55 to 0, and drives the white flash and both strokes so that
  // they die together.
  const float f = (1 - age / 0.35f) * 0.55f;
  full_rect(c, c.d.bottom - c.d.top, at_alpha(255, 255, 255, 255 * 0.4f * f));
  std::vector<Vec2> pts;
  for (Vec2 q : *s->bolt) pts.push_back(c.at(q));
  c.painter.line(pts, stroke(6, at_alpha(200, 220, 255, 240 * f)));
  c.painter.line(pts, stroke(2.5f, at_alpha(255, 255, 255, 1.8f * 255 * f)));
}

// ---- painted skies ----

void paint_rain_sky(const SkyCanvas& c) { full_rect(c, c.d.bottom - c.d.top, pm(4, 6, 9, 26)); }

namespace {
// A soft blob: a centre vertex in a colour and 24 transparent rim vertices.
void soft_blob(Painter& p, Vec2 centre, float radius, Color32 colour) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.push_back({centre, {}, colour});
  for (int i = 0; i < 24; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 24;
    mesh->vertices.push_back({centre + Vec2{std::cos(a), std::sin(a)} * radius, {}, Color32::transparent()});
  }
  // Vertex 0 is the centre and 1 to 24 the rim. The remainder closes the fan: the last triangle is
  // 0, 24, 1.
  for (uint32_t i = 0; i < 24; ++i) mesh->indices.insert(mesh->indices.end(), {0, 1 + i, 1 + (i + 1) % 24});
  p.add(MeshShape{std::move(mesh)});
}
}  // namespace

void paint_fog_sky(const SkyCanvas& c) {
  const float w = c.d.right - c.d.left, uB = c.d.usable_bottom - c.d.top, t = c.now;
  const Vec2 o = c.shake;
  full_rect(c, uB, pm(23, 24, 24, 26));
  {
    // A band 260 points high that thickens from clear at its top to full mist at the usable
    // bottom.
    auto mesh = std::make_shared<Mesh>();
    const Color32 mist = pm(88, 89, 92, 95);
    mesh->vertices = {{Vec2{0, uB - 260} + o, {}, Color32::transparent()},
                      {Vec2{w, uB - 260} + o, {}, Color32::transparent()},
                      {Vec2{w, uB} + o, {}, mist},
                      {Vec2{0, uB} + o, {}, mist}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    c.painter.add(MeshShape{std::move(mesh)});
  }
  // A layer of fog banks: their number, alpha, size, drift speed and height as a share of the
  // usable bottom. Later layers have fewer, larger and faster banks lower down, which gives depth.
  struct Layer {
    int n;
    float a, s, v, q;
  };
  static constexpr Layer kLayers[3] = {{7, 46, 90, 5, 0.62f}, {6, 54, 140, 9, 0.78f}, {5, 62, 210, 15, 0.93f}};
  for (int L = 0; L < 3; ++L) {
    const Layer& ly = kLayers[L];
    const Color32 colour = at_alpha(238, 241, 246, ly.a);
    for (int j = 0; j < ly.n; ++j) {
      // The seed differs for every bank, since 17 per layer is more than the 7 banks the largest
      // layer has.
      const float sg = static_cast<float>(j + 17 * L), fj = static_cast<float>(j);
      // Banks wrap over the width plus 700 and are shifted back by 350, so the jump from right to
      // left happens beyond the edges.
      const float x = std::fmod(53 * sg + fj * (w + 700) / static_cast<float>(ly.n) + ly.v * t, w + 700) - 350;
      const float y = ly.q * uB - 40 * (0.5f + 0.5f * std::sin(1.7f * sg)) + 10 * std::sin(0.13f * t + sg);
      for (int k = 0; k < 7; ++k) {
        const float fk = static_cast<float>(k);
        const Vec2 centre{x + 0.5f * (fk - 3) * ly.s + 18 * std::sin(1.3f * fk + 0.17f * t + sg),
                          y + 0.28f * ly.s * std::sin(2.1f * fk + sg) + 8 * std::sin(fk + 0.21f * t)};
        // The first factor varies from 0.55 to just under 1.05 of the layer's size, and the second
        // makes the puff breathe by 6 percent.
        const float radius = ly.s * (0.55f + 0.5f * std::fmod(37 * fk + 11 * sg, 10.0f) / 10) *
                             (1 + 0.06f * std::sin(0.35f * t + fk + sg));
        soft_blob(c.painter, centre + o, radius, colour);
      }
    }
  }
}

void paint_sunny_sky(const SkyCanvas& c) {
  const float w = c.d.right - c.d.left, uT = c.d.usable_top - c.d.top, uB = c.d.usable_bottom - c.d.top, t = c.now;
  const Vec2 o = c.shake;
  full_rect(c, c.d.bottom - c.d.top, pm(25, 20, 8, 25));
  const Vec2 C = Vec2{w - 110, uT + 90} + o;
  // Twelve rays 30 degrees apart turn at 0.3 radians a second, one round in about 21 seconds.
  for (int k = 0; k < 12; ++k) {
    const float a = 0.3f * t + static_cast<float>(k) * kPi / 6;
    const Vec2 u{std::cos(a), std::sin(a)};
    c.painter.line_segment(C + u * 58, C + u * 82, stroke(5, pm(200, 157, 47, 200)));
  }
  c.painter.circle_filled(C, 48, Color32::rgb(255, 215, 70));
  for (int k = 0; k < 3; ++k) {
    std::vector<Vec2> pts = shimmer_line_points(w, uB - 30 - 22 * static_cast<float>(k), t, k);
    // The points were made without the shake, so it is added before the line is handed over.
    for (Vec2& q : pts) q = q + o;
    c.painter.line(std::move(pts), stroke(1.5f, pm(40, 40, 40, 40)));
  }
}

void paint_meteor_sky(const SkyCanvas& c) {
  const float w = c.d.right - c.d.left, t = c.now;
  full_rect(c, c.d.bottom - c.d.top, pm(3, 5, 16, 80));
  // fmod by zero is not a number, so the width is kept at 1 or more and the height is tested
  // before use. Star places come from the index alone and hold still from frame to frame; only
  // their brightness follows the clock.
  const float wm = std::max(w, 1.0f), hm = 0.7f * (c.d.usable_bottom - c.d.usable_top);
  for (int i = 0; i < 60; ++i) {
    const float fi = static_cast<float>(i);
    const float y = hm > 0 ? std::fmod(71.3f * fi, hm) : 0.0f;
    c.painter.circle_filled(Vec2{std::fmod(137.5f * fi, wm) + 5, y + 10} + c.shake, 1.2f,
                            at_alpha(255, 255, 230, 200 * (0.5f + 0.5f * std::sin(2 * t + fi))));
  }
}

void paint_disco_sky(const SkyCanvas& c) {
  const float w = c.d.right - c.d.left, uT = c.d.usable_top - c.d.top, uB = c.d.usable_bottom - c.d.top, t = c.now;
  const Vec2 o = c.shake;
  full_rect(c, c.d.bottom - c.d.top, pm(5, 0, 9, 60));
  const Vec2 B = Vec2{w / 2, uT + 50} + o;
  c.painter.line_segment(Vec2{w / 2, 0} + o, Vec2{w / 2, uT + 24} + o, stroke(2, Color32::rgb(160, 160, 160)));
  c.painter.circle_filled(B, 26, Color32::rgb(190, 190, 190));
  for (int i = 0; i < 16; ++i) {
    // The index modulo 3 puts the sparkles at radius 0, 7.5 or 15, inside the ball's 26.
    const float fi = static_cast<float>(i), b = 0.9f * fi + 1.5f * t;
    c.painter.circle_filled(B + Vec2{std::cos(b), std::sin(b)} * (7.5f * static_cast<float>(i % 3)), 3,
                            at_alpha(255, 255, 255, 230 * (0.5f + 0.5f * std::sin(6 * t + fi))));
  }
  for (int k = 0; k < 5; ++k) {
    const float fk = static_cast<float>(k);
    float h = fk / 5 + 0.2f * t;
    // Keeps the fractional part, so the five hues, a fifth of a turn apart, go round once in 5
    // seconds.
    h -= std::floor(h);
    const auto [r, g, b] = hue_linear(h, 0.9f);
    const Color32 colour = from_linear(0.22f * r, 0.22f * g, 0.22f * b, 0.22f);
    // Each beam swings at its own speed, up to 0.4 of the width from the middle, so they cross and
    // part.
    const float xk = w / 2 + 0.4f * w * std::sin((0.15f * fk + 0.6f) * t + fk);
    c.painter.convex_polygon({B, Vec2{xk - 70, uB} + o, Vec2{xk + 70, uB} + o}, colour, Stroke{});
    c.painter.ellipse(Vec2{xk, uB - 5} + o, {70, 12}, 0, colour, Stroke{});
  }
}

// ---- rainbow ----

void paint_rainbow(const WeatherState& w, const SkyCanvas& c, float centre_x) {
  const float t = c.now;
  // centre_x only chooses the display; the arc itself is centred on that display. The last 5
  // seconds fade it, so with 2 seconds left it shows at 0.4.
  if (!(t < w.rainbow_until) || !(c.d.left <= centre_x && centre_x < c.d.right)) return;
  const float fade = std::min((w.rainbow_until - t) / 5, 1.0f);
  const Vec2 centre = c.at({(c.d.left + c.d.right) / 2, c.d.usable_bottom + 40});
  const float R = 0.42f * (c.d.right - c.d.left);
  // One ring of the arc: its radius, half the width of its solid core, the width of the soft edge
  // on each side, its opacity and its colour.
  struct Band {
    float radius, hw, f, o;
    uint8_t r, g, b;
  };
  const Band bands[8] = {{R + 14, 3, 14, 0.18f, 255, 255, 255}, {R, 3.2f, 5, 0.55f, 230, 40, 40},
                         {R - 12, 3.2f, 5, 0.55f, 245, 140, 30}, {R - 24, 3.2f, 5, 0.55f, 245, 220, 40},
                         {R - 36, 3.2f, 5, 0.55f, 60, 180, 70},  {R - 48, 3.2f, 5, 0.55f, 50, 120, 230},
                         {R - 60, 3.2f, 5, 0.55f, 80, 60, 170},  {R - 72, 3.2f, 5, 0.55f, 150, 70, 190}};
  for (const Band& b : bands) {
    const Color32 colour = at_alpha(b.r, b.g, b.b, std::trunc(clamp_safe(255 * b.o * fade, 0.0f, 255.0f)));
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(65 * 4);
    // From the inside out: clear, solid, solid, clear. Blending between these rows gives the soft
    // edges.
    const float radii[4] = {b.radius - (b.hw + b.f), b.radius - b.hw, b.radius + b.hw, b.radius + b.hw + b.f};
    for (uint32_t i = 0; i <= 64; ++i) {
      // From half a turn to a full turn, which is the upper half because y grows downwards.
      const float th = kPi + static_cast<float>(i) * kPi / 64;
      const Vec2 u{std::cos(th), std::sin(th)};
      for (int k = 0; k < 4; ++k)
        mesh->vertices.push_back({centre + u * radii[k], {}, (k == 1 || k == 2) ? colour : Color32::transparent()});
      if (i == 0) continue;
      const uint32_t n = 4 * i;
      // Four vertices per step, so n - 4 to n - 1 are the previous step and n to n + 3 this one.
      // Three quads join them: inner edge, core and outer edge.
      mesh->indices.insert(mesh->indices.end(), {n - 4, n - 3, n, n - 3, n + 1, n, n - 3, n - 2, n + 1, n - 2, n + 2,
                                                 n + 1, n - 2, n - 1, n + 2, n - 1, n + 3, n + 2});
    }
    c.painter.add(MeshShape{std::move(mesh)});
  }
}

// ---- fireworks ----

void paint_fireworks(const WeatherState& w, const SkyCanvas& c, bool running) {
  const FireworksState* s = w.effects.find<FireworksState>();
  if (!s) return;
  const float t = c.now;
  // The dark backdrop stays after the effect ends until the last spark is gone.
  if (running || !s->sparks.empty()) full_rect(c, c.d.bottom - c.d.top, pm(3, 4, 15, 96));
  for (const Spark& k : s->sparks) {
    if (!(c.d.left <= k.x && k.x < c.d.right)) continue;
    const Vec2 P = c.at({k.x, k.y});
    if (k.is_rocket) {
      const Vec2 d = direction(k.vx, k.vy);
      c.painter.line_segment(P, P - d * 22, stroke(2.4f, pm(150, 112, 53, 150)));
      c.painter.line_segment(P, P - d * 9.9f, stroke(3, pm(220, 211, 181, 220)));
      c.painter.circle_filled(P, 2.6f, Color32::rgb(255, 250, 230));
      continue;
    }
    const float f = clamp_safe((t - k.born) / 1.4f, 0.0f, 1.0f);
    // Steady for the first 55 percent of the fade, then a fast flicker between 0.1 and 1, with x
    // in the phase so that sparks differ.
    const float tw = f <= 0.55f ? 1 : 0.55f + 0.45f * std::sin(k.x + 40 * t);
    const float a = clamp_safe((1 - f) * tw, 0.0f, 1.0f);
    // The tail covers the last 0.06 seconds of travel at the present speed, so it shortens as the
    // spark slows.
    c.painter.line_segment(P, P - Vec2{k.vx, k.vy} * 0.06f, stroke(2.6f, scaled(k.colour, 0.75f * a)));
    c.painter.circle_filled(P, 9, scaled(k.colour, 0.2f * a));
    c.painter.circle_filled(P, 3.2f, scaled(k.colour, a));
    c.painter.circle_filled(P, 1.5f, at_alpha(255, 255, 255, 230 * a));
    // The burst's flash lasts 0.06 of 1.4 seconds, about 0.08, and shrinks from radius 16 to 0.
    if (f < 0.06f) c.painter.circle_filled(P, 16 * (1 - f / 0.06f), pm(60, 60, 56, 60));
  }
}

// ---- snow ----

void paint_snow_back(const WeatherState& w, const SkyCanvas& c, bool running) {
  // The faint haze shows only where a compositor blends it.
  if (running && !w.sky_cut_to_outline) full_rect(c, c.d.bottom - c.d.top, pm(18, 19, 21, 22));
  const SnowState* s = w.effects.find<SnowState>();
  if (!s) return;
  const float t = c.now;
  Painter& p = c.painter;
  for (const Footprint& f : s->footprints) {
    if (!(c.d.left <= f.x && f.x < c.d.right)) continue;
    const float a = clamp_safe(1 - (t - f.born) / 45, 0.0f, 1.0f);
    // Left and right prints are set 1.2 points to either side, so a track does not look like one
    // line.
    const Vec2 at = c.at({f.x + (f.left_foot ? -1.2f : 1.2f), f.y});
    p.ellipse(at, {5.4f, 1.7f}, 0, at_alpha(140, 162, 198, 150 * a), Stroke{});
    p.ellipse(at + Vec2{0, 0.5f}, {4.2f, 0.9f}, 0, at_alpha(214, 226, 246, 160 * a), Stroke{});
  }
  for (const SnowPuff& q : s->puffs) {
    if (!(c.d.left <= q.x && q.x < c.d.right)) continue;
    const float k = clamp_safe((t - q.born) / 0.6f, 0.0f, 1.0f);
    const Vec2 at = c.at({q.x, q.y});
    p.circle_filled(at, q.size + 1 + 1.2f * k, at_alpha(160, 184, 220, 70 * (1 - k)));
    p.circle_filled(at, q.size * (1 - 0.3f * k), at_alpha(252, 253, 255, 240 * (1 - k * k)));
  }
  if (!s->snowman_built || !(c.d.left <= s->snowman_x && s->snowman_x < c.d.right)) return;
  const Vec2 base = c.at({s->snowman_x, s->snowman_ground});
  const float x = base.x, g = base.y, P = s->snowman_progress;
  // Each ball grows in its own third of the progress, bottom first: at 0.5 the lower has its full
  // 16, the middle about 5.7 and the head 0.
  const float Rb = 16 * clamp_safe(P / 0.33f, 0.0f, 1.0f), Rm = 11 * clamp_safe((P - 0.33f) / 0.33f, 0.0f, 1.0f),
              Rh = 8 * clamp_safe((P - 0.66f) / 0.33f, 0.0f, 1.0f);
  // The balls overlap by 3 and 2 points so that they look joined. When finished, their centres lie
  // 16, 40 and 57 points above the ground.
  const float yb = g - Rb, ym = yb - (Rb + Rm - 3), yh = ym - (Rm + Rh - 2);
  for (auto [y, R] : {std::pair{yb, Rb}, std::pair{ym, Rm}, std::pair{yh, Rh}}) {
    if (!(R > 0.5f)) continue;
    p.circle({x, y}, R, Color32::rgb(250, 252, 255), stroke(1, Color32::rgb(190, 205, 225)));
    p.ellipse({x + 0.18f * R, y + 0.55f * R}, {0.8f * R, 0.38f * R}, 0, pm(60, 67, 79, 90), Stroke{});
    p.circle_filled({x - 0.35f * R, y - 0.42f * R}, 0.16f * R, pm(220, 220, 220, 220));
  }
  // Face, scarf, hat and arms wait for the finished figure; their fixed offsets fit the full radii
  // only.
  if (P < 1) return;
  const Color32 coal = Color32::rgb(30, 30, 30), red = Color32::rgb(200, 50, 56), hat = Color32::rgb(34, 34, 40);
  p.circle_filled({x - 3, yh - 2}, 1.3f, coal);
  p.circle_filled({x + 3, yh - 2}, 1.3f, coal);
  p.convex_polygon({{x, yh}, {x, yh + 2.5f}, {x + 9, yh + 1.5f}}, Color32::rgb(240, 130, 30), Stroke{});
  for (float dy : {-5.0f, 0.0f, 5.0f}) p.circle_filled({x, ym + dy}, 1.2f, coal);
  const float yn = ym - 0.78f * Rm;
  p.convex_polygon({{x - 0.95f * Rh, yn - 1.5f}, {x + 0.95f * Rh, yn - 1.5f}, {x + 1.05f * Rh, yn + 2.5f},
                    {x - 1.05f * Rh, yn + 2.5f}},
                   red, Stroke{});
  p.convex_polygon({{x + 0.4f * Rh, yn + 2}, {x + 0.4f * Rh + 4, yn + 2}, {x + 0.4f * Rh + 5, yn + 11},
                    {x + 0.4f * Rh + 1, yn + 11}},
                   red, Stroke{});
  const float yr = yh - 0.85f * Rh;
  p.ellipse({x, yr}, {1.15f * Rh, 2}, 0, hat, Stroke{});
  p.convex_polygon({{x - 0.6f * Rh, yr}, {x + 0.6f * Rh, yr}, {x + 0.55f * Rh, yr - 9}, {x - 0.55f * Rh, yr - 9}}, hat,
                   Stroke{});
  p.convex_polygon({{x - 0.6f * Rh, yr - 2.5f}, {x + 0.6f * Rh, yr - 2.5f}, {x + 0.6f * Rh, yr - 4.4f},
                    {x - 0.6f * Rh, yr - 4.4f}},
                   red, Stroke{});
  const Stroke twig = stroke(1.6f, Color32::rgb(110, 75, 40));
  p.line_segment({x - 9, ym - 2}, {x - 22, ym - 10}, twig);
  p.line_segment({x + 9, ym - 2}, {x + 22, ym - 10}, twig);
}

// ---- UFO ----

void paint_ufo(const WeatherState& w, const SkyCanvas& c) {
  const UfoState* u = w.effects.find<UfoState>();
  // The 150-point margin keeps a saucer near the edge drawn on both displays: its half width is 62
  // and the beam's foot reaches 78.
  if (!u || !u->active || !(c.d.left - 150 <= u->x && u->x <= c.d.right + 150)) return;
  const Vec2 C = c.at({u->x, u->y});
  // Height of the floor in canvas coordinates; the shake is added by hand because this does not
  // pass through at().
  const float F = c.d.usable_bottom - c.d.top + c.shake.y, t = c.now;
  Painter& p = c.painter;
  if (u->beam > 0) {
    // A wide beam and a narrower, slightly fainter core are laid over each other, each paling from
    // 150 to 26 at full strength.
    for (auto [a, b, k] : {std::tuple{26.0f, 78.0f, 1.0f}, std::tuple{12.0f, 34.0f, 0.9f}}) {
      auto mesh = std::make_shared<Mesh>();
      const Color32 top = at_alpha(190, 255, 170, 150 * u->beam * k), bottom = at_alpha(190, 255, 170, 26 * u->beam * k);
      mesh->vertices = {{{C.x - a, C.y + 9}, {}, top},
                        {{C.x + a, C.y + 9}, {}, top},
                        {{C.x + b, F}, {}, bottom},
                        {{C.x - b, F}, {}, bottom}};
      mesh->indices = {0, 1, 2, 0, 2, 3};
      p.add(MeshShape{std::move(mesh)});
    }
    for (int i = 0; i < 8; ++i) {
      const float fi = static_cast<float>(i);
      // Each mote's share of its climb, starting over about every 1.4 seconds. It starts at the
      // floor, and as v falls it rises, draws in towards the middle and brightens.
      float uu = 0.37f * fi + 0.7f * t;
      uu -= std::floor(uu);
      const float v = 1 - uu;
      p.circle_filled({C.x + std::sin(2.3f * fi) * (40 * v + 14), C.y + 14 + v * (F - C.y - 14)}, 1.6f,
                      at_alpha(235, 255, 225, 200 * uu * u->beam));
    }
  }
  // Stacked from the underside up to the dome; the last ellipse covers the dome's lower edge, so
  // the order matters.
  p.ellipse(C + Vec2{0, 7}, {40, 7}, 0, Color32::rgb(88, 94, 112), Stroke{});
  p.ellipse(C + Vec2{0, 2}, {62, 13}, 0, Color32::rgb(120, 126, 144), Stroke{});
  p.ellipse(C + Vec2{0, -1}, {62, 12}, 0, Color32::rgb(178, 184, 200), Stroke{});
  p.ellipse(C + Vec2{0, -4}, {46, 6}, 0, Color32::rgb(220, 225, 236), Stroke{});
  p.ellipse(C + Vec2{0, -11}, {23, 17}, 0, pm(106, 190, 221, 225), Stroke{});
  p.ellipse(C + Vec2{-6, -17}, {8, 5}, 0, pm(170, 170, 170, 170), Stroke{});
  p.ellipse(C + Vec2{0, -4}, {23, 4}, 0, Color32::rgb(150, 156, 174), Stroke{});
  const int n = sat_cast<int>(std::floor(6 * t));
  for (int j = 0; j < 7; ++j) {
    const float dx = -45 + 15 * static_cast<float>(j);
    const Vec2 at = C + Vec2{dx, 6 - 2 * (dx / 45) * (dx / 45)};
    // Every third lamp is lit, and the pattern steps left six times a second: lamps 0, 3 and 6 at
    // n = 0, then 2 and 5 at n = 1. The second remainder keeps this right for a negative n.
    if (((n + j) % 3 + 3) % 3 == 0) {
      p.circle_filled(at, 6, pm(70, 63, 22, 70));
      p.circle_filled(at, 2.8f, Color32::rgb(255, 236, 110));
    } else {
      p.circle_filled(at, 2.8f, Color32::rgb(78, 82, 96));
    }
  }
}

}  // namespace zeppik::weather
