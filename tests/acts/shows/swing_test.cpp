// Zeppik Swing in a scripted world: the anchors over two displays, the lamp posts without windows, a seeded run
// from window to window and back to its sign-off, the pull target, the haul's lines, and a window haul stopped
// halfway against a scripted desktop.
#include "src/acts/shows/swing.h"

#include <gtest/gtest.h>

#include <mutex>

#include "tests/acts/shows/fake_show_host.h"
#include "tests/fakes/fake_platform.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;
const std::vector<ScreenRect> kTwo{{0, 1600, 0, 30, 1000, 960}, {1600, 3200, 0, 30, 1000, 960}};

TEST(SwingAnchors, CandidatesAndChoiceOverTwoDisplays) {
  const WindowList windows{
      {"a", 1, 200, 400, 400, 300},    // centre 400 on the left display
      {"b", 2, 900, 380, 500, 300},    // centre 1150
      {"c", 3, 1900, 420, 600, 300},   // centre 2200 on the right display
      {"d", 4, 500, 400, 219, 300},    // too narrow
      {"e", 5, 700, 235, 300, 300},    // top only 205 below the usable top
      {"f", 6, 2500, 600, 300, 119},   // too low a window
  };
  const auto cands = swing_anchor_candidates(windows, kTwo);
  ASSERT_EQ(cands.size(), 3u);
  EXPECT_EQ(cands[0], (SwingAnchor{400, 300, 1, 200, 600, 400}));
  // From x = 300: the nearest first, then 120 to 1500 on, and back to the first across the displays.
  const auto route = choose_swing_anchors(windows, kTwo, 300);
  ASSERT_EQ(route.size(), 4u);
  EXPECT_EQ(route[0].pid, 1);
  EXPECT_EQ(route[1].pid, 2);
  EXPECT_EQ(route[2].pid, 3);
  EXPECT_EQ(route[3], route[0]);
  // On one display no return; 119 apart is never a next stop.
  const auto one = choose_swing_anchors({{"a", 1, 200, 400, 400, 300}, {"b", 2, 319, 400, 400, 300}}, kTwo, 300);
  EXPECT_EQ(one.size(), 1u);
}

TEST(SwingAnchors, PullTargets) {
  const Vec2 hand{1000, 500};
  const WindowList w{{"near", 7, 1080, 400, 300, 300},  // 80 away: too near
                     {"far", 8, 1950, 400, 300, 300},   // 950 away: too far
                     {"ok", 9, 1300, 300, 300, 400},    // 300 away
                     {"span", 10, 900, 300, 300, 300},  // spans the hand
                     {"own", 11, 1200, 300, 300, 300}};
  const auto t = pick_pull_target(w, 11, hand);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->index, 2u);
  EXPECT_EQ(t->hook, Vec2(1300, 500));
  EXPECT_EQ(t->pull, -120);
  const auto left = pick_pull_target({{"l", 3, 500, 450, 400, 300}}, 1, hand);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->pull, 30);  // 100 away: 100 - 70
  EXPECT_EQ(left->hook, Vec2(900, 500));
}

TEST(SwingLines, HaulOutcomes) {
  EXPECT_EQ(swing_haul_line("Files", HaulResult{true, true, true, {}, {}}), "Got Files! ...I'll put it back.");
  EXPECT_EQ(swing_haul_line("Files", HaulResult{true, true, false, {}, "stopped"}),
            "Got Files! Oops, it stays a little closer now.");
  EXPECT_EQ(swing_haul_line("Files", HaulResult{false, false, false, {}, "not found"}), "Aw, it slipped off the hook!");
}

struct SwingRun {
  std::vector<std::string> transcript;
  std::vector<uint8_t> phases;
  std::vector<std::size_t> stops;
  uint8_t final_motion = 255;
  std::size_t hauls = 0;
  // Frames of the swings and of the hops, and of those the ones with the pleased face.
  std::size_t swing_frames = 0, pleased_swing_frames = 0, hop_frames = 0, pleased_hop_frames = 0;
};

