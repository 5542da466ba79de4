/*
 * Turns a lookout's record and the current time into the character's pose and the painted scene.
 * Fade weights derived from the lookout's timeline drive both, so arms, darkness and lens come and
 * go in step with the beam and lens positions asked of the lookout code. Poses come in two forms,
 * one standing away from home and one laid over the seated home pose, and the latter also reports
 * where the hand holds the tool. Captured strips have to be uploaded as textures before a lens can
 * show them; until then it shows a starry sky. Painting takes screen points and subtracts the
 * view's origin to get local ones.
 */
#include "src/tools/lookout_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/mathx.h"

namespace zeppik::tools {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float clamp01(float x) { return clamp_safe(x, 0.0f, 1.0f); }
float smooth(float x) {
  x = clamp01(x);
  return x * x * (3 - 2 * x);
}
float len(Vec2 v) { return std::hypot(v.x, v.y); }

// An unmultiplied colour at an opacity factor (factor × 255, clamped and truncated).
Color32 col(uint8_t r, uint8_t g, uint8_t b, float opacity = 1) {
  const float a = clamp_safe(opacity * 255.0f, 0.0f, 255.0f);
  return Color32::from_rgba_unmultiplied(r, g, b, static_cast<uint8_t>(a));
}

// Zero counts as right, so the animal that runs off by this sign always has a direction.
float shape_sign(float f) { return f < 0 ? -1.0f : 1.0f; }

}  // namespace

// Rises over the first 0.5 s and falls over the last 0.5 s. For the flashlight, 11.85 s long, the
// fall starts at 11.35 s.
float lookout_pose_weight(const LookoutState& l, float t) {
  const float e = lookout_duration(l) - 0.5f;
  return smooth(2 * t) * (1 - smooth(2 * (t - e)));
}

// Fades in from 0.3 to 0.9 s and out from 11.05 to 11.85 s. The last figure is the flashlight's
// duration, so a change in lookout_duration has to be carried over here or the darkness ends too
// early or is cut off.
float lookout_darkness(float t) {
  return clamp01((t - 0.3f) / 0.6f) * (1 - clamp01((t - 11.05f) / 0.8f));
}

// The lens is fully there at 1.3 s, just as the first pan starts, and fades within 0.5 s of the
// last hold. With two strips that is 10.9 to 11.4 s, before the pose starts to relax at 11.7 s.
float lookout_lens_weight(const LookoutState& l, float t) {
  const float p = lookout_hold_end(l.targets.size());
  return clamp01((t - 0.9f) / 0.4f) * (1 - clamp01(2 * (t - p)));
}

// Adds up the limbs from the seat: two body segments of 22 points going up, then an upper arm of
// 22 and a forearm of 20 hanging down. Angles are measured from the vertical and y grows downward,
// hence the opposite signs of the cosines. With all angles and offsets zero and hip_y at 105, the
// hand is at seat.y - 44 + 42, 2 points above the seat.
Vec2 home_hand_point(const figure::Pose& P, Vec2 seat) {
  const float a = P.lean - P.bend / 2, b = P.lean + P.bend / 2;
  return {seat.x + P.body_x + P.chest + 22 * std::sin(a) + 22 * std::sin(b) + 22 * std::sin(P.arm1_shoulder) +
              20 * std::sin(P.arm1_shoulder + P.arm1_elbow),
          seat.y + (P.hip_y - 105) - 22 * std::cos(a) - 22 * std::cos(b) + 22 * std::cos(P.arm1_shoulder) +
              20 * std::cos(P.arm1_shoulder + P.arm1_elbow)};
}

// Measured from the centre line at x + 75 toward the facing side. For c = (100, 200) and facing -1
// the flashlight is at (151, 274) and the telescope at (163, 250).
Vec2 away_tool_point(const LookoutState& l, Vec2 c, float facing) {
  if (l.telescope) return {c.x + 75 + 12 * facing, c.y + 50};
  return {c.x + 75 + 24 * facing, c.y + 74};
}

