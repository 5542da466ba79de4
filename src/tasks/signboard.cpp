/*
 * Works out where a marquee board is held, fits its wording to it and paints the whole sign.
 * paint_signboard takes the pose from sign_pose, turns it into a Frame and lays the shapes and
 * text out in that frame's coordinates, so the board tilts as one piece. The message size comes
 * from sign_message_size, which tries layouts through layout_sign_text; sign_text then lays the
 * lines out by the same routine, so what was measured is what gets painted.
 */
#include "src/tasks/signboard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "src/base/text.h"
#include "src/figure/pose.h"

namespace zeppik::tasks {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color32 kWood = Color32::rgb(150, 104, 62);
constexpr Color32 kWoodLight = Color32::rgb(190, 144, 96);
constexpr Color32 kAmber = Color32::rgb(255, 196, 40);
constexpr Color32 kCoral = Color32::rgb(255, 92, 54);
constexpr Color32 kCream = Color32::rgb(255, 252, 240);
constexpr Color32 kNavy = Color32::rgb(34, 40, 82);
constexpr Color32 kDimBulb = Color32::rgb(170, 120, 60);
constexpr Color32 kHalo = Color32::rgb(255, 230, 119);
constexpr Color32 kBulb = Color32::rgb(255, 246, 190);
constexpr Color32 kInk = Color32::rgb(40, 28, 20);
constexpr Color32 kHintGrey = Color32::rgb(150, 130, 110);
constexpr Color32 kTwinkle = Color32::rgb(255, 240, 160);

// Blends each channel separately and rounds to the nearest step. Keep m within 0 to 1, or a
// channel can leave the byte range: the greens 92 and 196 at m 0.5 give 144.
Color32 mix(Color32 a, Color32 b, float m) {
  auto ch = [m](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * m));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// Points of the board's turned frame.
struct Frame {
  Vec2 centre;
  // Cosine and sine of the tilt; the defaults mean an upright board.
  float c = 1, s = 0;
  // Board to window coordinates. y grows downwards, so a positive tilt lowers the right end.
  Vec2 at(float x, float y) const { return {centre.x + x * c - y * s, centre.y + x * s + y * c}; }
  // The inverse of at(): the rotation is undone by its transpose, which holds only while c and s
  // belong to one angle.
  Vec2 local(Vec2 p) const {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return {dx * c + dy * s, -dx * s + dy * c};
  }
};

// A rounded rectangle of half sizes (hw, hh) about the frame's centre, turned with it.
void turned_rect(Painter& p, const Frame& f, float hw, float hh, float radius, Color32 fill) {
  std::vector<Vec2> pts;
  // A radius above the shorter half side would make the corner centres cross and spoil the convex
  // outline.
  radius = std::clamp(radius, 0.0f, std::min(hw, hh));
  const Vec2 corners[4] = {{hw - radius, -hh + radius}, {hw - radius, hh - radius}, {-hw + radius, hh - radius},
                           {-hw + radius, -hh + radius}};
  // Each start angle pairs with the corner of the same index, from the top right clockwise on the
  // screen. Six points per quarter turn give 24 in order, and the straight sides are the gaps
  // between the arcs.
  const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= 5; ++i) {
      const float a = start[k] + (kPi / 2) * static_cast<float>(i) / 5;
      pts.push_back(f.at(corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)));
    }
  }
  p.convex_polygon(std::move(pts), fill, {});
}

void sign_text(Painter& p, const Frame& f, float tilt, std::string_view text, Color32 colour, float ox, float oy,
               float size, float wrap, const SignMeasure& measure) {
  // The block of lines is centred on (ox, oy) in the board's frame: three lines of size 20 sit at
  // oy - 20, oy and oy + 20.
  const SignLayout layout = layout_sign_text(text, size, wrap, measure);
  const float n = static_cast<float>(layout.lines.size());
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const float y = oy + (static_cast<float>(i) - (n - 1) / 2) * size;
    TextShape t{f.at(ox, y), layout.lines[i], size, colour, tilt, false, TextAlign::CenterCenter};
    p.add(std::move(t));
  }
}

}  // namespace

// The wrap-up wins over a name. The name is trimmed before it is cut to length, so leading spaces
// use up none of the 14 characters, and a blank name gets the general greeting.
std::string signboard_greeting(const std::optional<std::string>& name, bool wrap_up) {
  if (wrap_up) return "THAT'S A WRAP!";
  if (name) {
    const std::string_view trimmed = base::trim_unicode(*name);
    if (!trimmed.empty()) return "HEY " + base::to_upper(base::first_code_points(trimmed, 14)) + "!";
  }
  return "HEY THERE!";
}

// Counts code points, not bytes, so an accented letter weighs the same as a plain one: "HEY" at
// size 20 is 30 points.
float rough_text_width(std::string_view text, float size) {
  return 0.5f * size * static_cast<float>(base::code_point_count(text));
}

