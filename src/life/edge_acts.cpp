/*
 * Paints the things that go with the numbered edge routines, each placed purely from the routine's
 * time t and the head, hand or hip point, with no state kept between calls. paint_edge_act draws
 * what stays close to the figure, and paint_overlay_act draws what travels further, after mapping
 * its anchor points into the overlay. Some routines use both, so their time limits are tied
 * together: in routine 2 the sheet disappears at 2.5 s, just when the plane starts. Changing a
 * time in one place means checking its partner.
 */
#include "src/life/edge_acts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/life/draw_kit.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;

// Truncates towards zero, so it stays in [0, 1) only for inputs that are not negative; the callers
// start their phases at zero.
float frac(float x) { return x - std::trunc(x); }

void ball(Painter& p, Vec2 c, uint32_t colour) {
  p.circle_filled(c, 4.6f, rgb(colour));
  p.circle_filled(c + Vec2{-1.3f, -1.4f}, 1.4f, rgb(0xFFFFFF, 170));
}

// F is the middle of the box at hip height, and L and R are the hand spots beside it. The balls
// wait until 0.9 s, are juggled until 4.6 s, and then ball 0 goes up alone while the other two
// rest.
void juggling(Painter& p, Vec2 F, float t) {
  if (t <= 0.5f) return;
  const Vec2 L = F + Vec2{-15, -22}, R = F + Vec2{15, -22}, W = R + Vec2{-2, -2};
  constexpr std::array<uint32_t, 3> colours = {0xEB4646, 0x3CA0F0, 0xFAC832};
  if (t < 0.9f) {
    ball(p, L, colours[0]);
    ball(p, R, colours[1]);
    ball(p, W, colours[2]);
  } else if (t < 4.6f) {
    const float beats = (t - 0.9f) / 0.36f;
    const std::array<Vec2, 3> waiting = {L, R, W};
    for (int k = 0; k < 3; ++k) {
      // Ball k makes its first throw on beat k, so a negative q means it is still waiting.
      const float q = beats - static_cast<float>(k);
      if (q < 0) {
        ball(p, waiting[k], colours[k]);
        continue;
      }
      // Each round takes three beats, two in the air and one in the hand. n is the beat of the
      // throw, and its parity picks the throwing hand. As n grows by 3 the side flips, so a ball
      // leaves from where it landed. At beat 4.5 ball 1 has j = 1, c = 0.5 and n = 4, a quarter of
      // the way from L to R.
      const float j = std::floor(q / 3), c = q - 3 * j;
      const long n = static_cast<long>(3 * j) + k;
      const Vec2 A = n % 2 == 0 ? L : R, B = n % 2 == 0 ? R : L;
      if (c < 2) {
        const float s = c / 2;
        // The arc is highest at s = 0.5, 38 above the hands.
        ball(p, {A.x + s * (B.x - A.x), A.y - 152 * s * (1 - s)}, colours[k]);
      } else {
        ball(p, B + Vec2{0, 2 * std::sin((c - 2) * kPi)}, colours[k]);
      }
    }
  } else {
    ball(p, L, colours[1]);
    ball(p, R + Vec2{0, 1}, colours[2]);
    if (t < 5.9f) {
      const float D = (t - 4.6f) / 1.3f;
      // The height of the arc grows with R.y, so halfway up the ball is at y = -21 wherever the
      // box stands. At D = 1 it arrives 80 above F, when the dizzy stars begin.
      ball(p, {R.x + D * (F.x - R.x), R.y + D * (F.y - 80 - R.y) - 4 * D * (1 - D) * (R.y - 8)}, colours[0]);
    } else if (t - 5.9f < 1) {
      const float u = t - 5.9f;
      ball(p, {F.x + 40 * u, F.y - 80 - 30 * u + 160 * u * u}, colours[0]);
    }
  }
}

void folding_paper(Painter& p, Vec2 H, float t) {
  if (t < 0.6f || t >= 2.5f) return;
  // o runs from 0 to 1 over the 1.9 s of folding, shrinking the half width from 12 to 6. At 1.55
  // s, o is 0.5 and v is 9.
  const float o = std::clamp((t - 0.6f) / 1.9f, 0.0f, 1.0f), v = 12 - 6 * o;
  const Vec2 C = H + Vec2{0, 34};
  p.convex_polygon({{C.x - v, C.y - 4 + 3 * o}, {C.x + v, C.y - 4}, {C.x + (1 - o) * v, C.y + 5},
                    {C.x - v, C.y + 5 - 2 * o}},
                   rgb(0xFAFAF5), Stroke{0.8f, rgb(0x969696)});
}