figure::Pose look_at_lens(const figure::Pose& pose, Vec2 lens, Vec2 tool, float f, float g) {
  const Vec2 d = lens - tool;
  const float dist = len(d);
  // Here a is positive when the lens lies ahead and u when it lies above, as y grows downward.
  // Both reach their limit at 260 points.
  const float a = clamp_safe(d.x * f / 260, -1.0f, 1.0f), u = clamp_safe(-d.y / 260, -1.0f, 1.0f);
  // A lens 300 points ahead and 400 above gives a distance of 500, so h = 0.6 and r = 1: the chest
  // moves 1.8 points forward and the lean changes by -0.1 + 0.06 = -0.04. The max avoids a
  // division by zero when the lens sits on the tool.
  const float h = clamp01(d.x * f / std::max(dist, 1.0f)), r = std::min(dist / 500, 1.0f);
  const float up = std::max(u, 0.0f), down = std::max(-u, 0.0f);
  figure::Pose q = pose;
  q.head_y += 3 * down - 2.5f * up;
  q.lean += 0.06f * down - 0.1f * up + 0.1f * r * h;
  q.head_pitch += 0.6f * up - 0.35f * down;
  q.head_x += 3 * a;
  q.chest += 3 * r * h;
  q.body_x += 2.5f * r * h;
  return figure::blend_poses(pose, q, g);
}

namespace {

void set_arms(figure::Pose& p, float a, float b, float c, float d) {
  p.arm1_shoulder = a;
  p.arm1_elbow = b;
  p.arm2_shoulder = c;
  p.arm2_elbow = d;
}

// The flashlight's arm and head toward the (lowered) beam point B from the tool point T.
void flashlight_arms(figure::Pose& p, const LookoutState& l, float t, Vec2 tool, float g) {
  const auto beam = flashlight_beam_at(l, t);
  const Vec2 b = beam ? Vec2{beam->point.x, beam->lowered_y} : tool;
  const Vec2 d = b - tool;
  // Zero hangs straight down, a quarter turn is level and a half turn points straight up. The
  // sideways distance loses its sign, so a beam on either side gives the same arm angle.
  const float angle = std::atan2(std::fabs(d.x), d.y);
  set_arms(p, angle * g, 0.05f, 0.3f * g, 1.9f * g);
  p.hand1_shape = p.hand2_shape = 1;
  const float a = clamp_safe(d.x / 260, -1.0f, 1.0f), u = clamp_safe(-d.y / 260, -1.0f, 1.0f);
  const float up = std::max(u, 0.0f), down = std::max(-u, 0.0f);
  // The head terms replace the pose's own and do not take g, unlike the arm angles. The home pose
  // therefore passes g = 1 and blends the whole result afterwards.
  p.head_pitch = 0.6f * up - 0.35f * down;
  p.head_y = -2.5f * up + 3 * down;
  p.lean = 0.05f * g - 0.1f * up + 0.06f * down;
  p.head_x = 3 * a;
}

void instrument_arms(figure::Pose& p, bool binoculars, float g) {
  if (binoculars)
    set_arms(p, 2.3f * g, 2.45f * g, 2.05f * g, 2.3f * g);
  else
    set_arms(p, 2.0f * g, 2.2f * g, 1.7f * g, 1.8f * g);
  p.hand1_shape = p.hand2_shape = 1;
  p.head_pitch = 0.2f * g;
}

}  // namespace

// Returns a default pose unless a lookout away from home is running. Otherwise a standing pose is
// built, and g scales the arm angles directly instead of blending with a resting pose.
figure::Pose telescope_pose(const std::optional<LookoutState>& l, float now, Vec2 character, float facing) {
  if (!l || !l->away_from_home) return figure::Pose{};
  figure::Pose p{};
  p.hip_y = 105;
  p.chest = 2;
  p.leg1_hip = 0.15f, p.leg1_knee = 0.1f, p.leg2_hip = -0.12f, p.leg2_knee = 0.1f;
  set_arms(p, 0.1f, 0.3f, -0.1f, 0.3f);
  const float t = now - l->started_at, g = lookout_pose_weight(*l, t);
  const Vec2 tool = away_tool_point(*l, character, facing);
  if (l->telescope) {
    instrument_arms(p, l->binoculars, g);
    p.lean = -0.05f * g;
    p.leg1_hip = 0.25f * g, p.leg1_knee = 0.15f, p.leg2_hip = -0.2f * g, p.leg2_knee = 0.15f;
    // Must follow instrument_arms, which sets head_pitch outright and would wipe out the tilt that
    // look_at_lens adds.
    if (auto lens = lookout_target_at(*l, t)) p = look_at_lens(p, lens->point, tool, facing, g);
    return p;
  }
  flashlight_arms(p, *l, t, tool, g);
  return p;
}

