/*
 * Paints the prop of a running gadget into one overlay and works out the character's pose for the
 * same moment. Both entry points read the run's elapsed time and the scene and keep nothing
 * between calls, so they can be called for each display and frame in either order. The character's
 * centre line, window top and facing sign are derived first and handed to the painter for the
 * run's kind. Painters work in global points through Draw, which shifts them to the overlay.
 * Timings follow elapsed, or now measured against moments the run recorded, and must stay in step
 * with the timeline in drive_gadgets.
 */
#include "src/tools/gadget_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace zeppik::tools {

namespace {

using figure::Pose;

// Eases a ramp. Callers pass values below 0 before a ramp starts and above 1 after it ends, and
// count on the result resting at 0 and 1 there.
float s(float v) { return figure::smoothstep(v); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::rgb(r, g, b); }
// The colour faded to alpha `a` (0 to 255), premultiplied.
Color32 faded(uint8_t r, uint8_t g, uint8_t b, float a) {
  // Clamped before the cast, since an alpha of -20 would otherwise wrap to 236 and flash up as
  // nearly opaque.
  const float c = std::clamp(a, 0.0f, 255.0f);
  return Color32::from_rgba_unmultiplied(r, g, b, static_cast<uint8_t>(std::lround(c)));
}

float length(Vec2 v) { return std::hypot(v.x, v.y); }

// Shapes in global points, painted relative to the overlay's origin.
struct Draw {
  // A reference, so a Draw must not outlive the painter of the current call.
  Painter& p;
  Vec2 o;
  // Each point goes through this exactly once on its way to the painter; radii, widths and sizes
  // do not, as the shift has no scale.
  Vec2 at(Vec2 v) const { return v - o; }
  // The two corners may come in any order: they are sorted here, and a fully transparent colour
  // paints nothing.
  void rect(Vec2 a, Vec2 b, float r, Color32 c) const {
    if (c.a == 0) return;
    p.rect_filled(at({std::min(a.x, b.x), std::min(a.y, b.y)}), at({std::max(a.x, b.x), std::max(a.y, b.y)}), r, c);
  }
  void centred(Vec2 c, float w, float h, float r, Color32 col) const { rect(c - Vec2{w / 2, h / 2}, c + Vec2{w / 2, h / 2}, r, col); }
  void disc(Vec2 c, float r, Color32 col) const {
    if (col.a) p.circle_filled(at(c), r, col);
  }
  void ring(Vec2 c, float r, float w, Color32 col) const {
    if (col.a) p.circle_stroke(at(c), r, {w, col});
  }
  void seg(Vec2 a, Vec2 b, float w, Color32 col) const {
    if (col.a) p.line_segment(at(a), at(b), {w, col});
  }
};

// Three overlapping stages: the camera held up, the flash over the whole display, and the photo
// dropping out. The last two need the result, and they are timed from its arrival rather than from
// the start of the run.
void paint_camera(const Draw& d, const GadgetRun& run, const GadgetScene& sc, float c, float y, float f) {
  const Vec2 o{c + 12 * f, y + 46};
  // The camera stays up while the result is awaited and for 0.8 seconds after, so the flash and
  // the start of the photo's fall happen with it still in hand.
  if (!run.result_in || sc.now - run.result_at < 0.8f) {
    const Vec2 body{c + 18 * f, y + 46};
    d.centred(body, 24, 16, 3, rgb(55, 55, 62));
    d.rect(body - Vec2{9, 13}, body - Vec2{1, 8}, 1, rgb(200, 200, 205));
    d.disc(body + Vec2{4 * f, 1}, 5, rgb(25, 25, 30));
    d.disc(body + Vec2{3 * f, 0}, 1.6f, rgb(140, 190, 255));
  }
  if (!run.result_in) return;
  const float t = sc.now - run.result_at;
  const ScreenRect& r = sc.display;
  // The flash starts at alpha 200 and is gone after 0.35 seconds; halfway, at 0.175, it is at 100.
  if (t < 0.35f) d.rect({r.left, r.top}, {r.right, r.bottom}, 0, faded(255, 255, 255, (1 - t / 0.35f) * 200));
  const float u = std::min(std::max(t, 0.0f), 1.0f);
  // Sideways the photo moves evenly, downwards with the square of the time, so it seems to fall:
  // at u = 0.5 it has gone 15 of 30 points across but only about 25 of 99 down.
  const Vec2 card{o.x + 10 * f + 30 * f * u, o.y + 8 + 99 * u * u};
  // Opaque for the first second, then faded out by 1.4 seconds, the same time gadget_end_time
  // leaves after the result.
  const float a = (1 - clamp01((t - 1) / 0.4f)) * 255;
  d.centred(card, 22, 26, 1, faded(255, 255, 255, a));
  // The 17 by 15 picture sits 2.5 points inside the 22 by 26 card at the left, top and right,
  // which leaves a wider white strip of 8.5 at the bottom.
  const Vec2 corner = card - Vec2{11, 13} + Vec2{2.5f, 2.5f};
  d.rect(corner, corner + Vec2{17, 15}, 0, faded(80, 120, 170, a));
}

void paint_steam(const Draw& d, const GadgetScene& sc, float c, float y, float f) {
  // Three puffs a third of a cycle apart. Each takes 1.25 seconds to rise 26 points, growing from
  // radius 2 to 4.5 and fading to nothing, so its jump back to the start is not seen.
  for (int k = 0; k < 3; ++k) {
    float ph = sc.now * 0.8f + k / 3.0f;
    ph -= std::floor(ph);
    d.disc({c + 18 * f + 4 * std::sin(9 * ph + k), y + 56 - 26 * ph}, 2 + 2.5f * ph, faded(235, 235, 240, (1 - ph) * 140));
  }
}

void paint_blinds(const Draw& d, const ScreenRect& r, float e) {
  // The blinds start down at 0.6 seconds and are closed at 1.8, just before drive_gadgets puts the
  // display to sleep at 2.0.
  const float b = s((e - 0.6f) / 1.2f);
  if (!(b > 0)) return;
  const float v = r.top + b * (r.bottom - r.top);
  // Slats are 26 points high from the top down; the last one is cut at the lower edge v, so it
  // grows as the blinds come down.
  for (float t = r.top; t < v; t += 26) {
    const float low = std::min(t + 26, v);
    d.rect({r.left, t}, {r.right, low}, 0, rgb(232, 222, 200));
    d.seg({r.left, low - 1}, {r.right, low - 1}, 2, rgb(190, 178, 150));
  }
  d.rect({r.left, v - 8}, {r.right, v}, 0, rgb(170, 155, 125));
  const float w = r.right - r.left;
  for (float at : {0.2f, 0.8f}) d.seg({r.left + at * w, r.top}, {r.left + at * w, v}, 1, rgb(150, 140, 120));
}

void paint_flashlight_beam(const Draw& d, const GadgetScene& sc, Vec2 ptr, float c, float y, float e) {
  // In over the first 0.4 seconds, out from 3.6 to 4.2, which is where gadget_end_time ends the
  // flashlight.
  const float a = s(e / 0.4f) * (1 - s((e - 3.6f) / 0.6f));
  const ScreenRect& r = sc.display;
  // The darkness: a ring around the pointer, clear inside 60 points, soft up to 110, dark beyond.
  {
    auto mesh = std::make_shared<Mesh>();
    constexpr uint32_t kSegments = 72;
    // Two and a half times the longer side is more than the display's diagonal, so the dark covers
    // every corner wherever on this display the pointer is.
    const float outer = 2.5f * std::max(r.right - r.left, r.bottom - r.top);
    const Color32 dark = Color32::rgba_premultiplied(0, 0, 0, static_cast<uint8_t>(std::lround(clamp01(a) * 170)));
    for (uint32_t i = 0; i < kSegments; ++i) {
      const float ang = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      const Vec2 dir{std::cos(ang), std::sin(ang)};
      // The inner vertex is transparent and the middle one dark, so the blend between them makes
      // the soft edge; middle and outer share one colour, which keeps the rest even.
      mesh->vertices.push_back({d.at(ptr + dir * 60), {}, Color32::transparent()});
      mesh->vertices.push_back({d.at(ptr + dir * 110), {}, dark});
      mesh->vertices.push_back({d.at(ptr + dir * outer), {}, dark});
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
      // The last segment joins back to the first direction, which closes the ring without doubled
      // vertices.
      const uint32_t j = (i + 1) % kSegments;
      // Relies on the push order above: inner, middle, outer for each direction, so direction i
      // starts at vertex 3 * i.
      const uint32_t in0 = 3 * i, mid0 = in0 + 1, out0 = in0 + 2, in1 = 3 * j, mid1 = in1 + 1, out1 = in1 + 2;
      // Four triangles for each segment, two for the soft band and two for the dark one.
      mesh->indices.insert(mesh->indices.end(), {in0, mid0, mid1, in0, mid1, in1, mid0, out0, out1, mid0, out1, mid1});
    }
    if (dark.a) d.p.add(MeshShape{mesh});
  }
  const Vec2 h{c, y + 62};
  const Vec2 to = ptr - h;
  const float len = length(to);
  // With the pointer exactly on the hand the length is 0; the direction then stays zero instead of
  // being divided by it.
  const Vec2 n = len > 0 ? to * (1 / len) : to;
  const Vec2 side{-n.y, n.x};
  const Vec2 head = h + n * 56;
  const Color32 beam = faded(255, 240, 160, 60 * a);
  // The beam widens from 6 points at the lamp's head to 120 at the pointer, the width of the clear
  // circle in the darkness.
  if (beam.a)
    d.p.convex_polygon({d.at(head + side * 3), d.at(ptr + side * 60), d.at(ptr - side * 60), d.at(head - side * 3)}, beam, {});
  d.seg(h + n * 38, head, 6, rgb(60, 60, 70));
  d.disc(head, 3.5f, rgb(255, 245, 190));
  d.disc(ptr, 3, faded(255, 70, 70, 230 * a));
}

void paint_speaker(const Draw& d, const GadgetRun& run, const GadgetScene& sc, float c, float y, float f, float e) {
  const Vec2 m{c + 48 * f, y + 139};
  d.centred(m, 30, 44, 4, rgb(50, 50, 58));
  d.disc(m + Vec2{0, 8}, 9, rgb(90, 90, 100));
  d.disc(m + Vec2{0, -12}, 4.5f, rgb(90, 90, 100));
  const bool mute = run.request.volume == VolumeChange::mute;
  // Sound waves show before the one-second mark when muting and after it when unmuting; one second
  // is when drive_gadgets sends the volume change.
  if ((mute && e < 1) || (!mute && e >= 1)) {
    const Vec2 centre = m + Vec2{18 * f, 0};
    // The arcs open to the side the character faces: angle 0 to the right, half a turn to the
    // left.
    const float facing_angle = f > 0 ? 0.0f : std::numbers::pi_v<float>;
    for (int k = 1; k <= 3; ++k) {
      // The arcs rest at radii 17, 26 and 35 and breathe 3 points in and out together.
      const float radius = 9.0f * k + 8 + 3 * std::sin(6 * sc.now);
      std::vector<Vec2> pts;
      for (int i = 0; i < 9; ++i) {
        const float ang = facing_angle - 0.6f + 1.2f * i / 8.0f;
        pts.push_back(d.at(centre + Vec2{std::cos(ang), std::sin(ang)} * radius));
      }
      d.p.line(std::move(pts), {2, faded(94, 141, 200, 200)});
    }
  }
  // The cross fades in between 0.6 and 0.9 seconds when muting. When unmuting it is there from the
  // start.
  const float q = mute ? clamp01((e - 0.6f) / 0.3f) : 1.0f;
  // When unmuting, the cross flies up and forward from one second on and has faded out a third of
  // a second later.
  const float g = mute ? 0.0f : std::max(0.0f, 3 * (e - 1));
  if (g >= 1) return;
  const Vec2 x = m + Vec2{60 * f * g, -80 * g};
  const Color32 col = faded(225, 205, 140, (1 - g) * q * 255);
  d.seg(x - Vec2{17, 22}, x + Vec2{17, 22}, 8, col);
  d.seg(x + Vec2{-17, 22}, x + Vec2{17, -22}, 8, col);
}

// The level to expect before the real one is read. The step of 10 has to match amixer_change_args,
// or the needle would turn to one level and then jump to another: up from 95 gives 100, down from
// 4 gives 0.
float dial_target(const GadgetRun& run, float from) {
  switch (run.request.volume) {
    case VolumeChange::up: return std::min(from + 10, 100.0f);
    case VolumeChange::down: return std::max(from - 10, 0.0f);
    default: return std::min<float>(run.request.value, 100);
  }
}

void paint_dial(const Draw& d, const GadgetRun& run, float c, float y, float f, float e) {
  const Vec2 k{c + 48 * f, y + 113};
  d.seg({k.x, y + 165}, k, 4, rgb(90, 90, 100));
  d.disc(k, 18, rgb(60, 60, 68));
  d.disc(k, 14, rgb(200, 200, 210));
  constexpr float kDeg = std::numbers::pi_v<float> / 180;
  for (int i = 0; i <= 10; ++i) {
    // The scale covers 270 degrees in 27 degree steps, one tick for each 10 percent. As y grows
    // downwards, it runs from the lower left over the top to the lower right.
    const float ang = (-225.0f + 27.0f * i) * kDeg;
    const Vec2 dir{std::cos(ang), std::sin(ang)};
    d.seg(k + dir * 19, k + dir * 23, 1.5f, rgb(90, 90, 100));
  }
  const float from = run.volume_before;
  // Once the level is read back after the change, the needle settles on the real level.
  const float to = run.volume_read ? run.volume.percent : dial_target(run, from);
  // The needle turns between 0.5 and 1.1 seconds. The change goes out at 1.0, so most of the turn
  // is made towards the expected level, before a reading can arrive.
  const float v = from + (to - from) * s((e - 0.5f) / 0.6f);
  // Same scale as the ticks: 50 percent gives -225 + 135 = -90 degrees, straight up.
  const float ang = (-225.0f + 270.0f * v / 100) * kDeg;
  d.seg(k, k + Vec2{std::cos(ang), std::sin(ang)} * 12, 3, rgb(220, 50, 50));
  d.p.text(d.at({k.x, k.y - 32}), TextAlign::CenterCenter, std::to_string(std::lround(v)) + "%", 14, rgb(40, 40, 45));
}

void paint_cabinet(const Draw& d, const GadgetScene& sc, float c, float y, float f, float e) {
  const Vec2 b{c + 52 * f, y + 165};
  d.rect(b - Vec2{22, 64}, b + Vec2{22, 0}, 2, rgb(120, 130, 145));
  // Three drawers 17 points high at a spacing of 20, each with a handle in its middle.
  for (float top : {60.0f, 40.0f, 20.0f}) {
    d.rect({b.x - 19, b.y - top}, {b.x + 19, b.y - top + 17}, 1, rgb(150, 160, 175));
    d.centred({b.x, b.y - top + 8.5f}, 10, 3, 0, rgb(80, 85, 95));
  }
  // The top drawer opens from 0.2 to 0.6 seconds and shuts from 2.1 to 2.4, the earliest end of
  // the run.
  const float o = s((e - 0.2f) / 0.4f) * (1 - s((e - 2.1f) / 0.3f));
  // The cabinet stands on the side the character faces, so moving against the facing sign slides
  // the drawer towards the character.
  const float dx = b.x - 26 * f * o;
  d.rect({dx - 19, b.y - 60}, {dx + 19, b.y - 43}, 1, rgb(165, 175, 190));
  static constexpr uint8_t kPaper[3][3] = {{240, 200, 90}, {120, 180, 240}, {240, 130, 120}};
  for (int k = 0; k < 3; ++k) {
    // The papers rise one after another as the drawer opens: at o = 0.5 the first is full height,
    // the second half, the third not yet out. The sine lets them sway by 15 percent.
    const float h = 12 * clamp01(3 * o - k) * (1 + 0.15f * std::sin(8 * sc.now + k));
    if (!(h > 0)) continue;
    const float px = dx - 10 + 10.0f * k;
    d.rect({px - 4, b.y - 60 - h}, {px + 4, b.y - 60}, 0, rgb(kPaper[k][0], kPaper[k][1], kPaper[k][2]));
  }
}

void paint_magnifier(const Draw& d, const GadgetRun& run, const GadgetScene& sc, Vec2 ptr) {
  // Until the colour is known the glass follows the pointer. Afterwards the swatch stays by the
  // picked point, so moving the mouse away does not drag it along.
  if (!run.colour_known) {
    d.ring(ptr, 22, 4, rgb(70, 70, 78));
    d.ring(ptr, 19, 1.5f, faded(125, 144, 160, 160));
    d.seg(ptr + Vec2{15, 15}, ptr + Vec2{34, 34}, 6, rgb(120, 80, 40));
    return;
  }
  // The card grows to full size in a quarter of a second.
  const float g = std::clamp((sc.now - run.colour_at) * 4, 0.0f, 1.0f);
  const Vec2 q = Vec2{run.pick_point.x, run.pick_point.y} + Vec2{18, 18};
  const Vec2 shadow = q + Vec2{2, 3};
  d.rect(shadow, shadow + Vec2{118, 34} * g, 6, Color32::rgba_premultiplied(0, 0, 0, 50));
  d.rect(q, q + Vec2{118, 34} * g, 6, rgb(255, 255, 255));
  d.rect(q + Vec2{5, 5}, q + Vec2{5, 5} + Vec2{24, 24} * g, 4, rgb(run.colour[0], run.colour[1], run.colour[2]));
  // The code is written once the card has its full size, because the text does not scale with g
  // and would stick out before.
  if (g >= 1)
    d.p.text(d.at({q.x + 36, q.y + 17}), TextAlign::LeftCenter, colour_hex(run.colour[0], run.colour[1], run.colour[2]),
             14, rgb(40, 40, 45));
}

// A pose whose fields are all 0 but those given, in the order of the pose record.
Pose pose_with(std::initializer_list<std::pair<int, float>> values) {
  // The position in this table is the number the poses below use, such as 0 for hip_y, 2 for lean,
  // 9 to 12 for the arms and 15 to 17 for the head. Reordering it changes all of them without an
  // error.
  static constexpr float Pose::*kFields[Pose::kFloats] = {
      &Pose::hip_y,         &Pose::body_x,       &Pose::lean,          &Pose::bend,        &Pose::chest,
      &Pose::leg1_hip,      &Pose::leg1_knee,    &Pose::leg2_hip,      &Pose::leg2_knee,   &Pose::arm1_shoulder,
      &Pose::arm1_elbow,    &Pose::arm2_shoulder, &Pose::arm2_elbow,   &Pose::eyes_closed, &Pose::thinking,
      &Pose::head_pitch,    &Pose::head_x,       &Pose::head_y,        &Pose::foot1_angle, &Pose::foot2_angle,
      &Pose::hair_up};
  Pose p;
  for (auto field : kFields) p.*field = 0;
  // The hand shapes are not in the table, so they are cleared on their own.
  p.hand1_shape = p.hand2_shape = 0;
  // The index is not checked; it must be below Pose::kFloats.
  for (auto [i, v] : values) p.*kFields[i] = v;
  return p;
}

// Arm 1 pointing at a point with the head following it.
Pose pointing_pose(Vec2 target, float c, float y, float elbow) {
  // 260 points away counts as a full turn of the head, and farther targets are held there. The
  // division by -260 makes dy positive for a target above.
  const float dx = std::clamp((target.x - c) / 260, -1.0f, 1.0f);
  const float dy = std::clamp((target.y - (y + 41)) / -260, -1.0f, 1.0f);
  // Split so that looking up and looking down can have different strengths; at least one of the
  // two is 0.
  const float up = std::max(dy, 0.0f), down = std::max(-dy, 0.0f);
  // The shoulder angle is 0 for a target straight below, a quarter turn for one level with y + 62,
  // and more above. The horizontal distance loses its sign, so left and right give the same angle.
  return pose_with({{0, 105},
                    {2, -0.1f * up + 0.06f * down},
                    {4, 2},
                    {9, std::atan2(std::fabs(target.x - c), target.y - (y + 62))},
                    {10, elbow},
                    {11, -0.3f},
                    {12, 0.4f},
                    {15, -0.35f * down + 0.6f * up},
                    {16, 3 * dx},
                    {17, -2.5f * up + 3 * down}});
}

}  // namespace

