// The lookout as it looks, painted in a real window under a private Xvfb over a scripted desktop with a text
// window: the flashlight's darkness with its beam and an animal, the five animals side by side, and the telescope
// and binoculars with their lens over a strip of that desktop captured through the X server. The character stands
// beside in its lookout pose. The screens are kept in the build folder's artifacts/lookout_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "src/figure/figure.h"
#include "src/memory/look.h"
#include "src/tools/lookout.h"
#include "src/tools/lookout_drawing.h"
#include "support/xvfb.h"
#include "tests/weather/sheet.h"

namespace zeppik::tools {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered while the program's globals are set up, so the environment is in place before the
// tests run; GoogleTest takes ownership of it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// The band from y 25 to 730 lies between the two bars that paint_desktop draws, so the numbers in
// both places have to change together.
const ScreenRect kDisplay{0, 1024, 0, 25, 768, 730};
const Vec2 kCharacter{120, 560};  // the character window's top-left

// The last of the six beam points, (640, 360), is also where the animal appears.
LookoutState flashlight(uint8_t animal) {
  LookoutState l;
  l.animal = animal;
  l.facing = 1;
  l.beam_points = {{219, 594}, {700, 300}, {420, 250}, {820, 420}, {560, 330}, {640, 360}};
  return l;
}

LookoutState telescope(bool binoculars) {
  LookoutState l;
  l.telescope = true;
  l.binoculars = binoculars;
  l.away_from_home = true;
  // This rectangle matches the text window in paint_desktop: 300 + 560 = 860 and 120 + 400 = 520.
  // If the two drift apart, the strips miss the text. The first strip is centred at y = 120 + 0.3
  // × 400 = 240 and the second 161.5 lower, at 401.5.
  const WindowList windows{{"Notes", 41, 300, 120, 560, 400}};
  l.targets = {pick_lookout_target(windows, kDisplay, false), pick_lookout_target(windows, kDisplay, true)};
  l.captures.resize(2);
  l.textures.assign(2, 0);
  // No capture job runs here because the sheet fills the captures itself. Without this flag the
  // scene would paint the instrument but no lens.
  l.captures_arrived = true;
  l.facing = 1;
  return l;
}

struct Scene {
  std::string name;
  LookoutState lookout;
  // Seconds since the lookout began. The animals sheet ignores it.
  float t = 0;
  bool animals_sheet = false;
};

// The times pick moments of the timelines: 7.6 has the animal standing, 9.5 has it running off,
// 1.7 is early in the first pan, 7.0 is just after the second strip begins at 6.7, and 6.1 falls
// on the way between the strips.
std::vector<Scene> scenes() {
  std::vector<Scene> out;
  out.push_back({"flashlight_sweep", flashlight(2), 2.4f});
  out.push_back({"flashlight_jaguar", flashlight(0), 7.6f});
  out.push_back({"flashlight_fox_runs", flashlight(4), 9.5f});
  out.push_back({"animals", flashlight(0), 0, true});
  out.push_back({"telescope", telescope(false), 1.7f});
  out.push_back({"binoculars", telescope(true), 7.0f});
  LookoutState failed = telescope(false);
  // The state itself is an ordinary telescope; ui_pass recognises this scene by its name and
  // leaves out the second capture, so the two strings must agree.
  out.push_back({"telescope_between_strips", failed, 6.1f});
  return out;
}

// Draws a text window like a note-taking program's.
void paint_desktop(Painter& p) {
  p.rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(96, 128, 160));
  p.rect_filled({0, 0}, {1024, 25}, 0, Color32::rgb(40, 40, 46));
  p.rect_filled({0, 730}, {1024, 768}, 0, Color32::rgb(50, 52, 60));
  p.rect_filled({300, 120}, {860, 520}, 6, Color32::rgb(250, 250, 246));
  p.rect_filled({300, 120}, {860, 146}, 6, Color32::rgb(210, 212, 220));
  p.text({312, 126}, TextAlign::LeftTop, "Notes - groceries.txt", 13, Color32::rgb(40, 40, 50));
  const char* lines[] = {"Shopping list for the weekend:",  "- two loaves of rye bread",      "- oat milk, eggs and butter",
                         "- tomatoes, basil and mozzarella", "- coffee beans (the dark roast)", "Call the bank on Monday at 10",
                         "Water the plants before leaving",  "Book the train to Porto",         "Return the library books",
                         "Pick up the bike from repairs",    "Send the slides to Sam",          "Birthday card for Grandma"};
  for (int i = 0; i < 12; ++i)
    p.text({318, 160 + 28.0f * static_cast<float>(i)}, TextAlign::LeftTop, lines[i], 15, Color32::rgb(30, 30, 40));
}

