#include "src/tools/window_hand_drawing.h"

#include <algorithm>
#include <cmath>

namespace zeppik::tools {

namespace {

constexpr float kPi = 3.14159265f;

float smooth(float u) { return figure::smoothstep(u); }
float fract(float v) { return v - std::floor(v); }

Color32 rgba(uint8_t r, uint8_t g, uint8_t b, float a) {
  return Color32::from_rgba_unmultiplied(r, g, b, static_cast<uint8_t>(std::clamp(a, 0.0f, 255.0f)));
}

struct Ctx {
  Painter& p;
  Vec2 o;
  Vec2 at(Vec2 g) const { return g - o; }
  void rope(Vec2 a, Vec2 b, float sag, float width, Color32 c) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 18; ++i) {
      const float u = i / 18.0f;
      pts.push_back(at(a + (b - a) * u + Vec2{0, 4 * sag * u * (1 - u)}));
    }
    p.line(std::move(pts), {width, c});
  }
  void loop(Vec2 c, float scale, Color32 col) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 24; ++i) {
      const float a = 2 * kPi * i / 24;
      pts.push_back(at(c + Vec2{std::cos(a) * 14 * scale, std::sin(a) * 7 * scale}));
    }
    p.line(std::move(pts), {2, col});
  }
};

Vec2 hand_point(const HandFigure& f) { return {f.at.x + 75 + 16 * f.facing, f.at.y + 78}; }
Vec2 foot_point(const HandFigure& f, float k) { return {f.at.x + 75 + k * f.facing, f.at.y + 165}; }
Vec2 grab_point(const WindowJob& j) { return {j.frame.x + j.frame.width / 2, j.frame.y + 14}; }
Vec2 centre_of(const Frame& f) { return {f.x + f.width / 2, f.y + f.height / 2}; }

const Color32 kRope = Color32::rgb(92, 64, 40);
const Color32 kBlue = Color32::rgb(50, 110, 200);
const Color32 kDark = Color32::rgb(48, 48, 56);

void window_card(Ctx& c, Vec2 centre, float w, float h) {
  const Vec2 a = c.at(centre - Vec2{w / 2, h / 2}), b = c.at(centre + Vec2{w / 2, h / 2});
  c.p.rect_filled(a, b, 2, Color32::rgb(250, 250, 250));
  c.p.rect_filled(a, {b.x, a.y + h * 0.25f}, 2, Color32::rgb(200, 200, 205));
  const Color32 dots[3] = {Color32::rgb(236, 95, 87), Color32::rgb(245, 190, 60), Color32::rgb(90, 200, 80)};
  for (int i = 0; i < 3; ++i) c.p.circle_filled({a.x + 3 + i * 4.0f, a.y + h * 0.125f}, 1.4f, dots[i]);
  c.p.rect_stroke(a, b, 2, {1, Color32::rgb(120, 120, 130)});
}

void paint_reel(Ctx& c, const WindowJob& j, float t, const HandFigure& f) {
  const Vec2 hd = hand_point(f), gp = grab_point(j);
  const float b = t < 0.55f ? 0 : 0.25f;
  const Vec2 tip = hd + Vec2{(34 + 10 * b) * f.facing, -58 + 14 * b};
  const Vec2 mid = hd + (tip - hd) * 0.5f + Vec2{-4 * f.facing * b * 4, 0};
  c.p.line({c.at(hd), c.at(mid), c.at(tip)}, {3, Color32::rgb(120, 80, 45)});
  c.p.circle_filled(c.at(hd + Vec2{6 * f.facing, -8}), 3.5f, Color32::rgb(150, 150, 155));
  Vec2 end;
  const Color32 line = Color32::rgb(235, 235, 240);
  if (t < 0.55f) {
    const float L = smooth(t / 0.55f);
    end = tip + (gp - tip) * L + Vec2{0, std::sin(-kPi * L) * 120};
    c.rope(tip, end, (1 - L) * 20, 1, line);
  } else if (t < 0.8f) {
    end = gp;
    c.rope(tip, end, 4, 1, line);
  } else {
    const float L = smooth((t - 0.8f) / 0.9f);
    end = gp + (tip - gp) * L + Vec2{std::sin(9 * t) * 4, 0};
    c.rope(tip, end, 4, 1, line);
    window_card(c, end + Vec2{0, 12}, 34 - 17 * L, 24 - 12 * L);
  }
  c.p.circle_filled(c.at(end), 2.5f, Color32::rgb(230, 60, 60));
}