SignLayout layout_sign_text(std::string_view text, float size, float wrap, const SignMeasure& measure) {
  SignLayout out;
  // An empty measure falls back to the rough one; the const reference keeps that temporary alive
  // to the end of the function.
  const SignMeasure& m = measure ? measure : SignMeasure(rough_text_width);
  // Words are joined again with single spaces, so line breaks and runs of spaces in the message do
  // not reach the wrapping.
  std::string words;
  const std::string shown = base::shown_text(text);
  for (std::string_view word : base::split_white_space(shown)) {
    if (!words.empty()) words += ' ';
    words += word;
  }
  // An infinite wrap means one line; it becomes the largest finite float for the comparison.
  const float limit = std::isfinite(wrap) ? wrap : std::numeric_limits<float>::max();
  for (std::string_view line : base::wrap_lines(words, limit, [&](std::string_view s) { return m(s, size); })) {
    out.width = std::max(out.width, m(line, size));
    out.lines.emplace_back(line);
  }
  out.height = static_cast<float>(out.lines.size()) * size;
  return out;
}

float sign_message_size(std::string_view message, float scale, const SignMeasure& measure) {
  float size = 28 * scale;
  // At scale 1 this tries 28, 26 and so on down to 14, then returns 12 unmeasured. The 13 is not
  // scaled, so a scale of 0.4 starts at 11.2 and returns at once. The width test matters for a
  // long single word, which wrapping cannot shorten.
  while (size > 13) {
    const SignLayout l = layout_sign_text(message, size, 244 * scale, measure);
    if (l.width <= 244 * scale + 1 && l.height <= 66 * scale) return size;
    size -= 2;
  }
  return size;
}

SignPose sign_pose(int kind, float t, float duration, Vec2 anchor, float facing, float vertical_offset) {
  // Facing left mirrors the horizontal offsets and the tilt; a facing of 0 counts as right.
  const float fx = facing < 0 ? -1.0f : 1.0f;
  const figure::SignboardHold h = figure::arm_path_point(kind != 0, t, duration);
  SignPose pose;
  pose.tilt = fx * h.tilt;
  pose.scale = h.scale;
  pose.opacity = h.weight;
  // The vertical offset moves the board alone. The hands stay at their grips, and the poles
  // stretch between the two.
  pose.centre = {anchor.x + fx * h.anchor.x, anchor.y + h.anchor.y + vertical_offset};
  const Vec2 a{anchor.x + fx * h.back_grip.x, anchor.y + h.back_grip.y};
  const Vec2 b{anchor.x + fx * h.front_grip.x, anchor.y + h.front_grip.y};
  // Left and right are by position in the window, not by the arm, since mirroring swaps the grips.
  pose.left_hand = a.x <= b.x ? a : b;
  pose.right_hand = a.x <= b.x ? b : a;
  return pose;
}

bool pointer_over_sign(const SignPose& pose, Vec2 pointer) {
  // The box stays upright whatever the tilt, with 8 points to spare on each side: at scale 1 it
  // reaches 143 across and 72 down from the centre.
  return std::fabs(pointer.x - pose.centre.x) <= (270 * pose.scale + 16) / 2 &&
         std::fabs(pointer.y - pose.centre.y) <= (128 * pose.scale + 16) / 2;
}

