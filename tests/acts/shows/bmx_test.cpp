// The BMX Show in a scripted world: the course on one and two displays, the surface, launches and their 1/240 s
// prediction, the trick draw, the landing texts and scores, the pose at rest, the finish line and a seeded run to
// the end over fake windows.
#include "src/acts/shows/bmx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;
constexpr float kPi = 3.14159265f;

BmxState started(FakeShowHost& h) {
  BmxState st;
  EXPECT_TRUE(bmx_start(st, h));
  return st;
}

TEST(BmxCourse, OneDisplayAndTwo) {
  {
    FakeShowHost h;
    h.screens = {{0, 1440, 0, 30, 900, 900}};
    h.origin.x = 300;
    const BmxState st = started(h);
    EXPECT_EQ(st.course_left, 18);
    EXPECT_EQ(st.course_right, 1422);
    EXPECT_EQ(st.funboxes, (std::vector<float>{720}));
    EXPECT_EQ(st.obstacles, (std::vector<BmxObstacle>{{0, 354}, {1, 1086}}));
    EXPECT_EQ(st.spans.front().floor, 895);
  }
  FakeShowHost h;
  h.screens = {{0, 1440, 0, 30, 900, 900}, {1440, 3360, 0, 30, 1080, 1080}};
  const BmxState st = started(h);
  EXPECT_EQ(st.funboxes, (std::vector<float>{720, 2400}));
  EXPECT_EQ(st.obstacles, (std::vector<BmxObstacle>{{0, 354}, {0, 1960}, {1, 2886}}));
  EXPECT_EQ(bmx_floor_at(st, 100), 895);
  EXPECT_EQ(bmx_floor_at(st, 2000), 1075);
  // The seam to the higher display needs a jump going left, none going right (the drop takes it).
  const auto up = bmx_monitor_gap_ahead(st, 1500, -1);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->x, 1440);
  EXPECT_EQ(up->far_height, 895);
  EXPECT_FALSE(bmx_monitor_gap_ahead(st, 1400, 1));
  EXPECT_FALSE(bmx_monitor_gap_ahead(st, 1700, -1));  // 260 from the seam: not yet
}

TEST(BmxCourse, SurfaceTable) {
  FakeShowHost h;
  h.screens = {{0, 1440, 0, 30, 900, 900}};
  const BmxState st = started(h);
  struct Case {
    float x, height, pitch;
  };
  for (const Case& k : std::vector<Case>{{1422, 110, -kPi / 2},
                                         {1312, 0, 0},
                                         {18, 110, kPi / 2},
                                         {720, 45, 0},
                                         // The corners of the funbox's slope are the mean of its two sides.
                                         {760, 45, std::atan(0.225f)},
                                         {800, 27, std::atan(0.45f)},
                                         {680, 45, -std::atan(0.225f)},
                                         {860, 0, std::atan(0.225f)},
                                         {900, 0, 0}}) {
    EXPECT_NEAR(bmx_terrain_height(st, k.x), k.height, 1e-3f) << k.x;
    EXPECT_NEAR(bmx_surface_pitch(st, k.x), k.pitch, 2e-2f) << k.x;
  }
  EXPECT_TRUE(bmx_clear_of_ramps(st, 400));
  EXPECT_FALSE(bmx_clear_of_ramps(st, 600));
  EXPECT_FALSE(bmx_clear_of_ramps(st, 100));
}

TEST(BmxJumps, PredictionAtTwoHundredFortiethsMatchesTheFall) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  const BmxState st = started(h);
  // From the floor at 400 straight up at 600 points a second: back on the floor after 2 × 600 / 1800 s.
  const BmxPrediction p = bmx_predict(st, {}, 400, 955, 0, -600);
  EXPECT_NEAR(p.duration, 1200.0f / 1800, 1.0f / 240);
  EXPECT_EQ(p.landing_pitch, 0);
  // Onto a window ledge 200 above the floor: the first step under its top.
  const std::vector<FreeLedge> ledges{{300, 700, 755}};
  const BmxPrediction q = bmx_predict(st, ledges, 400, 955, 60, -900);
  const float up = 900.0f / 1800, fall = std::sqrt(2 * (225.0f - 200) / 1800);
  EXPECT_NEAR(q.duration, up + fall + 0.1f * 0, 2.0f / 240);
  // Nothing to land on within 4 s over a gap: the duration is the 4 s.
  EXPECT_NEAR(bmx_predict(st, {}, 400, -20000, 0, 0).duration, 4, 1e-4f);
}

