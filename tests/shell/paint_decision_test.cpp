#include "shell/paint_decision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace zeppik {
namespace {

using namespace std::chrono_literals;

const Instant t0 = Instant{} + 100s;
const std::vector<uint8_t> kPicture{1, 2, 3, 4};
const std::vector<uint8_t> kOther{1, 2, 3, 5};

PaintRecord last_paint() { return PaintRecord{kPicture, t0, 9, 400, 300, 1.0f}; }
SurfaceNow surface() { return SurfaceNow{9, 400, 300, 1.0f}; }

TEST(PaintDecision, FirstPaintAndPendingTexturesAlwaysPaint) {
  EXPECT_TRUE(should_paint(false, surface(), kPicture, std::nullopt, 1.0f / 30, t0));
  // Identical and within the interval, but a texture change waits.
  EXPECT_TRUE(should_paint(true, surface(), kPicture, last_paint(), 1.0f / 30, t0 + 1ms));
}

TEST(PaintDecision, IdenticalFramesAreSkippedForOneSecond) {
  struct Case {
    std::chrono::milliseconds after;
    const std::vector<uint8_t>* content;
    bool paint;
  } cases[] = {
      {500ms, &kPicture, false}, {999ms, &kPicture, false}, {1000ms, &kPicture, true},
      {1200ms, &kPicture, true}, {500ms, &kOther, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(should_paint(false, surface(), *c.content, last_paint(), std::nullopt, t0 + c.after), c.paint)
        << c.after.count();
}

TEST(PaintDecision, PaintEveryThrottlesChangedFrames) {
  const float every = 1.0f / 30;
  EXPECT_FALSE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 20ms));
  EXPECT_TRUE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 30ms));
  EXPECT_TRUE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 26ms));
  EXPECT_FALSE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 24ms));
}

TEST(PaintDecision, ZeroNegativeOrNaNIntervalsNeverThrottle) {
  for (float every : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_TRUE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 1ms)) << every;
}

TEST(PaintDecision, AChangedSurfaceAlwaysPaints) {
  const float every = 1.0f;
  SurfaceNow wider = surface();
  wider.width += 1;
  SurfaceNow rebuilt = surface();
  rebuilt.window_id = 10;
  SurfaceNow rescaled = surface();
  rescaled.pixels_per_point = 2.0f;
  SurfaceNow nan_scale = surface();
  nan_scale.pixels_per_point = std::nanf("");
  for (const auto& s : {wider, rebuilt, rescaled, nan_scale})
    EXPECT_TRUE(should_paint(false, s, kPicture, last_paint(), every, t0 + 1ms));
  PaintRecord nan_record = last_paint();
  nan_record.pixels_per_point = std::nanf("");
  SurfaceNow same_nan = surface();
  same_nan.pixels_per_point = std::nanf("");
  EXPECT_TRUE(should_paint(false, same_nan, kPicture, nan_record, every, t0 + 1ms));
}