void paint_gadgets(Painter& p, const GadgetRun& run, const GadgetScene& sc) {
  const Draw d{p, sc.origin};
  // 75 is half the window's width of 150. A facing of 0 counts as right.
  const float c = sc.character.x + 75, y = sc.character.y, f = sc.facing >= 0 ? 1.0f : -1.0f, e = run.elapsed;
  switch (run.request.kind) {
    case GadgetKind::camera: paint_camera(d, run, sc, c, y, f); break;
    case GadgetKind::coffee:
    case GadgetKind::let_sleep: paint_steam(d, sc, c, y, f); break;
    case GadgetKind::stepping_away: paint_blinds(d, sc.display, e); break;
    case GadgetKind::flashlight:
      // Without a pointer there is nothing to light, so neither the darkness nor the lamp is
      // painted.
      if (sc.pointer) paint_flashlight_beam(d, sc, *sc.pointer, c, y, e);
      break;
    case GadgetKind::volume:
      if (run.request.volume == VolumeChange::mute || run.request.volume == VolumeChange::unmute)
        paint_speaker(d, run, sc, c, y, f, e);
      else
        paint_dial(d, run, c, y, f, e);
      break;
    case GadgetKind::filing_cabinet: paint_cabinet(d, sc, c, y, f, e); break;
    case GadgetKind::magnifying_glass:
      if (sc.pointer) paint_magnifier(d, run, sc, *sc.pointer);
      break;
  }
}