TEST(BmxJumps, LandingTextsAndPoints) {
  struct Case {
    const char* label;
    uint8_t trick;
    const char* text;
  };
  for (const Case& k : std::vector<Case>{{"Window gap!", 7, "Window gap X-up!"},
                                         {"Window gap!", 0, "Window gap!"},
                                         {nullptr, 0, "Bunny hop!"},
                                         {nullptr, 1, "Backflip!"},
                                         {"Monitor drop!", 3, "Monitor drop Tailwhip!"}})
    EXPECT_EQ(bmx_landing_text(k.label, k.trick), k.text);
  EXPECT_EQ(kBmxTricks[7].points + 150, 300u);
  EXPECT_EQ(kBmxTricks[0].points + 150, 200u);
}

TEST(BmxJumps, TrickDraws) {
  FakeShowHost h;
  BmxState st = started(h);
  st.last_trick = 0;
  EXPECT_EQ(bmx_pick_trick(st, h, {0}), 0);
  st.last_trick = 7;
  const uint64_t before = h.generator;
  EXPECT_EQ(bmx_pick_trick(st, h, {7}), 7);  // four refused draws: the list's first
  uint64_t four = before;
  for (int i = 0; i < 4; ++i) next_uniform(four);
  EXPECT_EQ(h.generator, four);
}

TEST(BmxJumps, LedgeFinders) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  h.origin.x = 400 - 75;
  BmxState st = started(h);
  const std::vector<FreeLedge> ledges{{900, 1200, 700}, {700, 1000, 800}, {1300, 1500, 900}};
  // Mega hop: the nearest qualifying near end + 60; the third is not 60 above the floor.
  const auto m = bmx_find_mega_hop_ledge(st, ledges, 1, INFINITY);
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, Vec2(760, 800));
  EXPECT_FALSE(bmx_find_mega_hop_ledge(st, ledges, 1, 300));
  // Window gap from the end of the first ledge going right.
  st.on_ledge = true;
  st.ledge = ledges[0];
  st.x = 1190;
  const auto g = bmx_find_window_gap_ledge(st, ledges, 1);
  ASSERT_TRUE(g);
  EXPECT_EQ(*g, Vec2(1350, 900));
}

TEST(BmxRider, PoseAtRest) {
  FakeShowHost h;
  const BmxState st = started(h);
  const figure::Pose p = bmx_pose(st, h.clock + 5);
  EXPECT_EQ(p.hip_y, 112);
  EXPECT_EQ(p.body_x, -6);
  EXPECT_EQ(p.lean, 0.5f);
  EXPECT_NEAR(p.leg1_hip, 1.100f, 2e-3f);
  EXPECT_NEAR(p.leg1_knee, 1.750f, 2e-3f);
  EXPECT_NEAR(p.leg2_hip, 0.585f, 2e-3f);
  EXPECT_NEAR(p.leg2_knee, 1.726f, 2e-3f);
  EXPECT_NEAR(p.arm1_shoulder, -0.628f, 2e-3f);
  EXPECT_NEAR(p.arm1_elbow, 1.200f, 2e-3f);
  EXPECT_EQ(p.arm2_shoulder, p.arm1_shoulder);
  EXPECT_EQ(p.hand1_shape, 1);
  // The wheels: rear at 48 and front at 102 facing right; swapped facing left.
  for (float f : {1.0f, -1.0f}) {
    Painter paint;
    paint_bmx_bike(st, paint, {0, 0}, f);
    ASSERT_GT(paint.size(), 2u);
    const auto& rear = paint[0].as<PathShape>().points;
    float cx = 0;
    for (Vec2 q : rear) cx += q.x;
    EXPECT_NEAR(cx / static_cast<float>(rear.size()), f > 0 ? 48 : 102, 1e-3f);
  }
}

TEST(BmxShow, FinishLineTable) {
  EXPECT_EQ(bmx_finish_line(1200, 0), "Thank you, thank you! 1200 points. What a show!");
  EXPECT_EQ(bmx_finish_line(1200, 1200), "Thank you, thank you! 1200 points. What a show!");
  EXPECT_EQ(bmx_finish_line(1300, 1200), "Thank you, thank you! 1300 points, a new personal best!");
}

