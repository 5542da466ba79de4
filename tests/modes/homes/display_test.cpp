// The six homes' scenes and the beach in real windows under a private Xvfb; screenshots in the build folder's
// artifacts/ to look at (day, night and mirrored, the beach by day and by night).
#include <gtest/gtest.h>

#include "src/figure/rest_cycle.h"

#include <filesystem>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/figure/figure.h"
#include "src/memory/look.h"
#include "src/modes/homes/registry.h"
#include "src/modes/homes/scenes.h"
#include "support/screen_sheet.h"
#include "support/shell_options.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered at namespace scope so that it is in place before the tests run; gtest takes ownership
// of the pointer and deletes it, so nothing here may.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

ViewportSettings scene_window(Vec2 at, Vec2 size) { return testing_support::sheet_window_at(at, size); }

// The pass counter alone chooses the picture: up to pass 25 the homes by day, 26 to 50 at night
// and mirrored, 51 to 75 the beach by day, and after that the beach at night. The shots at 20, 45,
// 70 and 95 fall late in their spans, which leaves the windows many passes to appear and settle.
// Moving a span means moving its shot too.
class SceneSheet : public App {
 public:
  explicit SceneSheet(std::vector<std::string>* shots) : shots_(shots) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    const bool night = pass_ > 25 && pass_ <= 50;
    const bool mirrored = night;
    const bool beach = pass_ > 50;
    // Time comes from the pass number and not from a clock, so a slow machine still photographs
    // the same moment: pass 20 gives 0.8 and pass 45 gives 1.05.
    const float t = 0.6f + 0.01f * pass_;
    if (!beach) {
      // Two rows of three homes on a grey-blue backdrop window.
      show_window_now(ctx, viewport_id("backdrop"), scene_window({0, 0}, {1024, 768}), [&](Context& c) {
        c.painter().rect_filled({0, 0}, {1024, 768}, 0, night ? Color32::rgb(40, 44, 70) : Color32::rgb(176, 200, 222));
      });
      const Vec2 at[6] = {{10, 10}, {230, 10}, {520, 10}, {10, 400}, {260, 400}, {460, 400}};
      for (uint64_t k = 0; k < homes::kHomeCount; ++k) {
        const auto& kind = homes::home_kind(k);
        show_window_now(ctx, viewport_id("home", k), scene_window(at[k], kind.scene_size), [&](Context& c) {
          homes::SceneInputs in;
          in.t = t;
          in.cycle_t = figure::rest_cycle_time(t);
          in.hour = night ? 22 : 11;
          in.steps = k % 2 ? "12,345" : "0";
          in.scene_timer = t - 3.5f;  // the butterfly half-way across
          in.scene_phase = 7;
          in.character = [&](Painter& p, Vec2 seat) {
            figure::FigureParams params{look_};
            // The figure is drawn by this callback, outside the mirrored map, so its facing has to
            // be turned here as well.
            params.facing = mirrored ? -1 : 1;
            params.time = t;
            params.tilt = -0.1f;
            figure::draw_figure(p, homes::seat_pose(k, t), params, seat.x - 75, seat.y - 105, 150);
          };
          homes::draw_home_scene(k, c.painter(), homes::SceneMap{{0, 0}, kind.scene_size.x, mirrored}, in);
        });
      }
    } else {
      const bool beach_night = pass_ > 75;
      show_window_now(ctx, viewport_id("backdrop2"), scene_window({0, 0}, {1024, 768}), [&](Context& c) {
        c.painter().rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(176, 200, 222));
      });
      for (int i = 0; i < 2; ++i) {
        // The second beach window starts at (460, 400) and ends at (1020, 700), so both fit on the
        // 1024 by 768 backdrop.
        show_window_now(ctx, viewport_id("beach", i), scene_window({20.0f + 440 * i, 40.0f + 360 * i}, {560, 300}),
                        [&](Context& c) {
                          homes::BeachInputs in;
                          in.since = 20;
                          in.t = 3.5f + 0.01f * pass_;
                          in.facing = i == 0 ? 1 : -1;
                          in.hour = beach_night ? 23 : (i == 0 ? 11 : 18);
                          in.sign = i == 0 ? 1 : 2;
                          in.hint = i == 0;
                          homes::draw_beach_scene(c.painter(), in);
                        });
      }
    }
    const std::pair<int, const char*> shots[] = {
        {20, "homes_day"}, {45, "homes_night_mirrored"}, {70, "beach_day_dusk"}, {95, "beach_night"}};
    for (auto [at, name] : shots)
      if (pass_ == at) {
        const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/" + name + ".png";
        // Only a picture that was really saved is listed, so a failed save shows up in the test as
        // a count below four.
        if (testing_support::save_screen_png(path)) shots_->push_back(path);
      }
    if (pass_ >= 97) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    // The shots are reached by counting passes, so each pass asks for the next instead of waiting
    // for input.
    ctx.request_repaint();
  }

 private:
  // Borrowed from the test, whose vector outlives the run.
  std::vector<std::string>* shots_;
  int pass_ = 0;
  Look look_ = default_look();
};

TEST(HomeScenesDisplay, RendersEveryHomeAndTheBeach) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  NativeOptions opts = testing_support::test_shell_options(Vec2{1020, 760}, Vec2{1, 1});
  opts.fonts = {{7.5f, false}, {8, false}, {8.5f, false}, {9, false}, {10, false}, {10.5f, false},
                {11, false},   {11.5f, false}, {12, false}, {13, false}, {14, false}};
  const RunResult r = run_native("Zeppik", opts, [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> {
    return std::unique_ptr<App>(new SceneSheet(&shots));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_EQ(shots.size(), 4u);
  // The size only rules out an empty or cut-off file; whether the scenes look right is left to a
  // person opening the pictures.
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik
