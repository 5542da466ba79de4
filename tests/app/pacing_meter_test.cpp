// The pacing's performance meter and the frame time clamped for the next pass.
#include "src/app/pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace zeppik {
namespace {

// Feeds the meter and the frame-time clamp fixed durations, so the expected results follow by
// arithmetic. Ticking stops at the first line returned: 300 frames of 1/60 s or 50 of 0.1 s both
// make 5 s.
TEST(PerfMeter, LinesComeEveryFiveSecondsOfFrameTime) {
  struct Case {
    float dt;
    int first_line_near;
  } cases[] = {{1.0f / 60, 300}, {0.1f, 50}};
  for (const auto& c : cases) {
    PerfMeter m;
    m.enabled = true;
    int first = -1;
    for (int i = 1; i <= 3 * c.first_line_near && first < 0; ++i) {
      // Sections add up in seconds and print as a per-frame average in ms, so 0.0005 s each frame
      // reads "draw 0.50".
      m.section_time[PerfMeter::Draw] += 0.0005f;
      if (auto line = perf_meter_tick(m, 0.001f, c.dt)) {
        first = i;
        std::regex form(
            "fps=\\d+ work=1\\.00ms worst=1\\.0ms share=\\d+\\.\\d%  \\[setup 0\\.00 updates 0\\.00 step 0\\.00 draw "
            "0\\.50 bubble/chat 0\\.00 windows 0\\.00 ms, bubble on 0% of frames\\]\n");
        EXPECT_TRUE(std::regex_match(*line, form)) << *line;
        EXPECT_EQ(m.section_time[PerfMeter::Draw], 0);
        EXPECT_EQ(m.window_frames, 0u);
        EXPECT_FLOAT_EQ(m.last_worst, 1.0f);
      }
    }
    // If no line came, first is still -1 and fails here; the tolerance of one frame absorbs float
    // rounding in the summed time.
    EXPECT_NEAR(first, c.first_line_near, 1) << c.dt;
  }
}

TEST(PerfMeter, DisabledPrintsNothingButKeepsCounting) {
  PerfMeter m;
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(perf_meter_tick(m, 0.002f, 0.1f).has_value());
  EXPECT_EQ(m.frames, 200u);
  EXPECT_LE(m.long_time, 30.0f) << "the long run is halved past 30 s";
  // 0.002 s of work in each 0.1 s frame is a share of 0.02.
  EXPECT_NEAR(m.work_total / m.long_time, 0.02f, 1e-4);
}

TEST(FrameTime, ClampedForTheNextPass) {
  struct Case {
    // NaN must land on the lower bound, infinity on the upper.
    float dt, want;
  } cases[] = {{2.0f, 0.1f}, {0.0f, 0.001f}, {0.016f, 0.016f}, {-1.0f, 0.001f}, {NAN, 0.001f}, {INFINITY, 0.1f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(clamped_frame_time(c.dt), c.want) << c.dt;
}

}  // namespace
}  // namespace zeppik