figure::Pose lookout_home_pose(const std::optional<LookoutState>& l, float now, const figure::Pose& home_pose,
                               Vec2 seat, float facing, Vec2* tool) {
  figure::Pose base = home_pose;
  // On this path *tool is left untouched, so a caller has to give it a value beforehand.
  if (!l || l->away_from_home) {
    base.hand1_shape = 255;
    return base;
  }
  base.lean = std::min(base.lean, 0.08f);
  base.chest = std::min(base.chest, 1.5f);
  const float t = now - l->started_at, g = lookout_pose_weight(*l, t);
  figure::Pose held = base;
  if (l->telescope) {
    instrument_arms(held, l->binoculars, 1);
    figure::Pose p = figure::blend_poses(base, held, g);
    // The hand is taken from the arms as already blended, so the aim starts where the instrument
    // is at this stage of raising it.
    const Vec2 hand = home_hand_point(p, seat);
    if (tool) *tool = hand;
    if (auto lens = lookout_target_at(*l, t)) p = look_at_lens(p, lens->point, hand, facing, g);
    return p;
  }
  // The flashlight: the arm toward the beam from where the seated hand holds it.
  const Vec2 hand = home_hand_point(base, seat);
  // Arm angle and hand position depend on each other. Aiming from the hand of the unraised pose
  // breaks that circle, and the tool point handed back is then measured on the finished pose.
  flashlight_arms(held, *l, t, hand, 1);
  figure::Pose p = figure::blend_poses(base, held, g);
  if (tool) *tool = home_hand_point(p, seat);
  return p;
}

// Can run every frame: a slot without a capture or with a texture is skipped, so each capture is
// uploaded once. Its pixels are let go right after, even if the upload returned 0, and that strip
// then shows the starry sky.
void upload_lookout_textures(LookoutState& l,
                             const std::function<uint64_t(const RegionCapture&, const std::string&)>& upload) {
  l.textures.resize(l.targets.size(), 0);
  l.captures.resize(l.targets.size());
  for (std::size_t i = 0; i < l.captures.size(); ++i) {
    if (!l.captures[i] || l.textures[i] != 0) continue;
    l.textures[i] = upload(*l.captures[i], "zeppik-telescope-" + std::to_string(i));
    l.captures[i].reset();
  }
}

// The radius h comes in already scaled. A blink above 0.5 draws a closed lid as a line of the
// eye's width; there is no half-open state.
void draw_animal_eyes(Painter& p, Color32 colour, float blink, Vec2 a, Vec2 b, float h) {
  for (Vec2 e : {a, b}) {
    if (blink > 0.5f) {
      p.line_segment({e.x - h, e.y}, {e.x + h, e.y}, Stroke{1.5f, Color32::rgb(30, 30, 30)});
    } else {
      p.circle_filled(e, h, colour);
      p.circle_filled({e.x + 0.2f * h, e.y}, 0.45f * h, Color32::rgb(20, 20, 20));
    }
  }
}

