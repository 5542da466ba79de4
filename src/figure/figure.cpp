/*
 * Paints one figure as a back-to-front stack of shapes in a Painter and returns where its head and
 * first hand ended up. draw_figure adds the height scaling around paint_figure_shapes, which
 * builds a Fig and calls run. There frame() first turns the pose into joints, directions and sway
 * clocks that all the layer methods read, so it must come before them. Joints are kept untilted
 * and each primitive applies the tilt as it paints. The head is built upright, then its range of
 * shapes is scaled and swung afterwards, which makes the order of the layers matter twice.
 */
#include "src/figure/figure.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/figure/body.h"
#include "src/figure/rest_cycle.h"
#include "src/figure/headwear.h"
#include "src/figure/props.h"

namespace zeppik::figure {

namespace {
constexpr float kPi = 3.14159265358979f;

// The negated test also sends NaN to 0, where a plain v <= 0 would let it reach the cast.
// Fractions are cut off, not rounded: 254.9 becomes 254.
uint8_t clamp_byte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v);
}
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float ease(float x) {
  x = clamp01(x);
  return x * x * (3 - 2 * x);
}
// Truncation goes toward zero, so a negative input keeps its sign: frac(-0.3) is -0.3. Several
// callers put clamp01 around the result for a phase that must stay in 0..1.
float frac(float x) { return x - std::trunc(x); }
// A zero vector comes back unchanged instead of being divided by its length, so two joints at the
// same place give a zero direction and a collapsed shape, not NaN coordinates.
Vec2 unit_or_self(Vec2 d) {
  const float l = std::hypot(d.x, d.y);
  return l > 0 ? d * (1 / l) : d;
}
// With y growing downward on the screen, a positive angle turns the vector clockwise as seen by
// the viewer.
Vec2 turn(Vec2 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// The fade is given on the 0..255 scale, not 0..1; it is clamped and truncated before with_alpha
// multiplies the channels by it.
Color32 fading(Color32 c, float value) {
  const float a = std::trunc(std::clamp(value, 0.0f, 255.0f));
  return with_alpha(c, sat_cast<uint8_t>(a));
}
constexpr Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::rgb(r, g, b); }
constexpr Color32 kBlack = rgb(0, 0, 0);
constexpr Color32 kWhite = rgb(255, 255, 255);
}  // namespace

// ---- colour rules -------------------------------------------------------------------------------

Color32 to_color(Colour c) { return Color32::rgba_premultiplied(c.r, c.g, c.b, c.a); }

// The result is always opaque, whatever alpha came in, so a see-through tone has to be darkened
// first and passed to with_alpha afterwards. Factors above 1 saturate at 255.
Color32 darken(Color32 c, float f) { return {clamp_byte(c.r * f), clamp_byte(c.g * f), clamp_byte(c.b * f), 255}; }

// Blue keeps slightly more of its value than red and green, which makes the shaded side a little
// cooler than a plain darken would.
Color32 limb_shade(Color32 c) {
  return {clamp_byte(c.r * 0.88f), clamp_byte(c.g * 0.88f), clamp_byte(c.b * 0.9f), 255};
}

// The weights 3, 6 and 1 add up to 10, so the limit means a weighted mean just above 165. Grey 165
// gives 1650 and is not light; grey 166 gives 1660 and is.
bool is_light(Color32 c) { return c.b + 3 * c.r + 6 * c.g >= 1651; }

// Expects channels that are not yet multiplied by alpha, because it multiplies them itself. The
// shifts divide by 255 with rounding and no division: v = 200 with a = 150 gives 30128, plus 117
// is 30245, and the top byte is 118 (200 * 150 / 255 = 117.6).
Color32 with_alpha(Color32 c, uint8_t a) {
  if (a == 0) return Color32::transparent();
  if (a == 255) return {c.r, c.g, c.b, 255};
  auto m = [a](uint8_t v) {
    const unsigned x = unsigned(v) * a + 128;
    return static_cast<uint8_t>((x + (x >> 8)) >> 8);
  };
  return {m(c.r), m(c.g), m(c.b), a};
}

// Sine and cosine are worked out once here, since every point of the figure goes through the same
// rotation.
TiltRotation TiltRotation::make(Vec2 pivot, float tilt) {
  TiltRotation r;
  r.pivot = pivot;
  r.cos_t = std::cos(tilt);
  r.sin_t = std::sin(tilt);
  return r;
}

// ---- limb strokes -------------------------------------------------------------------------------

void paint_quad(const StrokeContext& cx, Color32 colour, Vec2 p0, Vec2 n, Vec2 p1, float hw0, float hw1) {
  // n must be a unit vector across the bone, or the half-widths lose their meaning. The corners
  // run round the outline, down one side and back up the other; swapping the last two would cross
  // the edges.
  cx.painter.convex_polygon({cx.rot(p0 - n * hw0), cx.rot(p0 + n * hw0), cx.rot(p1 + n * hw1), cx.rot(p1 - n * hw1)},
                            colour, {});
}

void paint_rotated_path(const StrokeContext& cx, std::vector<Vec2> points, Color32 colour) {
  for (Vec2& p : points) p = cx.rot(p);
  cx.painter.convex_polygon(std::move(points), colour, {});
}

// Paints a tapering bone with round ends in up to two passes: a rim, only for light colours, that
// stands out 0.9 all round, and the fill with its shade. The passes have separate flags so that
// Fig::bone can lay the rims of two joined bones before either fill; otherwise the second rim
// would cut across the first bone at the joint.
void draw_limb_segment(const StrokeContext& cx, Color32 colour, bool with_rim, bool with_fill, Vec2 p0, Vec2 p1,
                       float w0, float w1) {
  const Vec2 d = p1 - p0;
  const Vec2 u = unit_or_self(d);
  const Vec2 n{-u.y, u.x};
  Painter& p = cx.painter;
  if (with_rim && is_light(colour)) {
    paint_quad(cx, kLightRim, p0, n, p1, w0 / 2 + 0.9f, w1 / 2 + 0.9f);
    p.circle_filled(cx.rot(p0), w0 / 2 + 0.9f, kLightRim);
    p.circle_filled(cx.rot(p1), w1 / 2 + 0.9f, kLightRim);
  }
  if (!with_fill) return;
  paint_quad(cx, colour, p0, n, p1, w0 / 2, w1 / 2);
  p.circle_filled(cx.rot(p0), w0 / 2, colour);
  p.circle_filled(cx.rot(p1), w1 / 2, colour);
  // Picks the side of the bone that faces backward and down, as if the light came from the front
  // and above. For a limb hanging straight down with facing 1, u is (0, 1) and n is (-1, 0), so 0
  // > -0.7 holds and the back side is shaded.
  const Vec2 s = (0.7f * u.x > 0.7f * cx.facing * n.x) ? n : n * -1;
  const Color32 shade = limb_shade(colour);
  // The shade band is centred at 0.33 of the width and reaches 0.17 to either side, so its outer
  // edge meets the limb's own. For a width of 10 it covers 1.6 to 5.0 from the middle line.
  p.convex_polygon({cx.rot(p0 + (s * 0.33f - n * 0.17f) * w0), cx.rot(p0 + (s * 0.33f + n * 0.17f) * w0),
                    cx.rot(p1 + (s * 0.33f + n * 0.17f) * w1), cx.rot(p1 + (s * 0.33f - n * 0.17f) * w1)},
                   shade, {});
  p.circle_filled(cx.rot(p0 + s * (0.33f * w0)), 0.17f * w0, shade);
  p.circle_filled(cx.rot(p1 + s * (0.33f * w1)), 0.17f * w1, shade);
}

// The point is given untilted and passes through rot here, because the shapes in the range were
// already tilted when they were added.
void rotate_shape_range(Painter& painter, std::size_t first, std::size_t end, const TiltRotation& rot, Vec2 point,
                        float angle) {
  painter.rotate_range(first, end, rot(point), angle);
}

// Unlike rotate_shape_range, this takes the pivot as a final screen position; a caller holding an
// untilted joint must rotate it first, as head_transform does.
void scale_shape_range(Painter& painter, std::size_t first, std::size_t end, Vec2 pivot, float factor) {
  painter.scale_range(first, end, pivot, factor);
}

// The angle is recovered with atan2, so only the ratio and the signs of the two values count, not
// their length. The pivot is used as given, without a tilt.
void rotate_layer_shapes(Painter& painter, std::size_t first, std::size_t end, Vec2 pivot, float cos_a, float sin_a) {
  painter.rotate_range(first, end, pivot, std::atan2(sin_a, cos_a));
}

void scale_layer_shapes(Painter& painter, std::size_t first, std::size_t end, Vec2 pivot, float factor) {
  painter.scale_range(first, end, pivot, factor);
}

// ---- the figure ---------------------------------------------------------------------------------

namespace {

// a is the eye's angle round the head, with 0 pointing at the viewer, and c is its cosine, which
// narrows the eye as it turns away. e is the centre before the tilt.
struct EyeSlot {
  float side;  // +1 or -1
  float a, c;
  Vec2 e;
};

// Paints one figure for one call. Pose and look are copies because run() changes them for props
// and raised hair, while the painter and the parameters are held by reference and must outlive the
// object.
class Fig {
 public:
  Fig(Painter& painter, const Pose& pose, const FigureParams& params, float x, float y, float width)
      : p_(painter), pose_(pose), prm_(params), look_(params.look), x_(x), y_(y), width_(width),
        bt_(body_template(static_cast<uint8_t>(params.look.gender))) {}

  FigurePoints run();

 private:
  // Primitives: every point passes through the tilt.
  Vec2 R(Vec2 q) const { return rot_(q); }
  void disc(Vec2 c, float r, Color32 col) { p_.circle_filled(R(c), r, col); }
  // The discs at both ends give the stroke round caps, so consecutive segments that share a point
  // join without a notch.
  void seg(Vec2 a, Vec2 b, float w, Color32 col) {
    p_.line_segment(R(a), R(b), Stroke{w, col});
    p_.circle_filled(R(a), w / 2, col);
    p_.circle_filled(R(b), w / 2, col);
  }
  void poly(std::vector<Vec2> pts, Color32 col) {
    for (Vec2& q : pts) q = R(q);
    p_.convex_polygon(std::move(pts), col, {});
  }
  void open_path(std::vector<Vec2> pts, float w, Color32 col) {
    for (Vec2& q : pts) q = R(q);
    p_.line(std::move(pts), Stroke{w, col});
  }
  // The tilt moves only the centre; the radii stay along the screen's axes.
  void ell(Vec2 c, float rx, float ry, Color32 col) { p_.ellipse(R(c), {rx, ry}, 0, col, {}); }
  // Adds an empty shape just to learn the current position in the painter's list. The index serves
  // as the start or end of a range that is scaled or turned later.
  std::size_t mark() { return p_.add(NoopShape{}); }
  // Swings the shapes added since start with the head but does not enlarge them, unlike
  // head_transform. It serves breath, sweat and snow, which are painted after the head's own range
  // is closed.
  void head_swing_group(std::size_t start) {
    if (std::fabs(head_swing_) > 0.001f) {
      const std::size_t end = mark();
      rotate_shape_range(p_, start, end, rot_, hc_, head_swing_);
    }
  }
  // Two bones meeting at b, with a width for each of the three points. Both rims come before both
  // fills so that no rim line shows inside the joint.
  void bone(Color32 col, Vec2 a, Vec2 b, Vec2 c, float wa, float wb, float wc) {
    const StrokeContext cx{p_, rot_, f_};
    draw_limb_segment(cx, col, true, false, a, b, wa, wb);
    draw_limb_segment(cx, col, true, false, b, c, wb, wc);
    draw_limb_segment(cx, col, false, true, a, b, wa, wb);
    draw_limb_segment(cx, col, false, true, b, c, wb, wc);
  }

  bool has_jacket() const { return look_.jacket_kind != JacketKind::None; }
  bool is_dress() const { return look_.top_kind == TopKind::Dress; }
  // A skirt or dress has to cover the near leg, so that leg waits for front_body(). run(), torso()
  // and front_body() all ask this question; if they disagreed, the leg would be painted twice or
  // not at all.
  bool leg_deferred() const { return is_dress() || look_.bottom_kind == BottomKind::Skirt; }
  float base_width() const { return look_.top_kind == TopKind::Tank ? bt_[15] : bt_[14]; }
  // A quadratic curve whose control point is chosen so that it passes through m_ at t = 0.5. It
  // runs from the shoulder at 0 to the hip at 1, the opposite way to the curve inside torso_shape.
  Vec2 torso_curve_from_shoulder(float t) const {
    const Vec2 q = m_ * 2 - (sh_ + hip_) * 0.5f;
    return sh_ * ((1 - t) * (1 - t)) + q * (2 * t * (1 - t)) + hip_ * (t * t);
  }
  std::vector<EyeSlot> eye_slots() const;

