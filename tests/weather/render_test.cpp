// The weather as it looks: each effect is played for a while over a scripted desktop (a backdrop, two windows and
// the character), then its sky overlay is painted over that scene in a real window under a private Xvfb and
// the screen is kept as a PNG in the build folder's artifacts/weather_*.png, for a person to look at.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/figure/figure.h"
#include "src/weather/behaviours.h"
#include "src/weather/paint.h"
#include "support/xvfb.h"
#include "tests/weather/sheet.h"
#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

ViewportSettings window_at(Vec2 at, Vec2 size) { return testing_support::sheet_window_at(at, size); }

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

class SkySheet : public App {
 public:
  SkySheet(std::vector<std::string>* shots) : shots_(shots), scenes_(scenes()) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    const std::size_t i = static_cast<std::size_t>(pass_ / kPassesPerScene);
    if (i >= scenes_.size()) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (!world_ || i != current_) {
      current_ = i;
      world_ = std::make_unique<testing::World>();
      setup(*world_);
      scenes_[i].play(*world_);
    }
    testing::World& a = *world_;
    show_window_now(ctx, viewport_id("backdrop"), window_at({0, 0}, {1024, 768}), [&](Context& c) {
      Painter& p = c.painter();
      p.rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(120, 150, 180));
      p.rect_filled({0, 0}, {1024, 25}, 0, Color32::rgb(40, 40, 46));
      p.rect_filled({0, 730}, {1024, 768}, 0, Color32::rgb(50, 52, 60));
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
    });
    if (pass_ % kPassesPerScene == kPassesPerScene - 2) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/weather_" + scenes_[i].name + ".png";
      if (testing_support::save_screen_png(path)) shots_->push_back(path);
    }
    ctx.request_repaint();
  }

 private:
  static constexpr int kPassesPerScene = 8;
  std::vector<std::string>* shots_;
  std::vector<Scene> scenes_;
  std::unique_ptr<testing::World> world_;
  std::size_t current_ = 0;
  int pass_ = 0;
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
