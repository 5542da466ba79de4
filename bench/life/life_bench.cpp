// Ten seconds of desktop life at 60 frames per second on two displays with 20 windows: one life frame plus the
// character's drawing into a painter per frame. Reported per frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "src/life/draw.h"
#include "src/life/life.h"

namespace {
using namespace zeppik;
using namespace zeppik::life;

LifeInputs inputs() {
  LifeInputs in;
  in.screens = {ScreenRect{0, 1440, 0, 25, 900, 870}, ScreenRect{1440, 3360, 0, 25, 1080, 1040}};
  for (int i = 0; i < 20; ++i) {
    const float x = 40.0f + static_cast<float>(i % 10) * 320;
    const float y = 160.0f + static_cast<float>(i / 10) * 240;
    in.windows.push_back(WindowInfo{"App" + std::to_string(i % 7), 100 + i % 7, x, y, 420, 300});
  }
  in.pointer = PointF{700, 400};
  return in;
}

void BM_LifeFrameAndDraw(benchmark::State& state) {
  const LifeInputs base = inputs();
  const DrawInputs di;
  for (auto _ : state) {
    LifeState s;
    s.m.x = 600;
    s.m.y = 700;
    LifeInputs in = base;
    DrawMemory mem;
    uint64_t rng = 0x1234567ull;
    Painter painter;
    for (int frame = 0; frame < 600; ++frame) {
      in.pointer->x = 700 + 400 * std::sin(frame * 0.01f);
      in.windows[frame % 20].x += (frame % 120 < 60) ? 1.0f : -1.0f;  // the user moves windows about
      LifeEvents ev = life_frame(s, in, 1.0f / 60, rng);
      benchmark::DoNotOptimize(ev);
      painter.clear();
      draw_character(s, di, mem, painter, {0, 0});
      benchmark::DoNotOptimize(painter.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_LifeFrameAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