void note(Painter& p, Vec2 P, Color32 col) {
  p.ellipse(P, {2.8f, 2.0f}, 0, col, {});
  p.line_segment({P.x + 2.4f, P.y - 0.5f}, {P.x + 2.4f, P.y - 8}, Stroke{1.2f, col});
  p.line_segment({P.x + 2.4f, P.y - 8}, {P.x + 5.4f, P.y - 5}, Stroke{1.2f, col});
}

void doze_slip(Painter& p, Vec2 H, float t) {
  if (t >= 0.6f && t < 2.2f) {
    // Two letters run half a cycle apart: at t = 1.6 they are at 0.7 and 0.2. Each has faded out
    // by the time its phase wraps, so the jump back is not seen.
    for (float shift : {0.0f, 0.5f}) {
      const float q = frac(0.7f * (t - 0.6f) + shift);
      p.text(H + Vec2{12 + 10 * q, -12 - 22 * q}, TextAlign::CenterCenter, "z", 9 + 5 * q,
             rgb(0x46508C, 255 * (1 - q)));
    }
  }
  if (t >= 6.8f && t < 9.0f) {
    for (float shift : {0.0f, 0.5f}) {
      const float q = frac(0.8f * (t - 6.8f) + shift);
      note(p, H + Vec2{10 + 8 * q, 2 - 26 * q}, rgb(0x32468C, 255 * (1 - q)));
    }
  }
}

void spider_scare(Painter& p, Vec2 H, float t) {
  if (t >= 2.6f && t < 3.2f) {
    const Color32 dot = rgb(0x465078);
    if (t > 2.6f) p.circle_filled(H + Vec2{-16, -22}, 1.4f, dot);
    if (t > 2.75f) p.circle_filled(H + Vec2{-12, -22}, 1.4f, dot);
    if (t > 2.9f) p.circle_filled(H + Vec2{-8, -22}, 1.4f, dot);
  }
  if (t >= 3.2f) {
    for (int i = 0; i < 4; ++i) {
      // Four drops, a quarter cycle apart and alternating sides. The squared term lets each rise
      // slightly before it falls.
      const float q = frac(2.2f * (t - 3.2f) + 0.25f * static_cast<float>(i));
      const float s = (i % 2 == 0) ? -1.0f : 1.0f;
      p.ellipse(H + Vec2{s * (18 + 16 * q), -12 - 10 * q + 26 * q * q}, {1.6f, 2.4f}, 0,
                rgb(0x78BEFF, 230 * (1 - q)), {});
    }
  }
}

// The phases join up: 105 below the hand at 1.1 s, back in it at 2.6 s, a full circle that starts
// and ends there, then down again and up against the head at 5.8 s. Every branch must set spin, as
// the caller turns the spokes by it.
Vec2 yoyo_centre(float t, Vec2 N, Vec2 H, float& spin) {
  if (t < 1.1f) {
    spin = 20;
    return N + Vec2{0, 105 * smoothstep01(2 * (t - 0.6f))};
  }
  if (t < 2.2f) {
    spin = 30;
    return N + Vec2{0, 105 + 1.5f * std::sin(9 * (t - 1.1f))};
  }
  if (t < 2.6f) {
    spin = 20;
    return N + Vec2{0, 105 * (1 - smoothstep01((t - 2.2f) / 0.4f))};
  }
  if (t < 2.9f) {
    spin = 0;
    return N;
  }
  if (t < 4.7f) {
    spin = 25;
    // The circle's centre is 48 to the side of the hand, so half way round the yoyo is 96 away
    // from it.
    const float th = 2 * kPi * (t - 2.9f) / 1.8f;
    return N + Vec2{48 - 48 * std::cos(th), 48 * std::sin(th)};
  }
  if (t < 5.0f) {
    spin = 0;
    return N;
  }
  if (t < 5.5f) {
    spin = 20;
    return N + Vec2{0, 105 * smoothstep01(2 * (t - 5))};
  }
  if (t < 5.8f) {
    spin = 30;
    const float b = (t - 5.5f) / 0.3f;
    const Vec2 y0 = N + Vec2{0, 105};
    // Squaring b makes it speed up towards the head.
    return y0 + (H + Vec2{4, 4} - y0) * (b * b);
  }
  spin = 5;
  return N + Vec2{2, 14 * smoothstep01((t - 5.8f) / 0.2f)};
}

