// Finer checks of single layers: limb strokes, arms, head, face and hair transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "figure/shapes.h"
#include "src/figure/figure.h"

namespace zeppik::figure {
namespace {

using testing::all_of;

// Draws one figure into a fresh painter and returns it, so that tests can search the shapes by
// type, size and colour. Joint positions are wanted only by some tests, so they are copied out
// when pts is given. With these fixed placement arguments the upright body is centred on x = 75,
// which the arm test relies on.
Painter paint(const Look& look, const Pose& pose, float facing, float time = 1.0f, uint8_t expression = 0,
              float flutter = 0.7f, FigurePoints* pts = nullptr) {
  Painter p;
  FigureParams fp{.look = look, .facing = facing, .time = time, .flutter = flutter, .expression = expression};
  const FigurePoints r = draw_figure(p, pose, fp, 0, 0, 150);
  if (pts) *pts = r;
  return p;
}

TEST(LimbStroke, RimOnlyForLightColours) {
  struct Case {
    Color32 c;
    bool rim;
  };
  for (Case k : {Case{Color32::rgb(255, 255, 255), true}, Case{Color32::rgb(255, 255, 0), true},
                 Case{Color32::rgb(255, 0, 0), false}, Case{Color32::rgb(128, 128, 128), false}}) {
    EXPECT_EQ(is_light(k.c), k.rim);
    Painter p;
    // The two flags choose the passes: the first asks for the rim, the second for the fill. Here
    // only the rim is asked for, so a colour that is not light leaves the painter empty.
    draw_limb_segment({p, TiltRotation{}, 1}, k.c, true, false, {0, 0}, {0, 10}, 6, 4);
    EXPECT_EQ(p.size(), k.rim ? 3u : 0u);
    if (k.rim) {
      EXPECT_EQ(p[0].as<PathShape>().fill, kLightRim);
      // The rim reaches 0.9 beyond the limb's half width at both ends: 6 / 2 + 0.9 = 3.9 and 4 / 2
      // + 0.9 = 2.9.
      EXPECT_FLOAT_EQ(p[1].as<CircleShape>().radius, 3.9f);
      EXPECT_FLOAT_EQ(p[2].as<CircleShape>().radius, 2.9f);
    }
  }
  // Not a flat 0.88 on all channels: 200 and 100 become 176 and 88, but 50 becomes 45 rather than
  // 44.
  EXPECT_EQ(limb_shade(Color32::rgb(200, 100, 50)), Color32::rgb(176, 88, 45));
  Painter none;
  draw_limb_segment({none, TiltRotation{}, 1}, Color32::rgb(255, 255, 255), false, false, {0, 0}, {5, 5}, 3, 3);
  EXPECT_EQ(none.size(), 0u);
}

TEST(LimbStroke, FillPassOrderAndZeroLength) {
  Painter p;
  const Color32 c = Color32::rgb(200, 100, 50);
  draw_limb_segment({p, TiltRotation{}, 1}, c, false, true, {0, 0}, {0, 10}, 6, 4);
  ASSERT_EQ(p.size(), 6u);
  const auto& quad = p[0].as<PathShape>();
  // Down the screen the normal is (-1, 0): the quad runs p0 - n*3, p0 + n*3, p1 + n*2, p1 - n*2.
  EXPECT_EQ(quad.points[0], (Vec2{3, 0}));
  EXPECT_EQ(quad.points[1], (Vec2{-3, 0}));
  EXPECT_EQ(quad.points[2], (Vec2{-2, 10}));
  EXPECT_EQ(p[3].as<PathShape>().fill, limb_shade(c));
  EXPECT_FLOAT_EQ(p[4].as<CircleShape>().radius, 0.17f * 6);
  Painter z;
  draw_limb_segment({z, TiltRotation{}, 1}, Color32::rgb(255, 255, 255), true, true, {4, 4}, {4, 4}, 6, 6);
  // Three rim shapes come first, then the six of the fill pass, so index 4 below is the fill's
  // first end cap with the plain radius 6 / 2.
  ASSERT_EQ(z.size(), 9u);
  // A segment without length has no direction to take a normal from. The corners must collapse
  // onto the point; a NaN from dividing by zero would fail this comparison.
  for (const Vec2& q : z[0].as<PathShape>().points) EXPECT_EQ(q, (Vec2{4, 4}));
  EXPECT_FLOAT_EQ(z[4].as<CircleShape>().radius, 3);
}

TEST(Arms, ThumbUpStaysVerticalWithTheArmRaised) {
  const Look look = default_look();
  Pose p = neutral_pose;
  p.arm1_shoulder = 2.6f;
  p.hand1_shape = 2;
  FigurePoints pts;
  const Painter painter = paint(look, p, 1, 1, 0, 0.7f, &pts);
  bool found = false;
  // The thumb is recognised by its stroke width and by running from 2.5 to 8.5 above the hand. The
  // offsets are in screen axes, so a thumb that turned with the raised arm would not match.
  for (auto* s : all_of<LineSegmentShape>(painter))
    if (s->stroke.width == 2.6f && std::fabs(s->points[0].x - pts.hand.x) < 1e-4 &&
        std::fabs(s->points[0].y - (pts.hand.y - 2.5f)) < 1e-4 && std::fabs(s->points[1].y - (pts.hand.y - 8.5f)) < 1e-4)
      found = true;
  EXPECT_TRUE(found);
}

TEST(Arms, SpreadWhenFacingTheViewer) {
  for (auto [gender, spread] : {std::pair{Gender::Male, 13.6f}, std::pair{Gender::Female, 10.0f}}) {
    Look look = default_look();
    look.gender = gender;
    Pose straight = neutral_pose;
    // With all arm angles at zero the arms hang straight down, so the sideways distance of the
    // hand is the shoulder spread alone.
    straight.arm1_shoulder = straight.arm1_elbow = straight.arm2_shoulder = straight.arm2_elbow = 0;
    FigurePoints pts;
    paint(look, straight, 0, 1, 0, 0.7f, &pts);
    // Facing the viewer the two torso halves of 22 are shortened to 0.88: 105 - 38.72 = 66.28. The
    // hand then hangs 5 + 42 lower, at 113.28, where 42 is the upper arm of 22 plus the forearm of
    // 20.
    const float shoulder_y = 105 - 2 * 22 * 0.88f;
    EXPECT_NEAR(pts.hand.x, 75 + spread, 1e-3);
    EXPECT_NEAR(pts.hand.y, shoulder_y + 5 + 42, 1e-3);
  }
}

TEST(Head, JawEarsAndNose) {
  Look look = default_look();
  const Color32 skin = to_color(look.skin);
  // Shapes carry no part names, so a part is found by skin fill and vertical radius. The result
  // points into the painter, which must outlive its use.
  auto skin_ellipses = [&](const Painter& p, float ry) {
    std::vector<const EllipseShape*> out;
    for (auto* e : all_of<EllipseShape>(p))
      if (e->fill == skin && std::fabs(e->radius.y - ry) < 1e-4) out.push_back(e);
    return out;
  };
  FigurePoints pts;
  const Painter prof = paint(look, neutral_pose, 1, 1, 0, 0.7f, &pts);
  const auto jaw = skin_ellipses(prof, 8.5f);
  ASSERT_EQ(jaw.size(), 1u);
  EXPECT_NEAR(jaw[0]->radius.x, 7.8f, 1e-4);
  const auto ears = skin_ellipses(prof, 3.2f);
  ASSERT_EQ(ears.size(), 1u);
  // In profile one ear is drawn, set slightly behind the head centre. Facing the viewer there are
  // two, 12.2 to either side and narrowed to 0.45 of the width, 2.9 to 1.305.
  EXPECT_NEAR(ears[0]->center.x, pts.head.x - 1.5f, 1e-4);
  EXPECT_NEAR(ears[0]->radius.x, 2.9f, 1e-4);
  int curves = 0;
  for (auto* s : all_of<PathShape>(prof)) curves += !s->closed && s->points.size() == 7;
  EXPECT_EQ(curves, 1);

  const Painter front = paint(look, neutral_pose, 0, 1, 0, 0.7f, &pts);
  const auto fe = skin_ellipses(front, 3.2f);
  ASSERT_EQ(fe.size(), 2u);
  EXPECT_NEAR(fe[0]->center.x, pts.head.x + 12.2f, 1e-4);
  EXPECT_NEAR(fe[1]->center.x, pts.head.x - 12.2f, 1e-4);
  EXPECT_NEAR(fe[0]->radius.x, 2.9f * 0.45f, 1e-4);
  curves = 0;
  for (auto* s : all_of<PathShape>(front)) curves += !s->closed && s->points.size() == 7;
  EXPECT_EQ(curves, 0);

  look.gender = Gender::Female;
  // The temporary painter lives until the end of this full expression, long enough for the
  // pointers to be counted.
  EXPECT_TRUE(skin_ellipses(paint(look, neutral_pose, 1), 8.0f).empty());

  // The nose turns toward red with cold and heat, at most 0.85 of the way.
  auto nose = [&](float cold, float heat) {
    Look l = default_look();
    l.cold_level = cold;
    l.heat_level = heat;
    // The painter needs a name here: a temporary inside the loop header could be gone before the
    // loop body reads its circles.
    const auto painted = paint(l, neutral_pose, 1);
    for (auto* c : all_of<CircleShape>(painted))
      if (c->radius == 2.1f) return c->fill;
    return Color32{};
  };
  // Mild levels leave the nose at the plain skin colour, so the tint starts above 0.2 for cold and
  // 0.4 for heat.
  EXPECT_EQ(nose(0.2f, 0.4f), skin);
  // Moves a channel 0.85 of the way to its target and drops the fraction: 100 toward 226 gives
  // 207. Both levels at 1 must not add up to more than that.
  const auto q = [](uint8_t c, float t) { return static_cast<uint8_t>(c + (t - c) * 0.85f); };
  EXPECT_EQ(nose(1, 1), (Color32{q(skin.r, 226), q(skin.g, 100), q(skin.b, 105), 255}));
}

TEST(Face, MoustacheLobesAndRaisedBrow) {
  Look look = default_look();
  look.facial_hair = FacialHair::Moustache;
  const Color32 fh = darken(to_color(look.hair_colour), 0.78f);
  auto lobes = [&](float f, FigurePoints& pts) {
    std::vector<const EllipseShape*> out;
    // Static so that the returned pointers stay valid after the lambda ends. The next call
    // overwrites the painter, so the front lobes must be checked before the side view is painted.
    static Painter keep;
    keep = paint(look, neutral_pose, f, 1, 0, 0.7f, &pts);
    for (auto* e : all_of<EllipseShape>(keep))
      if (e->fill == fh) out.push_back(e);
    return out;
  };
  FigurePoints pts;
  auto front = lobes(0, pts);
  ASSERT_EQ(front.size(), 2u);
  EXPECT_NEAR(front[0]->center.x, pts.head.x - 3, 1e-4);
  EXPECT_NEAR(front[1]->center.x, pts.head.x + 3, 1e-4);
  auto side = lobes(1, pts);
  // Turned sideways the two lobes merge into one, 7 + 2.2 = 9.2 ahead of the head centre and 3.3
  // below it.
  ASSERT_EQ(side.size(), 1u);
  EXPECT_NEAR(side[0]->center.x, pts.head.x + 7 + 2.2f, 1e-4);
  EXPECT_NEAR(side[0]->center.y, pts.head.y + 6 - 2.7f, 1e-4);
  EXPECT_NEAR(side[0]->radius.x, 4.0f, 1e-4);

  // Expression 2 lifts the side +1 brow by 2.2; the other stays as for expression 0.
  look.facial_hair = FacialHair::None;
  const Color32 brow = darken(to_color(look.hair_colour), 0.5f);
  auto brows = [&](uint8_t ex) {
    // Copies the points instead of keeping pointers, so the plain and raised brows can be held
    // side by side after their painters are gone.
    std::vector<std::vector<Vec2>> out;
    const auto painted = paint(look, neutral_pose, 0, 1, ex);
    for (auto* s : all_of<PathShape>(painted))
      if (!s->closed && s->points.size() == 3 && s->stroke.color == brow) out.push_back(s->points);
    return out;
  };
  const auto plain = brows(0), raised = brows(2);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(raised.size(), 2u);
  // Up is toward smaller y, so the lift is subtracted.
  EXPECT_NEAR(raised[0][2].y, plain[0][2].y - 2.2f, 1e-4);
  EXPECT_NEAR(raised[1][2].y, plain[1][2].y, 1e-4);
  EXPECT_NEAR(raised[1][0].y, plain[1][0].y + 0.1f, 1e-4);  // outer end -5.4 instead of -5.5
}

TEST(HairTransforms, GrowAndSwingWithTheHead) {
  Look look = default_look();
  look.hair_style = HairStyle::Long;
  const Color32 h = to_color(look.hair_colour);
  auto locks = [&](const Pose& p, float f, FigurePoints& pts) {
    // Shared by all calls of this lambda: a second call invalidates the pointers from the first.
    static Painter keep;
    keep = paint(look, p, f, 1, 0, 0.7f, &pts);
    std::vector<const PathShape*> out;
    for (auto* s : all_of<PathShape>(keep))
      if (s->closed && s->fill == h && s->points.size() == 6) out.push_back(s);
    return out;
  };
  FigurePoints pts;
  const auto base = locks(neutral_pose, 0, pts);
  ASSERT_EQ(base.size(), 2u);
  // Taken by value before the next call of locks repaints the painter that base points into.
  const Vec2 b0 = base[0]->points[0], hc = pts.head;
  Pose up = neutral_pose;
  up.hair_up = 0.3f;
  auto grown = locks(up, 0, pts);
  ASSERT_EQ(grown.size(), 2u);
  // The hair grows about the head centre by half of hair_up: 0.3 gives a factor of 1.15, so a
  // point 10 away moves to 11.5.
  EXPECT_NEAR(grown[0]->points[0].x, hc.x + (b0.x - hc.x) * 1.15f, 1e-3);
  EXPECT_NEAR(grown[0]->points[0].y, hc.y + (b0.y - hc.y) * 1.15f, 1e-3);
  // A value this small must leave the hair alone. Scaling by 1.0005 would move a point 10 away by
  // 0.005, far more than the tolerance.
  up.hair_up = 0.001f;
  EXPECT_NEAR(locks(up, 0, pts)[0]->points[0].x, b0.x, 1e-5);

  // Bent over by 1.3 rad or more the back mass swings by the whole head lean about the head centre.
  Pose bent = neutral_pose;
  bent.lean = 1.4f;
  Painter plain_p, bent_p;
  const Look l2 = look;
  FigureParams fp{.look = l2, .facing = 1, .time = 1};
  const FigurePoints bp = draw_figure(bent_p, bent, fp, 0, 0, 150);
  // The back mass is the closed hair-coloured path of five points; the copy keeps the last match.
  std::vector<Vec2> mass;
  for (auto* s : all_of<PathShape>(bent_p))
    if (s->closed && s->fill == h && s->points.size() == 5) mass = s->points;
  ASSERT_EQ(mass.size(), 5u);
  // Before the swing the first corner sits at (-2, -12) from the head centre. Turned by 1.4 it
  // lands at about (11.49, -4.01), in front of the face instead of above it.
  const Vec2 want0 = Vec2{bp.head.x - 2, bp.head.y - 12} - bp.head;
  const float a = 1.4f;
  EXPECT_NEAR(mass[0].x, bp.head.x + want0.x * std::cos(a) - want0.y * std::sin(a), 1e-3);
  EXPECT_NEAR(mass[0].y, bp.head.y + want0.x * std::sin(a) + want0.y * std::cos(a), 1e-3);
  (void)plain_p;
}

TEST(NeckLayers, ScarfTailsTrailWithFlutter) {
  Look look = default_look();
  look.scarf = look_colour(0xcd2d32);
  const Color32 s = to_color(*look.scarf);
  Pose upright = neutral_pose;
  upright.chest = 0;
  // Both rows fit back = 6 + 10 * flutter and drop = 10 - 6 * flutter, so a stronger flutter pulls
  // the tail out and lifts it: 0.15 gives 7.5 and 9.1.
  for (auto [flutter, back, drop] : {std::tuple{1.0f, 16.0f, 4.0f}, std::tuple{0.15f, 7.5f, 9.1f}}) {
    const Painter p = paint(look, upright, 1, 0, 0, flutter);
    std::vector<const LineSegmentShape*> segs;
    for (auto* l : all_of<LineSegmentShape>(p))
      if (l->stroke.color == s) segs.push_back(l);
    ASSERT_EQ(segs.size(), 2u);  // band and first tail
    const Vec2 band_end = segs[0]->points[0];
    EXPECT_NEAR(segs[1]->points[1].x, band_end.x - back, 1e-3);
    EXPECT_NEAR(segs[1]->points[1].y, band_end.y + drop, 1e-3);  // time 0: no sway
  }
}

TEST(Overlays, JacketsAndOveralls) {
  Look look = default_look();
  // The helpers in this test change the shared look, so a setting stays in force for later checks
  // until it is overwritten.
  auto strip = [&](JacketKind k) {
    look.jacket_kind = k;
    look.jacket_colour = kJacketDefaultColours[static_cast<int>(k)];
    const auto painted = paint(look, neutral_pose, 0);
    for (auto* l : all_of<LineSegmentShape>(painted))
      if (l->stroke.width == 3.5f) return l->stroke.color;
    return Color32{};
  };
  EXPECT_EQ(strip(JacketKind::Blazer), Color32::rgb(0xF5, 0xF5, 0xF5));
  EXPECT_EQ(strip(JacketKind::Denim), to_color(look.top_colour));
  // Facing the viewer the jacket body is one wide stroke: 1.5 wider than the torso, 7 for the puffer.
  auto body_width = [&](JacketKind k) {
    look.jacket_kind = k;
    // The body is the first line found in this colour, so the colour must differ from those of the
    // other layers.
    look.jacket_colour = look_colour(0x123456);
    const auto painted = paint(look, neutral_pose, 0);
    for (auto* l : all_of<LineSegmentShape>(painted))
      if (l->stroke.color == to_color(look.jacket_colour)) return l->stroke.width;
    return 0.0f;
  };
  EXPECT_NEAR(body_width(JacketKind::Leather), 1.3f * 20 + 1.5f, 1e-4);
  EXPECT_NEAR(body_width(JacketKind::Puffer), 1.3f * 20 + 7, 1e-4);
  // Clears the puffer left behind by body_width before the overalls are checked.
  look.jacket_kind = JacketKind::None;
  look.bottom_kind = BottomKind::Overalls;
  look.bottom_colour = look_colour(0x3ca050);
  auto buttons = [&]() {
    int n = 0;
    const auto painted = paint(look, neutral_pose, 1);
    for (auto* c : all_of<CircleShape>(painted)) n += c->fill == Color32::rgb(0xE6, 0xC8, 0x5A);
    return n;
  };
  EXPECT_EQ(buttons(), 1);
  // A dress on top suppresses the overalls' button even though the bottom kind is still set.
  look.top_kind = TopKind::Dress;
  EXPECT_EQ(buttons(), 0);
}

TEST(LayerTransforms, OnlyTheRecordedRangeMoves) {
  Painter p;
  p.circle_filled({10, 0}, 2, Color32::rgb(1, 2, 3));
  p.circle_filled({10, 0}, 2, Color32::rgb(1, 2, 3));
  // The range is half open and the last two arguments are the cosine and sine of the angle: 0 and
  // 1 take (10, 0) to (0, 10).
  rotate_layer_shapes(p, 1, 5, {0, 0}, 0, 1);  // a quarter turn; indices past the end are skipped
  EXPECT_EQ(p[0].as<CircleShape>().center, (Vec2{10, 0}));
  EXPECT_NEAR(p[1].as<CircleShape>().center.x, 0, 1e-5);
  EXPECT_NEAR(p[1].as<CircleShape>().center.y, 10, 1e-5);
  scale_layer_shapes(p, 0, 1, {0, 0}, 2);
  EXPECT_EQ(p[0].as<CircleShape>().center, (Vec2{20, 0}));
  // Scaling applies to sizes as well as positions, so the radius doubles from 2 to 4.
  EXPECT_EQ(p[0].as<CircleShape>().radius, 4);
}

}  // namespace
}  // namespace zeppik::figure