void paint_shove(Ctx& c, const WindowJob& j, float t) {
  if (!(t > 0.33f && t < 1)) return;
  const float a = (t - 0.33f) / 0.67f;
  const Vec2 wc = centre_of(j.frame), tc = centre_of(j.target);
  const Vec2 pos = wc + (tc - wc) * smooth(a);
  Vec2 back = wc - tc;
  const float len = std::hypot(back.x, back.y);
  back = len > 0 ? back * (1 / len) : Vec2{-1, 0};
  const Vec2 across{-back.y, back.x};
  for (int i = -1; i <= 1; ++i) {
    const Vec2 s = pos + across * (i * 14.0f);
    c.p.line_segment(c.at(s), c.at(s + back * 60), {3, rgba(140, 200, 255, (1 - a) * 200)});
  }
}

void paint_pump(Ctx& c, const WindowJob& j, float t, const HandFigure& f) {
  const Vec2 base = foot_point(f, 26);
  const float phase = j.flag == 1 ? fract(2 * t) : 0.7f + 0.1f * std::sin(9 * t);
  const float e = phase < 0.45f ? phase / 0.45f : std::max(0.0f, 1 - (phase - 0.45f) / 0.55f);
  c.p.rect_filled(c.at(base + Vec2{-14, -6}), c.at(base + Vec2{14, 0}), 2, kDark);
  const Vec2 top = base + Vec2{0, -58};
  c.p.rect_filled(c.at(top + Vec2{-5, 0}), c.at(base + Vec2{5, -6}), 2, Color32::rgb(210, 50, 50));
  const Vec2 bar = top + Vec2{0, -(1 - e) * 26};
  c.p.line_segment(c.at(top), c.at(bar), {2, kDark});
  c.p.line_segment(c.at(bar + Vec2{-12, 0}), c.at(bar + Vec2{12, 0}), {4, kDark});
  const Vec2 nozzle = top + Vec2{12 * f.facing, -6};
  const float ex = std::clamp(base.x, j.frame.x + 10, std::max(j.frame.x + 10, j.frame.x + j.frame.width - 10));
  const Vec2 end{ex, j.frame.y + j.frame.height};
  std::vector<Vec2> hose;
  for (int i = 0; i <= 20; ++i) {
    const float u = i / 20.0f;
    hose.push_back(c.at(nozzle + (end - nozzle) * u + Vec2{std::sin(kPi * u) * 80 * f.facing, std::sin(kPi * u) * 40}));
  }
  c.p.line(std::move(hose), {6, kDark});
  if (j.flag == 0)
    for (int i = 0; i < 4; ++i) {
      const float m = fract(i / 4.0f + 2 * t);
      c.p.circle_filled(c.at(end + Vec2{30 * m, -20 * m}), 6 * m + 3, rgba(235, 240, 250, (1 - m) * 150));
    }
}

void paint_lasso(Ctx& c, const WindowJob& j, float t, const HandFigure& f) {
  const Vec2 hd = hand_point(f), gp = grab_point(j);
  if (t < 0.3f) {
    c.loop(hd + Vec2{std::sin(18 * t) * 8, -40 + std::cos(18 * t) * 4}, 1, kBlue);
    c.rope(hd, hd + Vec2{0, -36}, 2, 1.8f, kBlue);
  } else if (t < 0.5f) {
    const float a = (t - 0.3f) / 0.2f;
    const Vec2 at = hd + (gp - hd) * a + Vec2{0, std::sin(-kPi * a) * 90};
    c.rope(hd, at, (1 - a) * 16, 1.8f, kBlue);
    c.loop(at, 1, kBlue);
  } else if (t < 0.95f) {
    c.rope(hd, gp, 2, 1.8f, kBlue);
    c.loop(gp, 0.6f, kBlue);
  }
}

void paint_lever(Ctx& c, const WindowJob& j, float t, const HandFigure& f) {
  const Vec2 box = foot_point(f, 30);
  c.p.rect_filled(c.at(box + Vec2{-14, -22}), c.at(box + Vec2{14, 0}), 3, Color32::rgb(120, 124, 132));
  const float h = j.flag == 1 ? smooth(t / 0.7f) : 1 - smooth(t / 0.7f);
  const float angle = 0.35f - 1.55f * h;
  const Vec2 pivot = box + Vec2{0, -22};
  const Vec2 knob = pivot + Vec2{std::sin(angle) * 58 * f.facing, -std::cos(angle) * 58};
  c.p.line_segment(c.at(pivot), c.at(knob), {4, kDark});
  c.p.circle_filled(c.at(pivot), 4, kDark);
  c.p.circle_filled(c.at(knob), 7, Color32::rgb(220, 40, 40));
  if (t > 0.7f && t < 1.1f) {
    const float len = 40 * (t - 0.7f) + 10, fade = 1 - (t - 0.7f) / 0.4f;
    for (int i = 0; i < 4; ++i) {
      const float a = i * kPi / 2 + 0.6f;
      const Vec2 d{std::cos(a), std::sin(a)};
      c.p.line_segment(c.at(knob + d * 8), c.at(knob + d * (8 + len)), {2, rgba(255, 220, 60, 255 * fade)});
    }
  }
  if (j.flag == 0 && t < 1.3f) {
    const Vec2 s = box + Vec2{0, -92};
    for (int k = 0; k < 2; ++k) {
      const float x = s.x + (k == 0 ? 2.0f : -10.0f);
      c.p.convex_polygon({c.at({x + 10, s.y - 8}), c.at({x + 10, s.y + 8}), c.at({x, s.y})}, Color32::rgb(60, 140, 230),
                         {});
    }
  }
}

