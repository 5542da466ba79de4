// The root window's paint decision runs at every pass: comparing a character frame's draw data (about 90 kB) with
// the last painted one, when it is the same picture (the whole buffer is compared) and when it changed early.
#include <benchmark/benchmark.h>

#include <chrono>

#include "shell/paint_decision.h"

namespace zeppik {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kFrameBytes = 92 * 1024;

void BM_RootUnchangedPicture(benchmark::State& state) {
  const Instant t0 = Instant{} + 100s;
  std::vector<uint8_t> picture(kFrameBytes);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 31);
  const std::optional<PaintRecord> last = PaintRecord{picture, t0, 1, 150, 170, 1.0f};
  const SurfaceNow surface{1, 150, 170, 1.0f};
  for (auto _ : state) benchmark::DoNotOptimize(should_paint_root(false, false, surface, picture, last, t0 + 16ms));
}
BENCHMARK(BM_RootUnchangedPicture);

void BM_RootChangedPicture(benchmark::State& state) {
  const Instant t0 = Instant{} + 100s;
  std::vector<uint8_t> picture(kFrameBytes, 7), moved = picture;
  moved[64] = 8;  // the first vertex moved
  const std::optional<PaintRecord> last = PaintRecord{picture, t0, 1, 150, 170, 1.0f};
  const SurfaceNow surface{1, 150, 170, 1.0f};
  for (auto _ : state) benchmark::DoNotOptimize(should_paint_root(false, false, surface, moved, last, t0 + 16ms));
}
BENCHMARK(BM_RootChangedPicture);

}  // namespace
}  // namespace zeppik
