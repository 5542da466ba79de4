// The Tightrope Walk in a scripted world: the rope's windows (gaps 259, 260 and 1,300; one program only), the
// poles without windows, a seeded walk to its end, the rope following a moved window, and a stop on the rope.
#include "src/acts/shows/tightrope.h"

#include <gtest/gtest.h>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;
const std::vector<ScreenRect> kOne{{0, 1600, 0, 30, 1000, 960}};

// Two windows of one program whose inner anchor points lie `gap` apart.
WindowList pair_with_gap(float gap, const char* second_owner = "Files") {
  const float a_right = 500;  // window A from 100 to 500: its anchor at 486
  return {{"Files", 1, 100, 400, 400, 300}, {second_owner, 1, a_right - 14 + gap - 14, 420, 400, 300}};
}

TEST(TightropeHelper, GapTable) {
  struct Case {
    float gap;
    bool rope;
  };
  const std::vector<ScreenRect> wide{{0, 4000, 0, 30, 1000, 960}};
  for (const Case& k : std::vector<Case>{{259, false}, {260, true}, {1299, true}, {1300, false}}) {
    const auto r = tightrope_helper(pair_with_gap(k.gap), wide);
    EXPECT_EQ(r.has_value(), k.rope) << k.gap;
    if (r) {
      EXPECT_EQ(r->left.x, 486);
      EXPECT_EQ(r->right.x - r->left.x, k.gap);
      EXPECT_EQ(r->left.kind, 1);
      EXPECT_EQ(r->right.kind, 0);
    }
  }
  // Windows of two programs never hold the rope; case and blanks of the name do not matter.
  EXPECT_FALSE(tightrope_helper(pair_with_gap(400, "Notes"), wide));
  EXPECT_TRUE(tightrope_helper(pair_with_gap(400, " files "), wide));
  // Of equal spans the smaller height difference wins.
  const WindowList three{{"Files", 1, 100, 400, 400, 300}, {"Files", 1, 900, 600, 400, 300},
                         {"Files", 1, 900, 410, 400, 300}};
  const auto best = tightrope_helper(three, wide);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->right.y, 410);
}

struct RopeRun {
  std::vector<std::string> transcript;
  std::vector<uint8_t> phases;
  uint8_t final_motion = 255;
  Vec2 final_box;
};

RopeRun run_rope(uint64_t seed, WindowList windows) {
  FakeShowHost h;
  h.screens = kOne;
  h.window_list = std::move(windows);
  h.generator = seed;
  TightropeState st;
  RopeRun r;
  EXPECT_TRUE(start_tightrope_walk(st, h));
  r.phases.push_back(st.phase);
  for (int i = 0; i < 60 * 120 && st.running(); ++i) {
    h.clock += kDt;
    if (performs(h, kTightropeAct)) drive_tightrope_walk(st, h, kDt);
    tightrope_tick(st, h, kDt);
    if (st.running() && !st.finished && st.phase != r.phases.back()) r.phases.push_back(st.phase);
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  r.final_box = h.origin;
  return r;
}

TEST(Tightrope, SeededWalkToItsEnd) {
  const WindowList windows = pair_with_gap(700);
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    const RopeRun a = run_rope(seed, windows);
    EXPECT_EQ(a.final_motion, motion::idle);
    EXPECT_EQ(a.transcript.back(), "activity: 3,0");
    std::vector<std::string> said;
    for (const auto& t : a.transcript)
      if (t.rfind("say: ", 0) == 0) said.push_back(t.substr(5));
    ASSERT_GE(said.size(), 4u);
    EXPECT_EQ(said[0], "Ladies and gentlemen... the high wire! Between your very own windows!");
    // Both tricks, in either order, before any fall.
    const auto juggling = std::find(said.begin(), said.end(), "And now... juggling! No hands on the pole!");
    const auto one_leg = std::find(said.begin(), said.end(), "On one leg! Ta-da!");
    ASSERT_NE(juggling, said.end());
    ASSERT_NE(one_leg, said.end());
    const auto fall = std::find(said.begin(), said.end(), "AAAH! ...Got it! Phew!");
    if (fall != said.end()) {
      EXPECT_LT(juggling, fall);
      EXPECT_LT(one_leg, fall);
      EXPECT_EQ(said.back(), "Made it! Mostly the hard way!");
    } else {
      EXPECT_EQ(said.back(), "Ta-daaa! All the way across!");
    }
    EXPECT_EQ(a.phases.front(), 2);
    EXPECT_EQ(a.phases.back(), 9);
    // Down on the floor beside the right window.
    EXPECT_EQ(a.final_box.y, 960 - 170);
    EXPECT_EQ(run_rope(seed, windows).transcript, a.transcript);
  }
}

TEST(Tightrope, PolesWithoutWindows) {
  FakeShowHost h;
  h.screens = kOne;
  h.origin.x = 800 - 75;
  TightropeState st;
  ASSERT_TRUE(start_tightrope_walk(st, h));
  EXPECT_EQ(st.left, (RopeAnchor{480, 955 - 290, 0, 0, 0, 2}));
  EXPECT_EQ(st.right, (RopeAnchor{1120, 955 - 290, 0, 0, 0, 2}));
  EXPECT_EQ(h.said().front(), "say: Ladies and gentlemen... the high wire!");
  FakeShowHost n;
  n.screens = {{0, 759, 0, 30, 1000, 960}};
  TightropeState s2;
  EXPECT_FALSE(start_tightrope_walk(s2, n));
}

TEST(Tightrope, TheRopeFollowsAMovedWindowAndAStopDropsTheWalker) {
  FakeShowHost h;
  h.screens = kOne;
  h.window_list = pair_with_gap(700);
  TightropeState st;
  ASSERT_TRUE(start_tightrope_walk(st, h));
  for (int i = 0; i < 60 * 20 && st.phase != 5; ++i) {
    h.clock += kDt;
    drive_tightrope_walk(st, h, kDt);
    tightrope_tick(st, h, kDt);
  }
  ASSERT_EQ(st.phase, 5);
  h.window_list[1].x += 40;
  h.window_list[1].y -= 30;
  tightrope_tick(st, h, kDt);
  EXPECT_EQ(st.right.x, h.window_list[1].x + 14);
  EXPECT_EQ(st.right.y, h.window_list[1].y);
  // A resized window leaves its end where it was.
  h.window_list[1].width += 50;
  h.window_list[1].x += 100;
  tightrope_tick(st, h, kDt);
  EXPECT_EQ(st.right.x, h.window_list[1].x - 100 + 14);
  tightrope_stop(st, h);
  EXPECT_EQ(h.state, motion::falling);
  EXPECT_TRUE(st.finished);
}

}  // namespace
}  // namespace zeppik::acts
