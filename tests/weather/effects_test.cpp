// The effects with behaviour of their own: the storm's bolts and thunder, the fireworks' bursts, the UFO's visit,
// the snowman, footprints and puffs, the earthquake's shake and the sunny reaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shell/painter.h"
#include "src/weather/behaviours.h"
#include "src/weather/paint.h"
#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

using testing::World;
constexpr float kDt = 1.0f / 60;

TEST(Storm, FirstBoltAtTwoSecondsThenEveryThreeToSeven) {
  World a;
  a.h.free = false;  // no fright jumps, no remarks
  start_weather(a.c, fx::storm);
  const float start = a.h.clock;
  std::vector<float> bolts;
  float last = -1;
  for (int i = 0; i < 60 * 61; ++i) {
    a.frame(kDt);
    const StormState& s = a.w.effects.get_or_create<StormState>();
    if (s.bolt && s.bolt_time != last) {
      last = s.bolt_time;
      bolts.push_back(s.bolt_time - start);
    }
  }
  ASSERT_GE(bolts.size(), 9u);
  EXPECT_LE(bolts.size(), 20u);
  EXPECT_NEAR(bolts[0], 2, 0.02f);
  for (std::size_t i = 1; i < bolts.size(); ++i) {
    EXPECT_GE(bolts[i] - bolts[i - 1], 3 - 0.02f);
    EXPECT_LE(bolts[i] - bolts[i - 1], 7 + 0.02f);
  }
  EXPECT_EQ(a.h.count_sound("thunder"), static_cast<int>(bolts.size()));
  EXPECT_FALSE(a.w.running);
  EXPECT_EQ(a.h.count_said("Eek!"), 0);
  // Every bolt runs from the display's top down to 40 points above its usable bottom, never below it.
  const StormState& s = a.w.effects.get_or_create<StormState>();
  EXPECT_EQ(s.bolt->front().y, 0);
  EXPECT_GE(s.bolt->back().y, 860 - 40);
  for (Vec2 p : *s.bolt) EXPECT_LE(p.y, 860);
}

TEST(Storm, FrightJumpOnlyWhenFree) {
  World a;
  start_weather(a.c, fx::storm);
  a.w.next_reaction = 1e9f;
  for (int i = 0; i < 60 * 30 && a.h.count_said("Eek!") == 0; ++i) a.frame(kDt);
  ASSERT_EQ(a.h.count_said("Eek!"), 1);
  EXPECT_GT(a.h.m.alarmed_until, a.h.clock);
}

TEST(Fireworks, RocketsBurstIntoSixtyFourSparks) {
  World a;
  a.h.free = false;
  start_weather(a.c, fx::fireworks);
  a.frame(kDt);
  FireworksState& f = a.w.effects.get_or_create<FireworksState>();
  ASSERT_EQ(f.sparks.size(), 1u);
  ASSERT_TRUE(f.sparks[0].is_rocket);
  EXPECT_GE(f.sparks[0].x, 80);
  EXPECT_LE(f.sparks[0].x, 1440 - 80);
  EXPECT_EQ(a.h.count_sound("launch"), 1);
  // A rocket climbing at -650 to -850 bursts after about 1 to 1.33 seconds.
  int frames = 0;
  while (a.h.count_sound("boom") == 0 && frames < 200) {
    a.frame(kDt);
    ++frames;
  }
  EXPECT_GE(frames * kDt, 0.95f);
  EXPECT_LE(frames * kDt, 1.36f);
  int burst = 0;
  for (const Spark& s : f.sparks) burst += !s.is_rocket;
  EXPECT_EQ(burst, 64);
  // After the end no rocket starts; the sparks fade within 1.4 seconds and the effect stops animating.
  stop_running_weather(a.c);
  a.run(4);
  EXPECT_TRUE(f.sparks.empty());
  EXPECT_FALSE(effect(fx::fireworks).is_animating(a.w, a.h.clock));
}