TEST(BmxShow, PanelText) {
  FakeShowHost h;
  const BmxState st = started(h);
  EXPECT_EQ(bmx_panel_text(st, st.start_time), "BMX SHOW   0   0:50");
  EXPECT_EQ(bmx_panel_text(st, st.end_time - 8.5f), "BMX SHOW   0   0:09");
  EXPECT_EQ(bmx_panel_text(st, st.end_time + 1), "BMX SHOW   0   last run!");
}

struct BmxRun {
  std::vector<std::string> transcript;
  uint32_t score = 0;
  uint8_t final_motion = 255;
  std::set<std::string> popups;
  uint32_t best = 0;
};

BmxRun run_bmx(uint64_t seed, uint32_t best_before, std::vector<ScreenRect> screens, WindowList windows) {
  FakeShowHost h;
  h.screens = std::move(screens);
  h.window_list = std::move(windows);
  h.generator = seed;
  if (best_before) h.best["bmx_best"] = best_before;
  BmxState st = started(h);
  BmxRun r;
  for (int i = 0; i < 60 * 120 && st.running(); ++i) {
    h.clock += kDt;
    if (performs(h, kBmxAct)) bmx_drive(st, h, kDt);
    for (const ScorePopup& p : st.popups) r.popups.insert(p.text);
    if (!st.stopping) r.score = st.score;
    bmx_tick(st, h);
    EXPECT_EQ(h.rejected, 0);
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  r.best = h.best["bmx_best"];
  return r;
}

TEST(BmxShow, SeededRunToItsScoreLine) {
  const std::vector<ScreenRect> one{{0, 1600, 0, 30, 1000, 960}};
  // Two windows whose tops are ledges over the floor.
  const WindowList windows{{"xterm", 10, 300, 620, 420, 300}, {"xterm", 11, 850, 560, 500, 300}};
  const BmxRun a = run_bmx(3, 0, one, windows);
  EXPECT_EQ(a.final_motion, motion::idle);
  EXPECT_GT(a.score, 0u);
  std::vector<std::string> said;
  for (const auto& t : a.transcript)
    if (t.rfind("say: ", 0) == 0) said.push_back(t.substr(5));
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.front(), "Ladies and gentlemen... the BMX show! Ramps up!");
  EXPECT_EQ(said.back(), bmx_finish_line(a.score, 0));
  EXPECT_EQ(a.best, a.score);
  EXPECT_EQ(a.transcript.back(), "activity: 3,0");
  EXPECT_FALSE(a.popups.empty());
  const BmxRun b = run_bmx(3, 0, one, windows);
  EXPECT_EQ(a.transcript, b.transcript);
  // A lower best before: a new personal best.
  const BmxRun c = run_bmx(3, 10, one, windows);
  EXPECT_EQ(c.transcript.end()[-2], "say: " + bmx_finish_line(c.score, 10));
  EXPECT_NE(c.transcript.end()[-2].find("new personal best"), std::string::npos);
}

TEST(BmxShow, TwoDisplaysAndAStopMidJump) {
  FakeShowHost h;
  h.screens = {{0, 1440, 0, 30, 900, 900}, {1440, 3360, 0, 30, 1080, 1080}};
  h.origin = {2000, 1080 - 170};
  h.screen = 1;
  BmxState st = started(h);
  bool jumped = false;
  for (int i = 0; i < 60 * 30 && !jumped; ++i) {
    h.clock += kDt;
    bmx_drive(st, h, kDt);
    bmx_tick(st, h);
    jumped = st.phase == bmx_phase::airborne && st.flight.time > 0.2f;
  }
  ASSERT_TRUE(jumped);
  bmx_stop(st, h);
  EXPECT_EQ(h.state, motion::falling);
  EXPECT_LE(h.origin.y, h.ground_y());
  for (int i = 0; i < 60; ++i) {
    h.clock += kDt;
    bmx_tick(st, h);
  }
  EXPECT_FALSE(st.running());
}

TEST(BmxShow, NarrowRowsRefuse) {
  FakeShowHost h;
  h.screens = {{0, 335, 0, 30, 1000, 960}};
  h.origin.x = 100;
  BmxState st;
  EXPECT_FALSE(bmx_start(st, h));
  h.screens = {{0, 336, 0, 30, 1000, 960}};
  EXPECT_TRUE(bmx_start(st, h));
}

}  // namespace
}  // namespace zeppik::acts
