// The character's feel of the weather: soaked after about nine seconds of rain and said once, the umbrella, the
// shelter of a home, heat while running, drying in wind and sun, and the tints of weather_look.
#include <gtest/gtest.h>

#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

using testing::World;

constexpr float kDt = 1.0f / 60;

float seconds_until(World& a, const std::function<bool()>& done, float limit) {
  float t = 0;
  while (!done() && t < limit) {
    a.frame(kDt);
    t += kDt;
  }
  return t;
}

TEST(WeatherFeel, SoakedInTheRainWithoutAnUmbrellaAndSaidOnce) {
  World a;
  a.h.prop = kIceCream;  // its own prop wins over the weather's umbrella
  start_weather(a.c, fx::rain);
  a.w.next_reaction = 1e9f;  // no rain remarks in the way
  const float t = seconds_until(a, [&] { return a.w.feel.wet > 0.62f; }, 30);
  EXPECT_NEAR(t, 8.9f, 0.1f);
  a.run(20);
  const int soaked = a.h.count_said("I'm soaked!") + a.h.count_said("Drip, drip, drip...") +
                     a.h.count_said("My socks are squelching.");
  EXPECT_EQ(soaked, 1);
  EXPECT_TRUE(a.w.feel.said_soaked);
}

TEST(WeatherFeel, TheUmbrellaKeepsItAlmostDry) {
  World a;
  start_weather(a.c, fx::rain);  // the weather's umbrella, no prop of its own
  a.run(10);
  EXPECT_NEAR(a.w.feel.wet, 0.035f, 0.002f);
  // Snow chills and covers but never wets; an umbrella of its own keeps most of the snow off.
  World s;
  s.h.free = false;
  start_weather(s.c, fx::snow);
  s.run(10);
  EXPECT_NEAR(s.w.feel.snowy, 0.55f, 0.005f);
  EXPECT_NEAR(s.w.feel.cold, 0.4f, 0.005f);
  EXPECT_EQ(s.w.feel.wet, 0);
  World u;
  u.h.free = false;
  u.h.prop = kUmbrella;
  start_weather(u.c, fx::snow);
  u.run(10);
  EXPECT_NEAR(u.w.feel.snowy, 0.1f, 0.005f);
}

TEST(WeatherFeel, ShelteredLevelsOnlyFall) {
  World a;
  a.w.feel = {0.5f, 0.5f, 0.5f, 0.5f};
  a.h.shelter = true;
  a.h.free = false;
  start_weather(a.c, fx::storm);
  a.run(1);
  EXPECT_NEAR(a.w.feel.wet, 0.5f - 0.012f, 1e-3f);
  EXPECT_LT(a.w.feel.cold, 0.5f);
  EXPECT_LT(a.w.feel.snowy, 0.5f);
  // Sheltered in the wind it dries at the wind's rate.
  World b;
  b.w.feel.wet = 0.2f;
  b.h.shelter = true;
  b.h.free = false;
  start_weather(b.c, fx::wind);
  b.run(1);
  EXPECT_NEAR(b.w.feel.wet, 0.2f - 0.045f, 1e-3f);
}

TEST(WeatherFeel, HeatWhileRunning) {
  World a;
  a.h.free = false;
  a.h.m.run = true;
  a.run(2);
  EXPECT_NEAR(a.w.feel.hot, 0.09f, 1e-3f);
  World b;
  b.h.free = false;
  b.h.m.run = true;
  start_weather(b.c, fx::sunny);
  b.run(2);
  EXPECT_NEAR(b.w.feel.hot, 0.17f, 1e-3f);
  // Sheltered, running heats nothing.
  World c;
  c.h.shelter = true;
  c.h.m.run = true;
  c.run(1);
  EXPECT_EQ(c.w.feel.hot, 0);
}

TEST(WeatherFeel, ShakesOffAndDries) {
  World a;
  a.w.feel.wet = 0.6f;
  a.run(kDt);
  EXPECT_NEAR(a.w.feel.wet, 0.46f, 0.001f);  // shook off at once
  EXPECT_GT(a.w.feel.shake_end, a.h.clock);
  const float next = a.w.feel.next_shake - a.h.clock;
  EXPECT_GE(next, 7 - 0.02f);
  EXPECT_LE(next, 11);
  a.run(5);
  EXPECT_NEAR(a.w.feel.wet, 0.46f - 5 * 0.012f, 0.002f);
}

TEST(WeatherFeel, LinesReArmBelowThreshold) {
  World a;
  a.h.free = true;
  a.w.feel.cold = 0.7f;
  a.w.next_reaction = 1e9f;
  a.run(kDt);
  EXPECT_TRUE(a.w.feel.said_cold);
  const std::size_t n = a.h.said.size();
  a.w.feel.cold = 0.5f;
  a.run(kDt);
  a.w.feel.cold = 0.7f;
  a.run(kDt);
  EXPECT_EQ(a.h.said.size(), n);  // hovering between 0.3 and 0.62 re-arms nothing
  a.w.feel.cold = 0.2f;
  a.run(kDt);
  EXPECT_FALSE(a.w.feel.said_cold);
}

TEST(WeatherLook, TintsAndWeatherValues) {
  WeatherState w;
  Look look;
  look.hair_colour = Colour{100, 100, 100, 255};
  look.top_colour = Colour{200, 100, 50, 255};
  look.jacket_colour = Colour{100, 100, 100, 255};
  look.skin = Colour{200, 150, 100, 255};
  w.feel.wet = 0.5f;
  w.feel.cold = 1;
  w.feel.hot = 1;
  w.feel.snowy = 0.25f;
  w.feel.shake_end = 10.6f;  // half-way through its 1.2 seconds at 10
  weather_look(w, 10, look);
  EXPECT_EQ(look.hair_colour, (Colour{83, 85, 90, 255}));
  EXPECT_EQ(look.top_colour, (Colour{166, 85, 45, 255}));
  EXPECT_EQ(look.jacket_colour, (Colour{88, 89, 93, 255}));
  // Cold first (0.28 toward blue), then hot (0.3 toward red).
  const float r1 = 200 + (196 - 200) * 0.28f, g1 = 150 + (210 - 150) * 0.28f, b1 = 100 + (236 - 100) * 0.28f;
  const auto u = [](float v) { return static_cast<uint8_t>(v); };
  const Colour cold{u(r1), u(g1), u(b1), 255};
  const Colour hot{u(cold.r + (244 - cold.r) * 0.3f), u(cold.g + (140 - cold.g) * 0.3f),
                   u(cold.b + (120 - cold.b) * 0.3f), 255};
  EXPECT_EQ(look.skin, hot);
  EXPECT_EQ(look.wet_level, 0.5f);
  EXPECT_EQ(look.weather_level, 0.25f);
  EXPECT_NEAR(look.shake_pulse, 1, 1e-3f);
  // The running effect's own look change comes first.
  WeatherState s;
  s.running = true;
  s.effect = fx::sunny;
  Look plain;
  weather_look(s, 0, plain);
  EXPECT_TRUE(plain.glasses);
  s.effect = fx::confetti;
  Look hat;
  weather_look(s, 0, hat);
  EXPECT_EQ(hat.hat, HatKind::Party);
  Look crowned;
  crowned.hat = HatKind::Crown;
  weather_look(s, 0, crowned);
  EXPECT_EQ(crowned.hat, HatKind::Crown);
  Look dry;
  weather_look(WeatherState{}, 0, dry);
  EXPECT_EQ(dry.shake_pulse, 0);
  EXPECT_EQ(dry.skin, Look{}.skin);
}

}  // namespace
}  // namespace zeppik::weather