void paint_camera(Ctx& c, float t, const HandFigure& f, const std::optional<std::string>* label) {
  if (t < 0.9f) {
    const Vec2 cam{f.at.x + 75 + 46 * f.facing, f.at.y + 54};
    c.p.rect_filled(c.at(cam + Vec2{-15, -10}), c.at(cam + Vec2{15, 10}), 3, kDark);
    c.p.rect_filled(c.at(cam + Vec2{-6, -14}), c.at(cam + Vec2{6, -10}), 1, kDark);
    c.p.circle_stroke(c.at(cam), 7, {2, Color32::rgb(180, 180, 190)});
    c.p.circle_filled(c.at(cam), 3, Color32::rgb(90, 140, 220));
    const float J = 1 - std::fabs(t - 0.55f) / 0.15f;
    if (J > 0) c.p.circle_filled(c.at(cam + Vec2{0, -12}), 34 * J + 10, rgba(255, 250, 225, 210 * J));
    return;
  }
  const Vec2 bp{f.at.x + 75 + 58 * f.facing, f.at.y + 60};
  const float open = smooth((t - 0.9f) / 0.35f);
  const float w = 70 * open;
  const Vec2 a = f.facing > 0 ? bp + Vec2{0, -32} : bp + Vec2{-w, -32};
  c.p.rect_filled(c.at(a), c.at(a + Vec2{w, 64}), 2, Color32::rgb(40, 90, 170));
  c.p.line_segment(c.at(a + Vec2{4, 32}), c.at(a + Vec2{std::max(4.0f, w - 4), 32}), {1, Color32::rgb(240, 245, 255)});
  if (open > 0.9f && label && *label) {
    // The name goes on a pale tag pinned to the sheet, so the dark ink reads on the blue.
    c.p.rect_filled(c.at(a + Vec2{5, 13}), c.at(a + Vec2{w - 5, 27}), 2, Color32::rgb(246, 238, 214));
    c.p.text(c.at(a + Vec2{w / 2, 20}), TextAlign::CenterCenter, **label, 8, Color32::rgb(80, 50, 25));
  }
}

void paint_wave(Ctx& c, float t, const HandFigure& f) {
  const Vec2 sh{f.at.x + 75, f.at.y + 50};
  for (int side = -1; side <= 1; side += 2) {
    const float a = 2.1f + side * 0.45f * std::sin(6 * t);
    const float dir = f.facing * (side < 0 ? 1.0f : -1.0f);
    const Vec2 elbow = sh + Vec2{std::sin(a) * 40 * dir, std::cos(a) * 40};
    const Vec2 tip = elbow + Vec2{std::sin(a) * 30 * dir, std::cos(a) * 30 - 10};
    c.p.line_segment(c.at(elbow), c.at(tip), {4, Color32::rgb(245, 130, 30)});
    c.p.circle_filled(c.at(tip), 3.5f, Color32::rgb(255, 235, 80));
  }
}

}  // namespace

void paint_window_hand(Painter& p, Vec2 origin, const CurrentHandJob& job, HandFigure who) {
  if (!job.job) return;
  Ctx c{p, origin};
  const WindowJob& j = *job.job;
  switch (j.kind) {
    case JobKind::reel: paint_reel(c, j, job.t, who); break;
    case JobKind::shove: paint_shove(c, j, job.t); break;
    case JobKind::pump: paint_pump(c, j, job.t, who); break;
    case JobKind::lasso: paint_lasso(c, j, job.t, who); break;
    case JobKind::lever: paint_lever(c, j, job.t, who); break;
    case JobKind::camera: paint_camera(c, job.t, who, job.label); break;
    case JobKind::wave: paint_wave(c, job.t, who); break;
  }
}

