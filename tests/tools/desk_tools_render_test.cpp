// The desk tools as they look: the stickies with the hourglass and the following spotlight, the broom at work
// beside its labelled box, and the flashlight on the pointer, each painted over a scripted desktop in a real
// window under a private Xvfb; the screens are kept in the build folder's artifacts/desk_tools_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/tools/broom.h"
#include "src/tools/desk_items.h"
#include "src/tools/gadgets.h"
#include "support/xvfb.h"
#include "tests/weather/sheet.h"

namespace zeppik::tools {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

const ScreenRect kDisplay{0, 1024, 0, 25, 768, 730};

struct Scene {
  std::string name;
  std::function<void(Painter&)> paint;
};

std::vector<Scene> scenes() {
  std::vector<Scene> out;
  out.push_back({"stickies", [](Painter& p) {
                   static DeskItemsState s;
                   s.follow = true;
                   s.spot_visible = true;
                   s.spot[0] = 300, s.spot[1] = 200, s.spot[2] = 360, s.spot[3] = 220;
                   s.sticky_shown_at["Buy milk"] = 9.9f;  // still popping in
                   static const std::vector<std::string> notes{"Call the bank", "Buy milk",
                                                               "Water the plants before the weekend trip",
                                                               "Send the slides to Sam"};
                   DeskPaint in;
                   in.state = &s;
                   in.stickies = &notes;
                   in.timer = HourglassTimer{0, 400};
                   in.now = 10;
                   in.first_display = true;
                   in.character_display = true;
                   in.text_width = [](std::string_view t, float size) { return 0.55f * size * t.size(); };
                   paint_desk_items(p, {0, 0}, kDisplay, in);
                 }});
  out.push_back({"broom", [](Painter& p) {
                   BroomRun run;
                   run.elapsed = 1.8f;
                   run.box_label = "Screenshots";
                   paint_broom(p, {0, 0}, run, {400, 730 - 170}, 1, 12);
                   p.rect_filled({400, 560}, {550, 730}, 0, Color32::rgba_premultiplied(60, 60, 80, 90));
                 }});
  out.push_back({"flashlight", [](Painter& p) { paint_flashlight(p, {0, 0}, kDisplay, {700, 300}, 48, 1); }});
  return out;
}

class DeskSheet : public App {
 public:
  explicit DeskSheet(std::vector<std::string>* shots) : shots_(shots), scenes_(scenes()) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    const std::size_t i = static_cast<std::size_t>(pass_ / kPassesPerScene);
    if (i >= scenes_.size()) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    show_window_now(ctx, viewport_id("backdrop"), testing_support::sheet_window_at({0, 0}, {1024, 768}),
                    [&](Context& c) {
                      Painter& p = c.painter();
                      p.rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(120, 150, 180));
                      p.rect_filled({0, 0}, {1024, 25}, 0, Color32::rgb(40, 40, 46));
                      p.rect_filled({0, 730}, {1024, 768}, 0, Color32::rgb(50, 52, 60));
                      p.rect_filled({300, 200}, {660, 420}, 6, Color32::rgb(236, 236, 240));
                      p.rect_filled({60, 450}, {260, 600}, 6, Color32::rgb(200, 220, 236));
                      scenes_[i].paint(p);
                    });
    if (pass_ % kPassesPerScene == kPassesPerScene - 2) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/desk_tools_" + scenes_[i].name + ".png";
      if (testing_support::save_screen_png(path)) shots_->push_back(path);
    }
    ctx.request_repaint();
  }

 private:
  static constexpr int kPassesPerScene = 8;
  std::vector<std::string>* shots_;
  std::vector<Scene> scenes_;
  int pass_ = 0;
};

TEST(DeskToolsRender, PaintsEachToolToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new DeskSheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(shots.size(), scenes().size());
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::tools
