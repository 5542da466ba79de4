#include <gtest/gtest.h>

#include "platform/desktop_model.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace zeppik;

namespace {

ScreenRect rect(float l, float r, float t, float ut, float b, float ub) { return {l, r, t, ut, b, ub}; }

Strut bottom_panel(int32_t height, int32_t x0, int32_t x1) {
  Strut s;
  s.bottom = height;
  s.bottom_start_x = x0;
  s.bottom_end_x = x1;
  return s;
}

Strut top_panel(int32_t height, int32_t x0, int32_t x1) {
  Strut s;
  s.top = height;
  s.top_start_x = x0;
  s.top_end_x = x1;
  return s;
}

TEST(Screens, OneMonitorWithPanels) {
  DisplayInputs in;
  in.root_width = 1920;
  in.root_height = 1080;
  in.monitors = {{{0, 0, 1920, 1080}, true}};
  in.struts = {top_panel(28, 0, 1919), bottom_panel(48, 0, 1919)};
  EXPECT_EQ(screens_from_monitors(in), std::vector<ScreenRect>{rect(0, 1920, 0, 28, 1080, 1032)});

  // Hiding the bottom panel changes only usable_bottom; a side panel changes nothing stored.
  in.struts = {top_panel(28, 0, 1919)};
  Strut side;
  side.left = 64;
  side.left_start_y = 0;
  side.left_end_y = 1079;
  in.struts.push_back(side);
  EXPECT_EQ(screens_from_monitors(in), std::vector<ScreenRect>{rect(0, 1920, 0, 28, 1080, 1080)});
}

// At two pixels a point every edge is half its pixel place, panels and the second monitor's offset included; at 1.5
// the edges land between whole points.
TEST(Screens, InPointsOfTheDesktopsScale) {
  DisplayInputs in;
  in.root_width = 5760;
  in.root_height = 1800;
  in.monitors = {{{0, 0, 2880, 1800}, true}, {{2880, 0, 2880, 1800}, false}};
  in.struts = {top_panel(56, 0, 2879), bottom_panel(96, 0, 5759)};
  EXPECT_EQ(screens_from_monitors(in, 2.0f),
            (std::vector<ScreenRect>{rect(0, 1440, 0, 28, 900, 852), rect(1440, 2880, 0, 0, 900, 852)}));
  EXPECT_EQ(screens_from_monitors(in, 1.5f),
            (std::vector<ScreenRect>{rect(0, 1920, 0, 56 / 1.5f, 1200, 1136),
                                     rect(1920, 3840, 0, 0, 1200, 1136)}));
  EXPECT_EQ(screens_from_monitors(in, 1.0f), screens_from_monitors(in));
}

TEST(Screens, PrimaryFirstAndItsTopLeftIsTheOrigin) {
  // Root 3840x1080+: the left monitor is listed first, the primary is the right one.
  DisplayInputs in;
  in.root_width = 3840;
  in.root_height = 1080;
  in.monitors = {{{0, 0, 1920, 1080}, false}, {{1920, 0, 1920, 1080}, true}};
  auto s = screens_from_monitors(in);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], rect(0, 1920, 0, 0, 1080, 1080));
  EXPECT_EQ(s[1], rect(-1920, 0, 0, 0, 1080, 1080));  // to the left: negative left
  EXPECT_EQ(primary_origin_of(in), (PointF{1920, 0}));
}

TEST(Screens, DisplayAbovePrimaryHasNegativeTop) {
  DisplayInputs in;
  in.root_width = 2560;
  in.root_height = 2520;
  in.monitors = {{{0, 1080, 2560, 1440}, true}, {{320, 0, 1920, 1080}, false}};
  // A bottom panel on the primary only; its strut counts from the root's bottom.
  in.struts = {bottom_panel(40, 0, 2559)};
  auto s = screens_from_monitors(in);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], rect(0, 2560, 0, 0, 1440, 1400));
  // The upper display lies above the panel's edge and over part of its range; it keeps its whole height.
  EXPECT_EQ(s[1], rect(320, 2240, -1080, -1080, 0, 0));
}

TEST(Screens, StrutsOnlyTrimTheMonitorsTheyCover) {
  DisplayInputs in;
  in.root_width = 3840;
  in.root_height = 1080;
  in.monitors = {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1920, 1080}, false}};
  in.struts = {bottom_panel(30, 1920, 3839), top_panel(25, 0, 1919)};
  auto s = screens_from_monitors(in);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], rect(0, 1920, 0, 25, 1080, 1080));
  EXPECT_EQ(s[1], rect(1920, 3840, 0, 0, 1080, 1050));
}

