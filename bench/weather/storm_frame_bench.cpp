// One frame of a storm at its peak on two 4K displays side by side, with a few windows to splash on: the effects'
// ticks, the particle step (1,200 drops, the most the sky holds, and their splashes), the flood and feel step, and the painting of
// both displays' sky overlays into their shape lists (and, in the second case, through the shell's tessellator).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "shell/tessellate.h"
#include "src/weather/paint.h"
#include "tests/weather/fake_weather_host.h"

namespace zeppik::weather {
namespace {

constexpr float kDt = 1.0f / 60;

void at_the_peak(testing::World& a) {
  ScreenRect left, right;
  left.right = 3840, left.usable_top = 30, left.bottom = 2160, left.usable_bottom = 2100;
  right = left;
  right.left = 3840, right.right = 7680;
  a.h.screens = {left, right};
  a.h.wins = {WindowInfo{"a", 1, 200, 300, 1600, 1000}, WindowInfo{"b", 2, 2000, 800, 1400, 900},
              WindowInfo{"c", 3, 4200, 400, 2000, 1200}, WindowInfo{"d", 4, 6000, 1500, 1200, 500}};
  a.h.m.x = 1800;
  a.h.m.y = 2100 - 170;
  a.h.free = false;
  start_weather(a.c, fx::storm);
  a.run(8);  // the first bolts have struck
  // The heaviest sky the caps allow: 1,200 drops over both displays.
  while (a.w.sky.size() < kSkyCap) {
    const float x = 7680 * draw(a.h), y = 2100 * draw(a.h);
    a.w.sky.push_back({x, y, 260, 850 + 150 * draw(a.h), a.h.clock, 3, Color32::rgba_premultiplied(74, 98, 133, 200),
                       0, SkyParticleKind::raindrop});
  }
}

void storm_frame(benchmark::State& state, bool tessellate) {
  ImGuiContext* ctx = tessellate ? ImGui::CreateContext() : nullptr;
  if (ctx) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(3840, 2160);
    io.DeltaTime = kDt;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  auto a = std::make_unique<testing::World>();
  at_the_peak(*a);
  Painter overlays[2];
  std::size_t shapes = 0;
  for (auto _ : state) {
    if (a->w.end_time - a->h.clock < 1 || a->w.sky.size() < 1000) {
      state.PauseTiming();
      a = std::make_unique<testing::World>();
      at_the_peak(*a);
      state.ResumeTiming();
    }
    a->h.said.clear();
    a->h.sounds.clear();
    a->frame(kDt);
    shapes = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      const ScreenRect& d = a->h.screens[i];
      overlays[i].clear();
      paint_weather(a->w, a->h, overlays[i], d, {d.left, d.top});
      shapes += overlays[i].size();
    }
    benchmark::DoNotOptimize(shapes);
    if (ctx) {
      ImGui::NewFrame();
      for (Painter& p : overlays) tessellate_into(p, ImGui::GetBackgroundDrawList(), nullptr, 1.0f);
      benchmark::DoNotOptimize(ImGui::GetBackgroundDrawList()->VtxBuffer.Size);
      ImGui::EndFrame();
    }
  }
  if (ctx) ImGui::DestroyContext(ctx);
  state.counters["shapes"] = static_cast<double>(shapes);
  state.counters["drops"] = static_cast<double>(a->w.sky.size());
}
void BM_StormFrame(benchmark::State& state) { storm_frame(state, false); }
void BM_StormFrameTessellated(benchmark::State& state) { storm_frame(state, true); }
BENCHMARK(BM_StormFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StormFrameTessellated)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeppik::weather