void yoyo(Painter& p, float t, Vec2 N, Vec2 H) {
  float w = 0;
  const Vec2 Y = yoyo_centre(t, N, H, w);
  p.line_segment(N, Y, Stroke{1, rgb(0x463C3C)});
  p.circle_filled(Y, 6.5f, rgb(0xDC3246));
  p.circle_stroke(Y, 6.5f, Stroke{1, rgb(0x8C1928)});
  // Above a spin of 15 the spokes are fainter, which reads as a blur.
  const Color32 spoke = rgb(0xFFFFFF, w > 15 ? 90 : 160);
  for (int k = 0; k < 3; ++k) {
    const float phi = w * t + 2 * kPi * static_cast<float>(k) / 3;
    const Vec2 e{std::cos(phi), std::sin(phi)};
    p.line_segment(Y - e * 4.5f, Y + e * 4.5f, Stroke{1, spoke});
  }
  p.circle_filled(Y, 1.6f, rgb(0xFAF0F0));
}

// An ellipse 260 wide and 110 high on the side given by d, starting 55 above the hand. From u =
// 0.8 the path is shifted from the hand towards the head, and at u = 1 it is 55 above the head.
Vec2 plane_point(float u, Vec2 N, Vec2 H, float d) {
  const Vec2 q = N + Vec2{130 * d * (1 - std::cos(2 * kPi * u)), -55 - 55 * std::sin(2 * kPi * u)};
  return q + (H - N) * smoothstep01((u - 0.8f) / 0.2f);
}

void plane(Painter& p, float t, Vec2 N, Vec2 H, float d) {
  Vec2 P;
  float alpha_angle, a = 255;
  if (t < 5.4f) {
    const float u = (t - 2.5f) / 2.9f;
    P = plane_point(u, N, H, d);
    // The heading comes from a point slightly further along the path; the cap at 1 keeps that
    // point on it.
    const Vec2 ahead = plane_point(std::min(u + 0.01f, 1.0f), N, H, d) - P;
    alpha_angle = std::atan2(ahead.y, ahead.x);
    const Vec2 e{std::cos(alpha_angle), std::sin(alpha_angle)};
    const float trail[3][2] = {{19, 120}, {26, 60}, {33, 40}};
    for (const auto& tr : trail) p.circle_filled(P - e * tr[0], 1.2f, rgb(0xA0AAC8, tr[1]));
  } else {
    const float tau = t - 5.4f;
    P = H + Vec2{10 * d * tau, 70 * tau * tau};
    alpha_angle = 2 + 5 * tau;
    // Fades out within 1 s, so it is gone at 6.4 s, when overlay_act_shown ends the routine.
    a = 255 * std::clamp(1 - tau, 0.0f, 1.0f);
  }
  // e points along the flight and n across it, so the two wings share the nose and the fold and
  // turn with the heading.
  const Vec2 e{std::cos(alpha_angle), std::sin(alpha_angle)}, n{-std::sin(alpha_angle), std::cos(alpha_angle)};
  const Vec2 T = P + e * 11, K = P - e * 9;
  const Stroke outline{std::trunc(a) > 0 ? 0.9f : 0.0f, rgb(0x82828C, a)};
  p.convex_polygon({T, K + n * 7, P - e * 4}, rgb(0xFCFCF8, a), outline);
  p.convex_polygon({T, P - e * 4, K - n * 5}, rgb(0xE1E4EB, a), outline);
}