TEST(Screens, WorkAreaWhenNoPanelReportsAStrut) {
  DisplayInputs in;
  in.root_width = 1920;
  in.root_height = 1080;
  in.monitors = {{{0, 0, 1920, 1080}, true}};
  in.workarea = PixelRect{0, 32, 1920, 1000};
  EXPECT_EQ(screens_from_monitors(in), std::vector<ScreenRect>{rect(0, 1920, 0, 32, 1080, 1032)});
  // A work area beside the monitor trims nothing.
  in.monitors.push_back({{1920, 0, 1280, 1024}, false});
  auto s = screens_from_monitors(in);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1], rect(1920, 3200, 0, 0, 1024, 1024));
}

TEST(Screens, OddInputsNeverGiveAnInvertedBand) {
  DisplayInputs in;
  in.root_width = 800;
  in.root_height = 600;
  // No monitors: the whole root.
  EXPECT_EQ(screens_from_monitors(in), std::vector<ScreenRect>{rect(0, 800, 0, 0, 600, 600)});
  // Empty-sized monitors are skipped; panels taller than the screen leave an empty band, not an inverted one.
  in.monitors = {{{0, 0, 0, 0}, true}, {{0, 0, 800, 600}, false}};
  in.struts = {top_panel(700, 0, 799), bottom_panel(700, 0, 799)};
  auto s = screens_from_monitors(in);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].usable_top, 600);
  EXPECT_EQ(s[0].usable_bottom, 600);
  EXPECT_LE(s[0].top, s[0].usable_top);
  EXPECT_LE(s[0].usable_bottom, s[0].bottom);
  // Nothing at all: no display.
  EXPECT_TRUE(screens_from_monitors(DisplayInputs{}).empty());
}

TEST(Screens, PanelPropertiesAsTheWindowManagerKeepsThem) {
  // The work area of the current desktop, four values a desktop.
  const std::vector<long> wa{0, 0, 800, 560, 0, 30, 800, 570};
  EXPECT_EQ(workarea_of(wa, {1}), (PixelRect{0, 30, 800, 570}));
  EXPECT_EQ(workarea_of(wa, {}), (PixelRect{0, 0, 800, 560}));  // no current desktop: the first
  EXPECT_EQ(workarea_of(wa, {-1}), (PixelRect{0, 0, 800, 560}));
  EXPECT_EQ(workarea_of(wa, {2}), std::nullopt);
  EXPECT_EQ(workarea_of({0, 0, 800}, {0}), std::nullopt);  // cut short
  // The twelve-value strut wins over the four-value one; the four values reach across the whole root.
  const std::vector<long> partial{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 100, 699};
  auto s = strut_of(partial, {0, 0, 25, 0}, 800, 600);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->bottom, 40);
  EXPECT_EQ(s->bottom_start_x, 100);
  EXPECT_EQ(s->bottom_end_x, 699);
  EXPECT_EQ(s->top, 0);
  s = strut_of({0, 0, 0}, {0, 0, 25, 0}, 800, 600);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->top, 25);
  EXPECT_EQ(s->top_end_x, 799);
  EXPECT_EQ(strut_of({}, {0, 0}, 800, 600), std::nullopt);
}

XWindowRecord win(int32_t pid, const char* cls, PixelRect r) {
  XWindowRecord w;
  w.pid = pid;
  w.wm_class_class = cls;
  w.client = r;
  return w;
}