// Shapes are laid out in unscaled points around P and painted back to front, so the order of the
// calls decides what covers what. The circle and ellipse helpers scale only their radii; centres
// must already have gone through at, and direct painter calls have to multiply by s themselves.
void draw_lookout_animal(Painter& p, uint8_t animal, Vec2 P, float s, float blink, float clock) {
  auto at = [&](float x, float y) { return Vec2{P.x + s * x, P.y + s * y}; };
  auto circle = [&](Vec2 c, float r, Color32 c32) { p.circle_filled(c, r * s, c32); };
  auto ellipse = [&](Vec2 c, float rx, float ry, Color32 c32) { p.ellipse(c, {rx * s, ry * s}, 0, c32, Stroke{}); };
  auto tri = [&](Vec2 a, Vec2 b, Vec2 c, Color32 c32) { p.convex_polygon({a, b, c}, c32, Stroke{}); };
  auto eyes = [&](Color32 c32, Vec2 a, Vec2 b, float h) { draw_animal_eyes(p, c32, blink, a, b, h * s); };
  switch (animal) {
    case 0: {  // jaguar
      const Color32 fur = Color32::rgb(214, 160, 70);
      const float hx = -28, hy = -6;
      ellipse(at(10, 14), 40, 20, fur);
      circle(at(hx, hy), 19, fur);
      for (float ex : {-12.0f, 10.0f}) {
        circle(at(hx + ex, hy - 15), 6, fur);
        circle(at(hx + ex, hy - 15), 3, Color32::rgb(120, 80, 30));
      }
      for (Vec2 r : {Vec2{0, 8}, Vec2{16, 4}, Vec2{30, 14}, Vec2{6, 22}, Vec2{22, 24}, Vec2{40, 6}})
        p.circle_stroke(at(r.x, r.y), 3.5f * s, Stroke{1.8f * s, Color32::rgb(60, 40, 20)});
      circle(at(hx, hy + 7), 4, Color32::rgb(250, 225, 180));
      circle(at(hx, hy + 4), 2.2f, Color32::rgb(60, 40, 30));
      eyes(Color32::rgb(190, 240, 120), at(hx - 7, hy - 3), at(hx + 7, hy - 3), 3.5f);
      // The tail's tip swings with the clock between 10 and 2 points above P, before scaling.
      p.line_segment(at(48, 10), at(66, 4 * std::sin(3 * clock) - 6), Stroke{5 * s, fur});
      break;
    }
    case 1: {  // squirrel
      const Color32 tail = Color32::rgb(185, 115, 60), fur = Color32::rgb(165, 95, 45);
      static constexpr std::array<std::array<float, 3>, 7> kTail = {{{8.67f, -22.41f, 9},
                                                                     {14.14f, -27.15f, 8.6f},
                                                                     {20.38f, -27.68f, 8.2f},
                                                                     {26.14f, -23.90f, 7.8f},
                                                                     {30.29f, -16.55f, 7.4f},
                                                                     {31.98f, -7.10f, 7},
                                                                     {30.89f, -14.57f, 6.6f}}};
      // Each row holds a centre and a radius. The tail comes first so that the body covers its
      // root.
      for (const auto& c : kTail) circle(at(c[0], c[1]), c[2], tail);
      ellipse(at(0, 10), 13, 17, fur);
      const float hx = -4, hy = -12;
      circle(at(hx, hy), 10, fur);
      circle(at(hx - 6, hy - 9), 3.5f, fur);
      circle(at(hx + 4, hy - 10), 3.5f, fur);
      circle(at(-6, 8), 4, Color32::rgb(120, 75, 35));
      eyes(Color32::rgb(30, 25, 20), at(hx - 4, hy - 1), at(hx + 3, hy - 1), 2.3f);
      break;
    }
    case 2: {  // owl
      const Color32 fur = Color32::rgb(140, 105, 70);
      ellipse(at(0, 0), 22, 28, fur);
      ellipse(at(0, 8), 14, 16, Color32::rgb(205, 175, 130));
      circle(at(-12, -12), 9, Color32::rgb(235, 220, 190));
      circle(at(12, -12), 9, Color32::rgb(235, 220, 190));
      eyes(Color32::rgb(250, 190, 40), at(-12, -12), at(12, -12), 6);
      tri(at(-3, -4), at(3, -4), at(0, 3), Color32::rgb(230, 160, 40));
      tri(at(-21, -24), at(-11, -24), at(-16, -34), fur);
      tri(at(11, -24), at(21, -24), at(16, -34), fur);
      break;
    }
    case 3: {  // raccoon
      const Color32 light = Color32::rgb(130, 130, 135), dark = Color32::rgb(50, 50, 55);
      // Five overlapping circles run from (22, 10) up to (50, -2), light at both ends. The body is
      // painted afterwards and hides the root.
      for (int i = 0; i < 5; ++i)
        circle(at(22 + 7.0f * static_cast<float>(i), 10 - 3.0f * static_cast<float>(i)), 7, i % 2 == 0 ? light : dark);
      ellipse(at(4, 10), 22, 16, light);
      const float hx = -14, hy = -6;
      circle(at(hx, hy), 14, light);
      ellipse(at(hx, hy - 2), 12, 5, Color32::rgb(40, 40, 45));
      circle(at(hx - 10, hy - 11), 4.5f, light);
      circle(at(hx + 9, hy - 11), 4.5f, light);
      eyes(Color32::rgb(240, 240, 230), at(hx - 5, hy - 2), at(hx + 5, hy - 2), 2.5f);
      circle(at(hx, hy + 6), 2.5f, Color32::rgb(30, 30, 30));
      const Vec2 c = at(-24, 14);
      p.rect_filled({c.x - 6 * s, c.y - 3.5f * s}, {c.x + 6 * s, c.y + 3.5f * s}, 2, Color32::rgb(230, 200, 140));
      break;
    }
    default: {  // fox
      const Color32 fur = Color32::rgb(225, 110, 40);
      ellipse(at(26, 10), 18, 8, fur);
      circle(at(42, 8), 6, Color32::rgb(245, 240, 230));
      ellipse(at(4, 10), 18, 13, fur);
      const float hx = -14, hy = -4;
      tri(at(hx - 13, hy - 6), at(hx + 13, hy - 6), at(hx, hy + 14), fur);
      tri(at(hx - 14, hy - 6), at(hx - 4, hy - 6), at(hx - 9, hy - 18), fur);
      tri(at(hx + 4, hy - 6), at(hx + 14, hy - 6), at(hx + 9, hy - 18), fur);
      circle(at(hx, hy + 13), 2.2f, Color32::rgb(30, 25, 20));
      eyes(Color32::rgb(250, 220, 90), at(hx - 5, hy - 1), at(hx + 5, hy - 1), 2.3f);
      break;
    }
  }
}

