// The lasso from home as a person sees it: a whole app over the fake desktop throws the lasso at a terminal window
// from its bench; at four moments of the throw (whirling, flying, caught, pulled in) the character's own window,
// the home window and the sky overlay that carries the rope are captured from the pass and painted together over
// the desktop in a real window under a private Xvfb. The pictures are kept in the build folder
// (artifacts/lasso_home_*.png) for a person to look at; the test checks that the rope was drawn each time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/shell.h"
#include "src/app/app.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/home_tricks_pass.h"
#include "src/app/home_ops.h"
#include "src/app/ui_pass.h"
#include "src/modes/homes/home_life.h"
#include "src/modes/homes/registry.h"
#include "support/shell_options.h"
#include "support/xvfb.h"
#include "tests/app/app_fixture.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Keeps the shapes of every window the pass shows.
class CapturingHost : public testing::FakeHost {
 public:
  std::map<ViewportId, std::vector<Shape>> windows;
  void show_window(ViewportId id, const ViewportSettings&, const std::function<void(Painter&)>& paint) override {
    Painter p;
    paint(p);
    auto& out = windows[id];
    out.clear();
    for (std::size_t i = 0; i < p.size(); ++i) out.push_back(p[i]);
  }
};

// One moment of the throw: the shapes with their windows' places, and where the terminal stood.
struct Moment {
  std::string name;
  std::vector<Shape> shapes;
  WindowInfo terminal;
  std::size_t rope_shapes = 0;
};

void add_at(std::vector<Shape>& out, const std::vector<Shape>& shapes, Vec2 at) {
  for (Shape s : shapes) {
    translate_shape(s, at);
    out.push_back(std::move(s));
  }
}

class Sheet : public App {
 public:
  Sheet(const std::vector<Moment>* moments, std::vector<std::string>* shots) : moments_(moments), shots_(shots) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    const std::size_t k = std::min<std::size_t>((pass_ - 1) / 12, moments_->size() - 1);
    const Moment& m = (*moments_)[k];
    ViewportSettings d;
    d.position = Vec2{0, 0};
    d.inner_size = Vec2{1000, 520};
    d.decorations = false;
    d.resizable = false;
    d.active = false;
    show_window_now(ctx, viewport_id("desktop"), d, [&](Context& c) {
      Painter& p = c.painter();
      p.rect_filled({0, 0}, {1000, 520}, 0, Color32::rgb(58, 96, 130));
      const WindowInfo& w = m.terminal;
      p.rect_filled({w.x, w.y}, {w.x + w.width, w.y + w.height}, 4, Color32::rgb(30, 30, 30));
      p.rect_filled({w.x, w.y}, {w.x + w.width, w.y + 22}, 4, Color32::rgb(200, 200, 205));
      p.text({w.x + 8, w.y + 4}, TextAlign::LeftTop, "XTerm", 13, Color32::rgb(20, 20, 20));
      p.text({w.x + 8, w.y + 30}, TextAlign::LeftTop, "$ _", 13, Color32::rgb(120, 230, 120));
      p.text({10, 10}, TextAlign::LeftTop, m.name, 13, Color32::rgb(255, 255, 255));
      for (const Shape& s : m.shapes) p.add(s);
    });
    if ((pass_ - 1) % 12 == 10) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/lasso_home_" + m.name + ".png";
      if (testing_support::save_screen_png(path)) shots_->push_back(path);
    }
    if (pass_ >= static_cast<int>(moments_->size()) * 12 + 2) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint();
  }

 private:
  const std::vector<Moment>* moments_;
  std::vector<std::string>* shots_;
  int pass_ = 0;
};

TEST(LassoRender, TheRopeInFlightFromTheBench) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  testing::TempDir tmp;
  ::setenv("TZ", "UTC", 1);
  auto platform = std::make_shared<fakes::FakePlatform>();
  platform->use_folders_under(tmp.path());
  platform->screens = {{0, 1000, 0, 0, 520, 520}};
  platform->window_desk = true;
  platform->windows = WindowList{{"XTerm", 51, 560, 250, 360, 200}};
  CapturingHost host;
  host.wall = WallTime{} + std::chrono::hours(24 * 365 * 56) + std::chrono::hours(11);  // late morning
  std::unique_ptr<AppState> app = build_app_state(platform, host.wall, host.mono);
  app->block.voice = false;
  app->block.quirks = false;
  app->block.modes_intro_seen = true;
  app->block.desktop_life = false;  // the character stays in its seat for the pictures
  auto frame = [&] {
    host.painter.clear();
    host.next_input = RootInput{};
    host.next_input.dt = 1.0f / 60;
    host.advance(std::chrono::microseconds(16'667));
    ui_pass(*app, host);
  };
  for (int i = 0; i < 200 && !app->home; ++i) frame();
  ASSERT_TRUE(app->home);
  for (int i = 0; i < 200 && app->life_pass.windows.empty(); ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  app->home->phase = homes::Phase::at_home;
  app->home->phase_until = 1e9f;
  app->life.perched_ever = true;
  const Vec2 seat = homes::home_target_point(app->home, app->life, app->life_pass.life_in);
  set_motion(app->life.m, MotionState::at_home, 1.0f);
  app->life.m.x = seat.x;
  app->life.m.y = seat.y;
  frame();
  run_command(*app, chat::cmd::Lasso{chat::LassoOrder{"xterm", false}});
  ASSERT_TRUE(app->lasso->lasso);
  const float thrown = app->lasso->lasso->throw_time;

  std::vector<Moment> moments;
  const std::pair<const char*, float> at[] = {{"1_whirling", 0.6f}, {"2_flying", 1.7f}, {"3_caught", 2.45f},
                                              {"4_pulling", 3.25f}};
  for (const auto& [name, when] : at) {
    while (app->life.m.clock - thrown < when) {
      frame();
      std::this_thread::sleep_for(std::chrono::microseconds(16'000));  // the window's move keeps the wall clock
    }
    ASSERT_TRUE(app->lasso->lasso) << name << " state " << int(app->life.m.state) << " timer " << app->life.m.timer
                                  << " stepping " << app->home->stepping_out << " flood " << int(app->home->flood_stage);
    Moment m;
    m.name = name;
    m.terminal = platform->list_windows()->at(0);
    const homes::HomeKind& k = homes::home_kind(app->home->kind);
    add_at(m.shapes, host.windows[viewport_id(k.id)], homes::home_anchor(app->home, app->life, app->life_pass.life_in));
    std::vector<Shape> character;
    for (std::size_t i = 0; i < host.painter.size(); ++i) character.push_back(host.painter[i]);
    add_at(m.shapes, character, character_position(*app));
    Painter rope;
    paint_home_scene(*app, rope, platform->screens[0], {0, 0});
    m.rope_shapes = rope.size();
    add_at(m.shapes, host.windows[viewport_id("sky", 0)], {0, 0});
    EXPECT_GE(host.windows[viewport_id("sky", 0)].size(), 2u) << name << ": the rope is on the sky overlay";
    moments.push_back(std::move(m));
  }
  for (const Moment& m : moments) EXPECT_EQ(m.rope_shapes, 2u) << m.name;
  EXPECT_LT(moments.back().terminal.x, 560) << "the terminal is being pulled in";

  std::vector<std::string> shots;
  NativeOptions opts = testing_support::test_shell_options(Vec2{1000, 520});
  const RunResult r = run_native("Zeppik", opts, [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> {
    return std::unique_ptr<App>(new Sheet(&moments, &shots));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(shots.size(), moments.size());
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik
