// The weather's particles over fake windows: splashes on window tops and on the usable bottom, snow piles in
// 6-point columns that stop at 14 points and melt, leaves that rest, bubbles that pop on the character, the caps,
// and the step resting while no effect runs and nothing is left.
#include <gtest/gtest.h>

#include <functional>

#include "src/weather/engine.h"
#include "src/weather/particles.h"
#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

using testing::World;

SkyParticle drop(float x, float y, float vy = 900) {
  return SkyParticle{x, y, 0, vy, 100, 3, Color32::rgb(1, 2, 3), 0, SkyParticleKind::raindrop};
}
Drifter flake(float x, float y, float vy = 60) {
  Drifter d;
  d.x = x, d.y = y, d.vy = vy, d.phase = 0;  // sin(0 + 1.6 dt) sways by a fraction of a point
  d.kind = DrifterKind::snowflake;
  return d;
}

std::vector<Vec2> splashes(const WeatherState& w) {
  std::vector<Vec2> out;
  for (const SkyParticle& p : w.sky)
    if (p.kind == SkyParticleKind::splash) out.push_back({p.x, p.y});
  return out;
}

TEST(WeatherParticles, RainSplashesOnWindowTopsAndTheUsableBottom) {
  World a;
  a.h.wins = {WindowInfo{"front", 7, 100, 300, 400, 300}, WindowInfo{"behind", 8, 200, 310, 400, 300}};
  // Crosses both tops in one frame: it splashes on the first window of the list it crossed.
  a.w.sky.push_back(drop(250, 295, 1200));
  // Over no window: it splashes on the usable bottom.
  a.w.sky.push_back(drop(1000, 850));
  // Off every display: no floor; it keeps falling.
  a.w.sky.push_back(drop(-500, 850));
  particles_step(a.w, a.h, 1.0f / 30);
  const std::vector<Vec2> s = splashes(a.w);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], (Vec2{250, 300}));
  EXPECT_EQ(s[1], (Vec2{1000, 860}));
  EXPECT_EQ(a.w.sky.size(), 3u);  // two splashes and the drop beside the displays
  a.h.clock += 0.31f;
  particles_step(a.w, a.h, 0.001f);
  EXPECT_TRUE(splashes(a.w).empty());
}

TEST(WeatherParticles, AtMostFortySplashesAFrame) {
  World a;
  for (int i = 0; i < 41; ++i) a.w.sky.push_back(drop(10.0f + 10 * i, 855));
  particles_step(a.w, a.h, 1.0f / 60);
  EXPECT_EQ(splashes(a.w).size(), 40u);
  EXPECT_EQ(a.w.sky.size(), 40u);
}

TEST(WeatherParticles, SkyEmitterSpendsCreditOverTheCap) {
  World a;
  for (int i = 0; i < 1201; ++i) a.w.sky.push_back(drop(100, 100, 0));
  a.w.spawn_credit = 1.5f;
  emit_rain(a.w, a.h, 0, 0, 40);
  EXPECT_EQ(a.w.sky.size(), 1201u);
  EXPECT_NEAR(a.w.spawn_credit, 0.5f, 1e-6f);
  a.w.sky.resize(10);
  emit_rain(a.w, a.h, 1.0f / 60, 140, 40);  // 0.5 + 2.33: two drops, a third of one owed
  EXPECT_EQ(a.w.sky.size(), 12u);
  EXPECT_NEAR(a.w.spawn_credit, 0.8333f, 1e-3f);
  const SkyParticle& p = a.w.sky.back();
  EXPECT_EQ(p.kind, SkyParticleKind::raindrop);
  EXPECT_EQ(p.vx, 40);
  EXPECT_GE(p.vy, 850);
  EXPECT_NEAR(p.y, -20, 1e-6f);
}

