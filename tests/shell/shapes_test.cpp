/*
 * Checks the geometry that the paint helpers add to a Painter by reading the recorded shapes back,
 * then the turning of whole shape trees about a pivot. The y axis points down, so "up" means a
 * smaller y. Computed points are mostly compared with a tolerance, since rotation rounds; fields
 * that a call must leave alone are compared exactly.
 */
#include "shell/shapes.h"

#include <gtest/gtest.h>

#include <numbers>

namespace zeppik {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Looks at top-level paths only; other kinds, and paths inside a list, are passed over.
std::vector<Vec2> all_points(const Painter& p) {
  std::vector<Vec2> out;
  for (const auto& s : p.shapes())
    if (s.is<PathShape>())
      for (auto q : s.as<PathShape>().points) out.push_back(q);
  return out;
}

// The tolerance applies to each axis by itself, not to the distance.
bool contains_near(const std::vector<Vec2>& pts, Vec2 q, float eps = 1e-3f) {
  for (auto p : pts)
    if (std::fabs(p.x - q.x) < eps && std::fabs(p.y - q.y) < eps) return true;
  return false;
}

TEST(Shapes, StarHasATipStraightUpAndLooksTheSameTurnedByAFifth) {
  Painter a, b;
  const Color32 gold{200, 160, 0, 255};
  paint_star(a, gold, 50, 60, 10, 0);
  ASSERT_EQ(a.size(), 6u);  // the inner pentagon and five tips
  EXPECT_EQ(a[0].as<PathShape>().points.size(), 5u);
  // The middle point of a tip is its outer end: 10 above the centre (50, 60) gives (50, 50).
  const auto& tip0 = a[1].as<PathShape>().points;
  ASSERT_EQ(tip0.size(), 3u);
  EXPECT_NEAR(tip0[1].x, 50, 1e-4);
  EXPECT_NEAR(tip0[1].y, 50, 1e-4);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(a[i].as<PathShape>().closed);
    EXPECT_EQ(a[i].as<PathShape>().fill, gold);
    EXPECT_TRUE(a[i].as<PathShape>().stroke.is_none());
  }
  // A fifth of a turn puts each tip where its neighbour was, so the same points come in another
  // order. Hence each is looked up among all of the first star's points instead of compared by
  // index.
  paint_star(b, gold, 50, 60, 10, 2 * kPi / 5);
  for (auto q : all_points(b)) EXPECT_TRUE(contains_near(all_points(a), q)) << q.x << "," << q.y;
}

TEST(Shapes, HeartTouchesItsCornersAndTip) {
  Painter p;
  // With size 10 the circles sit 4.8 to each side and 2 above the centre. The triangle's upper
  // corners, 9.8 to the side, lie about 5.39 from the nearer circle's centre, just within its
  // radius of 5.5, so the outline has no gap there.
  paint_heart(p, Color32{255, 0, 0, 255}, 100, 50, 10);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_FLOAT_EQ(p[0].as<CircleShape>().radius, 5.5f);
  EXPECT_FLOAT_EQ(p[1].as<CircleShape>().radius, 5.5f);
  EXPECT_NEAR(p[0].as<CircleShape>().center.x, 95.2f, 1e-4);
  EXPECT_NEAR(p[0].as<CircleShape>().center.y, 48.0f, 1e-4);
  EXPECT_NEAR(p[1].as<CircleShape>().center.x, 104.8f, 1e-4);
  const auto& tri = p[2].as<PathShape>().points;
  ASSERT_EQ(tri.size(), 3u);
  EXPECT_TRUE(contains_near(tri, {90.2f, 50}));
  EXPECT_TRUE(contains_near(tri, {109.8f, 50}));
  EXPECT_TRUE(contains_near(tri, {100, 60}));
}

TEST(Shapes, CircleAtAMappedCentreWithAnUnmappedRadius) {
  float ox = 100, oy = 40;
  // The mapping refers to ox and oy themselves, so both must outlive it.
  const PointMap shift = shift_by_origin(ox, oy);
  Painter p;
  paint_with_transform(p, shift, Color32{1, 2, 3, 255}, Stroke{2, {}}, 150, 50, 7);
  ox = 120;  // the mapping reads the origin's current value
  paint_with_transform(p, shift, Color32{1, 2, 3, 255}, Stroke{2, {}}, 150, 50, 7);
  EXPECT_EQ(p[0].as<CircleShape>().center, (Vec2{50, 10}));
  EXPECT_EQ(p[1].as<CircleShape>().center, (Vec2{30, 10}));
  EXPECT_EQ(p[1].as<CircleShape>().radius, 7.0f);
  EXPECT_EQ(p[1].as<CircleShape>().stroke.width, 2.0f);
}

