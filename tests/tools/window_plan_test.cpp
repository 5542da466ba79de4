/*
 * Checks the arithmetic and the choices made before any window is touched: tile frames, target
 * frames, refusals and the matching of spoken names to windows. No desktop and no clock take part;
 * a Planner hands its lists to run_window_plan and gets back either a plan, with jobs, moves and a
 * closing line, or the text of a refusal. The later tests call the name and display lookups
 * directly, then show that planned commands ask when a name fits two programs.
 */
#include <gtest/gtest.h>

#include "src/tools/window_plan.h"

namespace zeppik::tools {
namespace {

using chat::TileLayout;
using chat::WindowKind;

// One display: the usable area is (0, 25, 1440, 875).
const std::vector<ScreenRect> kOne{{0, 1440, 0, 25, 900, 900}};

WindowInfo win(std::string name, int32_t pid, float x, float y, float w, float h) { return {name, pid, x, y, w, h}; }

// Holds the inputs of a planning call. plan is const, so one Planner can serve several requests in
// turn.
struct Planner {
  WindowList windows;
  std::vector<ScreenRect> displays = kOne;
  std::optional<RememberedTidy> tidy;
  std::vector<WindowSetup> setups;
  PlanAnswer plan(const WindowRequest& r) const {
    return run_window_plan(PlanInputs{windows, displays, tidy, setups, 100, 700}, r);
  }
};

WindowRequest req(WindowKind k) {
  WindowRequest r;
  r.kind = k;
  return r;
}

TEST(TileFrames, GridRowsShareTheWidthOfTheLastRow) {
  const Frame area{0, 25, 1440, 875};
  // 5 windows: three over two; the last row's windows are wider.
  const std::vector<Frame> five = tile_frames(TileLayout::Grid, 5, area);
  // 875 / 2 = 437.5 puts the row edge at 462.5, rounded to 463: the upper row is 463 - 25 = 438
  // high and the lower 900 - 463 = 437, so the rows meet without a gap.
  const std::vector<Frame> want{{0, 25, 480, 438}, {480, 25, 480, 438}, {960, 25, 480, 438},
                                {0, 463, 720, 437}, {720, 463, 720, 437}};
  EXPECT_EQ(five, want);
  struct Case { std::size_t n; std::vector<float> widths; };
  // The columns here equal the square root of the count rounded up: 2 for three windows, 3 for
  // seven and nine. Seven leaves one window in the last row, which takes all 1440; nine fills its
  // rows and stays at 480.
  for (const Case& c : {Case{3, {720, 720, 1440}}, Case{7, {480, 480, 480, 480, 480, 480, 1440}},
                        Case{9, {480, 480, 480, 480, 480, 480, 480, 480, 480}}}) {
    const auto f = tile_frames(TileLayout::Grid, c.n, area);
    ASSERT_EQ(f.size(), c.n);
    for (std::size_t i = 0; i < c.n; ++i) EXPECT_EQ(f[i].width, c.widths[i]) << c.n << " windows, window " << i;
  }
}

TEST(TileFrames, MainWithThreeStacksTheRestAtTheRight) {
  const std::vector<Frame> f = tile_frames(TileLayout::MainWithRest, 4, {0, 25, 1440, 875});
  // The main window takes two thirds, 960. The others share 875 / 3 = 291.67 each, with edges at
  // 316.67 and 608.33 rounded to 317 and 608, hence heights of 292, 291 and 292 that still add up
  // to 875.
  const std::vector<Frame> want{{0, 25, 960, 875}, {960, 25, 480, 292}, {960, 317, 480, 291}, {960, 608, 480, 292}};
  EXPECT_EQ(f, want);
  EXPECT_EQ(tile_frames(TileLayout::MainWithRest, 1, {0, 25, 1440, 875}), (std::vector<Frame>{{0, 25, 1440, 875}}));
}

TEST(WindowPlan, TidyOfFiveMovesEachWindowToItsGridFrameAndRemembersNothingItself) {
  Planner p;
  for (int i = 0; i < 5; ++i) p.windows.push_back(win("App" + std::to_string(i), 10 + i, 100.0f + 10 * i, 100, 500, 400));
  p.windows.push_back(win("Tiny", 99, 50, 50, 150, 100));  // too small to tidy
  WindowRequest r = req(WindowKind::Tile);
  auto a = p.plan(r);
  ASSERT_TRUE(std::holds_alternative<WindowPlan>(a));
  const WindowPlan& plan = std::get<WindowPlan>(a);
  // A tidy is one lever job for all the windows, with their frames in plan.moves; flag is 1 here
  // and 0 for a put back.
  ASSERT_EQ(plan.jobs.size(), 1u);
  EXPECT_EQ(plan.jobs[0].kind, JobKind::lever);
  EXPECT_EQ(plan.jobs[0].flag, 1);
  // Six windows went in; the 150 by 100 one gets no move and is not counted in the closing line.
  ASSERT_EQ(plan.moves.size(), 5u);
  EXPECT_EQ(plan.moves[3].target, (Frame{0, 463, 720, 437}));
  EXPECT_EQ(plan.closing_line, "Tidied: 5 windows in a grid! (Say \"put my windows back\" to undo.)");
}

TEST(WindowPlan, ShrinkingA500By400WindowStopsAtTheFloorInsideTheArea) {
  Planner p;
  // The centre is (1000 + 250, 600 + 200). A 420 by 300 frame around it would start at (1040, 650)
  // and reach past 1440 and 900, which is why the expected corner is (1020, 600).
  p.windows = {win("Notes", 5, 1000, 600, 500, 400)};
  WindowRequest r = req(WindowKind::Resize);
  r.app = "notes";
  auto a = p.plan(r);
  ASSERT_TRUE(std::holds_alternative<WindowPlan>(a));
  const WindowJob& j = std::get<WindowPlan>(a).jobs.at(0);
  EXPECT_EQ(j.kind, JobKind::pump);
  EXPECT_EQ(j.flag, 0);
  // 420 by 300 centred on (1250, 800), pulled back inside: x <= 1440 - 420, y <= 900 - 300.
  EXPECT_EQ(j.target, (Frame{1020, 600, 420, 300}));
  EXPECT_EQ(std::get<WindowPlan>(a).closing_line, "Pssss... Notes's a bit smaller now.");
}

// The floor of 420 by 300 gives way to a usable area of 300 by 225: the window keeps filling the
// area exactly. The request names no application, and the only window is taken.
TEST(WindowPlan, ShrinkingOnADisplayNarrowerThanTheFloorNeverCrossesItsBounds) {
  Planner p;
  p.displays = {{0, 300, 0, 25, 250, 250}};
  p.windows = {win("Notes", 5, 0, 25, 300, 225)};
  WindowRequest r = req(WindowKind::Resize);
  auto a = p.plan(r);
  const Frame t = std::get<WindowPlan>(a).jobs.at(0).target;
  EXPECT_EQ(t, (Frame{0, 25, 300, 225}));
}

TEST(WindowPlan, Refusals) {
  Planner empty;
  Planner two;
  two.windows = {win("Safari", 1, 0, 25, 700, 500), win("Terminal", 2, 700, 25, 700, 500)};
  Planner full;
  full.windows = {win("Safari", 1, 0, 25, 1440, 875)};
  struct Case {
    const Planner* p;
    WindowRequest r;
    std::string line;
  };
  auto with = [](WindowKind k, std::optional<std::string> app = {}, std::vector<std::string> apps = {},
                 chat::WindowSide side = chat::WindowSide::Either) {
    WindowRequest r = req(k);
    r.app = std::move(app);
    r.apps = std::move(apps);
    r.side = side;
    return r;
  };
  // Each row pairs a desk with a request it cannot serve. For Minimise an empty desk and an
  // unmatched name get different lines, and the same name given twice does not count as two
  // windows.
  const std::vector<Case> cases = {
      {&empty, with(WindowKind::Minimise), "There's no window to reel in!"},
      {&two, with(WindowKind::Minimise, "mail"), "I can't see a mail window."},
      {&empty, with(WindowKind::ClearScreen), "Your screen's already clear!"},
      {&two, with(WindowKind::SideBySide, {}, {"safari", "safari"}), "Side by side with what? Name two windows!"},
      {&empty, with(WindowKind::Resize), "There's no window to pump up!"},
      {&full, with(WindowKind::MinimiseAllBut, "safari"), "It's just Safari already!"},
      {&empty, with(WindowKind::Tile), "There aren't any windows to tidy!"},
      {&two, with(WindowKind::PutBack), "There's no window tidy to put back!"},
  };
  for (const Case& c : cases) {
    auto a = c.p->plan(c.r);
    ASSERT_TRUE(std::holds_alternative<std::string>(a)) << c.line;
    EXPECT_EQ(std::get<std::string>(a), c.line);
  }
}

TEST(WindowPlan, SideBySideSnapsTwoWindowsToTheHalves) {
  Planner p;
  p.windows = {win("Safari", 1, 10, 40, 700, 500), win("Terminal", 2, 300, 200, 600, 400)};
  auto a = p.plan([] {
    WindowRequest r = req(WindowKind::SideBySide);
    r.apps = {"terminal", "safari"};
    return r;
  }());
  const WindowPlan& plan = std::get<WindowPlan>(a);
  ASSERT_EQ(plan.jobs.size(), 2u);
  EXPECT_EQ(plan.jobs[0].app, "Terminal");
  // Left and right follow the order of the request, not of the window list: Terminal is named
  // first and gets x 0, though Safari is listed first.
  EXPECT_EQ(plan.jobs[0].target, (Frame{0, 25, 720, 875}));
  EXPECT_EQ(plan.jobs[1].target, (Frame{720, 25, 720, 875}));
  EXPECT_EQ(plan.closing_line, "Terminal and Safari, side by side!");
}

TEST(WindowPlan, PutBackUsesTheRememberedReversedMoves) {
  Planner p;
  RememberedTidy t;
  // The move holds the window as the tidy left it and, as its target, the place it came from, so
  // the plan takes it over unchanged. The planner's window list is empty, and the put back is
  // planned all the same.
  t.moves = {WindowMove{win("A", 1, 0, 25, 720, 875), {100, 100, 500, 400}}};
  p.tidy = t;
  auto a = p.plan(req(WindowKind::PutBack));
  const WindowPlan& plan = std::get<WindowPlan>(a);
  EXPECT_EQ(plan.jobs.at(0).kind, JobKind::lever);
  EXPECT_EQ(plan.jobs.at(0).flag, 0);
  EXPECT_EQ(plan.moves, t.moves);
  EXPECT_EQ(plan.closing_line, "Windows put back where they were!");
}

TEST(WindowSelection, NearestDisplayAndNameWords) {
  const std::vector<ScreenRect> two{{0, 1000, 0, 25, 800, 800}, {1100, 2100, 0, 25, 800, 800}};
  EXPECT_EQ(screen_index_for(two, 1000, 90), 0u);   // centre 1045: 45 from the first, 55 from the second
  EXPECT_EQ(screen_index_for(two, 1000, 100), 0u);  // exactly halfway: the first
  // Centre 1070: 70 from the first display, 30 from the second.
  EXPECT_EQ(screen_index_for(two, 1020, 100), 1u);
  // Normalising lowers the case and drops filler such as my, setup, layout and please, but keeps a
  // hyphen. Nothing left, or four words, gives no name at all.
  EXPECT_EQ(chat::normalize_window_name("My Deep-Work setup"), "deep-work");
  EXPECT_EQ(chat::normalize_window_name("my deep work layout please"), "deep work");
  EXPECT_EQ(chat::normalize_window_name("one two three four"), std::nullopt);
  EXPECT_EQ(chat::normalize_window_name("the setup please"), std::nullopt);
  EXPECT_TRUE(chat::is_name_word("desks"));
  EXPECT_FALSE(chat::is_name_word("desk"));
  // The words may be fragments here: note and pad both lie inside Notepad. An empty word list
  // counts as no match.
  EXPECT_TRUE(chat::text_has_all_words("Notepad Pro", {"note", "pad"}));
  EXPECT_FALSE(chat::text_has_all_words("Notepad Pro", {}));
  EXPECT_TRUE(app_name_matches("XTerm", "terminal"));
  EXPECT_TRUE(app_name_matches("Google-chrome", "chrome"));
  EXPECT_FALSE(app_name_matches("Safari", "terminal"));
}

// Names match as whole words or whole class names, without case: a short owner name never matches inside a longer
// spoken one, nor the other way round.
TEST(WindowSelection, NamesMatchAsWholeWords) {
  struct Case {
    const char* owner;
    const char* spoken;
    bool match;
  };
  // Extra words are allowed on either side: Text Editor answers to editor, and Code to visual
  // studio code. A part of a word fails, as with Firefox and fire. An empty spoken name matches
  // Gedit, while an empty owner name does not match gedit.
  const Case cases[] = {
      {"Ed", "gedit", false},          {"Gedit", "ed", false},          {"Gedit", "gedit", true},
      {"Text Editor", "editor", true}, {"Text Editor", "text editor", true}, {"GEDIT", "Gedit", true},
      {"gnome-terminal", "terminal", true}, {"Terminal", "terminal please", true}, {"Uxterm", "xterm", false},
      {"Firefox", "fire", false},      {"Firefox ESR", "firefox", true},  {"Code", "visual studio code", true},
      {"Notes", "note", false},        {"", "gedit", false},              {"Gedit", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(app_name_matches(c.owner, c.spoken), c.match) << c.owner << " / " << c.spoken;
}

TEST(WindowSelection, WindowsAreFoundByNameAndClassAndTwoEqualMatchesAreAskedAbout) {
  auto w = [](const char* name, const char* cls, int32_t pid, uint64_t id) {
    WindowInfo i{name, pid, 100, 100, 500, 400};
    i.window_id = id;
    i.wm_class = cls;
    return i;
  };
  struct Case {
    const char* what;
    WindowList windows;
    const char* spoken;
    std::optional<uint64_t> found;
    std::optional<std::string> question;
  };
  // An exact name ranks above a word within a longer one, so alpha finds window 4 past Alpha
  // Notes. Equal matches from two programs raise the question and find nothing; two windows of one
  // program give the first listed, 3.
  const Case cases[] = {
      {"a short class in front of the longer name", {w("Ed", "Ed", 0, 1), w("Gedit", "Gedit", 20, 2)}, "gedit", 2, std::nullopt},
      {"the class when the owner name says another thing", {w("Text Editor", "Gedit", 20, 2)}, "gedit", 2, std::nullopt},
      {"the very name wins over words within a longer one", {w("Alpha Notes", "an", 21, 3), w("Alpha", "alpha", 0, 4)}, "alpha", 4, std::nullopt},
      {"two programs answer equally", {w("Alpha Notes", "a", 21, 3), w("Beta Notes", "b", 22, 5)}, "notes", std::nullopt, "Which one: Alpha Notes or Beta Notes?"},
      {"two windows of one program are no question", {w("Notes", "n", 21, 3), w("Notes", "n", 21, 6)}, "notes", 3, std::nullopt},
      {"no match", {w("Alpha", "alpha", 0, 4)}, "beta", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = find_app_window(c.windows, c.spoken);
    EXPECT_EQ(got ? std::optional<uint64_t>(got->window_id) : std::nullopt, c.found) << c.what;
    EXPECT_EQ(which_one_line(c.windows, c.spoken), c.question) << c.what;
  }
  // Every planned command asks instead of picking one of the two.
  Planner p;
  // Taken by position: row 3 has to stay the one where two programs answer equally.
  p.windows = cases[3].windows;
  for (WindowKind k : {WindowKind::Minimise, WindowKind::Resize, WindowKind::BringToFront, WindowKind::MinimiseAllBut}) {
    WindowRequest r = req(k);
    r.app = "notes";
    const auto a = p.plan(r);
    ASSERT_TRUE(std::holds_alternative<std::string>(a));
    EXPECT_EQ(std::get<std::string>(a), "Which one: Alpha Notes or Beta Notes?");
  }
}

}  // namespace
}  // namespace zeppik::tools