  void frame();
  void ground_shadow();
  void cape();
  void leg(int side, float hip_angle, float knee, float foot);
  void arm(int side, float shoulder, float elbow);
  void hand(int side, uint8_t shape, Vec2 e, Vec2 w, Color32 skin);
  void backpack_body();
  void backpack_strap();
  void torso();
  void torso_shape(Color32 colour, float extra);
  void overlays();
  void neck_layers();
  void back_hair();
  void head();
  // Grows and swings the shapes added since `start` with the head.
  void head_transform(std::size_t start);
  void front_hair();
  void hair_cap();
  void male_short();
  void bob();
  void mask();
  void eyes();
  void glasses();
  void face();
  void front_body();
  void weather();
  void held_prop();

  Painter& p_;
  Pose pose_;
  const FigureParams& prm_;
  Look look_;
  float x_, y_, width_;
  const BodyTemplate& bt_;

  TiltRotation rot_;
  // f_ is the facing, from -1 to 1 across the screen. fr_ is how far the figure is turned to the
  // viewer: 0 in profile, 1 in front view. Many shapes blend their two views with these numbers.
  // k_ shortens the torso and cx_ is the middle of the drawing area.
  float f_ = 1, fr_ = 0, k_ = 1, cx_ = 75;
  // Joints and directions before the tilt. down_ has unit length unless shoulder and hip coincide,
  // but fwd_ is also multiplied by the facing and shrinks to zero in front view, so offsets along
  // it slide toward the middle of the body.
  Vec2 hip_, m_, sh_, hc_, down_, fwd_;
  float stride_ = 0, crouch_ = 0, bend_factor_ = 0, w_ = 20;
  float sway_t_ = 0;  // the clock of the clothes' and hair's sway: stepped while the legs are still
  float hat_t_ = 0;   // the clock of the hat's glow: stepped while the legs are still
  // The angle of a sway of angular frequency w (radians a second of the sway clock): on the clock, or at a place in
  // the stride the whole number of waves a stride nearest to the sway's own at the walking pace.
  float sway_angle(float w) const {
    // A negative stride means that no stride position is given. Otherwise the wave count is
    // rounded to a whole number, so the sway at stride 1 equals the one at 0 and a looped walk has
    // no jump. A sway with less than half a wave a stride rounds to 0 and stands still.
    if (prm_.stride < 0) return w * sway_t_;
    return 2 * kPi * std::round(w * kStrideSeconds / (2 * kPi)) * prm_.stride;
  }
  float head_lean_ = 0, head_swing_ = 0, head_scale_ = 1;
  // Set by head() and read by face(), which closes the range. Everything painted between those two
  // calls swings and grows with the head.
  std::size_t head_mark_ = 0;
  Vec2 w1_, e1_, w2_;
};

// Derives all shared geometry from the pose, from the hip upward: hip, middle of the torso,
// shoulder, head. Each joint builds on the one before it, so the order of these lines is fixed.
void Fig::frame() {
  f_ = prm_.facing;
  cx_ = x_ + width_ / 2;
  rot_ = TiltRotation::make({cx_, y_ + 100}, prm_.tilt);
  fr_ = 1 - std::min(std::fabs(f_), 1.0f);
  k_ = 1 - 0.12f * fr_;
  hip_ = {cx_ + f_ * pose_.body_x, y_ + pose_.hip_y};
  // The bend is split evenly between the two torso segments. With lean 0.2 and bend 0.4 the lower
  // one stands upright at 0 and the upper one leans by 0.4.
  const float a1 = pose_.lean - pose_.bend / 2, a2 = pose_.lean + pose_.bend / 2;
  m_ = hip_ + Vec2{f_ * std::sin(a1) * bt_[4] * k_ + 0.5f * f_ * pose_.chest, -std::cos(a1) * bt_[4] * k_};
  sh_ = m_ + Vec2{f_ * std::sin(a2) * bt_[5] * k_ + 0.5f * f_ * pose_.chest, -std::cos(a2) * bt_[5] * k_};
  // The neck continues the direction of the upper torso segment. head_x is a plain screen offset:
  // it is not multiplied by the facing, while body_x above is.
  hc_ = sh_ + Vec2{pose_.head_x + 1.5f * f_, pose_.head_y} + Vec2{f_ * std::sin(a2), -std::cos(a2)} * bt_[8];
  down_ = unit_or_self(hip_ - sh_);
  fwd_ = Vec2{down_.y, -down_.x} * f_;
  // Leg swing as a measure of speed: hip angles that add up to 1.3 radians count as 1, and the cap
  // is 1.2. It drives the size of the cloth and hair sways.
  stride_ = std::min((std::fabs(pose_.leg1_hip) + std::fabs(pose_.leg2_hip)) / 1.3f, 1.2f);
  // A figure in stride sways at the full frame rate; a still one only from rest step to rest step, round the
  // figure's cycle (every sway below is a harmonic of it). The party hat's glow is slower: it goes round the whole
  // rest cycle.
  const bool still = stride_ < 0.05f || prm_.at_rest;
  sway_t_ = still ? figure_cycle_time(prm_.time) : prm_.time;
  hat_t_ = still ? rest_cycle_time(prm_.time) : prm_.time;
  crouch_ = 105 - pose_.hip_y;
  // Stays 0 up to a lean of 0.7 either way and reaches 1 at 1.2. torso_shape uses it to draw the
  // waist in when the figure bends deeply.
  bend_factor_ = clamp01((std::fabs(pose_.lean) - 0.7f) * 2);
  // The torso is up to 30 percent wider toward the viewer: a base width of 20 in profile becomes
  // 26 in front view.
  w_ = (1 + 0.3f * fr_) * base_width();

  head_lean_ = pose_.lean + pose_.bend / 2;
  // The head ignores small leans and follows large ones. Nothing happens up to 0.5 and it follows
  // in full from 1.3; at a lean of 0.9, u is 0.5, the eased weight is also 0.5, and the head
  // swings by 0.45.
  const float u = clamp01((std::fabs(head_lean_) - 0.5f) / 0.8f);
  head_swing_ = u * u * (3 - 2 * u) * head_lean_ * f_;
  head_scale_ = 1 + 0.5f * clamp01(pose_.hair_up);

  // Arm joints as the arm painter places them, for the front layer, the weather and the prop.
  auto arm_joints = [&](float sign, float a, float e, Vec2& elbow, Vec2& wrist) {
    // Repeats the shoulder, elbow and wrist formulas of arm(). Change both together, or drips,
    // glove and prop will come loose from the painted hand.
    const Vec2 r{sh_.x + sign * (bt_[10] - 2) * fr_, sh_.y + 5 * fr_};
    elbow = r + Vec2{f_ * std::sin(a), std::cos(a)} * bt_[2];
    wrist = elbow + Vec2{f_ * std::sin(a + e), std::cos(a + e)} * bt_[3];
  };
  Vec2 e2;
  arm_joints(1, pose_.arm1_shoulder, pose_.arm1_elbow, e1_, w1_);
  arm_joints(-1, pose_.arm2_shoulder, pose_.arm2_elbow, e2, w2_);
}

FigurePoints Fig::run() {
  if (prm_.prop != -1) {
    const uint16_t hs = prop_hand_shapes(prm_.prop);
    // The prop packs a shape for each hand, the first in the low byte, the second in the high
    // byte; 0xFF keeps the pose's own. For example, 0xFF04 sets the first hand to shape 4 and
    // leaves the second alone.
    if ((hs & 0xFF) != 0xFF) pose_.hand1_shape = static_cast<uint8_t>(hs & 0xFF);
    if ((hs >> 8) != 0xFF) pose_.hand2_shape = static_cast<uint8_t>(hs >> 8);
  }
  // Raised hair replaces the style and takes the hat off, except on a bald head. It changes the
  // copied look before any layer is painted, so hair, headwear and the snow's resting height
  // agree.
  if (pose_.hair_up > 0.5f && look_.hair_style != HairStyle::Bald) {
    look_.hair_style = HairStyle::Spiky;
    look_.hat = HatKind::None;
  }
  frame();

  if (prm_.ground_shadow) ground_shadow();
  if (look_.cape) cape();
  // Side 1 is the far side and goes first, darkened, so that the torso and the near limbs overlap
  // it. It takes the pose's second leg.
  leg(1, pose_.leg2_hip, pose_.leg2_knee, pose_.foot2_angle);
  if (!leg_deferred()) leg(0, pose_.leg1_hip, pose_.leg1_knee, pose_.foot1_angle);
  // A thinking figure holds this arm in front of its face, so front_body() paints it later under
  // the same limit of 0.5.
  if (!(pose_.thinking > 0.5f)) arm(1, pose_.arm2_shoulder, pose_.arm2_elbow);
  if (look_.backpack) backpack_body();
  torso();
  overlays();
  if (look_.backpack) backpack_strap();
  neck_layers();
  head();
  front_hair();
  // The hat lies inside the range that face() turns by head_swing_, so that part is taken off its
  // angle here. Both together give the full lean of the head; without the subtraction a deep bend
  // would tilt the hat twice.
  draw_headwear(look_.hat, PolygonSink{p_, rot_}, hc_.x, hc_.y, f_, head_lean_ * f_ - head_swing_,
                prm_.stride < 0 ? hat_t_ : 2 * sway_angle(0.5f));  // in stride the glow goes round as sin(t / 2)
  if (look_.mask) mask();
  eyes();
  if (look_.glasses || look_.specs) glasses();
  face();
  front_body();
  weather();
  held_prop();
  // Both points are returned after the tilt, but the height scaling is not in them yet;
  // draw_figure adds it.
  return {R(hc_), R(w1_)};
}

// ---- shadow, cape, backpack ---------------------------------------------------------------------

void Fig::ground_shadow() {
  // Estimates how far the lower foot is off the ground line at 165. This is done only for an
  // untilted figure, because the foot heights are measured along the screen; with a tilt the lift
  // stays 0 and the shadow keeps its full size.
  float lift = 0;
  if (prm_.tilt == 0) {
    auto foot = [&](float h, float k, float fa) {
      // Hip plus both leg bones plus 4 for the shoe. Toes pointing down, a negative foot angle,
      // reach up to 9 units lower.
      return hip_.y + bt_[0] * std::cos(h) + bt_[1] * std::cos(h - k) + 4 + std::max(0.0f, -9 * std::sin(fa));
    };
    const float f1 = foot(pose_.leg1_hip, pose_.leg1_knee, pose_.foot1_angle);
    const float f2 = foot(pose_.leg2_hip, pose_.leg2_knee, pose_.foot2_angle);
    // A NaN height from one leg falls back to the other leg; if both are NaN, the check below
    // turns the lift into 0.
    float lower = std::isnan(f1) ? f2 : std::isnan(f2) ? f1 : std::max(f1, f2);
    lift = std::max(0.0f, (y_ + 165) - lower);
    if (std::isnan(lift)) lift = 0;
  }
  // The shadow shrinks and pales as the figure rises but never vanishes. At a lift of 14 the scale
  // is about 0.69 and the alpha 36; the floors are 0.55 and 24.
  const float s = std::max(1 - lift / 45, 0.55f);
  const float a = std::trunc(std::clamp(std::max(60 * (1 - lift / 35), 24.0f), 0.0f, 255.0f));
  p_.ellipse({cx_ + 0.5f * f_ * pose_.body_x, y_ + 164},
             {(26 + std::fabs(pose_.body_x)) * s, 4 * (0.4f * s + 0.6f)}, 0,
             Color32::rgba_premultiplied(0, 0, 0, sat_cast<uint8_t>(a)), {});
}

// Call only when the look has a cape, since the optional is read unchecked. The flutter moves the
// lower corner p3 from a hanging place behind the hip to one 48 units behind the shoulder, and
// makes the cape longer. At 0.5 the length is 19.5 and the corner lies halfway.
void Fig::cape() {
  const Color32 c = to_color(*look_.cape);
  const float fl = prm_.flutter;
  const Vec2 s = sh_, d = hip_ - sh_;
  const Vec2 u = unit_or_self(d);
  const float len = 13 + 13 * fl, spread = 0.6f - 0.4f * fl, amp = 2.2f * stride_ + 0.4f;
  // The clamp keeps a high jump or a fast run from throwing the cloth more than 6 units up or
  // down.
  const float swing = std::clamp(1.3f * amp * std::sin(sway_angle(figure_harmonic(6))) - 0.91f * crouch_, -6.0f, 6.0f);
  const Vec2 p0{s.x + 3 * f_, s.y - 2}, p1{s.x - 6 * f_, s.y};
  const Vec2 p2 = s + d * spread + Vec2{-f_ * len, swing / 2};
  const Vec2 b = s + d * 1.05f + Vec2{-16 * f_, 0};
  const Vec2 q{s.x - 48 * f_, s.y + 10 + swing};
  const Vec2 p3 = b + (q - b) * fl;
  const Vec2 p4 = p3 + u * 6 + Vec2{4 * f_, 0};
  poly({p0, p1, p2, p3, p4, hip_}, c);
  seg(Vec2{s.x - 7 * f_, s.y} + d * 0.15f, p3 + u * 2, 2, darken(c, 0.75f));
}

void Fig::backpack_body() {
  const Color32 c = to_color(*look_.backpack);
  const Vec2 u = down_, b = fwd_;
  const Vec2 qc = m_ * 2 - (sh_ + hip_) * 0.5f;
  // The three weights are those of the torso curve at t = 0.42 (0.58 squared, 2 * 0.42 * 0.58,
  // 0.42 squared), so the pack follows the back when the torso bends.
  const Vec2 k = sh_ * 0.3364f + qc * 0.4872f + hip_ * 0.1764f;
  const Vec2 z = k - b * 13;
  poly({z - b * 6 - u * 13, z + b * 5 - u * 13, z + b * 5 + u * 12, z - b * 7 + u * 12}, c);
  poly({z - b * 8, z - b * 6, z - b * 6 + u * 8, z - b * 8 + u * 8}, darken(c, 0.75f));
}

void Fig::backpack_strap() {
  const Color32 c = darken(to_color(*look_.backpack), 0.75f);
  // Runs from the shoulder down the front of the body. It is painted after the overlays so that it
  // lies on top of a jacket, while the pack itself went in before the torso.
  seg(sh_ + down_ * 3 - fwd_ * 1.5f, sh_ + down_ * 25 + fwd_ * 7, 3.2f, c);
}

// ---- legs ---------------------------------------------------------------------------------------

void Fig::leg(int side, float hip_angle, float knee, float foot) {
  // The legs stand apart only as far as the figure faces the viewer; in profile both start at the
  // same hip point.
  const float h = (side == 0 ? 1 : -1) * bt_[13] * fr_;
  const Vec2 r{hip_.x + h, hip_.y};
  const Vec2 k = r + Vec2{f_ * std::sin(hip_angle), std::cos(hip_angle)} * bt_[0];
  // A positive knee angle is taken off the hip angle and folds the shin backward: hip 0.5 with
  // knee 0.8 puts the shin at -0.3. held_prop() repeats these formulas for the ankles.
  const Vec2 a = k + Vec2{f_ * std::sin(hip_angle - knee), std::cos(hip_angle - knee)} * bt_[1];
  // An extra point on the thigh and one on the calf have widths of their own, so the leg swells
  // and narrows instead of being a straight taper.
  const Vec2 t = r + (k - r) * 0.45f;
  const Vec2 c = k + (a - k) * 0.32f;
  const float u = (1 + 0.22f * fr_) * (side == 1 ? 0.92f : 1.0f);

  const Color32 skin = to_color(look_.skin), bottom = to_color(look_.bottom_colour);
  Color32 thigh = bottom, shin = bottom;
  // A dress is tested before the bottom's kind and bares the whole leg even if the look also names
  // trousers or shorts.
  if (is_dress()) {
    thigh = shin = skin;
  } else if (look_.bottom_kind == BottomKind::Shorts) {
    shin = skin;
  } else if (look_.bottom_kind == BottomKind::Skirt) {
    thigh = shin = skin;
  }
  if (side == 1) {
    thigh = darken(thigh, 0.75f);
    shin = darken(shin, 0.75f);
  }
  bone(thigh, r, t, k, bt_[43] * u, bt_[44] * u, bt_[45] * u);
  bone(shin, k, c, a, bt_[46] * u, bt_[47] * u, bt_[48] * u);

  const Color32 shoe = to_color(look_.shoe_colour);
  const Color32 tone = side == 1 ? darken(shoe, 0.75f) : shoe;
  const Color32 dark = side == 1 ? darken(darken(shoe, 0.75f), 0.75f) : darken(shoe, 0.75f);
  const Color32 sole = side == 1 ? rgb(0xB2, 0xB2, 0xB5) : rgb(0xEE, 0xEE, 0xF2);
  // Seen from the front, a shoe is just two ellipses and the foot angle has no effect. The switch
  // comes at a facing below 0.4 either way.
  if (fr_ > 0.6f) {
    ell(a + Vec2{0, 3}, 5.4f, 4.2f, tone);
    ell(a + Vec2{0, 6}, 5.0f, 1.6f, sole);
    return;
  }
  // Shoe strokes run from behind the ankle to the toe. A positive foot angle lifts the toe: at 0.5
  // radians the point 10 units ahead rises by about 4.8. Boots also get a shaft that starts 45
  // percent down the shin.
  const float s = std::sin(foot), co = std::cos(foot), fc = f_ * co;
  if (look_.shoe_kind == ShoeKind::Boots) {
    seg(k + (a - k) * 0.45f, a, 9, tone);
    const Vec2 f0{a.x - 2.5f * fc, a.y + 2.5f * s + 1}, f1{a.x + 10.5f * fc, a.y + 1 - 10.5f * s};
    seg(f0, f1, 7.5f, tone);
    seg(f0 + Vec2{0, 2.6f}, f1 + Vec2{0, 2.4f}, 1.6f, dark);
    seg({a.x - 2 * f_, a.y + 2.6f}, {a.x - 2 * f_, a.y + 4}, 3, dark);
  } else {
    seg({a.x - 3 * fc, a.y + 3 * s + 1}, {a.x + 10 * fc, a.y + 1 - 10 * s}, 6.4f, tone);
    seg({a.x - 3 * fc, a.y + 3 * s + 3.2f}, {a.x + 9.6f * fc, a.y + 3 - 9.6f * s}, 1.8f, sole);
    seg({a.x + 2.6f * fc, a.y - 0.6f - 2.6f * s}, {a.x + 6.2f * fc, a.y - 1 - 6.2f * s}, 0.9f,
        side == 1 ? rgb(0xA5, 0xA6, 0xAC) : rgb(0xDC, 0xDE, 0xE6));
  }
}

// ---- arms and hands -----------------------------------------------------------------------------

void Fig::arm(int side, float shoulder, float elbow) {
  const float sign = side == 0 ? 1.0f : -1.0f;
  const Vec2 r0{sh_.x + sign * (bt_[10] - 2) * fr_, sh_.y};
  const Vec2 r = r0 + Vec2{0, 5 * fr_};
  const Vec2 e = r + Vec2{f_ * std::sin(shoulder), std::cos(shoulder)} * bt_[2];
  const float b = shoulder + elbow;
  const Vec2 w = e + Vec2{f_ * std::sin(b), std::cos(b)} * bt_[3];
  const Vec2 c = r + (e - r) * 0.4f, u = r + (e - r) * 0.5f, fpt = e + (w - e) * 0.3f;
  const float k = side == 0 ? 1.0f : 0.92f;

  // The near arm drops a faint shadow on the body, moved slightly back and down. It is left out
  // once the arm is raised by 0.9 radians or more, where there may be no torso behind it.
  if (side == 0 && std::fabs(shoulder) < 0.9f) {
    const Vec2 uu = unit_or_self(e - r0), n{-uu.y, uu.x};
    const Vec2 a = r0 + Vec2{-1.6f * f_, 2.2f}, bb = e + Vec2{-1.6f * f_, 2.2f};
    poly({a - n * 3.4f, a + n * 3.4f, bb + n * 3.06f, bb - n * 3.06f}, Color32::rgba_premultiplied(3, 5, 11, 40));
  }

  const Color32 skin = to_color(look_.skin), top = to_color(look_.top_colour);
  Color32 upper = skin, fore = skin;
  bool short_sleeve = false;
  // A jacket decides the sleeves before the top does. The varsity jacket has sleeves of a fixed
  // light colour and does not use the jacket's own.
  if (look_.jacket_kind == JacketKind::Varsity) {
    upper = fore = rgb(0xF0, 0xEE, 0xE6);
  } else if (has_jacket()) {
    upper = fore = to_color(look_.jacket_colour);
  } else {
    switch (look_.top_kind) {
      case TopKind::LongSleeve:
      case TopKind::Hoodie: upper = fore = top; break;
      case TopKind::Tank: upper = fore = skin; break;
      case TopKind::Dress: upper = top, fore = skin; break;
      // Every top not named above gets short sleeves, the striped one included.
      default: short_sleeve = true; upper = top, fore = skin; break;
    }
  }
  auto dk = [&](Color32 col) { return side == 1 ? darken(col, 0.75f) : col; };
  const StrokeContext sc{p_, rot_, f_};
  if (!short_sleeve) {
    bone(dk(upper), r, c, e, bt_[49] * k, bt_[50] * k, bt_[51] * k);
  } else {
    // The bare arm starts at 40 percent of the upper arm and the sleeve painted over it ends at 50
    // percent. The overlap leaves no gap at the hem, and the sleeve is 1.6 wider there to stand
    // off the arm.
    draw_limb_segment(sc, dk(skin), true, false, c, e, bt_[50] * k, bt_[51] * k);
    draw_limb_segment(sc, dk(skin), false, true, c, e, bt_[50] * k, bt_[51] * k);
    draw_limb_segment(sc, dk(top), true, false, r, u, (bt_[49] - 0.4f) * k, (bt_[50] + 1.6f) * k);
    draw_limb_segment(sc, dk(top), false, true, r, u, (bt_[49] - 0.4f) * k, (bt_[50] + 1.6f) * k);
    const Vec2 du = unit_or_self(e - r), n{-du.y, du.x};
    const float h = (bt_[50] + 1.6f) * k / 2 - 0.3f;
    seg(u - du * 0.6f - n * h, u - du * 0.6f + n * h, 1.1f, dk(limb_shade(top)));
  }
  bone(dk(fore), e, fpt, w, bt_[52] * k, bt_[53] * k, bt_[54] * k);
  hand(side, side == 0 ? pose_.hand1_shape : pose_.hand2_shape, e, w, dk(skin));
}

void Fig::hand(int side, uint8_t shape, Vec2 e, Vec2 w, Color32 col) {
  const Color32 crease = darken(col, 0.75f);
  const Vec2 wd = unit_or_self(w - e);
  const Vec2 L = wd * 1.3f;
  const Vec2 n{-wd.y, wd.x};
  // Selects the normal on the side the figure faces, so the thumb is at the front for either
  // facing. With the arm hanging down and facing 1, n is (-1, 0) and gets flipped to (1, 0). kk
  // keeps that sign for the finger bends.
  const bool p_is_n = -wd.y * f_ >= 0;
  const Vec2 pp = p_is_n ? n : n * -1;
  const float kk = p_is_n ? 1.0f : -1.0f;
  switch (shape) {
    case 0: {
      disc(w + L * 0.6f, 4.16f, col);
      const float lens[4] = {4.2f, 5.0f, 4.8f, 3.8f};
      // Four fingers spaced 1.25 apart and fanned by 0.1 radians a step, each made of two parts
      // with 55 and 45 percent of its length. The second part curls toward the thumb's side by
      // 0.45. L is 1.3 long, so lengths of this table grow by that factor.
      for (int i = 0; i < 4; ++i) {
        const float o = static_cast<float>(i) - 1.5f;
        const Vec2 bi = w + L * 2 + pp * (o * 1.25f);
        const Vec2 di = turn(L, o * 0.1f);
        const Vec2 ji = bi + di * (0.55f * lens[i]);
        seg(bi, ji, 2.015f, col);
        const Vec2 ti = ji + turn(di, kk * 0.45f) * (0.45f * lens[i]);
        seg(ji, ti, 1.8135f, col);
      }
      const Vec2 t = w + L * 0.4f + pp * 2.4f;
      const Vec2 ev = unit_or_self(pp * 0.85f + L * 0.5f);
      seg(t, t + ev * 2, 2.6f, col);
      seg(t + ev * 2, t + ev * 3.6f + L * 0.6f, 2.34f, col);
      break;
    }
    // One finger stretched out, 7.5 times L or 9.75 units long, beside three curled knuckles and a
    // folded thumb.
    case 4: {
      disc(w + L * 0.4f, 4.42f, col);
      seg(w + L * 1.5f, w + L * 9, 2.6f, col);
      const Vec2 kn = w + L * 2.8f;
      for (float o : {0.6f, 1.9f, 3.2f}) disc(kn - n * (o * kk), 1.95f, col);
      seg(w + L * 0.6f + pp * 2.4f, w + L * 2.4f + pp * 1.4f, 2.34f, col);
      break;
    }
    case 5: {
      disc(w + L * 0.4f, 4.42f, col);
      for (float sg : {1.0f, -1.0f}) {
        const Vec2 base = w + L * 1.5f + n * (0.8f * sg);
        seg(base, base + turn(wd, 0.3f * sg) * 7.8f, 2.47f, col);
      }
      const Vec2 kn = w + L * 2.6f;
      disc(kn - n * kk, 1.82f, col);
      disc(kn - n * (2.2f * kk), 1.82f, col);
      seg(w + L * 0.6f + pp * 2.4f, w + L * 2.4f + pp * 1.2f, 2.34f, col);
      break;
    }
    // A closed fist, also used for shape numbers that have no case of their own. Shapes 2 and 3
    // add a thumb straight up or down in figure space, whatever the direction of the forearm;
    // otherwise the thumb lies across the fingers.
    default: {
      disc(w, 5.59f, col);
      for (float o : {0.6f, 1.8f, 3.0f}) {
        const Vec2 c = w + L * o;
        seg(c - n * 2.8f, c + n * 2.8f, 1.04f, crease);
      }
      if (shape == 2) {
        seg({w.x, w.y - 2.5f}, {w.x, w.y - 8.5f}, 2.6f, col);
      } else if (shape == 3) {
        seg({w.x, w.y + 2.5f}, {w.x, w.y + 8.5f}, 2.6f, col);
      } else {
        const Vec2 tip = w + pp + L * 3;
        seg(w + pp * 2.2f + L * 0.4f, tip, 2.86f, col);
        seg(tip - L * 0.5f, tip, 0.6f, crease);
      }
      break;
    }
  }
  (void)side;
}

// ---- torso --------------------------------------------------------------------------------------

void Fig::torso_shape(Color32 colour, float extra) {
  const float base = base_width();
  const float s = base / 20;
  const Vec2 b = fwd_;
  const Vec2 ctrl = m_ * 2 - (hip_ + sh_) * 0.5f;
  auto curve = [&](float t) { return hip_ * ((1 - t) * (1 - t)) + ctrl * (2 * t * (1 - t)) + sh_ * (t * t); };
  auto key = [&](int j, int c) { return bt_[16 + 3 * j + c]; };
  auto widths = [&](float t, float& wf, float& wb) {
    int k = 8;
    for (int j = 1; j <= 8; ++j)
      if (key(j, 0) >= t) {
        k = j;
        break;
      }
    const float t0 = key(k - 1, 0), t1 = key(k, 0);
    const float v = ease((t - t0) / std::max(t1 - t0, 0.0001f));
    const float fh = key(k - 1, 1) + (key(k, 1) - key(k - 1, 1)) * v;
    const float bh = key(k - 1, 2) + (key(k, 2) - key(k - 1, 2)) * v;
    const float avg = std::max((fh + bh) / 2 * s, 0.1f);
    // The total half-width comes from torso_width and is shared out in the ratio of the front and
    // back keys. In pure profile h equals avg, so a male hip at base 20 simply gets 9.4 in front
    // and 9.8 behind.
    const float h = torso_width(bt_, t, fr_, base);
    // Deep bends take up to 24 percent off the width around t = 0.4, fading smoothly above and
    // below; without a bend the factor is 1.
    const float bulge = 1 - 0.24f * bend_factor_ * std::exp(-((t - 0.4f) / 0.26f) * ((t - 0.4f) / 0.26f));
    wf = (fh * h / avg * bulge + extra) * s;
    wb = (bh * h / avg * bulge + extra) * s;
  };
  const bool light = is_light(colour);
  auto rim = std::make_shared<Mesh>(), fill = std::make_shared<Mesh>(), shade = std::make_shared<Mesh>();
  const Color32 sh = limb_shade(colour);
  // Each of the 22 rows adds two vertices to every strip, front then back, so row n owns the
  // indices 2n and 2n + 1. The triangle list below relies on that layout, and the strips can share
  // it.
  for (int n = 0; n <= 21; ++n) {
    const float t = static_cast<float>(n) / 21;
    float wf, wb;
    widths(t, wf, wb);
    const Vec2 c = curve(t);
    fill->vertices.push_back({R(c + b * wf), {}, colour});
    fill->vertices.push_back({R(c - b * wb), {}, colour});
    shade->vertices.push_back({R(c - b * wb), {}, sh});
    shade->vertices.push_back({R(c - b * (wb - 3.4f * s)), {}, sh});
    if (light) {
      rim->vertices.push_back({R(c + b * (wf + 0.9f)), {}, kLightRim});
      rim->vertices.push_back({R(c - b * (wb + 0.9f)), {}, kLightRim});
    }
  }
  std::vector<uint32_t> idx;
  for (uint32_t n = 1; n <= 21; ++n) {
    // Two triangles join row n - 1 to row n; for n = 1 they are 0, 1, 2 and 1, 3, 2. In total that
    // is 126 indices.
    idx.insert(idx.end(), {2 * n - 2, 2 * n - 1, 2 * n, 2 * n - 1, 2 * n + 1, 2 * n});
  }
  fill->indices = idx;
  shade->indices = idx;
  // The rim is 0.9 wider on both sides and must be added before the fill, which then covers all
  // but its edge.
  if (light) {
    rim->indices = idx;
    p_.add(MeshShape{rim});
  }
  p_.add(MeshShape{fill});
  p_.add(MeshShape{shade});
  float wf, wb;
  widths(0.9f, wf, wb);
  // Rounds off the top of the strip. The centre is moved by half the difference of the two widths
  // so that the disc touches both the front and the back edge.
  disc(curve(0.9f) + b * ((wf - wb) / 2), (wf + wb) / 2, colour);
}

void Fig::torso() {
  const Color32 top = to_color(look_.top_colour), bottom = to_color(look_.bottom_colour);
  // The disc fills the seat between the trouser legs. Under a skirt or dress it would show in the
  // wrong colour, and the near leg is not painted yet anyway.
  if (!leg_deferred()) disc(hip_, 0.45f * w_ - 0.5f, bottom);
  const bool long_or_shorts =
      look_.bottom_kind == BottomKind::Long || look_.bottom_kind == BottomKind::Shorts;
  const Vec2 u = down_;
  // Three ways to paint the torso: a shaped side view with a moving hem, plain wide strokes for
  // clothes that cover it or hang from it, and a front view with hips, belt and shirt. The last is
  // reached only with fr_ above 0.5 and none of the covering clothes.
  if (fr_ <= 0.5f && !has_jacket() && !is_dress() && long_or_shorts) {
    torso_shape(top, 0);
    const float sc = w_ / 20;
    const float sway = 1.1f * std::sin(sway_angle(figure_harmonic(2))) + 0.05f * pose_.chest;
    Vec2 up[7], lo[7];
    for (int i = 0; i <= 6; ++i) {
      // Seven hem points go from 10.2 in front of the hip to 10.8 behind it. The swing weighs 0.5
      // at both ends and 1.2 in the middle, and points in front move against those behind, so the
      // hem rocks instead of sliding up and down.
      const float xi = 10.2f - 21.0f * i / 6;
      const float yi = 0.9f * std::sin(sway_angle(figure_harmonic(1)) + 2 * kPi * i / 6);
      float g = (0.7f * std::max(0.0f, 1 - std::fabs(i / 3.0f - 1)) + 0.5f) * sway;
      if (xi > 0) g = -g;
      up[i] = hip_ + fwd_ * (sc * xi) + u * (yi + 0.5f) + Vec2{0, g};
      lo[i] = hip_ + fwd_ * (sc * xi) + u * (yi - 1.4f) + Vec2{0, g};
    }
    std::vector<Vec2> shirt{hip_ + fwd_ * (9.4f * sc) - u * 3, hip_ - fwd_ * (10 * sc) - u * 3};
    for (int i = 6; i >= 0; --i) shirt.push_back(up[i]);
    poly(std::move(shirt), top);
    std::vector<Vec2> band;
    for (int i = 0; i <= 6; ++i) band.push_back(lo[i]);
    for (int i = 6; i >= 0; --i) band.push_back(up[i]);
    poly(std::move(band), top);
  } else if (fr_ <= 0.5f || has_jacket() || is_dress() || look_.bottom_kind == BottomKind::Skirt ||
             look_.bottom_kind == BottomKind::Overalls) {
    const StrokeContext sc{p_, rot_, f_};
    draw_limb_segment(sc, top, true, true, sh_, m_, 1.06f * w_, 0.84f * w_);
    draw_limb_segment(sc, top, true, true, m_, hip_, 0.84f * w_, 0.96f * w_);
  } else {
    const float base = base_width();
    // Half-widths at hip, waist and shoulders. They come from the same function as the side view,
    // so the build stays consistent as the figure turns.
    const float h0 = torso_width(bt_, 0, fr_, base), hw = torso_width(bt_, 0.5f, fr_, base),
                hs = torso_width(bt_, 0.89f, fr_, base);
    const float c = bt_[9] / 2 + 2.6f;
    const Vec2 n{u.y, -u.x};
    const Vec2 H = hip_, S = sh_, M = m_;
    poly({H + n * h0 - u * 6, H - n * h0 - u * 6, H - n * (h0 + 0.8f) + u * 6, H - n * (h0 - 4) + u * 9,
          H + n * (h0 - 4) + u * 9, H + n * (h0 + 0.8f) + u * 6},
         bottom);
    seg(H - u * 4 - n * (h0 - 0.5f), H - u * 4 + n * (h0 - 0.5f), 2.6f, rgb(0x52, 0x3C, 0x2D));
    poly({S - u * 1.5f + n * c, S - u * 1.5f - n * c, S + u * 5 - n * hs, M - n * hw, M + n * hw, S + u * 5 + n * hs},
         top);
    disc(S + u * 6.6f + n * (hs - 2.2f), 3.9f, top);
    disc(S + u * 6.6f - n * (hs - 2.2f), 3.9f, top);
    const float sigma = 0.06f * pose_.chest;
    // The phase grows across the hem, 0 to 0.6 to 1.3, which makes a wave travel along it. The
    // shade polygon below uses the same 1.3 for the shared corner, so its edge stays on the hem.
    auto wy = [&](float phi) { return Vec2{0, 1.3f * std::sin(sway_angle(figure_harmonic(1)) + phi) + sigma}; };
    poly({M + n * hw, M - n * hw, H - u * 5.5f - n * (h0 + 1) + wy(1.3f), H - u * 3.5f + wy(0.6f),
          H - u * 5.5f + n * (h0 + 1) + wy(0)},
         top);
    const Color32 shade = limb_shade(top);
    poly({S + u * 5 - n * (hs - 3.6f), S + u * 6 - n * (hs + 0.3f), M - n * hw, M - n * (hw - 3.2f)}, shade);
    poly({M - n * (hw - 3.2f), M - n * hw, H - u * 5.5f - n * (h0 + 1) + wy(1.3f), H - u * 5 - n * (hw - 2.8f) + wy(0.9f)},
         shade);
  }
}

void Fig::overlays() {
  const Vec2 b = fwd_, u = down_;
  if (look_.top_kind == TopKind::Striped) {
    // Stripes are laid before any jacket, which then hides them except along its open front.
    for (float t : {0.2f, 0.4f, 0.6f, 0.8f}) {
      const Vec2 c = torso_curve_from_shoulder(t);
      seg(c - b * (w_ / 2 - 1), c + b * (w_ / 2 - 1), 2.5f, rgb(0xF5, 0xF5, 0xF5));
    }
  }
  if (look_.bottom_kind == BottomKind::Overalls && !is_dress()) {
    const Color32 bottom = to_color(look_.bottom_colour);
    const Vec2 pt = torso_curve_from_shoulder(0.35f);
    poly({pt - b * 2, pt + b * (w_ / 2), hip_ + b * (w_ / 2), hip_ - b * 2}, bottom);
    seg(pt + b * 2, sh_ - b * 2, 2.2f, bottom);
    disc(pt + b * (w_ / 2 - 3), 1.4f, rgb(0xE6, 0xC8, 0x5A));
  }
  if (!has_jacket()) return;
  const bool puffer = look_.jacket_kind == JacketKind::Puffer;
  // A puffer stands 7 units wider than the torso, other jackets 1.5. On a torso of 20 that gives
  // 27 and a half-width of 13.5, from which the trims below are measured inward.
  const float wj = w_ + (puffer ? 7 : 1.5f), hj = wj / 2;
  const Color32 j = to_color(look_.jacket_colour);
  if (fr_ > 0.5f) {
    seg(sh_, m_, wj, j);
    seg(m_, hip_ + u * 3, wj, j);
  } else {
    torso_shape(j, puffer ? 3.2f : 1.0f);
    seg(hip_ + u, hip_ + u * 3.5f, 0.9f * wj, j);
  }
  // Leaves a strip of the shirt visible 2.5 units inside the front edge. As b shrinks with the
  // facing, the opening moves to the middle of the chest when the figure turns to the viewer.
  const Vec2 q = b * (hj - 2.5f);
  const Color32 strip = look_.jacket_kind == JacketKind::Blazer ? rgb(0xF5, 0xF5, 0xF5) : to_color(look_.top_colour);
  seg(sh_ + u * 4 + q, m_ + q, 3.5f, strip);
  seg(m_ + q, hip_ + q, 3.5f, strip);
  switch (look_.jacket_kind) {
    case JacketKind::Denim:
      disc(torso_curve_from_shoulder(0.3f) + b * (hj - 5.5f), 1.2f, rgb(0xDC, 0xC8, 0x96));
      disc(torso_curve_from_shoulder(0.55f) + b * (hj - 5.5f), 1.2f, rgb(0xDC, 0xC8, 0x96));
      break;
    case JacketKind::Leather: {
      const Vec2 z = b * (hj - 5);
      seg(sh_ + u * 4 + z, m_ + z, 1.0f, rgb(0xC8, 0xC8, 0xCD));
      seg(m_ + z, hip_ + z, 1.0f, rgb(0xC8, 0xC8, 0xCD));
      break;
    }
    case JacketKind::Blazer:
      poly({sh_ + b * (hj - 3.5f), sh_ + u * 18 + b * (hj - 2.5f), sh_ + u * 6 + b * (hj - 8.5f)}, darken(j, 0.75f));
      break;
    case JacketKind::Puffer:
      for (float t : {0.25f, 0.5f, 0.75f}) {
        const Vec2 c = torso_curve_from_shoulder(t);
        seg(c - b * (hj - 1), c + b * (hj - 1), 1.2f, darken(j, 0.75f));
      }
      break;
    case JacketKind::Varsity:
      for (float t : {0.92f, 0.03f}) {
        const Vec2 c = torso_curve_from_shoulder(t);
        seg(c - b * (hj - 1), c + b * (hj - 1), 2, rgb(0xF0, 0xEE, 0xE6));
      }
      break;
    default: break;
  }
}

// ---- neck, hood, back hair, scarf ---------------------------------------------------------------

void Fig::neck_layers() {
  const Color32 top = to_color(look_.top_colour), skin = to_color(look_.skin);
  if (look_.top_kind == TopKind::Hoodie) ell({sh_.x - 10 * f_, sh_.y - 1}, 7, 9, darken(top, 0.75f));
  back_hair();
  seg(sh_, hc_, bt_[9], skin);
  const bool collar_top = look_.top_kind == TopKind::TShirt || look_.top_kind == TopKind::LongSleeve ||
                          look_.top_kind == TopKind::Striped;
  // A collar is drawn only where neither a jacket nor a scarf would cover it.
  if (!has_jacket() && !look_.scarf && collar_top) {
    const float r = bt_[9] / 2 + 1.2f, sgn = f_ < 0 ? -1.0f : 1.0f;
    std::vector<Vec2> outer, inner;
    for (int i = 0; i <= 8; ++i) {
      const float a = i * kPi / 8;
      const float along = 1.6f * fr_ * std::sin(a) - 0.4f;
      const float across = (1 - fr_) * (r - 0.6f) * f_ - r * fr_ * std::cos(a);
      outer.push_back(sh_ + down_ * along + Vec2{across * sgn, 0});
      const float along2 = 1.6f * fr_ * std::sin(a) + 0.6f;
      const float across2 = (1 - fr_) * (r - 0.8f) * f_ - (r - 0.2f) * fr_ * std::cos(a);
      inner.push_back(sh_ + down_ * along2 + Vec2{across2 * sgn, 0});
    }
    open_path(std::move(outer), 2, top);
    open_path(std::move(inner), 0.9f, limb_shade(top));
  }
  ell(sh_ + (hc_ - sh_) * 0.62f, 3, 2.4f, Color32::rgba_premultiplied(9, 5, 11, 55));
  if (look_.scarf) {
    const Color32 s = to_color(*look_.scarf);
    const Vec2 v = fwd_;
    const Vec2 c = sh_ + (hc_ - sh_) * 0.25f;
    const Vec2 l = c - v * 5;
    seg(c - v * 5, c + v * 5, 6, s);
    const float amp = 2.2f * stride_ + 0.4f;
    const float sway = 1.2f * amp * std::sin(sway_angle(figure_harmonic(5))) - 0.84f * crouch_;
    // Flutter lifts the loose end and pulls it back: from 10 down and 6 behind at rest to 4 down
    // and 16 behind at full flutter.
    const float drop = 10 - 6 * prm_.flutter, back = (6 + 10 * prm_.flutter) * f_;
    const Vec2 b{l.x - back, l.y + drop + sway * (0.5f + prm_.flutter)};
    seg(c - v * 4, b, 4.5f, s);
    seg(c - v * 4, {b.x - 3 * f_, b.y + 4}, 3.5f, darken(s, 0.75f));
  }
}

void Fig::back_hair() {
  // This hair goes in before head() opens its range, so it needs its own start mark and its own
  // head_transform at the end. Otherwise it would stay behind when the head swings.
  const std::size_t start = mark();
  const Color32 h = to_color(look_.hair_colour);
  const float hx = hc_.x, hy = hc_.y, f = f_, y0 = hy - 4;
  const float amp = 2.2f * stride_ + 0.4f;
  switch (look_.hair_style) {
    case HairStyle::Long:
      // Toward the viewer the long hair falls as two curtains beside the face; in side views it is
      // one sheet behind the head.
      if (fr_ > 0.5f) {
        for (float m : {-1.0f, 1.0f})
          poly({{hx + 10 * m, hy - 9}, {hx + 15 * m, hy - 2}, {hx + 16.5f * m, hy + 14}, {hx + 14 * m, hy + 27},
                {hx + 6.5f * m, hy + 25}, {hx + 8.5f * m, hy + 6}},
               h);
      } else {
        poly({{hx - 2 * f, hy - 12}, {hx - 14 * f, hy - 6}, {hx - 16 * f, hy + 9}, {hx - 13 * f, hy + 25},
              {hx - 2 * f, hy + 23}},
             h);
      }
      break;
    case HairStyle::Ponytail: {
      const float k = clamp01(pose_.chest / 8);
      const float sw = 0.9f * amp * std::sin(sway_angle(figure_harmonic(4))) - 0.63f * crouch_;
      const Vec2 s{hx - 11 * f, y0};
      const Vec2 pp{hx - 11 * f - (8 + 3 * k) * f, y0 + 10 - 2 * k + sw};
      const Vec2 q{hx - 11 * f - (6 + 6 * k) * f, y0 + 22 - 4 * k + sw};
      seg(s, pp, 6.5f, h);
      seg(pp, q, 5, h);
      break;
    }
    case HairStyle::Afro: disc({hx - 3 * f, y0}, 18, h); break;
    case HairStyle::Braids:
      for (int i = 0; i < 8; ++i) disc({hx - (i % 2 ? 12.5f : 11.0f) * f, hy + 2 + 4.0f * i}, 3, h);
      for (int i = 0; i < 7; ++i) disc({hx - (i % 2 ? 7.5f : 6.0f) * f, hy + 2 + 4.0f * i}, 3, h);
      break;
    case HairStyle::Pigtails: {
      const float sw = 0.7f * amp * std::sin(sway_angle(figure_harmonic(4))) - 0.49f * crouch_;
      const Color32 tie = rgb(235, 90, 150);
      seg({hx - 12 * f, hy - 6}, {hx - 21 * f, hy + 6 + sw}, 6, h);
      disc({hx - 14 * f, hy - 6}, 2.2f, tie);
      seg({hx - 6 * f, hy - 12}, {hx - 16 * f, hy - 14 + sw}, 6, h);
      disc({hx - 8 * f, hy - 12}, 2.2f, tie);
      break;
    }
    default: break;
  }
  head_transform(start);
}

// ---- head ---------------------------------------------------------------------------------------

void Fig::head_transform(std::size_t start) {
  // Scaling and turning use the same centre, so they could be swapped without changing the
  // picture. The scale needs the tilted centre, while rotate_shape_range tilts it itself. Each
  // call takes a fresh mark as the end of the range.
  if (head_scale_ > 1.001f) scale_shape_range(p_, start, mark(), R(hc_), head_scale_);
  if (std::fabs(head_swing_) > 0.001f) rotate_shape_range(p_, start, mark(), rot_, hc_, head_swing_);
}

void Fig::head() {
  // Opens the range that face() closes. A layer that should follow the head has to be painted
  // between these two calls.
  head_mark_ = mark();
  const Color32 k = to_color(look_.skin), ks = limb_shade(k), kd = darken(k, 0.75f);
  const float hx = hc_.x, hy = hc_.y, f = f_;
  disc(hc_, 13, ks);
  // The lit disc is smaller and shifted forward and up, which leaves a crescent of shade at the
  // lower back of the head.
  disc({hx + f, hy - 1}, 12, k);
  const float m = bt_[55];
  if (m > 0) {
    const Vec2 j{hx + (1.6f + 0.8f * m) * f, hy + 5.4f + 0.9f * m};
    // The jaw narrows in profile: with weight 1 it is 10.4 wide to each side in front view and 7.8
    // in side view. A weight of 0 skips it altogether.
    const float rx = 9.6f + 0.8f * m - std::fabs(f) * (2.2f + 0.4f * m);
    ell({j.x, j.y + 0.8f}, rx, 8.2f + 0.5f * m, ks);
    ell(j, rx, 8 + 0.5f * m, k);
  }
  // Turns the facing into an angle round the head. The clamp keeps asin in its domain if the
  // facing goes slightly past 1.
  const float t = std::asin(std::clamp(f, -1.0f, 1.0f));
  for (float s : {1.0f, -1.0f}) {
    const float a = s * kPi / 2 + t, c = std::cos(a);
    // Ears sit a quarter turn to either side and are dropped once they are well behind the head.
    // At facing 1 the angles are 180 and 0 degrees, so one ear is hidden and the other appears
    // near the middle.
    if (c <= -0.35f) continue;
    const float ex = hx + 12.2f * std::sin(a) - 1.5f * f;
    const Vec2 e{ex, hy + 2.2f};
    const float w = std::max(c, 0.0f) * 0.55f + 0.45f;
    const float sa = std::sin(a);
    const float ss = sa > 0.3f ? -1.0f : sa < -0.3f ? 1.0f : (f >= 0 ? -1.0f : 1.0f);
    ell({ex + 0.9f * ss, hy + 1.9f}, 2.9f * w, 3.2f, kd);
    ell({ex + 0.9f * ss - 0.3f * ss * w, hy + 4.7f}, 1.9f * w, 2, kd);
    ell({ex, hy + 1.5f}, 2.9f * w, 3.2f, k);
    ell({ex - 0.3f * ss * w, hy + 4.3f}, 1.9f * w, 2, k);
    if (w > 0.6f) {
      std::vector<Vec2> pts;
      for (int i = 0; i <= 6; ++i) {
        const float ai = i * 2.5f / 6 - 1.25f;
        pts.push_back({e.x - 0.3f * ss + 1.3f * ss * w * std::cos(ai), e.y + 1.8f * std::sin(ai) - 0.5f});
      }
      open_path(std::move(pts), 0.9f, ks);
    }
  }
  // Cold above 0.2 and heat above 0.4 both redden the nose, up to 0.8 and 0.5, with a joint limit
  // of 0.85. Cold 0.6 alone moves the skin tone 40 percent of the way to the red.
  float q = 0.8f * clamp01((look_.cold_level - 0.2f) / 0.8f) + 0.5f * clamp01((look_.heat_level - 0.4f) / 0.6f);
  q = std::clamp(q, 0.0f, 0.85f);
  auto toward = [q](uint8_t c, float target) { return clamp_byte(c + (target - c) * q); };
  const Color32 nose{toward(k.r, 226), toward(k.g, 100), toward(k.b, 105), 255};
  const Vec2 n0{hx + 12.3f * f, hy + 2.4f};
  disc({n0.x, n0.y + 0.9f}, 2.3f, ks);
  disc(n0, 2.1f, nose);
}

// ---- front hair ---------------------------------------------------------------------------------

namespace {
std::vector<Vec2> half_disc(Vec2 c, float f, float radius) {
  std::vector<Vec2> pts;
  pts.reserve(17);
  for (int i = 0; i <= 16; ++i) {
    // The arc covers the upper half of the head in 17 points. The facing term tips it so that the
    // hairline is higher over the brow and lower at the back.
    const float a = kPi + i * kPi / 16 - 0.25f * f;
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  return pts;
}
}  // namespace

void Fig::hair_cap() {
  const Color32 h = to_color(look_.hair_colour);
  const float f = f_;
  const Vec2 c{hc_.x - 2 * f, hc_.y - 1};
  if (std::fabs(f) > 0.5f) {
    disc({c.x - 9.5f * f, c.y + 2.5f}, 5, h);
    disc({c.x - 7 * f, c.y + 5.5f}, 3.4f, h);
  }
  poly(half_disc(c, f, 14), h);
}

void Fig::front_hair() {
  const Color32 h = to_color(look_.hair_colour);
  const float hx = hc_.x, hy = hc_.y, f = f_;
  auto spikes = [&](int count, float a0, float span, float rb, float w, float rt) {
    for (int k = 0; k < count; ++k) {
      // Spreads the spikes over the span with one at each end, so count must be at least 2 or the
      // division is by zero.
      const float a = a0 + k * span / (count - 1);
      const Vec2 u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
      poly({hc_ + u * rb - n * w, hc_ + u * rb + n * w, hc_ + u * rt}, h);
    }
  };
  switch (look_.hair_style) {
    case HairStyle::Short:
      if (look_.gender == Gender::Female)
        hair_cap();
      else
        male_short();
      break;
    case HairStyle::Long:
    case HairStyle::Ponytail:
    case HairStyle::Braids:
    case HairStyle::Pigtails: hair_cap(); break;
    case HairStyle::Bun:
      hair_cap();
      disc({hx - 6 * f, hy - 14}, 6.5f, h);
      break;
    case HairStyle::Curly:
      for (int k = 0; k <= 7; ++k) {
        const float t = kPi + 0.15f + k * (kPi - 0.3f) / 7;
        disc({hx + 13 * std::cos(t) - 1.5f * f, hy + 13 * std::sin(t)}, 5, h);
      }
      break;
    case HairStyle::Spiky:
      hair_cap();
      spikes(5, kPi + 0.35f, kPi - 0.7f, 12, 4, 20);
      break;
    case HairStyle::Bald: break;
    case HairStyle::Afro: {
      static constexpr Vec2 kOffsets[6] = {{-13.72093f, -4.781373f}, {-10.25968f, -11.5257f},
                                           {-3.79033f, -15.47714f},  {3.79033f, -15.47714f},
                                           {10.25968f, -11.5257f},   {13.72093f, -4.781372f}};
      for (Vec2 o : kOffsets) disc({hx + o.x - 2 * f, hy + o.y}, 5.5f, h);
      break;
    }
    case HairStyle::Mohawk:
      // A faint cap lets the skin show through like shaved hair, with the opaque spikes on top.
      poly(half_disc({hx - 2 * f, hy - 1}, f, 13.5f), with_alpha(h, 70));
      spikes(6, kPi + 0.5f, kPi - 1, 11, 3.5f, 22);
      break;
    case HairStyle::Bob: bob(); break;
    case HairStyle::Buzz: poly(half_disc({hx - 2 * f, hy}, f, 13.2f), with_alpha(h, 150)); break;
  }
}

namespace {
// An offset from the head's centre in two views: px, py in profile and fx, fy from the front.
struct Rec {
  float px, py, fx, fy;
};
}  // namespace

void Fig::male_short() {
  const Color32 h = to_color(look_.hair_colour), k = to_color(look_.skin);
  const float hx = hc_.x, hy = hc_.y, f = f_, af = std::fabs(f), sgn = f < 0 ? -1.0f : 1.0f;
  // Blends the two views of a point by the facing; within -1..1 the weights add up to 1. At facing
  // 0.5 the first sideburn point gets x = 0.6 + 5.4 = 6 and y = -3.5 - 3.5 = -7. m mirrors only
  // the front-view part, so in pure profile both sides fall on the same place.
  auto tb = [&](Rec r, float m = 1) { return hc_ + Vec2{f * r.px, af * r.py} + Vec2{sgn * m * r.fx, r.fy} * fr_; };
  auto mix = [](uint8_t a, uint8_t b, float t) { return clamp_byte(a + t * (float(b) - float(a))); };
  const Color32 stubble{mix(h.r, k.r, 0.22f), mix(h.g, k.g, 0.22f), mix(h.b, k.b, 0.22f), 255};
  const Color32 light{mix(h.r, 255, 0.12f), mix(h.g, 255, 0.12f), mix(h.b, 255, 0.12f), 255};
  if (af > 0.75f) {
    std::vector<Vec2> nape;
    for (int i = 0; i <= 10; ++i) {
      const float a = -(kPi - 0.35f) - i / 10.0f;
      nape.push_back(hc_ + Vec2{f * (13.3f * std::cos(a) - 0.3f), 13.3f * std::sin(a)});
    }
    nape.insert(nape.end(), {{hx - 7.4f * f, hy + 6.4f}, {hx - 5.8f * f, hy + 2.6f}, {hx - 5.4f * f, hy - 4.5f},
                             {hx - 5.2f * f, hy - 8}});
    poly(std::move(nape), stubble);
  }
  static constexpr Rec kBurn[4] = {{1.2f, -7, 10.8f, -7}, {3.2f, -7, 12.8f, -7}, {2.8f, -2, 12.6f, -2.5f},
                                   {1.6f, -2, 11.8f, -2.5f}};
  for (float m : {1.0f, -1.0f}) poly({tb(kBurn[0], m), tb(kBurn[1], m), tb(kBurn[2], m), tb(kBurn[3], m)}, stubble);
  auto band = [&](float r, float a0, float a1, float b0, float b1, float dy) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f, al = a0 + (a1 - a0) * t, be = b0 + (b1 - b0) * t;
      // The arc is also worked out once for the profile and once for the front view and then added
      // by weight, so the hair turns with the head without a jump.
      pts.push_back(hc_ + Vec2{f * (r * std::cos(al) - 0.5f), af * (r * std::sin(al) - 0.5f)} +
                    Vec2{sgn * (r + 0.3f) * std::cos(be), (r + 0.3f) * std::sin(be) - 0.5f} * fr_ + Vec2{0, dy});
    }
    return pts;
  };
  poly(band(13.8f, -0.72f, -2.8416f, -0.5f, -2.6416f, 0), h);
  static constexpr Rec kQuiff[9] = {{8.8f, -8.4f, 9, -10},       {11.4f, -11, 11.6f, -12.6f}, {10.6f, -15.4f, 9.6f, -16},
                                    {7.4f, -18.4f, 5, -18.4f},   {1.6f, -18.9f, -0.5f, -18.9f}, {-4.4f, -17.6f, -5.5f, -17.8f},
                                    {-9.6f, -14.4f, -9.8f, -15}, {-12.6f, -9.6f, -12, -10.4f}, {-10, -6.5f, -10, -8}};
  std::vector<Vec2> quiff;
  for (const Rec& r : kQuiff) quiff.push_back(tb(r));
  poly(std::move(quiff), h);
  disc(tb({9.4f, -12.4f, 9, -13.5f}), 3.4f, h);
  const Vec2 s0 = tb({9.2f, -15, 6, -16.4f}), s1 = tb({1, -17.4f, -1.5f, -17.6f});
  p_.line_segment(R(s0), R(s1), Stroke{0.9f, light});
  disc(s0, 0.45f, light);
  disc(s1, 0.45f, light);
}