figure::Pose window_hand_pose(const CurrentHandJob& job, HandFigure who) {
  if (!job.job) return figure::neutral_pose;
  const WindowJob& j = *job.job;
  const float t = job.t;
  figure::Pose p = figure::neutral_pose;
  p.hip_y = 105;
  p.chest = 2;
  auto set = [&](float lean, float l1h, float l1k, float l2h, float l2k, float a1s, float a1e, float a2s, float a2e) {
    p.lean = lean, p.leg1_hip = l1h, p.leg1_knee = l1k, p.leg2_hip = l2h, p.leg2_knee = l2k;
    p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  };
  switch (j.kind) {
    case JobKind::reel:
      if (t < 0.55f) {
        const float w = t / 0.55f;
        set(-0.1f + 0.25f * w, 0, 0, 0, 0, w < 0.5f ? 2.8f + 0.6f * w : 3.1f - 3 * (w - 0.5f) / 0.4f, 0.5f, 0.4f, 0.5f);
      } else {
        const float q = std::sin(14 * t);
        set(-0.15f, 0.25f, 0.1f, -0.25f, 0.1f, 1.6f, 0.5f, 1.0f + 0.35f * q, 1.4f + 0.3f * q);
      }
      break;
    case JobKind::shove: {
      figure::Pose a = p, b = p;
      a.lean = -0.15f, a.leg1_hip = 0.2f, a.leg1_knee = 0.2f, a.leg2_hip = -0.35f, a.leg2_knee = 0.15f;
      a.arm1_shoulder = 1.2f, a.arm1_elbow = 1.6f, a.arm2_shoulder = 1.1f, a.arm2_elbow = 1.6f;
      b.lean = 0.35f, b.leg1_hip = 0.55f, b.leg1_knee = 0.3f, b.leg2_hip = -0.6f, b.leg2_knee = 0.05f;
      b.arm1_shoulder = 1.62f, b.arm1_elbow = 0, b.arm2_shoulder = 1.52f, b.arm2_elbow = 0.05f;
      const float u = t / 0.55f;
      p = figure::blend_poses(a, b, u >= 0.5f ? smooth((u - 0.5f) / 0.3f) : 0);
      break;
    }
    case JobKind::pump: {
      const float phase = j.flag == 1 ? fract(2 * t) : 0.7f + 0.1f * std::sin(9 * t);
      const float e = phase < 0.45f ? phase / 0.45f : std::max(0.0f, 1 - (phase - 0.45f) / 0.55f);
      p.hip_y = 105 + 10 * e;
      set(0.35f + 0.25f * e, 0.3f + 0.2f * e, 0.3f + 0.5f * e, -0.2f, 0.2f + 0.4f * e, 1 - 0.4f * e, 0.4f, 0.9f - 0.4f * e,
          0.5f);
      break;
    }
    case JobKind::lasso:
      if (t < 0.3f) {
        set(0, 0, 0, 0, 0, 2.8f + 0.12f * std::sin(18 * t), 0.5f + 0.15f * std::cos(18 * t), 0.4f, 0.4f);
      } else if (t < 0.95f) {
        const float v = smooth((t - 0.5f) / 0.225f);
        set(0.1f - 0.4f * v, 0.4f, 0.2f, -0.3f, 0.1f, 1.6f - 0.5f * v, 0.6f * v, 1.5f - 0.5f * v, 0.8f * v);
      } else {
        set(0, 0, 0, 0, 0, 2.7f, 0.2f, 0.3f, 0.3f);
      }
      break;
    case JobKind::lever: {
      const float h = j.flag == 1 ? smooth(t / 0.7f) : 1 - smooth(t / 0.7f);
      set(0.05f + 0.3f * h, 0.3f, 0.15f, -0.25f, 0.1f, 1.75f - 0.95f * h, 0.15f, 0.5f, 0.5f);
      break;
    }
    case JobKind::camera:
      if (t < 0.9f)
        set(-0.05f, 0, 0, 0, 0, 1.75f, 0.15f, 1.65f, 0.25f);
      else
        set(0, 0, 0, 0, 0, 1.3f, 0.2f, 0.3f, 0.4f);
      break;
    case JobKind::wave: {
      const float q = 0.45f * std::sin(6 * t);
      set(0, 0.2f, 0.1f, -0.2f, 0.1f, 2.1f + q, 0.1f, q - 2.1f, 0.1f);
      break;
    }
  }
  // The pose turns toward the job's window.
  const Vec2 gp = grab_point(j);
  const float dx = std::clamp((gp.x - (who.at.x + 75)) / 260, -1.0f, 1.0f);
  const float dy = std::clamp((gp.y - (who.at.y + 41)) / -260, -1.0f, 1.0f);
  const float up = std::max(dy, 0.0f), down = std::max(-dy, 0.0f);
  p.lean += -0.1f * down + 0.06f * up;
  p.head_pitch += -0.25f * down + 0.3f * up;
  p.head_x += 3 * dx;
  return p;
}

}  // namespace zeppik::tools
