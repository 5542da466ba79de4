// The set player's step for the largest sample scene played at 60 frames a second, restarted when it ends, with
// two guests and the friend on stage along the way. Target: under 20 µs a frame.
#include <benchmark/benchmark.h>

#include "src/acts/custom_show.h"
#include "src/shows/samples.h"
#include "tests/acts/shows/fake_set_host.h"

namespace zeppik::acts {
namespace {

constexpr float kDt = 1.0f / 60;

const shows::ShowScript& largest_sample() {
  static const shows::ShowScript largest = [] {
    shows::ShowScript best;
    for (const auto& scene : shows::sample_scenes()) {
      auto parsed = shows::parse_show_script(scene.text);
      if (parsed && parsed->steps.size() > best.steps.size()) best = *parsed;
    }
    return best;
  }();
  return largest;
}

void start(testing::FakeSetHost& h, CustomShowState& s) {
  h.screens = {{0, 1920, 0, 30, 1080, 1040}};
  h.origin = {800, 870};
  h.state = motion::idle;
  h.guest_list.clear();
  h.comp = {};
  s = CustomShowState{};
  begin_custom_show(h, s, largest_sample());
}

void BM_SetPlayerFrame(benchmark::State& state) {
  testing::FakeSetHost h;
  CustomShowState s;
  start(h, s);
  for (auto _ : state) {
    if (!s.active || s.finished) {
      state.PauseTiming();
      start(h, s);
      state.ResumeTiming();
    }
    h.clock += kDt;
    h.transcript.clear();
    play_show_script(h, s, kDt);
    step_guests(h.guest_list, h.screens[0], h.feet().x, h.clock, kDt);
    benchmark::DoNotOptimize(s.step_index);
  }
}
BENCHMARK(BM_SetPlayerFrame);

}  // namespace
}  // namespace zeppik::acts