void Fig::bob() {
  const Color32 h = to_color(look_.hair_colour);
  const float f = f_, af = std::fabs(f), sgn = f < 0 ? -1.0f : 1.0f;
  auto tb = [&](Rec r, float m = 1) { return hc_ + Vec2{f * r.px, af * r.py} + Vec2{sgn * m * r.fx, r.fy} * fr_; };
  auto mix = [](uint8_t a, uint8_t b, float t) { return clamp_byte(a + t * (float(b) - float(a))); };
  const Color32 light{mix(h.r, 255, 0.18f), mix(h.g, 255, 0.18f), mix(h.b, 255, 0.18f), 255};
  static constexpr Vec2 kP1[5] = {{7, -12}, {11, -6}, {11.8f, 3}, {10.8f, 9.5f}, {8.6f, 10}};
  static constexpr Vec2 kP2[5] = {{-2, -12}, {-13.6f, -6}, {-14.4f, 3}, {-12.6f, 10}, {-3.5f, 10.6f}};
  static constexpr Vec2 kF[5] = {{8, -12}, {14, -6}, {14.8f, 3}, {13.4f, 10}, {9.6f, 10.6f}};
  auto lock = [&](const Vec2* prof, float m) {
    std::vector<Vec2> pts;
    for (int j = 0; j < 5; ++j) pts.push_back(tb({prof[j].x, prof[j].y, kF[j].x, kF[j].y}, m));
    poly(std::move(pts), h);
  };
  // The lock on the face side is dropped in side views, where it would cover the face. The other
  // one is always painted; in front view both use the same outline, mirrored.
  if (af <= 0.7f) lock(kP1, 1);
  lock(kP2, -1);
  auto band = [&](float r, float a0, float a1, float b0, float b1, float dy) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f, al = a0 + (a1 - a0) * t, be = b0 + (b1 - b0) * t;
      pts.push_back(hc_ + Vec2{f * (r * std::cos(al) - 0.5f), af * (r * std::sin(al) - 0.5f)} +
                    Vec2{sgn * (r + 0.3f) * std::cos(be), (r + 0.3f) * std::sin(be) - 0.5f} * fr_ + Vec2{0, dy});
    }
    return pts;
  };
  // A darker copy lies 1 unit lower and 0.1 wider, so only a thin edge of it shows under the hair.
  poly(band(14, -0.4f, -3.3416f, -0.3f, -2.8416f, 1), limb_shade(h));
  poly(band(13.9f, -0.4f, -3.3416f, -0.3f, -2.8416f, 0), h);
  static constexpr Rec kFringe[6] = {{-3, -12, -10, -8},  {1, -14.5f, -4, -14.5f}, {9, -12.5f, 7, -13.5f},
                                     {12.6f, -7.5f, 11.5f, -7}, {11, -4, 8, -4},   {4, -6.5f, -2, -5.5f}};
  std::vector<Vec2> fringe;
  for (const Rec& r : kFringe) fringe.push_back(tb(r));
  poly(std::move(fringe), h);
  const Vec2 s0 = tb({9.5f, -11, 6, -11.5f}), s1 = tb({1, -13, -3, -12.8f});
  p_.line_segment(R(s0), R(s1), Stroke{1.1f, light});
  disc(s0, 0.55f, light);
  disc(s1, 0.55f, light);
}

