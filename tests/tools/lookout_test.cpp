// The lookout's plan and timelines without a desktop: the reading strips picked from the window list, the beam's
// displays, the lens path, the durations, the end conditions, the one line, the capture job over the fake desktop
// and the drawing's envelopes, animals and lenses in the recording painter.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "src/tools/lookout.h"
#include "src/tools/lookout_drawing.h"
#include "tests/fakes/fake_platform.h"

namespace zeppik::tools {
namespace {

const ScreenRect kOne{0, 1440, 0, 25, 900, 860};

// Rolls from a list, repeating its last value.
std::function<float()> rolls(std::vector<float> v) {
  auto i = std::make_shared<std::size_t>(0);
  return [v, i] { return v[std::min((*i)++, v.size() - 1)]; };
}

LookoutState telescope_with(std::size_t n) {
  LookoutState l;
  l.telescope = true;
  for (std::size_t i = 0; i < n; ++i) {
    const float y = 200 + 100 * static_cast<float>(i);
    l.targets.push_back({{0, y - 46.5f, 500, y + 46.5f}, {100, y}, {400, y}});
  }
  l.captures.resize(n);
  l.textures.assign(n, 0);
  return l;
}

TEST(LookoutPlan, TheLargestWindowOnTheDisplayIsReadAndTheLaterOfTwoEqualOnesWins) {
  const WindowList windows{{"Small", 1, 100, 100, 300, 250},
                           {"Big", 2, 200, 150, 800, 600},
                           {"Same", 3, 300, 120, 800, 600},
                           {"Narrow", 4, 0, 0, 250, 900},        // not wider than 255
                           {"Off", 5, 1500, 0, 1000, 800}};      // centre off the display
  const LookoutTarget t = pick_lookout_target(windows, kOne, false);
  // Window "Same": y = 120 + clamp(0.3 × 600, 115, 220) = 300; span 395 .. 1005.
  EXPECT_EQ(t.start, (Vec2{395, 300}));
  EXPECT_EQ(t.end, (Vec2{1005, 300}));
  EXPECT_EQ(t.region, (std::array<float, 4>{300, 253.5f, 1100, 346.5f}));
  // The second pick lies lower, at most 161.5 points below and 85 above the window's bottom.
  const LookoutTarget second = pick_lookout_target(windows, kOne, true);
  EXPECT_FLOAT_EQ(second.start.y, 461.5f);
  const LookoutTarget shallow = pick_lookout_target({{"Short", 1, 100, 100, 600, 300}}, kOne, true);
  EXPECT_FLOAT_EQ(shallow.start.y, 100 + 300 - 85);
}

TEST(LookoutPlan, WithoutAWindowTheMiddleBandIsReadAndTheSpanIsClampedToTheDisplay) {
  const LookoutTarget t = pick_lookout_target({}, kOne, false);
  EXPECT_FLOAT_EQ(t.start.y, 25 + 0.35f * 835);
  EXPECT_EQ(t.start.x, 160);
  EXPECT_EQ(t.end.x, 1280);
  EXPECT_FLOAT_EQ(pick_lookout_target({}, kOne, true).start.y, 25 + 0.55f * 835);
  // A window hanging over the left edge: the pan starts 85 points in; a span that ends before it collapses.
  const LookoutTarget edge = pick_lookout_target({{"W", 1, -200, 100, 500, 400}}, kOne, false);
  EXPECT_EQ(edge.start.x, 85);
  EXPECT_EQ(edge.end.x, 205);
  const ScreenRect tiny{0, 300, 0, 0, 600, 600};
  const LookoutTarget t2 = pick_lookout_target({}, tiny, false);
  EXPECT_EQ(t2.start.x, 160);
  EXPECT_EQ(t2.end.x, 160);
}

TEST(LookoutPlan, TheFlashlightsFivePointsGoRoundTheRowAndTheTelescopeUsesTwoDisplays) {
  const std::vector<ScreenRect> row{{0, 1000, 0, 0, 800, 800}, {1000, 2000, 0, 0, 800, 800}, {2000, 3000, 0, 0, 800, 800}};
  const LookoutState f = plan_lookout(false, {500, 700}, row, {}, rolls({0.9f, 0.5f}));
  ASSERT_EQ(f.beam_points.size(), 6u);
  EXPECT_EQ(f.beam_points[0], (Vec2{500, 660}));
  EXPECT_EQ(f.animal, 4);  // ⌊5 × 0.9⌋, then the beam points draw 0.5
  const std::array<int, 5> display{1, 2, 0, 1, 2};
  for (std::size_t k = 1; k <= 5; ++k) {
    const ScreenRect& d = row[display[k - 1]];
    EXPECT_GE(f.beam_points[k].x, d.left + 140) << k;
    EXPECT_LE(f.beam_points[k].x, d.right - 140) << k;
    EXPECT_FLOAT_EQ(f.beam_points[k].y, 140 + 0.5f * (800 - 220 - 140));
  }
  EXPECT_EQ(f.facing, 1);
  EXPECT_TRUE(f.targets.empty());

  const LookoutState t = plan_lookout(true, {2900, 700}, row, {}, rolls({0.2f, 0.99f}));
  EXPECT_TRUE(t.binoculars);
  EXPECT_EQ(t.animal, 4);  // at most 4
  ASSERT_EQ(t.targets.size(), 2u);
  EXPECT_EQ(t.targets[0].start.x, 160);
  EXPECT_EQ(t.targets[1].start.x, 1160);
  EXPECT_EQ(t.facing, -1);
  EXPECT_EQ(t.captures.size(), 2u);
  EXPECT_EQ(t.textures, (std::vector<uint64_t>{0, 0}));
  // A row of one display: both strips on it, the second lower.
  const LookoutState one = plan_lookout(true, {0, 0}, {kOne}, {{"W", 1, 100, 100, 900, 700}}, rolls({0.7f}));
  EXPECT_FALSE(one.binoculars);
  EXPECT_FLOAT_EQ(one.targets[1].start.y - one.targets[0].start.y, 161.5f);
}

TEST(LookoutTimes, DurationsAndTheLensPath) {
  LookoutState flash;
  EXPECT_FLOAT_EQ(lookout_duration(flash), 11.85f);
  struct Case {
    std::size_t n;
    float duration;
  };
  for (const Case c : {Case{0, 2.6f}, Case{1, 6.8f}, Case{2, 12.2f}, Case{3, 17.6f}}) {
    const LookoutState l = telescope_with(c.n);
    EXPECT_NEAR(lookout_duration(l), 1.3f + std::max<float>(c.n - 1.0f, 0) * 1.2f + 4.2f * c.n + 1.3f, 1e-5f) << c.n;
    EXPECT_NEAR(lookout_duration(l), c.duration, 1e-4f) << c.n;
  }
  const LookoutState l = telescope_with(2);
  EXPECT_FALSE(lookout_target_at(flash, 3).has_value());
  auto at = [&](float t) { return *lookout_target_at(l, t); };
  EXPECT_EQ(at(0), (LensAt{{100, 200}, 0}));          // waiting at the first start
  EXPECT_EQ(at(1.3f + 2.1f).point, (Vec2{250, 200}));  // halfway through the first pan
  EXPECT_EQ(at(5.6f).target, std::nullopt);            // on the way between the strips
  EXPECT_NEAR(at(5.5f + 0.6f).point.x, 250, 1e-3f);
  EXPECT_NEAR(at(5.5f + 0.6f).point.y, 250, 1e-3f);
  EXPECT_EQ(at(6.8f).target, std::optional<std::size_t>(1));
  EXPECT_EQ(at(10.9f).point, (Vec2{400, 300}));
  EXPECT_EQ(at(30), (LensAt{{400, 300}, 1}));  // resting at the last end
}

TEST(LookoutTimes, TheBeamSweepsItsPointsAndIsLoweredAtTheEnd) {
  LookoutState l;
  l.beam_points = {{0, 0}, {100, 0}, {100, 100}};
  EXPECT_EQ(flashlight_beam_at(l, 0.3f)->point, (Vec2{0, 0}));
  EXPECT_EQ(flashlight_beam_at(l, 0.6f + 0.625f)->point, (Vec2{50, 0}));  // smoothstep(0.5) = 0.5
  EXPECT_EQ(flashlight_beam_at(l, 3.1f)->point, (Vec2{100, 100}));
  EXPECT_FLOAT_EQ(flashlight_beam_at(l, 9.0f)->lowered_y, 100);
  EXPECT_FLOAT_EQ(flashlight_beam_at(l, 9.85f + 0.45f)->lowered_y, 300);
  EXPECT_FLOAT_EQ(flashlight_beam_at(l, 11)->lowered_y, 500);
  EXPECT_FALSE(flashlight_beam_at(LookoutState{}, 1).has_value());
}

TEST(LookoutTimes, FacingFollowsTheLensOnlyBeyond24Points) {
  std::optional<LookoutState> l = telescope_with(2);
  l->facing = -1;
  EXPECT_EQ(lookout_facing(true, l, 0, 0.5f, 0), 0.5f);
  EXPECT_EQ(lookout_facing(false, std::nullopt, 0, 1, 0), std::nullopt);
  // The lens waits at x 100: a character centred at 75 + 10 is within 24 points, one at 75 + 200 is not.
  EXPECT_EQ(lookout_facing(false, l, 10, 1, 0), -1);
  EXPECT_EQ(lookout_facing(false, l, 200, 1, 0), -1);
  EXPECT_EQ(lookout_facing(false, l, -100, -1, 0), 1);
}

TEST(LookoutTick, TheFlashlightSaysItsAnimalOnceAt7Point05AndEndsAfter11Point85) {
  LookoutState l;
  l.animal = 3;
  l.beam_points = {{0, 0}};
  l.started_at = 100;
  auto roll = rolls({0});
  EXPECT_FALSE(lookout_tick(l, 107.0f, true, roll).line);
  const LookoutTick t = lookout_tick(l, 107.06f, true, roll);
  ASSERT_TRUE(t.line);
  EXPECT_EQ(*t.line, "A raccoon! Hey, put that sandwich back!");
  EXPECT_FALSE(t.casual);
  EXPECT_TRUE(t.startle);
  EXPECT_FALSE(lookout_tick(l, 108, true, roll).line);
  EXPECT_FALSE(lookout_tick(l, 111.8f, true, roll).ended);
  EXPECT_TRUE(lookout_tick(l, 111.86f, true, roll).ended);
  // Leaving what it needs ends it at once.
  LookoutState left;
  left.started_at = 100;
  EXPECT_TRUE(lookout_tick(left, 101, false, roll).ended);
}

TEST(LookoutTick, TheReadingLineComesAt9Point9ForTwoStripsAndIsPickedByTheRoll) {
  for (auto [binoculars, r, line] : {std::tuple{false, 0.1f, "Fascinating reading!"},
                                     std::tuple{false, 0.5f, "So much tiny text. Now it's big text!"},
                                     std::tuple{true, 0.99f, "I can see every letter from here!"},
                                     std::tuple{true, 0.0f, "Ooh, crystal clear!"}}) {
    LookoutState l = telescope_with(2);
    l.binoculars = binoculars;
    auto roll = rolls({r});
    EXPECT_FALSE(lookout_tick(l, 9.89f, true, roll).line);
    const LookoutTick t = lookout_tick(l, 9.9f, true, roll);
    ASSERT_TRUE(t.line);
    EXPECT_EQ(*t.line, line);
    EXPECT_TRUE(t.casual);
    EXPECT_FALSE(lookout_tick(l, 10, true, roll).line);
    EXPECT_TRUE(lookout_tick(l, 12.2f, true, roll).ended);
  }
}

TEST(LookoutTick, ACaptureWithoutAnyImageEndsTheLookoutAtOnceWithoutItsLine) {
  LookoutState l = telescope_with(2);
  l.started_at = 50;
  l.capture_job = make_channel<LookoutCaptures>();
  auto roll = rolls({0});
  EXPECT_FALSE(lookout_tick(l, 51, true, roll).ended);  // still waiting
  l.capture_job->send(LookoutCaptures{std::nullopt, std::nullopt});
  const LookoutTick t = lookout_tick(l, 51.1f, true, roll);
  EXPECT_TRUE(t.ended);
  EXPECT_FALSE(t.line);
  // One image of two: it goes on, the missing one stays empty.
  LookoutState half = telescope_with(2);
  half.capture_job = make_channel<LookoutCaptures>();
  half.capture_job->send(LookoutCaptures{RegionCapture{1, 1, {1, 2, 3, 4}}, std::nullopt});
  EXPECT_FALSE(lookout_tick(half, 1, true, roll).ended);
  EXPECT_TRUE(half.captures_arrived);
  EXPECT_FALSE(half.capture_job);
  EXPECT_TRUE(half.captures[0].has_value());
  EXPECT_FALSE(half.captures[1].has_value());
}

TEST(LookoutCapture, TheWorkerCapturesEachRegionOnTheFakeDesktopAndAnswersOnce) {
  auto p = std::make_shared<fakes::FakePlatform>();
  p->capture_colour = std::array<uint8_t, 3>{10, 20, 30};
  const LookoutState l = telescope_with(2);
  auto ch = start_lookout_capture(p, l.targets);
  std::optional<LookoutCaptures> got = ch->recv_for(std::chrono::seconds(5));
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ((*got)[0]->width, 500u);
  EXPECT_EQ((*got)[0]->height, 93u);
  EXPECT_EQ(p->captures.at(1), (std::array<int64_t, 4>{0, 254, 500, 93}));  // 253.5 rounds away from zero
  // Without a display every region fails.
  auto none = std::make_shared<fakes::FakePlatform>();
  auto failed = start_lookout_capture(none, l.targets)->recv_for(std::chrono::seconds(5));
  ASSERT_TRUE(failed);
  EXPECT_FALSE((*failed)[0] || (*failed)[1]);
}

TEST(LookoutDrawing, Envelopes) {
  LookoutState f;
  EXPECT_FLOAT_EQ(lookout_pose_weight(f, 0), 0);
  EXPECT_FLOAT_EQ(lookout_pose_weight(f, 0.5f), 1);
  EXPECT_FLOAT_EQ(lookout_pose_weight(f, 11.35f), 1);
  EXPECT_FLOAT_EQ(lookout_pose_weight(f, 11.85f), 0);
  EXPECT_FLOAT_EQ(lookout_darkness(0.3f), 0);
  EXPECT_FLOAT_EQ(lookout_darkness(0.9f), 1);
  EXPECT_FLOAT_EQ(lookout_darkness(11.05f), 1);
  EXPECT_FLOAT_EQ(lookout_darkness(11.85f), 0);
  const LookoutState t = telescope_with(2);
  EXPECT_FLOAT_EQ(lookout_lens_weight(t, 0.9f), 0);
  EXPECT_FLOAT_EQ(lookout_lens_weight(t, 1.3f), 1);
  EXPECT_FLOAT_EQ(lookout_lens_weight(t, 10.9f), 1);
  EXPECT_FLOAT_EQ(lookout_lens_weight(t, 11.4f), 0);
}

std::size_t count_meshes(const Painter& p, bool textured) {
  std::size_t n = 0;
  for (const Shape& s : p.shapes())
    if (s.is<MeshShape>() && (s.as<MeshShape>().mesh->texture != 0) == textured) ++n;
  return n;
}

TEST(LookoutDrawing, NoLensWhileTheCaptureIsOutAndADarkLensOverAFailedStrip) {
  LookoutState l = telescope_with(2);
  LookoutView v;
  v.display = kOne;
  v.tool = {300, 700};
  v.now = 3;
  Painter waiting;
  paint_lookout_scene(waiting, l, v);
  EXPECT_EQ(waiting.size(), 2u);  // the telescope's two tubes only
  l.captures_arrived = true;
  l.captures[0] = RegionCapture{2, 1, std::vector<uint8_t>(8, 255)};
  int uploads = 0;
  std::vector<std::string> names;
  auto upload = [&](const RegionCapture&, const std::string& name) {
    names.push_back(name);
    return static_cast<uint64_t>(++uploads + 40);
  };
  upload_lookout_textures(l, upload);
  upload_lookout_textures(l, upload);
  EXPECT_EQ(names, (std::vector<std::string>{"zeppik-telescope-0"}));
  EXPECT_FALSE(l.captures[0].has_value());
  Painter over_first;
  paint_lookout_scene(over_first, l, v);
  EXPECT_EQ(count_meshes(over_first, true), 1u);
  // Over the second strip, whose capture failed: the dark lens with nine twinkles, no texture.
  v.now = 8;
  Painter over_second;
  paint_lookout_scene(over_second, l, v);
  EXPECT_EQ(count_meshes(over_second, true), 0u);
  EXPECT_EQ(over_second.size(), 2u + 1 + 9 + 4);
  // Between the strips every lens is dark; the binoculars have two lenses and their bridge.
  l.binoculars = true;
  v.now = 6;
  Painter between;
  paint_lookout_scene(between, l, v);
  EXPECT_EQ(count_meshes(between, true), 0u);
  EXPECT_EQ(between.size(), 8u + 1 + 2 * (1 + 9 + 4));
}

TEST(LookoutDrawing, TheAnimalShowsFrom6Point75OnTheLastBeamPointAndRunsOffTillGone) {
  LookoutState l;
  l.beam_points = {{100, 100}, {500, 400}};
  l.facing = 1;
  l.animal = 2;  // the owl: body first
  LookoutView v;
  v.display = kOne;
  v.tool = {100, 700};
  auto owl_body = [&](float t) -> std::optional<Vec2> {
    v.now = t;
    Painter p;
    paint_lookout_scene(p, l, v);
    for (const Shape& s : p.shapes())
      if (s.is<EllipseShape>()) return s.as<EllipseShape>().center;
    return std::nullopt;
  };
  EXPECT_FALSE(owl_body(6.7f));
  EXPECT_EQ(owl_body(6.8f), (Vec2{500, 410}));
  EXPECT_EQ(owl_body(9.25f), (Vec2{500, 410}));
  EXPECT_NEAR(owl_body(9.85f)->x, 660, 1e-3f);
  EXPECT_FALSE(owl_body(9.95f));
}

TEST(LookoutDrawing, EveryAnimalDrawsItsShapesAndBlinksShut) {
  for (uint8_t a = 0; a < 5; ++a) {
    Painter open, shut;
    draw_lookout_animal(open, a, {0, 0}, 1, 0, 0);
    draw_lookout_animal(shut, a, {0, 0}, 1, 1, 0);
    EXPECT_GT(open.size(), 8u) << int(a);
    // Open eyes are an eye and a pupil each; shut ones a line each.
    EXPECT_EQ(open.size(), shut.size() + 2) << int(a);
  }
}

TEST(LookoutPoses, TheInstrumentIsRaisedAndTheHeadTurnsTowardTheLens) {
  std::optional<LookoutState> l = telescope_with(2);
  l->away_from_home = true;
  const figure::Pose p = telescope_pose(l, 3, {0, 600}, 1);
  EXPECT_FLOAT_EQ(p.arm1_shoulder, 2.0f);
  EXPECT_EQ(p.hand1_shape, 1);
  EXPECT_EQ(telescope_pose(std::nullopt, 3, {0, 0}, 1), figure::Pose{});
  // At home without a lookout the home pose says so with its first hand byte.
  EXPECT_EQ(lookout_home_pose(std::nullopt, 0, figure::Pose{}, {0, 0}, 1).hand1_shape, 255);
  l->away_from_home = false;
  Vec2 tool;
  const figure::Pose home = lookout_home_pose(l, 3, figure::Pose{}, {500, 500}, 1, &tool);
  EXPECT_FLOAT_EQ(home.arm1_shoulder, 2.0f);
  EXPECT_FLOAT_EQ(home.chest, 1.5f);  // the seated chest is limited while looking out
  EXPECT_LT(tool.y, 460);              // the instrument is held up by the face
}

}  // namespace
}  // namespace zeppik::tools
