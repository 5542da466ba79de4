// The character's frame on a busy desktop: desktop life's decisions, the motion step and the character's drawing,
// 60 frames a second for 10 s of run time, with 20 windows on two displays. Target: under 0.3 ms per frame.
#include <benchmark/benchmark.h>

#include "src/life/draw.h"
#include "src/app/app_state.h"
#include "src/app/life_pass.h"
#include "src/app/life_ops.h"

namespace zeppik {
namespace {

void BM_LifeFrameAndDraw(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    AppState app;
    app.rng.s = 0x9E3779B97F4A7C15ull;
    app.life_pass.displays = {ScreenRect{0, 1440, 0, 25, 900, 860}, ScreenRect{1440, 2880, 0, 25, 900, 860}};
    app.life_pass.life_in.screens = app.life_pass.displays;
    for (int i = 0; i < 20; ++i) {
      const float x = 60.0f + 130.0f * static_cast<float>(i);
      app.life_pass.windows.push_back(WindowInfo{"App " + std::to_string(i), 100 + i, x, 200.0f + 20.0f * static_cast<float>(i % 7),
                                       420, 300});
    }
    app.life_pass.life_in.windows = app.life_pass.windows;
    app.life_pass.character_placed = true;
    app.life.m.x = 300;
    app.life.m.y = 690;
    life::DrawInputs di;
    life::DrawMemory mem;
    Painter painter;
    state.ResumeTiming();
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 600; ++frame) {
      app.controls.input.dt = dt;
      refresh_life_inputs(app);
      pick_up_window_lists(app);
      pointer_play(app, dt);
      desktop_life_call(app, dt);
      motion_step(app, dt);
      off_screen_rescue(app, dt);
      lost_ledge_check(app, dt);
      painter.clear();
      life::draw_character(app.life, di, mem, painter, Vec2{0, 0});
      benchmark::DoNotOptimize(painter.size());
    }
  }
  state.counters["frames"] = benchmark::Counter(600.0 * static_cast<double>(state.iterations()));
  state.counters["per_frame"] =
      benchmark::Counter(600.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LifeFrameAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeppik
