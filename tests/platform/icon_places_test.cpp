// The desktop icons' places: xfdesktop's position file (read, changed one group at a time with every other line
// kept, reread through the style change) and its grid, the GNOME extension's gio attribute, and the desktops that
// keep no places a program can change. Files live in a temporary home; the tools answer from a script.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/icon_places.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

std::string joined(const Argv& argv) {
  std::string s;
  for (const auto& a : argv) s += (s.empty() ? "" : " ") + a;
  return s;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// ---- the position file ----

const std::string kRc =
    "[xfdesktop-version-4.10.3+-rcfile_format]\n"
    "4.10.3+=true\n"
    "\n"
    "[/home/u/Desktop/notes.txt]\n"
    "row=2\n"
    "col=0\n"
    "\n"
    "# a comment stays\n"
    "[/home/u/Desktop/My Photos]\r\n"
    "col=3\r\n"
    "row=1\r\n"
    "\n"
    "[/]\n"
    "row=0\n"
    "col=0";

TEST(XfcePlaces, EveryGroupWithARowAndAColumnIsAPlace) {
  auto got = parse_xfce_places(kRc);
  ASSERT_TRUE(got.ok()) << got.error();
  const std::vector<XfcePlace> want = {
      {"/home/u/Desktop/notes.txt", 2, 0}, {"/home/u/Desktop/My Photos", 1, 3}, {"/", 0, 0}};
  EXPECT_EQ(*got, want);
  // A group without a column is no place.
  auto half = parse_xfce_places("[/a]\nrow=1\n[/b]\nrow=2\ncol=5\n");
  ASSERT_TRUE(half.ok());
  EXPECT_EQ(*half, (std::vector<XfcePlace>{{"/b", 2, 5}}));
}

TEST(XfcePlaces, AMalformedFileIsAnErrorThatNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"[/a]\nrow=1\ncol=2\nnot a line\n", "line 4"},
      {"[/a\nrow=1\ncol=2\n", "line 1"},
      {"[/a]\nrow=-1\ncol=2\n", "row on line 2"},
      {"[/a]\nrow=1\ncol=2x\n", "col on line 3"},
      {"[/a]\nrow=\ncol=2\n", "row on line 2"},
      {"[/a]\n=1\n", "line 2"},
  };
  for (const Case& c : cases) {
    auto got = parse_xfce_places(c.text);
    ASSERT_FALSE(got.ok()) << c.text;
    EXPECT_NE(got.error().find(c.error), std::string::npos) << c.text << " -> " << got.error();
    auto changed = with_xfce_place(c.text, "/a", 0, 0);
    EXPECT_FALSE(changed.ok()) << c.text;
  }
}

TEST(XfcePlaces, ChangingOnePlaceKeepsEveryOtherLineAsItWas) {
  auto got = with_xfce_place(kRc, "/home/u/Desktop/My Photos", 4, 7);
  ASSERT_TRUE(got.ok()) << got.error();
  std::string want = kRc;
  want.replace(want.find("col=3\r\n"), 7, "col=7\r\n");
  want.replace(want.find("row=1\r\n"), 7, "row=4\r\n");
  EXPECT_EQ(*got, want);

  // The last group of a file without a final line feed.
  got = with_xfce_place(kRc, "/", 6, 8);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->substr(got->size() - 15), "[/]\nrow=6\ncol=8");

  // A group that lacks its keys gets them under its header.
  got = with_xfce_place("[/a]\nicon=x\n[/b]\nrow=1\ncol=1\n", "/a", 3, 2);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(*got, "[/a]\nrow=3\ncol=2\nicon=x\n[/b]\nrow=1\ncol=1\n");

  auto missing = with_xfce_place(kRc, "/home/u/Desktop/gone.txt", 1, 1);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("gone.txt"), std::string::npos);
}

TEST(XfcePlaces, TheIconAreaComesFromTheFileName) {
  const std::vector<std::pair<const char*, std::optional<std::pair<int, int>>>> cases = {
      {"icons.screen0-1008x752.rc", std::pair{1008, 752}},
      {"icons.screen0-3824x1064.rc", std::pair{3824, 1064}},
      {"icons.screen0.rc", std::nullopt},
      {"icons.screen0-1008x.rc", std::nullopt},
      {"icons.screen0-0x752.rc", std::nullopt},
      {"icons.screen0--8x752.rc", std::nullopt},
      {"icons.screen1-1008x752.rc", std::nullopt},
      {"icons.screen0-1008x752.rc~", std::nullopt},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(xfce_area_from_file_name(name), want) << name;
}

// Icon centres seen on screenshots of xfdesktop 4.18 (48-pixel icons, no panels, a margin of 8).
TEST(XfceGrid, CellsLandWhereXfdesktopDrawsThem) {
  struct Case {
    int width, height, row, col;
    float x, y;
  };
  const std::vector<Case> cases = {
      {1008, 752, 0, 0, 70, 48},  {1008, 752, 0, 1, 180, 48}, {1008, 752, 1, 0, 71, 153},
      {1008, 752, 3, 5, 621, 363}, {1008, 752, 6, 8, 951, 679}, {1264, 784, 0, 1, 174, 49},
      {1264, 784, 1, 1, 174, 159}, {1264, 784, 6, 10, 1103, 710}, {784, 584, 1, 1, 178, 164},
  };
  for (const Case& c : cases) {
    const XfceGrid g = xfce_grid({8, 8}, c.width, c.height, 48);
    const PointF at = xfce_cell_centre(g, c.row, c.col);
    EXPECT_NEAR(at.x, c.x, 3) << c.width << "x" << c.height << " row " << c.row << " col " << c.col;
    EXPECT_NEAR(at.y, c.y, 3) << c.width << "x" << c.height << " row " << c.row << " col " << c.col;
  }
}

TEST(XfceGrid, EveryCellsCentreIsNearestItselfAndPointsOutsideClampToTheEdge) {
  const XfceGrid g = xfce_grid({8, 30}, 1008, 730, 48);
  ASSERT_EQ(g.cols, 9);
  ASSERT_EQ(g.rows, 6);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) EXPECT_EQ(xfce_nearest_cell(g, xfce_cell_centre(g, r, c)), (std::pair{r, c}));
  EXPECT_EQ(xfce_nearest_cell(g, {-500, -500}), (std::pair{0, 0}));
  EXPECT_EQ(xfce_nearest_cell(g, {5000, 5000}), (std::pair{5, 8}));
  EXPECT_EQ(xfce_nearest_cell(g, {std::nanf(""), 100}), (std::pair{0, 0}));
  // A tiny area still has one cell.
  const XfceGrid tiny = xfce_grid({0, 0}, 40, 40, 48);
  EXPECT_EQ(tiny.cols, 1);
  EXPECT_EQ(tiny.rows, 1);
}

TEST(GioIconPosition, TheSavedPlaceInGiosAnswer) {
  const std::vector<std::pair<const char*, std::optional<PointF>>> cases = {
      {"uri: file:///d/a\nattributes:\n  metadata::nautilus-icon-position: 128,256\n", PointF{128, 256}},
      {"attributes:\n  metadata::nautilus-icon-position: 0,12\n", PointF{0, 12}},
      {"attributes:\n", std::nullopt},
      {"attributes:\n  metadata::nautilus-icon-position: 128\n", std::nullopt},
      {"attributes:\n  metadata::nautilus-icon-position: a,b\n", std::nullopt},
      {"attributes:\n  metadata::nautilus-icon-position-x: 1,2\n", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_gio_icon_position(text), want) << text;
}

// ---- reading and moving on a desktop ----

class IconDesktopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("zeppik-icon-places-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    desk = root / "Desktop";
    fs::create_directories(desk);
    for (const char* f : {"notes.txt", "todo.txt", "Photos", ".hidden", "unplaced.txt"}) put(desk / f, "x");
    rc_dir = root / ".config" / "xfce4" / "desktop";
    rc = rc_dir / "icons.screen0-1008x752.rc";
    d.run = [this](const Argv& argv) -> Result<std::string> {
      asked.push_back(joined(argv));
      if (auto it = fail.find(joined(argv)); it != fail.end()) return err(it->second);
      if (auto it = answers.find(joined(argv)); it != answers.end()) return it->second;
      return err("No such file or directory");
    };
    d.config_home = root / ".config";
    d.current_desktop = "XFCE";
    d.workarea = {0, 0};
    d.sleep_until = [this](std::chrono::steady_clock::time_point) { ++sleeps; };
    d.xfce_rebuilds_left = [this] { return rebuilds_left; };
    d.spend_xfce_rebuild = [this] { --rebuilds_left; };
    answers["xdg-user-dir DESKTOP"] = desk.string();
    answers[kStyle] = "2";
    answers[kStyle + " -n -t int -s 0"] = "";
    answers[kStyle + " -n -t int -s 2"] = "";
    answers[kStyle + " -r"] = "";
  }
  void TearDown() override { fs::remove_all(root); }

  std::string place(const char* name, int row, int col) {
    return "[" + (desk / name).string() + "]\nrow=" + std::to_string(row) + "\ncol=" + std::to_string(col) + "\n\n";
  }
  std::string standard_rc() {
    return "[xfdesktop-version-4.10.3+-rcfile_format]\n4.10.3+=true\n\n" + place("notes.txt", 2, 0) +
           place("todo.txt", 3, 0) + place("Photos", 0, 4) + place(".hidden", 1, 1) + place("gone.txt", 4, 4) +
           "[/]\nrow=0\ncol=0\n";
  }
  // The writes of a move: each cell the file held after a refresh.
  std::vector<std::string> refreshes() const {
    std::vector<std::string> out;
    for (const auto& a : asked)
      if (a == kStyle + " -n -t int -s 0" || a == kStyle + " -n -t int -s 2" || a == kStyle + " -r") out.push_back(a);
    return out;
  }

  const std::string kStyle = "xfconf-query -c xfce4-desktop -p /desktop-icons/style";
  fs::path root, desk, rc_dir, rc;
  IconDesktop d;
  std::map<std::string, std::string> answers, fail;
  std::vector<std::string> asked;
  int sleeps = 0;
  int rebuilds_left = kXfceRebuilds;
};

TEST_F(IconDesktopFixture, XfdesktopsPlacedFilesAreTheIcons) {
  put(rc, standard_rc());
  fs::create_symlink(rc, rc_dir / "icons.screen.latest.rc");
  put(rc_dir / "icons.screen0-1264x784.rc", "[" + (desk / "notes.txt").string() + "]\nrow=5\ncol=5\n");
  d.space = {{0, 0}, 1};
  auto got = read_icon_places(d);
  ASSERT_TRUE(got.ok()) << got.error();
  // Hidden files, files without a place and places without a file are left out; the linked file is the one read.
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[0].name, "Photos");
  EXPECT_EQ((*got)[1].name, "notes.txt");
  EXPECT_EQ((*got)[2].name, "todo.txt");
  const XfceGrid g = xfce_grid({8, 8}, 1008, 752, 48);
  EXPECT_FLOAT_EQ((*got)[1].x, xfce_cell_centre(g, 2, 0).x);
  EXPECT_FLOAT_EQ((*got)[1].y, xfce_cell_centre(g, 2, 0).y);

  // At scale 2 with the primary display's top-left at (100, 0) the same cells are points.
  d.space = {{100, 0}, 2};
  auto scaled = read_icon_places(d);
  ASSERT_TRUE(scaled.ok());
  EXPECT_FLOAT_EQ((*scaled)[0].x, (xfce_cell_centre(g, 0, 4).x - 100) / 2);
  EXPECT_FLOAT_EQ((*scaled)[0].y, xfce_cell_centre(g, 0, 4).y / 2);

  // Without the link the newest position file is read.
  fs::remove(rc_dir / "icons.screen.latest.rc");
  fs::last_write_time(rc, fs::file_time_type::clock::now() + std::chrono::hours(1));
  d.space = {{0, 0}, 1};
  auto newest = read_icon_places(d);
  ASSERT_TRUE(newest.ok());
  EXPECT_EQ(newest->size(), 3u);
}

TEST_F(IconDesktopFixture, ReadingFailsClearlyAndChangesNothing) {
  // No position file yet.
  auto none = read_icon_places(d);
  ASSERT_FALSE(none.ok());
  EXPECT_NE(none.error().find("saved no icon places"), std::string::npos) << none.error();

  // A malformed file: the error names the file and the line; the file stays byte for byte.
  const std::string bad = standard_rc() + "garbage\n";
  put(rc, bad);
  auto broken = read_icon_places(d);
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().find(rc.string()), std::string::npos) << broken.error();
  EXPECT_NE(broken.error().find("line"), std::string::npos) << broken.error();
  auto moved = move_icon_place(d, {"notes.txt", 70, 259}, {PointF{500, 300}}, 0.04, 2.5);
  EXPECT_FALSE(moved.ok());
  EXPECT_EQ(slurp(rc), bad);
  EXPECT_TRUE(refreshes().empty());

  // Icons hidden or showing windows: no file icons to move.
  put(rc, standard_rc());
  answers[kStyle] = "0";
  auto hidden = read_icon_places(d);
  ASSERT_FALSE(hidden.ok());
  EXPECT_NE(hidden.error().find("no file icons"), std::string::npos) << hidden.error();
  // A style never set shows file icons.
  fail[kStyle] = "Property \"/desktop-icons/style\" does not exist on channel \"xfce4-desktop\".";
  EXPECT_TRUE(read_icon_places(d).ok());
}

