/*
 * Checks how the character is drawn by painting into a Painter without a window and reading back
 * the shapes, the clip and the DrawMemory. Most tests set a state, kind, timer and clock on a test
 * world, draw once and look for shapes by their exact colour or text. The cross-fade test instead
 * keeps one DrawMemory over several draws, because the fade depends on what was drawn before. The
 * last group calls the edge acts directly: the dizzy stars, and the yo-yo and spider that are
 * painted apart from the figure.
 */
#include <gtest/gtest.h>

#include "life/world.h"
#include "src/life/draw.h"

namespace zeppik::life {
namespace {

TEST(DrawCharacter, CrossFadesAndRedrawsTheSameFrameAlike) {
  testing::World w;
  DrawInputs in;
  DrawMemory mem;
  Painter p;
  w.s.m.clock = 1;
  draw_character(w.s, in, mem, p, {0, 0});
  const figure::Pose walk = *mem.last_pose;
  w.s.m.state = st::activity;
  w.s.m.kind = wave;
  w.s.m.timer = 1;
  // The state changed since the last draw and only 0.1 s has passed, so this frame falls inside
  // the fade.
  w.s.m.clock = 1.1f;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_TRUE(mem.fade_from);
  const figure::Pose mid = *mem.last_pose;
  // The pose is still a blend, not yet the wave's own.
  EXPECT_NE(mid, state_pose(w.s, in));
  // With the clock unchanged, a repaint must not push the blend further; otherwise the fade's
  // speed would depend on how often the window is painted.
  draw_character(w.s, in, mem, p, {0, 0});  // the same frame again
  EXPECT_EQ(*mem.last_pose, mid);
  // 0.3 s later the fade is over. The timer stays at 1, so the target pose is the same as before.
  w.s.m.clock = 1.4f;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_EQ(*mem.last_pose, state_pose(w.s, in));
  EXPECT_FALSE(mem.fade_from);
  (void)walk;
  EXPECT_GT(p.size(), 0u);
}

TEST(DrawCharacter, ThrownFaceAndHiddenWhileCarriedAway) {
  testing::World w;
  DrawInputs in;
  w.s.m.state = st::thrown;
  EXPECT_EQ(pick_expression(w.s, in), 6);
  DrawMemory mem;
  Painter p;
  w.s.m.state = st::carried;
  w.s.m.timer = 3;
  draw_character(w.s, in, mem, p, {0, 0});
  // The painter is not cleared between the two draws, so this zero is what lets the later count
  // prove that the second draw painted something.
  EXPECT_EQ(p.size(), 0u);
  w.s.m.timer = 5.5f;
  w.s.m.clock = 1;
  draw_character(w.s, in, mem, p, {0, 0});
  EXPECT_GT(p.size(), 0u);
}

TEST(DrawCharacter, DizzyStarsAreAdded) {
  testing::World w;
  DrawInputs in;
  // Separate memories keep the second draw from fading out of the first one's pose.
  DrawMemory m1, m2;
  Painter plain, dizzy_p;
  w.s.m.state = st::activity;
  w.s.m.kind = stumble;
  w.s.m.timer = 1;
  draw_character(w.s, in, m1, plain, {0, 0});
  w.s.m.kind = dizzy;
  draw_character(w.s, in, m2, dizzy_p, {0, 0});
  // The stumble serves as the baseline without stars. The check is a lower bound, so the two
  // figures need not have the same number of shapes.
  EXPECT_GE(dizzy_p.size(), plain.size() + 30);  // three stars of ten triangles
}

}  // namespace
}  // namespace zeppik::life