TEST(WeatherParticles, SnowPilesInColumnsUpToFourteenThenMelt) {
  World a;
  a.h.wins = {WindowInfo{"w", 7, 100, 400, 300, 200}};
  a.w.drifters.push_back(flake(700, -5000, 0));  // still in the air: nothing melts
  // 2 points right of the window's left edge: column 0 and column 1 only.
  a.w.drifters.push_back(flake(102, 399));
  // On the floor: four times as much.
  a.w.drifters.push_back(flake(702, 859));
  particles_step(a.w, a.h, 1.0f / 60);
  ASSERT_EQ(a.w.piles.size(), 2u);
  const std::string wkey = visible_window_tops(a.h.wins)[0].key;
  const SnowPile& win = a.w.piles.at(wkey);
  EXPECT_EQ(win.columns.size(), 51u);  // ceil(300 / 6) + 1
  EXPECT_NEAR(win.columns[0], 0.35f, 1e-6f);
  EXPECT_NEAR(win.columns[1], 0.15f, 1e-6f);
  EXPECT_EQ(win.columns[2], 0);
  const SnowPile& floor = a.w.piles.at(floor_key(0));
  EXPECT_EQ(floor.top, 860);
  EXPECT_NEAR(floor.columns[117], 1.4f, 1e-5f);  // (702 - 0) / 6
  EXPECT_NEAR(floor.columns[116], 0.6f, 1e-5f);
  EXPECT_NEAR(floor.columns[118], 0.6f, 1e-5f);

  // Forty flakes on one spot: the column stops at 14.
  for (int i = 0; i < 40; ++i) a.w.drifters.push_back(flake(702, 859));
  particles_step(a.w, a.h, 1.0f / 60);
  EXPECT_EQ(a.w.piles.at(floor_key(0)).columns[117], kPileMax);
  particles_step(a.w, a.h, 10);
  EXPECT_EQ(a.w.piles.at(floor_key(0)).columns[117], kPileMax);

  // The last flake gone: a full column melts away in 35 seconds.
  a.w.drifters.clear();
  for (int i = 0; i < 34 * 10; ++i) particles_step(a.w, a.h, 0.1f);
  ASSERT_TRUE(a.w.piles.count(floor_key(0)));
  for (int i = 0; i < 11; ++i) particles_step(a.w, a.h, 0.1f);
  EXPECT_TRUE(a.w.piles.empty());
}

TEST(WeatherParticles, AMovedWindowLosesItsPile) {
  World a;
  a.h.wins = {WindowInfo{"w", 7, 100, 400, 300, 200}};
  a.w.drifters.push_back(flake(150, 399));
  a.w.drifters.push_back(flake(700, -5000, 0));
  particles_step(a.w, a.h, 1.0f / 60);
  ASSERT_EQ(a.w.piles.size(), 1u);
  a.h.wins[0].x = 120;
  particles_step(a.w, a.h, 1.0f / 60);
  EXPECT_TRUE(a.w.piles.empty());
  // A covered window top takes no snow; the flake falls through to the floor.
  a.h.wins = {WindowInfo{"front", 1, 0, 350, 600, 400}, WindowInfo{"back", 2, 100, 400, 300, 200}};
  a.w.drifters.push_back(flake(150, 399));
  particles_step(a.w, a.h, 1.0f / 60);
  EXPECT_TRUE(a.w.piles.empty());
}

TEST(WeatherParticles, LeavesRestSixSeconds) {
  World a;
  Drifter leaf = flake(300, 858);
  leaf.kind = DrifterKind::leaf;
  a.w.drifters.push_back(leaf);
  particles_step(a.w, a.h, 1.0f / 30);
  ASSERT_EQ(a.w.drifters.size(), 1u);
  ASSERT_TRUE(a.w.drifters[0].landed);
  EXPECT_EQ(a.w.drifters[0].y, 860);
  a.h.clock += 5.9f;
  particles_step(a.w, a.h, 1.0f / 30);
  EXPECT_EQ(a.w.drifters.size(), 1u);
  a.h.clock += 0.2f;
  particles_step(a.w, a.h, 1.0f / 30);
  EXPECT_TRUE(a.w.drifters.empty());
}

TEST(WeatherParticles, BubblesPopOnTheCharacterOnceAFrame) {
  World a;
  const float hx = a.h.m.x + 75, hy = a.h.m.y + 28;
  for (int i = 0; i < 3; ++i)
    a.w.sky.push_back(SkyParticle{hx, hy + 5, 0, 0, 100, 14, Color32::rgb(1, 1, 1), 0, SkyParticleKind::bubble});
  a.w.sky.push_back(SkyParticle{hx + 60, hy, 0, 0, 100, 14, Color32::rgb(1, 1, 1), 0, SkyParticleKind::bubble});
  particles_step(a.w, a.h, 1.0f / 60);
  EXPECT_EQ(a.w.sky.size(), 1u);
  EXPECT_EQ(a.h.count_sound("pop"), 1);
  // Over many pops about three in ten say "Pop!".
  int pops = 0;
  for (int i = 0; i < 400; ++i) {
    a.w.sky.push_back(SkyParticle{hx, hy, 0, 0, 100, 14, Color32::rgb(1, 1, 1), 0, SkyParticleKind::bubble});
    particles_step(a.w, a.h, 1.0f / 60);
    ++pops;
  }
  const int said = a.h.count_said("Pop!");
  EXPECT_GT(said, pops / 5);
  EXPECT_LT(said, pops * 2 / 5);
}

TEST(WeatherParticles, CharacterJumpsAtABubbleAboveIt) {
  World a;
  start_weather(a.c, fx::bubbles);
  const float hx = a.h.m.x + 75, hy = a.h.m.y + 28;
  a.w.sky.push_back(SkyParticle{hx + 30, hy - 100, 0, 0, a.h.clock, 14, Color32::rgb(1, 1, 1), 0,
                                SkyParticleKind::bubble});
  effect(fx::bubbles).react(a.c, 0.5f);
  EXPECT_EQ(a.h.m.state, life::st::jumping);
  EXPECT_EQ(a.h.m.timer, -560);
}

