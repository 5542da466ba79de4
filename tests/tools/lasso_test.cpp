// The lasso's own pieces: which icon it goes for, where the icon is dropped, the throwing pose through its four
// phases, the rope's drawing, the pull's timing and the lines of every result, and the worker jobs against the
// fake desktop.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/life/poses.h"
#include "src/tools/lasso.h"

namespace zeppik::tools {
namespace {

const std::vector<ScreenRect> kDisplays{{0, 1440, 0, 25, 900, 860}, {1440, 2400, 0, 0, 1080, 1080}};

TEST(LassoIcons, OnlyIconsInTheOpenAndWithinReachAreChosen) {
  const Vec2 hand{200, 700};
  const WindowList windows{{"Editor", 7, 600, 100, 400, 300}};
  struct Case {
    DesktopIcon icon;
    std::optional<std::string> word;
    bool chosen;
    const char* why;
  };
  const Case cases[] = {
      {{"Notes.txt", 500, 600}, std::nullopt, true, "in the open, 300 points away"},
      {{"Notes.txt", 500, 600}, "NOTES", true, "the word is matched without case"},
      {{"Notes.txt", 500, 600}, "report", false, "the name lacks the word"},
      {{"Menu", 500, 10}, std::nullopt, false, "on the top panel"},
      {{"Panel", 500, 870}, std::nullopt, false, "on the bottom panel"},
      {{"Beside", 590, 200}, std::nullopt, false, "within 30 points of a window's left"},
      {{"Under", 800, 300}, std::nullopt, false, "under a window"},
      {{"Clear", 560, 200}, std::nullopt, true, "just clear of the window"},
      {{"Close", 300, 700}, std::nullopt, false, "closer than 150 points"},
      {{"Far", 2000, 700}, std::nullopt, true, "on the second display, 1800 points away"},
      {{"Off", -20, 500}, std::nullopt, false, "on no display"},
  };
  for (const Case& c : cases) {
    const auto got = find_named_window_target({c.icon}, c.word, kDisplays, windows, hand, 0.5f);
    EXPECT_EQ(got.has_value(), c.chosen) << c.why;
  }
  // Exactly 2200 points away is out of reach.
  const DesktopIcon far{"Far", 200 + 2200, 700};
  EXPECT_FALSE(find_named_window_target({far}, std::nullopt, {{0, 3000, 0, 0, 900, 900}}, {}, hand, 0));
}

TEST(LassoIcons, TheRandomNumberPicksAmongTheEligibleInListOrder) {
  const DesktopIconList icons{{"a", 600, 300}, {"covered", 900, 300}, {"b", 700, 300}, {"c", 800, 500}};
  const WindowList windows{{"Editor", 7, 880, 280, 60, 60}};
  const Vec2 hand{100, 700};
  EXPECT_EQ(find_named_window_target(icons, std::nullopt, kDisplays, windows, hand, 0.0f)->name, "a");
  EXPECT_EQ(find_named_window_target(icons, std::nullopt, kDisplays, windows, hand, 0.34f)->name, "b");
  EXPECT_EQ(find_named_window_target(icons, std::nullopt, kDisplays, windows, hand, 0.9999f)->name, "c");
  EXPECT_EQ(find_named_window_target(icons, std::nullopt, kDisplays, windows, hand, 1.0f)->name, "c")
      << "never past the last one";
  EXPECT_FALSE(find_named_window_target({}, std::nullopt, kDisplays, windows, hand, 0.5f));
}

TEST(LassoIcons, TheDropPointLiesWellInsideTheIconsDisplayAndAwayFromIt) {
  // Uniform draws: the icon's own display (the second) is used, 80 in from the sides and the usable top,
  // 130 above the usable bottom.
  float u = 0;
  auto steady = [&u] {
    u = std::fmod(u + 0.37f, 1.0f);
    return u;
  };
  const Vec2 icon{1600, 300};
  const Vec2 p = icon_drop_point(kDisplays, kDisplays[0], icon, steady);
  EXPECT_GE(p.x, 1440 + 80);
  EXPECT_LE(p.x, 2400 - 80);
  EXPECT_GE(p.y, 0 + 80);
  EXPECT_LE(p.y, 1080 - 130);
  EXPECT_GT(std::hypot(p.x - icon.x, p.y - icon.y), 300);
  // Every draw lands near the icon: 11 draws, then the last one is kept.
  int draws = 0;
  auto near_icon = [&draws] {
    ++draws;
    return 0.5f;
  };
  const Vec2 mid{720, 25 + 80 + (860 - 130 - 25 - 80) * 0.5f};
  const Vec2 q = icon_drop_point(kDisplays, kDisplays[1], mid, near_icon);
  EXPECT_EQ(draws, 22) << "two numbers a draw, eleven draws";
  EXPECT_FLOAT_EQ(q.x, mid.x);
  // An icon on no display drops on the current one.
  const Vec2 r = icon_drop_point(kDisplays, kDisplays[1], {-500, 300}, steady);
  EXPECT_GE(r.x, 1440 + 80);
}

TEST(LassoPose, TheFourPhasesOfTheThrow) {
  figure::Pose seated = figure::neutral_pose;
  seated.lean = 0.3f;
  seated.chest = 3;
  // Whirling: the loop overhead, a fist, the grin.
  ThrowPose w = lasso_throw_pose(seated, 0.5f, false);
  EXPECT_NEAR(w.pose.arm1_shoulder, 2.75f + 0.12f * std::sin(7.0f), 1e-5);
  EXPECT_NEAR(w.pose.arm1_elbow, 0.55f + 0.15f * std::cos(7.0f), 1e-5);
  EXPECT_EQ(w.pose.hand1_shape, 1);
  EXPECT_EQ(w.expression, 5);
  EXPECT_FLOAT_EQ(w.pose.lean, 0.08f) << "the seated lean is held to 0.08";
  EXPECT_FLOAT_EQ(w.pose.chest, 1.5f);
  // The throw: half-way the arm has swung down by half of 1.15 and the body leans in.
  ThrowPose t = lasso_throw_pose(seated, 1.65f, false);
  EXPECT_NEAR(t.pose.arm1_shoulder, 2.75f - 1.15f * 0.5f, 1e-5);
  EXPECT_NEAR(t.pose.lean, 0.08f + 0.06f, 1e-5);
  EXPECT_EQ(t.expression, 6);
  // The pull: nothing yet before 2.2 s, all of it by 2.48 s; the strain shows once it is under way.
  ThrowPose before = lasso_throw_pose(seated, 2.1f, false);
  EXPECT_FLOAT_EQ(before.pose.body_x, 0);
  EXPECT_EQ(before.expression, 6);
  ThrowPose pulled = lasso_throw_pose(seated, 2.6f, false);
  EXPECT_FLOAT_EQ(pulled.pose.body_x, -4);
  EXPECT_NEAR(pulled.pose.lean, 0.08f - 0.32f, 1e-5);
  const life::ArmAngles near = life::reach(20, -26);
  EXPECT_NEAR(pulled.pose.arm1_shoulder, near.shoulder, 1e-5);
  EXPECT_NEAR(pulled.pose.arm1_elbow, near.elbow, 1e-5);
  EXPECT_EQ(pulled.pose.hand1_shape, 1);
  EXPECT_EQ(pulled.pose.hand2_shape, 1);
  EXPECT_EQ(pulled.expression, 10);
  // Settling: back to the seated pose by 3.6 s; pleased after a catch, glum after a slip.
  ThrowPose settled = lasso_throw_pose(seated, 3.6f, false);
  EXPECT_NEAR(settled.pose.body_x, 0, 1e-5);
  EXPECT_NEAR(settled.pose.arm1_shoulder, seated.arm1_shoulder, 1e-5);
  EXPECT_EQ(settled.expression, 5);
  EXPECT_EQ(lasso_throw_pose(seated, 3.2f, true).expression, 9);
}

TEST(LassoPull, TheWindowMovesOnlyFromTwoPointTwoSeconds) {
  EXPECT_FLOAT_EQ(lasso_pull_progress(0), 0);
  EXPECT_FLOAT_EQ(lasso_pull_progress(2.2f), 0);
  EXPECT_GT(lasso_pull_progress(2.45f), 0.5f);
  EXPECT_FLOAT_EQ(lasso_pull_progress(kLassoPullAt + kLassoPullSeconds), 1);
  EXPECT_FLOAT_EQ(lasso_pull_progress(10), 1);
}

TEST(LassoDrawing, RopeAndLoopInEachPhase) {
  const Vec2 hand{100, 400}, target{500, 380};
  struct Case {
    float f;
    std::size_t shapes;
    Vec2 loop_near;
  };
  const Case cases[] = {
      {0.0f, 2, {107.8f, 390}},  // whirling above the hand: a straight rope and the loop
      {1.9f, 2, target},         // caught
      {2.5f, 2, target},
      {3.6f, 2, hand},  // pulled all the way back in
  };
  for (const Case& c : cases) {
    Painter p;
    paint_lasso(p, c.f, hand, target, 1440);
    ASSERT_EQ(p.size(), c.shapes) << c.f;
    const auto* path = std::get_if<PathShape>(&p[1].v);
    ASSERT_TRUE(path) << c.f;
    EXPECT_EQ(path->points.size(), 25u);
    EXPECT_EQ(path->stroke, (Stroke{2.2f, Color32::rgb(0xC4, 0x96, 0x54)}));
    Vec2 centre{};
    for (std::size_t i = 0; i < 24; ++i) centre = centre + path->points[i] * (1.0f / 24);
    EXPECT_NEAR(centre.x, c.loop_near.x, 0.5f) << c.f;
    EXPECT_NEAR(centre.y, c.loop_near.y, 0.5f) << c.f;
  }
  // In flight the rope is a 17-point path from the hand.
  Painter flying;
  paint_lasso(flying, 1.6f, hand, target, 1440);
  const auto* rope = std::get_if<PathShape>(&flying[0].v);
  ASSERT_TRUE(rope);
  EXPECT_EQ(rope->points.size(), 17u);
  EXPECT_EQ(rope->points.front(), hand);
  EXPECT_EQ(rope->stroke, (Stroke{1.8f, Color32::rgb(0x8C, 0x64, 0x34)}));
  // A loop whirled more than 40 points beyond the overlay is left out.
  Painter off;
  paint_lasso(off, 0.0f, {-60, 400}, target, 1440);
  EXPECT_EQ(off.size(), 0u);
}

TEST(LassoLines, EveryResultAndWhatItChanges) {
  struct Case {
    LassoKind kind;
    std::optional<std::string> error;
    const char* line;
    bool casual, smile;
    std::optional<bool> icons;
    bool accessibility;
  };
  const Case cases[] = {
      {LassoKind::window, std::nullopt, "Yeehaw! Reeled in XTerm!", true, true, std::nullopt, false},
      {LassoKind::window, "not found", "Aw, it slipped off!", true, false, std::nullopt, false},
      {LassoKind::window, "timed out", "Aw, it slipped off!", true, false, std::nullopt, false},
      {LassoKind::window, "not allowed", "I caught XTerm's window, but I need permission to pull it.", false, false,
       std::nullopt, true},
      {LassoKind::icon, std::nullopt, "Yeehaw! Wrangled XTerm! ...I'll put it back.", true, true, true, false},
      {LassoKind::icon, "Not authorized to send Apple events",
       "I caught it, but I need permission to move icons: your desktop's file manager won't let me move them.", false,
       false, false, false},
      {LassoKind::icon, "no desktop icons", "Aw, it slipped off!", true, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const LassoOutcome o = lasso_outcome(c.kind, "XTerm", c.error);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(o.line, c.line);
    EXPECT_EQ(o.casual, c.casual);
    EXPECT_EQ(o.smile, c.smile);
    EXPECT_EQ(o.icons_work, c.icons);
    EXPECT_EQ(o.ask_accessibility, c.accessibility);
  }
}

TEST(LassoLines, AnIconHuntThatFailedWhenAnIconWasAskedFor) {
  struct Case {
    std::string error;
    bool not_available, window;
    std::string line;
  };
  const Case cases[] = {
      {"no desktop icons", true, false, "I can't move icons: desktop icons can't be lassoed on this desktop."},
      {"sorted", false, false, kSortedIconsLine},
      {"sorted", false, true, std::string(kSortedIconsLine) + " A window will have to do!"},
      {"Not authorized", false, false, kIconsRefusedLine},
      {"-1743", false, false, kIconsRefusedLine},
      {"stopped", false, false, "Hmm, I couldn't see your desktop icons."},
  };
  for (const Case& c : cases) EXPECT_EQ(icon_hunt_error_line(c.error, c.not_available, c.window), c.line) << c.error;
  // No line speaks of Finder or System Settings: neither is here.
  for (const char* l : {kSortedIconsLine, kIconsRefusedLine, kCaughtIconRefusedLine, kNoDesktopIconsLine}) {
    EXPECT_EQ(std::string(l).find("Finder"), std::string::npos) << l;
    EXPECT_EQ(std::string(l).find("System Settings"), std::string::npos) << l;
  }
}

TEST(LassoJobs, TheWindowIsPulledAtItsStartAndTheIconAlongItsPath) {
  auto p = std::make_shared<fakes::FakePlatform>();
  p->window_desk = true;
  p->windows = WindowList{{"XTerm", 51, 600, 400, 400, 250}};
  const auto start = Clock::now() + std::chrono::milliseconds(150);
  auto job = start_lasso_window_job(p, p->windows->at(0), -120, start);
  std::optional<JobAnswer> a;
  for (int i = 0; i < 400 && !a; ++i) {
    a = job->try_recv();
    if (!a) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(a);
  EXPECT_FALSE(*a) << a->value_or("");
  EXPECT_GE(Clock::now(), start) << "not before its start";
  EXPECT_FLOAT_EQ(p->list_windows()->at(0).x, 480);
  EXPECT_FLOAT_EQ(p->list_windows()->at(0).y, 400);
  // A window that went away is "not found".
  auto gone = start_lasso_window_job(p, WindowInfo{"Gone", 99, 10, 10, 300, 200}, 50, Clock::now());
  for (int i = 0; i < 400 && !(a = gone->try_recv()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(a && *a);
  EXPECT_EQ(**a, "not found");

  // Linux has no desktop icons to read: the list answers not_available.
  auto list = start_icon_list_job(p);
  std::optional<Result<DesktopIconList>> icons;
  for (int i = 0; i < 400 && !(icons = list->try_recv()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(icons);
  EXPECT_TRUE(icons->not_available());

  p->icon_move_answer = Result<void>{};
  const DesktopIcon icon{"Notes.txt", 500, 300};
  auto move = start_icon_move_job(p, icon, rope_path_points({500, 300}, {900, 500}), Clock::now());
  for (int i = 0; i < 400 && !(a = move->try_recv()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(a);
  EXPECT_FALSE(*a);
  ASSERT_EQ(p->icon_moves.size(), 1u);
  const IconPath& path = p->icon_moves[0].second;
  ASSERT_EQ(path.size(), 29u);
  EXPECT_FALSE(path[15].has_value()) << "the pause between out and back";
  EXPECT_FLOAT_EQ(path[14]->x, 900);
  EXPECT_FLOAT_EQ(path[28]->x, 500);
}

}  // namespace
}  // namespace zeppik::tools
