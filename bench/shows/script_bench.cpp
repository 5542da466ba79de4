#include <benchmark/benchmark.h>

#include <string>

#include "src/shows/samples.h"
#include "src/shows/script.h"
#include "src/shows/set_colour.h"

using namespace zeppik::shows;

namespace {

// The largest sample set.
void BM_ParseLargestSample(benchmark::State& state) {
  std::string_view largest;
  for (const auto& s : sample_scenes()) {
    if (s.text.size() > largest.size()) largest = s.text;
  }
  for (auto _ : state) benchmark::DoNotOptimize(parse_show_script(largest));
}
BENCHMARK(BM_ParseLargestSample);

// About 8 KB at the limits: 150 lines, three nested repeats copying out to 400 steps, long say lines.
std::string script_at_limits() {
  std::string s = "show At the limits\n";
  for (int i = 0; i < 16; ++i) s += "mark m" + std::to_string(i) + " " + std::to_string(i * 6) + "%\n";
  for (int i = 0; i < 8; ++i) s += "prop spotlight m" + std::to_string(i) + "\n";
  s += "repeat 2\nrepeat 2\nrepeat 5\n";
  for (int i = 0; i < 20; ++i) s += "guest basil say " + std::string(70, 'a' + i % 26) + " # a comment\n";
  s += "end\nend\nend\n";
  // Fill the rest of the 150 lines, with comments, to just under 8 KB.
  for (int lines = 51; lines < 150; ++lines) s += "backdrop neon # " + std::string(41, '-') + "\n";
  return s;
}

void BM_ParseScriptAtLimits(benchmark::State& state) {
  const std::string text = script_at_limits();
  if (!parse_show_script(text).ok()) state.SkipWithError("the script does not parse");
  for (auto _ : state) benchmark::DoNotOptimize(parse_show_script(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScriptAtLimits);

void BM_LayoutScriptAtLimits(benchmark::State& state) {
  const std::string text = script_at_limits();
  for (auto _ : state) benchmark::DoNotOptimize(layout_set_text(text, 12, 400.0f, false));
}
BENCHMARK(BM_LayoutScriptAtLimits);

}  // namespace
