// The weather as it looks: each effect is played for a while over a scripted desktop (a backdrop, two windows and
// the character), then its sky overlay is painted over that scene in a real window under a private Xvfb and
// the screen is kept as a PNG in the build folder's artifacts/weather_*.png, for a person to look at.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/figure/figure.h"
#include "src/weather/behaviours.h"
#include "src/weather/paint.h"
#include "support/screen_sheet.h"
#include "support/xvfb.h"
#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// A world on one 1024 by 768 display with two windows, played for `seconds` with `effect` started.
struct Scene {
  std::string name;
  std::function<void(testing::World&)> play;
};

void setup(testing::World& a) {
  ScreenRect d;
  d.right = 1024;
  d.usable_top = 25;
  d.bottom = 768;
  d.usable_bottom = 730;
  a.h.screens = {d};
  a.h.wins = {WindowInfo{"editor", 11, 80, 260, 380, 260}, WindowInfo{"terminal", 12, 560, 420, 360, 220}};
  a.h.m.x = 430;
  a.h.m.y = 730 - 170;
  a.h.free = false;  // no remarks or gestures in the pictures
  a.h.clock = 10;
}

Scene effect_scene(const std::string& name, uint8_t n, float seconds) {
  return {name, [=](testing::World& a) {
            start_weather(a.c, n);
            a.run(seconds, 1.0f / 30);
          }};
}

std::vector<Scene> scenes() {
  std::vector<Scene> s = {
      effect_scene("rain", fx::rain, 6),
      {"storm_bolt", [](testing::World& a) {
         start_weather(a.c, fx::storm);
         const float dt = 1.0f / 60;
         // Runs until a bolt has just struck.
         for (int i = 0; i < 60 * 20; ++i) {
           a.frame(dt);
           const StormState& st = a.w.effects.get_or_create<StormState>();
           if (st.bolt && a.h.clock - st.bolt_time > 0.05f && a.h.clock - st.bolt_time < 0.1f && i > 60 * 6) break;
         }
       }},
      effect_scene("fog", fx::fog, 4),
      effect_scene("sunny", fx::sunny, 3),
      effect_scene("meteors", fx::meteors, 8),
      effect_scene("disco", fx::disco, 3),
      effect_scene("wind", fx::wind, 3),
      effect_scene("confetti", fx::confetti, 6),
      effect_scene("bubbles", fx::bubbles, 10),
      effect_scene("balloons", fx::balloons, 12),
      effect_scene("leaves", fx::leaves, 12),
      effect_scene("fireworks", fx::fireworks, 6.3f),
      effect_scene("flood", fx::flood, 12),
      {"rainbow_after_rain", [](testing::World& a) {
         start_weather(a.c, fx::rain);
         a.run(3, 1.0f / 30);
         stop_running_weather(a.c);
         a.run(1.5f, 1.0f / 30);
       }},
      // With no compositor: the overlay cut to its picture, fewer and larger flakes of one square each.
      {"snow_cut", [](testing::World& a) {
         a.w.sky_cut_to_outline = true;
         start_weather(a.c, fx::snow);
         a.w.next_reaction = 1e9f;
         a.run(12, 1.0f / 30);
       }},
      {"snow_blended", [](testing::World& a) {
         start_weather(a.c, fx::snow);
         a.w.next_reaction = 1e9f;
         a.run(12, 1.0f / 30);
       }},
      {"snow_snowman", [](testing::World& a) {
         a.h.free = true;
         start_weather(a.c, fx::snow);
         a.w.next_reaction = 1e9f;
         a.run(21, 1.0f / 30);
         a.h.m.state = life::st::idle;  // the building done: it walks on
         for (int i = 0; i < 40; ++i) {
           a.h.m.x -= 4;
           a.frame(1.0f / 30);
         }
         a.run(20, 1.0f / 30);
       }},
      {"ufo_beam", [](testing::World& a) {
         start_weather(a.c, fx::ufo);
         a.run(4.2f, 1.0f / 30);
       }},
      {"earthquake_with_snow_piles", [](testing::World& a) {
         start_weather(a.c, fx::snow);
         a.run(30, 1.0f / 30);
         start_weather(a.c, fx::earthquake);
         a.run(1, 1.0f / 30);
       }},
  };
  return s;
}

class SkySheet : public testing_support::ScreenSheet {
 public:
  SkySheet(std::vector<std::string>* shots) : ScreenSheet(scenes().size(), shots), scenes_(scenes()) {}

 private:
  void begin_scene(std::size_t i) override {
    world_ = std::make_unique<testing::World>();
    setup(*world_);
    scenes_[i].play(*world_);
  }
  void paint_scene(Context&, Painter& p, std::size_t) override {
    testing::World& a = *world_;
    for (const WindowInfo& w : a.h.wins) {
      p.rect_filled({w.x, w.y}, {w.x + w.width, w.y + w.height}, 6, Color32::rgb(236, 236, 240));
      p.rect_filled({w.x, w.y}, {w.x + w.width, w.y + 24}, 6, Color32::rgb(200, 202, 210));
    }
    Look look = default_look();
    weather_look(a.w, a.h.clock, look);
    figure::FigureParams params{look};
    params.time = a.h.clock;
    // The running effect's prop (the umbrella, the pink balloon), as the figure shows it.
    if (const WeatherEffect* e = running_effect(a.w); e && e->held_prop().prop != kNoProp) {
      params.prop = static_cast<int32_t>(e->held_prop().prop);
      const uint32_t c = e->held_prop().colour;
      if (c) params.prop_colour = Color32::rgb(uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8));
    }
    figure::draw_figure(p, figure::neutral_pose, params, a.h.m.x, a.h.m.y, 150);
    // Without a compositor a transparent window shows black, so the sky is painted over the scene here.
    paint_weather(a.w, a.h, p, a.h.screens[0], {0, 0});
  }
  std::optional<std::string> shot_path(std::size_t i) const override {
    return std::string(ZEPPIK_SHOT_DIR) + "/weather_" + scenes_[i].name + ".png";
  }

  std::vector<Scene> scenes_;
  std::unique_ptr<testing::World> world_;
};

TEST(WeatherRender, PaintsEveryEffectToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new SkySheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(shots.size(), scenes().size());
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::weather
