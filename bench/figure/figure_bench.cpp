#include <benchmark/benchmark.h>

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