// ---- mask, eyes, glasses, face ------------------------------------------------------------------

void Fig::mask() {
  const Color32 ink = rgb(20, 20, 24);
  const float hx = hc_.x, hy = hc_.y, f = f_, tilt = pose_.head_pitch;
  poly({{hx + 13 * f, hy - 6.5f}, {hx + 13 * f, hy + 2}, {hx - 13 * f, hy + 2.5f}, {hx - 13 * f, hy - 6}}, ink);
  const Vec2 k{hx - 13 * f, hy - 2};
  // The flutter has a floor of 0.3, so the ends of the knot keep moving a little when there is no
  // wind.
  const float w = 1.5f * std::sin(sway_angle(figure_harmonic(6))) * std::max(prm_.flutter, 0.3f);
  poly({k, {k.x - 9 * f, k.y + 2 + w}, {k.x - 7 * f, k.y + 6 + w}}, ink);
  poly({k, {k.x - 8 * f, k.y + 7 - w}, {k.x - 4 * f, k.y + 9 - w}}, ink);
  disc({hx + (6 - tilt) * f, hy - 1 - 4 * tilt}, 3, kWhite);
}

// Places the eyes 0.6 radians to either side of the face's middle and returns only those turned
// far enough to the viewer, so callers must accept fewer than two. From the front both have a
// cosine of 0.83; at facing 1 one drops out and the other has 0.56.
std::vector<EyeSlot> Fig::eye_slots() const {
  std::vector<EyeSlot> out;
  const float t = std::asin(std::clamp(f_, -1.0f, 1.0f));
  const float ey = hc_.y - 1 - 4 * pose_.head_pitch;
  for (float s : {1.0f, -1.0f}) {
    const float a = s * 0.6f + t, c = std::cos(a);
    if (c < 0.1f) continue;
    out.push_back({s, a, c, {hc_.x + 7.2f * std::sin(a) - pose_.head_pitch * f_, ey}});
  }
  return out;
}

