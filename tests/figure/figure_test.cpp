/*
 * Draws whole figures into a Painter and inspects the recorded shapes, rather than pixels. The
 * draw helper fills in neutral arguments, runs draw_figure and returns the shape list together
 * with the reported head and hand points. The tests then pick shapes out by type, exact colour,
 * point count, stroke width or radius, and compare positions, counts or painting order. Changing a
 * colour or the number of points in an outline can therefore break a test whose subject is
 * something else.
 */
#include "src/figure/figure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "figure/shapes.h"
#include "src/figure/props.h"
#include "src/figure/rest_cycle.h"

namespace zeppik::figure {
namespace {

using testing::all_of;
using testing::describe_all;

constexpr float kPi = 3.14159265358979f;

// Keeps the painted shapes beside the points draw_figure returned, so that a test can measure
// shapes relative to the head.
struct Drawn {
  Painter p;
  FigurePoints pts;
};

// The defaults give a right-facing profile with no tilt and no ground shadow, and a prop index of
// -1 that serves as the baseline without a prop. The default time of 1.0 falls outside a blink, so
// eye tests can rely on open eyes.
Drawn draw(const Look& look, Pose pose = neutral_pose, float facing = 1, float time = 1.0f, float tilt = 0,
           int32_t prop = -1, uint8_t shadow = 0, uint8_t expression = 0, float flutter = 0.7f) {
  Drawn d;
  FigureParams fp{.look = look, .prop = prop, .facing = facing, .time = time, .tilt = tilt, .flutter = flutter,
                  .ground_shadow = shadow, .expression = expression};
  // Origin (0, 0) and size 150 fix the coordinates used throughout: the figure is centred on x =
  // 75, the neutral hip is at y = 105 and the foot point at y = 165, with y growing downwards.
  d.pts = draw_figure(d.p, pose, fp, 0, 0, 150);
  return d;
}

void expect_near(Vec2 a, Vec2 b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// The pointers refer to shapes held by p, so the Drawn that owns the painter must outlive the
// result. Matches stay in painting order, which lets tests index the first or second one.
std::vector<const CircleShape*> circles_coloured(const Painter& p, Color32 c) {
  std::vector<const CircleShape*> out;
  for (auto* s : all_of<CircleShape>(p))
    if (s->fill == c) out.push_back(s);
  return out;
}
// Considers closed paths only. An npts of 0 accepts outlines of whatever size; another value
// separates parts that share a colour, such as hair locks of 5 and 6 points.
std::vector<const PathShape*> polys_coloured(const Painter& p, Color32 c, std::size_t npts = 0) {
  std::vector<const PathShape*> out;
  for (auto* s : all_of<PathShape>(p))
    if (s->closed && s->fill == c && (npts == 0 || s->points.size() == npts)) out.push_back(s);
  return out;
}

TEST(FigureFrame, NeutralPoseReturnsHeadAndNearWrist) {
  const Look look = default_look();
  const Drawn r = draw(look);
  expect_near(r.pts.head, {78.5f, 42.5f});
  expect_near(r.pts.hand, {86.98f, 101.31f});
  // Facing left mirrors about x = 75: the head goes from 78.5 to 71.5 and the hand from 86.98 to
  // 63.02.
  const Drawn l = draw(look, neutral_pose, -1);
  expect_near(l.pts.head, {71.5f, 42.5f});
  expect_near(l.pts.hand, {63.02f, 101.31f});
  // Facing the viewer the torso is 12 % shorter.
  const Drawn f = draw(look, neutral_pose, 0);
  // In profile the full torso of 44 gives 105 - 44 - 18.5 = 42.5. Here it is 38.72, so the head
  // drops to 47.78, and with no lean to either side x returns to 75.
  expect_near(f.pts.head, {75, 105 - 2 * 22 * 0.88f - 18.5f});
}

TEST(FigureFrame, HeightScalesAboutTheFootPoint) {
  Look look = default_look();
  const Drawn base = draw(look);
  // A height this close to 1 must change nothing, while 1.006 below is applied, so the cut-off
  // lies between the two.
  look.height = 1.004f;
  EXPECT_EQ(describe_all(draw(look).p), describe_all(base.p));
  const Vec2 foot{75, 165};
  struct Case {
    float height, applied;
  };
  // Heights are limited to 0.85 through 1.08, so 2.0 acts as 1.08. For that case the head's y
  // becomes 165 - 122.5 * 1.08 = 32.7.
  for (Case c : {Case{1.006f, 1.006f}, Case{1.08f, 1.08f}, Case{2.0f, 1.08f}, Case{0.5f, 0.85f}}) {
    look.height = c.height;
    const Drawn s = draw(look);
    ASSERT_EQ(s.p.size(), base.p.size());
    expect_near(s.pts.head, foot + (base.pts.head - foot) * c.applied, 1e-3f);
    expect_near(s.pts.hand, foot + (base.pts.hand - foot) * c.applied, 1e-3f);
    for (std::size_t i = 0; i < s.p.size(); ++i) {
      // Circles stand in for the other shapes here because they show both effects at once: the
      // centre moves towards or away from the foot point and the radius scales by the same factor.
      if (!s.p[i].is<CircleShape>()) continue;
      const auto& a = base.p[i].as<CircleShape>();
      const auto& b = s.p[i].as<CircleShape>();
      expect_near(b.center, foot + (a.center - foot) * c.applied, 1e-3f);
      EXPECT_NEAR(b.radius, a.radius * c.applied, 1e-4);
    }
  }
}

// Every painted point of a busy figure turns with the tilt; the ground shadow stays put.
TEST(FigureFrame, TiltTurnsEveryPointAboutThePivot) {
  // The outfit is piled up so that the figure contains many kinds of shape. A new part that
  // forgets the tilt is caught here only if this look, prop 9 or the neutral pose makes it appear.
  Look look = default_look();
  look.hat = HatKind::Wizard;
  look.glasses = true;
  look.cape = look_colour(0xcd2d32);
  look.backpack = look_colour(0x3ca050);
  look.scarf = look_colour(0xf0c832);
  look.hair_style = HairStyle::Ponytail;
  look.top_colour = look_colour(0xf0f0f0);  // light: rims and rim meshes too
  const float tilt = kPi / 2;
  const Drawn flat = draw(look, neutral_pose, 1, 1, 0, 9, 1);
  const Drawn turned = draw(look, neutral_pose, 1, 1, tilt, 9, 1);
  ASSERT_EQ(flat.p.size(), turned.p.size());
  // The pivot is (75, 100), near the hip, and not the foot point that height scaling uses.
  const TiltRotation rot = TiltRotation::make({75, 100}, tilt);
  expect_near(turned.pts.head, rot(flat.pts.head));
  expect_near(turned.pts.hand, rot(flat.pts.hand));
  // With the shadow switched on, it is the first shape painted. It must keep its centre under the
  // tilt, so it is compared without the rotation and the loop below starts at 1.
  ASSERT_TRUE(flat.p[0].is<EllipseShape>());
  expect_near(turned.p[0].as<EllipseShape>().center, flat.p[0].as<EllipseShape>().center);
  // Shapes are paired by index, which works because tilting changes neither their number nor their
  // order. Positions alone are compared; radii, colours and stroke widths are not.
  for (std::size_t i = 1; i < flat.p.size(); ++i) {
    const Shape& a = flat.p[i];
    const Shape& b = turned.p[i];
    if (a.is<CircleShape>()) expect_near(b.as<CircleShape>().center, rot(a.as<CircleShape>().center));
    if (a.is<EllipseShape>()) expect_near(b.as<EllipseShape>().center, rot(a.as<EllipseShape>().center));
    if (a.is<LineSegmentShape>())
      for (int k = 0; k < 2; ++k) expect_near(b.as<LineSegmentShape>().points[k], rot(a.as<LineSegmentShape>().points[k]));
    if (a.is<PathShape>())
      for (std::size_t k = 0; k < a.as<PathShape>().points.size(); ++k)
        expect_near(b.as<PathShape>().points[k], rot(a.as<PathShape>().points[k]));
    if (a.is<MeshShape>())
      for (std::size_t k = 0; k < a.as<MeshShape>().mesh->vertices.size(); ++k)
        expect_near(b.as<MeshShape>().mesh->vertices[k].pos, rot(a.as<MeshShape>().mesh->vertices[k].pos));
  }
}

TEST(FigureLayers, GroundShadow) {
  const Look look = default_look();
  struct Case {
    float hip_y, tilt;
    Vec2 radii;
    uint8_t alpha;
  };
  // The hip at 85 is 20 above its neutral 105, so the factor is 1 - 20 / 45 = 0.556 and the radii
  // shrink to about 14.4 by 3.29.
  const float lifted = 1 - 20.0f / 45;
  // At hip 60 the same formula would reach 0, but the radii stop shrinking at a factor of 0.55.
  // The tilted case keeps the full shadow although its hip is raised to 85.
  for (Case c : {Case{105, 0, {26, 4}, 60}, Case{85, 0, {26 * lifted, 4 * (0.4f * lifted + 0.6f)}, 25},
                 Case{60, 0, {26 * 0.55f, 4 * (0.4f * 0.55f + 0.6f)}, 24}, Case{85, 0.3f, {26, 4}, 60}}) {
    Pose pose = neutral_pose;
    pose.hip_y = c.hip_y;
    const Drawn d = draw(look, pose, 1, 1, c.tilt, -1, 1);
    ASSERT_TRUE(d.p[0].is<EllipseShape>());
    const auto& e = d.p[0].as<EllipseShape>();
    expect_near(e.center, {75, 164});
    expect_near(e.radius, c.radii, 1e-3f);
    EXPECT_EQ(e.fill, Color32::rgba_premultiplied(0, 0, 0, c.alpha)) << c.hip_y;
    // Turning the shadow off must remove exactly one shape and leave the count otherwise
    // unchanged.
    EXPECT_EQ(draw(look, pose, 1, 1, c.tilt, -1, 0).p.size() + 1, d.p.size());
  }
}

TEST(FigureLayers, FrontViewShoesAreTwoEllipsesEachSide) {
  const Look look = default_look();
  const Drawn d = draw(look, neutral_pose, 0);
  std::vector<std::string> shoes;
  // The height limit isolates the shoes. The ground shadow is also an ellipse below 160, so this
  // relies on draw leaving it off by default.
  for (auto* e : all_of<EllipseShape>(d.p))
    if (e->center.y > 160) shoes.push_back(testing::describe(Shape(*e)));
  // The shoes sit 7.8 either side of x = 75. The left one is painted first and in darker colours,
  // and for both the shoe body comes before the pale strip beneath it.
  const std::vector<std::string> want = {
      "ellipse (67.2,164)(5.4,4.2)#22,22,22,255", "ellipse (67.2,167)(5,1.6)#178,178,181,255",
      "ellipse (82.8,164)(5.4,4.2)#30,30,30,255", "ellipse (82.8,167)(5,1.6)#238,238,242,255"};
  EXPECT_EQ(shoes, want);
  // In profile no shoe ellipses: the strokes follow the foot angle.
  int low = 0;
  // The result is kept in a variable because the loop reads pointers into its painter, and a
  // temporary would be destroyed before the loop body ran.
  const auto painted = draw(look);
  for (auto* e : all_of<EllipseShape>(painted.p)) low += e->center.y > 160;
  EXPECT_EQ(low, 0);
}

TEST(FigureLayers, HeadRangeStartsWithTheRimDisc) {
  const Look look = default_look();
  const Drawn d = draw(look);
  const Color32 rim{212, 170, 142, 255};
  std::size_t i = 0;
  // Radius 13 identifies the rim disc. The exact comparison works because the default look is
  // drawn unscaled.
  for (; i < d.p.size(); ++i)
    if (d.p[i].is<CircleShape>() && d.p[i].as<CircleShape>().radius == 13) break;
  ASSERT_LT(i, d.p.size());
  EXPECT_TRUE(d.p[i - 1].is<NoopShape>());
  EXPECT_EQ(d.p[i].as<CircleShape>().fill, rim);
  expect_near(d.p[i].as<CircleShape>().center, d.pts.head);
  const auto& disc = d.p[i + 1].as<CircleShape>();
  EXPECT_EQ(disc.radius, 12);
  // The smaller disc is shifted by (1, -1), so it touches the rim's edge at the right and top and
  // leaves 2 units of rim showing at the left and bottom.
  expect_near(disc.center, d.pts.head + Vec2{1, -1});
  EXPECT_EQ(disc.fill, to_color(look.skin));
}

TEST(FigureLayers, TorsoFormFollowsTurnAndOutfit) {
  Look look = default_look();
  auto meshes = [](const Drawn& d) { return all_of<MeshShape>(d.p).size(); };
  // The belt is recognised by its stroke colour alone, so no other line in these outfits may use
  // the same brown.
  auto belts = [](const Drawn& d) {
    int n = 0;
    for (auto* s : all_of<LineSegmentShape>(d.p)) n += s->stroke.color == Color32::rgb(0x52, 0x3C, 0x2D);
    return n;
  };
  EXPECT_EQ(meshes(draw(look)), 2u);  // profile: fill and shade strips (dark shirt: no rim)
  EXPECT_EQ(belts(draw(look)), 0);
  EXPECT_EQ(meshes(draw(look, neutral_pose, 0.3f)), 0u);  // front view: flat torso with a belt
  EXPECT_EQ(belts(draw(look, neutral_pose, 0.3f)), 1);
  look.top_colour = look_colour(0xf0f0f0);
  EXPECT_EQ(meshes(draw(look)), 3u);  // a light shirt adds the rim strip
  look.jacket_kind = JacketKind::Leather;
  look.jacket_colour = look_colour(0x232328);
  EXPECT_EQ(meshes(draw(look)), 2u);  // covered torso as strokes, the jacket as the profile shape
  EXPECT_EQ(meshes(draw(look, neutral_pose, 0)), 0u);
}

TEST(FigureLayers, CollarOnlyOnPlainCollaredTops) {
  Look look = default_look();
  auto open_paths = [](const Drawn& d, Color32 c) {
    int n = 0;
    // The collar is an open path of 9 points. It is painted as two strokes, one in the shirt
    // colour and one in its limb shade, and the checks below look for one of each.
    for (auto* s : all_of<PathShape>(d.p)) n += !s->closed && s->points.size() == 9 && s->stroke.color == c;
    return n;
  };
  const Color32 top = to_color(look.top_colour);
  look.top_kind = TopKind::LongSleeve;
  EXPECT_EQ(open_paths(draw(look, neutral_pose, 0), top), 1);
  EXPECT_EQ(open_paths(draw(look, neutral_pose, 0), limb_shade(top)), 1);
  for (TopKind k : {TopKind::Tank, TopKind::Hoodie, TopKind::Dress}) {
    look.top_kind = k;
    EXPECT_EQ(open_paths(draw(look, neutral_pose, 0), top), 0) << int(k);
  }
  look.top_kind = TopKind::TShirt;
  // A scarf takes the collar's place, even on a T-shirt, which is otherwise a plain top.
  look.scarf = look_colour(0xcd2d32);
  EXPECT_EQ(open_paths(draw(look, neutral_pose, 0), top), 0);
}

TEST(FigureLayers, CapeHangsOrStreams) {
  Look look = default_look();
  look.cape = look_colour(0xcd2d32);
  const Color32 c = to_color(*look.cape);
  // Shoulder (77, 61), hip (75, 105): d = (-2, 44).
  struct Case {
    float flutter;
    Vec2 p3;
  };
  // At rest the cape sways on the figure cycle's 6th harmonic (about 9.4 radians a second), here at time 1.
  const float swing = std::clamp(1.3f * 0.4f * std::sin(figure_harmonic(6) * 1.0f), -6.0f, 6.0f);
  // At flutter 0 the hem is d scaled by 1.05, or (-2.1, 46.2), moved 16 further back, which gives
  // (58.9, 107.2). At flutter 1 it streams 48 behind the shoulder. The swing peaks at 1.3 * 0.4 =
  // 0.52, so its limits of 6 do not act here.
  for (Case k : {Case{0, Vec2{77 - 2.1f - 16, 61 + 46.2f}}, Case{1, Vec2{77 - 48, 61 + 10 + swing}}}) {
    const Drawn d = draw(look, neutral_pose, 1, 1, 0, -1, 0, 0, k.flutter);
    const auto capes = polys_coloured(d.p, c, 6);
    ASSERT_EQ(capes.size(), 1u);
    expect_near(capes[0]->points[3], k.p3, 1e-3f);
    // The last point stays at the hip whatever the flutter.
    expect_near(capes[0]->points[5], {75, 105});
  }
}

TEST(FigureLayers, EyesFollowTheTurnAndBlink) {
  Look look = default_look();
  const Color32 white = Color32::rgb(255, 255, 255);
  // Front view: two eyes at hx ± 4.07.
  const Drawn front = draw(look, neutral_pose, 0, 1.0f);
  const Vec2 h = front.pts.head;
  // An eye sits 0.6 radians to each side of the face's centre line on a radius of 7.2, and shrinks
  // as it turns away. Here k is about 0.948, so the white's radius is about 3.13; matching that
  // radius separates it from other white circles.
  const float k = 0.7f + 0.3f * std::cos(0.6f);
  std::vector<Vec2> whites;
  for (auto* c : circles_coloured(front.p, white))
    if (std::fabs(c->radius - 3.3f * k) < 1e-4) whites.push_back(c->center);
  ASSERT_EQ(whites.size(), 2u);
  expect_near(whites[0], {h.x + 7.2f * std::sin(0.6f), h.y - 1});
  expect_near(whites[1], {h.x - 7.2f * std::sin(0.6f), h.y - 1});
  // Profile: one eye, 5.94 ahead.
  const Drawn side = draw(look, neutral_pose, 1, 1.0f);
  whites.clear();
  // In profile the visible eye is at a quarter turn less 0.6 radians, so it lies 7.2 * cos(0.6) =
  // 5.94 ahead and its scale falls to about 0.869.
  const float kp = 0.7f + 0.3f * std::cos(kPi / 2 - 0.6f);
  for (auto* c : circles_coloured(side.p, white))
    if (std::fabs(c->radius - 3.3f * kp) < 1e-4) whites.push_back(c->center);
  ASSERT_EQ(whites.size(), 1u);
  EXPECT_NEAR(whites[0].x, side.pts.head.x + 5.94f, 0.01);
  // Blink at 0.05 s and at 3.75 s, open at 0.13 s; eyes_closed above 0.5 closes them.
  auto closed_lines = [&](const Drawn& d) {
    int n = 0;
    for (auto* s : all_of<LineSegmentShape>(d.p))
      n += s->stroke.width == 1.5f && s->stroke.color == Color32::rgb(0, 0, 0);
    return n;
  };
  EXPECT_EQ(closed_lines(draw(look, neutral_pose, 0, 0.05f)), 2);
  EXPECT_EQ(closed_lines(draw(look, neutral_pose, 0, 0.13f)), 0);
  EXPECT_EQ(closed_lines(draw(look, neutral_pose, 0, 3.75f)), 2);
  Pose shut = neutral_pose;
  // At time 1.0 no blink is due, so the pose alone has to close the eyes. Dot eyes show that the
  // closed form replaces this shape too.
  shut.eyes_closed = 0.6f;
  look.eyes = EyeShape::Dot;
  EXPECT_EQ(closed_lines(draw(look, shut, 0, 1.0f)), 2);
}

TEST(FigureLayers, LashesAndBrowsByExpression) {
  Look look = default_look();
  look.gender = Gender::Female;
  auto count = [](const Drawn& d, float width, Color32 c) {
    int n = 0;
    for (auto* s : all_of<LineSegmentShape>(d.p)) n += s->stroke.width == width && s->stroke.color == c;
    return n;
  };
  const Color32 black = Color32::rgb(0, 0, 0);
  const Color32 brow = darken(to_color(look.hair_colour), 0.5f);
  auto brows = [&](const Drawn& d) {
    int n = 0;
    for (auto* s : all_of<PathShape>(d.p)) n += !s->closed && s->points.size() == 3 && s->stroke.color == brow;
    return n;
  };
  struct Case {
    uint8_t expression;
    int lashes, brows;
  };
  // Expression 7 drops lashes and brows together, while 8 and 10 lose just the brows.
  for (Case c : {Case{0, 4, 2}, Case{5, 4, 2}, Case{12, 4, 2}, Case{7, 0, 0}, Case{8, 4, 0}, Case{10, 4, 0}}) {
    const Drawn d = draw(look, neutral_pose, 0, 1.0f, 0, -1, 0, c.expression);
    EXPECT_EQ(count(d, 1.1f, black), c.lashes) << int(c.expression);
    EXPECT_EQ(brows(d), c.brows) << int(c.expression);
  }
}

TEST(FigureLayers, MaskAndGlassesFrontView) {
  Look look = default_look();
  look.mask = true;
  look.glasses = true;
  look.specs = true;
  const Drawn d = draw(look, neutral_pose, 0, 1.0f);
  const Vec2 h = d.pts.head;
  const auto openings = circles_coloured(d.p, Color32::rgb(255, 255, 255));
  bool found = false;
  // The eye whites may share the opening's colour, so radius 3 and a centre on the head's midline,
  // 1 above its centre, are needed to tell it apart.
  for (auto* c : openings) found |= c->radius == 3 && std::fabs(c->center.x - h.x) < 1e-4 && std::fabs(c->center.y - (h.y - 1)) < 1e-4;
  EXPECT_TRUE(found);
  // Sunglasses win over glasses: two dark lenses, no tinted rings.
  const auto lenses = polys_coloured(d.p, Color32::rgb(20, 20, 25), 4);
  ASSERT_EQ(lenses.size(), 2u);
  // The lens half-width narrows with the eye's angle: 4.6 * 0.921 is about 4.24, so the first
  // corner lies about 0.17 to the left of the head's centre.
  const float w = 4.6f * (0.55f + 0.45f * std::cos(0.6f));
  EXPECT_NEAR(lenses[0]->points[0].x, h.x + 4.0655f - w, 1e-3);
  EXPECT_TRUE(circles_coloured(d.p, Color32::rgba_premultiplied(39, 45, 50, 50)).empty());
}

// The hair morphs between its profile and front forms; facing left mirrors facing right.
TEST(FigureHair, TurnBlendingAtFacingsMinusOneZeroOne) {
  Look look = default_look();  // Male, Short
  const Color32 stubble{107, 77, 58, 255};
  // Collects the 4-point sideburn outlines relative to the head, because the head itself moves
  // with the facing and would hide the mirroring.
  auto burns = [&](float f) {
    const Drawn d = draw(look, neutral_pose, f);
    std::vector<std::vector<Vec2>> out;
    for (auto* p : polys_coloured(d.p, stubble, 4)) {
      std::vector<Vec2> rel;
      for (Vec2 q : p->points) rel.push_back(q - d.pts.head);
      out.push_back(rel);
    }
    return out;
  };
  const auto front = burns(0);
  ASSERT_EQ(front.size(), 2u);
  expect_near(front[0][0], {10.8f, -7});
  expect_near(front[0][1], {12.8f, -7});
  expect_near(front[1][0], {-10.8f, -7});
  expect_near(front[1][2], {-12.6f, -2.5f});
  const auto right = burns(1), left = burns(-1);
  ASSERT_EQ(right.size(), 2u);
  ASSERT_EQ(left.size(), 2u);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 4; ++i) {
      expect_near(right[s][i], right[0][i]);  // both coincide in profile
      expect_near(left[s][i], {-right[s][i].x, right[s][i].y});
    }
  expect_near(right[0][0], {1.2f, -7});
  // The nape appears only beyond |facing| 0.75.
  EXPECT_EQ(polys_coloured(draw(look, neutral_pose, 0.75f).p, stubble, 15).size(), 0u);
  // The nape is the 15-point outline in the stubble colour; at exactly 0.75 it is still absent.
  EXPECT_EQ(polys_coloured(draw(look, neutral_pose, 0.8f).p, stubble, 15).size(), 1u);

  // The bob: both side locks seen from the front, only the back lock in profile.
  look.hair_style = HairStyle::Bob;
  const Color32 h = to_color(look.hair_colour);
  EXPECT_EQ(polys_coloured(draw(look, neutral_pose, 0).p, h, 5).size(), 2u);
  const Drawn prof = draw(look, neutral_pose, 1);
  const auto locks = polys_coloured(prof.p, h, 5);
  // The two 5-point locks of the front view become one in profile, placed at and behind the head's
  // centre.
  ASSERT_EQ(locks.size(), 1u);
  expect_near(locks[0]->points[0] - prof.pts.head, {-2, -12});
  expect_near(locks[0]->points[4] - prof.pts.head, {-3.5f, 10.6f});

  // Long hair: two front locks facing the viewer, one mass behind the head from frontness 0.5 down.
  look.hair_style = HairStyle::Long;
  // The point count tells the forms apart: front locks have 6 points and the mass behind the head
  // has 5. The change falls after facing 0.4 and no later than 0.5.
  EXPECT_EQ(polys_coloured(draw(look, neutral_pose, 0.4f).p, h, 6).size(), 2u);
  EXPECT_EQ(polys_coloured(draw(look, neutral_pose, 0.5f).p, h, 5).size(), 1u);
}

TEST(FigureHair, HairUpTurnsSpikyAndDropsTheHat) {
  Look look = default_look();
  look.hat = HatKind::Fedora;
  Pose fright = neutral_pose;
  // A hair_up of 0.6 is enough to swap the long hair for five triangular spikes, which leave no
  // room for the fedora. A bald head has no hair to raise, so its hat stays on.
  fright.hair_up = 0.6f;
  const Color32 felt = Color32::rgb(0x26, 0x22, 0x28);
  look.hair_style = HairStyle::Long;
  const Drawn spiky = draw(look, fright);
  EXPECT_TRUE(polys_coloured(spiky.p, felt).empty());
  EXPECT_EQ(polys_coloured(spiky.p, to_color(look.hair_colour), 3).size(), 5u);
  look.hair_style = HairStyle::Bald;
  EXPECT_FALSE(polys_coloured(draw(look, fright).p, felt).empty());
}

TEST(FigureWeather, MarksAppearWithTheirValues) {
  const Look dry = default_look();
  const std::size_t base = draw(dry, neutral_pose, 1, 1, 0, -1, 1).p.size();
  Look w = dry;
  // These values are the exact thresholds, and an effect has to start strictly above its own, so
  // the shape count must equal that of the dry figure.
  w.cold_level = 0.35f;
  w.weather_level = 0.05f;
  w.shake_pulse = 0.05f;
  w.wet_level = 0.25f;
  w.heat_level = 0.45f;
  EXPECT_EQ(draw(w, neutral_pose, 1, 1, 0, -1, 1).p.size(), base);  // all at their thresholds: nothing

  // Snow under a cap: 17 above the head centre, 9 wide each side; capped at size 1.
  Look snow = dry;
  snow.hat = HatKind::Cap;
  // The level of 2 must give the same 9 by 4 cap as full size, since the snow stops growing at 1.
  snow.weather_level = 2;
  const Drawn s = draw(snow);
  std::vector<const EllipseShape*> caps;
  for (auto* e : all_of<EllipseShape>(s.p))
    if (e->fill == Color32::rgb(246, 249, 255)) caps.push_back(e);
  ASSERT_EQ(caps.size(), 2u);
  expect_near(caps[0]->center, s.pts.head + Vec2{-1.5f, -17});
  expect_near(caps[0]->radius, {9, 4});
  snow.hat = HatKind::None;
  snow.weather_level = 0.5f;
  const Drawn bare = draw(snow);
  for (auto* e : all_of<EllipseShape>(bare.p))
    if (e->fill == Color32::rgb(246, 249, 255)) {
      // Without a hat the snow sits lower, at 12.5 above the head's centre. At level 0.5 the radii
      // are 5.25 and 3.3.
      expect_near(e->center, bare.pts.head + Vec2{-1.5f, -12.5f});
      expect_near(e->radius, {10.5f * 0.5f, 2.6f + 0.7f});
      break;
    }

  // Frosty breath at full strength: three puffs with fading alpha.
  Look cold = dry;
  cold.cold_level = 0.9f;
  const float t = 0.4f;
  const Drawn c = draw(cold, neutral_pose, 1, t);
  int puffs = 0;
  for (float k : {0.0f, 0.333333f, 0.666667f}) {
    // Puffs are a third of a cycle apart, and taking the fraction restarts one that has completed
    // its cycle. At t = 0.4 the first has p = 0.22, radius 2.99 and alpha 144; a later phase is
    // larger and fainter.
    float p = 0.55f * t + k;
    p -= std::floor(p);
    const Color32 want = with_alpha(Color32::rgb(206, 220, 242), static_cast<uint8_t>((1 - p) * 185));
    for (auto* d : circles_coloured(c.p, want))
      if (std::fabs(d->radius - (2 + 4.5f * p)) < 1e-3) ++puffs;
  }
  EXPECT_EQ(puffs, 3);

  // Wet: drips fall whether tilted or not; the puddle only on the ground, untilted.
  Look wet = dry;
  wet.wet_level = 1;
  const std::size_t wet_flat = draw(wet, neutral_pose, 1, 1, 0, -1, 1).p.size();
  const std::size_t wet_tilted = draw(wet, neutral_pose, 1, 1, 0.2f, -1, 1).p.size();
  // The drips account for 5 extra shapes in both draws. The other 2 belong to the puddle, which is
  // missing once the figure tilts.
  EXPECT_EQ(wet_flat, base + 7);
  EXPECT_EQ(wet_tilted, base + 5);
}

TEST(FigureProps, ForcedHandShapesAndThePropOnTop) {
  const Look look = default_look();
  struct Case {
    int32_t prop;
    uint8_t hand1, hand2;
  };
  // Prop 9 closes the first hand, 6 closes both and 11 leaves both open.
  for (Case c : {Case{9, 1, 0}, Case{11, 0, 0}, Case{6, 1, 1}}) {
    const Drawn with = draw(look, neutral_pose, 1, 1, 0, c.prop);
    Pose posed = neutral_pose;
    posed.hand1_shape = c.hand1;
    posed.hand2_shape = c.hand2;
    const Drawn without = draw(look, posed);
    ASSERT_GT(with.p.size(), without.p.size()) << c.prop;
    // The figure holding a prop must begin with exactly the shapes of the same figure posed with
    // those hands. Whatever the prop adds therefore comes after them and is painted on top.
    EXPECT_EQ(describe_all(with.p, 0, without.p.size()), describe_all(without.p)) << c.prop;
  }
  // A fist hand differs from the open hand.
  Pose fist = neutral_pose;
  fist.hand1_shape = 1;
  EXPECT_NE(describe_all(draw(look, fist).p), describe_all(draw(look).p));
}

TEST(FigureFrontLayer, ThinkingArmTapsOnlyAboveOneHalf) {
  const Look look = default_look();
  // Returns the horizontal reach of the first line in the finger colour, or -100 if there is none.
  // That value lies far from the real results of 2.5 and -0.5, so a missing finger cannot pass for
  // a tap position.
  auto finger = [&](float thinking, float time) {
    Pose p = neutral_pose;
    p.thinking = thinking;
    const Drawn d = draw(look, p, 1, time);
    for (auto* s : all_of<LineSegmentShape>(d.p))
      if (s->stroke.color == Color32::rgb(222, 168, 132)) return s->points[1].x - s->points[0].x;
    return -100.0f;
  };
  EXPECT_EQ(finger(0.5f, 0.1f), -100.0f);
  EXPECT_NEAR(finger(1, 0.1f), 2.5f, 1e-3);
  EXPECT_NEAR(finger(1, 1.5f), -0.5f, 1e-3);
}

TEST(FigureFrontLayer, SkirtWithRaincoatOrder) {
  Look look = default_look();
  look.bottom_kind = BottomKind::Skirt;
  look.jacket_kind = JacketKind::Raincoat;
  look.jacket_colour = look_colour(0xf0c832);
  look.bottom_colour = look_colour(0xcd2d32);
  Pose upright = neutral_pose;
  // With the chest at 0, the coat's corners can be written below as plain offsets from the hip at
  // (75, 105).
  upright.chest = 0;
  const Drawn d = draw(look, upright);
  std::size_t tail = 0, panel = 0;
  for (std::size_t i = 0; i < d.p.size(); ++i) {
    if (!d.p[i].is<PathShape>()) continue;
    const auto& s = d.p[i].as<PathShape>();
    if (s.points.size() != 4) continue;
    // Both parts are 4-point paths whose third point falls below y = 120. Index 0 means not found,
    // and a later match replaces an earlier one.
    if (s.fill == to_color(look.jacket_colour) && s.points[2].y > 120) tail = i;
    if (s.fill == to_color(look.bottom_colour) && s.points[2].y > 120) panel = i;
  }
  ASSERT_GT(tail, 0u);
  // The skirt panel must be painted after the coat tail, so it covers the tail where they overlap.
  EXPECT_GT(panel, tail);
  // Upright facing right the tail spans ±12 at 4 above the hip and ±15 at 24 below.
  const auto& t = d.p[tail].as<PathShape>();
  expect_near(t.points[0], {75 - 12, 101});
  expect_near(t.points[2], {75 + 15, 129});
  // No seat disc under a skirt.
  for (auto* c : all_of<CircleShape>(d.p)) EXPECT_FALSE(std::fabs(c->center.y - 105) < 1e-3 && c->fill == to_color(look.bottom_colour));
}

}  // namespace
}  // namespace zeppik::figure