namespace zeppik::life {
namespace {

struct Drawn {
  Painter p;
  DrawMemory mem;
};

// Starts with a fresh DrawMemory each time, so there is no earlier pose to fade from and last_pose
// is the state's own.
Drawn draw_at(const LifeState& s, const DrawInputs& in = {}, Vec2 origin = {0, 0}) {
  Drawn d;
  draw_character(s, in, d.mem, d.p, origin);
  return d;
}

// Finds circles by exact fill, in the order they were painted. The pointers lead into the painter,
// so the Drawn must outlive them; a temporary one is good only within the same expression.
std::vector<const CircleShape*> circles_of(const Painter& p, Color32 fill) {
  std::vector<const CircleShape*> out;
  for (const auto& sh : p.shapes())
    if (sh.is<CircleShape>() && sh.as<CircleShape>().fill == fill) out.push_back(&sh.as<CircleShape>());
  return out;
}

// Returns the first match or null; the pointer lives no longer than the painter's shapes.
const TextShape* text_of(const Painter& p, const std::string& text) {
  for (const auto& sh : p.shapes())
    if (sh.is<TextShape>() && sh.as<TextShape>().text == text) return &sh.as<TextShape>();
  return nullptr;
}

TEST(DrawCharacter, TheThoughtBubbleShowsOnlyAbovePointEight) {
  testing::World w;
  w.s.m.state = st::activity;
  w.s.m.kind = think;
  w.s.m.facing = -1;
  w.s.m.clock = 7;
  bool saw_above = false, saw_between = false;
  // Steps through the start of the thought, so that `thinking` is sampled below, between and above
  // the two thresholds.
  for (float t = 0.05f; t < 2; t += 0.05f) {
    w.s.m.timer = t;
    const Drawn d = draw_at(w.s);
    const float thinking = d.mem.last_pose->thinking;
    const auto puffs = circles_of(d.p, Color32::rgba_premultiplied(235, 235, 235, 235));
    const TextShape* q = text_of(d.p, "?");
    if (thinking > 0.8f) {
      saw_above = true;
      ASSERT_EQ(puffs.size(), 3u) << t;
      const Vec2 h = d.mem.head_anchor;
      // The offsets are to the left because the character faces -1.
      EXPECT_EQ(puffs[0]->center, (Vec2{h.x - 13, h.y - 16}));
      EXPECT_EQ(puffs[1]->radius, 3);
      EXPECT_EQ(puffs[2]->center, (Vec2{h.x - 26, h.y - 30}));
      EXPECT_EQ(puffs[2]->radius, 9);
      EXPECT_EQ(puffs[2]->stroke, (Stroke{1.2f, Color32::rgb(90, 90, 90)}));
      ASSERT_TRUE(q);
      EXPECT_EQ(q->pos, puffs[2]->center);
      EXPECT_EQ(q->size, 12);
      EXPECT_EQ(q->align, TextAlign::CenterCenter);
      // The question mark pulses with the clock, its opacity between 0.6 and 1. At clock 7, |sin
      // 21| is about 0.837, which gives 0.935 and an alpha of 238.
      const uint8_t a = static_cast<uint8_t>((0.6f + 0.4f * std::fabs(std::sin(3 * 7.0f))) * 255);
      EXPECT_EQ(q->color, Color32::from_rgba_unmultiplied(60, 70, 120, a));
    } else {
      if (thinking > 0.6f) saw_between = true;  // arm 2 already forward, no bubble yet
      EXPECT_TRUE(puffs.empty()) << t;
      EXPECT_FALSE(q) << t;
    }
  }
  // Without these two checks the test could pass with a loop that never reached one of the cases.
  EXPECT_TRUE(saw_above);
  EXPECT_TRUE(saw_between);
}

TEST(DrawCharacter, EffectParticlesByKind) {
  testing::World w;
  w.s.m.clock = 10;
  w.s.m.x = 100;
  w.s.m.y = 200;
  // Each particle halfway through (or a quarter into) its life, at screen (175, 230): window point (75, 30).
  auto with = [&](uint32_t kind, float progress, uint32_t colour = 0) {
    // The birth time is set back from the clock of 10 over a life of 2 s: progress 0.5 means born
    // at 9, now 1 s old.
    w.s.particles = {DustParticle{kind, 175, 230, 0, 0, 10 - progress * 2, 2, colour}};
    return draw_at(w.s);
  };
  {
    const Drawn d = with(0, 0.5f);  // a heart: two lobes and a tip, size 6.5
    // Alpha is what remains of the life: 0.5 of 255, cut down to 127.
    const Color32 c = Color32::from_rgba_unmultiplied(230, 60, 110, 127);
    const auto lobes = circles_of(d.p, c);
    ASSERT_EQ(lobes.size(), 2u);
    EXPECT_NEAR(lobes[0]->center.x, 75 - 0.9f * 3.25f, 1e-4f);
    EXPECT_NEAR(lobes[0]->center.y, 30 - 0.4f * 3.25f, 1e-4f);
    EXPECT_EQ(lobes[0]->radius, 3.25f);
    // The particle is painted after the figure, and its tip after the lobes, so the tip is the
    // last shape.
    const auto& tip = d.p.shapes().back().as<PathShape>();
    EXPECT_TRUE(tip.closed);
    EXPECT_EQ(tip.fill, c);
    EXPECT_NEAR(tip.points[2].y, 30 + 1.9f * 3.25f, 1e-4f);
  }
  {
    const Drawn d = with(2, 0.5f);
    const auto drop = circles_of(d.p, Color32::from_rgba_unmultiplied(110, 170, 240, 127));
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_EQ(drop[0]->radius, 2);
    EXPECT_EQ(drop[0]->center, (Vec2{75, 30}));
  }
  {
    // The particle carries its own colour as 0xRRGGBB, split here into 0x20, 0xC0 and 0x40.
    const Drawn d = with(3, 0.5f, 0x20C040);
    const auto bit = circles_of(d.p, Color32::from_rgba_unmultiplied(0x20, 0xC0, 0x40, 127));
    ASSERT_EQ(bit.size(), 1u);
    EXPECT_EQ(bit[0]->radius, 2.3f);
  }
  {
    // A quarter into its life 0.75 of 255 remains, 191; the puff takes 0.55 of that, 105.
    const Drawn d = with(4, 0.25f);  // alpha 191, the puff at 105
    const auto puff = circles_of(d.p, Color32::from_rgba_unmultiplied(150, 185, 60, 105));
    const auto light = circles_of(d.p, Color32::from_rgba_unmultiplied(190, 215, 100, 105));
    ASSERT_EQ(puff.size(), 1u);
    ASSERT_EQ(light.size(), 1u);
    EXPECT_NEAR(puff[0]->radius, 9.5f, 1e-4f);
    EXPECT_NEAR(light[0]->radius, 0.55f * 9.5f, 1e-4f);
    EXPECT_NEAR(light[0]->center.x, 75 - 0.3f * 9.5f, 1e-4f);
  }
  {
    // An open line of seven points that ends 18 above the particle and sways by at most 2.5 to
    // either side.
    const Drawn d = with(5, 0.5f);
    const auto& line = d.p.shapes().back().as<PathShape>();
    EXPECT_FALSE(line.closed);
    ASSERT_EQ(line.points.size(), 7u);
    EXPECT_EQ(line.stroke, (Stroke{1.6f, Color32::from_rgba_unmultiplied(110, 145, 40, 127)}));
    EXPECT_NEAR(line.points[6].y, 30 - 18, 1e-4f);
    EXPECT_NEAR(line.points[3].x, 75 + 2.5f * std::sin(70 + 3.3f), 1e-3f);
  }
  {
    // past its life: drawn fully transparent
    const Drawn d = with(2, 1.5f);
    EXPECT_EQ(circles_of(d.p, Color32::transparent()).size(), 1u);
  }
}

TEST(DrawCharacter, TheEdgeClipKeepsOneSideOfTheEdge) {
  testing::World w;
  w.s.m.clock = 3;
  w.s.m.x = 1400;
  DrawInputs in;
  // Without an edge the painter keeps its default clip.
  EXPECT_EQ(draw_at(w.s, in).p.clip().max.x, ClipRect{}.max.x);
  in.edge_clip = DrawInputs::EdgeClip{1440, -1};
  const Drawn left = draw_at(w.s, in, {10, 0});
  // The edge is given in screen points and the clip in window points: 1440 less the character's x
  // of 1400, plus the origin's 10, is 50.
  EXPECT_EQ(left.p.clip().max.x, 1440 - 1400 + 10);
  EXPECT_EQ(left.p.clip().min.x, ClipRect{}.min.x);
  // Side 1 keeps what lies right of the same edge, so the 50 becomes the minimum and the maximum
  // stays open.
  in.edge_clip = DrawInputs::EdgeClip{1440, 1};
  const Drawn right = draw_at(w.s, in, {10, 0});
  EXPECT_EQ(right.p.clip().min.x, 50);
  EXPECT_EQ(right.p.clip().max.x, ClipRect{}.max.x);
}

TEST(DrawCharacter, WalkingAlongFluttersTheCloth) {
  testing::World w;
  DrawInputs in;
  EXPECT_FALSE(walks_along(w.s, in));  // an idle stroll at the plain pace
  w.s.m.run = true;
  EXPECT_TRUE(walks_along(w.s, in));
  w.s.m.run = false;
  // An errand counts even at the plain pace, with run switched off.
  in.walking_errand = true;
  EXPECT_TRUE(walks_along(w.s, in));
  w.s.m.talk_blend = 1;  // stopped to talk
  EXPECT_FALSE(walks_along(w.s, in));
  w.s.m.talk_blend = 0;
  w.s.m.state = st::activity;
  // The errand flag is still set, so this shows that the state must be walking too.
  EXPECT_FALSE(walks_along(w.s, in));
}

TEST(DrawCharacter, PerchGagPropsAreDrawnBesideTheFigure) {
  testing::World w;
  w.s.m.state = st::activity;
  w.s.m.kind = perch_gag;
  w.s.m.sub = 0;  // juggling
  w.s.m.clock = 20;
  const Color32 red = Color32::rgb(0xEB, 0x46, 0x46), blue = Color32::rgb(0x3C, 0xA0, 0xF0);
  w.s.m.timer = 0.4f;
  // The balls are not out yet at 0.4 s; at 0.7 s they are.
  EXPECT_TRUE(circles_of(draw_at(w.s).p, red).empty());
  w.s.m.timer = 0.7f;
  const Drawn d = draw_at(w.s);
  ASSERT_EQ(circles_of(d.p, red).size(), 1u);
  const float hip = d.mem.last_pose->hip_y;
  // The balls hang from the drawn pose's hip, 15 to either side of the figure's centre line at 75,
  // so they follow the body when the pose changes.
  EXPECT_EQ(circles_of(d.p, red)[0]->center, (Vec2{75 - 15, hip - 22}));
  EXPECT_EQ(circles_of(d.p, blue)[0]->center, (Vec2{75 + 15, hip - 22}));
  // the yo-yo routine draws nothing in the window before its knock on the nose
  w.s.m.sub = 1;
  // At 3 s the yo-yo is painted by paint_overlay_act instead, so drawing it here as well would
  // show it twice.
  w.s.m.timer = 3;
  const Drawn yoyo = draw_at(w.s);
  EXPECT_TRUE(circles_of(yoyo.p, Color32::rgb(0xDC, 0x32, 0x46)).empty());
}

}  // namespace
}  // namespace zeppik::life