void Fig::eyes() {
  const float f = f_, tilt = pose_.head_pitch;
  const float ey = hc_.y - 1 - 4 * tilt;
  const Vec2 P{hc_.x + (6 - tilt) * f, ey};
  Vec2 G{0, 0};
  const float gl = std::hypot(prm_.gaze.x, prm_.gaze.y);
  // The pupils follow the gaze's direction by at most 1.2 units, and shorter gazes move them less.
  // A gaze of (3, 4) is cut to length 1 and gives an offset of (0.72, 0.96).
  if (gl > 0) G = prm_.gaze * (1 / gl) * (1.2f * std::min(gl, 1.0f));
  // At rest a blink lasts one rest step, once each figure's cycle (every four seconds); in stride the pose
  // blinks the eyes.
  const float blink = prm_.stride >= 0 ? 1.0f
                      : prm_.at_rest   ? (figure_cycle_time(prm_.time) < 0.05f ? 0.0f : 1.0f)
                                       : std::fmod(prm_.time, 3.7f);
  const Color32 pupil = rgb(25, 22, 22);
  const auto slots = eye_slots();
  const uint8_t ex = prm_.expression;
  // Expressions up to 4 use the eye shape of the look, on every visible eye. Higher ones replace
  // it with a single drawn symbol at P, so the look's shape has no effect there.
  if (ex <= 4) {
    for (const EyeSlot& s : slots) {
      const Vec2 E = s.e;
      // blink holds seconds into a cycle, not a flag: off rest the eyes are shut for the first
      // 0.12 of every 3.7 seconds. The fixed values 0 and 1 set above simply fall on either side
      // of this limit.
      if (blink < 0.12f || pose_.eyes_closed > 0.5f) {
        const float w = 2 * std::max(s.c, 0.5f);
        seg({E.x - w, ey}, {E.x + w, ey}, 1.5f, kBlack);
        continue;
      }
      const float k = 0.7f + 0.3f * s.c;
      const Vec2 Q{E.x + G.x + 0.5f * f, ey + G.y};
      switch (look_.eyes) {
        case EyeShape::Wide:
          disc(E, 4 * k, kWhite);
          disc(Q, 2.7f * k, pupil);
          disc(Q + Vec2{0.9f, -1.0f}, 0.9f * k, kWhite);
          break;
        case EyeShape::Dot:
          disc(Q, 1.9f * k, pupil);
          disc(Q + Vec2{0.5f, -0.6f}, 0.5f * k, kWhite);
          break;
        case EyeShape::Almond: {
          const float sz = 4 * k;
          std::vector<Vec2> white;
          for (int j = 0; j < 16; ++j) {
            const float th = j * kPi / 8;
            white.push_back(E + Vec2{sz * std::cos(th), 2.3f * std::sin(th)});
          }
          poly(std::move(white), kWhite);
          disc(Q, 1.8f * k, pupil);
          disc(Q + Vec2{0.6f, -0.6f}, 0.5f * k, kWhite);
          const Color32 line = rgb(40, 30, 28);
          seg({E.x - sz, ey + 0.2f}, {E.x, ey - 2.6f}, 1.0f, line);
          seg({E.x, ey - 2.6f}, {E.x + 4.2f * k, ey - 0.4f}, 1.0f, line);
          break;
        }
        default:
          disc(E, 3.3f * k, kWhite);
          disc(Q, 2 * k, pupil);
          disc(Q + Vec2{0.7f, -0.8f}, 0.6f * k, kWhite);
          if (look_.eyes == EyeShape::Sleepy) {
            const float r = 3.6f * k;
            std::vector<Vec2> lid;
            for (int i = 0; i <= 8; ++i) {
              const float th = i * kPi / 8;
              lid.push_back({E.x + r * std::cos(th), E.y - 0.6f - r * std::sin(th)});
            }
            // The lid is a half disc in the skin's colour laid over the upper part of the finished
            // eye, so it has to come after the pupil and the glint.
            poly(std::move(lid), to_color(look_.skin));
            seg({E.x - r, ey - 0.6f}, {E.x + r, ey - 0.6f}, 1.2f, rgb(60, 40, 35));
          }
          break;
      }
    }
  } else {
    switch (ex) {
      case 5: {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 6; ++i) pts.push_back({P.x + 5.0f * i / 6 - 2.5f, P.y + 1 + 2 * std::sin(-kPi * i / 6)});
        open_path(std::move(pts), 1.5f, kBlack);
        break;
      }
      case 6:
        p_.circle(R(P), 2.8f, kWhite, Stroke{1.0f, kBlack});
        disc(P + G, 1.4f, kBlack);
        break;
      case 7:
        seg(P + Vec2{-2, -2}, P + Vec2{2, 2}, 1.3f, kBlack);
        seg(P + Vec2{-2, 2}, P + Vec2{2, -2}, 1.3f, kBlack);
        break;
      case 8:
        p_.circle(R(P), 3.2f, kWhite, Stroke{1.0f, kBlack});
        disc(P + Vec2{0.6f * f, 0.4f}, 1.1f, kBlack);
        seg({P.x - 3 * f, P.y - 4.5f}, {P.x + 3 * f, P.y - 6.5f}, 1.3f, kBlack);
        break;
      case 9:
        disc(P + Vec2{0, 0.8f}, 1.7f, kBlack);
        seg({P.x - 3 * f, P.y - 5.5f}, {P.x + 3 * f, P.y - 3.8f}, 1.3f, kBlack);
        // The drop falls 6 units and starts again every 1.25 seconds.
        disc({P.x + 0.5f * f, P.y + 4 + 6 * frac(0.8f * prm_.time)}, 1.3f, rgb(120, 190, 255));
        break;
      case 10:
        disc(P + G, 1.7f, kBlack);
        seg({P.x - 3 * f, P.y - 5}, {P.x + 3.2f * f, P.y - 2.8f}, 1.8f, kBlack);
        break;
      case 11:
        seg({P.x - 2.5f, P.y - 1.5f}, {P.x + 1.5f, P.y}, 1.5f, kBlack);
        seg({P.x - 2.5f, P.y + 1.5f}, {P.x + 1.5f, P.y}, 1.5f, kBlack);
        break;
      default: {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 6; ++i) pts.push_back({P.x + 5.6f * i / 6 - 2.8f, P.y + 0.4f + 1.3f * std::sin(kPi * i / 6)});
        open_path(std::move(pts), 1.6f, kBlack);
        seg({P.x - 3.2f * f, P.y + 2.4f}, {P.x - 4.6f * f, P.y + 3.6f}, 0.9f, Color32::rgba_premultiplied(47, 29, 24, 150));
        break;
      }
    }
  }
  if (look_.gender == Gender::Female && ex != 7) {
    for (const EyeSlot& s : slots) {
      // In side views all lashes sweep the way the figure faces; nearer the front each eye's
      // lashes point outward on its own side.
      const float d = std::fabs(f) > 0.5f ? f : s.side;
      const Vec2 E = s.e;
      seg({E.x + 1.5f * d, ey - 2.2f}, {E.x + 3.6f * d, ey - 4.4f}, 1.1f, kBlack);
      seg({E.x, ey - 2.4f}, {E.x + d, ey - 4.8f}, 1.1f, kBlack);
    }
  }
}