// Each scene is a cycle of passes: steps 0 to 3 show the bare desktop, step 3 also reads the
// strips, steps 4 to 9 paint the lookout and step 8 saves the picture. The bare steps also wipe
// the previous scene off the screen before the next capture.
class LookoutSheet : public App {
 public:
  explicit LookoutSheet(std::vector<std::string>* shots) : shots_(shots), scenes_(scenes()) {
    platform_ = make_x11_platform();
  }
  void ui_pass(Context& ctx, zeppik::Frame&) override {
    // Counting before use makes the first pass number 1, so the first scene has nine passes and
    // the later ones ten.
    ++pass_;
    const std::size_t i = static_cast<std::size_t>(pass_ / kPassesPerScene);
    if (i >= scenes_.size()) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    Scene& sc = scenes_[i];
    const int step = pass_ % kPassesPerScene;
    // The strips are read off the screen through the X server before the lookout is painted over them.
    if (step == 3 && sc.lookout.telescope) {
      for (std::size_t k = 0; k < sc.lookout.targets.size(); ++k) {
        if (sc.name == "telescope_between_strips" && k == 1) continue;  // that capture failed
        const auto& r = sc.lookout.targets[k].region;
        // The casts drop the fraction: the first strip's top of 193.5 is read from 193, while its
        // height stays 286.5 - 193.5 = 93.
        auto pic = platform_->capture_region(static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]),
                                             static_cast<uint32_t>(r[2] - r[0]), static_cast<uint32_t>(r[3] - r[1]));
        // A failed capture leaves its slot empty, and the lens over that strip is then drawn dark.
        if (pic) sc.lookout.captures[k] = std::move(*pic);
      }
    }
    show_window_now(ctx, viewport_id("backdrop"), testing_support::sheet_window_at({0, 0}, {1024, 768}),
                    [&](Context& c) {
                      Painter& p = c.painter();
                      paint_desktop(p);
                      if (step < 4) return;
                      if (sc.animals_sheet) {
                        // The centres run from x 140 to 860 in steps of 180, and only animal 2 has
                        // its eyes shut.
                        for (uint8_t a = 0; a < 5; ++a)
                          draw_lookout_animal(p, a, {140 + 180.0f * a, 620}, 1.6f, a == 2 ? 1.0f : 0.0f, 0.4f);
                        return;
                      }
                      // Runs on every painted pass, but an upload empties the capture and keeps
                      // the texture in the scene's own state, so each strip is loaded once.
                      upload_lookout_textures(sc.lookout, [&c](const RegionCapture& rc, const std::string&) {
                        return c.load_texture(rc.pixels, rc.width, rc.height);
                      });
                      const float now = 100 + sc.t;
                      // With the start fixed at 100 and now at 100 + t, the elapsed time is the
                      // same on every pass, so the picture stands still until it is saved.
                      sc.lookout.started_at = 100;
                      const std::optional<LookoutState> l = sc.lookout;
                      const float facing = lookout_facing(false, l, kCharacter.x, sc.lookout.facing, now).value();
                      // The character stands beside in its pose (the flashlight's too, drawn as away from home).
                      LookoutState away = sc.lookout;
                      away.away_from_home = true;
                      const figure::Pose shown = telescope_pose(std::optional<LookoutState>(away), now, kCharacter, facing);
                      const Look look{};
                      figure::FigureParams fp{look};
                      fp.facing = facing;
                      fp.time = sc.t;
                      figure::draw_figure(p, shown, fp, kCharacter.x, kCharacter.y, 150);
                      LookoutView v;
                      v.now = now;
                      v.clock = now;
                      v.facing = facing;
                      v.tool = away_tool_point(sc.lookout, kCharacter, facing);
                      v.display = kDisplay;
                      paint_lookout_scene(p, sc.lookout, v);
                    });
    if (step == kPassesPerScene - 2) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/lookout_" + sc.name + ".png";
      // Only a saved picture is listed, so a failed save shows up as a wrong count in the test.
      if (testing_support::save_screen_png(path)) shots_->push_back(path);
    }
    // Scenes advance by counting passes, so each pass has to ask for the next one.
    ctx.request_repaint();
  }

 private:
  // Must stay above 5: the picture is taken at this count minus 2, and the lookout is first
  // painted at step 4.
  static constexpr int kPassesPerScene = 10;
  // Not owned; the test's vector has to outlive the app.
  std::vector<std::string>* shots_;
  std::vector<Scene> scenes_;
  std::unique_ptr<Platform> platform_;
  int pass_ = 0;
};

TEST(LookoutRender, PaintsTheFlashlightTheAnimalsAndTheLensesToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  const RunResult r = testing_support::run_sheet([&] {
    auto s = std::make_unique<LookoutSheet>(&shots);
    return std::unique_ptr<App>(std::move(s));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(shots.size(), scenes().size());
  // The size floor catches empty or cut-off files; it says nothing about what the picture shows.
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::tools