TEST(Shapes, TransformShapeTreeRotatesEveryKindAboutThePivot) {
  auto mesh = std::make_shared<Mesh>();
  // Each kind gets a point at (1, 0), so that a quarter turn about the origin should bring it to
  // (0, 1).
  mesh->vertices.push_back({{1, 0}, {}, {}});
  ListShape list;
  list.shapes.push_back(CircleShape{{1, 0}, 3, {}, {2, {}}});
  list.shapes.push_back(EllipseShape{{1, 0}, {2, 1}, 0.5f, {}, {}});
  list.shapes.push_back(LineSegmentShape{{Vec2{1, 0}, Vec2{2, 0}}, {}});
  list.shapes.push_back(PathShape{{{1, 0}}, false, {}, {}});
  list.shapes.push_back(RectShape{{1, 0}, {2, 2}, 0, {}, {}});
  list.shapes.push_back(MeshShape{mesh});
  list.shapes.push_back(CubicBezierShape{{Vec2{1, 0}, Vec2{1, 0}, Vec2{1, 0}, Vec2{1, 0}}, false, {}, {}});
  Shape tree{list};
  Shape unchanged = tree;
  transform_shape_tree(unchanged, 0, 0, 0);
  EXPECT_EQ(unchanged.as<ListShape>().shapes[0].as<CircleShape>().center, (Vec2{1, 0}));

  // A quarter turn takes (x, y) to (-y, x), so the segment's end (2, 0) lands on (0, 2).
  transform_shape_tree(tree, 0, 0, kPi / 2);
  const auto& s = tree.as<ListShape>().shapes;
  auto near = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f; };
  EXPECT_TRUE(near(s[0].as<CircleShape>().center, {0, 1}));
  EXPECT_EQ(s[0].as<CircleShape>().radius, 3.0f);
  EXPECT_EQ(s[0].as<CircleShape>().stroke.width, 2.0f);
  EXPECT_TRUE(near(s[1].as<EllipseShape>().center, {0, 1}));
  // The centre moves and the turn is added to the ellipse's own angle; its radii stay as they
  // were.
  EXPECT_FLOAT_EQ(s[1].as<EllipseShape>().angle, 0.5f + kPi / 2);
  EXPECT_EQ(s[1].as<EllipseShape>().radius, (Vec2{2, 1}));
  EXPECT_TRUE(near(s[2].as<LineSegmentShape>().points[1], {0, 2}));
  EXPECT_TRUE(near(s[3].as<PathShape>().points[0], {0, 1}));
  // The rectangle is the one kind here that the turn leaves in place.
  EXPECT_EQ(s[4].as<RectShape>().min, (Vec2{1, 0}));
  // The turned vertices are in a mesh of the tree's own, so others holding the first pointer see
  // no change.
  EXPECT_TRUE(near(s[5].as<MeshShape>().mesh->vertices[0].pos, {0, 1}));
  EXPECT_EQ(mesh->vertices[0].pos, (Vec2{1, 0}));  // the shared mesh itself is untouched
  EXPECT_TRUE(near(s[6].as<CubicBezierShape>().points[3], {0, 1}));
}

TEST(Shapes, RotatingTextTwiceEqualsRotatingOnceByTheSum) {
  // Starting at 0.1, both ways end at an angle of 0.9. The position turns about (2, 3) as well,
  // and the font size stays.
  Shape a{TextShape{{10, 0}, "hi", 14, {}, 0.1f, false, TextAlign::LeftTop}};
  Shape b = a;
  transform_shape_tree(a, 2, 3, 0.4f);
  transform_shape_tree(a, 2, 3, 0.4f);
  transform_shape_tree(b, 2, 3, 0.8f);
  EXPECT_NEAR(a.as<TextShape>().pos.x, b.as<TextShape>().pos.x, 1e-4);
  EXPECT_NEAR(a.as<TextShape>().pos.y, b.as<TextShape>().pos.y, 1e-4);
  EXPECT_NEAR(a.as<TextShape>().angle, b.as<TextShape>().angle, 1e-6);
  EXPECT_EQ(a.as<TextShape>().size, 14.0f);
}

}  // namespace
}  // namespace zeppik
