/*
 * Draws the home and beach scenes into a Painter and checks the shapes it recorded, so the tests
 * compare lists of shapes and no pixels. A case fills SceneInputs or BeachInputs, calls the draw
 * function on a fresh Painter, and reads the result through texts, has_colour or its own loop over
 * shapes(). Painters collect shapes, so a second scene drawn into the same one would mix with the
 * first. Homes are addressed by index and placed by a SceneMap of origin, width and mirroring;
 * these tests pass the home's own scene width, so offsets inside a scene carry over unscaled.
 */
#include <gtest/gtest.h>

#include "src/figure/rest_cycle.h"
#include "shell/paint_decision.h"

#include <string>

#include "src/modes/homes/registry.h"
#include "src/modes/homes/scenes.h"

namespace zeppik::homes {
namespace {

// Keeps the order in which the shapes were recorded, which is why callers can check texts by
// index.
std::vector<std::string> texts(const Painter& p) {
  std::vector<std::string> out;
  for (const auto& s : p.shapes())
    if (s.is<TextShape>()) out.push_back(s.as<TextShape>().text);
  return out;
}

// Looks at the fill of paths, circles and rectangles; a colour used just in a stroke or a text is
// not found. The match is exact, alpha included.
bool has_colour(const Painter& p, Color32 c) {
  for (const auto& s : p.shapes()) {
    if (s.is<PathShape>() && s.as<PathShape>().fill == c) return true;
    if (s.is<CircleShape>() && s.as<CircleShape>().fill == c) return true;
    if (s.is<RectShape>() && s.as<RectShape>().fill == c) return true;
  }
  return false;
}

TEST(Scenes, EveryHomeShowsTheStepsSignWithThousandsAndKeepsRectanglesProperWhenMirrored) {
  for (uint64_t k = 0; k < kHomeCount; ++k) {
    for (bool mirrored : {false, true}) {
      Painter p;
      SceneInputs in;
      in.steps = "12,345";
      draw_home_scene(k, p, SceneMap{{10, 20}, home_kind(k).scene_size.x, mirrored}, in);
      const auto t = texts(p);
      // ASSERT, not EXPECT: the two lines below index into t and must not run on a shorter list.
      ASSERT_EQ(t.size(), 2u) << k;
      EXPECT_EQ(t[0], "12,345");
      EXPECT_EQ(t[1], "steps today");
      for (const auto& s : p.shapes()) {
        if (!s.is<RectShape>()) continue;
        const auto& r = s.as<RectShape>();
        EXPECT_LE(r.min.x, r.max.x) << k;
        EXPECT_LE(r.min.y, r.max.y) << k;
        // Rectangles may stick out of the scene by 10 on either side: with the origin at x = 10
        // they must stay between 0 and the scene width plus 20.
        EXPECT_GE(r.min.x, 10 - 10) << k;  // inside the window, mirrored or not
        EXPECT_LE(r.max.x, 10 + home_kind(k).scene_size.x + 10) << k;
      }
    }
  }
}

TEST(Scenes, TheMirroredMoonHasItsPostOnTheRight) {
  for (bool mirrored : {false, true}) {
    Painter p;
    draw_home_scene(4, p, SceneMap{{0, 0}, 150, mirrored}, SceneInputs{});
    // The post is the first vertical segment from (12, 232) up.
    bool found = false;
    for (const auto& s : p.shapes()) {
      if (!s.is<LineSegmentShape>()) continue;
      const auto& l = s.as<LineSegmentShape>();
      if (l.stroke.width == 4 && l.points[0].y == 232) {
        // Mirroring reflects x within the scene width of 150, so the post at 12 moves to 150 - 12
        // = 138.
        EXPECT_EQ(l.points[0].x, mirrored ? 150 - 12 : 12);
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST(Scenes, DayAndNightSwitchAt20) {
  // The hut's window glows only at night; the balloon's flame burns 1.4 s of every rest cycle (12 s).
  const Color32 glow_colour = Color32::from_rgba_unmultiplied(0xFF, 0xC8, 0x6E, 17);  // 255 x 0.07 at t = 0
  // Both edges of the night: 20 is its first hour and 5 its last, across midnight.
  for (auto [hour, glows] : {std::pair{19, false}, {20, true}, {5, true}, {6, false}}) {
    Painter p;
    SceneInputs in;
    in.hour = hour;
    draw_home_scene(1, p, SceneMap{{0, 0}, 250, false}, in);
    EXPECT_EQ(has_colour(p, glow_colour), glows) << hour;
  }
  const Color32 flame = Color32::rgb(0xFF, 0xA0, 0x32);
  // 1.5 lies just past the 1.4 s burn, and 12.5 wraps to 0.5 of the next cycle, so the flame is
  // back.
  for (auto [t, burning] : {std::pair{0.5f, true}, {5.0f, false}, {9.5f, false}, {12.5f, true}, {1.5f, false}}) {
    Painter p;
    SceneInputs in;
    in.t = t;
    in.cycle_t = figure::rest_cycle_time(t);
    draw_home_scene(5, p, SceneMap{{0, 0}, 140, false}, in);
    EXPECT_EQ(has_colour(p, flame), burning) << t;
  }
}

// Every home's scene sways round the rest cycle: the same picture a cycle later (and many), another on the next step.
TEST(Scenes, EachSceneComesBackEveryRestCycle) {
  auto picture = [](uint64_t k, float t) {
    Painter p;
    SceneInputs in;
    in.t = figure::rest_step_time(t);
    in.cycle_t = figure::rest_cycle_time(t);
    in.hour = 23;  // night: the glows, fireflies and stars too
    in.scene_timer = -100;  // no bird on its way
    draw_home_scene(k, p, SceneMap{{0, 0}, home_kind(k).scene_size.x, false}, in);
    return shape_content({&p}, {0, 0, 0, 0});
  };
  for (uint64_t k = 0; k < kHomeCount; ++k) {
    SCOPED_TRACE(k);
    // 10.35 s into the eleventh cycle. A hundred cycles later t is 1330.35, where neighbouring
    // floats lie about 0.0001 apart, so equal pictures need the step and cycle times to absorb
    // that rounding.
    const float t = 130.35f;
    const auto first = picture(k, t);
    for (int cycles : {1, 7, 100}) EXPECT_EQ(picture(k, t + static_cast<float>(cycles * figure::kRestCycle)), first);
    EXPECT_NE(picture(k, t + figure::kRestStep), first);
  }
}

TEST(Scenes, OnlySheltersDrawTheCharacter) {
  for (uint64_t k = 0; k < kHomeCount; ++k) {
    int drawn = 0;
    Vec2 at{};
    SceneInputs in;
    // Stands in for the character's drawing: it counts the calls and keeps the point it was given,
    // which must be the seat point moved by the map's origin.
    in.character = [&](Painter&, Vec2 p) {
      ++drawn;
      at = p;
    };
    Painter p;
    draw_home_scene(k, p, SceneMap{{100, 50}, home_kind(k).scene_size.x, false}, in);
    EXPECT_EQ(drawn, home_kind(k).shelters ? 1 : 0) << k;
    if (drawn) {
      EXPECT_EQ(at.x, 100 + home_kind(k).seat_point.x);
      EXPECT_EQ(at.y, 50 + home_kind(k).seat_point.y);
    }
  }
}

TEST(BeachScene, TheSignReadsWhyTheCharacterIsQuiet) {
  for (auto [sign, text] : {std::pair<uint8_t, const char*>{1, "Focusing"}, {2, "In a meeting"}}) {
    Painter p;
    BeachInputs in;
    in.sign = sign;
    in.since = 5;
    draw_beach_scene(p, in);
    const auto t = texts(p);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], text);
  }
  Painter p;
  BeachInputs in;
  // The sign stays at its default here, so the single text has to be the hint.
  in.hint = true;
  draw_beach_scene(p, in);
  const auto t = texts(p);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], "drag to move the beach");
}

}  // namespace
}  // namespace zeppik::homes