TEST(Ufo, TwelveSecondVisit) {
  World a;
  a.h.screens = {ScreenRect{0, 1920, 0, 25, 1080, 1040}};
  a.h.m.y = 1040 - 170;
  a.h.free = false;  // carried, the character makes no remarks
  start_weather(a.c, fx::ufo);
  const UfoState& u = a.w.effects.get_or_create<UfoState>();
  EXPECT_EQ(u.x, -80);
  a.run(3.1f);
  EXPECT_EQ(a.h.m.state, kCarried);
  EXPECT_EQ(a.h.count_said("Hey! Put me down!"), 1);
  EXPECT_EQ(a.h.stops, 1);
  // Carried across: the carry target keeps its side until the saucer gets there.
  a.run(2.6f);
  const float target = u.target_x;
  EXPECT_TRUE(target == 1920 - 300 || target == 300) << target;
  for (int i = 0; i < 60; ++i) {
    a.frame(kDt);
    EXPECT_EQ(u.target_x, target);
  }
  // Let go on the floor at carrying time 7, before the saucer leaves.
  a.run(4.5f);
  EXPECT_EQ(a.h.m.state, life::st::idle);
  EXPECT_EQ(a.h.count_said("That was... weird. They had snacks, though."), 1);
  EXPECT_NEAR(a.h.m.y, 1040 - 170, 1);
  EXPECT_NEAR(a.h.m.x, target - 75, 40);
  a.run(2);
  EXPECT_FALSE(a.w.running);
  EXPECT_FALSE(effect(fx::ufo).is_animating(a.w, a.h.clock));
}

TEST(Ufo, StoppingEarlyDropsTheCarriedCharacter) {
  World a;
  a.h.free = false;  // carried, the character makes no remarks
  start_weather(a.c, fx::ufo);
  a.run(4);
  ASSERT_EQ(a.h.m.state, kCarried);
  stop_running_weather(a.c);
  EXPECT_EQ(a.h.m.state, life::st::falling);
  EXPECT_FALSE(a.w.effects.get_or_create<UfoState>().active);
  // Perched on a window, nobody is picked up.
  World b;
  b.h.free = false;
  b.h.m.ledge = life::Ledge{0, 800, 400};
  start_weather(b.c, fx::ufo);
  b.run(6);
  EXPECT_EQ(b.h.m.state, life::st::idle);
  EXPECT_EQ(b.h.count_said("Hey! Put me down!"), 0);
}

// Where the overlays are cut to their pictures (no compositor), snow falls as about a fifth as many flakes, each
// painted as whole-pixel squares (one rectangle of outline), with no haze over the display; blended, as circles.
TEST(Snow, CutToTheOutlineFewerFlakesOfOneSquareEach) {
  struct Seen {
    std::size_t flakes = 0, circles = 0, rects = 0, whole_pixel_rects = 0, display_wide = 0;
  };
  const auto snow = [](bool cut) {
    World a;
    a.w.sky_cut_to_outline = cut;
    start_weather(a.c, fx::snow);
    a.w.next_reaction = 1e9f;
    a.run(8);
    Seen s;
    const ScreenRect& d = a.h.screens[0];
    s.flakes = static_cast<std::size_t>(std::count_if(a.w.drifters.begin(), a.w.drifters.end(), [&](const Drifter& k) {
      return k.kind == DrifterKind::snowflake && d.left <= k.x && k.x < d.right;
    }));
    Painter p;
    paint_weather(a.w, a.h, p, a.h.screens[0], {0, 0});
    for (const Shape& sh : p.shapes()) {
      if (std::holds_alternative<CircleShape>(sh.v)) ++s.circles;
      if (const auto* r = std::get_if<RectShape>(&sh.v)) {
        ++s.rects;
        if (r->max.x - r->min.x > 500) ++s.display_wide;
        else if (r->min.x == std::round(r->min.x) && r->max.y == std::round(r->max.y)) ++s.whole_pixel_rects;
      }
    }
    return s;
  };
  const Seen blended = snow(false), cut = snow(true);
  ASSERT_GT(blended.flakes, 100u);
  EXPECT_GT(blended.circles, blended.flakes);  // a flake and its shadow
  EXPECT_EQ(blended.display_wide, 1u);         // the haze
  EXPECT_GT(cut.flakes, blended.flakes / 8);
  EXPECT_LT(cut.flakes, blended.flakes / 3);
  EXPECT_EQ(cut.circles, 0u);
  EXPECT_EQ(cut.display_wide, 0u);
  EXPECT_EQ(cut.whole_pixel_rects, 2 * cut.flakes);  // a rim and its inside
}

