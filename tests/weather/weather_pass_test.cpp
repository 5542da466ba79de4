// The weather through the real pass on a whole app over the fake platform: a chat request starts the effect, its
// sky overlays are declared one per display and let clicks through, its ambience loops while it runs and stops
// when it ends, when the character is hidden and at quit; the weather act starts an effect of at most 35 seconds.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/app_window_pass.h"
#include "src/ui/app_window.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/life_pass.h"
#include "src/app/life_ops.h"
#include "src/app/weather_pass.h"
#include "src/app/weather_ops.h"
#include "src/sound/playback.h"
#include "src/weather/catalogue.h"
#include "tests/acts/stage_host.h"
#include "tests/app/app_fixture.h"
#include "src/app/say.h"
#include "src/games/games_state.h"
#include "src/tools/lasso.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct WeatherPass : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 860}, {1440, 2880, 0, 25, 1080, 1040}};
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.quirks = false;  // no quirks, spontaneous acts or seasonal weather in the way
    app->block.modes_intro_seen = true;
    frame();
    set_motion(app->life.m, MotionState::idle);
  }
  void TearDown() override { sound::set_ambience(platform, std::nullopt); }
  chat::ChatState& chat() { return app->chat_side->engine.chat; }
  void send(const std::string& text) {
    chat().input = text;
    ui::AppWindowRequests r;
    r.send_message = true;
    carry_out_app_window_requests(*app, r);
    for (int i = 0; i < 40 && (chat().pending_reply || !app->chat_side->queue.empty()); ++i) frame(0.1f);
    frame();
  }
  std::vector<testing::StageHost::Shown> overlays() {
    testing::StageHost stage;
    sky_overlays(*app, stage);
    return stage.shown;
  }
};

TEST_F(WeatherPass, MakeItSnowOpensOneClickThroughOverlayPerDisplayAndLoopsItsAmbience) {
  EXPECT_TRUE(overlays().empty());
  send("make it snow");
  ASSERT_TRUE(app->weather->running);
  EXPECT_EQ(app->weather->effect, weather::fx::snow);
  EXPECT_GT(app->weather->end_time - app->life.m.clock, 100);  // the chat's start: the effect's own 120 seconds
  for (int i = 0; i < 30; ++i) frame();
  const auto shown = overlays();
  ASSERT_EQ(shown.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(*shown[i].settings.title, "Zeppik weather");
    EXPECT_TRUE(*shown[i].settings.mouse_passthrough);
    EXPECT_GT(shown[i].shapes, 0u) << "flakes and the veil on display " << i;
  }
  EXPECT_EQ(*shown[1].settings.position, (Vec2{1440, 0}));
  EXPECT_EQ(*shown[1].settings.inner_size, (Vec2{1440, 1080}));
  const auto loop = sound::current_ambience();
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->first, "snow");
  // Asked in the chat while it snows, the character describes the weather.
  send("what's the weather like?");
  EXPECT_NE(transcript(*app).back().text.find("Perfect snowman weather."), std::string::npos)
      << transcript(*app).back().text;

  // "stop the weather": the effect ends, its loop stops, the flakes in the air still keep the overlays open.
  send("stop the weather");
  EXPECT_FALSE(app->weather->running);
  EXPECT_FALSE(sound::current_ambience());
  EXPECT_EQ(overlays().size(), 2u);
  for (int i = 0; i < 90 * 60 && weather_on_screen(*app); ++i) frame();
  EXPECT_TRUE(overlays().empty());
}

