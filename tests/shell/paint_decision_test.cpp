#include "shell/paint_decision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zeppik {
namespace {

using namespace std::chrono_literals;

const Instant t0 = Instant{} + 100s;
const std::vector<uint8_t> kPicture{1, 2, 3, 4};
const std::vector<uint8_t> kOther{1, 2, 3, 5};

PaintRecord last_paint() { return PaintRecord{kPicture, t0, 9, 400, 300, 1.0f}; }
SurfaceNow surface() { return SurfaceNow{9, 400, 300, 1.0f}; }

TEST(PaintDecision, FirstPaintAndPendingTexturesAlwaysPaint) {
  EXPECT_TRUE(should_paint(false, surface(), kPicture, std::nullopt, 1.0f / 30, t0));
  // Identical and within the interval, but a texture change waits.
  EXPECT_TRUE(should_paint(true, surface(), kPicture, last_paint(), 1.0f / 30, t0 + 1ms));
}

TEST(PaintDecision, IdenticalFramesAreSkippedForOneSecond) {
  struct Case {
    std::chrono::milliseconds after;
    const std::vector<uint8_t>* content;
    bool paint;
  } cases[] = {
      {500ms, &kPicture, false}, {999ms, &kPicture, false}, {1000ms, &kPicture, true},
      {1200ms, &kPicture, true}, {500ms, &kOther, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(should_paint(false, surface(), *c.content, last_paint(), std::nullopt, t0 + c.after), c.paint)
        << c.after.count();
}

TEST(PaintDecision, PaintEveryThrottlesChangedFrames) {
  const float every = 1.0f / 30;
  EXPECT_FALSE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 20ms));
  EXPECT_TRUE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 30ms));
  EXPECT_TRUE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 26ms));
  EXPECT_FALSE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 24ms));
}

TEST(PaintDecision, ZeroNegativeOrNaNIntervalsNeverThrottle) {
  for (float every : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_TRUE(should_paint(false, surface(), kOther, last_paint(), every, t0 + 1ms)) << every;
}

TEST(PaintDecision, AChangedSurfaceAlwaysPaints) {
  const float every = 1.0f;
  SurfaceNow wider = surface();
  wider.width += 1;
  SurfaceNow rebuilt = surface();
  rebuilt.window_id = 10;
  SurfaceNow rescaled = surface();
  rescaled.pixels_per_point = 2.0f;
  SurfaceNow nan_scale = surface();
  nan_scale.pixels_per_point = std::nanf("");
  for (const auto& s : {wider, rebuilt, rescaled, nan_scale})
    EXPECT_TRUE(should_paint(false, s, kPicture, last_paint(), every, t0 + 1ms));
  PaintRecord nan_record = last_paint();
  nan_record.pixels_per_point = std::nanf("");
  SurfaceNow same_nan = surface();
  same_nan.pixels_per_point = std::nanf("");
  EXPECT_TRUE(should_paint(false, same_nan, kPicture, nan_record, every, t0 + 1ms));
}

TEST(PaintDecision, TheRootSkipsUnchangedPicturesButIsNeverThrottled) {
  struct Case {
    const char* what;
    bool forced, textures;
    std::chrono::milliseconds after;
    const std::vector<uint8_t>* content;
    bool paint;
  } cases[] = {
      {"unchanged within the second", false, false, 16ms, &kPicture, false},
      {"unchanged after a second", false, false, 1000ms, &kPicture, true},
      {"changed 1 ms later", false, false, 1ms, &kOther, true},
      {"exposed or asked for while hidden", true, false, 16ms, &kPicture, true},
      {"a texture upload waits", false, true, 16ms, &kPicture, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(should_paint_root(c.forced, c.textures, surface(), *c.content, last_paint(), t0 + c.after), c.paint)
        << c.what;
  EXPECT_TRUE(should_paint_root(false, false, surface(), kPicture, std::nullopt, t0)) << "first paint";
  SurfaceNow resized = surface();
  resized.height -= 1;
  EXPECT_TRUE(should_paint_root(false, false, resized, kPicture, last_paint(), t0 + 16ms)) << "resized";
}

TEST(PaintDecision, ElapsedSecondsCombinesWholeSecondsAndNanoseconds) {
  EXPECT_FLOAT_EQ(elapsed_seconds(t0, t0 + 2500ms), 2.5f);
  EXPECT_FLOAT_EQ(elapsed_seconds(t0, t0), 0.0f);
  EXPECT_FLOAT_EQ(elapsed_seconds(t0 + 1s, t0), 0.0f);
}

}  // namespace
}  // namespace zeppik
