// The pet's picture: a small dog or cat of filled ellipses, strokes and circles, one frame from its record.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "src/companions/companions.h"

namespace zeppik::companions {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Palette {
  Color32 body, dark, light, nose;
};
constexpr Palette kDog{Color32::rgb(210, 158, 92), Color32::rgb(150, 98, 52), Color32::rgb(244, 222, 180),
                       Color32::rgb(40, 30, 32)};
constexpr Palette kCat{Color32::rgb(158, 158, 170), Color32::rgb(98, 98, 112), Color32::rgb(244, 242, 240),
                       Color32::rgb(238, 140, 150)};
constexpr Color32 kCollar = Color32::rgb(210, 60, 60), kTag = Color32::rgb(245, 205, 70),
                  kSaddle = Color32::rgb(190, 138, 76), kInnerEar = Color32::rgb(238, 160, 170),
                  kMouth = Color32::rgb(70, 40, 40), kTongue = Color32::rgb(240, 120, 140),
                  kDogEye = Color32::rgb(40, 28, 24), kCatEye = Color32::rgb(120, 200, 120),
                  kWhisker = Color32::rgb(235, 235, 235), kStar = Color32::rgb(255, 205, 40),
                  kCloud = Color32::rgba_premultiplied(42, 67, 21, 90), kLineText = Color32::rgb(60, 50, 40),
                  kBlack = Color32::rgb(0, 0, 0), kWhite = Color32::rgb(255, 255, 255);

// Each channel is cut to 0.82 and truncated, so the dog's body 210, 158, 92 becomes 172, 129, 75.
// The result is opaque whatever alpha came in.
Color32 far_side(Color32 c) {
  auto f = [](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<float>(v) * 0.82f, 0.0f, 255.0f)); };
  return Color32::rgb(f(c.r), f(c.g), f(c.b));
}

// A zero vector comes back unchanged, which avoids dividing by zero when two joints coincide;
// callers then get a zero direction, not a unit one.
Vec2 norm_or_self(Vec2 v) {
  const float l = std::hypot(v.x, v.y);
  return l > 0 ? Vec2{v.x / l, v.y / l} : v;
}

float round_half_away(float v) { return std::round(v); }

}  // namespace

// The 18 corners lie 20 degrees apart before scaling, and the first is not repeated at the end.
// The turn comes in as cosine and sine, so an upright ellipse passes 1 and 0. As y runs downward,
// a positive angle turns clockwise on screen.
std::vector<Vec2> ellipse_points(float rx, float ry, Vec2 c, float cos_t, float sin_t) {
  std::vector<Vec2> pts(18);
  for (int k = 0; k < 18; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / 18;
    const float ex = rx * std::cos(a), ey = ry * std::sin(a);
    pts[static_cast<std::size_t>(k)] = Vec2{c.x + ex * cos_t - ey * sin_t, c.y + ex * sin_t + ey * cos_t};
  }
  return pts;
}

// A closed, smiling eye: x runs from 2.4 left to 2.4 right of e, while y starts 0.8 below it,
// peaks 1.4 above at the middle point and comes back down.
std::vector<Vec2> pet_eye_arc_points(Vec2 e) {
  std::vector<Vec2> pts(7);
  for (int i = 0; i < 7; ++i)
    pts[static_cast<std::size_t>(i)] =
        Vec2{e.x + 0.8f * static_cast<float>(i) - 2.4f, e.y + 0.8f + 2.2f * std::sin(-kPi * static_cast<float>(i) / 6)};
  return pts;
}

// Draws a leg from the hip a to the foot e in two strokes. The knee is the midpoint pushed
// sideways by bend: for a leg straight down, a positive bend moves it left. The circle at the knee
// fills the gap between the stroke ends.
void paint_pet_leg(Painter& p, Color32 leg, Color32 paw, Vec2 a, Vec2 e, float bend, float width) {
  const Vec2 v = e - a;
  const Vec2 u = norm_or_self(v);
  const Vec2 n{a.x + v.x / 2 + bend * -u.y, a.y + v.y / 2 + bend * u.x};
  p.line_segment(a, n, Stroke{width, leg});
  p.line_segment(n, e, Stroke{0.85f * width, leg});
  p.circle_filled(n, 0.5f * width, leg);
  // The paw sticks out 1.2 points to the side the leg leans to; for a vertical leg the sign bit of
  // the zero decides.
  const float sx = u.x < 0 || (u.x == 0 && std::signbit(u.x)) ? -1.2f : 1.2f;
  p.convex_polygon(ellipse_points(0.95f * width, 0.6f * width, Vec2{e.x + sx, e.y}, 1, 0), paw, Stroke{});
}