#include "src/life/edge_acts.h"

namespace zeppik::life {
namespace {

TEST(EdgeActs, DizzyStarPointsAndTheirOrbit) {
  const auto pts = dizzy_star_points({10, 20}, 3.2f, 0, 10);
  ASSERT_EQ(pts.size(), 10u);
  EXPECT_NEAR(pts[0].x, 10, 1e-5f);
  EXPECT_NEAR(pts[0].y, 20 - 3.2f, 1e-5f);  // point 0 straight up
  // The points alternate between the outer radius and 0.45 of it: 3.2 * 0.45 = 1.44.
  EXPECT_NEAR(std::hypot(pts[1].x - 10, pts[1].y - 20), 1.44f, 1e-4f);
  Painter p;
  paint_dizzy_stars(p, 1.0f, {50, 50}, 1.0f, 2.0f);
  ASSERT_EQ(p.size(), 30u);
  const auto& first = p[0].as<PathShape>();
  // The first star stands at angle 6 on a flat ellipse, 13 wide and 4 high, centred 16 above the
  // given point: about (62.5, 32.9).
  EXPECT_NEAR(first.points[0].x, 50 + 13 * std::cos(6.0f), 1e-4f);
  EXPECT_NEAR(first.points[0].y, 50 - 16 + 4 * std::sin(6.0f), 1e-4f);
  EXPECT_EQ(first.fill, Color32::rgb(0xFA, 0xCD, 0x3C));
  Painter none;
  paint_dizzy_stars(none, 2.0f, {50, 50}, 1.0f, 2.0f);  // the end is exclusive
  EXPECT_EQ(none.size(), 0u);
}

TEST(EdgeActs, OverlayPropsOnlyInTheirWindows) {
  struct Case {
    uint8_t routine;
    float t;
    bool shown;
  } cases[] = {{1, 0.59f, false}, {1, 0.6f, true}, {1, 6.0f, false}, {2, 2.49f, false}, {2, 6.39f, true},
               {4, 0, true},      {4, 4.6f, false}, {0, 3, false},    {3, 3, false}};
  // The start of a window is inclusive, as 0.6 shows, and the end exclusive, as 6.0 shows.
  // Routines 0 and 3 show nothing at 3 s.
  for (const auto& k : cases) {
    EXPECT_EQ(overlay_act_shown(k.routine, k.t), k.shown) << int(k.routine) << " " << k.t;
    Painter p;
    paint_overlay_act(p, nullptr, k.routine, k.t, {100, 100}, {100, 60}, 1);
    // The painter must agree with overlay_act_shown, drawing nothing outside the window even when
    // it is called.
    EXPECT_EQ(p.size() > 0, k.shown);
  }
}

TEST(EdgeActs, YoYoRestsInTheHandAndSpiderHangsBesideTheHead) {
  const Vec2 hand{200, 300}, head{190, 240};
  // Maps screen points to window points; the calls with nullptr leave them as they are.
  auto shift = [](Vec2 q) { return q + Vec2{-100, -50}; };
  Painter yoyo;
  paint_overlay_act(yoyo, shift, 1, 2.7f, hand, head, 1);  // between the drop and the loop: in the hand
  // The body is the second shape painted, hence index 1.
  const auto& body = yoyo[1].as<CircleShape>();
  // The hand at (200, 300) after the shift, which shows that the mapping reaches the painted
  // shapes.
  EXPECT_EQ(body.center, (Vec2{100, 250}));
  EXPECT_EQ(body.radius, 6.5f);
  Painter loop;
  paint_overlay_act(loop, nullptr, 1, 3.8f, hand, head, -1);  // the loop is never mirrored
  // The side passed is -1, yet the yo-yo still swings 96 to the right of the hand.
  EXPECT_NEAR(loop[1].as<CircleShape>().center.x, hand.x + 96, 0.01f);
  Painter spider;
  paint_overlay_act(spider, nullptr, 4, 2.5f, hand, head, 1);
  const auto& thread = spider[0].as<LineSegmentShape>();
  // The thread is fixed 26 beside the head and 190 above it: 190 + 26 = 216 and 240 - 190 = 50.
  EXPECT_EQ(thread.points[0], (Vec2{216, 50}));
  // At 2.5 s the thread is let out to its full 194, which puts the lower end at 244, level with
  // the head.
  EXPECT_NEAR(thread.points[1].y, 240 - 190 + 194 * 1.0f, 0.05f);
}

}  // namespace
}  // namespace zeppik::life