void Fig::glasses() {
  // Sunglasses win if the look has both kinds.
  const bool sun = look_.glasses;
  const Color32 frame_col = sun ? rgb(20, 20, 25) : rgb(60, 45, 35);
  const auto slots = eye_slots();
  const float t = std::asin(std::clamp(f_, -1.0f, 1.0f));
  for (const EyeSlot& s : slots) {
    const float x = s.e.x, y = s.e.y;
    const float w = 4.6f * (0.55f + 0.45f * s.c);
    if (sun) {
      poly({{x - w, y - 2.6f}, {x + w, y - 2.6f}, {x + w - 0.5f, y + 2.6f}, {x - w + 0.5f, y + 2.6f}}, frame_col);
      seg({x - 0.5f * w, y - 1.6f}, {x - 0.1f * w, y + 0.4f}, 0.8f, Color32::rgba_premultiplied(90, 90, 90, 90));
    } else {
      p_.circle(R({x, y}), 3.7f * (0.6f + 0.4f * s.c), Color32::rgba_premultiplied(39, 45, 50, 50),
                Stroke{1.2f, frame_col});
    }
    // The side pieces end where head() puts the ears, with the same angle, radius and hiding
    // limit. Moving the ears means changing these lines too.
    const float a2 = s.side * kPi / 2 + t;
    if (std::cos(a2) > -0.35f) {
      const float x2 = hc_.x + 12.2f * std::sin(a2) - 1.5f * f_;
      const float e = x > x2 ? -w : w;
      seg({x + e, y - 1}, {x2, hc_.y + 1.2f}, 1.1f, frame_col);
    }
  }
  // The bridge needs both lenses; with one visible eye there is nothing to connect.
  if (slots.size() == 2) {
    const Vec2 a = slots[0].e, b = slots[1].e;
    const float g = b.x > a.x ? 3.0f : b.x < a.x ? -3.0f : 3.0f;
    seg({a.x + g, a.y - 1.4f}, {b.x - g, b.y - 1.4f}, 1.1f, frame_col);
  }
}

