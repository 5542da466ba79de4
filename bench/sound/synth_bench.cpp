// Synthesising every effect and ambience; the cold-cache run also fades, converts and writes each file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "src/sound/act_sounds.h"
#include "src/sound/effects.h"
#include "src/sound/wav.h"

namespace {

using namespace zeppik::sound;

void BM_SynthesiseAll51(benchmark::State& state) {
  for (auto _ : state) {
    for (auto n : kEffectNames) benchmark::DoNotOptimize(synthesize_effect(n));
    for (auto n : kAmbienceNames) benchmark::DoNotOptimize(synthesize_effect(n));
  }
}
BENCHMARK(BM_SynthesiseAll51)->Unit(benchmark::kMillisecond);

void BM_ColdCacheAll51(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zeppik-sound-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path base(tmpl);
  int round = 0;
  for (auto _ : state) {
    const auto dir = base / std::to_string(round++);
    for (auto n : kEffectNames) benchmark::DoNotOptimize(ensure_effect_wav_in(dir, n));
    for (auto n : kAmbienceNames) benchmark::DoNotOptimize(ensure_effect_wav_in(dir, n));
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(base);
}
BENCHMARK(BM_ColdCacheAll51)->Unit(benchmark::kMillisecond);

void BM_RenderPlane90s(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(finish_act_sound(act_sound_samples(ActSound::plane, 90.0f)));
}
BENCHMARK(BM_RenderPlane90s)->Unit(benchmark::kMillisecond);

}  // namespace