// Paints back to front, so the order of the steps decides what hides what: tail and far legs,
// body, near legs, ears, head, face. The line is returned even when with_line is false, in which
// case it is not drawn here and the caller has its text, size and centre.
std::optional<SpokenLine> paint_pet(Painter& p, const PetState& pet, Vec2 origin, float t, bool with_line) {
  const float s = pet.facing >= 0 ? 1.0f : -1.0f;  // -0.0 faces right
  const bool dog = pet.kind == 0;
  const Palette& pal = dog ? kDog : kCat;
  const bool moving = pet.goal != kNoGoal || t < pet.busy_until;
  // The shared swing between -1 and 1, faster while moving; it drives the dog's tail and ear and
  // the paddling feet of Hop and Beg.
  const float w = moving ? std::sin(t * 17) : std::sin(t * 5);
  // The floor point under the pet: the middle of the 130-point window, 8 points above its bottom
  // edge. Multiplying x offsets by s mirrors the whole picture, so new horizontal offsets need it
  // too.
  const Vec2 B{origin.x + 65 + s * pet.shift, origin.y + 116};
  const float h = pet.lift;
  const uint8_t pose = pet.pose;

  // 1. The body line from the rear R to the front F.
  const float b = pose == Stand ? std::fabs(std::sin(2 * pet.walk_phase)) * (pet.lively ? 3.0f : 1.2f) : 0.0f;
  Vec2 R, F;
  switch (pose) {
    case Sit:
    case PawUp: R = {B.x - 8 * s, B.y - 9}; F = {B.x + 12 * s, B.y - 31}; break;
    case Sleep: R = {B.x - 14 * s, B.y - 9}; F = {B.x + 12 * s, B.y - 9}; break;
    case Beg: R = {B.x - 6 * s, B.y - 8}; F = {B.x + 3 * s, B.y - 38}; break;
    case Curl: R = {B.x - 15 * s, B.y - 14}; F = {B.x + 15 * s, B.y - 14}; break;
    // Here shift also moves the rump up and down, on top of the sideways move it gives B.
    case Bow: R = {B.x - 15 * s, B.y - 22 + pet.shift}; F = {B.x + 14 * s, B.y - 11}; break;
    case Stretch: R = {B.x - 15 * s, B.y - 31}; F = {B.x + 15 * s, B.y - 11}; break;
    // Only these poses raise the body line by the lift and the walking bob b.
    default: {  // Stand, Hop, Still
      const float y = B.y - 22 - h - b;
      R = {B.x - 15 * s, y};
      F = {B.x + 15 * s, y};
    }
  }
  // u points from rear to front and M is the pivot for the roll. In Stand facing right, D is (30,
  // 0) and u is (1, 0).
  const Vec2 D = F - R, M = R + D * 0.5f, u = norm_or_self(D);
  const float cr = std::cos(pet.roll), sr = std::sin(pet.roll);
  // Turns a point about M by the roll. Points are built unrolled and must pass through here
  // exactly once; M itself stays put.
  auto rot = [&](Vec2 q) {
    if (pet.roll == 0) return q;
    const Vec2 d = q - M;
    return Vec2{M.x + d.x * cr - d.y * sr, M.y + d.x * sr + d.y * cr};
  };
  auto fill_ellipse = [&](Vec2 c, float rx, float ry, float angle, Color32 col) {
    p.convex_polygon(ellipse_points(rx, ry, c, std::cos(angle), std::sin(angle)), col, Stroke{});
  };

  // 2. The shadow.
  p.ellipse(Vec2{B.x, B.y + 1}, Vec2{24 - 0.2f * h, 3.2f}, 0,
            Color32::rgba_premultiplied(0, 0, 0, static_cast<uint8_t>(std::clamp(55 - h, 0.0f, 255.0f))), Stroke{});

  // 3. The tail.
  {
    const Vec2 T{R.x - 3 * u.x, R.y - 3 * u.y - 2};
    std::vector<Vec2> pts(7);
    for (int i = 0; i < 7; ++i) {
      const float d = static_cast<float>(i) / 6;
      // The dog's angle is the same for all seven points, so its tail is a straight rod that wags
      // less at rest. The cat's angle varies with d, which curves the tail.
      const float a = dog ? -0.9f + 0.55f * w * (moving ? 1.0f : 0.35f)
                          : -1.35f + 0.3f * std::sin(2 * d + 1.6f * t) + 0.45f * std::sin(3 * d) * (1 + 0.2f * std::sin(2 * t));
      const float q = d * (dog ? 22.0f : 30.0f);
      const float cl = dog ? 0.0f : 0.25f * q;
      // The limits keep the tail reaching backward and never below its root. For a dog with w at
      // 0, the angle -0.9 puts the tip about 13.7 points behind the root and 17.2 above it.
      pts[static_cast<std::size_t>(i)] =
          rot(Vec2{T.x - s * q * std::max(std::fabs(std::cos(a)), 0.35f), T.y - q * std::max(-std::sin(a), 0.0f) - cl});
    }
    p.line(pts, Stroke{dog ? 5.0f : 4.2f, pal.body});
    if (dog) {
      p.circle_filled(pts[6], 3, pal.light);
    } else {
      for (std::size_t k = 2; k <= 5; ++k) p.circle_filled(pts[k], 2.4f, pal.dark);
    }
  }

  // 4. The legs' ends.
  const Vec2 H = R + u * 4, S = F - u * 4;
  const float A = pet.lively ? 10.0f : 6.0f, ph = pet.walk_phase;
  // At most one of the two lifts is above zero at a time. Diagonal pairs share one: far front with
  // near hind, far hind with near front. As the phase grows, a foot is raised while it swings
  // forward and on the floor while it goes back.
  const float l1 = 4.5f * std::max(std::cos(ph), 0.0f), l2 = 4.5f * std::max(-std::cos(ph), 0.0f);
  std::array<Vec2, 4> feet;  // far front, far hind, near front, near hind
  switch (pose) {
    case Stand:
      feet = {Vec2{S.x + A * s * std::sin(ph), B.y - h - l1}, Vec2{H.x - A * s * std::sin(ph), B.y - h - l2},
              Vec2{S.x - A * s * std::sin(ph), B.y - h - l2}, Vec2{H.x + A * s * std::sin(ph), B.y - h - l1}};
      break;
    case Sit:
    case PawUp:
      feet = {Vec2{S.x + 2 * s, B.y}, Vec2{H.x + 12 * s, B.y}, Vec2{S.x + 6 * s, B.y}, Vec2{H.x + 15 * s, B.y}};
      break;
    case Sleep:
      feet = {Vec2{S.x + 14 * s, B.y}, Vec2{H.x + 10 * s, B.y}, Vec2{S.x + 18 * s, B.y}, Vec2{H.x + 14 * s, B.y}};
      break;
    case Hop:
      // The feet hang from S and H instead of the floor, so they travel with the airborne body.
      feet = {Vec2{S.x + 9 * s, S.y + 12 + 4 * w}, Vec2{H.x - 8 * s, H.y + 14}, Vec2{S.x + 12 * s, S.y + 10},
              Vec2{H.x - 4 * s, H.y + 14 - 2 * w}};
      break;
    case Beg:
      feet = {Vec2{S.x + 12 * s, S.y + 10 + 2 * w}, Vec2{H.x + 14 * s, B.y}, Vec2{S.x + 14 * s, S.y + 8 - 3 * w},
              Vec2{H.x + 17 * s, B.y}};
      break;
    case Curl:
      feet = {Vec2{S.x + 6 * s, S.y + 14}, Vec2{H.x - 4 * s, H.y + 14}, Vec2{S.x + 10 * s, S.y + 12},
              Vec2{H.x, H.y + 13}};
      break;
    case Bow:
      feet = {Vec2{S.x + 10 * s, B.y}, Vec2{H.x - 2 * s, B.y}, Vec2{S.x + 14 * s, B.y}, Vec2{H.x + 2 * s, B.y}};
      break;
    case Stretch:
      feet = {Vec2{S.x + 18 * s, B.y}, Vec2{H.x - 4 * s, B.y}, Vec2{S.x + 22 * s, B.y}, Vec2{H.x, B.y}};
      break;
    default:  // Still
      feet = {Vec2{S.x, B.y - h}, Vec2{H.x, B.y - h}, Vec2{S.x, B.y - h}, Vec2{H.x, B.y - h}};
  }
  const float lw = dog ? 4.6f : 3.8f;
  const Vec2 rS = rot(S), rH = rot(H);
  // The far legs go before the body, which covers their tops, and bend the opposite way to the
  // near ones so that the pairs stay apart.
  paint_pet_leg(p, far_side(pal.body), far_side(pal.light), rS, rot(feet[0]), -2.5f * s, lw);
  paint_pet_leg(p, far_side(pal.body), far_side(pal.light), rH, rot(feet[1]), 3 * s, lw);

  // 5. The body.
  const float len = std::hypot(D.x, D.y);
  // The body reaches 8 points past both ends of its line: in Stand 0.5 * 30 + 8 = 23.
  const float rho = 0.5f * len + 8;
  // The roll is added here because rot moves only centres, not the ellipse's own angle.
  const float alpha = std::atan2(D.y, D.x) + pet.roll;
  fill_ellipse(M, rho, dog ? 10.5f : 8.8f, alpha, pal.body);
  fill_ellipse(rot(R + u * 2), 10.5f, dog ? 11.0f : 9.0f, 0, pal.body);
  fill_ellipse(rot(F - u), 9.5f, dog ? 10.5f : 8.5f, 0, pal.body);
  fill_ellipse(rot(M + Vec2{0, 5}), 0.75f * rho, 4.2f, alpha, pal.light);
  if (dog) {
    fill_ellipse(rot(Vec2{M.x, M.y - 5}), 0.55f * rho, 4, alpha, kSaddle);
  } else {
    for (float k : {-11.0f, -4.0f, 3.0f, 10.0f}) {
      const Vec2 P = M + u * k;
      p.line_segment(rot(P + Vec2{0, -8}), rot(P + Vec2{2 * s, -2}), Stroke{2.2f, pal.dark});
    }
  }
  paint_pet_leg(p, pal.body, pal.light, rS, rot(feet[2]), 2.5f * s, lw);
  paint_pet_leg(p, pal.body, pal.light, rH, rot(feet[3]), -3 * s, lw);

  // 6. The head.
  Vec2 C;
  switch (pose) {
    case Sit: C = F + Vec2{7 * s, -17}; break;
    case PawUp: C = F + Vec2{6 * s, -9}; break;
    case Sleep: C = F + Vec2{12 * s, 2}; break;
    case Beg: C = F + Vec2{8 * s, -15}; break;
    case Curl: C = F + Vec2{4 * s, -9}; break;
    case Bow:
    case Stretch: C = F + Vec2{10 * s, 2}; break;
    default: C = F + Vec2{8 * s, -11 - 0.1f * h - 0.3f * b};
  }
  // From here on the face is laid out from the rolled C with plain offsets, so the head travels
  // with the roll but stays upright.
  C = rot(C);
  const float r = dog ? 9.5f : 8.8f;

  // 7. Collar and ear, or the cat's two ears.
  if (dog) {
    const Vec2 K = rot(F + Vec2{2 * s, -8});
    p.line_segment(Vec2{K.x - 3, K.y}, Vec2{K.x + 3, K.y + 3}, Stroke{3, kCollar});
    p.circle_filled(Vec2{K.x + 1.5f * s, K.y + 5.5f}, 1.8f, kTag);
    const float e = pet.lively ? 4 * std::sin(2 * pet.walk_phase) : w;
    fill_ellipse(Vec2{C.x - 5 * s, C.y + 3 + 0.4f * e}, 4, 8, 0.35f * s, pal.dark);
  } else {
    // The ears' base lies inside the head circle, 5.28 points above C, so the circle painted later
    // hides it and leaves the tips standing out.
    const float y0 = C.y - 0.6f * r;
    auto ear = [&](float x0, Color32 outer) {
      p.convex_polygon({Vec2{x0 - 4.4f, y0}, Vec2{x0 + 4.4f, y0}, Vec2{x0 + 0.5f * s, y0 - 10.5f}}, outer, Stroke{});
      p.convex_polygon({Vec2{x0 - 2.4f, y0 - 0.8f}, Vec2{x0 + 2.4f, y0 - 0.8f}, Vec2{x0 + 0.4f * s, y0 - 7.2f}},
                       kInnerEar, Stroke{});
    };
    ear(C.x - 4 * s, far_side(pal.body));
    ear(C.x + 3.5f * s, pal.body);
  }

  // 8. The face.
  p.circle_filled(C, r, pal.body);
  const Vec2 Z = C + Vec2{0.75f * r * s, 3};
  fill_ellipse(Z, dog ? 6.2f : 4.4f, dog ? 4.2f : 3.4f, 0, pal.light);
  if (dog)
    p.circle_filled(Vec2{Z.x + 5 * s, Z.y - 1.6f}, 2, pal.nose);
  else
    p.circle_filled(Vec2{Z.x + 3.2f * s, Z.y - 1.6f}, 1.4f, pal.nose);
  const Vec2 P = Z + Vec2{s, 2.2f};
  if (dog && moving) {
    p.line_segment(P, P + Vec2{4.5f * s, -0.6f}, Stroke{1.1f, kMouth});
    fill_ellipse(P + Vec2{2 * s, 3.4f + 0.6f * std::sin(11 * t)}, 1.9f, 3.1f + 0.45f * std::sin(11 * t), 0, kTongue);
  } else if (pose != Sleep) {
    p.line_segment(P, P + Vec2{4 * s, 0}, Stroke{1, kMouth});
  }

  // 9. The eyes.
  const Vec2 E = C + Vec2{3.8f * s, -2.4f};
  // Seconds into the smell reaction. From 1.7 to 2.4 the eye is wide with a cloud at the muzzle;
  // from 2.4 to 5.6 it is a cross, with the tongue out and circling stars. Both are tested first
  // and so override sleep and blinking.
  const float rd = t - pet.reaction_start;
  if (pet.reaction != 0 && rd >= 2.4f && rd < 5.6f) {
    p.line_segment(E - Vec2{2.2f, 2.2f}, E + Vec2{2.2f, 2.2f}, Stroke{1.4f, kBlack});
    p.line_segment(Vec2{E.x - 2.2f, E.y + 2.2f}, Vec2{E.x + 2.2f, E.y - 2.2f}, Stroke{1.4f, kBlack});
    fill_ellipse(P + Vec2{2.5f * s, 3}, 1.8f, 3.4f, 0.4f * s, kTongue);
    // Three stars a third of a turn apart run round a flat ellipse above the head, one round in
    // about 1.26 seconds.
    for (int k = 0; k < 3; ++k) {
      const float a = 5 * t + 2 * kPi * static_cast<float>(k) / 3;
      paint_star(p, kStar, Vec2{C.x + 14 * std::cos(a), C.y - 6 + 4 * std::sin(a)}, 3.5f);
    }
  } else if (pet.reaction != 0 && rd >= 1.7f && rd < 2.4f) {
    p.circle_filled(E, 2.6f, kWhite);
    p.circle_filled(E, 1, kBlack);
    p.circle_filled(Vec2{C.x + s, Z.y}, 5, kCloud);
  } else if (pose == Sleep || std::fmod(t, 4.3f) < 0.12f) {
    // Shut while asleep, and otherwise for a blink of 0.12 seconds in every 4.3.
    p.line_segment(Vec2{E.x - 2, E.y}, Vec2{E.x + 2, E.y}, Stroke{1.3f, kBlack});
  } else if (pet.goal != kNoGoal && moving && static_cast<int64_t>(std::floor(3 * t)) % 2 == 0) {
    // On the way to a goal the smiling arc and the open eye alternate every third of a second.
    p.line(pet_eye_arc_points(E), Stroke{1.4f, kBlack});
  } else if (dog) {
    p.circle_filled(E, 2, kDogEye);
    p.circle_filled(E + Vec2{0.7f, -0.8f}, 0.7f, kWhite);
  } else {
    p.circle_filled(E, 2.6f, kCatEye);
    fill_ellipse(E, 0.8f, 2.2f, 0, kBlack);
    p.circle_filled(E + Vec2{0.8f, -1}, 0.6f, kWhite);
    p.line_segment(Z + Vec2{2 * s, -1}, Z + Vec2{10 * s, -3.3f}, Stroke{0.7f, kWhisker});
    p.line_segment(Z + Vec2{2 * s, 1.4f}, Z + Vec2{10 * s, 1.02f}, Stroke{0.7f, kWhisker});
    p.line_segment(Z + Vec2{2 * s, 3.6f}, Z + Vec2{10 * s, 4.98f}, Stroke{0.7f, kWhisker});
  }

  // 10. The dog's brow.
  if (dog && pose != Sleep) p.circle_filled(Vec2{E.x + 0.5f * s, E.y - (moving ? 4.6f : 3.6f)}, 1, pal.dark);
  // 11. A paw raised to the face.
  if (pose == PawUp)
    paint_pet_leg(p, pal.body, pal.light, S + Vec2{2 * s, -2}, Vec2{C.x + (6 + 1.5f * std::sin(6 * t)) * s, C.y + 4},
                  3 * s, lw);
  // 12. Sleep letters.
  if (pose == Sleep) {
    for (float off : {0.0f, 0.5f}) {
      // f runs from 0 to 1 in about 1.67 seconds and restarts; the two letters are half a cycle
      // apart. Over it a letter rises 16 points, grows from 8 to 13 and fades out.
      const float f = 0.6f * t + off - std::floor(0.6f * t + off);
      const float size = std::max(1.0f, round_half_away(5 * f + 8));
      const auto a = static_cast<uint8_t>(std::clamp((1 - f) * 255, 0.0f, 255.0f));
      p.text(Vec2{C.x + (off == 0 ? 4.0f : 10.0f), C.y - 14 - 16 * f}, TextAlign::CenterCenter, "z", size,
             Color32::from_rgba_unmultiplied(70, 90, 160, a));
    }
  }
  // 13. The line above the pet.
  if (!pet.line || t >= pet.line_until) return std::nullopt;
  // Grows from 0 over the last 1.4 seconds and stops at 0.3. After rounding, the size steps once
  // from 11 to 12, about 1.15 seconds before the end.
  const float g = std::min(std::max(1 - (pet.line_until - t) / 1.4f, 0.0f), 0.3f);
  SpokenLine line;
  line.text = *pet.line;
  line.size = std::max(1.0f, round_half_away(11 * (1 + 0.25f * g)));
  line.centre = Vec2{C.x + 6 * s, C.y - 14 - r};
  if (with_line) p.text(line.centre, TextAlign::CenterCenter, line.text, line.size, kLineText);
  return line;
}

