// The weather engine: the phrases, the starts and their durations, the weather act's candidates, the seasonal
// start, replacing and stopping, the flood water, the reactions and the ambience.
#include <gtest/gtest.h>

#include "src/weather/weather_commands.h"
#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

using testing::World;

TEST(WeatherPhrases, FirstMatchInCatalogueOrder) {
  struct Case {
    const char* message;
    std::optional<uint8_t> effect;
  };
  const Case cases[] = {
      {"a thunderstorm with rain", fx::storm},
      {"a firework show", std::nullopt},
      {"happy new year", fx::fireworks},
      {"party", fx::confetti},
      {"let's celebrate", fx::fireworks},
      {"make it snow", fx::snow},
      {"winter please", fx::snow},
      {"snowy", std::nullopt},
      {"a disco party", fx::confetti},
      {"a hot day", fx::sunny},
      {"shooting star", fx::meteors},
      {"fall leaves", fx::leaves},
      {"make it rain", fx::rain},
      {"rainbow", fx::rainbow},
      {"aliens!", fx::ufo},
  };
  for (const Case& k : cases) EXPECT_EQ(effect_for_message(k.message), k.effect) << k.message;
}

TEST(WeatherCatalogue, OutOfRangeIsStormAndDefaults) {
  EXPECT_EQ(effect(17).id(), "storm");
  EXPECT_EQ(effect(fx::fog).held_prop().prop, kNoProp);
  EXPECT_EQ(effect(fx::meteors).walk_factor(1), 1);
  EXPECT_EQ(effect(fx::meteors).walk_factor(-1), 1);
  EXPECT_EQ(effect(fx::meteors).lean(), 0);
  EXPECT_EQ(effect(fx::storm).walk_factor(0), 1.35f);
  EXPECT_EQ(effect(fx::storm).walk_factor(-1), 0.65f);
}

TEST(WeatherStart, DurationsByStart) {
  World a;
  start_weather(a.c, fx::rain);
  EXPECT_TRUE(a.w.running);
  EXPECT_FLOAT_EQ(a.w.end_time - a.h.clock, 60);
  EXPECT_FLOAT_EQ(a.w.next_reaction - a.h.clock, 1);
  EXPECT_EQ(a.h.said.back(), "Oh! It's raining. Good thing I brought an umbrella.");

  // The act's pick runs at most 35 seconds.
  World b;
  ASSERT_TRUE(start_weather_act(b.c));
  EXPECT_LE(b.w.end_time - b.h.clock, 35.0f);
  if (effect(b.w.effect).duration() >= 35) {
    EXPECT_FLOAT_EQ(b.w.end_time - b.h.clock, 35);
  }

  // The seasonal start: 31 December at 22:30 picks fireworks, which run for 90 seconds.
  World s;
  s.h.local.tm_mon = 11;
  s.h.local.tm_mday = 31;
  s.h.local.tm_hour = 22;
  s.h.local.tm_min = 30;
  const std::optional<uint8_t> pick = pick_seasonal_weather(s.h.local);
  ASSERT_EQ(pick, fx::fireworks);
  start_seasonal_weather(s.c, *pick);
  ASSERT_TRUE(s.w.running);
  EXPECT_EQ(s.w.effect, fx::fireworks);
  EXPECT_NEAR(s.w.end_time - s.h.clock, 90, 0.15f);
  // A running effect is not replaced by the season's.
  start_seasonal_weather(s.c, fx::snow);
  EXPECT_EQ(s.w.effect, fx::fireworks);
}

TEST(WeatherStart, SeasonalWeatherNotAllowedStartsNothing) {
  World s;
  s.h.local.tm_mon = 0;  // January: snow
  s.h.allowed = false;
  start_seasonal_weather(s.c, fx::snow);
  EXPECT_FALSE(s.w.running);
  EXPECT_EQ(pick_seasonal_weather(s.h.local), fx::snow);
  s.h.local.tm_mon = 9;
  EXPECT_EQ(pick_seasonal_weather(s.h.local), fx::leaves);
  s.h.local.tm_mon = 5;
  EXPECT_EQ(pick_seasonal_weather(s.h.local), std::nullopt);
}