void paint_signboard(Painter& p, const SignPaint& s, const SignMeasure& measure) {
  const SignPose pose = sign_pose(s.kind, s.t, s.duration, s.anchor, s.facing, s.vertical_offset);
  if (pose.opacity <= 0.01f) return;
  // The sign's opacity multiplies the painter's own, which is put back at the end. A return added
  // between the two must restore it as well.
  const float before = p.opacity();
  p.set_opacity(before * pose.opacity);
  const bool lively = s.kind == 0;
  const float t = s.t;
  const float sc = pose.scale;
  const float hw = 135 * sc, hh = 64 * sc;
  const Frame f{pose.centre, std::cos(pose.tilt), std::sin(pose.tilt)};

  // 1. Poles from the board down to the hands.
  for (const Vec2 hand : {pose.left_hand, pose.right_hand}) {
    const Vec2 local = f.local(hand);
    // A hand level with the board or above its lower edge needs no pole.
    if (local.y <= hh) continue;
    const float x = local.x < 0 ? -13.0f : 13.0f;
    // The pole starts 4 points inside the board, and the board painted later covers the joint.
    p.line_segment(f.at(x, hh - 4), f.at(local.x, local.y - 3), {5, kWood});
    p.line_segment(f.at(x - 1.2f, hh - 4), f.at(local.x - 1.2f, local.y - 3), {1.2f, kWoodLight});
  }

  // 2. Glow and frame.
  const float m = 0.5f + 0.5f * std::sin(2 * kPi * 1.5f * t);
  const Color32 frame_colour = lively ? mix(kCoral, kAmber, m) : kCoral;
  const float strength = lively ? 0.6f + 0.4f * m : 1.0f;
  const float grow[3] = {26, 16, 8};
  const float alpha[3] = {0.10f, 0.16f, 0.24f};
  // Widest and faintest first: the layers overlap, so the glow thickens towards the board.
  for (int i = 0; i < 3; ++i) turned_rect(p, f, hw + grow[i], hh + grow[i], 10 + grow[i], kAmber.gamma_multiply(alpha[i] * strength));
  turned_rect(p, f, hw + 6, hh + 6, 10, frame_colour);

  // 3, 4. The board and its title band.
  turned_rect(p, f, hw, hh, 5, kCream);
  p.convex_polygon({f.at(-hw, -hh), f.at(hw, -hh), f.at(hw, -hh + 32 * sc), f.at(-hw, -hh + 32 * sc)}, kNavy, {});

  // 5. The ring of 34 bulbs, 3 points outside the board.
  const float across = (2 * hw + 6) / 12, down = (2 * hh + 6) / 5;
  int i = 0;
  auto bulb = [&](float x, float y) {
    const Vec2 c = f.at(x, y);
    // Neighbours differ and swap five times a second. The even number of bulbs keeps the pattern
    // unbroken where the ring closes.
    if (lively && ((static_cast<int>(std::floor(5 * t)) + i) % 2 != 0)) {
      p.circle_filled(c, 2.6f, kDimBulb);
    } else {
      p.circle_filled(c, 5.5f, kHalo.gamma_multiply(0.35f));
      p.circle_filled(c, 3.2f, kBulb);
    }
    ++i;
  };
  // Each side starts on its own corner and stops one step short of the next, so no corner gets two
  // bulbs.
  for (int k = 0; k < 12; ++k) bulb(-hw - 3 + k * across, -hh - 3);
  for (int k = 0; k < 5; ++k) bulb(hw + 3, -hh - 3 + k * down);
  for (int k = 0; k < 12; ++k) bulb(hw + 3 - k * across, hh + 3);
  for (int k = 0; k < 5; ++k) bulb(-hw - 3, hh + 3 - k * down);

  // 6 to 8. Title, message, hint.
  const float inf = std::numeric_limits<float>::infinity();
  // Painted twice, a hair apart, to thicken the strokes.
  for (float dx : {-0.3f, 0.3f})
    sign_text(p, f, pose.tilt, s.title, Color32::rgb(255, 255, 255), dx, 16 * sc - hh, 17 * sc, inf, measure);
  const float size = sign_message_size(s.message, sc, measure);
  // At scale 1 the centre is y 8, so a message of the full 66 points spans -25 to 41, clear of the
  // band ending at -32 and the hint starting at 50.
  for (float dx : {-0.35f, 0.35f})
    sign_text(p, f, pose.tilt, s.message, kInk, dx, 32 * sc - hh + 40 * sc, size, 244 * sc, measure);
  sign_text(p, f, pose.tilt, "click to put it down", kHintGrey, 0, hh - 9 * sc, 10 * sc, inf, measure);

  if (lively) {
    // 9. Confetti from the middle of the top edge.
    if (t < 2.4f) {
      const Vec2 origin = f.at(0, -hh);
      const Color32 colours[5] = {frame_colour, kAmber, Color32::rgb(70, 170, 255), Color32::rgb(90, 210, 120),
                                  Color32::rgb(220, 110, 230)};
      const float fade = 1 - t / 2.4f;
      for (int k = 0; k < 28; ++k) {
        // Sines of the index scatter the pieces, so each keeps its own direction and speed from
        // frame to frame without stored state. Directions fan out up to 1.25 radians either side
        // of straight up.
        const float dir = 1.25f * std::sin(2.399f * k) - kPi / 2;
        const float speed = 150 + 90 * (0.5f + 0.5f * std::sin(1.7f * k));
        // The burst starts on the tilted edge but falls straight down the window; the last term is
        // the fall, 65 points after half a second.
        const Vec2 c{origin.x + std::cos(dir) * speed * t, origin.y + std::sin(dir) * speed * t + 260 * t * t};
        const float spin = 9 * t + k, cs = std::cos(spin), sn = std::sin(spin);
        auto corner = [&](float x, float y) { return Vec2{c.x + x * cs - y * sn, c.y + x * sn + y * cs}; };
        p.convex_polygon({corner(-4, -2), corner(4, -2), corner(4, 2), corner(-4, 2)},
                         colours[k % 5].gamma_multiply(fade), {});
      }
    }
    // 10. Twinkles round the board.
    for (int k = 0; k < 5; ++k) {
      const float a = 2 * kPi * k / 5 + 0.6f;
      // The negative half of the sine is cut off, so each twinkle is dark for about half its
      // cycle, and the index staggers them.
      const float strength_k = std::max(0.0f, std::sin(1.3f * k + 3 * t));
      if (strength_k <= 0.05f) continue;
      const Vec2 c = f.at(std::cos(a) * (hw + 26), std::sin(a) * (hh + 24));
      const float half = 4 * strength_k + 5;
      const Color32 col = kTwinkle.gamma_multiply(strength_k);
      p.line_segment({c.x - half, c.y}, {c.x + half, c.y}, {1.8f, col});
      p.line_segment({c.x, c.y - half}, {c.x, c.y + half}, {1.8f, col});
    }
  }
  p.set_opacity(before);
}

std::string signboard_access_label(std::string_view message) {
  return "Reminder: " + std::string(message) + ". Click to put it down.";
}

}  // namespace zeppik::tasks