namespace {

// The darkness around the spot at b: clear inside 66.5 points, darkening to 95 points, dark far beyond the display.
void paint_darkness(Painter& p, Vec2 b, const ScreenRect& d, float k) {
  const float w = d.right - d.left, h = d.bottom - d.top;
  // Four times the longer side plus the spot's distance from the local origin pushes the outer
  // ring past the display's edges even when the spot lies off it: 1440 by 900 gives 5760 and more.
  const float outer = 4 * std::max(w, h) + len(b - Vec2{0, 0});
  const uint8_t a = static_cast<uint8_t>(clamp_safe(150.0f * k, 0.0f, 255.0f));
  const Color32 dark = Color32::rgba_premultiplied(0, 0, 0, a), clear = Color32::transparent();
  auto mesh = std::make_shared<Mesh>();
  constexpr int kSectors = 64;
  // The 65th spoke repeats the first angle, so the last sector can use spoke i + 1 like the
  // others, with no wrap-around in the indices.
  for (int i = 0; i <= kSectors; ++i) {
    const float th = 2 * kPi * static_cast<float>(i) / kSectors;
    const Vec2 dir{std::cos(th), std::sin(th)};
    mesh->vertices.push_back({b + dir * 66.5f, {0, 0}, clear});
    mesh->vertices.push_back({b + dir * 95.0f, {0, 0}, dark});
    mesh->vertices.push_back({b + dir * outer, {0, 0}, dark});
  }
  for (uint32_t i = 0; i < kSectors; ++i) {
    const uint32_t o = 3 * i, n = 3 * (i + 1);
    // Two quads a sector, each of two triangles: ring 0 blends from clear to dark, ring 1 is
    // evenly dark. Inside 66.5 points nothing is drawn at all.
    for (uint32_t ring = 0; ring < 2; ++ring)
      for (uint32_t q : {o + ring, n + ring, n + ring + 1, o + ring, n + ring + 1, o + ring + 1})
        mesh->indices.push_back(q);
  }
  p.add(MeshShape{mesh});
}

// The unit direction from a toward b in the facing frame, raised to look forward, turned back to the facing.
Vec2 instrument_direction(Vec2 a, Vec2 lens, float f) {
  Vec2 d = lens - a;
  if (len(d) <= 1) {
    // The lens is practically on the instrument and gives no usable direction, so a fixed one is
    // taken, forward and up. It is already in the facing frame and is not multiplied by f here.
    d = {0.85f, -0.5f};
  } else {
    d = d * (1 / len(d));
    d.x *= f;
  }
  // Keeps the instrument from pointing straight up or backwards: a lens right overhead, (0, -1),
  // becomes (0.25, -1) and after scaling to length 1 about (0.24, -0.97).
  d.x = std::max(d.x, 0.25f);
  d = d * (1 / len(d));
  d.x *= f;
  return d;
}

void paint_instrument(Painter& p, const LookoutState& l, Vec2 tool, Vec2 aim, float f) {
  if (!l.telescope) {
    const Vec2 v = aim - tool;
    // With the aim exactly on the tool the direction is zero, which avoids a division by zero; the
    // flashlight then shrinks to a point.
    const Vec2 d = len(v) > 0 ? v * (1 / len(v)) : Vec2{0, 0};
    p.line_segment(tool - d * 4, tool + d * 12, Stroke{5, Color32::rgb(70, 70, 78)});
    p.circle_filled(tool + d * 12, 3, Color32::rgb(255, 245, 200));
    return;
  }
  const Vec2 a = tool + Vec2{0, -6};
  const Vec2 d = instrument_direction(a, aim, f);
  if (!l.binoculars) {
    p.line_segment(a, a + d * 26, Stroke{5, Color32::rgb(170, 130, 60)});
    p.line_segment(a + d * 20, a + d * 34, Stroke{7, Color32::rgb(140, 100, 40)});
    return;
  }
  // At right angles to the viewing direction, so the two barrels stay side by side at 3.2 points
  // from the middle however the binoculars are tilted.
  const Vec2 n{-d.y, d.x};
  for (float side : {1.0f, -1.0f}) {
    const Vec2 base = a + n * (3.2f * side);
    p.line_segment(base, base + d * 22, Stroke{6.5f, Color32::rgb(58, 60, 70)});
    p.line_segment(base + d * 15, base + d * 30, Stroke{8.5f, Color32::rgb(44, 46, 54)});
    p.circle_filled(base + d * 30.5f, 4.2f, Color32::rgb(150, 190, 210));
  }
  p.line_segment(a + n * 3.2f + d * 9, a - n * 3.2f + d * 9, Stroke{3, Color32::rgb(90, 92, 102)});
  p.line_segment(a + d * 5, a + d * 7.5f, Stroke{7.5f, Color32::rgb(190, 150, 70)});
}

// One lens centred at c (local points) showing the strip around the lens point `lens` (screen points).
void paint_lens(Painter& p, const LookoutState& l, const LensAt& at, Vec2 c, float r, float mag, float w,
                Vec2 origin, float clock) {
  // Zero while the lens travels between strips and for a strip whose texture is missing; both
  // cases take the starry sky below.
  const uint64_t tex = at.target && *at.target < l.textures.size() ? l.textures[*at.target] : 0;
  if (tex != 0) {
    const auto& reg = l.targets[*at.target].region;
    const float rw = std::max(reg[2] - reg[0], 1.0f), rh = std::max(reg[3] - reg[1], 1.0f);
    // Maps a screen point to 0..1 across the captured strip: for a strip from x 100 to 500, x 200
    // becomes 0.25. The max above keeps the division valid.
    auto uv = [&](Vec2 q) { return Vec2{(q.x - reg[0]) / rw, (q.y - reg[1]) / rh}; };
    const Color32 tint = col(255, 255, 255, w);
    auto mesh = std::make_shared<Mesh>();
    mesh->texture = tex;
    mesh->vertices.push_back({c, uv(at.point), tint});
    constexpr int kSectors = 64;
    for (int i = 0; i <= kSectors; ++i) {
      const float th = 2 * kPi * static_cast<float>(i) / kSectors;
      const Vec2 dir{std::cos(th), std::sin(th)};
      // The rim is r away on screen but only r / mag away in the capture, and that makes the
      // magnification. A telescope radius of 85 at 2 shows 42.5 points to each side.
      mesh->vertices.push_back({c + dir * r, uv(at.point + dir * (r / mag)), tint});
    }
    // A fan around vertex 0. The last triangle uses vertex 65, which exists because the rim's
    // first angle was added twice.
    for (uint32_t i = 1; i <= kSectors; ++i) mesh->indices.insert(mesh->indices.end(), {0u, i, i + 1});
    p.add(MeshShape{mesh});
  } else {
    p.circle_filled(c, r, col(20, 28, 60, 0.92f * w));
    const Vec2 screen_c = c + origin;
    for (int i = 0; i < 9; ++i) {
      const float fi = static_cast<float>(i);
      // Spreads nine stars without random numbers, so they keep their places from frame to frame.
      // For i = 2 the fraction is 0.74 and the distance 0.69 r; it stays between 0.1 r and 0.9 r,
      // inside the rim.
      const float frac = 0.37f * fi - std::floor(0.37f * fi);
      // The stars turn with the lens's x on the screen, one radian per 250 points, so the sky
      // seems to move as the lens travels. Using screen points makes this independent of the
      // painter's origin.
      const float ang = 2.39f * fi + 0.004f * screen_c.x, dist = r * (0.8f * frac + 0.1f);
      p.circle_filled(c + Vec2{std::cos(ang), std::sin(ang)} * dist, 1.6f,
                      col(255, 250, 220, w * (0.6f + 0.4f * std::sin(5 * clock + fi))));
    }
  }
  const bool tele = !l.binoculars;
  // Shadow and rims come after the image and cover the straight edges of its 64 sectors.
  p.circle_stroke(c + Vec2{2, 3}, r + 4, Stroke{3, col(0, 0, 0, 0.25f * w)});
  p.circle_stroke(c, r + 3, Stroke{6, tele ? col(190, 150, 70, w) : col(62, 66, 78, w)});
  p.circle_stroke(c, r, Stroke{1.5f, tele ? col(110, 80, 30, w) : col(30, 32, 40, w)});
  p.circle_filled(c + Vec2{-0.45f * r, -0.45f * r}, 0.12f * r, col(255, 255, 255, 0.25f * w));
}

}  // namespace