TEST_F(IconDesktopFixture, AMoveGoesFromCellToCellAndEndsWhereItBegan) {
  const std::string before = standard_rc();
  put(rc, before);
  d.space = {{0, 0}, 1};
  const XfceGrid g = xfce_grid({8, 8}, 1008, 752, 48);
  const PointF start = xfce_cell_centre(g, 2, 0);
  // Out over the Photos cell (taken: passed over) to row 0 col 5, a pause, and back.
  const IconPath path = {xfce_cell_centre(g, 2, 1), xfce_cell_centre(g, 2, 1), xfce_cell_centre(g, 0, 4),
                         xfce_cell_centre(g, 0, 5), std::nullopt, xfce_cell_centre(g, 1, 2), start};
  std::vector<std::string> seen;
  const std::string group = (desk / "notes.txt").string();
  auto run = d.run;
  d.run = [&](const Argv& argv) {
    if (joined(argv) == kStyle + " -n -t int -s 0") {
      auto places = parse_xfce_places(slurp(rc));
      for (const auto& p : *places)
        if (p.group == group) seen.push_back(std::to_string(p.row) + "," + std::to_string(p.col));
    }
    return run(argv);
  };
  auto r = move_icon_place(d, {"notes.txt", start.x, start.y}, path, 0.04, 2.5);
  ASSERT_TRUE(r.ok()) << r.error();
  // Only where the path rests: before the pause and at its end.
  EXPECT_EQ(seen, (std::vector<std::string>{"0,5", "2,0"}));
  EXPECT_EQ(refreshes().size(), 4u);
  EXPECT_EQ(rebuilds_left, kXfceRebuilds - 2);
  EXPECT_EQ(refreshes().back(), kStyle + " -n -t int -s 2");
  EXPECT_EQ(slurp(rc), before);
  EXPECT_EQ(sleeps, 6);

  // A style never set is removed again after each change, not left set to 2.
  asked.clear();
  fail[kStyle] = "Property \"/desktop-icons/style\" does not exist on channel \"xfce4-desktop\".";
  rebuilds_left = kXfceRebuilds;
  ASSERT_TRUE(
      move_icon_place(d, {"notes.txt", start.x, start.y}, {xfce_cell_centre(g, 5, 5), std::nullopt, start}, 0, 0).ok());
  EXPECT_EQ(refreshes(), (std::vector<std::string>{kStyle + " -n -t int -s 0", kStyle + " -r",
                                                   kStyle + " -n -t int -s 0", kStyle + " -r"}));
  EXPECT_EQ(slurp(rc), before);
}

TEST_F(IconDesktopFixture, ARestOnATakenCellGoesToTheNearestFreeOneAndTheRebuildsAreCounted) {
  const std::string before = standard_rc();
  put(rc, before);
  const XfceGrid g = xfce_grid({8, 8}, 1008, 752, 48);
  const PointF start = xfce_cell_centre(g, 2, 0);
  // Resting on todo.txt's cell (row 3, column 0), a little below its centre: the nearest free cell is row 4.
  const PointF on_todo = xfce_cell_centre(g, 3, 0);
  std::vector<std::string> seen;
  const std::string group = (desk / "notes.txt").string();
  auto run = d.run;
  d.run = [&](const Argv& argv) {
    if (joined(argv) == kStyle + " -n -t int -s 0") {
      const auto places = parse_xfce_places(slurp(rc));
      for (const auto& p : *places)
        if (p.group == group) seen.push_back(std::to_string(p.row) + "," + std::to_string(p.col));
    }
    return run(argv);
  };
  ASSERT_TRUE(move_icon_place(d, {"notes.txt", start.x, start.y}, {PointF{on_todo.x, on_todo.y + 40}, std::nullopt, start}, 0, 0).ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"4,0", "2,0"}));
  EXPECT_EQ(slurp(rc), before);
  EXPECT_EQ(rebuilds_left, kXfceRebuilds - 2);

  // One rebuild left is too few for there and back: nothing is read as movable and nothing moves.
  rebuilds_left = 1;
  auto read = read_icon_places(d);
  EXPECT_TRUE(read.not_available()) << (read.ok() ? "read" : read.error());
  auto moved = move_icon_place(d, {"notes.txt", start.x, start.y}, {xfce_cell_centre(g, 5, 5), std::nullopt, start}, 0, 0);
  EXPECT_TRUE(moved.not_available());
  EXPECT_EQ(rebuilds_left, 1);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(XfceRebuilds, TheCountIsKeptForOneXfdesktopRun) {
  const fs::path file = fs::temp_directory_path() / ("zeppik-rebuilds-" + std::to_string(::getpid()));
  fs::remove(file);
  EXPECT_EQ(xfce_rebuilds_spent(file, "4242 98765"), 0) << "no file yet";
  ASSERT_TRUE(note_xfce_rebuild(file, "4242 98765").ok());
  ASSERT_TRUE(note_xfce_rebuild(file, "4242 98765").ok());
  EXPECT_EQ(xfce_rebuilds_spent(file, "4242 98765"), 2);
  EXPECT_EQ(slurp(file), "4242 98765 2\n");
  // Another run (xfdesktop started again, perhaps with the same process id) starts from nothing.
  EXPECT_EQ(xfce_rebuilds_spent(file, "4242 100000"), 0);
  ASSERT_TRUE(note_xfce_rebuild(file, "4242 100000").ok());
  EXPECT_EQ(slurp(file), "4242 100000 1\n");
  for (const char* bad : {"", "4242 100000", "4242 100000 x\n", "4242 100000 -3\n"}) {
    put(file, bad);
    EXPECT_EQ(xfce_rebuilds_spent(file, "4242 100000"), 0) << bad;
  }
  fs::remove(file);
}