figure::Pose gadgets_pose(const GadgetRun* run, const GadgetScene& sc) {
  if (!run) return figure::neutral_pose;
  const float c = sc.character.x + 75, y = sc.character.y, f = sc.facing >= 0 ? 1.0f : -1.0f, e = run->elapsed;
  const Pose& neutral = figure::neutral_pose;
  Pose out;
  switch (run->request.kind) {
    case GadgetKind::flashlight:
    case GadgetKind::magnifying_glass:
      // Returns at once, past the head adjustment at the end, because the head already follows the
      // target. Without a pointer the arm aims at a point ahead and above.
      return pointing_pose(sc.pointer.value_or(Vec2{c + 200 * f, y - 100}), c, y,
                           run->request.kind == GadgetKind::flashlight ? 0.05f : 0.3f);
    case GadgetKind::camera: {
      const Pose up = pose_with({{0, 105}, {2, 0.05f}, {4, 2}, {5, 0.15f}, {6, 0.1f}, {7, -0.15f}, {8, 0.1f},
                                 {9, 2.2f}, {10, 2.3f}, {11, 2.0f}, {12, 2.4f}});
      // Raised within half a second and held there until 0.6 seconds after the result, then
      // lowered over another half second. A slow result just keeps the arms up.
      const float w = run->result_in ? 1 - s(2 * (sc.now - run->result_at - 0.6f)) : s(2 * e);
      out = figure::blend_poses(neutral, up, w);
      break;
    }
    case GadgetKind::coffee:
    case GadgetKind::let_sleep: {
      const Pose holding = pose_with({{0, 105}, {4, 2}, {9, 1.1f}, {10, 1.7f}, {11, -0.3f}, {12, 0.4f}});
      const Pose sipping =
          pose_with({{0, 105}, {4, 2}, {9, 2.0f}, {10, 2.3f}, {11, -0.3f}, {12, 0.4f}, {13, 0.7f}, {15, 0.3f}});
      // Two sips, at their height at 1.0 and 2.2 seconds and 0.45 long on either side. The larger
      // value picks the nearer sip, and between them it is below 0, which leaves the holding pose.
      const float w = s(std::max(1 - std::fabs(e - 1.0f) / 0.45f, 1 - std::fabs(e - 2.2f) / 0.45f));
      out = figure::blend_poses(holding, sipping, w);
      break;
    }
    case GadgetKind::stepping_away: {
      const Pose blinds =
          pose_with({{0, 105}, {4, 2}, {9, 2.7f + 0.35f * std::sin(9 * e)}, {10, 0.3f}, {11, -0.2f}, {12, 0.3f}});
      // The arm pulls at the blinds until 1.6 seconds, then comes to rest by 2.1.
      out = figure::blend_poses(blinds, neutral, s(2 * (e - 1.6f)));
      break;
    }
    case GadgetKind::volume:
      if (run->request.volume == VolumeChange::mute || run->request.volume == VolumeChange::unmute) {
        const Pose listening = pose_with({{0, 112}, {2, 0.45f}, {4, 2}, {5, 0.3f}, {6, 0.5f}, {7, -0.2f}, {8, 0.4f},
                                          {9, 1.0f}, {10, 0.3f}, {11, -0.3f}, {12, 0.4f}});
        // The product of a rise and a reversed fall gives a lean that comes in from 0.5 to 0.9
        // seconds, holds, and goes from 1.5 to 1.9.
        out = figure::blend_poses(neutral, listening, s((e - 0.5f) / 0.4f) * (1 - s((e - 1.5f) / 0.4f)));
      } else {
        // The hand wavers only around the time the needle turns; outside that it stays still on
        // the dial.
        const float turn = e >= 0.5f && e < 1.4f ? 1.3f + 0.15f * std::sin(12 * e) : 1.3f;
        const Pose dial = pose_with({{0, 105}, {2, 0.2f}, {4, 2}, {9, turn}, {10, 0.5f}, {11, -0.3f}, {12, 0.4f}});
        out = figure::blend_poses(neutral, dial, s((e - 0.3f) / 0.3f) * (1 - s((e - 1.7f) / 0.4f)));
      }
      break;
    case GadgetKind::filing_cabinet: {
      // The arms swing with opposite signs, so one reaches in as the other draws back.
      const Pose rummaging =
          pose_with({{0, 110}, {2, 0.5f}, {4, 2}, {5, 0.3f}, {6, 0.4f}, {7, -0.2f}, {8, 0.3f},
                     {9, 0.9f + 0.2f * std::sin(10 * e)}, {10, 0.3f}, {11, 0.7f - 0.2f * std::sin(10 * e)}, {12, 0.4f}});
      out = figure::blend_poses(neutral, rummaging, s(2 * e) * (1 - s((e - 2) / 0.4f)));
      break;
    }
  }
  // The eyes on a point 60 points ahead and 10 below the head.
  constexpr float kDown = 10.0f / 260;
  // Added after blending, so this small forward look stays the same throughout a gesture.
  out.lean += 0.06f * kDown;
  out.head_pitch -= 0.35f * kDown;
  out.head_x += 3 * std::clamp(60 * f / 260, -1.0f, 1.0f);
  out.head_y += 3 * kDown;
  return out;
}

}  // namespace zeppik::tools
