// The Bandit Chase's route: the breadth-first plan from the floor to the highest of 40 window ledges spread over a
// display, as the character's pursuit makes it. Target: under 0.1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "src/acts/shows/bandit.h"

namespace zeppik::acts {
namespace {

std::vector<FreeLedge> forty_ledges() {
  std::vector<FreeLedge> out;
  for (int i = 0; i < 40; ++i) {
    const float x = 40.0f * static_cast<float>(i % 20) * 2.4f;
    const float top = 980.0f - 22.0f * static_cast<float>(i);
    out.push_back({x, x + 180, top});
  }
  return out;
}

void BM_BanditPlanOverFortyLedges(benchmark::State& state) {
  const std::vector<FreeLedge> ledges = forty_ledges();
  for (auto _ : state) {
    const auto step = first_route_step(ledges, 0, ledges.size());
    benchmark::DoNotOptimize(step);
  }
}
BENCHMARK(BM_BanditPlanOverFortyLedges);

}  // namespace
}  // namespace zeppik::acts