void Fig::face() {
  const float f = f_, hx = hc_.x, hy = hc_.y, q = fr_, tilt = pose_.head_pitch, t = prm_.time;
  const uint8_t ex = prm_.expression;
  const bool female = look_.gender == Gender::Female;
  const Color32 hair = to_color(look_.hair_colour);
  const float ey = hy - 1 - 4 * tilt;
  // This test also guards the tables below, which have 13 entries. The zeros at 7 to 10 are not
  // read; eyes() draws slanted brow strokes of its own for 8, 9 and 10.
  if (ex <= 6 || ex == 11 || ex == 12) {
    static constexpr float kA[13] = {-5.0f, -5.0f, -5.0f, -7.4f, -4.6f, -6.4f, -8.6f, 0, 0, 0, 0, -6.4f, -7.6f};
    static constexpr float kB[13] = {-5.5f, -5.5f, -5.4f, -4.8f, -4.9f, -6.9f, -8.6f, 0, 0, 0, 0, -6.9f, -7.0f};
    const Color32 brow = darken(hair, 0.5f);
    const float width = female ? 1.0f : 1.8f;
    const float bounce = ex == 1 ? std::max(0.0f, std::sin(9 * t)) * 0.9f : 0;
    const float lift = 1.4f * tilt + bounce;
    const float mdrop = (ex == 3 ? 0.2f : -0.7f) - (female ? 0.6f : 0);
    const float n0x = hx + 12.3f * f;
    for (const EyeSlot& s : eye_slots()) {
      const float bx = s.e.x, h = 3.2f * (0.5f + 0.5f * s.c);
      // Turns the sign so that the inner end of each brow points toward the nose, whose place is
      // computed as in head(). The height tables then mean inner and outer, not left and right.
      const float e = bx > n0x ? -h : h;
      const float z = (s.side > 0 && ex == 2) ? -2.2f : 0;
      const Vec2 in{bx + e, ey + kA[ex] - lift + z}, out{bx - e, ey + kB[ex] - lift + z};
      const Vec2 mid{bx, (in.y + out.y) / 2 + mdrop};
      open_path({out, mid, in}, width, brow);
    }
  }
  if (ex == 5 || ex == 11) disc({hx + 3.5f * f, hy + 4.5f}, 3.0f, Color32::rgba_premultiplied(66, 30, 30, 70));
  const Color32 fh = darken(hair, 0.78f);
  const Vec2 ch{hx + 4.2f * f, hy + 8.2f};
  // The beard goes in before the mouth so that the lips stay visible, while the moustache further
  // down is laid over them.
  switch (look_.facial_hair) {
    case FacialHair::Stubble: ell(ch + Vec2{0, -1.2f}, 7.6f + 2.4f * q, 5.6f, with_alpha(fh, 70)); break;
    case FacialHair::Beard:
      ell(ch + Vec2{0, 0.6f}, 7.6f + 2.4f * q, 6.2f, fh);
      ell({hx - 1.5f * f, hy + 4}, 4.2f + 2 * q, 5.6f, fh);
      break;
    case FacialHair::Goatee: ell(ch + Vec2{0.8f * f, 1.6f}, 3.6f + 1.4f * q, 3.8f, fh); break;
    default: break;
  }
  const Color32 lip = female ? rgb(200, 80, 95) : rgb(150, 70, 60);
  const Vec2 M{hx + 7 * f, hy + 6};
  auto mouth_line = [&](std::initializer_list<Vec2> pts, float w) {
    std::vector<Vec2> v;
    for (Vec2 p : pts) v.push_back(M + Vec2{p.x * f, p.y});
    open_path(std::move(v), w, lip);
  };
  const Color32 dark = rgb(105, 32, 38), tongue = rgb(230, 110, 120);
  switch (ex) {
    case 1: {
      // Two sines at unrelated speeds open and close the mouth, so the speech does not look like a
      // steady beat. The weights add up to 1, which bounds the opening.
      const float o = std::min(1.0f, 0.55f * std::fabs(std::sin(13 * t)) + 0.45f * std::fabs(std::sin(21 * t + 1)));
      ell(M + Vec2{1.6f * f, 0.4f}, 1.6f + 0.9f * o, 0.7f + 2 * o, dark);
      seg({M.x - 0.2f * f, M.y - 0.8f}, {M.x + 3.4f * f, M.y - 0.9f}, female ? 1.7f : 1.2f, lip);
      break;
    }
    case 2:
      mouth_line({{-0.4f, 0.5f}, {1.6f, 0.7f}, {3.4f, -1.3f}}, female ? 1.9f : 1.5f);
      disc(M + Vec2{4.4f * f, -1.0f}, 0.7f, limb_shade(to_color(look_.skin)));
      break;
    case 3: mouth_line({{-0.5f, 0.5f}, {0.9f, -0.2f}, {2.0f, 0.6f}, {3.3f, -0.1f}}, 1.3f); break;
    case 4:
      ell(M + Vec2{1.8f * f, 0.2f}, 1.7f, 1.4f, lip);
      disc(M + Vec2{1.5f * f, -0.2f}, 0.5f, Color32::rgba_premultiplied(120, 120, 120, 120));
      break;
    case 5: seg({M.x - f, M.y - 1}, {M.x + 3.5f * f, M.y - 2.5f}, 2.2f, lip); break;
    case 6: disc(M + Vec2{f, 0}, 2.2f, rgb(90, 30, 30)); break;
    case 8: {
      std::vector<Vec2> z;
      for (int i = 0; i <= 4; ++i) z.push_back(M + Vec2{(1.2f * i - 1) * f, (i % 2) ? -1.2f : 0.0f});
      open_path(std::move(z), 1.3f, lip);
      break;
    }
    case 9: mouth_line({{-1.0f, 0.8f}, {1.2f, -0.6f}, {3.5f, 0.8f}}, 1.6f); break;
    case 10: seg({M.x - 0.5f * f, M.y}, {M.x + 3.5f * f, M.y + 0.3f}, 2.0f, lip); break;
    case 11:
      disc(M + Vec2{1.5f * f, 0}, 3.2f, rgb(110, 30, 35));
      disc(M + Vec2{1.5f * f, 1.6f}, 1.6f, tongue);
      break;
    case 12:
      ell(M + Vec2{1.6f * f, 1.4f}, 2.8f, 4.4f, dark);
      ell(M + Vec2{1.6f * f, 3.6f}, 1.9f, 1.3f, tongue);
      break;
    default: mouth_line({{-0.2f, 0}, {1.4f, 0.7f}, {3.2f, -0.5f}}, female ? 1.9f : 1.4f); break;
  }
  const FacialHair fhk = look_.facial_hair;
  if (fhk == FacialHair::Moustache || fhk == FacialHair::Goatee || fhk == FacialHair::Beard) {
    const float mx = M.x + 0.6f * f, rx = 2.6f + 1.4f * (1 - q);
    ell({mx - 3 * q + 1.6f * f * (1 - q), M.y - 2.7f}, rx, 1.5f, fh);
    // The second half of the moustache appears only when the face is turned somewhat to the
    // viewer; in profile it would lie on the first.
    if (q >= 0.2f) ell({mx + 3 * q + 1.6f * f * (1 - q), M.y - 2.7f}, rx, 1.5f, fh);
  }
  // Closes the range opened in head(): face, front hair, hat, mask, eyes and glasses are enlarged
  // and swung as one.
  head_transform(head_mark_);
}