Vec2 spoken_line_window_size(const SpokenLine& line, Vec2 text_size) {
  // A point round the box for its outline; two round bare words for their smoothed edges.
  if (line.boxed) return Vec2{line.box_width + 2, kBoxedLineHeight + 2};
  // Rounded up to whole points: text of 41.3 by 12.2 gives a window of 46 by 17.
  return Vec2{std::ceil(text_size.x) + 4, std::ceil(text_size.y) + 4};
}

// Works in the coordinates of the line's own window, so line.centre is not used. Size must come
// from spoken_line_window_size, or the text will not sit in the middle of the box.
void paint_spoken_line(Painter& p, const SpokenLine& line, Vec2 size) {
  const Vec2 mid = size * 0.5f;
  if (line.boxed) {
    const Vec2 a{1, 1}, b{1 + line.box_width, 1 + kBoxedLineHeight};
    p.rect_filled(a, b, 6, Color32::rgb(255, 255, 255));
    p.rect_stroke(a, b, 6, Stroke{1, Color32::rgb(90, 90, 90)});
    p.text(mid, TextAlign::CenterCenter, line.text, line.size, Color32::rgb(40, 40, 40));
    return;
  }
  p.text(mid, TextAlign::CenterCenter, line.text, line.size, kLineText);
}

}  // namespace zeppik::companions