TEST(WeatherParticles, WindowTopsSkipCoveredOnes) {
  const WindowList wins{WindowInfo{"a", 1, 0, 0, 500, 500}, WindowInfo{"b", 2, 100, 100, 200, 100},
                        WindowInfo{"c", 3, 600, 100, 200, 100}};
  const auto tops = visible_window_tops(wins);
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[0].key, "1 0 0 500");
  EXPECT_EQ(tops[1].left, 600);
  EXPECT_EQ(tops[1].right, 800);
  EXPECT_EQ(floor_key(0), "floor 0");
  EXPECT_EQ(floor_key(-1440), "floor -1440");
}

}  // namespace
}  // namespace zeppik::weather

namespace zeppik::weather {
namespace {

// The particle step rests while nothing runs and nothing is left; whatever an effect leaves behind keeps it going.
TEST(WeatherStill, AnythingLeftBehindKeepsTheParticleStepGoing) {
  struct Case {
    const char* what;
    std::function<void(WeatherState&)> leave;
  };
  const Case cases[] = {
      {"a running effect", [](WeatherState& w) { w.running = true; }},
      {"a raindrop", [](WeatherState& w) { w.sky.push_back(drop(10, 10)); }},
      {"a snowflake", [](WeatherState& w) { w.drifters.push_back(flake(10, 10)); }},
      {"a snow pile", [](WeatherState& w) { w.piles["floor"].columns = {1}; }},
      {"a shake", [](WeatherState& w) { w.quake_shake = 0.2f; }},
      {"thunder to come", [](WeatherState& w) { w.effects.get_or_create<StormState>().thunder_pending = true; }},
      {"a spark", [](WeatherState& w) { w.effects.get_or_create<FireworksState>().sparks.emplace_back(); }},
      {"a saucer", [](WeatherState& w) { w.effects.get_or_create<UfoState>().active = true; }},
      {"a footprint", [](WeatherState& w) { w.effects.get_or_create<SnowState>().footprints.emplace_back(); }},
      {"a snow puff", [](WeatherState& w) { w.effects.get_or_create<SnowState>().puffs.emplace_back(); }},
      {"a snowman", [](WeatherState& w) { w.effects.get_or_create<SnowState>().snowman_built = true; }},
  };
  EXPECT_TRUE(weather_still(WeatherState{}));
  for (const Case& k : cases) {
    WeatherState w;
    k.leave(w);
    EXPECT_FALSE(weather_still(w)) << k.what;
  }
}

// A still spell through the full step: every effect's tick and the particle step, as each frame ran them before
// the step learned to rest.
void run_every_tick(World& a, float seconds) {
  const float dt = 1.0f / 60;
  for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
    a.h.clock += dt;
    a.h.m.clock = a.h.clock;
    for (uint8_t n = 0; n < kEffectCount; ++n)
      if (effect(n).has_tick()) effect(n).tick(a.c, false, dt);
    particles_step(a.w, a.h, dt);
    comfort_step(a.c, dt);
  }
}

// Every effect started after a still spell shows as it does after the same spell stepped in full, and once all it
// left has gone the step rests again.
TEST(WeatherStill, EveryEffectStartsAfterAStillSpellAsAfterAFullyStepped) {
  for (uint8_t n = 0; n < kEffectCount; ++n) {
    World still, fresh;
    still.run(3);
    run_every_tick(fresh, 3);
    EXPECT_TRUE(weather_still(still.w)) << effect(n).id();
    ASSERT_EQ(still.h.clock, fresh.h.clock);
    start_weather(still.c, n);
    start_weather(fresh.c, n);
    for (int i = 0; i < 120; ++i) {
      still.frame(1.0f / 60);
      fresh.frame(1.0f / 60);
    }
    EXPECT_EQ(still.w.sky.size(), fresh.w.sky.size()) << effect(n).id();
    EXPECT_EQ(still.w.drifters.size(), fresh.w.drifters.size()) << effect(n).id();
    EXPECT_EQ(still.w.quake_shake, fresh.w.quake_shake) << effect(n).id();
    EXPECT_EQ(still.h.generator, fresh.h.generator) << effect(n).id();
    EXPECT_EQ(still.h.said, fresh.h.said) << effect(n).id();
    if (n == fx::rain || n == fx::snow || n == fx::storm) EXPECT_FALSE(still.w.sky.empty() && still.w.drifters.empty());
    stop_running_weather(still.c);
    still.run(70, 0.1f);
    EXPECT_TRUE(weather_still(still.w)) << effect(n).id();
  }
}

}  // namespace
}  // namespace zeppik::weather