void paint_lookout_scene(Painter& p, const LookoutState& l, const LookoutView& v) {
  const float t = v.now - l.started_at;
  const Vec2 o = v.origin;
  const Vec2 tool = v.tool - o;
  if (!l.telescope) {
    const auto beam = flashlight_beam_at(l, t);
    if (!beam) return;
    const Vec2 b{beam->point.x - o.x, beam->lowered_y - o.y};
    const float k = lookout_darkness(t);
    if (k > 0) {
      // Everything else in the flashlight scene is painted after the darkness, or it would be
      // dimmed along with the display.
      paint_darkness(p, b, v.display, k);
      const Vec2 dv = b - tool;
      const Vec2 d = len(dv) > 0 ? dv * (1 / len(dv)) : Vec2{0, 0};
      const Vec2 n{-d.y, d.x}, lamp = tool + d * 12;
      // The light widens from 3 points either side of the lamp to 76 at the spot, which lies
      // within the soft edge between 66.5 and 95 points.
      p.convex_polygon({lamp + n * 3, b + n * 76, b - n * 76, lamp - n * 3}, col(255, 240, 170, 50.0f / 255 * k),
                       Stroke{});
    }
    if (t >= 6.75f && t < 9.95f) {
      // The animal runs off from 9.25 to 9.85 s, speeding up as q is squared. At 9.55 s, q = 0.5
      // puts it 40 points aside at scale 0.85. It starts from the unlowered last beam point, so
      // the sinking beam does not drag it down.
      const float q = clamp01((t - 9.25f) / 0.6f);
      const Vec2 last = l.beam_points.back() - o;
      const Vec2 at{last.x + shape_sign(l.facing) * 160 * q * q, last.y + 10};
      // The eyes close for about 0.16 s every 2.1 s.
      draw_lookout_animal(p, l.animal, at, 1 - 0.3f * q, std::sin(3 * t) > 0.97f ? 1.0f : 0.0f, v.clock);
    }
    paint_instrument(p, l, tool, b, v.facing);
    return;
  }
  const auto lens = lookout_target_at(l, t);
  paint_instrument(p, l, tool, lens ? lens->point - o : tool + Vec2{v.facing * 40, -20}, v.facing);
  const float w = lookout_lens_weight(l, t);
  // Tested after the instrument is painted, so the character already holds it while the captures
  // are still on their way.
  if (!lens || !l.captures_arrived || w <= 0) return;
  const Vec2 c = lens->point - o;
  if (!l.binoculars) {
    paint_lens(p, l, *lens, c, 85 * (0.6f + 0.4f * w), 2, w, o, v.clock);
    return;
  }
  const float r = 58 * (0.6f + 0.4f * w);
  // Painted before the lenses, which cover the ends of this bridge. Their centres lie 2.24 r
  // apart, about 130 points at full size, so the rims do not touch.
  p.line_segment(c - Vec2{1.12f * r, 0}, c + Vec2{1.12f * r, 0}, Stroke{0.5f * r, col(46, 48, 56, w)});
  paint_lens(p, l, *lens, c - Vec2{1.12f * r, 0}, r, 2.4f, w, o, v.clock);
  paint_lens(p, l, *lens, c + Vec2{1.12f * r, 0}, r, 2.4f, w, o, v.clock);
}

}  // namespace zeppik::tools
