// The desk tools' heavy work, all of it on worker threads: a screenshot of two 1920 x 1080 displays (the
// capture's pixels, the PNG encoding and the files; target under 300 ms), and a Downloads tidy of 10,000 old files
// with its log (target under 1 s).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "fakes/fake_platform.h"
#include "src/tools/gadgets.h"
#include "src/tools/tidy.h"

namespace zeppik::tools {
namespace {

namespace fs = std::filesystem;
using fakes::FakePlatform;

fs::path fresh_folder() {
  std::string tmpl = (fs::temp_directory_path() / "zeppik-bench-XXXXXX").string();
  return fs::path(::mkdtemp(tmpl.data()));
}

void BM_ScreenshotOfTwo1080pDisplays(benchmark::State& state) {
  FakePlatform p;
  p.capture_colour = std::array<uint8_t, 3>{90, 120, 160};
  const std::vector<ScreenRect> two{{0, 1920, 0, 0, 1080, 1080}, {1920, 3840, 0, 0, 1080, 1080}};
  const fs::path root = fresh_folder();
  auto t = std::chrono::system_clock::from_time_t(1772546709);
  for (auto _ : state) {
    t += std::chrono::seconds(1);  // a fresh name each time
    GadgetResult r = take_screenshots(p, two, root, t);
    if (r.saved != 2) state.SkipWithError("screenshots not saved");
    state.PauseTiming();
    p.captures.clear();
    state.ResumeTiming();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_ScreenshotOfTwo1080pDisplays)->Unit(benchmark::kMillisecond);

void BM_TidyOf10000Downloads(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path root = fresh_folder();
    TidyPlaces places{root / "Desktop", root / "Downloads", root / "data/last-tidy.txt"};
    fs::create_directories(places.downloads);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 40);
    for (int i = 0; i < 10000; ++i) {
      const fs::path f = places.downloads / ("file " + std::to_string(i) + ".zip");
      std::ofstream(f) << i;
      fs::last_write_time(f, old);
    }
    state.ResumeTiming();
    BroomResult r = broom_job(BroomJob::tidy_downloads, places, std::chrono::system_clock::now());
    if (r.moves.size() != 10000) state.SkipWithError("not every file moved");
    state.PauseTiming();
    fs::remove_all(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TidyOf10000Downloads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zeppik::tools

