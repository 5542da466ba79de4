// One BMX Show frame with its flight prediction: the ride's step over a course of two displays with eight window
// ledges, the 1/240 s prediction of a jump over the course and the ledges (as every launch makes it), the stage
// painting and the bike. Target: well under 0.3 ms.
#include <benchmark/benchmark.h>

#include "src/acts/shows/bmx.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

constexpr float kDt = 1.0f / 60;

void start(BmxState& st, testing::FakeShowHost& h) {
  h = testing::FakeShowHost{};
  h.screens = {{0, 1920, 0, 30, 1080, 1040}, {1920, 3840, 0, 30, 1080, 1040}};
  h.origin = {800, 870};
  for (int i = 0; i < 8; ++i)
    h.window_list.push_back({"app", 10 + i, 200.0f + 450 * static_cast<float>(i), 500.0f + 40 * static_cast<float>(i % 3),
                             380, 300});
  st = BmxState{};
  bmx_start(st, h);
}

void BM_BmxFrameWithPrediction(benchmark::State& state) {
  testing::FakeShowHost h;
  BmxState st;
  start(st, h);
  Painter stage, bike;
  for (auto _ : state) {
    if (!st.running() || st.stopping) {
      state.PauseTiming();
      start(st, h);
      state.ResumeTiming();
    }
    h.clock += kDt;
    h.transcript.clear();
    bmx_drive(st, h, kDt);
    bmx_tick(st, h);
    const BmxPrediction p = bmx_predict(st, bmx_row_ledges(st, h), st.x, st.y, 320, -880);
    stage.clear();
    bike.clear();
    paint_bmx_stage(st, StagePainter{stage, {0, 0}, {}}, h.screens[0], true, h.clock);
    paint_bmx_bike(st, bike, h.origin, h.face);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(stage.size() + bike.size());
  }
}
BENCHMARK(BM_BmxFrameWithPrediction);

}  // namespace
}  // namespace zeppik::acts
