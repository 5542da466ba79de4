// The desk tools as they look: the stickies with the hourglass and the following spotlight, the broom at work
// beside its labelled box, and every gadget at a telling moment, each painted over a scripted desktop in a real
// window under a private Xvfb; the screens are kept in the build folder's artifacts/desk_tools_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/tools/broom.h"
#include "src/tools/desk_items.h"
#include "src/tools/gadget_drawing.h"
#include "src/tools/gadgets.h"
#include "src/tools/sharpshooter.h"
#include "support/screen_sheet.h"
#include "support/xvfb.h"

namespace zeppik::tools {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered while globals are set up, before the tests start. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// 730 is the floor the scenes stand on: the broom is placed at 730 - 170 = 560, and the
// character's box runs from 560 down to 730.
const ScreenRect kDisplay{0, 1024, 0, 25, 768, 730};

// One picture: the name becomes part of the PNG's file name, and paint draws one frozen moment.
struct Scene {
  std::string name;
  std::function<void(Painter&)> paint;
};

// Called afresh for the sheet's size, for its own list and for the expected number of files, so it
// has to return the same scenes each time.
std::vector<Scene> scenes() {
  std::vector<Scene> out;
  out.push_back({"stickies", [](Painter& p) {
                   // Kept between paints of this scene. Each paint sets the same fields to the
                   // same values, so repeated frames look alike.
                   static DeskItemsState s;
                   s.follow = true;
                   s.spot_visible = true;
                   // Position and size match the larger window of the backdrop: 300 + 360 = 660
                   // and 200 + 220 = 420. Setting them directly shows the spotlight without
                   // running an update first.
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
                   // A fixed estimate of 0.55 of the text size per byte, so the 8 bytes of "Buy
                   // milk" at size 10 count as 44 wide.
                   in.text_width = [](std::string_view t, float size) { return 0.55f * size * t.size(); };
                   paint_desk_items(p, {0, 0}, kDisplay, in);
                 }});
  out.push_back({"broom", [](Painter& p) {
                   BroomRun run;
                   run.elapsed = 1.8f;
                   run.box_label = "Screenshots";
                   paint_broom(p, {0, 0}, run, {400, 730 - 170}, 1, 12);
                   // A see-through box, 150 by 170, marks the character's place so the broom can
                   // be judged against it.
                   p.rect_filled({400, 560}, {550, 730}, 0, Color32::rgba_premultiplied(60, 60, 80, 90));
                 }});
  // The gadgets, each at a telling moment; the character's window stands at (400, 560), feet on the floor.
  auto gadget = [&out](std::string name, GadgetKind kind, float elapsed, float now, auto edit) {
    // Everything is captured by copy, because the painter runs after scenes() has returned and its
    // locals are gone. Each paint builds a new run and applies the edit to it, so no state builds
    // up.
    out.push_back({"gadget_" + name, [=](Painter& p) {
                     GadgetRun run;
                     run.request.kind = kind;
                     run.elapsed = elapsed;
                     edit(run);
                     GadgetScene sc;
                     sc.display = kDisplay;
                     sc.character = {400, 560};
                     sc.now = now;
                     sc.pointer = Vec2{700, 300};
                     p.rect_stroke({400, 560}, {550, 730}, 0, {1, Color32::rgba_premultiplied(40, 40, 60, 120)});
                     paint_gadgets(p, run, sc);
                   }});
  };
  auto none = [](GadgetRun&) {};
  gadget("camera", GadgetKind::camera, 0.5f, 10, none);
  // The moment is set by the distance between now and result_at: here 0.1 s after the result came
  // in, in the photo scene 0.6 s after.
  gadget("flash", GadgetKind::camera, 1.2f, 10.5f, [](GadgetRun& r) {
    r.result_in = true;
    r.result_at = 10.4f;
  });
  gadget("photo", GadgetKind::camera, 1.8f, 10.9f, [](GadgetRun& r) {
    r.result_in = true;
    r.result_at = 10.3f;
  });
  gadget("coffee", GadgetKind::coffee, 1.0f, 10.3f, none);
  gadget("blinds", GadgetKind::stepping_away, 1.2f, 10, none);
  gadget("flashlight", GadgetKind::flashlight, 1.5f, 10, none);
  gadget("mute", GadgetKind::volume, 1.3f, 10, [](GadgetRun& r) { r.request.volume = VolumeChange::mute; });
  gadget("dial", GadgetKind::volume, 0.8f, 10, [](GadgetRun& r) { r.request.volume = VolumeChange::up; });
  gadget("cabinet", GadgetKind::filing_cabinet, 1.2f, 10, none);
  gadget("magnifier", GadgetKind::magnifying_glass, 1.5f, 10, none);
  // The Sharpshooter mid-volley with each weapon at a window's close button (the window drawn by the backdrop).
  for (auto [name, weapon] : {std::pair{"bow", Weapon::bow}, {"slingshot", Weapon::slingshot}, {"rifle", Weapon::rifle}}) {
    out.push_back({std::string("sharpshooter_") + name, [weapon](Painter& p) {
                     ShotRun run;
                     run.weapon = weapon;
                     run.phase = ShotPhase::firing;
                     // The target has the bounds of the backdrop's larger window. The close button
                     // starts at (638, 204) and is 16 wide and high, so its middle is (646, 212),
                     // the point the shots aim at.
                     run.target = ShotWindow{{"Notes", 41, 300, 200, 360, 220}, {638, 204, 16, 16}};
                     const Vec2 c{646, 212}, from = muzzle_point(weapon, {400, 560}, c);
                     // One projectile on its way, one just landed, and an older mark.
                     run.shots = {{from, c + Vec2{2, -1}, 9.85f}, {from, c + Vec2{-2, 2}, 10.0f - 0.45f}};
                     run.impacts = {{c + Vec2{-2, 2}, 9.9f}, {c + Vec2{3, 3}, 8.0f}};
                     paint_sharpshooter(p, {0, 0}, run, 10);
                     p.rect_stroke({400, 560}, {550, 730}, 0, {1, Color32::rgba_premultiplied(40, 40, 60, 120)});
                   }});
  }
  gadget("swatch", GadgetKind::magnifying_glass, 3.5f, 10, [](GadgetRun& r) {
    r.colour_known = true;
    r.pick_point = {690, 290};
    r.colour[0] = 0xE0, r.colour[1] = 0x6C, r.colour[2] = 0x2A;
    r.colour_at = 9.0f;
  });
  return out;
}

class DeskSheet : public testing_support::ScreenSheet {
 public:
  // The base class is built before scenes_, so the count comes from a separate call and not from
  // the member.
  explicit DeskSheet(std::vector<std::string>* shots) : ScreenSheet(scenes().size(), shots), scenes_(scenes()) {}

 private:
  // The scenes paint fixed moments: nothing to play beforehand.
  void begin_scene(std::size_t) override {}
  // Two plain windows go down first, so the tools are seen over something; the scene is painted on
  // top.
  void paint_scene(Context&, Painter& p, std::size_t i) override {
    p.rect_filled({300, 200}, {660, 420}, 6, Color32::rgb(236, 236, 240));
    p.rect_filled({60, 450}, {260, 600}, 6, Color32::rgb(200, 220, 236));
    scenes_[i].paint(p);
  }
  // Scene names must differ, or a later picture would replace an earlier one.
  std::optional<std::string> shot_path(std::size_t i) const override {
    return std::string(ZEPPIK_SHOT_DIR) + "/desk_tools_" + scenes_[i].name + ".png";
  }

  std::vector<Scene> scenes_;
};

TEST(DeskToolsRender, PaintsEachToolToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  // The list of paths belongs to the test and not to the app, so it can still be read after the
  // run.
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new DeskSheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(shots.size(), scenes().size());
  // This catches empty or cut-off files only; whether a picture looks right has to be judged by
  // eye.
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::tools