TEST(WindowFilter, KeepsNormalVisibleWindowsOfOthersInOrder) {
  const int32_t own = 100;
  std::vector<XWindowRecord> in;
  in.push_back(win(200, "Firefox", {10, 40, 800, 600}));
  in.back().id = 11;
  in.back().extent_left = 2;
  in.back().extent_right = 3;
  in.back().extent_top = 30;
  in.back().extent_bottom = 4;
  in.push_back(win(own, "Zeppik", {0, 0, 100, 100}));  // our own window
  in.push_back(win(201, "Hidden", {0, 0, 100, 100}));
  in.back().minimised = true;
  in.push_back(win(202, "Unmapped", {0, 0, 100, 100}));
  in.back().viewable = false;
  in.push_back(win(203, "Panel", {0, 0, 1920, 30}));
  in.back().type = XWindowType::dock;
  in.push_back(win(204, "Desktop", {0, 0, 1920, 1080}));
  in.back().type = XWindowType::desktop;
  in.push_back(win(205, "Menu", {0, 0, 50, 50}));
  in.back().override_redirect = true;
  in.push_back(win(206, "Tools", {0, 0, 50, 50}));
  in.back().type = XWindowType::utility;
  in.push_back(win(207, "Dialog", {5, 5, 0, 0}));  // every size is listed, even an empty one
  in.back().type = XWindowType::dialog;
  in.back().id = 17;
  in.push_back(win(0, "", {1, 2, 3, 4}));  // no pid, no class
  in.back().comm = "";
  in.back().id = 18;
  in.back().leader = 5;

  // Each entry carries the window's identity: its id, client leader and class.
  auto listed = [](WindowInfo w, uint64_t id, uint64_t leader, const char* cls) {
    w.window_id = id;
    w.leader = leader;
    w.wm_class = cls;
    return w;
  };
  auto out = filter_windows(in, own);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], listed({"Firefox", 200, 8, 10, 805, 634}, 11, 0, "Firefox"));  // the frame includes the decorations
  EXPECT_EQ(out[1], listed({"Dialog", 207, 5, 5, 0, 0}, 17, 0, "Dialog"));
  EXPECT_EQ(out[2], listed({"", 0, 1, 2, 3, 4}, 18, 5, ""));
}

TEST(WindowFilter, FramesAreInPointsOfTheDesktopsScale) {
  std::vector<XWindowRecord> in{win(300, "Code", {1960, 100, 800, 600})};
  in[0].extent_left = in[0].extent_right = in[0].extent_bottom = 4;
  in[0].extent_top = 40;
  auto out = filter_windows(in, 1, PointF{1920, 0}, 2.0f);
  ASSERT_EQ(out.size(), 1u);
  WindowInfo want{"Code", 300, 18, 30, 404, 322};
  want.wm_class = "Code";
  EXPECT_EQ(out[0], want);
}

TEST(WindowFilter, ShiftsIntoTheSharedSpaceAndNamesOwners) {
  std::vector<XWindowRecord> in{win(300, "Code", {1950, 100, 400, 300})};
  auto out = filter_windows(in, 1, PointF{1920, 0});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].x, 30);
  EXPECT_EQ(out[0].y, 100);

  XWindowRecord w;
  w.wm_class_instance = "navigator";
  w.comm = "firefox-bin";
  EXPECT_EQ(owner_name_of(w), "navigator");
  w.wm_class_class = "firefox";
  EXPECT_EQ(owner_name_of(w), "firefox");
  w.wm_class_class.clear();
  w.wm_class_instance.clear();
  EXPECT_EQ(owner_name_of(w), "firefox-bin");
}

}  // namespace

namespace {

struct EntryFolders : ::testing::Test {
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("zeppik-entries-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  void SetUp() override {
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "b");
  }
  void TearDown() override {
    use_app_names(nullptr);
    std::filesystem::remove_all(root);
  }
  void entry(const std::string& folder, const std::string& file, const std::string& text) {
    std::ofstream(root / folder / file) << text;
  }
};

TEST_F(EntryFolders, WindowsGoByTheirDesktopEntrysNameElseTheirClass) {
  entry("a", "us.zoom.Zoom.desktop", "[Desktop Entry]\nName=Zoom Workplace\nStartupWMClass=zoom\nExec=zoom\n");
  entry("a", "spotify.desktop", "[Desktop Entry]\nName=Spotify\n[Desktop Action play]\nName=Play\n");
  entry("b", "spotify.desktop", "[Desktop Entry]\nName=Spotify (system)\n");
  entry("b", "notes.txt", "Name=Not an entry\n");
  const AppNames names = read_app_names({root / "a", root / "b", root / "missing"});
  EXPECT_EQ(app_name_for(names, "zoom", "zoom"), "Zoom Workplace");   // by StartupWMClass
  EXPECT_EQ(app_name_for(names, "Spotify", "spotify"), "Spotify");     // by the file name; the earlier folder wins
  EXPECT_EQ(app_name_for(names, "", "SPOTIFY"), "Spotify");            // the instance when the class is empty
  EXPECT_FALSE(app_name_for(names, "notes", "notes").has_value());

  XWindowRecord w;
  w.wm_class_class = "zoom";
  w.wm_class_instance = "zoom";
  w.comm = "zoom";
  EXPECT_EQ(owner_name_of(w), "zoom");
  use_app_names(std::make_shared<const AppNames>(names));
  EXPECT_EQ(owner_name_of(w), "Zoom Workplace");
  w.wm_class_class = "Gedit";
  w.wm_class_instance = "gedit";
  EXPECT_EQ(owner_name_of(w), "Gedit");
}

}  // namespace