SwingRun run_swing(uint64_t seed, WindowList windows, bool pull = true) {
  FakeShowHost h;
  h.screens = kTwo;
  h.window_list = std::move(windows);
  h.generator = seed;
  h.pull_windows = pull;
  SwingState st;
  SwingRun r;
  EXPECT_TRUE(swing_start(st, h));
  r.phases.push_back(st.phase);
  for (int i = 0; i < 60 * 150 && st.running(); ++i) {
    h.clock += kDt;
    if (performs(h, kSwingAct)) swing_drive(st, h, kDt);
    swing_tick_update(st, h, kDt);
    if (!st.running() || st.stopping) continue;
    const bool pleased = h.clock < h.smiling_until;
    if (st.phase == swing_phase::swing) {
      ++r.swing_frames;
      r.pleased_swing_frames += pleased;
    }
    if (st.phase == swing_phase::hop) {
      ++r.hop_frames;
      r.pleased_hop_frames += pleased;
    }
    if (st.phase != r.phases.back()) {
      r.phases.push_back(st.phase);
      if (st.phase == swing_phase::landed) r.stops.push_back(st.index);
    }
    EXPECT_EQ(h.rejected, 0);
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  r.hauls = h.hauls.size();
  return r;
}

TEST(Swing, SeededRunFromWindowToWindowAndBack) {
  const WindowList windows{{"Files", 1, 200, 400, 400, 300},
                           {"Notes", 2, 900, 380, 500, 300},
                           {"Mail", 3, 1900, 420, 600, 300}};
  const SwingRun a = run_swing(17, windows);
  EXPECT_EQ(a.stops, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(a.final_motion, motion::idle);
  std::vector<std::string> said;
  for (const auto& t : a.transcript)
    if (t.rfind("say: ", 0) == 0) said.push_back(t.substr(5));
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.front(), "Suiting up... ZEPPIK SWING!");
  EXPECT_EQ(said.back(), "And back to normal. Zeppik Swing, signing off!");
  EXPECT_EQ(a.transcript.back(), "say: And back to normal. Zeppik Swing, signing off!");
  EXPECT_LE(a.hauls, 1u);
  EXPECT_GT(a.swing_frames, 0u);
  EXPECT_EQ(a.pleased_swing_frames, a.swing_frames) << "the pleased face holds through every swing";
  EXPECT_GT(a.hop_frames, 0u);
  EXPECT_EQ(a.pleased_hop_frames, a.hop_frames) << "and through every hop onto a window";
  EXPECT_EQ(run_swing(17, windows).transcript, a.transcript);
  // Not allowed to pull windows: no haul whatever the draws.
  for (uint64_t seed = 1; seed < 6; ++seed) EXPECT_EQ(run_swing(seed, windows, false).hauls, 0u);
}

TEST(Swing, AHaulIsReportedAsItWent) {
  const WindowList windows{{"Files", 1, 200, 400, 400, 300},
                           {"Notes", 2, 900, 380, 500, 300},
                           {"Mail", 3, 1900, 420, 600, 300}};
  bool found = false;
  for (uint64_t seed = 1; seed < 60 && !found; ++seed) {
    const SwingRun r = run_swing(seed, windows);
    if (r.hauls == 0) continue;
    found = true;
    bool line = false;
    for (const auto& t : r.transcript) line |= t.find("...I'll put it back.") != std::string::npos;
    EXPECT_TRUE(line);
  }
  EXPECT_TRUE(found);
}

TEST(Swing, LampPostsWithoutWindows) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  h.origin.x = 700 - 75;
  h.face = 1;
  SwingState st;
  ASSERT_TRUE(swing_start(st, h));
  ASSERT_EQ(st.route.size(), 2u);
  EXPECT_EQ(st.route[0], (SwingAnchor{0, 0, -1, 966, 1034, 955 - 330}));
  EXPECT_EQ(st.route[1], (SwingAnchor{0, 0, -1, 366, 434, 955 - 330}));
  EXPECT_EQ(h.said().front(), "say: Suiting up... ZEPPIK SWING! (Open some windows next time: I love a good window.)");
  // A display narrower than 840 has no room for the posts.
  FakeShowHost n;
  n.screens = {{0, 839, 0, 30, 1000, 960}};
  SwingState s2;
  EXPECT_FALSE(swing_start(s2, n));
}