void spider(Painter& p, float t, Vec2 H) {
  // a lowers the spider and k pulls it up again after 3.4 s. At 1.35 s, a is 0.5 and it hangs 97
  // below its anchor T; when k reaches 0 it is back at T.
  const float a = smoothstep01((t - 0.3f) / 2.1f), b = smoothstep01((t - 3.4f) / 0.55f), k = 1 - b;
  const Vec2 T = H + Vec2{26, -190};
  const Vec2 C{H.x + 26 + 2 * std::sin(2.4f * t) * k, H.y - 190 + 194 * a * k};
  p.line_segment(T, C, Stroke{0.8f, rgb(0x787882, 200)});
  const Color32 body = rgb(0x26202C);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 4; ++i) {
      const float beta = 0.55f * static_cast<float>(i) - 0.9f + 0.15f * std::sin(12 * t + static_cast<float>(i));
      const Vec2 knee = C + Vec2{side * 6.5f * std::cos(beta), 5.5f * std::sin(beta) - 4};
      p.line_segment(C, knee, Stroke{1.2f, body});
      p.line_segment(knee, knee + Vec2{side * 4, 4.5f}, Stroke{1.1f, body});
    }
  }
  p.circle_filled(C + Vec2{0, 1.5f}, 4.6f, body);
  p.circle_filled(C + Vec2{0, -3}, 3, body);
  const bool wide = t >= 3.2f && t < 4.0f;
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 eye = C + Vec2{side * 1.4f, -3.4f};
    p.circle_filled(eye, wide ? 1.5f : 1.1f, rgb(0xFFFFFF));
    p.circle_filled(eye + Vec2{-0.3f, 0.2f}, 0.55f, rgb(0x000000));
  }
  if (wide) p.text(C + Vec2{9, -12}, TextAlign::CenterCenter, "!", 11, rgb(0xDC3C3C));
}
}  // namespace

// The angle uses i modulo 10, so a range may run past 10 to close the outline; an empty range
// gives no points.
std::vector<Vec2> dizzy_star_points(Vec2 centre, float outer, int first, int end) {
  std::vector<Vec2> out;
  for (int i = first; i < end; ++i) {
    const float r = (i % 2 == 0) ? outer : 0.45f * outer;
    const float ang = static_cast<float>(i % 10) * kPi / 5 - kPi / 2;
    out.push_back({centre.x + r * std::cos(ang), centre.y + r * std::sin(ang)});
  }
  return out;
}

void paint_dizzy_stars(Painter& p, float t, Vec2 head, float from, float until) {
  if (!(t >= from && t < until)) return;
  const Color32 gold = rgb(0xFACD3C);
  for (int k = 0; k < 3; ++k) {
    const float phi = 2 * kPi * static_cast<float>(k) / 3 + 6 * t;
    const Vec2 c = head + Vec2{13 * std::cos(phi), -16 + 4 * std::sin(phi)};
    const auto pts = dizzy_star_points(c, 3.2f, 0, 10);
    for (int i = 0; i < 10; ++i) p.convex_polygon({c, pts[i], pts[(i + 1) % 10]}, gold, {});
  }
}

void paint_edge_act(Painter& p, uint8_t routine, const figure::Pose& pose, float box_left, float box_top, float t,
                    Vec2 head, float box_width) {
  // The stars start with the blow: the ball at 5.9 s, the yoyo at 5.8 s, and the plane's fall at
  // 5.4 s.
  switch (routine) {
    case 0:
      juggling(p, {box_left + box_width / 2, box_top + pose.hip_y}, t);
      paint_dizzy_stars(p, t, head, 5.9f, 7.0f);
      break;
    case 1: paint_dizzy_stars(p, t, head, 5.8f, 6.9f); break;
    case 2:
      folding_paper(p, head, t);
      paint_dizzy_stars(p, t, head, 5.4f, 6.6f);
      break;
    case 3: doze_slip(p, head, t); break;
    case 4: spider_scare(p, head, t); break;
    default: break;
  }
}

// Also guards the painters' formulas: the plane's progress would be negative before 2.5 s, and the
// yoyo's first drop starts at 0.6 s.
bool overlay_act_shown(uint8_t routine, float t) {
  switch (routine) {
    case 1: return t >= 0.6f && t < 6.0f;
    case 2: return t >= 2.5f && t < 6.4f;
    case 4: return t < 4.6f;
    default: return false;
  }
}

void paint_overlay_act(Painter& p, const std::function<Vec2(Vec2)>& to_overlay, uint8_t routine, float t, Vec2 hand,
                       Vec2 head, float shown_facing) {
  if (!overlay_act_shown(routine, t)) return;
  // Only the two anchor points are mapped; sizes and distances are used unscaled. Without a
  // mapping the points are taken as they are.
  const Vec2 N = to_overlay ? to_overlay(hand) : hand, H = to_overlay ? to_overlay(head) : head;
  if (routine == 1) yoyo(p, t, N, H);
  if (routine == 2) plane(p, t, N, H, shown_facing >= 0 ? 1.0f : -1.0f);
  if (routine == 4) spider(p, t, H);
}

}  // namespace zeppik::life