TEST(WeatherStop, StoppedWeatherStartsNotByItselfAgainThatDay) {
  World s;
  s.h.local.tm_year = 126;
  s.h.local.tm_mon = 0;  // January: the season's snow
  s.h.local.tm_yday = 20;
  start_seasonal_weather(s.c, fx::snow);
  ASSERT_TRUE(s.w.running);
  stop_weather(s.c, chat::cmd::StopWeather{});
  EXPECT_FALSE(s.w.running);
  // The season's check and the weather act come round again the same day: nothing starts.
  s.h.local.tm_hour = 23;
  start_seasonal_weather(s.c, fx::snow);
  EXPECT_FALSE(s.w.running) << "the season's snow came back";
  EXPECT_FALSE(start_weather_act(s.c));
  EXPECT_FALSE(s.w.running) << "the weather act started weather";
  // A weather asked for still starts, and stopping it holds again.
  start_weather(s.c, fx::rain);
  EXPECT_TRUE(s.w.running);
  stop_weather(s.c, chat::cmd::StopWeather{});
  // The next day the season's weather comes again; so it does in another year on the same day of the year.
  s.h.local.tm_yday = 21;
  start_seasonal_weather(s.c, fx::snow);
  EXPECT_TRUE(s.w.running);
  stop_running_weather(s.c);  // ended by its clock or a replacement, not by the user: nothing held off
  s.h.local.tm_yday = 22;
  EXPECT_FALSE(weather_held_off(s.w, s.h.local));
  s.h.local.tm_year = 127;
  s.h.local.tm_yday = 20;  // the day of the year it was stopped on, a year later
  EXPECT_FALSE(weather_held_off(s.w, s.h.local));
  s.h.local.tm_year = 126;
  EXPECT_TRUE(weather_held_off(s.w, s.h.local)) << "the day it was stopped";
}

TEST(WeatherAct, CandidatesAtTheEdgeOfDay) {
  std::tm t{};
  t.tm_hour = 19, t.tm_min = 59, t.tm_sec = 59;
  EXPECT_TRUE(time_of_day_allows(effect(fx::sunny), t));
  EXPECT_FALSE(time_of_day_allows(effect(fx::meteors), t));
  const float day = weather_act_weight(t);
  t.tm_hour = 20, t.tm_min = 0, t.tm_sec = 0;
  EXPECT_FALSE(time_of_day_allows(effect(fx::sunny), t));
  EXPECT_TRUE(time_of_day_allows(effect(fx::meteors), t));
  EXPECT_TRUE(time_of_day_allows(effect(fx::disco), t));
  const float night = weather_act_weight(t);
  EXPECT_NEAR(day, 10.2f, 1e-4f);    // rainbow, rain, wind, fog, sunny, bubbles, balloons, earthquake, ufo
  EXPECT_NEAR(night, 11.3f, 1e-4f);  // without sunny, with meteors and disco
  t.tm_hour = 6;
  EXPECT_FALSE(time_of_day_allows(effect(fx::disco), t));
}

TEST(WeatherAct, NeverPicksAnUnweightedEffect) {
  for (uint64_t seed = 1; seed < 400; ++seed) {
    World a;
    a.h.generator = seed * 2654435761u + 1;
    a.h.local.tm_hour = seed % 24;
    ASSERT_TRUE(start_weather_act(a.c));
    // The rainbow is not timed: it leaves the weather as it was.
    if (!a.w.running) {
      EXPECT_GT(a.w.rainbow_until, a.h.clock);
      continue;
    }
    const WeatherEffect& e = effect(a.w.effect);
    EXPECT_GT(e.spontaneous_weight(), 0) << e.id();
    EXPECT_TRUE(time_of_day_allows(e, a.h.local)) << e.id();
  }
}

TEST(WeatherLifecycle, ReplaceWithoutEndHookAndStopRunsIt) {
  World a;
  start_weather(a.c, fx::flood);
  start_weather(a.c, fx::rain);
  EXPECT_EQ(a.h.count_said("Phew, the water's going down."), 0);
  EXPECT_EQ(a.w.effect, fx::rain);
  stop_running_weather(a.c);
  EXPECT_FALSE(a.w.running);
  EXPECT_NEAR(a.w.rainbow_until - a.h.clock, 25, 1e-4f);  // rain leaves a rainbow
  stop_running_weather(a.c);                               // nothing runs: nothing happens

  // The rainbow, not timed, lays itself over the running weather.
  World b;
  start_weather(b.c, fx::rain);
  const float end = b.w.end_time;
  start_weather(b.c, fx::rainbow);
  EXPECT_TRUE(b.w.running);
  EXPECT_EQ(b.w.effect, fx::rain);
  EXPECT_EQ(b.w.end_time, end);
  EXPECT_EQ(b.h.said.back(), "Ooh, a rainbow!");
  EXPECT_EQ(b.h.count_sound("sparkle"), 1);
}