TEST(XfdesktopRun, TheRunningXfdesktopIsNamedByItsProcessAndStartTime) {
  const fs::path proc = fs::temp_directory_path() / ("zeppik-proc-" + std::to_string(::getpid()));
  fs::remove_all(proc);
  put(proc / "100" / "comm", "bash\n");
  put(proc / "100" / "stat", "100 (bash) S 1 100 100 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 555 0 0\n");
  put(proc / "self" / "comm", "xfdesktop\n");
  EXPECT_EQ(xfdesktop_run(proc, ::getuid()), std::nullopt);
  // A command name with spaces and parentheses does not shift the fields.
  put(proc / "4242" / "comm", "xfdesktop\n");
  put(proc / "4242" / "stat", "4242 (xfdesktop) S 1 4242 4242 0 -1 4194304 1 0 0 0 3 1 0 0 20 0 4 0 98765 1 2\n");
  EXPECT_EQ(xfdesktop_run(proc, ::getuid()), "4242 98765");
  EXPECT_EQ(xfdesktop_run(proc, ::getuid() + 1), std::nullopt) << "another user's xfdesktop";
  fs::remove_all(proc);
}

TEST_F(IconDesktopFixture, APathOfPausesOnlyTouchesNothing) {
  const std::string before = standard_rc();
  put(rc, before);
  ASSERT_TRUE(move_icon_place(d, {"notes.txt", 70, 259}, {std::nullopt, std::nullopt}, 0.04, 2.5).ok());
  EXPECT_TRUE(refreshes().empty());
  EXPECT_EQ(slurp(rc), before);

  d.current_desktop = "GNOME";
  answers["gnome-extensions list --enabled"] = "ding@rastersoft.com";
  answers["gio info -a metadata::nautilus-icon-position " + (desk / "notes.txt").string()] =
      "attributes:\n  metadata::nautilus-icon-position: 200,100";
  asked.clear();
  ASSERT_TRUE(move_icon_place(d, {"notes.txt", 200, 100}, {std::nullopt}, 0.04, 2.5).ok());
  for (const auto& a : asked) EXPECT_NE(a.rfind("gio set", 0), 0u) << a;
}

TEST_F(IconDesktopFixture, AnIconThatIsGoneOrAFailedRefreshLosesNothing) {
  const std::string before = standard_rc();
  put(rc, before);
  const XfceGrid g = xfce_grid({8, 8}, 1008, 752, 48);
  // A place whose file was removed, a file without a place, a name that is a path.
  for (const char* name : {"gone.txt", "unplaced.txt", "../notes.txt", ""}) {
    auto r = move_icon_place(d, {name, 70, 70}, {xfce_cell_centre(g, 5, 5)}, 0, 0);
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.error(), "That icon's gone.") << name;
  }
  EXPECT_EQ(slurp(rc), before);

  // xfconf fails to bring the icons back after the first change: the icon is put back in the file.
  int calls = 0;
  auto run = d.run;
  d.run = [&](const Argv& argv) -> Result<std::string> {
    if (joined(argv) == kStyle + " -n -t int -s 2" && ++calls == 1) return err("Could not connect");
    return run(argv);
  };
  auto r = move_icon_place(d, {"notes.txt", 70, 259},
                           {xfce_cell_centre(g, 5, 5), std::nullopt, xfce_cell_centre(g, 2, 0)}, 0, 0);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("Could not connect"), std::string::npos) << r.error();
  EXPECT_EQ(slurp(rc), before);
}