TEST(Snow, SnowmanAfterTwentySecondsAndUntilThePilesMelt) {
  World a;
  start_weather(a.c, fx::snow);
  a.w.next_reaction = 1e9f;
  a.run(19.9f);
  EXPECT_EQ(a.h.count_said("Snowman time!"), 0);
  a.run(0.2f);
  ASSERT_EQ(a.h.count_said("Snowman time!"), 1);
  const SnowState& s = a.w.effects.get_or_create<SnowState>();
  EXPECT_EQ(s.snowman_x, 500 + 55 + 75);
  EXPECT_EQ(s.snowman_ground, 860);
  ASSERT_EQ(a.h.activities.back().first, life::rummage);
  a.run(5.6f);
  EXPECT_EQ(s.snowman_progress, 1);
  EXPECT_TRUE(snowman_stands(a.w));
  // Interrupted building completes at once.
  World b;
  start_weather(b.c, fx::snow);
  b.w.next_reaction = 1e9f;
  b.run(21);
  b.h.m.state = 2;  // picked up
  b.run(kDt);
  EXPECT_EQ(b.w.effects.get_or_create<SnowState>().snowman_progress, 1);
  // The snowman stays until the snow has stopped and the last pile has melted.
  stop_running_weather(a.c);
  a.h.m.state = life::st::idle;
  a.run(5);
  EXPECT_TRUE(snowman_stands(a.w));
  a.run(60);
  EXPECT_TRUE(a.w.piles.empty());
  EXPECT_FALSE(snowman_stands(a.w));
}

TEST(Snow, FootprintsAndPuffsWhileWalking) {
  World a;
  start_weather(a.c, fx::snow);
  a.w.next_reaction = 1e9f;
  a.frame(kDt);
  for (int i = 0; i < 10; ++i) {
    a.h.m.x += 16;
    a.frame(kDt);
  }
  const SnowState& s = a.w.effects.get_or_create<SnowState>();
  ASSERT_GE(s.footprints.size(), 10u);
  EXPECT_NE(s.footprints[0].left_foot, s.footprints[1].left_foot);
  EXPECT_EQ(s.footprints.back().y, 861);
  EXPECT_FALSE(s.puffs.empty());
  // Running: twice as far apart, seven puffs a step.
  const std::size_t before = s.footprints.size();
  a.h.m.run = true;
  a.h.m.x += 20;
  a.frame(kDt);
  EXPECT_EQ(s.footprints.size(), before);
  a.h.m.x += 20;
  const std::size_t puffs = s.puffs.size();
  a.frame(kDt);
  EXPECT_EQ(s.footprints.size(), before + 1);
  EXPECT_EQ(s.puffs.size(), puffs + 7);
  // On a window top none.
  a.h.m.ledge = life::Ledge{0, 2000, 400};
  a.h.m.x += 40;
  a.frame(kDt);
  EXPECT_EQ(s.footprints.size(), before + 1);
}

TEST(Earthquake, ShakeDecays) {
  World a;
  a.h.free = false;
  start_weather(a.c, fx::earthquake);
  EXPECT_EQ(a.w.quake_shake, 1);
  a.run(5);
  EXPECT_NEAR(a.w.quake_shake, 0.4f, 0.01f);
  a.run(2.1f);
  EXPECT_FALSE(a.w.running);
  a.run(0.5f);
  EXPECT_EQ(a.w.quake_shake, 0);
}

TEST(Sunny, SweatDropsAndIceCreamOnlyWithEmptyHands) {
  World a;
  start_weather(a.c, fx::sunny);
  a.h.prop = kUmbrella;
  effect(fx::sunny).react(a.c, 0.4f);
  EXPECT_EQ(a.h.dust.size(), 3u);
  EXPECT_EQ(a.h.prop, kUmbrella);
  EXPECT_EQ(a.h.said.size(), 1u);  // only the start line
  a.h.prop = kNoProp;
  effect(fx::sunny).react(a.c, 0.4f);
  EXPECT_EQ(a.h.prop, kIceCream);
  EXPECT_NEAR(a.h.prop_until - a.h.clock, 120, 1e-3f);
  EXPECT_EQ(a.h.dust[1].x, 500 + 8 + 75);
  EXPECT_EQ(a.h.dust[1].vy, 60);
}

TEST(Reactions, PickRotatesThroughTheLines) {
  EXPECT_EQ(pick_of(0.0f, 12, 3), 0u);
  EXPECT_EQ(pick_of(0.1f, 12, 3), 1u);
  EXPECT_EQ(pick_of(0.2f, 12, 3), 2u);
  EXPECT_EQ(pick_of(0.24f, 12, 3), 2u);
}

}  // namespace
}  // namespace zeppik::weather