TEST(WeatherLifecycle, EndsOnTimeOnce) {
  World a;
  start_weather(a.c, fx::flood);
  a.run(49.9f);
  EXPECT_TRUE(a.w.running);
  a.run(0.2f);
  EXPECT_FALSE(a.w.running);
  a.run(1);
  EXPECT_EQ(a.h.count_said("Phew, the water's going down."), 1);
}

TEST(FloodWater, RisesAndDrainsAtTheirRates) {
  World a;
  a.h.free = false;  // no reactions
  start_weather(a.c, fx::flood);
  const float dt = 1.0f / 60;
  int frames = 0;
  while (a.w.water_depth < kWaterMax && frames < 10000) {
    a.frame(dt);
    ++frames;
  }
  EXPECT_NEAR(frames * dt, 11.33f, 0.02f);
  EXPECT_TRUE(is_flooded(a.w, a.h));
  EXPECT_NEAR(walk_speed_factor(a.w, a.h), 0.8f, 1e-6f);
  EXPECT_EQ(floor_under_flood<int>(a.w, a.h, 5), std::nullopt);
  // On a window top the character is not flooded and walks at the effect's own speed.
  a.h.m.ledge = life::Ledge{0, 500, 300};
  EXPECT_FALSE(is_flooded(a.w, a.h));
  EXPECT_EQ(floor_under_flood<int>(a.w, a.h, 5), 5);
  EXPECT_EQ(walk_speed_factor(a.w, a.h), 1);
  a.h.m.ledge.reset();
  stop_running_weather(a.c);
  frames = 0;
  while (a.w.water_depth > 0 && frames < 10000) {
    a.frame(dt);
    ++frames;
  }
  EXPECT_NEAR(frames * dt, 7.56f, 0.02f);
  EXPECT_FALSE(is_animating(a.w, a.h.clock));
}

TEST(FloodWater, WaterLinesAfterTheFlood) {
  World a;
  a.w.water_depth = 170;
  a.h.generator = 12345;
  int lines = 0;
  for (int i = 0; i < 400; ++i) {
    a.w.water_depth = 170;
    a.w.next_reaction = 0;
    a.frame(1.0f / 60);
    lines = static_cast<int>(a.h.said.size());
  }
  EXPECT_GT(lines, 60);
  EXPECT_LT(lines, 200);
  for (const auto& s : a.h.said)
    EXPECT_TRUE(s == "Glub glub!" || s == "Good thing I can swim!" || s == "The water's lovely!") << s;
}

TEST(WeatherReactions, WaitForAFreeQuietCharacter) {
  World a;
  start_weather(a.c, fx::earthquake);
  a.h.talking = true;
  a.run(3);
  EXPECT_TRUE(a.h.activities.empty());
  EXPECT_EQ(a.h.count_said("Whoa whoa whoa!"), 0);
  a.h.talking = false;
  a.run(2);
  EXPECT_FALSE(a.h.activities.empty());  // a wobble, or a scared gesture with its line
}

TEST(WeatherAmbience, FollowsTheRunningEffect) {
  World a;
  EXPECT_EQ(wanted_ambience(a.w, true, 1), std::nullopt);
  start_weather(a.c, fx::storm);
  const auto want = wanted_ambience(a.w, true, 0.5f);
  ASSERT_TRUE(want);
  EXPECT_EQ(want->first, "storm");
  EXPECT_NEAR(want->second, 0.275f, 1e-6f);
  EXPECT_NEAR(wanted_ambience(a.w, true, 0.01f)->second, 0.05f, 1e-6f);
  EXPECT_EQ(wanted_ambience(a.w, false, 1), std::nullopt);
  EXPECT_TRUE(ambience_changed(a.w, want));
  EXPECT_FALSE(ambience_changed(a.w, want));
  stop_running_weather(a.c);
  const auto none = wanted_ambience(a.w, true, 0.5f);
  EXPECT_EQ(none, std::nullopt);
  EXPECT_TRUE(ambience_changed(a.w, none));
  EXPECT_FALSE(ambience_changed(a.w, none));
  start_weather(a.c, fx::rainbow);
  EXPECT_EQ(wanted_ambience(a.w, true, 1), std::nullopt);
}

TEST(WeatherAnimating, WhileAnythingIsLeft) {
  World a;
  EXPECT_FALSE(is_animating(a.w, a.h.clock));
  start_weather(a.c, fx::rainbow);
  EXPECT_TRUE(is_animating(a.w, a.h.clock));
  a.run(30.1f);
  EXPECT_FALSE(is_animating(a.w, a.h.clock));
}

}  // namespace
}  // namespace zeppik::weather