TEST(PaintDecision, TheRootSkipsUnchangedPicturesButIsNeverThrottled) {
  struct Case {
    const char* what;
    bool forced, textures;
    std::chrono::milliseconds after;
    const std::vector<uint8_t>* content;
    bool paint;
  } cases[] = {
      {"unchanged within the second", false, false, 16ms, &kPicture, false},
      {"unchanged after a second", false, false, 1000ms, &kPicture, true},
      {"changed 1 ms later", false, false, 1ms, &kOther, true},
      {"exposed or asked for while hidden", true, false, 16ms, &kPicture, true},
      {"a texture upload waits", false, true, 16ms, &kPicture, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(should_paint_root(c.forced, c.textures, surface(), *c.content, last_paint(), t0 + c.after), c.paint)
        << c.what;
  EXPECT_TRUE(should_paint_root(false, false, surface(), kPicture, std::nullopt, t0)) << "first paint";
  SurfaceNow resized = surface();
  resized.height -= 1;
  EXPECT_TRUE(should_paint_root(false, false, resized, kPicture, last_paint(), t0 + 16ms)) << "resized";
}

// ---- the picture drawn on the CPU: decided from the shapes, before anything is rasterised ----

// A small character-like picture: a body path, a head, a mesh strip, a caption, inside a clip.
void draw_picture(Painter& p, float head_x = 75) {
  p.set_clip({{0, 0}, {150, 170}});
  p.convex_polygon({{60, 80}, {90, 80}, {95, 160}, {55, 160}}, Color32::rgb(60, 90, 200), Stroke{1, Color32::rgb(0, 0, 0)});
  p.circle_filled({head_x, 50}, 20, Color32::rgba_premultiplied(100, 80, 60, 200));
  auto strip = std::make_shared<Mesh>();
  strip->vertices = {{{60, 100}, {}, Color32::rgb(1, 2, 3)}, {{90, 100}, {}, Color32::rgb(1, 2, 3)},
                     {{60, 110}, {}, Color32::rgb(1, 2, 3)}};
  strip->indices = {0, 1, 2};
  p.add(MeshShape{strip});
  p.text({10, 150}, TextAlign::LeftTop, "zz", 14, Color32::rgb(20, 20, 20));
}

const std::array<float, 4> kClear{0, 0, 0, 0};

std::vector<uint8_t> picture(const std::function<void(Painter&)>& change = {}) {
  Painter p;
  draw_picture(p);
  if (change) change(p);
  return shape_content({&p}, kClear);
}

TEST(PaintDecision, TheSameShapesDrawnAgainAreNotPaintedAChangedShapeIs) {
  const auto first = picture();
  const PaintRecord last{first, t0, 9, 400, 300, 1.0f};
  EXPECT_FALSE(should_paint_root(false, false, surface(), picture(), last, t0 + 16ms)) << "the same shapes";

  struct Change {
    const char* what;
    std::function<void(Painter&)> change;
  } changes[] = {
      {"the head moved by a fraction of a point", [](Painter& p) { p.shapes()[1].as<CircleShape>().center.x += 0.25f; }},
      {"a colour changed", [](Painter& p) { p.shapes()[0].as<PathShape>().fill.b -= 1; }},
      {"a stroke got wider", [](Painter& p) { p.shapes()[0].as<PathShape>().stroke.width = 1.5f; }},
      {"a mesh corner changed colour",
       [](Painter& p) {
         auto m = std::make_shared<Mesh>(*p.shapes()[2].as<MeshShape>().mesh);
         m->vertices[2].color = Color32::rgb(1, 2, 4);
         p.shapes()[2].as<MeshShape>().mesh = m;
       }},
      {"the text changed", [](Painter& p) { p.shapes()[3].as<TextShape>().text = "zZ"; }},
      {"the clip changed", [](Painter& p) { p.set_clip({{0, 0}, {150, 169}}); }},
      {"a shape was added", [](Painter& p) { p.line_segment({0, 0}, {1, 1}, Stroke{1, Color32::rgb(0, 0, 0)}); }},
      {"a shape was left out", [](Painter& p) { p.shapes().pop_back(); }},
      {"a shape of another kind in the same place",
       [](Painter& p) {
         const auto c = p.shapes()[1].as<CircleShape>();
         p.shapes()[1] = EllipseShape{c.center, {c.radius, c.radius}, 0, c.fill, c.stroke};
       }},
  };
  for (const auto& c : changes)
    EXPECT_TRUE(should_paint_root(false, false, surface(), picture(c.change), last, t0 + 16ms)) << c.what;

  Painter p;
  draw_picture(p);
  EXPECT_NE(shape_content({&p}, {0, 0, 0, 1}), first) << "another clear colour";
  Painter over;
  over.circle_filled({5, 5}, 2, Color32::rgb(9, 9, 9));
  EXPECT_NE(shape_content({&p, &over}, kClear), first) << "a second painter on top";
}

// A picture of many more shapes than those before it: its record is the same from call to call and still tells its
// last shape, with a small picture's record made in between.
TEST(PaintDecision, ALargePictureAfterSmallOnesIsRecordedWhole) {
  Painter big;
  for (int i = 0; i < 3000; ++i) big.circle_filled({float(i % 400), float(i / 400)}, 2, Color32::rgb(9, 9, 9));
  const auto first = shape_content({&big}, kClear);
  EXPECT_GT(first.size(), 3000u * 20);
  EXPECT_EQ(picture(), picture());
  EXPECT_EQ(shape_content({&big}, kClear), first);
  big.shapes().back().as<CircleShape>().radius = 3;
  EXPECT_NE(shape_content({&big}, kClear), first) << "the last shape changed";
}

TEST(PaintDecision, ACallbackShapeIsAlwaysPainted) {
  auto with_callback = [] {
    Painter p;
    draw_picture(p);
    p.add(CallbackShape{[](void*) {}});
    return shape_content({&p}, kClear);
  };
  const PaintRecord last{with_callback(), t0, 9, 400, 300, 1.0f};
  EXPECT_TRUE(should_paint_root(false, false, surface(), with_callback(), last, t0 + 16ms));
}

TEST(PaintDecision, ElapsedSecondsCombinesWholeSecondsAndNanoseconds) {
  EXPECT_FLOAT_EQ(elapsed_seconds(t0, t0 + 2500ms), 2.5f);
  EXPECT_FLOAT_EQ(elapsed_seconds(t0, t0), 0.0f);
  EXPECT_FLOAT_EQ(elapsed_seconds(t0 + 1s, t0), 0.0f);
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

TEST(PaintDecision, TheCursorsNextBlinkComesWhereItShowsOrHides) {
  struct Case {
    float anim;
    double change_in;
  };
  // Shown while the clock is at most 0 and then for 0.8 s of every 1.2 s.
  for (const Case c : {Case{-0.3f, 1.1}, Case{0.0f, 0.8}, Case{0.5f, 0.3}, Case{0.8f, 0.0}, Case{0.9f, 0.3},
                       Case{1.2f, 0.8}, Case{2.1f, 0.3}, Case{2.3f, 0.1}}) {
    EXPECT_NEAR(cursor_blink_change_in(c.anim), c.change_in, 1e-5) << c.anim;
  }
  EXPECT_EQ(cursor_blink_change_in(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace zeppik