// ---- front body, weather, prop ------------------------------------------------------------------

void Fig::front_body() {
  const float f = f_, t = prm_.time;
  if (pose_.thinking > 0.5f) {
    // Painted here instead of in run() so that the raised hand lies over the finished face.
    arm(1, pose_.arm2_shoulder, pose_.arm2_elbow);
    // The finger taps for 1.2 seconds out of every 2.2, at two and a half beats a second, and
    // rests at -0.5 in between.
    const float v = std::fmod(t, 2.2f) < 1.2f ? 3 * std::max(0.0f, std::sin(5 * kPi * t)) - 0.5f : -0.5f;
    seg(w2_, {w2_.x + v * f, w2_.y - 7}, 2.4f, rgb(222, 168, 132));
  }
  if (leg_deferred()) leg(0, pose_.leg1_hip, pose_.leg1_knee, pose_.foot1_angle);
  const Vec2 D = down_, F = fwd_, H = hip_;
  if (look_.jacket_kind == JacketKind::Raincoat) {
    poly({H - D * 4 - F * 12, H - D * 4 + F * 12, H + D * 24 + F * 15, H + D * 24 - F * 15},
         to_color(look_.jacket_colour));
    seg(H + F * 10, H + D * 22 + F * 12, 3, to_color(look_.top_colour));
  }
  if (leg_deferred()) {
    const bool dress = is_dress();
    const Color32 c = dress ? to_color(look_.top_colour) : to_color(look_.bottom_colour);
    // A sideways vector of full length, unlike fwd_, so the skirt keeps its width in every view.
    // It widens from 10 to 19 on each side and hangs over the near leg painted just above.
    const Vec2 N{D.y, -D.x};
    const float tt = dress ? 8.0f : 3.0f, bb = dress ? 32.0f : 26.0f;
    poly({H - D * tt + N * 10, H - D * tt - N * 10, H + D * bb - N * 19, H + D * bb + N * 19}, c);
  }
  // The near arm comes after skirt and coat so that it passes in front of them.
  arm(0, pose_.arm1_shoulder, pose_.arm1_elbow);
  if (look_.glove) p_.circle(R(w1_), 4.4f, kWhite, Stroke{1.0f, rgb(150, 150, 150)});
}

void Fig::weather() {
  const float f = f_, t = prm_.time, hx = hc_.x, hy = hc_.y;
  const Vec2 M{hx + 7 * f, hy + 6};
  if (look_.cold_level > 0.35f) {
    // Breath starts at a cold level of 0.35 and is at full strength from 0.85. Three puffs a third
    // of a cycle apart grow, drift forward and fade, so one is always on its way.
    const float u = clamp01(2 * (look_.cold_level - 0.35f));
    const std::size_t g = mark();
    const float ks[3] = {0, 0.333333f, 0.666667f};
    for (float k : ks) {
      const float p = clamp01(frac(0.55f * t + k));
      disc(M + Vec2{(16 * p + 3) * f, -11 * p - 3 + 3 * std::sin(7 * p)}, 2 + 4.5f * p,
           fading(rgb(206, 220, 242), (1 - p) * 185 * u));
    }
    head_swing_group(g);
  }
  if (look_.heat_level > 0.45f) {
    const float u = clamp01((look_.heat_level - 0.45f) / 0.45f);
    const std::size_t g = mark();
    const float off[3] = {0, 0.37f, 0.74f}, xo[3] = {4 * f, 2 * f, 0}, fall[3] = {0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 3; ++k) {
      const float p = clamp01(frac(0.35f * t + off[k]));
      ell(hc_ + Vec2{xo[k], 14 * p * fall[k] - 7}, 1.0f, 1.7f, fading(rgb(170, 215, 245), (1 - 0.5f * p) * 230 * u));
    }
    head_swing_group(g);
    const Vec2 A = m_ * 2 - (hip_ + sh_) * 0.5f;
    // The weights are the torso curve at t = 0.62 from the hip, so the damp patch stays on the
    // body when it bends.
    const Vec2 Q = hip_ * 0.1444f + A * 0.4712f + sh_ * 0.3844f - fwd_ * 2;
    ell(Q, 4.5f, 7.0f, fading(rgb(20, 40, 80), 55 * u));
  }
  if (look_.weather_level > 0.1f) {
    const float s = std::min(look_.weather_level, 1.0f);
    const Color32 snow = rgb(246, 249, 255);
    // Height and width of the snow depend on what it rests on: hair, the crown of a close hat, or
    // the remaining, broader headwear.
    float yh = -12.5f, wh = 10.5f;
    switch (look_.hat) {
      case HatKind::None: break;
      case HatKind::Cap:
      case HatKind::Beanie:
      case HatKind::Cowboy:
      case HatKind::Beret:
      case HatKind::Bucket: yh = -17, wh = 9; break;
      default: yh = -9.5f, wh = 15; break;
    }
    const std::size_t g = mark();
    ell({hx - 1.5f * f, hy + yh}, wh * s, 2.6f + 1.4f * s, snow);
    head_swing_group(g);
    ell({sh_.x - f, sh_.y - 2.6f}, 6.5f * s, 1.5f + 0.8f * s, snow);
  }
  if (look_.shake_pulse > 0.05f) {
    const float a = 210 * look_.shake_pulse, w = frac(3.2f * t);
    for (int i = 0; i <= 8; ++i) {
      const float th = 0.3f + 0.74f * i, r = 10 + 34 * frac(0.11f * i + w);
      disc({hx + r * std::cos(th), hy + 4 + 0.75f * r * std::sin(th)}, 1.5f, fading(rgb(130, 185, 235), a));
    }
  }
  if (look_.wet_level > 0.25f) {
    const float u = clamp01((look_.wet_level - 0.25f) / 0.6f);
    const Vec2 src[5] = {{hx - 9 * f, hy + 9}, w1_ + Vec2{0, 3}, w2_ + Vec2{0, 3}, hip_ + Vec2{4 * f, 8},
                         hip_ + Vec2{-4 * f, 8}};
    for (int i = 0; i < 5; ++i) {
      // Each drip has its own speed and start, so the five do not fall together. The squared phase
      // below makes them speed up as they fall.
      const float p = clamp01(frac((0.8f + 0.13f * i) * t + 0.41f * i));
      ell(src[i] + Vec2{0, 26 * p * p}, 0.9f, 1.5f, fading(rgb(120, 180, 235), (1 - 0.6f * p) * 220 * u));
    }
    // The puddle belongs to the ground, so it is drawn only when the ground shadow is on and the
    // figure is not tilted.
    if (prm_.ground_shadow && prm_.tilt == 0) {
      const Vec2 c{cx_, y_ + 164.5f};
      ell(c, 6 + 24 * u, 1 + 3.2f * u, fading(rgb(90, 150, 215), 70 * u));
      const float p = frac(1.3f * t);
      p_.ellipse(R(c), {u * (8 + 22 * p), u * (1.5f + 3 * p)}, 0, Color32::transparent(),
                 Stroke{1.0f, fading(rgb(235, 245, 255), (1 - p) * 110 * u)});
    }
  }
}

void Fig::held_prop() {
  // Negative or unknown prop numbers draw nothing.
  if (prm_.prop < 0 || prm_.prop >= kPropCount) return;
  const float s = bt_[13] * fr_;
  auto ankle = [&](float sx, float h, float k) {
    return Vec2{hip_.x + sx, hip_.y} + Vec2{f_ * std::sin(h), std::cos(h)} * bt_[0] +
           Vec2{f_ * std::sin(h - k), std::cos(h - k)} * bt_[1];
  };
  // The values are matched to the members by position, so their order must follow the struct.
  // Joints are handed over untilted together with the rotation.
  const PropDrawContext cx{p_,
                           rot_,
                           w1_,
                           e1_,
                           w2_,
                           hip_,
                           sh_,
                           ankle(s, pose_.leg1_hip, pose_.leg1_knee),
                           ankle(-s, pose_.leg2_hip, pose_.leg2_knee),
                           f_,
                           prm_.time,
                           prm_.prop_colour};
  draw_prop(prm_.prop, cx);
}

}  // namespace

FigurePoints paint_figure_shapes(Painter& painter, const Pose& pose, const FigureParams& params, float x, float y,
                                 float width) {
  Fig fig(painter, pose, params, x, y, width);
  return fig.run();
}

FigurePoints draw_figure(Painter& painter, const Pose& pose, const FigureParams& params, float x, float y,
                         float width) {
  float h = params.look.height;
  // A NaN height counts as normal and the rest is held to 0.85..1.08. Within 0.005 of 1 the
  // scaling is skipped, since it would hardly show.
  h = std::isnan(h) ? 1.0f : std::min(std::max(h, 0.85f), 1.08f);
  if (std::fabs(h - 1) < 0.005f) return paint_figure_shapes(painter, pose, params, x, y, width);
  const std::size_t first = painter.size();
  FigurePoints pts = paint_figure_shapes(painter, pose, params, x, y, width);
  const std::size_t last = painter.size();
  const Vec2 foot{x + width / 2, y + 165};
  // Scales only the shapes this call added, about the ground point under the figure, so the soles
  // stay at 165 for every height. The returned points need the same step: with y = 0 and a height
  // of 0.9, a head at 45 moves to 57.
  painter.scale_range(first, last, foot, h);
  pts.head = foot + (pts.head - foot) * h;
  pts.hand = foot + (pts.hand - foot) * h;
  return pts;
}

}  // namespace zeppik::figure
