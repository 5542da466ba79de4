// The shell's font atlas (nine sizes in two weights over its glyph ranges) built by the toolkit on one thread
// and side by side on several.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "shell/font_atlas.h"

namespace zeppik {
namespace {

void add_shell_fonts(ImFontAtlas& atlas) {
  FontFiles files(atlas);
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  cfg.OversampleV = 1;
  for (float size : {10.5f, 11.5f, 12.0f, 12.5f, 13.5f, 14.0f, 16.0f, 22.0f, 30.0f}) {
    files.add("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", size, cfg, kShellGlyphRanges);
    files.add("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size, cfg, kShellGlyphRanges);
  }
}

void BM_AtlasPlainBuild(benchmark::State& state) {
  for (auto _ : state) {
    ImFontAtlas atlas;
    add_shell_fonts(atlas);
    benchmark::DoNotOptimize(atlas.Build());
  }
}
BENCHMARK(BM_AtlasPlainBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AtlasSideBySide(benchmark::State& state) {
  for (auto _ : state) {
    ImFontAtlas atlas;
    add_shell_fonts(atlas);
    benchmark::DoNotOptimize(build_font_atlas(atlas, unsigned(state.range(0))));
  }
}
BENCHMARK(BM_AtlasSideBySide)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zeppik
