/*
 * Times the recording of a figure as shapes in a Painter, and two ways of turning such shapes into
 * 150 by 170 pixels on the CPU. The two drawing benchmarks clear one painter and fill it again in
 * each iteration. The two pixel benchmarks record the default figure once, before the timed loop,
 * so that only the work after recording is measured. The triangle path needs an ImGui context for
 * its font atlas and shared draw data, but no GPU.
 */
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <vector>

#include "shell/cpu_paint.h"
#include "shell/cpu_raster.h"
#include "shell/tessellate.h"
#include "src/figure/figure.h"

namespace zeppik::figure {
namespace {

// A busy look: hat, sunglasses, cape, backpack, scarf, jacket, long hair, a held prop, wet and snowy.
void BM_DrawFigureBusyLook(benchmark::State& state) {
  Look look = default_look();
  look.hat = HatKind::Beanie;
  look.glasses = true;
  look.cape = look_colour(0xcd2d32);
  look.backpack = look_colour(0x3ca050);
  look.scarf = look_colour(0xf0c832);
  look.jacket_kind = JacketKind::Puffer;
  look.jacket_colour = look_colour(0xeb8228);
  look.hair_style = HairStyle::Long;
  look.top_colour = look_colour(0xf0f0f0);
  look.height = 1.04f;
  look.wet_level = 0.6f;
  look.weather_level = 0.5f;
  Painter painter;
  float t = 0;
  for (auto _ : state) {
    painter.clear();
    FigureParams fp{.look = look, .prop = 2, .facing = 0.8f, .time = t, .tilt = 0.05f, .flutter = 1,
                    .ground_shadow = 1, .expression = 1};
    const FigurePoints pts = draw_figure(painter, neutral_pose, fp, 0, 0, 150);
    benchmark::DoNotOptimize(pts);
    benchmark::DoNotOptimize(painter.size());
    // Moves the figure's clock on by about one frame at 60 a second, so the measurement covers a
    // run of moments and not a single frozen one.
    t += 0.016f;
  }
}
BENCHMARK(BM_DrawFigureBusyLook)->Unit(benchmark::kMicrosecond);

void BM_DrawFigureDefaultLook(benchmark::State& state) {
  const Look look = default_look();
  Painter painter;
  for (auto _ : state) {
    painter.clear();
    FigureParams fp{.look = look, .facing = 1, .time = 1, .ground_shadow = 1};
    benchmark::DoNotOptimize(draw_figure(painter, neutral_pose, fp, 0, 0, 150));
  }
}
BENCHMARK(BM_DrawFigureDefaultLook)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeppik::figure

namespace zeppik::figure {
namespace {

// The character's 150 by 170 window drawn on the CPU, as a changed picture is: the figure's shapes through Cairo,
// or tessellated (as for GL) and their triangles rasterised.
Painter default_figure() {
  Painter painter;
  FigureParams fp{.look = default_look(), .facing = 1, .time = 1, .ground_shadow = 1};
  draw_figure(painter, neutral_pose, fp, 0, 0, 150);
  return painter;
}

void BM_CairoPaintFigure(benchmark::State& state) {
  const Painter painter = default_figure();
  CpuPainter cpu;
  for (auto _ : state) benchmark::DoNotOptimize(cpu.paint({&painter}, 150, 170, {0, 0, 0, 0}));
  state.counters["shapes"] = static_cast<double>(painter.size());
}
BENCHMARK(BM_CairoPaintFigure)->Unit(benchmark::kMicrosecond);

void BM_TessellateAndRasterFigure(benchmark::State& state) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Keeps ImGui from reading or writing its settings file.
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(150, 170);
  io.DeltaTime = 1.0f / 60;
  unsigned char* px;
  int w, h;
  // Asking for the pixels also builds the atlas, which has to happen before NewFrame and before
  // the white pixel's coordinates are used below.
  io.Fonts->GetTexDataAsAlpha8(&px, &w, &h);
  // No texture stands behind this id. It only has to match between the draw commands and the calls
  // that rasterise them.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  const KeptAtlasPart kept(*io.Fonts, px, w, h);
  const Painter painter = default_figure();
  std::vector<uint32_t> pixels(150 * 170);
  const RasterTarget t{pixels.data(), 150, 170, 150};
  ImDrawList dl(ImGui::GetDrawListSharedData());
  int vertices = 0;
  for (auto _ : state) {
    ImGui::NewFrame();
    // This list belongs to the benchmark and not to an ImGui window, so it is emptied by hand, and
    // needs its texture and clip rectangle pushed again before shapes are added.
    dl._ResetForNewFrame();
    dl.PushTextureID(io.Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), io.DisplaySize, false);
    tessellate_into(painter, &dl, nullptr, 1.0f);
    // Drops a trailing draw command without triangles, as ImGui's own Render does for the lists it
    // manages.
    dl._PopUnusedDrawCmd();
    raster_clear(t, {0, 0, 0, 0});
    if (!can_raster({&dl}, io.Fonts->TexID, io.Fonts->TexUvWhitePixel, &kept.texture)) {
      // SkipWithError only marks the run as failed; the loop has to be left explicitly.
      state.SkipWithError("the figure's triangles cannot be drawn on the CPU");
      break;
    }
    raster_lists(t, {&dl}, ImVec2(0, 0), io.DisplaySize, io.Fonts->TexID, io.Fonts->TexUvWhitePixel,
                 &kept.texture);
    benchmark::DoNotOptimize(pixels.data());
    vertices = dl.VtxBuffer.Size;
    ImGui::EndFrame();
  }
  state.counters["vertices"] = vertices;
  ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_TessellateAndRasterFigure)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeppik::figure