// Each overlay covers a whole display: while nothing fast is on it, it is painted at most every 1/30 s (the passes
// between keep its picture); a small visitor, a sport, a lasso or an overlay act on it lift the limit.
TEST_F(WeatherPass, TheOverlaysArePaintedAtMostEveryThirtiethOfASecondWhileCalm) {
  send("make it snow");
  ASSERT_TRUE(weather_on_screen(*app));
  ASSERT_TRUE(sky_paint_interval(*app));
  EXPECT_FLOAT_EQ(*sky_paint_interval(*app), 1.0f / 30);
  const std::pair<const char*, std::function<void(bool)>> fast[] = {
      {"a small visitor", [&](bool on) { app->acts->visitor.phase = on ? 0 : -1; }},
      {"a sport", [&](bool on) { on ? (void)app->games->sport.emplace() : app->games->sport.reset(); }},
      {"a lasso", [&](bool on) { on ? (void)app->lasso->lasso.emplace() : app->lasso->lasso.reset(); }},
      {"the paper plane over the display", [&](bool on) {
         set_motion(app->life.m, on ? MotionState::activity : MotionState::idle);
         app->life.m.kind = on ? life::perch_gag : 0;
         app->life.m.sub = 1;
         app->life.m.timer = 1;
       }},
  };
  for (const auto& [what, put] : fast) {
    put(true);
    EXPECT_FALSE(sky_paint_interval(*app)) << what << " is painted every pass";
    put(false);
    EXPECT_TRUE(sky_paint_interval(*app)) << "calm again after " << what;
  }
}

TEST_F(WeatherPass, TheLoopStopsWhenTheEffectEndsWhenHiddenAndAtQuit) {
  run_command(*app, chat::cmd::StartWeather{weather::fx::earthquake});
  frame();
  ASSERT_TRUE(sound::current_ambience());
  EXPECT_EQ(sound::current_ambience()->first, "quake");
  for (int i = 0; i < 8 * 60; ++i) frame();
  EXPECT_FALSE(app->weather->running);
  EXPECT_FALSE(sound::current_ambience()) << "the loop outlived the earthquake";

  run_command(*app, chat::cmd::StartWeather{weather::fx::rain});
  frame();
  ASSERT_TRUE(sound::current_ambience());
  set_hidden(*app, host, false);
  EXPECT_FALSE(app->weather->running) << "hiding ends the effect";
  EXPECT_FALSE(sound::current_ambience()) << "the loop outlived the hidden character";
  EXPECT_GT(app->weather->rainbow_until, app->life.m.clock) << "the rain's end hook ran";
  set_hidden(*app, host, true);
  frame();
  EXPECT_FALSE(app->weather->running) << "showing the character again does not restart the effect";

  run_command(*app, chat::cmd::StartWeather{weather::fx::wind});
  frame();
  ASSERT_TRUE(sound::current_ambience());
  stop_weather_ambience(*app);  // what the program does at quit
  EXPECT_FALSE(sound::current_ambience());
}

TEST_F(WeatherPass, StoppingAllActivityEndsTheWeatherAndTheActPicksAtMostThirtyFiveSeconds) {
  run_command(*app, chat::cmd::StartWeather{weather::fx::flood});
  frame();
  stop_all_activity(*app);
  EXPECT_FALSE(app->weather->running);
  EXPECT_TRUE(act_available(acts::act::weather));
  for (uint64_t seed = 1; seed < 40; ++seed) {
    app->rng.s = seed * 7919;
    ASSERT_TRUE(act_start(*app, acts::act::weather));
    if (app->weather->running) {
      EXPECT_LE(app->weather->end_time - app->life.m.clock, 35.0f);
    }
    end_running_weather(*app);
  }
  EXPECT_GT(weather_act_weight_now(*app), 0);
}

TEST_F(WeatherPass, TheFigureTakesTheUmbrellaTheLeanAndTheFeel) {
  run_command(*app, chat::cmd::StartWeather{weather::fx::storm});
  app->weather->feel.wet = 0.8f;
  life::DrawInputs in;
  in.look = &app->block.look;
  Look copy;
  weather_draw_inputs(*app, in, copy);
  EXPECT_EQ(in.weather_prop.kind, weather::kUmbrella);
  EXPECT_EQ(in.weather_lean, 7);
  EXPECT_EQ(in.wetness, 0.8f);
  EXPECT_EQ(in.look, &copy);
  EXPECT_EQ(copy.wet_level, 0.8f);
  EXPECT_NE(copy.top_colour, app->block.look.top_colour) << "wet clothes are darker";
  // The water and the walking speed go to desktop life.
  frame();
  EXPECT_EQ(app->life_pass.life_in.weather_walk_factor.value_or(0), app->life.m.facing >= 0 ? 1.35f : 0.65f);
}

}  // namespace
}  // namespace zeppik