TEST_F(IconDesktopFixture, TheGnomeExtensionsSavedPlacesAreReadAndSetWithGio) {
  d.current_desktop = "ubuntu:GNOME";
  answers["gnome-extensions list --enabled"] = "ubuntu-dock@ubuntu.com\nding@rastersoft.com";
  answers["gsettings get org.gnome.shell.extensions.ding keep-arranged"] = "false";
  const auto info = [&](const char* name) {
    return "gio info -a metadata::nautilus-icon-position " + (desk / name).string();
  };
  answers[info("notes.txt")] = "uri: file://x\nattributes:\n  metadata::nautilus-icon-position: 200,100";
  answers[info("todo.txt")] = "uri: file://x\nattributes:\n";
  answers[info("Photos")] = "attributes:\n  metadata::nautilus-icon-position: 1300,420";
  answers[info("unplaced.txt")] = "attributes:\n";
  d.space = {{0, 0}, 2};
  auto got = read_icon_places(d);
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(*got, (DesktopIconList{{"Photos", 650, 210}, {"notes.txt", 100, 50}}));

  // Each point is set in pixels as it comes; the saved text goes back as it was at the end.
  const std::string set = "gio set " + (desk / "notes.txt").string() + " metadata::nautilus-icon-position ";
  for (const char* v : {"301,99", "401,200", "200,100"}) answers[set + v] = "";
  auto moved = move_icon_place(d, {"notes.txt", 100, 50}, {PointF{150.4f, 49.6f}, std::nullopt, PointF{200.5f, 100}}, 0.04, 2.5);
  ASSERT_TRUE(moved.ok()) << moved.error();
  std::vector<std::string> sets;
  for (const auto& a : asked)
    if (a.rfind("gio set", 0) == 0) sets.push_back(a.substr(set.size()));
  EXPECT_EQ(sets, (std::vector<std::string>{"301,99", "401,200", "200,100"}));

  // Without a saved place the icon is gone; gio's own failure is the error, and the place is set back.
  EXPECT_EQ(move_icon_place(d, {"todo.txt", 1, 1}, {PointF{5, 5}}, 0, 0).error(), "That icon's gone.");
  asked.clear();
  fail[set + "401,200"] = "Setting attribute metadata::nautilus-icon-position not supported";
  auto failed = move_icon_place(d, {"notes.txt", 100, 50}, {PointF{150.4f, 49.6f}, PointF{200.5f, 100}}, 0, 0);
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("not supported"), std::string::npos);
  EXPECT_EQ(asked.back(), set + "200,100");

  // An arranged desktop is "sorted".
  answers["gsettings get org.gnome.shell.extensions.ding keep-arranged"] = "true";
  auto sorted = read_icon_places(d);
  ASSERT_FALSE(sorted.ok());
  EXPECT_EQ(sorted.error(), "sorted");
  EXPECT_FALSE(sorted.not_available());
}

TEST_F(IconDesktopFixture, DesktopsThatKeepNoChangeablePlacesSaySo) {
  put(rc, standard_rc());
  struct Case {
    const char* desktop;
    const char* reason;
  };
  answers["gnome-extensions list --enabled"] = "ubuntu-dock@ubuntu.com";
  for (const Case& c : std::vector<Case>{{"LXDE", "PCManFM"}, {"GNOME", "no desktop icons"},
                                         {"X-Cinnamon", "no desktop icons"}, {"", "no desktop icons"},
                                         {"openbox", "no desktop icons"}}) {
    d.current_desktop = c.desktop;
    auto got = read_icon_places(d);
    ASSERT_TRUE(got.not_available()) << c.desktop;
    EXPECT_NE(got.error().find(c.reason), std::string::npos) << c.desktop << ": " << got.error();
    EXPECT_TRUE(move_icon_place(d, {"notes.txt", 70, 259}, {PointF{500, 300}}, 0, 0).not_available()) << c.desktop;
  }
  EXPECT_TRUE(refreshes().empty());
}

}  // namespace
}  // namespace zeppik