TEST(Swing, StopDuringASwingDropsTheCharacter) {
  FakeShowHost h;
  h.screens = kTwo;
  h.window_list = {{"Files", 1, 200, 400, 400, 300}, {"Notes", 2, 900, 380, 500, 300}};
  SwingState st;
  ASSERT_TRUE(swing_start(st, h));
  for (int i = 0; i < 120 && st.phase != swing_phase::swing; ++i) {
    h.clock += kDt;
    swing_drive(st, h, kDt);
  }
  ASSERT_EQ(st.phase, swing_phase::swing);
  swing_stop(st, h);
  EXPECT_EQ(h.state, motion::falling);
  for (int i = 0; i < 60; ++i) {
    h.clock += kDt;
    swing_tick_update(st, h, kDt);
  }
  EXPECT_FALSE(st.running());
}

// A desktop with one window the haul finds and moves; every move is read back where it was asked for, except that
// after `stop_after` moves a stop comes in (as the show stopping would raise it).
class HaulDesktop : public zeppik::fakes::FakePlatform {
 public:
  WindowInfo window{"Notes", 2, 900, 380, 500, 300};
  std::vector<PointF> moves;
  std::atomic<bool>* stop = nullptr;
  std::size_t stop_after = 1000;
  Result<WindowHandle> find_window(const WindowInfo& info) override {
    if (info.owner_pid != window.owner_pid) return Error{"not found"};
    return WindowHandle{42, window};
  }
  Result<void> move_window(const WindowHandle&, PointF to, std::optional<PointF>, bool confirm) override {
    moves.push_back(to);
    window.x = to.x;
    window.y = to.y;
    if (moves.size() >= stop_after && stop) stop->store(true);
    return {};
  }
};

TEST(SwingHaul, PulledAndPutBack) {
  HaulDesktop desk;
  std::atomic<bool> stop{false};
  HaulPlan plan{desk.window, -100, 0, 5, 0, 0};
  const HaulResult r = run_window_haul(desk, plan, stop, [](double) {});
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.moved);
  EXPECT_TRUE(r.put_back);
  EXPECT_TRUE(r.error.empty());
  ASSERT_EQ(desk.moves.size(), 10u);
  EXPECT_EQ(desk.moves[4], (PointF{800, 380}));
  EXPECT_EQ(desk.moves.back(), (PointF{900, 380}));
}

TEST(SwingHaul, StoppedHalfwayLeavesTheWindowWhereTheLastReadBackSays) {
  HaulDesktop desk;
  std::atomic<bool> stop{false};
  desk.stop = &stop;
  desk.stop_after = 3;
  HaulPlan plan{desk.window, -100, 0, 5, 0, 0};
  const HaulResult r = run_window_haul(desk, plan, stop, [](double) {});
  EXPECT_EQ(desk.moves.size(), 3u);  // nothing moves after the stop
  EXPECT_TRUE(r.moved);
  EXPECT_FALSE(r.put_back);
  EXPECT_EQ(r.error, "stopped");
  EXPECT_EQ(r.last, (PointF{desk.window.x, desk.window.y}));
  EXPECT_EQ(r.last, (PointF{840, 380}));
}

TEST(SwingHaul, AStopBeforeTheStartMovesNothingAndAMissingWindowIsNoSuccess) {
  HaulDesktop desk;
  std::atomic<bool> stop{true};
  EXPECT_FALSE(run_window_haul(desk, {desk.window, -100, 0, 5, 0, 0}, stop, [](double) {}).found);
  EXPECT_TRUE(desk.moves.empty());
  stop = false;
  const HaulResult gone = run_window_haul(desk, {{"Other", 99, 0, 0, 300, 300}, -100, 0, 5, 0, 0}, stop, [](double) {});
  EXPECT_FALSE(gone.moved);
  EXPECT_EQ(gone.error, "not found");
  EXPECT_EQ(swing_haul_line("Other", gone), "Aw, it slipped off the hook!");
}

TEST(SwingHaul, TheWorkerStopsWithTheShowAndItsChannelOutlivesIt) {
  auto desk = std::make_shared<HaulDesktop>();
  HaulJob job = start_window_haul(desk, {desk->window, -100, 0.3, 5, 0.05, 0.2});
  {
    HaulStopper stopper(job.stop);  // the show's state goes at once
  }
  const auto r = job.out->recv_for(std::chrono::seconds(5));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->moved);
  EXPECT_TRUE(desk->moves.empty());
}

}  // namespace
}  // namespace zeppik::acts
